/*
 * Takes unreachable pairs offline, probes their addresses and folds discovered controllers into
 * known pairs. Conflict detection is layered: FindConflictingRegisteredPair walks the registry,
 * HasConflictingController compares the halves of two pairs, and IsConflictingController judges
 * one couple by address and serial number. MergeController carries a found unit's address, record
 * and, where needed, its connection into the pair. FinishPairMerge acts on a merge's outcome,
 * either reporting the conflict or queueing a pair check.
 */
#include "vorlign/uiinterfaces/VkP2HADeviceUIInterface.h"

#include <vector>

#include "platform/Text.h"
#include "vkshared/messages.h"
#include "vorlign/communication/VkComEthernet.h"
#include "vorlign/communication/VkDiscoveryManager.h"
#include "vorlign/communication/VkDiscoveryP2Ethernet.h"
#include "vorlign/communication/VkProtocol.h"
#include "vorlign/core/EventCodes.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkAuthorityInterface.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/VkP2HADevice.h"
#include "vorlign/registry/VkDBHarnwell.h"
#include "vorlign/uiinterfaces/BremtUiTools.h"
#include "vorlign/uiinterfaces/MainFrameOperations.h"

namespace {

constexpr int32_t kControllerTcpPort = 18002;

}  // namespace

std::string CVkP2HADeviceUIInterface::GetMenuTreeTitle(const CVkDevicePtr& device) {
  if (!device) return {};
  return "MenuTree - " + device->GetAlias();
}

std::string CVkP2HADeviceUIInterface::GetAlarmLogName(const CVkDevicePtr& device) {
  return device ? device->GetAlias() : std::string();
}

std::string CVkP2HADeviceUIInterface::GetAlarmLogDevID(const CVkDevicePtr& device) {
  return device ? device->GetGUID() : std::string();
}

std::string CVkP2HADeviceUIInterface::GetAlarmLogIPAddr(const CVkDevicePtr& device) {
  return device ? device->GetIPAddress() : std::string();
}

std::string CVkP2HADeviceUIInterface::GetLoadBDXFailedAlarmMsg(const CVkDevicePtr& device) {
  if (!device) return {};
  return EventMessage(vkevent::NoConfigurationFile, {device->GetBDXType()});
}

// The tree's sort setting names the show name, as for the Bremt pairs.
std::string CVkP2HADeviceUIInterface::GetDeviceShowName(const CVkDevicePtr& device) { return PairShowName(device); }

std::string CVkP2HADeviceUIInterface::PairShowName(const CVkDevicePtr& device) {
  return CBremtUiTools::ShowName(device);
}

void CVkP2HADeviceUIInterface::DoPingFail(const CVkDevicePtr& device) { PairPingFail(device); }

void CVkP2HADeviceUIInterface::SendDiscoveryPackge(const CVkDevicePtr& device) { PairDiscovery(device); }

void CVkP2HADeviceUIInterface::PairPingFail(const CVkDevicePtr& device) {
  if (!device) return;
  const platform::HWND mainFrame = CVkWorkSpace::GetInstance()->GetMainFrame();
  // Without a main frame there is no window to post the disconnect to, so the device keeps its
  // state and nothing is logged.
  if (mainFrame == 0) return;
  const std::string ip = device->GetIPAddress();
  CLogFile::GetInstance()->WriteLog(LOG_TYPE_INFO, "Ping IP: %s failed.", ip.c_str());
  // A device already marked inactive stops here, so further failed pings log a line but do not
  // disconnect it or post again.
  if (!device->IsActive()) return;
  CLogFile::GetInstance()->WriteLog(LOG_TYPE_INFO, "Device %s is offline.", ip.c_str());
  // The connection and both flags are dropped before the message goes out, so its handler finds
  // the device already offline.
  device->Disconnect();
  device->SetActive(false);
  device->SetDiscovered(false);
  PostDeviceMessage(mainFrame, vkmsg::UM_DEVICE_DISCONNECT, device, 0);
}

void CVkP2HADeviceUIInterface::PairDiscovery(const CVkDevicePtr& device) {
  if (!device) return;
  auto* discovery = VkDiscovery::CVkDiscoveryManager::GetInstance()->GetP2EthernetDiscovery();
  if (discovery == nullptr) return;
  std::vector<std::string> addresses;
  // Each address the device reports gets its own packet; an empty list sends none.
  device->GetIPArray(addresses);
  for (const auto& ip : addresses) {
    discovery->SendDiscoveryToIP(ip, 1);
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_INFO, "Send discovery packge to device - IP: %s", ip.c_str());
  }
}

// Returns 0 once the name is set, 1 when there is no device or main frame, and E_FAIL after a
// caught exception.
int CVkP2HADeviceUIInterface::RefreshControllerTreeName(const CVkDevicePtr& device) {
  VK_TRY
    if (!device || CVkWorkSpace::GetInstance()->GetMainFrame() == 0) return 1;
    MainFrameOperations().SetPropertyDeviceName(device, device->GetAlias());
    return 0;
  VK_CATCH_RETURN("CVkP2HADeviceUIInterface::RefreshControllerTreeName()", E_FAIL)
}

bool CVkP2HADeviceUIInterface::IsSameSerialNumber(const CVkDevicePtr& first, const CVkDevicePtr& second) {
  if (!first || !second) return false;
  // Letter case is ignored, so "ab12" and "AB12" count as one unit.
  return platform::EqualsNoCase(first->GetSerialNumber(), second->GetSerialNumber());
}

// A conflict is two discovered units that share an address but not a serial number. The same
// address with the same serial is one unit seen twice, so it is no conflict.
bool CVkP2HADeviceUIInterface::IsConflictingController(const CVkDevicePtr& first, const CVkDevicePtr& second) {
  if (!first || !second) return false;
  if (!first->IsDiscovered() || !second->IsDiscovered()) return false;
  if (!platform::EqualsNoCase(first->GetIPAddress(), second->GetIPAddress())) return false;
  return !IsSameSerialNumber(first, second);
}

// Checks up to four couples, each half of one pair against each half of the other. Missing halves
// need no test here, since IsConflictingController answers false for null.
bool CVkP2HADeviceUIInterface::HasConflictingController(const CVkP2HADevice& found, const CVkP2HADevice& known) {
  const CVkDevicePtr mine[] = {known.GetPrimaryController(), known.GetRedundantController()};
  for (const CVkDevicePtr& a :
       {CVkDevicePtr(found.GetPrimaryController()), CVkDevicePtr(found.GetRedundantController())})
    for (const auto& b : mine)
      if (IsConflictingController(a, b)) return true;
  return false;
}

VK_DEV_PROPERTY_ITEM CVkP2HADeviceUIInterface::PairIPItem(const std::string& name, const std::string& value,
                                                          bool pairActive) {
  VK_DEV_PROPERTY_ITEM item;
  item.name = name;
  item.value = value;
  // Demonstration mode wins over the pair's state and leaves flag at its default. Otherwise an
  // active pair's value is editable if VkCommandAllowed agrees, and an inactive pair's is
  // read-only with flag 1.
  if (CVkWorkSpace::GetInstance()->IsDemonstrationMode()) {
    item.readOnly = 1;
  } else if (pairActive) {
    item.readOnly = VkCommandAllowed() ? 0 : 1;
    item.flag = 0;
  } else {
    item.readOnly = 1;
    item.flag = 1;
  }
  return item;
}

void CVkP2HADeviceUIInterface::AddApplyButton(VK_DEV_PROPERTY_GROUP& group) {
  if (CVkWorkSpace::GetInstance()->IsDemonstrationMode()) return;
  AddApplyButtonItem(group, 0);
}

std::shared_ptr<CVkP2HADevice> CVkP2HADeviceUIInterface::FindConflictingRegisteredPair(
    int32_t deviceType, const CVkDevicePtr& found, const std::shared_ptr<CVkP2HADevice>& foundPair,
    const PairOf& pairOf) {
  if (!foundPair || !pairOf) return nullptr;
  for (const auto& device : CVkDBHarnwell::GetInstance()->GetDeviceList()) {
    if (!device || device == found || device->GetDeviceType() != deviceType) continue;
    // An inactive device is skipped unless it is marked as in IP conflict, so a pair already in
    // conflict can still be found.
    if (!device->IsActive() && !device->IsIPConflict()) continue;
    auto known = pairOf(device);
    if (!known || known == foundPair) continue;
    if (HasConflictingController(*foundPair, *known)) return known;
  }
  return nullptr;
}

void CVkP2HADeviceUIInterface::FinishPairMerge(platform::HWND mainFrame, int result, const CVkDevicePtr& kept,
                                               const CVkDevicePtr& conflict,
                                               const std::shared_ptr<CVkP2HADevice>& found,
                                               const std::shared_ptr<CVkP2HADevice>& known) {
  // A conflict takes precedence over the result. Without one, result 1 queues a check of the found
  // pair alone, and any other result passes the found pair to the known one's check.
  if (conflict) {
    NotifyIPConflict(mainFrame, kept, conflict);
    // Neither kept nor handed to the pair worker: its connections go with it.
    if (result == 2 && found) found->Disconnect();
  } else if (result == 1) {
    if (found) found->QueuePairCheck(nullptr);
  } else if (known) {
    known->QueuePairCheck(found);
  }
}

void CVkP2HADeviceUIInterface::MergeController(const ControllerPtr& found, const ControllerPtr& existing,
                                               const std::shared_ptr<CVkP2HADevice>& pair,
                                               const ControllerFactory& create) {
  if (!found || !found->IsDiscovered() || !pair) return;
  // The sync check runs only for an existing, active controller, and only an answer of 1 counts. A
  // missing or inactive one gives false, which lets the other overload carry on with the merge.
  const bool answers = existing && existing->IsActive() && existing->CheckActiveBySync() == 1;
  MergeController(found, existing, pair, create, answers);
}

void CVkP2HADeviceUIInterface::MergeController(const ControllerPtr& found, const ControllerPtr& existing,
                                               const std::shared_ptr<CVkP2HADevice>& pair,
                                               const ControllerFactory& create, bool existingAnswers) {
  if (!found || !found->IsDiscovered() || !pair) return;
  ControllerPtr target = existing;
  if (!target) {
    if (!create) return;
    target = create();
    if (!target) return;
    pair->AddChildDevice(target);
  } else if (existingAnswers) {
    return;  // the unit we know still answers at its address
  }
  const std::string ip = found->GetIPAddress();
  target->SetIPAddress(ip);
  target->SetPort(found->GetPort());
  P2EntityRecord record{};
  found->GetEntityRecord(record);
  target->SetEntityRecord(record.data(), record.size());
  if (auto protocol = target->GetProtocol()) {
    // An existing connection is kept and pointed at the new address, with the fixed controller
    // port rather than the one from found->GetPort().
    if (auto* tcp = dynamic_cast<VkCommunication::CVkComEthernet*>(protocol->GetCommunication()))
      tcp->SetHostAndPort(ip, kControllerTcpPort);
  } else if (auto moved = found->GetProtocol()) {
    target->SetProtocol(moved);
    // The protocol changes hands: found must let go of it, or two controllers would refer to the
    // one the target wires up next.
    found->SetProtocol(nullptr);
    target->WireProtocol(*moved);
  }
  // Reached only after the target has taken over found's data. Until this flag is set,
  // IsConflictingController leaves the controller out of its comparison.
  target->SetDiscovered(true);
}
