// The main frame's Tools commands (save and restore system, firmware update,
// offline configuration), the firmware header check and the card
// auto-restore thread.
#include <QProgressBar>

#include <array>
#include <cstring>
#include <filesystem>

#include "platform/DialogResults.h"
#include "platform/Sync.h"
#include "vkdialog/ModalSeam.h"
#include "vkshared/messages.h"
#include "vorlign/alarms/ui/VkAlarmPane.h"
#include "vorlign/communication/VkDiscoveryManager.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/UiServices.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/VkCapabilityFile.h"
#include "vorlign/devices/VkHASystemControllerVT.h"
#include "vorlign/maintenance/MaintenanceDialogs.h"
#include "vorlign/maintenance/VkAutoRestore.h"
#include "vorlign/maintenance/ui/DlgTemplateManager.h"
#include "vorlign/registry/VkOfflineController.h"
#include "vorlign/shell/MainFrame.h"
#include "vorlign/shell/VkDeviceTreeCtrl.h"
#include "vorlign/shell/VkDeviceViewPane.h"
#include "vorlign/shell/VkDlgSelectCfgDevType.h"
#include "vorlign/shell/VkDownloadFileDialog.h"
#include "vorlign/uiinterfaces/FlashImageCheck.h"

namespace {

constexpr size_t kMaxPath = 260;

// One model and the two numbers that CreateOfflineController needs for it. Entity type alone does
// not tell models apart: the three Saltor rows share 4 and differ in version, 1 to 3.
struct VirtualControllerRow {
  const char* model;
  int32_t entityType;
  int version;
};
constexpr std::array<VirtualControllerRow, 5> kVirtualControllers = {{
    {"Saltor2000_V1", 4, 1},
    {"Saltor2000_V2", 4, 2},
    {"Saltor3000", 4, 3},
    {"Tarvo-Lunet", 9, 4},
    {"Melko", 13, 5},
}};

}  // namespace

// --- firmware ------------------------------------------------------------------------------

bool CMainFrame::ReadFlashImageInfo(const std::string& path, FLASH_IMAGE_INFO& info) {
  // The leading :: picks the free function; without it the method would call itself without end.
  return ::ReadFlashImageInfo(path, info);
}

void CMainFrame::OnUpdateFirmware() {
  VK_TRY
    CVkDownloadFileDialog dialog(true, "kbn", QString::fromStdString(firmwarePath_), "Flash Update Files (*.kbn)",
                                 this);
    dialog.setWindowTitle("Open Flash Update File...");
    if (vkui::Modal().RunModal(dialog) != IDOK) return;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return;
    // Kept in the member because DownloadFlashImage reads it from there, and so that the next file
    // dialog starts from the last choice.
    firmwarePath_ = chosen.front().toStdString();
    if (firmwarePath_.size() > kMaxPath) firmwarePath_.resize(kMaxPath);
    DownloadFlashImage();
  VK_CATCH_VOID_IN(CMainFrame::kLogModule, "CMainFrame::OnUpdateFirmware()")
}

void CMainFrame::DownloadFlashImage() {
  VK_TRY
    FLASH_IMAGE_INFO info;
    // A file whose header cannot be read ends the command here, before any device is offered for
    // the download.
    if (!ReadFlashImageInfo(firmwarePath_, info)) return;
    const FLASH_IMAGE_INFO copy = info;
    VkSetting::MaintenanceDialogs().SelDownloadDev(copy, firmwarePath_);
  VK_CATCH_VOID_IN(CMainFrame::kLogModule, "CMainFrame::DownloadFlashImage()")
}

// --- offline configuration -----------------------------------------------------------------

void CMainFrame::GetVirtualControllerType(const std::string& model, int32_t& entityType, int& version) {
  // Both results are cleared first, so a model that is not in the table comes back as 0 and 0.
  // "Melko" gives 13 and 5.
  entityType = 0;
  version = 0;
  for (const auto& row : kVirtualControllers) {
    if (model == row.model) {
      entityType = row.entityType;
      version = row.version;
      return;
    }
  }
}

void CMainFrame::OnTemplateManager() {
  VK_TRY
    VkTemplate::CDlgTemplateManager dialog(nullptr);
    // Discovery() is asked once, here, and the callback keeps the result, so the dialog can
    // restart discovery without knowing the main frame.
    dialog.SetRestartDiscovery([discovery = Discovery()] { discovery->StartAllDiscovery(); });
    dialog.DoModal();
  VK_CATCH_VOID_IN(CMainFrame::kLogModule, "CMainFrame::OnTemplateManager()")
}

void CMainFrame::OnOfflineConfiguration() {
  VK_TRY
    const std::filesystem::path folder = CVkWorkSpace::GetInstance()->GetBDXFilesPath();
    VkBDXData::SysCtrlCfgMap controllers;
    VkBDXData::SSSCCtrlCfgMap smallScale;
    // All four files are needed. The && stops at the first that fails, and the message then
    // appears instead of a partial choice of models.
    const bool loaded = VkBDXData::LoadSysCtrlCfgBDF(folder / "SystemcontrollerVT_1.0.0.xml", controllers) &&
                        VkBDXData::LoadSysCtrlCfgBDF(folder / "SystemcontrollerVT_1.0.1.xml", controllers) &&
                        VkBDXData::LoadSSSCCtrlCfgBDF(folder / "SCinSSSCVT_1.0.0.xml", smallScale) &&
                        VkBDXData::LoadSSSCCtrlCfgBDF(folder / "SCMelkoVT_1.0.0.xml", smallScale);
    if (!loaded) {
      UiServices().MessageBox("Failed to load BDX file of system controller", kProgramTitle, MB_OK);
      return;
    }
    // The dialog needs just the names, so the keys of both maps are put together, each with 0. It
    // is given a pointer to this map, which is declared before the dialog and so outlives it.
    CVkDlgSelectCfgDevType::ModelMap models;
    for (const auto& entry : controllers) models.emplace(entry.first, 0);
    for (const auto& entry : smallScale) models.emplace(entry.first, 0);
    CVkDlgSelectCfgDevType dialog(this);
    dialog.m_pModelMap = &models;
    if (vkui::Modal().RunModal(dialog) != IDOK) return;
    const std::string model = dialog.m_strModel;
    int32_t entityType = 0;
    int version = 0;
    GetVirtualControllerType(model, entityType, version);
    // The last argument is true only for Saltor3000. A model without a table row arrives with type
    // 0 and version 0, and no tab is opened if no controller comes back.
    auto controller = CreateOfflineController(entityType, version, model == "Saltor3000");
    if (controller) LoadDevice(controller, true, -1);
  VK_CATCH_VOID_IN(CMainFrame::kLogModule, "CMainFrame::OnOfflineConfiguration()")
}

// --- whole system --------------------------------------------------------------------------

void CMainFrame::OnSaveWholeSystem() {
  if (deviceView_) deviceView_->SaveSystemSetting();
}

void CMainFrame::OnRestoreWholeSystem() {
  if (deviceView_) deviceView_->RestoreSystemSetting();
}

// --- card auto-restore ---------------------------------------------------------------------

platform::LRESULT CMainFrame::OnSetProgressRange(platform::Message& m) {
  // wParam carries the upper end of the range, which starts at 0.
  if (progress_) progress_->setRange(0, static_cast<int>(m.wParam));
  return 0;
}

// Runs on a thread made by StartAutoRestore. What the restore needs from the main frame is
// gathered in targets as window handles, values and callbacks, so RunAutoRestore itself does not
// deal with the frame.
int CMainFrame::AutoRestoreThreadFunc(const CVkDevicePtr& slot) {
  VkSetting::AutoRestoreTargets targets;
  targets.alarmPane = GetAlarmPaneWindow();
  targets.mainFrame = GetSafeHwnd();
  targets.load = autoRestoreLoad_;
  targets.pause = autoRestorePause_;
  // Lets the restore see that the application is closing. This matters because
  // JoinAutoRestoreThreads waits until the thread has ended.
  targets.stopping = [] { return CVkWorkSpace::GetInstance()->IsAppClosing() != 0; };
  targets.typeMismatch = [this](const CVkDevicePtr& card, const std::string& fileType) {
    // Posted to the alarm pane and not shown from here, since Qt widgets may be used only on the
    // GUI thread. The card and the file's type travel in the payload.
    platform::PostMessage(GetAlarmPaneWindow(), vkmsg::UM_AUTO_RESTORE_FAILED, 0, 0,
                          platform::MakePayload(VkAlarm::AutoRestoreFailedNotice{card, fileType}));
  };
  return VkSetting::RunAutoRestore(slot, targets);
}

void CMainFrame::StartAutoRestore(const CVkDevicePtr& slot) {
  VK_TRY
    autoRestoreThreads_.push_back(platform::StartThread("AutoRestore", [this, slot] {
      CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "AutoRestoreThreadFunc started, thread ID: 0x%04x",
                                        platform::CurrentThreadId());
      AutoRestoreThreadFunc(slot);
    }));
  VK_CATCH_VOID_IN(CMainFrame::kLogModule, "CMainFrame::StartAutoRestore()")
}

void CMainFrame::JoinAutoRestoreThreads() {
  std::vector<std::thread> threads;
  // Emptying the member first means that a second call finds nothing left to join. The join itself
  // is needed because destroying a std::thread that is still joinable terminates the program.
  threads.swap(autoRestoreThreads_);
  for (std::thread& t : threads)
    if (t.joinable()) t.join();
}
