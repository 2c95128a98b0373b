/*
 * Copies a pane's contents out as BDXContentInfo records tagged with their index, and writes
 * values and defaults back through that index. The class functions work on the pane itself; the
 * HeadlessDeviceServices methods keep nothing of their own and pass calls on to them, to the pane
 * or to the pane manager. An index means something only for the pane it was read from, and only
 * while that pane's contents keep their order.
 */
#include "vorlign/bdx/VkBDXPaneAccess.h"

#include <memory>

#include "vorlign/bdx/VkBDXContent.h"
#include "vorlign/bdx/VkBDXPane.h"
#include "vorlign/bdx/VkBDXPaneManager.h"

namespace VkBDXData {

namespace {

// The record keeps the position it was found at, which is what SetContentValue and
// SetContentDefault take back.
BDXContentInfo InfoOf(const CVkBDXContent& content, int32_t index) {
  BDXContentInfo info;
  info.index = index;
  info.kind = content.GetType();
  info.wenName = content.GetWenName();
  info.label = content.GetLabel();
  info.defaultValue = content.GetDefault();
  info.local = IsLocalPara(content.GetWenName());
  info.secret = content.IsSecret();
  return info;
}

// Folds the pane's bool and out pointer into one pointer, null when the index is refused. The pane
// is const but the content is not, so the setters below can share this lookup.
CVkBDXContent* ContentAt(const CVkBDXPane& pane, int32_t index) {
  CVkBDXContent* content = nullptr;
  return pane.GetContent(index, content) ? content : nullptr;
}

}  // namespace

bool CVkBDXPaneAccess::FindContent(const CVkBDXPane& pane, const std::string& wenName, BDXContentInfo& content) {
  // The first match wins when a code occurs twice, and the comparison is case-sensitive. On a miss
  // the caller's record is left as it was.
  for (int32_t i = 0; i < pane.GetContentCount(); ++i) {
    const CVkBDXContent* c = ContentAt(pane, i);
    if (c != nullptr && c->GetWenName() == wenName) {
      content = InfoOf(*c, i);
      return true;
    }
  }
  return false;
}

std::vector<BDXContentInfo> CVkBDXPaneAccess::GetContents(const CVkBDXPane& pane) {
  std::vector<BDXContentInfo> all;
  // An index without a content is skipped, so use a record's own index, not its place in the
  // result, when writing back.
  for (int32_t i = 0; i < pane.GetContentCount(); ++i)
    if (const CVkBDXContent* c = ContentAt(pane, i)) all.push_back(InfoOf(*c, i));
  return all;
}

std::string CVkBDXPaneAccess::GetWenName(const CVkBDXPane& pane) { return pane.GetWenName(); }

void CVkBDXPaneAccess::SetContentValue(CVkBDXPane& pane, int32_t index, const std::string& value) {
  if (CVkBDXContent* c = ContentAt(pane, index)) c->SetValue(value);
}

void CVkBDXPaneAccess::SetContentDefault(CVkBDXPane& pane, int32_t index, const std::string& value) {
  if (CVkBDXContent* c = ContentAt(pane, index)) c->SetDefault(value);
}

void CVkBDXPaneAccess::SetParaDefault(CVkBDXPane& pane, const std::string& wenName, const std::string& value) {
  // The pane reports whether a default changed; that answer is dropped here.
  pane.SetParaDefault(wenName, value);
}

}  // namespace VkBDXData

// The device services' pane operations: the same answers whichever services
// are installed, so devices get their panes headless too.

std::shared_ptr<VkBDXData::CVkBDXPane> HeadlessDeviceServices::CreateBDXPane(const std::string& bdxType) {
  return std::make_shared<VkBDXData::CVkBDXPane>(bdxType);
}

bool HeadlessDeviceServices::LoadBDXControl(const std::filesystem::path& file, VkBDXData::CVkBDXPane& pane) {
  return VkBDXData::CVkBDXPaneManager::GetInstance()->LoadBDXControl(file, &pane);
}

// The pane's one flag; -1 (never set) and 1 both mean shown.
uint32_t HeadlessDeviceServices::GetMenuPaneFlag(const VkBDXData::CVkBDXPane& pane) {
  // An unset flag of -1 leaves as 4294967295, and SetMenuPaneFlag's cast turns that back into -1,
  // so a flag read and written back is unchanged.
  return static_cast<uint32_t>(pane.GetMenuTreeVisible());
}

void HeadlessDeviceServices::SetMenuPaneFlag(VkBDXData::CVkBDXPane& pane, uint32_t flag) {
  pane.SetMenuTreeVisible(static_cast<int32_t>(flag));
}

bool HeadlessDeviceServices::FindContent(VkBDXData::CVkBDXPane& pane, const std::string& wenName,
                                         BDXContentInfo& content) {
  return VkBDXData::CVkBDXPaneAccess::FindContent(pane, wenName, content);
}

std::vector<BDXContentInfo> HeadlessDeviceServices::GetContents(VkBDXData::CVkBDXPane& pane) {
  return VkBDXData::CVkBDXPaneAccess::GetContents(pane);
}

std::string HeadlessDeviceServices::GetPaneWenName(VkBDXData::CVkBDXPane& pane) {
  return VkBDXData::CVkBDXPaneAccess::GetWenName(pane);
}

void HeadlessDeviceServices::SetContentValue(VkBDXData::CVkBDXPane& pane, int32_t index, const std::string& value) {
  VkBDXData::CVkBDXPaneAccess::SetContentValue(pane, index, value);
}

void HeadlessDeviceServices::SetContentDefault(VkBDXData::CVkBDXPane& pane, int32_t index, const std::string& value) {
  VkBDXData::CVkBDXPaneAccess::SetContentDefault(pane, index, value);
}

void HeadlessDeviceServices::SetParaDefault(VkBDXData::CVkBDXPane& pane, const std::string& wenName,
                                            const std::string& value) {
  VkBDXData::CVkBDXPaneAccess::SetParaDefault(pane, wenName, value);
}
