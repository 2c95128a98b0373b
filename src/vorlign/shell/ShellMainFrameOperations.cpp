#include "vorlign/shell/ShellMainFrameOperations.h"

#include "vorlign/shell/MainFrame.h"
#include "vorlign/shell/ShellUiServices.h"
#include "vorlign/shell/VkDeviceViewPane.h"

void CShellMainFrameOperations::SetDeviceTreeItemText(DeviceTreeItem item, const std::string& text) {
  CShellUiServices::RunOnGuiThread([&] {
    CVkDeviceViewPane* pane = frame_.GetDeviceViewPane();
    // A handle is used only while it names an item of the tree.
    if (pane) pane->SetTreeItemText(pane->GetTree()->ItemFromHandle(item), text);
  });
}

void CShellMainFrameOperations::SetDeviceItemText(const CVkDevicePtr& device, const std::string& text) {
  CShellUiServices::RunOnGuiThread([&] {
    if (CVkDeviceViewPane* pane = frame_.GetDeviceViewPane()) pane->SetDeviceItemText(device, text);
  });
}
