#pragma once
// What the device base asks of the description panes, which it may not
// include: a new pane of a BDX type, its filling from the pane cache and its
// menu-tree flag. The description panes define these, so every device gets
// real panes whichever services are installed.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace VkBDXData {
class CVkBDXPane;
}

namespace DescriptionPanes {

std::shared_ptr<VkBDXData::CVkBDXPane> CreateBDXPane(const std::string& bdxType);
// Fills the pane from the cache or the file; false when it cannot be read.
bool LoadBDXControl(const std::filesystem::path& file, VkBDXData::CVkBDXPane& pane);
// The pane's menu-tree flag: -1 (not given) and 1 show the menu tree, 0 hides it.
int32_t GetMenuPaneFlag(const VkBDXData::CVkBDXPane& pane);
void SetMenuPaneFlag(VkBDXData::CVkBDXPane& pane, int32_t flag);

}  // namespace DescriptionPanes
