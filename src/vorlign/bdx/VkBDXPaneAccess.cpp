#include "vorlign/bdx/VkBDXPaneAccess.h"

#include "vorlign/bdx/VkBDXContent.h"
#include "vorlign/bdx/VkBDXPane.h"

namespace VkBDXData {

namespace {

BDXContentInfo InfoOf(const CVkBDXContent& content, int32_t index) {
  BDXContentInfo info;
  info.index = index;
  info.kind = content.GetType();
  info.wenName = content.GetWenName();
  info.label = content.GetLabel();
  info.defaultValue = content.GetDefault();
  info.local = IsLocalPara(content.GetWenName());
  return info;
}

CVkBDXContent* ContentAt(const CVkBDXPane& pane, int32_t index) {
  CVkBDXContent* content = nullptr;
  return pane.GetContent(index, content) ? content : nullptr;
}

}  // namespace

bool CVkBDXPaneAccess::FindContent(const CVkBDXPane& pane, const std::string& wenName, BDXContentInfo& content) {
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
  pane.SetParaDefault(wenName, value);
}

}  // namespace VkBDXData
