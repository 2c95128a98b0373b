/*
 * Presents up to two Bremt boxes as one device. The members are not stored here: each operation
 * searches the children for the one whose active flag is set and hands the call to it, so a
 * failover only has to swap the flags. OnMemberInactive decides between switching to the standby
 * and taking the pair offline, and SwitchToStandby swaps the roles, copies the new member's online
 * state and posts messages to the windows. Identity fields are copies held in the pair itself and
 * are read and written under the state lock.
 */
#include "vorlign/devices/VkHABremtDevice.h"

#include "platform/Text.h"
#include "vkshared/messages.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/BremtParameters.h"
#include "vorlign/devices/DeviceServices.h"
#include "vorlign/devices/VkEthernetBremtDevice.h"
#include "vorlign/devices/VkUSBBremtDevice.h"

namespace {

// A cast of a null pointer gives null, so a missing member counts as not USB and callers need no
// null test of their own.
bool IsUsbMember(const std::shared_ptr<CVkBremtBox>& member) {
  return std::dynamic_pointer_cast<CVkUSBBremtDevice>(member) != nullptr;
}

}  // namespace

// The qualified call stores the alias directly in the base class, past the trimming and the blank
// test of this class's SetAlias.
CVkHABremtDevice::CVkHABremtDevice() { CVkWenPDevice::SetAlias(""); }

CVkHABremtDevice::~CVkHABremtDevice() = default;

// --- identity ------------------------------------------------------------------------------

BremtIdentity CVkHABremtDevice::GetIdentity() const {
  // One lock covers the whole copy, so no string is read half-written. The setters lock field by
  // field, however, so a copy taken while a member is mirroring its identity can mix new and old
  // fields.
  std::lock_guard<std::recursive_mutex> guard(StateLock());
  return identity_;
}

// Generates a locked getter and setter for one identity field. The getter returns a copy made
// while the lock is held; a reference would let the caller read the string after another thread
// has changed it.
#define VK_BREMT_FIELD(Getter, Setter, Type, field)           \
  Type CVkHABremtDevice::Getter() const {                     \
    std::lock_guard<std::recursive_mutex> guard(StateLock()); \
    return identity_.field;                                   \
  }                                                           \
  void CVkHABremtDevice::Setter(const Type& value) {          \
    std::lock_guard<std::recursive_mutex> guard(StateLock()); \
    identity_.field = value;                                  \
  }

VK_BREMT_FIELD(GetTypeCode, SetTypeCode, std::string, typeCode)
VK_BREMT_FIELD(GetSerialNumberText, SetSerialNumber, std::string, serial)
VK_BREMT_FIELD(GetSWVersion, SetSWVersion, std::string, swVersion)
VK_BREMT_FIELD(GetBootVersion, SetBootVersion, std::string, bootVersion)
VK_BREMT_FIELD(GetHWVersion, SetHWVersion, std::string, hwVersion)
VK_BREMT_FIELD(GetMaxRate, SetMaxRate, std::string, maxRate)
VK_BREMT_FIELD(GetXPntCtrls, SetXPntCtrls, std::string, xpntCtrls)
#undef VK_BREMT_FIELD

int32_t CVkHABremtDevice::GetSFPPorts() const {
  std::lock_guard<std::recursive_mutex> guard(StateLock());
  return identity_.sfpPorts;
}

// Written out by hand because the macro's setter takes a const reference, while this one is
// declared with a plain value.
void CVkHABremtDevice::SetSFPPorts(int32_t count) {
  std::lock_guard<std::recursive_mutex> guard(StateLock());
  identity_.sfpPorts = count;
}

std::string CVkHABremtDevice::GetTypeName() const { return BremtTypeName(GetTypeCode(), BremtNamer::Pair); }

// The serial number doubles as the identifier, so the GUID changes whenever SetSerialNumber stores
// a different text.
std::string CVkHABremtDevice::GetGUID() const { return GetSerialNumberText(); }

std::string CVkHABremtDevice::GetAlias() const {
  // The active member's alias wins. The pair's own text, the one SetAlias writes, is the answer
  // only while no member is active.
  VK_TRY
    if (auto active = FindActiveMember()) return active->GetAlias();
    return CVkWenPDevice::GetAlias();
  VK_CATCH_RETURN("CVkHABremtDevice::GetAlias()", std::string())
}

void CVkHABremtDevice::SetAlias(const std::string& alias) {
  const std::string trimmed(platform::Trim(alias));
  if (!trimmed.empty()) CVkWenPDevice::SetAlias(trimmed);
}

std::string CVkHABremtDevice::GetDHCP() const { return CVkWenPDevice::GetDHCP(); }

// --- members ---------------------------------------------------------------------------------

std::shared_ptr<CVkBremtBox> CVkHABremtDevice::FindActiveMember() const {
  // The search runs over a local list in child order, and children of other device types drop out
  // through the null cast. If several members had the flag set, the first would win. The returned
  // shared pointer keeps the member alive while the caller uses it.
  CVkDeviceList children;
  GetChildren(children);
  for (const auto& child : children) {
    auto member = std::dynamic_pointer_cast<CVkBremtBox>(child);
    if (member && member->GetMemberActive() != 0) return member;
  }
  return nullptr;
}

std::shared_ptr<CVkBremtBox> CVkHABremtDevice::FindStandbyMember() const {
  CVkDeviceList children;
  GetChildren(children);
  for (const auto& child : children) {
    auto member = std::dynamic_pointer_cast<CVkBremtBox>(child);
    // Any member with a clear flag qualifies, whether it is online or not, so callers that need a
    // working box have to test IsActive themselves.
    if (member && member->GetMemberActive() == 0) return member;
  }
  return nullptr;
}

CVkDevicePtr CVkHABremtDevice::GetActiveMember() { return FindActiveMember(); }

CVkDevicePtr CVkHABremtDevice::GetStandbyMember() { return FindStandbyMember(); }

void CVkHABremtDevice::SwitchToStandby() {
  VK_TRY
    auto active = FindActiveMember();
    auto standby = FindStandbyMember();
    // Both members are looked up before any flag changes, because the searches depend on those
    // flags: once the old member's flag is clear, FindStandbyMember could return that very member.
    // Without a complete pair nothing is altered.
    if (!active || !standby) return;
    active->SetMemberActive(0);
    standby->SetMemberActive(1);
    // The pair's old state has to be read before the next line overwrites it; the disconnect
    // message below depends on the change from online to offline.
    const bool wasOnline = IsActive();
    SetActive(standby->IsActive());
    SetDiscovered(standby->IsDiscovered());
    // Blocking follows the role: the new active member is released and the former one is blocked.
    standby->SetBlocked(false);
    active->SetBlocked(true);
    const platform::HWND mainFrame = CVkWorkSpace::GetInstance()->GetMainFrame();
    if (mainFrame == 0) return;
    auto self = shared_from_this();
    // Posted only if the switch cost the pair its connection. An online pair that moves to an
    // online standby stays online and posts just the alarm status; one that moves to an offline
    // standby posts both, given that both windows exist.
    if (wasOnline && !IsActive()) PostDeviceMessage(mainFrame, vkmsg::UM_DEVICE_DISCONNECT, self);
    const platform::HWND viewPane = DeviceServices().GetDeviceViewPaneWindow();
    if (viewPane != 0) PostDeviceMessage(viewPane, vkmsg::UM_SET_ALARM_STATUS, self);
  VK_CATCH_VOID("CVkHABremtDevice::SwitchToStandby()")
}

void CVkHABremtDevice::OnMemberInactive(const CVkDevice* member) {
  VK_TRY
    auto active = FindActiveMember();
    // Only the loss of the active member matters to the pair. A standby that goes offline, or a
    // null pointer, leaves the pair's state as it is.
    if (member == nullptr || active.get() != member) return;
    auto standby = FindStandbyMember();
    // The switch is made only to a standby that is online. Otherwise the roles stay as they are
    // and just the pair is marked offline, so the same member is still the active one if it
    // returns.
    if (standby && standby->IsActive()) {
      SwitchToStandby();
      return;
    }
    SetActive(false);
    SetDiscovered(false);
    const platform::HWND mainFrame = CVkWorkSpace::GetInstance()->GetMainFrame();
    if (mainFrame != 0) PostDeviceMessage(mainFrame, vkmsg::UM_DEVICE_DISCONNECT, shared_from_this());
  VK_CATCH_VOID("CVkHABremtDevice::OnMemberInactive()")
}

void CVkHABremtDevice::OnUSBMemberRemoved() {
  VK_TRY
    auto active = FindActiveMember();
    auto standby = FindStandbyMember();
    // If both members are USB devices, the active one is taken.
    std::shared_ptr<CVkBremtBox> member = IsUsbMember(active) ? active : IsUsbMember(standby) ? standby : nullptr;
    if (!member) return;
    // A member that is already offline is only disconnected; the log entry and the message are for
    // a real change from online to offline.
    if (!member->IsActive()) {
      member->Disconnect();
      return;
    }
    const std::string guid = member->GetGUID();
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "Device \"%s\" is offline.", guid.c_str());
    member->Disconnect();
    member->SetActive(false);
    member->SetDiscovered(false);
    const platform::HWND mainFrame = CVkWorkSpace::GetInstance()->GetMainFrame();
    // The standby pointer dates from the start of the method, so the test uses the role the member
    // had before it was taken offline, even if the calls above have changed the flags. For a
    // member that was active, no message is posted here.
    if (member == standby && mainFrame != 0) PostDeviceMessage(mainFrame, vkmsg::UM_DEVICE_DISCONNECT, member);
  VK_CATCH_VOID("CVkHABremtDevice::OnUSBMemberRemoved()")
}

void CVkHABremtDevice::RestoreParameters() {
  VK_TRY
    if (!CVkWorkSpace::GetInstance()->IsDemonstrationMode() || !HasBDXPane()) return;
    // The base version is called on purpose: this class's GetBDXPane would also write the defaults
    // back into the local contents of the pane.
    auto pane = CVkWenPDevice::GetBDXPane();
    if (!pane) return;
    const std::string typeCode = GetTypeCode();
    // The simulated box answers with the name the tree shows, not the
    // description's placeholder.
    const std::string aliasName = DeviceServices().GetPaneWenName(*pane);
    const std::string alias = GetAlias();
    for (const BDXContentInfo& content : DeviceServices().GetContents(*pane)) {
      std::string value = content.defaultValue;
      // The test for an empty aliasName keeps a content without a name from being taken for the
      // alias. With an empty alias the default value is sent.
      if (!aliasName.empty() && content.wenName == aliasName && !alias.empty()) {
        value = alias;
      } else if (content.wenName == bremt::kDirectionParameter) {
        // The direction follows the type code instead of the default: "00" sends "0" and "01"
        // sends "1". With any other code the parameter is skipped and nothing is sent for it.
        if (typeCode == "00")
          value = "0";
        else if (typeCode == "01")
          value = "1";
        else
          continue;
      }
      // Each value goes out on both paths. SetPara reaches whichever member is active,
      // SetParaByAlarm only an Ethernet one, and both results are ignored, so one failed parameter
      // does not stop the rest.
      SetPara(content.wenName, value, 0);
      SetParaByAlarm(content.wenName, value, 0);
    }
  VK_CATCH_VOID("CVkHABremtDevice::RestoreParameters()")
}

// --- description --------------------------------------------------------------------------------

std::string CVkHABremtDevice::GetBDXType() const { return {}; }

std::shared_ptr<VkBDXData::CVkBDXPane> CVkHABremtDevice::GetBDXPane() {
  VK_TRY
    auto pane = CVkWenPDevice::GetBDXPane();
    if (!pane) return nullptr;
    // The reset is written into the pane that is about to be returned, so a caller's change to a
    // local content lasts only until the next call. Contents that are not local keep their values.
    IDeviceServices& services = DeviceServices();
    for (const BDXContentInfo& content : services.GetContents(*pane))
      if (content.local) services.SetContentValue(*pane, content.index, content.defaultValue);
    return pane;
  VK_CATCH_RETURN("CVkHABremtDevice::GetBDXPane()", nullptr)
}

VkAlarm::CVkBoardBDXAlarm* CVkHABremtDevice::GetBaordBDXAlarm() { return LoadBoardBDXAlarm(); }

std::string CVkHABremtDevice::GetHelpFilePath() {
  VK_TRY
    auto active = FindActiveMember();
    // Needs both a description pane on the pair and an active member; if either is missing the
    // path is empty.
    if (!HasBDXPane() || !active) return {};
    return active->GetHelpFilePath();
  VK_CATCH_RETURN("CVkHABremtDevice::GetHelpFilePath()", std::string())
}

int32_t CVkHABremtDevice::GetSubInfoEntityType() const { return 0; }

// The result is true for unknown ids as well. They clear the text, so a caller has to look at the
// text, not at the result, to learn whether there is a version.
bool CVkHABremtDevice::GetVersionInfo(std::string& text, int versionId) const {
  switch (versionId) {
    case 24:
      text = GetBootVersion();
      break;
    case 25:
    case 29:
    case 52:
      text = GetSWVersion();
      break;
    default:
      text.clear();
  }
  return true;
}

// Only the active member receives the image; the standby is left alone. Without an active member
// the result is 0.
int CVkHABremtDevice::DoDownload(const std::filesystem::path& imageFile, const FLASH_IMAGE_INFO& header,
                                 bool lastInBatch) {
  VK_TRY
    auto active = FindActiveMember();
    return active ? active->DoDownload(imageFile, header, lastInBatch) : 0;
  VK_CATCH_RETURN("CVkHABremtDevice::DoDownload()", 0)
}

bool CVkHABremtDevice::IsDownloadable() { return true; }

std::string CVkHABremtDevice::GetKeyValue() const {
  // The key comes from a USB member, the active one first and then the standby. A pair without a
  // USB member has an empty key.
  VK_TRY
    auto active = FindActiveMember();
    if (IsUsbMember(active)) return active->GetKeyValue();
    auto standby = FindStandbyMember();
    if (IsUsbMember(standby)) return standby->GetKeyValue();
    return {};
  VK_CATCH_RETURN("CVkHABremtDevice::GetKeyValue()", std::string())
}

// --- forwarded to the active member ------------------------------------------------------------

int CVkHABremtDevice::Connect() {
  VK_TRY
    auto active = FindActiveMember();
    if (!active) return 0;
    const int result = active->Connect();
    // Only a negative result counts as failure, and then the standby is not tried. Otherwise the
    // standby is connected too, but its result is dropped: 0 from the active member and a failure
    // from the standby still return 0.
    if (result < 0) return result;
    if (auto standby = FindStandbyMember()) standby->Connect();
    return result;
  VK_CATCH_RETURN("CVkHABremtDevice::Connect()", E_FAIL)
}

int CVkHABremtDevice::Disconnect() {
  VK_TRY
    auto active = FindActiveMember();
    // Unlike Connect, this goes on to the standby when there is no active member, because the
    // missing one counts as 0.
    int result = active ? active->Disconnect() : 0;
    if (result < 0) return result;
    // The standby's result replaces the active member's, so a failure here is reported even though
    // the active member has already disconnected. A negative result from the active member returns
    // earlier and leaves the standby untouched.
    if (auto standby = FindStandbyMember()) result = standby->Disconnect();
    return result;
  VK_CATCH_RETURN("CVkHABremtDevice::Disconnect()", E_FAIL)
}

int CVkHABremtDevice::CheckActive() {
  VK_TRY
    auto active = FindActiveMember();
    return active ? active->CheckActive() : 0;
  VK_CATCH_RETURN("CVkHABremtDevice::CheckActive()", 0)
}

int CVkHABremtDevice::CheckActiveByConnect() { return 1; }

int CVkHABremtDevice::IsConnectionValid() {
  VK_TRY
    auto active = FindActiveMember();
    return active ? active->IsConnectionValid() : 0;
  VK_CATCH_RETURN("CVkHABremtDevice::IsConnectionValid()", 0)
}

int CVkHABremtDevice::ChangeIPAddress(const std::string& ip, const std::string& subnet, const std::string& gateway,
                                      const std::string& dhcp, int option) {
  VK_TRY
    std::shared_ptr<CVkBremtBox> member = FindActiveMember();
    // The standby is used when no member is active, so the address can still be changed. With no
    // member at all the result is 1.
    if (!member) member = FindStandbyMember();
    return member ? member->ChangeIPAddress(ip, subnet, gateway, dhcp, option) : 1;
  VK_CATCH_RETURN("CVkHABremtDevice::ChangeIPAddress()", 1)
}

void CVkHABremtDevice::DeviceOnline() {
  VK_TRY
    if (auto box = std::dynamic_pointer_cast<CVkEthernetBremtDevice>(FindActiveMember())) box->DeviceOnline();
  VK_CATCH_VOID("CVkHABremtDevice::DeviceOnline()")
}

void CVkHABremtDevice::DeviceOnline(DeviceOfflineNotice notice) {
  VK_TRY
    if (auto box = std::dynamic_pointer_cast<CVkEthernetBremtDevice>(FindActiveMember())) box->DeviceOnline(notice);
  VK_CATCH_VOID("CVkHABremtDevice::DeviceOnline()")
}

// UpdateFlags changes the status of the pair alone, which lets SwitchToStandby and
// OnMemberInactive set it without touching a member's state.
int64_t CVkHABremtDevice::SetActive(bool flag) { return UpdateFlags(DEVICE_STATUS_ACTIVE, flag); }

// One forwarding body per Wen operation: the active member's answer, E_FAIL without one.
#define VK_PAIR_FORWARD(call, method)      \
  VK_TRY                                   \
    auto active = FindActiveMember();      \
    return active ? active->call : E_FAIL; \
  VK_CATCH_RETURN(method, E_FAIL)

// The macro supplies the whole body, including the return. The request is registered with the
// member that is active at this moment.
int CVkHABremtDevice::RequestNotify(const std::string& name) {
  VK_PAIR_FORWARD(RequestNotify(name), "CVkHABremtDevice::RequestNotify()")
}
int CVkHABremtDevice::RequestNotify(const VkProtocol::StringVec& names) {
  VK_PAIR_FORWARD(RequestNotify(names), "CVkHABremtDevice::RequestNotify()")
}
// The member is looked up afresh, so after a switch the cancellation goes to the new active member
// and not to the one that took the request.
int CVkHABremtDevice::CancelNotify(const std::string& name) {
  VK_PAIR_FORWARD(CancelNotify(name), "CVkHABremtDevice::CancelNotify()")
}
int CVkHABremtDevice::CancelNotify(const VkProtocol::StringVec& names) {
  VK_PAIR_FORWARD(CancelNotify(names), "CVkHABremtDevice::CancelNotify()")
}
int CVkHABremtDevice::CancelAllNotify() { VK_PAIR_FORWARD(CancelAllNotify(), "CVkHABremtDevice::CancelAllNotify()") }
int CVkHABremtDevice::SetPara(const std::string& name, const std::string& value, uint8_t needReturn) {
  VK_PAIR_FORWARD(SetPara(name, value, needReturn), "CVkHABremtDevice::SetPara()")
}
// Without an active member the map is left as the caller passed it, and E_FAIL is the only sign
// that nothing was read.
int CVkHABremtDevice::GetPara(VkProtocol::WenValueMap& values) {
  VK_PAIR_FORWARD(GetPara(values), "CVkHABremtDevice::GetPara()")
}
int CVkHABremtDevice::GetParaAndRequestNotify(VkProtocol::WenValueMap& values) {
  VK_PAIR_FORWARD(GetParaAndRequestNotify(values), "CVkHABremtDevice::GetParaAndRequestNotify()")
}
int CVkHABremtDevice::GetPara(const std::string& name, std::string& value) {
  VK_PAIR_FORWARD(GetPara(name, value), "CVkHABremtDevice::GetPara()")
}
#undef VK_PAIR_FORWARD

// The alarm path exists on Ethernet members only.
#define VK_PAIR_ALARM_FORWARD(call, method)                                                          \
  VK_TRY                                                                                             \
    if (auto box = std::dynamic_pointer_cast<CVkEthernetBremtDevice>(FindActiveMember())) box->call; \
    return E_FAIL;                                                                                   \
  VK_CATCH_RETURN(method, E_FAIL)

// With a USB member active, or none, the call is dropped. The result is the same in every case, so
// it cannot tell whether the value was passed on.
int CVkHABremtDevice::SetParaByAlarm(const std::string& name, const std::string& value, uint8_t needReturn) {
  VK_PAIR_ALARM_FORWARD(SetParaByAlarm(name, value, needReturn), "CVkHABremtDevice::SetParaByAlarm()")
}
// Only the active Ethernet member can fill the value; otherwise it keeps what the caller put in.
int CVkHABremtDevice::GetParaByAlarm(const std::string& name, std::string& value) {
  VK_PAIR_ALARM_FORWARD(GetParaByAlarm(name, value), "CVkHABremtDevice::GetParaByAlarm()")
}
int CVkHABremtDevice::RequestAlarmNotify(const std::string& name) {
  VK_PAIR_ALARM_FORWARD(RequestAlarmNotify(name), "CVkHABremtDevice::RequestAlarmNotify()")
}
int CVkHABremtDevice::RequestAlarmNotify(const VkProtocol::StringVec& names){
    VK_PAIR_ALARM_FORWARD(RequestAlarmNotify(names), "CVkHABremtDevice::RequestAlarmNotify()")}
#undef VK_PAIR_ALARM_FORWARD

std::string CVkHABremtDevice::GetExtraText() {
  return {};
}
