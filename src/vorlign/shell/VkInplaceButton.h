#pragma once
// The click of the grid's button items ("Apply"): it asks before the device
// view pane applies the address settings shown in the grid. Every such button
// applies the selected device's settings.
class QWidget;
class CVkPaneHolder;

class CVkInplaceButton {
 public:
  // Asks "Change IP"; on Yes, while the program has its main frame, the
  // device view pane (the grid's source) runs ChangeIP. True when it ran.
  static bool OnClicked(QWidget* button, CVkPaneHolder* source);
};
