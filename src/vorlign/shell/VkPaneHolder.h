#pragma once
// The window base of the panes that feed the "Device Properties" pane: it
// asks its source to fill the grid and tells it of edits. The context is
// what RefreshPropertyGrid returned (the device view pane: the device shown).
#include <QWidget>
#include <cstdint>

namespace vkprop {
class PropertyGrid;
class PropertyGridItem;
}  // namespace vkprop

class CVkPaneHolder : public QWidget {
  Q_OBJECT

 public:
  using Context = uintptr_t;

  explicit CVkPaneHolder(QWidget* parent = nullptr) : QWidget(parent) {}
  ~CVkPaneHolder() override = default;

  virtual Context RefreshPropertyGrid(vkprop::PropertyGrid*) { return 0; }
  virtual int SetPropertyGridValueChanged(Context, vkprop::PropertyGridItem*) { return 0; }
  virtual int SetPropertyGridItemExpanded(Context, vkprop::PropertyGridItem*) { return 0; }
};
