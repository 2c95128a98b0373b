/*
 * Gives the UI objects of Bremt boxes a set of shared static helpers for names, alarms, the tree
 * and pairs. For alarms, StartDefinitionReports walks a box's board definitions, reads values
 * through the caller's Connection and hands them to the caller's callbacks. NoteCageValue turns
 * such values into one text per cage, kept on the box; Cages collects these texts in the form
 * IsDropped takes to rule out alarms that do not apply. Raise then posts an alarm through the
 * repeat filter. The pair helpers build a pair from a box or look one up in the registry.
 */
#include "vorlign/uiinterfaces/BremtUiTools.h"

#include <cstdlib>

#include "platform/Text.h"
#include "vkshared/messages.h"
#include "vorlign/communication/VkDiscoveryServices.h"
#include "vorlign/core/VkTool.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/DeviceServices.h"
#include "vorlign/devices/VkDeviceType.h"
#include "vorlign/devices/VkEthernetPalvey.h"
#include "vorlign/devices/VkHADorrin.h"
#include "vorlign/devices/VkHAPalvey.h"
#include "vorlign/devices/VkUSBBremtDevice.h"
#include "vorlign/devices/VkUSBPalvey.h"
#include "vorlign/registry/VkDBHarnwell.h"
#include "vorlign/uiinterfaces/AlarmRepeatFilter.h"
#include "vorlign/uiinterfaces/BremtDownloadSlot.h"
#include "vorlign/uiinterfaces/MainFrameOperations.h"
#include "vorlign/uiinterfaces/UiAlarmAccess.h"
#include "vorlign/uiinterfaces/VkDeviceUIInterface.h"
#include "vorlign/uiinterfaces/VkDeviceUIInterfaceManager.h"
#include "vorlign/uiinterfaces/VkParaAlarmTools.h"

namespace bremtuitools {

std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  // Text of blanks alone must leave here, because substr would throw if first were npos.
  if (first == std::string::npos) return {};
  const size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

}  // namespace bremtuitools

namespace {

// Marks a cage without a module; NoteCageValue writes it and IsDropped compares with it.
constexpr const char* kMissing = "MISSING";
constexpr const char* kStratos = "StratosLightwave";

// Per cage: the vendor code, a Dorrin's "no module" code, the codes that
// apply only to the Stratos module (or an unknown one).
struct CageCodes {
  uint32_t vendor;
  uint32_t empty;
  uint32_t stratosOnly[2];
};
// The index is the cage number that SetAlarmState and GetAlarmState take. A cage with a single
// Stratos code has it entered twice, so both comparisons in IsDropped stay valid.
constexpr CageCodes kCages[4] = {
    {0xA006, 0x311A, {0x3113, 0x3173}},
    {0xA009, 0x311B, {0x3174, 0x3174}},
    {0xA012, 0x3201, {0x3207, 0x3207}},
    {0xA00F, 0x3202, {0x3208, 0x3208}},
};
constexpr uint32_t kPalveyEmptyCage0 = 0x3110;
constexpr uint32_t kDorrinFourCage = 0x3100;

void RemoveAll(std::string& text, const std::string& part) {
  // Each search starts again at the front, so a part formed by joining the leftovers goes too:
  // removing "-PS" from "A-P-PSS" leaves "A-PS" and then "A". The part must not be empty, or the
  // loop would never end.
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part)) text.erase(at, part.size());
}

bool IsPalveyPair(const CVkHABremtDevice& pair) { return pair.GetDeviceType() == DeviceType::HAPalvey; }

}  // namespace

std::string CBremtUiTools::ShowName(const CVkDevicePtr& device) {
  if (!device) return {};
  switch (CVkWorkSpace::GetInstance()->GetTreeSortType()) {
    case 0:
      return device->GetIPAddress();
    case 1:
      return device->GetAlias();
    case 2:
      return device->GetAlias() + " (" + device->GetIPAddress() + ")";
    case 3:
      return device->GetIPAddress() + " (" + device->GetAlias() + ")";
    default:
      return {};
  }
}

// The device is used at once without a null test, so the caller must pass a real one.
CVkDevicePtr CBremtUiTools::TreeTypeTest(const CVkDevicePtr& newDevice) {
  const int32_t type = newDevice->GetDeviceType();
  if (type == DeviceType::Frame) return newDevice;
  if (type == DeviceType::HADorrin || type == DeviceType::HAPalvey) return newDevice->GetActiveMember();
  return nullptr;
}

bool CBremtUiTools::IsApplicationImage(int32_t imageType) {
  const int translated = TranslateImageType(imageType);
  return translated == 25 || translated == 29 || translated == 52;
}

bool CBremtUiTools::IsSameHardware(const std::string& first, const std::string& second) {
  std::string a = first, b = second;
  // Both texts are reduced as copies, so "X-PS" and "PS-X" each become "X" and count as the same
  // hardware.
  for (std::string* text : {&a, &b}) {
    RemoveAll(*text, "-PS");
    RemoveAll(*text, "PS-");
  }
  return platform::EqualsNoCase(a, b);
}

uint32_t CBremtUiTools::CodeOf(const std::string& wenName) {
  if (wenName.empty()) return 0;
  char* end = nullptr;
  const unsigned long code = std::strtoul(wenName.c_str(), &end, 16);
  // The whole text must be hexadecimal: "3110" gives 0x3110, while "3110x" gives 0. No cage code
  // is 0, so such a name has no effect in NoteCageValue.
  return end != nullptr && *end == '\0' ? static_cast<uint32_t>(code) : 0;
}

void CBremtUiTools::NoteCageValue(CVkWenPDevice& box, CageRule rule, uint32_t code, const std::string& value) {
  // A missing module outranks a vendor name. Under the Dorrin rules the order of the two values
  // does not matter: 0x311B with "1" marks cage 1, and a vendor value for 0xA009 neither removes
  // that mark later nor prevents it when it comes first.
  for (int cage = 0; cage < 4; ++cage)
    if (code == kCages[cage].vendor && box.GetAlarmState(cage) != kMissing) box.SetAlarmState(cage, value);
  switch (rule) {
    case CageRule::EthernetDorrin:
    case CageRule::UsbDorrin:
      for (int cage = 0; cage < 4; ++cage)
        if (code == kCages[cage].empty && value == "1") box.SetAlarmState(cage, kMissing);
      // Seeing the code is enough here, whatever its value. On a box that is not a
      // CVkEthernetBremtDevice the cast gives null and no marker is set.
      if (rule == CageRule::EthernetDorrin && code == kDorrinFourCage)
        if (auto* ethernet = dynamic_cast<CVkEthernetBremtDevice*>(&box)) ethernet->SetFourCageMarker(0x3100);
      break;
    case CageRule::EthernetPalvey:
      // This rule can mark only cage 0 as missing; cages 1 to 3 get nothing but vendor texts.
      if (code == kPalveyEmptyCage0 && value == "1") box.SetAlarmState(0, kMissing);
      break;
    case CageRule::UsbOther:
      // Kept as the boxes do it: the value itself becomes the cage's text.
      if (code == kPalveyEmptyCage0) box.SetAlarmState(0, value);
      break;
  }
}

bool CBremtUiTools::IsDropped(uint32_t code, bool hwVersionC, const std::array<std::string, 4>& cages,
                              int32_t fourCageGate) {
  // For these boxes the code ranges decide alone and the cages and the gate are not looked at:
  // 0x3118 is dropped, 0x311E is kept.
  if (hwVersionC) return (code >= 0x3110 && code <= 0x311B) || (code >= 0x3122 && code <= 0x312B);
  for (int cage = 0; cage < 4; ++cage) {
    const std::string& state = cages[cage];
    const CageCodes& c = kCages[cage];
    // An empty text means the module is not known, so the Stratos alarms stay. The missing mark or
    // another vendor's name drops them.
    if ((code == c.stratosOnly[0] || code == c.stratosOnly[1]) && !state.empty() && state != kStratos) return true;
    if (code == c.vendor) {
      if (state == kMissing) return true;
      // A negative gate turns this test off. With a gate of 2, vendor code 0xA012 of cage 2 is
      // dropped; with 4 it stays unless the module is missing.
      if (cage >= 2 && fourCageGate >= 0 && fourCageGate != 4) return true;
    }
  }
  return false;
}

std::array<std::string, 4> CBremtUiTools::Cages(const CVkWenPDevice& box) {
  return {box.GetAlarmState(0), box.GetAlarmState(1), box.GetAlarmState(2), box.GetAlarmState(3)};
}

void CBremtUiTools::SwitchPaneReports(CVkDevice& box, bool enable, const Connection& connection) {
  if (!box.IsActive()) return;
  auto pane = box.GetBDXPane();
  if (!pane || !enable) return;
  for (const std::string& name : CVkParaAlarmTools::GetWatchParaNames(*pane)) {
    connection.request(name);
    std::string value;
    // A failed read leaves the pane's stored value as it was, although the reports have been asked
    // for by then.
    if (connection.read(name, value) >= 0) CVkParaAlarmTools::StoreParaValue(*pane, name, value);
  }
}

void CBremtUiTools::StartDefinitionReports(
    CVkDevice& box, bool judge, const Connection& connection,
    const std::function<void(uint32_t, const std::string&)>& note,
    const std::function<void(const VkAlarm::CVkAlarmData&, const std::string&)>& judgeOne) {
  auto* ws = CVkWorkSpace::GetInstance();
  for (const VkAlarm::CVkAlarmData* d : UiAlarmAccess::BoardDefinitions(box.GetBaordBDXAlarm())) {
    // Tested before each definition because each one may cost a read on the connection; closing
    // then waits for no more than the one in hand.
    if (ws->IsAppClosing()) return;
    const std::string name = UiAlarmAccess::WenName(*d);
    if (judge && UiAlarmAccess::Type(*d) != UiAlarmAccess::kNoAlarm) {
      std::string value;
      if (connection.read(name, value) >= 0) {
        // NoteCageValue compares with exactly "1", so surrounding blanks would hide a missing
        // module.
        value = bremtuitools::Trim(value);
        // Noting comes before judging, so what this value says of a cage is already in place when
        // the same value is judged.
        note(CodeOf(name), value);
        judgeOne(*d, value);
      }
    }
    connection.request(name);
  }
}

void CBremtUiTools::JudgeReport(CVkDevice& box, const std::string& name, const std::string& value,
                                const std::function<void(const VkAlarm::CVkAlarmData&, const std::string&)>& judgeOne) {
  // Passing the name limits the walk to its definitions. The value goes on as given, without the
  // trimming done in StartDefinitionReports.
  for (const VkAlarm::CVkAlarmData* d : UiAlarmAccess::BoardDefinitions(box.GetBaordBDXAlarm(), &name))
    if (UiAlarmAccess::Type(*d) != UiAlarmAccess::kNoAlarm) judgeOne(*d, value);
}

bool CBremtUiTools::Raise(CAlarmRepeatFilter& filter, CVkDeviceUIInterface& ui, const CVkDevicePtr& box,
                          const VkAlarm::CVkAlarmData& definition, const std::string& key) {
  if (!box) return false;
  // The callback runs under the filter's lock, so nothing in it may use the same filter again.
  return filter.Raise(box->GetGUID(), key, [&] {
    platform::HWND alarmPane = DeviceServices().GetAlarmPaneWindow();
    // Answering false keeps the filter from recording the key, so the same alarm is not held back
    // as a repeat once the windows exist.
    if (CVkWorkSpace::GetInstance()->GetMainFrame() == 0 || alarmPane == 0) return false;
    ALARM_NOTIFY_INFO info;
    info.device = box->GetParent();
    info.type = UiAlarmAccess::Type(definition);
    info.code = 0;
    info.message = UiAlarmAccess::Message(definition);
    info.deviceId = ui.GetAlarmLogDevID(box);
    info.location = ui.GetAlarmLogIPAddr(box);
    info.name = ui.GetAlarmLogName(box);
    // The alarm is posted, not sent, so the filter's lock is not held while the pane handles it.
    // The record is moved into the payload and must not be used afterwards.
    platform::PostMessage(alarmPane, vkmsg::UM_INSERT_ALARM, 0, 0, platform::MakePayload(std::move(info)));
    return true;
  });
}

int CBremtUiTools::RefreshTree(const CVkDevicePtr& device) {
  if (!device || CVkWorkSpace::GetInstance()->GetMainFrame() == 0) return 1;
  MainFrameOperations().FreshDeviceTitle();
  MainFrameOperations().SetDeviceItemText(device,
                                          UIInterfaces().For(device).Call(&CVkDeviceUIInterface::GetDeviceShowName));
  MainFrameOperations().SetPropertyDeviceName(device, device->GetAlias());
  return 0;
}

bool CBremtUiTools::IsPairPortBusy(const CBremtDownloadSlot& download, const CVkDevicePtr& device) {
  auto parent = device ? device->GetParent() : nullptr;
  if (!parent) return false;
  // An active member on USB settles the answer alone: when its port is not served, the standby
  // member is not asked. The standby counts only when the active one is absent or not a USB box.
  if (auto active = std::dynamic_pointer_cast<CVkUSBBremtDevice>(parent->GetActiveMember()))
    return download.Serves(active->GetPortNumber());
  if (auto standby = std::dynamic_pointer_cast<CVkUSBBremtDevice>(parent->GetStandbyMember()))
    return download.Serves(standby->GetPortNumber());
  return false;
}

std::shared_ptr<CVkHABremtDevice> CBremtUiTools::MakePair(int32_t pairType, CVkBremtBox& box) {
  std::shared_ptr<CVkHABremtDevice> pair;
  // Any type other than HAPalvey makes a Dorrin pair, so the caller must pass one of the two pair
  // types.
  if (pairType == DeviceType::HAPalvey)
    pair = std::make_shared<CVkHAPalvey>();
  else
    pair = std::make_shared<CVkHADorrin>();
  pair->SetAlias(box.GetAlias());
  const BremtIdentity id = box.GetIdentity();
  pair->SetTypeCode(id.typeCode);
  pair->SetSerialNumber(id.serial);
  pair->SetHWVersion(id.hwVersion);
  pair->SetSWVersion(id.swVersion);
  pair->SetBootVersion(id.bootVersion);
  pair->SetSFPPorts(id.sfpPorts);
  pair->SetMaxRate(id.maxRate);
  pair->SetXPntCtrls(id.xpntCtrls);
  CopyPairAttributes(*pair, box);
  // The pair gets its own GUID and does not share the box's. It is only built and returned here,
  // not entered in the registry's device list.
  pair->SetGUID(CreateGUID());
  return pair;
}

void CBremtUiTools::CopyPairAttributes(CVkHABremtDevice& pair, const CVkBremtBox& box) {
  pair.SetIPAddress(box.GetIPAddress());
  pair.SetSubNet(box.GetSubNet());
  pair.SetGateway(box.GetGateway());
  pair.SetMACAddress(box.GetMACAddress());
  // The pair's type decides, not the box's, so a Dorrin pair keeps the DHCP text and index it had.
  if (IsPalveyPair(pair)) {
    pair.SetDHCP(box.GetDHCP());
    pair.SetDeviceIndex(box.GetDeviceIndex());
  }
}

std::shared_ptr<CVkHABremtDevice> CBremtUiTools::FindPair(int32_t pairType, const std::string& serial,
                                                          bool skipDeleted) {
  // The lock covers the whole walk, so the list cannot change under the loop for others who take
  // it. It is released on return; the shared pointer then keeps the pair alive, but not in the
  // list.
  std::lock_guard<CVkDBHarnwell> guard(*CVkDBHarnwell::GetInstance());
  for (const CVkDevicePtr& device : CVkDBHarnwell::GetInstance()->GetDeviceList()) {
    // Both pair kinds share the class cast to below, so only this comparison tells them apart.
    if (!device || device->GetDeviceType() != pairType) continue;
    if (skipDeleted && device->IsDeleted()) continue;
    auto pair = std::dynamic_pointer_cast<CVkHABremtDevice>(device);
    if (pair && platform::EqualsNoCase(pair->GetSerialNumberText(), serial)) return pair;
  }
  return nullptr;
}
