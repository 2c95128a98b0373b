#pragma once
// The main frame's operations as device UI interfaces call them. Each call
// runs on the GUI thread; operations whose panes and tabs are not built yet
// answer as the headless default.
#include "vorlign/uiinterfaces/MainFrameOperations.h"

class CMainFrame;

class CShellMainFrameOperations : public HeadlessMainFrameOperations {
 public:
  explicit CShellMainFrameOperations(CMainFrame& frame) : frame_(frame) {}
  CMainFrame& Frame() const { return frame_; }

  // The device view pane.
  void SetDeviceTreeItemText(DeviceTreeItem item, const std::string& text) override;
  void SetDeviceItemText(const CVkDevicePtr& device, const std::string& text) override;

 private:
  CMainFrame& frame_;
};
