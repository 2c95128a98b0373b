#pragma once
// The window base of the panes that feed the "Device Properties" pane: it
// asks its source to fill the grid and tells it of edits. The context is
// what RefreshPropertyGrid returned (the device view pane: the device shown).
#include <QWidget>
#include <cstdint>

class PropertyGrid;
class PropertyGridItem;

class CVkPaneHolder : public QWidget {
  Q_OBJECT

 public:
  using Context = uintptr_t;

  explicit CVkPaneHolder(QWidget* parent = nullptr) : QWidget(parent) {}
  ~CVkPaneHolder() override = default;

  virtual Context RefreshPropertyGrid(PropertyGrid*) { return 0; }
  virtual int SetPropertyGridValueChanged(Context, PropertyGridItem*) { return 0; }
  virtual int SetPropertyGridItemExpanded(Context, PropertyGridItem*) { return 0; }
};
