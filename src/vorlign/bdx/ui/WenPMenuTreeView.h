#pragma once
// The menu tree of the Wen device frames: it rebuilds itself when a
// parameter that a menu condition tests changes.
#include "vorlign/bdx/ui/VkMenuTreeView.h"

class CWenPMenuTreeView : public CVkMenuTreeView {
  Q_OBJECT

 public:
  explicit CWenPMenuTreeView(QWidget* parent = nullptr);
  ~CWenPMenuTreeView() override;

  void SetDevice(const CVkDevicePtr& device) override;
  const CVkDevicePtr& GetWenDevice() const { return wenDevice_; }

  // A parameter's value changed: a code that menu conditions test rebuilds
  // the tree, which keeps the selected menu or selects the first one.
  void RefreshMenu(const std::string& name);

 private:
  CVkDevicePtr wenDevice_;
};
