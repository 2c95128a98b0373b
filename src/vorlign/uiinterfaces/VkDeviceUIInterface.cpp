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

// --- the operations with a default -----------------------------------------------

bool CVkDeviceUIInterface::NeedDisconnectAlarm(const CVkDevicePtr&) { return alarms_->disconnect; }

std::string CVkDeviceUIInterface::GetPortConfigErrorAlarmMsg(const CVkDevicePtr&) { return {}; }

bool CVkDeviceUIInterface::IsConfigCommandEnabled(const CVkDevicePtr&) { return false; }

bool CVkDeviceUIInterface::CanRefreshView(const CVkDevicePtr&) { return true; }

bool CVkDeviceUIInterface::CheckForChangedConfiguration(const CVkDevicePtr&) { return true; }

// --- default ping failure ---------------------------------------------------------

void CVkDeviceUIInterface::DoPingFail(const CVkDevicePtr& device) {
  if (!device) return;
  platform::HWND mainFrame = CVkWorkSpace::GetInstance()->GetMainFrame();
  if (mainFrame == 0) return;
  std::string ip = device->GetIPAddress();
  CLogFile::GetInstance()->WriteLog(LOG_TYPE_INFO, "Ping IP: %s failed.", ip.c_str());
  if (!device->IsActive()) return;
  CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "Device %s is offline.", ip.c_str());
  device->Disconnect();
  device->SetActive(false);
  device->SetDiscovered(false);
  PostDeviceMessage(mainFrame, vkmsg::UM_DEVICE_DISCONNECT, device, 0);
}

// --- shared helpers ------------------------------------------------------------------

int CVkDeviceUIInterface::CompareIPString(const char* first, const char* second) {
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
  if (entityType == kEntityTypeVariant) entityType = kEntityTypeOfVariant;
  return entityType == imageType;
}

bool CVkDeviceUIInterface::IsIPConflictCandidate(const CVkDevicePtr& device, int32_t deviceType) {
  return device && !device->IsDeleted() && device->GetDeviceType() == deviceType &&
         (device->IsDiscovered() || device->IsIPConflict());
}

VK_DEV_PROPERTY_ITEM& CVkDeviceUIInterface::FinishPropertyItemColors(VK_DEV_PROPERTY_ITEM& item) {
  item.textColor = RGB(0, 0, 0);
  item.backColor = item.readOnly ? VK_DEV_PROPERTY_READ_ONLY_BACK : VK_DEV_PROPERTY_WHITE;
  return item;
}

void CVkDeviceUIInterface::AddApplyButtonItem(VK_DEV_PROPERTY_GROUP& group, int32_t flag) {
  VK_DEV_PROPERTY_ITEM_BUTTON apply;
  apply.kind = VK_DEV_PROPERTY_KIND_BUTTON;
  apply.name = "Apply";
  apply.readOnly = 1;
  apply.flag = flag;
  apply.checkState = 1;
  apply.wholeRow = 0;
  group.AddItem(FinishPropertyItemColors(apply));
}

void CVkDeviceUIInterface::NotifyIPConflict(platform::HWND mainFrame, const CVkDevicePtr& first,
                                            const CVkDevicePtr& second) {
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
  if (CVkWorkSpace::GetInstance()->GetMainFrame() == 0) return false;
  // The walk holds no lock while it reads aliases, and none during the prompt.
  bool conflict = false;
  for (const auto& device : CVkDBHarnwell::GetInstance()->GetLiveDeviceList()) {
    if (device != editedDevice && device->GetAlias() == newName) {
      conflict = true;
      break;
    }
  }
  if (!conflict) return true;
  int answer = UiServices().YesNoPrompt("Name conflict detected. Proceed?", "Vorlign");
  if (answer != IDYES) return false;
  MainFrameOperations().ReportNameConflict(eventDevice, newName);
  return true;
}

std::string CVkDeviceUIInterface::EventMessage(int32_t code, std::initializer_list<EventTextArgument> arguments) {
  return FormatEventText(UiAlarmAccess::EventFormat(code), arguments);
}
