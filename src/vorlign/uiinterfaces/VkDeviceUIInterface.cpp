/*
 * Gives device UI families a base with neutral answers, so that a family overrides just the
 * operations it supports. Most bodies ignore their arguments and return an empty text, null, zero
 * or a fixed flag. The working code follows them: the handling of a failed ping, which takes an
 * active device offline and tells the main window, and helpers for ordering addresses, matching
 * images, building property items and handling address and name conflicts. Device state changes
 * are made before the matching message is posted to the main window.
 */
#include "vorlign/uiinterfaces/VkDeviceUIInterface.h"

#include <arpa/inet.h>

#include "platform/Net.h"
#include "vkshared/messages.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/UiServices.h"
#include "vorlign/core/VkTool.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/registry/VkDBHarnwell.h"
#include "vorlign/uiinterfaces/MainFrameOperations.h"
#include "vorlign/uiinterfaces/UiAlarmAccess.h"

namespace {

// Sub-information entity type 50 is a variant of 49 and takes its images.
constexpr int32_t kEntityTypeVariant = 50;
constexpr int32_t kEntityTypeOfVariant = 49;

}  // namespace

// --- the neutral answers ----------------------------------------------------------

std::string CVkDeviceUIInterface::GetMenuTreeTitle(const CVkDevicePtr&) { return {}; }
std::string CVkDeviceUIInterface::GetMenuTreeTypeName(const CVkDevicePtr&) { return {}; }
void CVkDeviceUIInterface::ViewDisconnect(const CVkDevicePtr&) {}
void CVkDeviceUIInterface::DisconnectDevice(const CVkDevicePtr&) {}
void CVkDeviceUIInterface::ConnectDevice(const CVkDevicePtr&) {}
void CVkDeviceUIInterface::ViewConnect(const CVkDevicePtr&) {}
// Null stands for no connection device here; a family that has one overrides this, as the Bremt
// base does by returning the device itself.
CVkDevicePtr CVkDeviceUIInterface::GetConnectionDevice(const CVkDevicePtr&) { return nullptr; }
// This default and the next are true, unlike most flags here, so a family that wants the opposite
// answer has to override them, as the Bremt base does.
bool CVkDeviceUIInterface::ViewReconnect(const CVkDevicePtr&) { return true; }
bool CVkDeviceUIInterface::ViewClose(const CVkDevicePtr&) { return true; }
std::string CVkDeviceUIInterface::GetDeviceViewTitle(const CVkDevicePtr&) { return {}; }
CVkDevicePtr CVkDeviceUIInterface::GetViewDevice(const CVkDevicePtr&) { return nullptr; }
uint32_t CVkDeviceUIInterface::GetChildFrameIconID() { return UI_DEFAULT_CHILD_FRAME_ICON; }
void CVkDeviceUIInterface::OnMenuViewDestroy(const CVkDevicePtr&) {}
void CVkDeviceUIInterface::ActivateOnlineUpdate(const CVkDevicePtr&) {}
void CVkDeviceUIInterface::DeactivateOnlineUpdate(const CVkDevicePtr&) {}
bool CVkDeviceUIInterface::CheckOnlineUpdateAllowed(const CVkDevicePtr&) { return false; }
void CVkDeviceUIInterface::OnConfigurationChanged(const CVkDevicePtr&) {}
int CVkDeviceUIInterface::GetConfigurationState(const CVkDevicePtr&) { return 0; }
void CVkDeviceUIInterface::OnNewDeviceFound(const CVkDevicePtr&) {}
void CVkDeviceUIInterface::OnDeviceReconnect(const CVkDevicePtr&) {}
void CVkDeviceUIInterface::OnDeviceDisconnect(const CVkDevicePtr&) {}
void CVkDeviceUIInterface::DeleteDeviceUIHandle(const CVkDevicePtr&) {}
void CVkDeviceUIInterface::OnBoardOffLine(const CVkDevicePtr&) {}
void CVkDeviceUIInterface::OnDeviceNameChanged(const CVkDevicePtr&) {}
void CVkDeviceUIInterface::SameDevReplaceUIHandle(const CVkDevicePtr&) {}
void CVkDeviceUIInterface::UnSameDevReplaceUIHandle(const CVkDevicePtr&) {}
void CVkDeviceUIInterface::OnDeviceSetPara(const CVkDevicePtr&, const std::string&, const std::string&, bool) {}
void CVkDeviceUIInterface::RequestAlarmNotify(const CVkDevicePtr&, int) {}
int CVkDeviceUIInterface::AlarmRefreshUIHandle(const CVkDevicePtr&, const VK_PARA_PAIR*) { return 1; }
std::string CVkDeviceUIInterface::GetAlarmLogName(const CVkDevicePtr&) { return {}; }
std::string CVkDeviceUIInterface::GetAlarmLogDevID(const CVkDevicePtr&) { return {}; }
std::string CVkDeviceUIInterface::GetAlarmLogIPAddr(const CVkDevicePtr&) { return {}; }
std::string CVkDeviceUIInterface::GetAlarmTypeName(const CVkDevicePtr&) { return {}; }
std::string CVkDeviceUIInterface::GetDiscoveryDevAlarmMsg(int*) { return {}; }
std::string CVkDeviceUIInterface::GetAutoRestoreFailedAlarmMsg(const CVkDevicePtr&, const std::string*) { return {}; }
std::string CVkDeviceUIInterface::GetReplaceUnSameAlarmMsg(const CVkDevicePtr&, const CVkDevicePtr&) { return {}; }
std::string CVkDeviceUIInterface::GetLoadAutoRestoreFailedAlarmMsg(const CVkDevicePtr&) { return {}; }
std::string CVkDeviceUIInterface::GetLoadBDXFailedAlarmMsg(const CVkDevicePtr&) { return {}; }
std::string CVkDeviceUIInterface::GetDevConnectAlarmMsg(const CVkDevicePtr&) { return {}; }
std::string CVkDeviceUIInterface::GetDevDisconnectAlarmMsg(const CVkDevicePtr&) { return {}; }
std::string CVkDeviceUIInterface::GetFPGADownloadAlarmMsg(const CVkDevicePtr&) { return {}; }
void CVkDeviceUIInterface::ClearAlarmParaMap() {}
bool CVkDeviceUIInterface::ReservedTypeFlag() { return false; }
void CVkDeviceUIInterface::ResetTreeMenuItem(const CVkDevicePtr&, IVkTreeMenu*) {}
int CVkDeviceUIInterface::GetSingleSaveType() { return 0; }
std::string CVkDeviceUIInterface::GetFirstSelDevSaveRestoreFileName(const CVkDevicePtr&) { return {}; }
int CVkDeviceUIInterface::GetMultiSaveType() { return 0; }
std::string CVkDeviceUIInterface::GetMultiSelDevSaveRestoreFileName(const CVkDevicePtr&) { return {}; }
bool CVkDeviceUIInterface::IsDeviceBelongToItem(uint32_t) { return false; }
bool CVkDeviceUIInterface::IsSameBatchConfigModel(const CVkDevicePtr&, const CVkDevicePtr&) { return false; }
bool CVkDeviceUIInterface::IsBatchConfigSupported() { return false; }
CVkDevicePtr CVkDeviceUIInterface::GetCloseDevice(const CVkDevicePtr&) { return nullptr; }
std::string CVkDeviceUIInterface::GetDeviceTypeInfo(const CVkDevicePtr&) { return {}; }
int CVkDeviceUIInterface::GetItemImage(const CVkDevicePtr&) { return 0; }
int CVkDeviceUIInterface::GetItemSelectedImage(const CVkDevicePtr&) { return 0; }
bool CVkDeviceUIInterface::NeedBoldItem() { return false; }
std::string CVkDeviceUIInterface::GetParentItemName() { return {}; }
int CVkDeviceUIInterface::GetParentItemImage() { return 0; }
// The three item comparisons and CompareTreeDevItem leave the order open by default, so a family
// without its own sort rule claims none.
int CVkDeviceUIInterface::CompareItemByIP(const CVkDevicePtr&, const CVkDevicePtr&) { return UI_COMPARE_UNDECIDED; }
int CVkDeviceUIInterface::CompareItemByName(const CVkDevicePtr&, const CVkDevicePtr&) { return UI_COMPARE_UNDECIDED; }
int CVkDeviceUIInterface::CompareItemByNameAndIP(const CVkDevicePtr&, const CVkDevicePtr&) {
  return UI_COMPARE_UNDECIDED;
}
bool CVkDeviceUIInterface::IsInsertable(const CVkDevicePtr&, int) { return false; }
int CVkDeviceUIInterface::CompareTreeDevItem(const CVkDevicePtr&, const CVkDevicePtr&, int, int, int) {
  return UI_COMPARE_UNDECIDED;
}
uint32_t CVkDeviceUIInterface::GetParentItemKey(const CVkDevicePtr&, int, bool) { return 0; }
uint32_t CVkDeviceUIInterface::GetDeviceItemKey() { return 0; }
std::string CVkDeviceUIInterface::GetDeviceShowName(const CVkDevicePtr&) { return {}; }
// True is the answer for every parameter, null included, since the record is never looked at.
bool CVkDeviceUIInterface::OnReceivePara(const CVkDevicePtr&, const VK_PARA_PAIR*) { return true; }
void CVkDeviceUIInterface::OnOpenDevice(const CVkDevicePtr&) {}
bool CVkDeviceUIInterface::NeedInsertChildItems() { return false; }
std::string CVkDeviceUIInterface::GetAdditionalParentItemName(const CVkDevicePtr&, int, int) { return {}; }
bool CVkDeviceUIInterface::GetDevPropertyItems(const CVkDevicePtr&, VK_DEV_PROPERTY_GROUP_ARRAY&,
                                               VK_DEV_PROPERTY_ITEM*&) {
  return false;
}
bool CVkDeviceUIInterface::DevPropChangeUIHandle(const CVkDevicePtr&, const std::string&, DeviceTreeItem,
                                                 const CVkDevicePtr&, const std::string&) {
  return false;
}
// The protocol is taken by value, so this default just drops its share of it on return and adds
// nothing to a list.
int CVkDeviceUIInterface::AddDeviceIntoList(const CVkDevicePtr&, std::shared_ptr<VkProtocol::CVkProtocol>) { return 0; }
void CVkDeviceUIInterface::DoPing(const CVkDevicePtr&) {}
void CVkDeviceUIInterface::SendDiscoveryPackge(const CVkDevicePtr&) {}
bool CVkDeviceUIInterface::OpenNewConsole(const CVkDevicePtr&) { return false; }
bool CVkDeviceUIInterface::CanOpenConsole() { return false; }
void CVkDeviceUIInterface::RequestDownloadSoftware() {}
bool CVkDeviceUIInterface::RequestDownloadSoftwareDirect(const std::filesystem::path&, const FLASH_IMAGE_INFO&,
                                                         const CVkDevicePtr&) {
  return false;
}
bool CVkDeviceUIInterface::IsDeviceDownloading(int, const CVkDevicePtr&) { return false; }
bool CVkDeviceUIInterface::UploadConfiguration(const CVkDevicePtr&) { return false; }
bool CVkDeviceUIInterface::SaveConfigurationToFile(const CVkDevicePtr&) { return false; }
bool CVkDeviceUIInterface::LoadConfigurationFromFile(const CVkDevicePtr&) { return false; }
bool CVkDeviceUIInterface::SendConfigurationToController(const CVkDevicePtr&) { return false; }
bool CVkDeviceUIInterface::IsMatchedFileType(const CVkDevicePtr&, int, int) { return false; }
bool CVkDeviceUIInterface::HasRedundantControllers(const CVkDevicePtr&) { return false; }

// Unlike the fixed answers around it, this one reads the family's alarm flags at each call.
// alarms_ is dereferenced without a test, so it must be set before the first call.
bool CVkDeviceUIInterface::NeedDisconnectAlarm(const CVkDevicePtr&) { return alarms_->disconnect; }

std::string CVkDeviceUIInterface::GetPortConfigErrorAlarmMsg(const CVkDevicePtr&) { return {}; }

bool CVkDeviceUIInterface::IsConfigCommandEnabled(const CVkDevicePtr&) { return false; }

bool CVkDeviceUIInterface::CanRefreshView(const CVkDevicePtr&) { return true; }

bool CVkDeviceUIInterface::CheckForChangedConfiguration(const CVkDevicePtr&) { return true; }

void CVkDeviceUIInterface::KeepChangedConfiguration(const CVkDevicePtr&) {}

// --- default ping failure ---------------------------------------------------------

void CVkDeviceUIInterface::DoPingFail(const CVkDevicePtr& device) {
  if (!device) return;
  platform::HWND mainFrame = CVkWorkSpace::GetInstance()->GetMainFrame();
  // Leaving here keeps the device active, so a later failed ping can still take it offline and
  // report it once there is a main window.
  if (mainFrame == 0) return;
  std::string ip = device->GetIPAddress();
  CLogFile::GetInstance()->WriteLog(LOG_TYPE_INFO, "Ping IP: %s failed.", ip.c_str());
  // Each failed ping is logged above, but an inactive device stops here. With three failures in a
  // row and nothing reactivating the device, the log gets three ping lines and one offline event,
  // and one message is posted.
  if (!device->IsActive()) return;
  CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "Device %s is offline.", ip.c_str());
  // The connection is closed and both flags are cleared before the message is posted, so whoever
  // handles it finds the device already inactive. Posting first could let a handler see a device
  // that still looks online.
  device->Disconnect();
  device->SetActive(false);
  device->SetDiscovered(false);
  PostDeviceMessage(mainFrame, vkmsg::UM_DEVICE_DISCONNECT, device, 0);
}

// --- shared helpers ------------------------------------------------------------------

int CVkDeviceUIInterface::CompareIPString(const char* first, const char* second) {
  // A missing address gives no order instead of counting as the lowest one.
  if (first == nullptr || second == nullptr) return UI_COMPARE_UNDECIDED;
  const uint32_t a = platform::net::HostOrderAddress(first);
  const uint32_t b = platform::net::HostOrderAddress(second);
  if (a < b) return -1;
  if (a > b) return 1;
  return 0;
}

bool CVkDeviceUIInterface::IsMatchedImageType(const CVkDevicePtr& device, int imageType) {
  if (!device) return false;
  int32_t entityType = device->GetSubInfoEntityType();
  // Only the device's side is mapped. A device of type 50 matches image type 49 but not 50, and a
  // device of type 49 also matches 49.
  if (entityType == kEntityTypeVariant) entityType = kEntityTypeOfVariant;
  return entityType == imageType;
}

bool CVkDeviceUIInterface::IsIPConflictCandidate(const CVkDevicePtr& device, int32_t deviceType) {
  // The null test comes first because the rest reads the device. A device already marked as in
  // conflict stays a candidate even when it is not discovered at the moment, while a deleted one
  // never is.
  return device && !device->IsDeleted() && device->GetDeviceType() == deviceType &&
         (device->IsDiscovered() || device->IsIPConflict());
}

VK_DEV_PROPERTY_ITEM& CVkDeviceUIInterface::FinishPropertyItemColors(VK_DEV_PROPERTY_ITEM& item) {
  // A new item has white text on a white background, so without this its text could not be seen.
  item.textColor = RGB(0, 0, 0);
  // The background follows readOnly, so that field must be set before the call. The item is
  // changed in place and returned by reference, which keeps a button a button when the result goes
  // straight to AddItem.
  item.backColor = item.readOnly ? VK_DEV_PROPERTY_READ_ONLY_BACK : VK_DEV_PROPERTY_WHITE;
  return item;
}

void CVkDeviceUIInterface::AddApplyButtonItem(VK_DEV_PROPERTY_GROUP& group, int32_t flag) {
  VK_DEV_PROPERTY_ITEM_BUTTON apply;
  // The kind has to be set by hand, since a new button record still has the text kind. Left at
  // that, AddItem would build a plain item and lose checkState and wholeRow.
  apply.kind = VK_DEV_PROPERTY_KIND_BUTTON;
  apply.name = "Apply";
  apply.readOnly = 1;
  apply.flag = flag;
  // The grid item reports a change while this is 0, so the button starts at 1 to stay quiet until
  // something resets it.
  apply.checkState = 1;
  apply.wholeRow = 0;
  // The group stores a copy, so the local record may end with this method. As readOnly is 1, the
  // button gets the grey background.
  group.AddItem(FinishPropertyItemColors(apply));
}

void CVkDeviceUIInterface::NotifyIPConflict(platform::HWND mainFrame, const CVkDevicePtr& first,
                                            const CVkDevicePtr& second) {
  // Either device may be null. The first is marked and reported whatever its state, the second
  // only if it is discovered; each is marked before its message is posted.
  if (first) {
    first->SetIPConflict(true);
    PostDeviceMessage(mainFrame, vkmsg::UM_IP_CONFLICT_FOUND, first, 0);
  }
  if (second && second->IsDiscovered()) {
    second->SetIPConflict(true);
    PostDeviceMessage(mainFrame, vkmsg::UM_IP_CONFLICT_FOUND, second, 0);
  }
}

bool CVkDeviceUIInterface::CheckNameConflict(const std::string& newName, const CVkDevicePtr& editedDevice,
                                             const CVkDevicePtr& eventDevice) {
  // True means the rename may go ahead. Without a main window the answer is false even for a
  // unique name, as nobody could be asked.
  if (CVkWorkSpace::GetInstance()->GetMainFrame() == 0) return false;
  // The walk holds no lock while it reads aliases, and none during the prompt.
  bool conflict = false;
  for (const auto& device : CVkDBHarnwell::GetInstance()->GetLiveDeviceList()) {
    // The edited device is skipped by identity, so keeping its own name is no conflict. The
    // comparison is exact: "Box1" and "box1" do not clash.
    if (device != editedDevice && device->GetAlias() == newName) {
      conflict = true;
      break;
    }
  }
  if (!conflict) return true;
  int answer = UiServices().YesNoPrompt("Name conflict detected. Proceed?", "Vorlign");
  // Any answer but Yes refuses the name, and nothing is reported then.
  if (answer != IDYES) return false;
  // An accepted duplicate is reported for eventDevice, which the caller may choose to differ from
  // the edited one. The rename itself is left to the caller.
  MainFrameOperations().ReportNameConflict(eventDevice, newName);
  return true;
}

std::string CVkDeviceUIInterface::EventMessage(int32_t code, std::initializer_list<EventTextArgument> arguments) {
  // The code selects the format text, and the arguments are filled into it.
  return FormatEventText(UiAlarmAccess::EventFormat(code), arguments);
}
