#pragma once
// The menu tree of the P2 device frames.
#include "vorlign/bdx/ui/VkMenuTreeView.h"

class CP2MenuTreeView : public CVkMenuTreeView {
  Q_OBJECT

 public:
  explicit CP2MenuTreeView(QWidget* parent = nullptr);
  ~CP2MenuTreeView() override;

  void SetDevice(const CVkDevicePtr& device) override;
  const CVkDevicePtr& GetP2Device() const { return p2Device_; }

 private:
  CVkDevicePtr p2Device_;
};
