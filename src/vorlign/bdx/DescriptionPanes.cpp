// The description panes as the device base reaches them.
#include "vorlign/devices/DescriptionPanes.h"

#include "vorlign/bdx/VkBDXPane.h"
#include "vorlign/bdx/VkBDXPaneManager.h"

namespace DescriptionPanes {

std::shared_ptr<VkBDXData::CVkBDXPane> CreateBDXPane(const std::string& bdxType) {
  return std::make_shared<VkBDXData::CVkBDXPane>(bdxType);
}

// The single manager instance does the loading, receives the address of the caller's pane, and its
// result is returned unchanged.
bool LoadBDXControl(const std::filesystem::path& file, VkBDXData::CVkBDXPane& pane) {
  return VkBDXData::CVkBDXPaneManager::GetInstance()->LoadBDXControl(file, &pane);
}

// The flag is the pane's menu tree visibility, passed on as it is with no range check here.
int32_t GetMenuPaneFlag(const VkBDXData::CVkBDXPane& pane) { return pane.GetMenuTreeVisible(); }

void SetMenuPaneFlag(VkBDXData::CVkBDXPane& pane, int32_t flag) { pane.SetMenuTreeVisible(flag); }

}  // namespace DescriptionPanes
