// The main frame's network settings command.
#include "vorlign/core/VkException.h"
#include "vorlign/shell/DlgNetworkCfg.h"
#include "vorlign/shell/MainFrame.h"

void CMainFrame::OnNetworkSettings() {
  VK_TRY
    NetworkCfg::CDlgNetworkCfg dialog(nullptr);
    // The manager has to be set before DoModal, which does not return until the dialog is closed.
    dialog.SetDiscoveryManager(Discovery());
    dialog.DoModal();
  VK_CATCH_VOID("CMainFrame::OnNetworkSettings()")
}
