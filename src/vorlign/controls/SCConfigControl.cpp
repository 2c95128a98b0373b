#include "vorlign/controls/SCConfigControl.h"

#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/VkHASystemcontroller.h"
#include "vorlign/uiinterfaces/MainFrameOperations.h"

namespace VkControl {

CSCConfigControl::CSCConfigControl() = default;
CSCConfigControl::~CSCConfigControl() = default;

void CSCConfigControl::RefreshNotify(const P2_STATUS_NOTIFY*) {}

std::shared_ptr<CSCCommonCfg> CSCConfigControl::OpenConfiguration() {
  if (m_pDevice) {
    m_pDevice->PromptLoadConfiguration();
    return m_pDevice->GetConfiguration();
  }
  return m_pCommonCfg;
}

void CSCConfigControl::AddOnlineUpdateItem(const COnlineUpdateItem& item) {
  if (CVkWorkSpace::GetInstance()->GetMainFrame() == 0) return;
  MainFrameOperations().AddOnlineUpdateItem(item, 1, false);
}

}  // namespace VkControl
