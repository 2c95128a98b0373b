#include "vorlign/uiinterfaces/VkDeviceUIInterfaceManager.h"

#include <atomic>

#include "vorlign/devices/VkDeviceType.h"
#include "vorlign/uiinterfaces/VkFrameUIInterface.h"
#include "vorlign/uiinterfaces/VkSlotUIInterface.h"
// Bremt converter boxes
#include "vorlign/uiinterfaces/VkDorrinUIInterface.h"
#include "vorlign/uiinterfaces/VkEthernetDorrinUIInterface.h"
#include "vorlign/uiinterfaces/VkEthernetPalveyUIInterface.h"
#include "vorlign/uiinterfaces/VkUSBPalveyUIInterface.h"
// System controllers
#include "vorlign/uiinterfaces/VkHASystemCtrlUIInterface.h"
#include "vorlign/uiinterfaces/VkHASystemCtrlVTUIInterface.h"
#include "vorlign/uiinterfaces/VkSystemCtrlUIInterface.h"
// Panels, panel networks and the small-scale chassis
#include "vorlign/uiinterfaces/VkDrelmUIInterface.h"
#include "vorlign/uiinterfaces/VkPanelUIInterface.h"
#include "vorlign/uiinterfaces/VkSSSCSubBoardUIInterface.h"
#include "vorlign/uiinterfaces/VkSSSCUIInterface.h"
// Video matrix frames
#include "vorlign/uiinterfaces/VkFrameCtrlBoardsUIInterface.h"
#include "vorlign/uiinterfaces/VkFrameCtrlInputUIInterface.h"
#include "vorlign/uiinterfaces/VkFrameCtrlMatrixUIInterface.h"
#include "vorlign/uiinterfaces/VkFrameCtrlOutputUIInterface.h"
#include "vorlign/uiinterfaces/VkFrameCtrlPowerUIInterface.h"
#include "vorlign/uiinterfaces/VkFrameCtrlUIInterface.h"
#include "vorlign/uiinterfaces/VkHAFrameCtrlUIInterface.h"
#include "vorlign/uiinterfaces/VkTellanInterface.h"
// Audio routing systems
#include "vorlign/uiinterfaces/VkOrvikHAPeltoUIInterface.h"
#include "vorlign/uiinterfaces/VkOrvikHAZarnUIInterface.h"
#include "vorlign/uiinterfaces/VkOrvikMatrixUIInterface.h"
#include "vorlign/uiinterfaces/VkOrvikPeltoUIInterface.h"
#include "vorlign/uiinterfaces/VkOrvikSAHAZarnUIInterface.h"
#include "vorlign/uiinterfaces/VkOrvikSAMatrixUIInterface.h"
#include "vorlign/uiinterfaces/VkOrvikSASubBoardUIInterface.h"
#include "vorlign/uiinterfaces/VkOrvikSAZarnUIInterface.h"
#include "vorlign/uiinterfaces/VkOrvikSubBoardUIInterface.h"
#include "vorlign/uiinterfaces/VkOrvikSubBoardsUIInterface.h"
#include "vorlign/uiinterfaces/VkOrvikZarnUIInterface.h"

namespace {

std::atomic<CVkDeviceUIInterfaceManager*> g_installed{nullptr};

// The program's UI objects, one per type code, in order of creation. Each
// device kind adds its row here with its UI class.
const std::vector<CVkDeviceUIInterfaceManager::UIInterfaceRow>& ProgramUIInterfaces() {
  static const std::vector<CVkDeviceUIInterfaceManager::UIInterfaceRow> rows = {
      {DeviceType::Frame, [] { return std::make_unique<CVkFrameUIInterface>(); }},
      {DeviceType::Slot, [] { return std::make_unique<CVkSlotUIInterface>(); }},
      // Control panels found by the Wen discovery
      {DeviceType::Panel, [] { return std::make_unique<CVkPanelUIInterface>(); }},
      // Bremt converter boxes; their pairs are served by the active member
      {DeviceType::Dorrin, [] { return std::make_unique<CVkDorrinUIInterface>(); }},
      {DeviceType::EthernetDorrin, [] { return std::make_unique<CVkEthernetDorrinUIInterface>(); }},
      {DeviceType::USBPalvey, [] { return std::make_unique<CVkUSBPalveyUIInterface>(); }},
      {DeviceType::EthernetPalvey, [] { return std::make_unique<CVkEthernetPalveyUIInterface>(); }},
      // System controllers: the pair, the offline pair, each controller
      {DeviceType::HASystemController, [] { return std::make_unique<CVkHASystemCtrlUIInterface>(); }},
      {DeviceType::HASystemControllerVT, [] { return std::make_unique<CVkHASystemCtrlVTUIInterface>(); }},
      {DeviceType::SystemController, [] { return std::make_unique<CVkSystemCtrlUIInterface>(); }},
      // The small-scale chassis and its I/O boards, the panel networks
      {DeviceType::SSSC, [] { return std::make_unique<CVkSSSCUIInterface>(); }},
      {DeviceType::SSSCSubBoard, [] { return std::make_unique<CVkSSSCSubBoardUIInterface>(); }},
      {DeviceType::Drelm, [] { return std::make_unique<CVkDrelmUIInterface>(); }},
      // Video matrix frames: the frame, its frame-controller pair, each
      // controller, the card containers and the cards (option and monitor
      // cards have no object)
      {DeviceType::MatrixFrame, [] { return std::make_unique<CVkTellanInterface>(); }},
      {DeviceType::HAFrameController, [] { return std::make_unique<CVkHAFrameCtrlUIInterface>(); }},
      {DeviceType::FrameController, [] { return std::make_unique<CVkFrameCtrlUIInterface>(); }},
      {DeviceType::FrameControllerSubBoards, [] { return std::make_unique<CVkFrameCtrlBoardsUIInterface>(); }},
      {DeviceType::FrameControllerInput, [] { return std::make_unique<CVkFrameCtrlInputUIInterface>(); }},
      {DeviceType::FrameControllerOutput, [] { return std::make_unique<CVkFrameCtrlOutputUIInterface>(); }},
      {DeviceType::FrameControllerMatrix, [] { return std::make_unique<CVkFrameCtrlMatrixUIInterface>(); }},
      {DeviceType::FrameControllerPower, [] { return std::make_unique<CVkFrameCtrlPowerUIInterface>(); }},
      // Audio routing systems, framed and standalone; 41 and 42 get second objects
      {DeviceType::OrvikMatrix, [] { return std::make_unique<CVkOrvikMatrixUIInterface>(); }},
      {DeviceType::OrvikHAPelto, [] { return std::make_unique<CVkOrvikHAPeltoUIInterface>(); }},
      {DeviceType::OrvikPelto, [] { return std::make_unique<CVkOrvikPeltoUIInterface>(); }},
      {DeviceType::OrvikHAZarn, [] { return std::make_unique<CVkOrvikHAZarnUIInterface>(); }},
      {DeviceType::OrvikZarn, [] { return std::make_unique<CVkOrvikZarnUIInterface>(); }},
      {DeviceType::OrvikSubBoard, [] { return std::make_unique<CVkOrvikSubBoardUIInterface>(); }},
      {DeviceType::OrvikSubBoards, [] { return std::make_unique<CVkOrvikSubBoardsUIInterface>(); }},
      {DeviceType::OrvikEPelto, [] { return std::make_unique<CVkOrvikPeltoUIInterface>(); }},
      {DeviceType::OrvikSaltor1500, [] { return std::make_unique<CVkOrvikZarnUIInterface>(); }},
      {DeviceType::OrvikSAMatrix, [] { return std::make_unique<CVkOrvikSAMatrixUIInterface>(); }},
      {DeviceType::OrvikSAHAZarn, [] { return std::make_unique<CVkOrvikSAHAZarnUIInterface>(); }},
      {DeviceType::OrvikSAZarn, [] { return std::make_unique<CVkOrvikSAZarnUIInterface>(); }},
      {DeviceType::OrvikSASubBoard, [] { return std::make_unique<CVkOrvikSASubBoardUIInterface>(); }},
  };
  return rows;
}

}  // namespace

CVkDeviceUIInterfaceManager* CVkDeviceUIInterfaceManager::GetInstance() {
  if (CVkDeviceUIInterfaceManager* installed = g_installed.load()) return installed;
  static CVkDeviceUIInterfaceManager program;
  return &program;
}

void CVkDeviceUIInterfaceManager::Install(CVkDeviceUIInterfaceManager* manager) { g_installed = manager; }

CVkDeviceUIInterfaceManager::CVkDeviceUIInterfaceManager() { CreateUIInterfaces(ProgramUIInterfaces()); }

CVkDeviceUIInterfaceManager::CVkDeviceUIInterfaceManager(const std::vector<UIInterfaceRow>& rows) {
  CreateUIInterfaces(rows);
}

CVkDeviceUIInterfaceManager::~CVkDeviceUIInterfaceManager() {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  interfaces_.clear();
}

void CVkDeviceUIInterfaceManager::CreateUIInterfaces(const std::vector<UIInterfaceRow>& rows) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  interfaces_.reserve(rows.size());
  for (const auto& row : rows)
    if (row.create) interfaces_[row.deviceType] = row.create();
}

CVkDeviceUIInterface* CVkDeviceUIInterfaceManager::GetUIInterfaceByType(int32_t deviceType) {
  if (deviceType < 0 || deviceType > 0xFFFF) return nullptr;
  std::lock_guard<std::recursive_mutex> guard(lock_);
  auto it = interfaces_.find(static_cast<uint16_t>(deviceType));
  return it == interfaces_.end() ? nullptr : it->second.get();
}

CVkDeviceUIInterface* CVkDeviceUIInterfaceManager::GetUIInterface(CVkDevicePtr& device) {
  if (!device) return nullptr;
  int32_t type = device->GetDeviceType();
  if (type == DeviceType::HADorrin || type == DeviceType::HAPalvey) {
    CVkDevicePtr member = device->GetActiveMember();
    if (!member) return nullptr;
    device = std::move(member);
    return GetUIInterfaceByType(device->GetDeviceType());
  }
  return GetUIInterfaceByType(type);
}

void CVkDeviceUIInterfaceManager::ClearAllAlarmParaMaps() {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  for (auto& entry : interfaces_)
    if (entry.second) entry.second->ClearAlarmParaMap();
}

// --- operations with their own rule ----------------------------------------------

void CVkDeviceUIInterfaceManager::UpdateSlotParaAlarm(const CVkDevicePtr& device,
                                                      const VkAlarm::CVkAlarmData& definition) {
  if (!device || device->GetDeviceType() != DeviceType::Slot) return;
  if (auto* slots = dynamic_cast<CVkSlotUIInterface*>(GetUIInterfaceByType(DeviceType::Slot)))
    slots->UpdateSlotParaAlarm(device, definition);
}

bool CVkDeviceUIInterfaceManager::IsSameBatchConfigModel(const CVkDevicePtr& device, const CVkDevicePtr& other) {
  if (!device || !other) return false;
  if (device->GetDeviceType() != other->GetDeviceType()) return false;
  return Forward(device, false,
                 [&](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) { return ui.IsSameBatchConfigModel(d, other); });
}

bool CVkDeviceUIInterfaceManager::CanOpenConsole(const CVkDevicePtr& device) {
  if (!device) return true;
  return Forward(device, false, [](CVkDeviceUIInterface& ui, const CVkDevicePtr&) { return ui.CanOpenConsole(); });
}

bool CVkDeviceUIInterfaceManager::OpenNewConsole(const CVkDevicePtr& device) {
  if (!device) {
    CVkDeviceUIInterface* dorrin = GetUIInterfaceByType(DeviceType::Dorrin);
    return dorrin != nullptr && dorrin->OpenNewConsole(device);
  }
  return Forward(device, false, [](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) { return ui.OpenNewConsole(d); });
}

CVkDeviceUIInterface* CVkDeviceUIInterfaceManager::GetUIInterfaceOrDorrin(CVkDevicePtr& device) {
  const CVkDevicePtr asked = device;
  CVkDeviceUIInterface* ui = GetUIInterface(device);
  if (ui != nullptr) return ui;
  // The serial protocol asks with its port and no device, or a box without
  // an object of its own.
  device = asked;
  return GetUIInterfaceByType(DeviceType::Dorrin);
}

bool CVkDeviceUIInterfaceManager::IsDeviceDownloading(int port, const CVkDevicePtr& device) {
  CVkDevicePtr served = device;
  CVkDeviceUIInterface* ui = GetUIInterfaceOrDorrin(served);
  return ui != nullptr && ui->IsDeviceDownloading(port, served);
}

platform::HWND CVkDeviceUIInterfaceManager::GetBremtDownloadDlgByPort(int port, const CVkDevicePtr& device) {
  CVkDevicePtr served = device;
  CVkDeviceUIInterface* ui = GetUIInterfaceOrDorrin(served);
  return ui != nullptr ? ui->GetBremtDownloadDlgByPort(port, served) : 0;
}

void CVkDeviceUIInterfaceManager::SetBremtDownloadDlg(IDownloadDialog* dialog, const CVkDevicePtr& device) {
  CVkDevicePtr served = device;
  if (auto* usb = dynamic_cast<CVkUSBBremtUIInterface*>(GetUIInterfaceOrDorrin(served)))
    usb->SetDownloadDlg(dialog, dialog != nullptr ? dialog->GetPort() : DOWNLOAD_NO_USB_PORT);
}

// --- plain forwarders ----------------------------------------------------------------

std::string CVkDeviceUIInterfaceManager::GetMenuTreeTitle(const CVkDevicePtr& device) {
  return Forward(device, std::string(),
                 [](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) { return ui.GetMenuTreeTitle(d); });
}

std::string CVkDeviceUIInterfaceManager::GetMenuTreeTypeName(const CVkDevicePtr& device) {
  return Forward(device, std::string(),
                 [](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) { return ui.GetMenuTreeTypeName(d); });
}

void CVkDeviceUIInterfaceManager::ViewDisconnect(const CVkDevicePtr& device) {
  ForwardVoid(device, [](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) { return ui.ViewDisconnect(d); });
}

void CVkDeviceUIInterfaceManager::DisconnectDevice(const CVkDevicePtr& device) {
  ForwardVoid(device, [](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) { return ui.DisconnectDevice(d); });
}

void CVkDeviceUIInterfaceManager::ConnectDevice(const CVkDevicePtr& device) {
  ForwardVoid(device, [](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) { return ui.ConnectDevice(d); });
}

void CVkDeviceUIInterfaceManager::ViewConnect(const CVkDevicePtr& device) {
  ForwardVoid(device, [](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) { return ui.ViewConnect(d); });
}

CVkDevicePtr CVkDeviceUIInterfaceManager::GetConnectionDevice(const CVkDevicePtr& device) {
  return Forward(device, CVkDevicePtr(),
                 [](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) { return ui.GetConnectionDevice(d); });
}

bool CVkDeviceUIInterfaceManager::ViewReconnect(const CVkDevicePtr& device) {
  return Forward(device, true, [](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) { return ui.ViewReconnect(d); });
}

bool CVkDeviceUIInterfaceManager::ViewClose(const CVkDevicePtr& device) {
  return Forward(device, true, [](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) { return ui.ViewClose(d); });
}

std::string CVkDeviceUIInterfaceManager::GetDeviceViewTitle(const CVkDevicePtr& device) {
  return Forward(device, std::string(),
                 [](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) { return ui.GetDeviceViewTitle(d); });
}

CVkDevicePtr CVkDeviceUIInterfaceManager::GetViewDevice(const CVkDevicePtr& device) {
  return Forward(device, CVkDevicePtr(),
                 [](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) { return ui.GetViewDevice(d); });
}

uint32_t CVkDeviceUIInterfaceManager::GetChildFrameIconID(const CVkDevicePtr& device) {
  return Forward(device, UI_DEFAULT_CHILD_FRAME_ICON,
                 [](CVkDeviceUIInterface& ui, const CVkDevicePtr&) { return ui.GetChildFrameIconID(); });
}

void CVkDeviceUIInterfaceManager::OnMenuViewDestroy(const CVkDevicePtr& device) {
  ForwardVoid(device, [](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) { return ui.OnMenuViewDestroy(d); });
}

void CVkDeviceUIInterfaceManager::ActivateOnlineUpdate(const CVkDevicePtr& device) {
  ForwardVoid(device, [](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) { return ui.ActivateOnlineUpdate(d); });
}

void CVkDeviceUIInterfaceManager::DeactivateOnlineUpdate(const CVkDevicePtr& device) {
  ForwardVoid(device, [](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) { return ui.DeactivateOnlineUpdate(d); });
}

bool CVkDeviceUIInterfaceManager::CheckOnlineUpdateAllowed(const CVkDevicePtr& device) {
  return Forward(device, false,
                 [](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) { return ui.CheckOnlineUpdateAllowed(d); });
}

void CVkDeviceUIInterfaceManager::OnConfigurationChanged(const CVkDevicePtr& device) {
  ForwardVoid(device, [](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) { return ui.OnConfigurationChanged(d); });
}

int CVkDeviceUIInterfaceManager::GetConfigurationState(const CVkDevicePtr& device) {
  return Forward(device, 0,
                 [](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) { return ui.GetConfigurationState(d); });
}

void CVkDeviceUIInterfaceManager::OnNewDeviceFound(const CVkDevicePtr& device) {
  ForwardVoid(device, [](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) { return ui.OnNewDeviceFound(d); });
}

void CVkDeviceUIInterfaceManager::OnDeviceReconnect(const CVkDevicePtr& device) {
  ForwardVoid(device, [](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) { return ui.OnDeviceReconnect(d); });
}

void CVkDeviceUIInterfaceManager::OnDeviceDisconnect(const CVkDevicePtr& device) {
  ForwardVoid(device, [](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) { return ui.OnDeviceDisconnect(d); });
}

void CVkDeviceUIInterfaceManager::DeleteDeviceUIHandle(const CVkDevicePtr& device) {
  ForwardVoid(device, [](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) { return ui.DeleteDeviceUIHandle(d); });
}

void CVkDeviceUIInterfaceManager::OnBoardOffLine(const CVkDevicePtr& device) {
  ForwardVoid(device, [](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) { return ui.OnBoardOffLine(d); });
}

void CVkDeviceUIInterfaceManager::OnDeviceNameChanged(const CVkDevicePtr& device) {
  ForwardVoid(device, [](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) { return ui.OnDeviceNameChanged(d); });
}

void CVkDeviceUIInterfaceManager::SameDevReplaceUIHandle(const CVkDevicePtr& device) {
  ForwardVoid(device, [](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) { return ui.SameDevReplaceUIHandle(d); });
}

void CVkDeviceUIInterfaceManager::UnSameDevReplaceUIHandle(const CVkDevicePtr& device) {
  ForwardVoid(device, [](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) { return ui.UnSameDevReplaceUIHandle(d); });
}

void CVkDeviceUIInterfaceManager::OnDeviceSetPara(const CVkDevicePtr& device, const std::string& code,
                                                  const std::string& value, bool flag) {
  ForwardVoid(device, [&](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) {
    return ui.OnDeviceSetPara(d, code, value, flag);
  });
}

void CVkDeviceUIInterfaceManager::RequestAlarmNotify(const CVkDevicePtr& device, int judge) {
  ForwardVoid(device, [&](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) { return ui.RequestAlarmNotify(d, judge); });
}

int CVkDeviceUIInterfaceManager::AlarmRefreshUIHandle(const CVkDevicePtr& device, const VK_PARA_PAIR* record) {
  return Forward(device, 1,
                 [&](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) { return ui.AlarmRefreshUIHandle(d, record); });
}

std::string CVkDeviceUIInterfaceManager::GetAlarmLogName(const CVkDevicePtr& device) {
  return Forward(device, std::string(),
                 [](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) { return ui.GetAlarmLogName(d); });
}

std::string CVkDeviceUIInterfaceManager::GetAlarmLogDevID(const CVkDevicePtr& device) {
  return Forward(device, std::string(),
                 [](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) { return ui.GetAlarmLogDevID(d); });
}

std::string CVkDeviceUIInterfaceManager::GetAlarmLogIPAddr(const CVkDevicePtr& device) {
  return Forward(device, std::string(),
                 [](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) { return ui.GetAlarmLogIPAddr(d); });
}

std::string CVkDeviceUIInterfaceManager::GetAlarmTypeName(const CVkDevicePtr& device) {
  return Forward(device, std::string(),
                 [](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) { return ui.GetAlarmTypeName(d); });
}

bool CVkDeviceUIInterfaceManager::NeedIPChangedAlarm(const CVkDevicePtr& device) {
  return Forward(device, false, [](CVkDeviceUIInterface& ui, const CVkDevicePtr&) { return ui.Alarms().ipChanged; });
}

bool CVkDeviceUIInterfaceManager::NeedDiscoveredByOtherAlarm(const CVkDevicePtr& device) {
  return Forward(device, false,
                 [](CVkDeviceUIInterface& ui, const CVkDevicePtr&) { return ui.Alarms().discoveredByOther; });
}

bool CVkDeviceUIInterfaceManager::NeedIPConflictAlarm(const CVkDevicePtr& device) {
  return Forward(device, false, [](CVkDeviceUIInterface& ui, const CVkDevicePtr&) { return ui.Alarms().ipConflict; });
}

bool CVkDeviceUIInterfaceManager::NeedNameConflictAlarm(const CVkDevicePtr& device) {
  return Forward(device, false, [](CVkDeviceUIInterface& ui, const CVkDevicePtr&) { return ui.Alarms().nameConflict; });
}

bool CVkDeviceUIInterfaceManager::NeedDisconnectAlarm(const CVkDevicePtr& device) {
  return Forward(device, false,
                 [](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) { return ui.NeedDisconnectAlarm(d); });
}

bool CVkDeviceUIInterfaceManager::NeedOfflineAlarm(const CVkDevicePtr& device) {
  return Forward(device, false, [](CVkDeviceUIInterface& ui, const CVkDevicePtr&) { return ui.Alarms().offline; });
}

bool CVkDeviceUIInterfaceManager::NeedInsertAlarm(const CVkDevicePtr& device) {
  return Forward(device, false, [](CVkDeviceUIInterface& ui, const CVkDevicePtr&) { return ui.Alarms().insert; });
}

bool CVkDeviceUIInterfaceManager::NeedReplaceSameAlarm(const CVkDevicePtr& device) {
  return Forward(device, false, [](CVkDeviceUIInterface& ui, const CVkDevicePtr&) { return ui.Alarms().replaceSame; });
}

bool CVkDeviceUIInterfaceManager::NeedReplaceUnSameAlarm(const CVkDevicePtr& device) {
  return Forward(device, false,
                 [](CVkDeviceUIInterface& ui, const CVkDevicePtr&) { return ui.Alarms().replaceUnSame; });
}

bool CVkDeviceUIInterfaceManager::NeedLoadParaFailedAlarm(const CVkDevicePtr& device) {
  return Forward(device, false,
                 [](CVkDeviceUIInterface& ui, const CVkDevicePtr&) { return ui.Alarms().loadParaFailed; });
}

bool CVkDeviceUIInterfaceManager::NeedDiscoveryAlarm(const CVkDevicePtr& device) {
  return Forward(device, false, [](CVkDeviceUIInterface& ui, const CVkDevicePtr&) { return ui.Alarms().discovery; });
}

bool CVkDeviceUIInterfaceManager::NeedConnectAlarm(const CVkDevicePtr& device) {
  return Forward(device, false, [](CVkDeviceUIInterface& ui, const CVkDevicePtr&) { return ui.Alarms().connect; });
}

bool CVkDeviceUIInterfaceManager::NeedLoadAutoRestoreFailedAlarm(const CVkDevicePtr& device) {
  return Forward(device, false,
                 [](CVkDeviceUIInterface& ui, const CVkDevicePtr&) { return ui.Alarms().loadAutoRestoreFailed; });
}

bool CVkDeviceUIInterfaceManager::NeedAutoRestoreFailedAlarm(const CVkDevicePtr& device) {
  return Forward(device, false,
                 [](CVkDeviceUIInterface& ui, const CVkDevicePtr&) { return ui.Alarms().autoRestoreFailed; });
}

bool CVkDeviceUIInterfaceManager::NeedAutoRestoreStartedAlarm(const CVkDevicePtr& device) {
  return Forward(device, false,
                 [](CVkDeviceUIInterface& ui, const CVkDevicePtr&) { return ui.Alarms().autoRestoreStarted; });
}

bool CVkDeviceUIInterfaceManager::NeedAutoRestoreFinishedAlarm(const CVkDevicePtr& device) {
  return Forward(device, false,
                 [](CVkDeviceUIInterface& ui, const CVkDevicePtr&) { return ui.Alarms().autoRestoreFinished; });
}

std::string CVkDeviceUIInterfaceManager::GetDiscoveryDevAlarmMsg(const CVkDevicePtr& device, int* eventCode) {
  return Forward(device, std::string(),
                 [&](CVkDeviceUIInterface& ui, const CVkDevicePtr&) { return ui.GetDiscoveryDevAlarmMsg(eventCode); });
}

std::string CVkDeviceUIInterfaceManager::GetAutoRestoreFailedAlarmMsg(const CVkDevicePtr& device,
                                                                      const std::string* savedCardType) {
  return Forward(device, std::string(), [&](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) {
    return ui.GetAutoRestoreFailedAlarmMsg(d, savedCardType);
  });
}

std::string CVkDeviceUIInterfaceManager::GetReplaceUnSameAlarmMsg(const CVkDevicePtr& newDevice,
                                                                  const CVkDevicePtr& replacedDevice) {
  return Forward(newDevice, std::string(), [&](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) {
    return ui.GetReplaceUnSameAlarmMsg(d, replacedDevice);
  });
}

std::string CVkDeviceUIInterfaceManager::GetLoadAutoRestoreFailedAlarmMsg(const CVkDevicePtr& device) {
  return Forward(device, std::string(), [](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) {
    return ui.GetLoadAutoRestoreFailedAlarmMsg(d);
  });
}

std::string CVkDeviceUIInterfaceManager::GetLoadBDXFailedAlarmMsg(const CVkDevicePtr& device) {
  return Forward(device, std::string(),
                 [](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) { return ui.GetLoadBDXFailedAlarmMsg(d); });
}

std::string CVkDeviceUIInterfaceManager::GetDevConnectAlarmMsg(const CVkDevicePtr& device) {
  return Forward(device, std::string(),
                 [](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) { return ui.GetDevConnectAlarmMsg(d); });
}

std::string CVkDeviceUIInterfaceManager::GetDevDisconnectAlarmMsg(const CVkDevicePtr& device) {
  return Forward(device, std::string(),
                 [](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) { return ui.GetDevDisconnectAlarmMsg(d); });
}

std::string CVkDeviceUIInterfaceManager::GetFPGADownloadAlarmMsg(const CVkDevicePtr& device) {
  return Forward(device, std::string(),
                 [](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) { return ui.GetFPGADownloadAlarmMsg(d); });
}

std::string CVkDeviceUIInterfaceManager::GetPortConfigErrorAlarmMsg(const CVkDevicePtr& device) {
  return Forward(device, std::string(),
                 [](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) { return ui.GetPortConfigErrorAlarmMsg(d); });
}

void CVkDeviceUIInterfaceManager::ResetTreeMenuItem(const CVkDevicePtr& device, IVkTreeMenu* menu) {
  ForwardVoid(device, [&](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) { return ui.ResetTreeMenuItem(d, menu); });
}

int CVkDeviceUIInterfaceManager::GetSingleSaveType(const CVkDevicePtr& device) {
  return Forward(device, 0, [](CVkDeviceUIInterface& ui, const CVkDevicePtr&) { return ui.GetSingleSaveType(); });
}

std::string CVkDeviceUIInterfaceManager::GetFirstSelDevSaveRestoreFileName(const CVkDevicePtr& device) {
  return Forward(device, std::string(), [](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) {
    return ui.GetFirstSelDevSaveRestoreFileName(d);
  });
}

int CVkDeviceUIInterfaceManager::GetMultiSaveType(const CVkDevicePtr& device) {
  return Forward(device, 0, [](CVkDeviceUIInterface& ui, const CVkDevicePtr&) { return ui.GetMultiSaveType(); });
}

std::string CVkDeviceUIInterfaceManager::GetMultiSelDevSaveRestoreFileName(const CVkDevicePtr& device) {
  return Forward(device, std::string(), [](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) {
    return ui.GetMultiSelDevSaveRestoreFileName(d);
  });
}

bool CVkDeviceUIInterfaceManager::IsDeviceBelongToItem(const CVkDevicePtr& device, uint32_t itemKey) {
  return Forward(device, false,
                 [&](CVkDeviceUIInterface& ui, const CVkDevicePtr&) { return ui.IsDeviceBelongToItem(itemKey); });
}

bool CVkDeviceUIInterfaceManager::IsBatchConfigSupported(const CVkDevicePtr& device) {
  return Forward(device, false,
                 [](CVkDeviceUIInterface& ui, const CVkDevicePtr&) { return ui.IsBatchConfigSupported(); });
}

CVkDevicePtr CVkDeviceUIInterfaceManager::GetCloseDevice(const CVkDevicePtr& device) {
  return Forward(device, CVkDevicePtr(),
                 [](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) { return ui.GetCloseDevice(d); });
}

std::string CVkDeviceUIInterfaceManager::GetDeviceTypeInfo(const CVkDevicePtr& device) {
  return Forward(device, std::string(),
                 [](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) { return ui.GetDeviceTypeInfo(d); });
}

int CVkDeviceUIInterfaceManager::GetItemImage(const CVkDevicePtr& device) {
  return Forward(device, 0, [](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) { return ui.GetItemImage(d); });
}

int CVkDeviceUIInterfaceManager::GetItemSelectedImage(const CVkDevicePtr& device) {
  return Forward(device, 0, [](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) { return ui.GetItemSelectedImage(d); });
}

bool CVkDeviceUIInterfaceManager::NeedBoldItem(const CVkDevicePtr& device) {
  return Forward(device, false, [](CVkDeviceUIInterface& ui, const CVkDevicePtr&) { return ui.NeedBoldItem(); });
}

std::string CVkDeviceUIInterfaceManager::GetParentItemName(const CVkDevicePtr& device) {
  return Forward(device, std::string(),
                 [](CVkDeviceUIInterface& ui, const CVkDevicePtr&) { return ui.GetParentItemName(); });
}

int CVkDeviceUIInterfaceManager::GetParentItemImage(const CVkDevicePtr& device) {
  return Forward(device, 0, [](CVkDeviceUIInterface& ui, const CVkDevicePtr&) { return ui.GetParentItemImage(); });
}

int CVkDeviceUIInterfaceManager::CompareItemByIP(const CVkDevicePtr& device, const CVkDevicePtr& other) {
  return Forward(device, UI_COMPARE_UNDECIDED,
                 [&](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) { return ui.CompareItemByIP(d, other); });
}

int CVkDeviceUIInterfaceManager::CompareItemByName(const CVkDevicePtr& device, const CVkDevicePtr& other) {
  return Forward(device, UI_COMPARE_UNDECIDED,
                 [&](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) { return ui.CompareItemByName(d, other); });
}

int CVkDeviceUIInterfaceManager::CompareItemByNameAndIP(const CVkDevicePtr& device, const CVkDevicePtr& other) {
  return Forward(device, UI_COMPARE_UNDECIDED,
                 [&](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) { return ui.CompareItemByNameAndIP(d, other); });
}

bool CVkDeviceUIInterfaceManager::IsInsertable(const CVkDevicePtr& device, int level) {
  return Forward(device, false,
                 [&](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) { return ui.IsInsertable(d, level); });
}

int CVkDeviceUIInterfaceManager::CompareTreeDevItem(const CVkDevicePtr& existing, const CVkDevicePtr& newDevice,
                                                    int treeLevel, int sortType, int sortOrder) {
  return Forward(existing, UI_COMPARE_UNDECIDED, [&](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) {
    return ui.CompareTreeDevItem(d, newDevice, treeLevel, sortType, sortOrder);
  });
}

uint32_t CVkDeviceUIInterfaceManager::GetParentItemKey(const CVkDevicePtr& device, int treeLevel, bool flag) {
  return Forward(device, 0u, [&](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) {
    return ui.GetParentItemKey(d, treeLevel, flag);
  });
}

uint32_t CVkDeviceUIInterfaceManager::GetDeviceItemKey(const CVkDevicePtr& device) {
  return Forward(device, 0u, [](CVkDeviceUIInterface& ui, const CVkDevicePtr&) { return ui.GetDeviceItemKey(); });
}

std::string CVkDeviceUIInterfaceManager::GetDeviceShowName(const CVkDevicePtr& device) {
  return Forward(device, std::string(),
                 [](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) { return ui.GetDeviceShowName(d); });
}

bool CVkDeviceUIInterfaceManager::OnReceivePara(const CVkDevicePtr& device, const VK_PARA_PAIR* record) {
  return Forward(device, true,
                 [&](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) { return ui.OnReceivePara(d, record); });
}

void CVkDeviceUIInterfaceManager::OnOpenDevice(const CVkDevicePtr& device) {
  ForwardVoid(device, [](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) { return ui.OnOpenDevice(d); });
}

bool CVkDeviceUIInterfaceManager::NeedInsertChildItems(const CVkDevicePtr& device) {
  return Forward(device, false,
                 [](CVkDeviceUIInterface& ui, const CVkDevicePtr&) { return ui.NeedInsertChildItems(); });
}

std::string CVkDeviceUIInterfaceManager::GetAdditionalParentItemName(const CVkDevicePtr& device, int first,
                                                                     int second) {
  return Forward(device, std::string(), [&](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) {
    return ui.GetAdditionalParentItemName(d, first, second);
  });
}

bool CVkDeviceUIInterfaceManager::GetDevPropertyItems(const CVkDevicePtr& device, VK_DEV_PROPERTY_GROUP_ARRAY& groups,
                                                      VK_DEV_PROPERTY_ITEM*& ipItem) {
  return Forward(device, false, [&](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) {
    return ui.GetDevPropertyItems(d, groups, ipItem);
  });
}

bool CVkDeviceUIInterfaceManager::DevPropChangeUIHandle(const CVkDevicePtr& device, const std::string& caption,
                                                        DeviceTreeItem treeItem, const CVkDevicePtr& groupDevice,
                                                        const std::string& newValue) {
  return Forward(device, false, [&](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) {
    return ui.DevPropChangeUIHandle(d, caption, treeItem, groupDevice, newValue);
  });
}

int CVkDeviceUIInterfaceManager::AddDeviceIntoList(const CVkDevicePtr& device,
                                                   std::shared_ptr<VkProtocol::CVkProtocol> protocol) {
  return Forward(device, 0, [&](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) {
    return ui.AddDeviceIntoList(d, std::move(protocol));
  });
}

void CVkDeviceUIInterfaceManager::DoPing(const CVkDevicePtr& device) {
  ForwardVoid(device, [](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) { return ui.DoPing(d); });
}

void CVkDeviceUIInterfaceManager::DoPingFail(const CVkDevicePtr& device) {
  ForwardVoid(device, [](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) { return ui.DoPingFail(d); });
}

void CVkDeviceUIInterfaceManager::SendDiscoveryPackge(const CVkDevicePtr& device) {
  ForwardVoid(device, [](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) { return ui.SendDiscoveryPackge(d); });
}

bool CVkDeviceUIInterfaceManager::RequestDownloadSoftwareDirect(const std::filesystem::path& imageFile,
                                                                const FLASH_IMAGE_INFO& record,
                                                                const CVkDevicePtr& device) {
  return Forward(device, false, [&](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) {
    return ui.RequestDownloadSoftwareDirect(imageFile, record, d);
  });
}

bool CVkDeviceUIInterfaceManager::UploadConfiguration(const CVkDevicePtr& device) {
  return Forward(device, false,
                 [](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) { return ui.UploadConfiguration(d); });
}

bool CVkDeviceUIInterfaceManager::SaveConfigurationToFile(const CVkDevicePtr& device) {
  return Forward(device, false,
                 [](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) { return ui.SaveConfigurationToFile(d); });
}

bool CVkDeviceUIInterfaceManager::LoadConfigurationFromFile(const CVkDevicePtr& device) {
  return Forward(device, false,
                 [](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) { return ui.LoadConfigurationFromFile(d); });
}

bool CVkDeviceUIInterfaceManager::SendConfigurationToController(const CVkDevicePtr& device) {
  return Forward(device, false,
                 [](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) { return ui.SendConfigurationToController(d); });
}

bool CVkDeviceUIInterfaceManager::IsMatchedFileType(const CVkDevicePtr& device, int imageType, int imageKind) {
  return Forward(device, false, [&](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) {
    return ui.IsMatchedFileType(d, imageType, imageKind);
  });
}

bool CVkDeviceUIInterfaceManager::HasRedundantControllers(const CVkDevicePtr& device) {
  return Forward(device, false,
                 [](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) { return ui.HasRedundantControllers(d); });
}

bool CVkDeviceUIInterfaceManager::IsConfigCommandEnabled(const CVkDevicePtr& device) {
  return Forward(device, false,
                 [](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) { return ui.IsConfigCommandEnabled(d); });
}

bool CVkDeviceUIInterfaceManager::CanRefreshView(const CVkDevicePtr& device) {
  return Forward(device, false, [](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) { return ui.CanRefreshView(d); });
}

bool CVkDeviceUIInterfaceManager::CheckForChangedConfiguration(const CVkDevicePtr& device) {
  return Forward(device, false,
                 [](CVkDeviceUIInterface& ui, const CVkDevicePtr& d) { return ui.CheckForChangedConfiguration(d); });
}
