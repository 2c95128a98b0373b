/*
 * Drives one converter box over two connections, the one GetProtocol() returns and the one held in
 * monitor_. Connect() and Disconnect() treat them one after the other, while the ByAlarm calls,
 * CheckActive() and GetModelName() go over monitor_ alone. WireProtocol() points a protocol's
 * replies at DnEthernetParaReceiveCallback(), which finds the box again and hands name and value
 * to ReceivePara(). monitor_ is read and changed under StateLock(), and the methods then work on
 * their own shared_ptr copy, so network calls here need no lock of their own.
 */
#include "vorlign/devices/VkEthernetBremtDevice.h"

#include "platform/Text.h"
#include "vkshared/messages.h"
#include "vorlign/communication/VkChangeIPParam.h"
#include "vorlign/communication/VkDiscoveryManager.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/BremtParameters.h"
#include "vorlign/devices/DeviceServices.h"
#include "vorlign/devices/VkHABremtDevice.h"

namespace {

constexpr const char* kRefreshParameter = "4010";
constexpr const char* kSerialParameter = "A004";
// GetDeviceIndex of a box the broadcast discovery found.
constexpr int32_t kBroadcastDiscovery = 4;

}  // namespace

CVkEthernetBremtDevice::CVkEthernetBremtDevice() : CVkBremtBox(BremtNamer::Ethernet, "CVkEthernetBremtDevice") {}

CVkEthernetBremtDevice::~CVkEthernetBremtDevice() {
  std::shared_ptr<VkProtocol::CVkProtocol> monitor;
  {
    std::lock_guard<std::recursive_mutex> guard(StateLock());
    monitor.swap(monitor_);
  }
  monitor.reset();  // closes its connection outside the lock
}

// --- connections ---------------------------------------------------------------------------

std::shared_ptr<VkProtocol::CVkProtocol> CVkEthernetBremtDevice::GetMonitorProtocol() const {
  // The copy made under the lock keeps the protocol alive for the caller even if
  // ClearMonitorProtocol() runs straight afterwards.
  std::lock_guard<std::recursive_mutex> guard(StateLock());
  return monitor_;
}

int CVkEthernetBremtDevice::SetMonitorProtocol(std::shared_ptr<VkProtocol::CVkProtocol> protocol) {
  std::lock_guard<std::recursive_mutex> guard(StateLock());
  // Test and store happen under one lock, so of two threads that each bring a protocol only one
  // gets 1 back; the other must drop or reuse its own.
  if (monitor_) return 0;
  monitor_ = std::move(protocol);
  return 1;
}

void CVkEthernetBremtDevice::ClearMonitorProtocol() {
  // Declared before the guard on purpose: locals are destroyed in reverse order, so the guard
  // unlocks first and the last reference goes after that. Swapping these two lines would close the
  // connection under the lock.
  std::shared_ptr<VkProtocol::CVkProtocol> old;  // let go outside the lock
  std::lock_guard<std::recursive_mutex> guard(StateLock());
  old.swap(monitor_);
}

void CVkEthernetBremtDevice::WireProtocol(VkProtocol::CVkProtocol& protocol) {
  // User and callback belong together, since the callback casts the user back to this class to
  // find the box.
  protocol.SetUser(ProtocolUser());
  protocol.m_pfnMsgCallback = &CVkEthernetBremtDevice::DnEthernetParaReceiveCallback;
}

int CVkEthernetBremtDevice::ConnectTo(const ProtocolPtr& protocol) {
  // The qualified call takes the GUID of CVkDevice itself and bypasses any override.
  return WenConnect(protocol, GetIPAddress(), CVkDevice::GetGUID(), GetPort());
}

int CVkEthernetBremtDevice::ConnectViewProtocol() {
  VK_TRY
    auto view = GetProtocol();
    if (!view) return E_FAIL;
    // An open connection counts as success and is left as it is, without a ping; Connect() is the
    // call that also tests it.
    if (WenIsConnected(view)) return 0;
    return ConnectTo(view);
  VK_CATCH_RETURN("CVkEthernetBremtDevice::ConnectViewProtocol()", E_FAIL)
}

int CVkEthernetBremtDevice::DisconnectViewProtocol() {
  VK_TRY
    auto view = GetProtocol();
    if (!view) return E_FAIL;
    return WenDisconnect(view);
  VK_CATCH_RETURN("CVkEthernetBremtDevice::DisconnectViewProtocol()", E_FAIL)
}

void CVkEthernetBremtDevice::WaitForTCPPingFinish() {
  VK_TRY
    auto wen = std::dynamic_pointer_cast<VkProtocol::CVkProtocolWen>(GetMonitorProtocol());
    // With no monitoring connection, or one of another protocol class, there is no ping event to
    // wait for. The local pointer keeps the protocol, and so the event, alive during the wait.
    if (!wen) return;
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_INFO, "WaitforTCPPingFinish start");
    wen->m_evtPingIdle.Wait();
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_INFO, "WaitforTCPPingFinish end");
  VK_CATCH_VOID("CVkEthernetBremtDevice::WaitForTCPPingFinish()")
}

int CVkEthernetBremtDevice::Ping(const ProtocolPtr& protocol) {
  VkProtocol::WEN_CHECK_PARAM check;
  check.host = GetIPAddress();
  check.port = GetPort();
  check.mode = VkProtocol::WEN_CHECK_TEXT_PING;
  // The length is 7 for a text of 6 characters (four letters, CR and LF) because the terminating
  // zero is sent too. Change kPingText and kPingLength together.
  check.dataLength = kPingLength;
  check.data = kPingText;
  return WenConnectionCheck(protocol, check);
}

int CVkEthernetBremtDevice::Connect() {
  // A connection that still counts as open may be dead, so each is kept only if it also answers a
  // ping; otherwise it is connected again.
  VK_TRY
    int result = 0;
    if (auto view = GetProtocol()) {
      if (WenIsConnected(view))
        result = Ping(view) ? 0 : ConnectTo(view);
      else
        result = ConnectTo(view);
    }
    auto monitor = GetMonitorProtocol();
    if (!monitor) return result;
    // The view's result is returned when the monitor is open and answers. If the monitor has to be
    // connected again, the outcome of that attempt is returned instead.
    if (WenIsConnected(monitor) && Ping(monitor)) return result;
    return ConnectTo(monitor);
  VK_CATCH_RETURN("CVkEthernetBremtDevice::Connect()", E_FAIL)
}

int CVkEthernetBremtDevice::Disconnect() {
  // Closes the connections but keeps both protocol objects, so a later Connect() can open them
  // again. The results of the single disconnects are not reported.
  VK_TRY
    if (auto view = GetProtocol(); view && WenIsConnected(view)) WenDisconnect(view);
    if (auto monitor = GetMonitorProtocol(); monitor && WenIsConnected(monitor)) WenDisconnect(monitor);
    return 0;
  VK_CATCH_RETURN("CVkEthernetBremtDevice::Disconnect()", E_FAIL)
}

int CVkEthernetBremtDevice::CheckActive() {
  VK_TRY
    auto monitor = GetMonitorProtocol();
    // Only the monitoring connection tells whether the box is alive; without one the box counts as
    // inactive, even if the view connection is open.
    return monitor ? Ping(monitor) : 0;
  VK_CATCH_RETURN("CVkEthernetBremtDevice::CheckActive()", 0)
}

int CVkEthernetBremtDevice::IsConnectionValid() {
  VK_TRY
    if (auto view = GetProtocol()) return WenIsConnected(view);
    return WenIsConnected(GetMonitorProtocol());
  VK_CATCH_RETURN("CVkEthernetBremtDevice::IsConnectionValid()", 0)
}

int CVkEthernetBremtDevice::ChangeIPAddress(const std::string& ip, const std::string& subnet,
                                            const std::string& gateway, const std::string& dhcp, int option) {
  VK_TRY
    CHANGE_IP_PARAM param;
    param.serial = GetMACAddress();
    param.currentIP = GetIPAddress();
    param.newIP = ip;
    param.newSubnet = subnet;
    param.newGateway = gateway;
    param.dhcp = dhcp;
    param.discoveryType = option;
    // Demonstration mode reports success before any discovery is touched, so no box is
    // readdressed.
    if (CVkWorkSpace::GetInstance()->IsDemonstrationMode()) return 0;
    auto* manager = VkDiscovery::CVkDiscoveryManager::GetInstance();
    // The request goes out through the kind of discovery that found the box: index 4 takes the
    // broadcast one, any other index the Ethernet one.
    VkDiscovery::CVkDiscovery* discovery = GetDeviceIndex() == kBroadcastDiscovery
                                               ? manager->GetWenPBroadcastDiscovery()
                                               : manager->GetWenPEthernetDiscovery();
    auto* changer = dynamic_cast<VkDiscovery::IVkChangeDeviceIP*>(discovery);
    // The cast gives null both for a missing discovery and for one that cannot change addresses;
    // -1 covers the two cases.
    if (changer == nullptr) return -1;
    return changer->ChangeDeviceIP(&param);
  VK_CATCH_RETURN("CVkEthernetBremtDevice::ChangeIPAddress()", -1)
}

// --- description and identity ------------------------------------------------------------------

VkAlarm::CVkBoardBDXAlarm* CVkEthernetBremtDevice::GetBaordBDXAlarm() { return LoadBoardBDXAlarm(); }

bool CVkEthernetBremtDevice::GetVersionInfo(std::string& text, int versionId) const {
  // An id not listed here clears the text, so no value of an earlier call is left in it, and the
  // result is still true. For example 24 gives the boot version and 52 the software version.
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

std::string CVkEthernetBremtDevice::GetKeyValue() const { return {}; }

std::string CVkEthernetBremtDevice::GetModelName() const {
  VK_TRY
    if (CVkWorkSpace::GetInstance()->IsDemonstrationMode()) return GetSerialNumberText();
    std::string value;
    // Outside demonstration mode the name is read from the box on each call, over the monitoring
    // connection, so this getter can take as long as a network request. The const_cast is needed
    // because GetParaByAlarm() is not const. A negative result gives an empty name.
    if (const_cast<CVkEthernetBremtDevice*>(this)->GetParaByAlarm(kSerialParameter, value) < 0) return {};
    return value;
  VK_CATCH_RETURN("CVkEthernetBremtDevice::GetModelName()", std::string())
}

// Copies nothing for a plain box; the model classes override it and start with CopyIdentityFrom().
void CVkEthernetBremtDevice::CopyFrom(CVkEthernetBremtDevice&) {}

void CVkEthernetBremtDevice::CopyIdentityFrom(CVkEthernetBremtDevice& other) {
  // GetAlias() is virtual, so a source without an alias hands over its model's fallback name, such
  // as "Dorrin", and that becomes the stored alias here.
  SetAlias(other.GetAlias());
  SetTypeCode(other.GetTypeCode());
  SetSerialNumber(other.GetSerialNumberText());
  SetIPAddress(other.GetIPAddress());
  SetMACAddress(other.GetMACAddress());
  SetHWVersion(other.GetHWVersion());
  SetSWVersion(other.GetSWVersion());
  SetBootVersion(other.GetBootVersion());
  SetSFPPorts(other.GetSFPPorts());
  SetSubNet(other.GetSubNet());
  SetGateway(other.GetGateway());
}

// --- online -----------------------------------------------------------------------------------

void CVkEthernetBremtDevice::DeviceOnline() {
  VK_TRY
    auto pair = GetPair();
    auto pane = pair ? pair->GetBDXPane() : nullptr;
    if (!pane || !CVkWorkSpace::GetInstance()->IsNormalWorkMode()) return;
    // The pane description tells which parameter carries the alias; without a pane, outside normal
    // work mode or without such a name there is nothing to read.
    const std::string aliasName = DeviceServices().GetPaneWenName(*pane);
    if (aliasName.empty()) return;
    std::string value;
    // A read can succeed and still carry the protocol's error text, so both are checked before the
    // alias is overwritten.
    if (GetParaByAlarm(aliasName, value) >= 0 && value != VkProtocol::WEN_ERROR_VALUE) {
      SetAlias(value);
      PostWenPara(DeviceServices().GetDeviceViewPaneWindow(), vkmsg::UM_RECEIVE_PARA, shared_from_this(), aliasName,
                  value);
    }
    // Requested even when the read failed, so that a later report can still bring the alias.
    RequestAlarmNotify(aliasName);
  VK_CATCH_VOID("CVkEthernetBremtDevice::DeviceOnline()")
}

// Nothing is done for an offline notice, while CVkFrame passes its notice on to its slots.
void CVkEthernetBremtDevice::DeviceOnline(DeviceOfflineNotice) {}

// --- the alarm path -------------------------------------------------------------------------------

int CVkEthernetBremtDevice::SetParaByAlarm(const std::string& name, const std::string& value, uint8_t needReturn) {
  VK_TRY
    return SetParaOn(GetMonitorProtocol(), name, value, needReturn, false);
  VK_CATCH_RETURN("CVkEthernetBremtDevice::SetParaByAlarm()", E_FAIL)
}

int CVkEthernetBremtDevice::SetParaAnsweredByAlarm(const std::string& name, const std::string& value,
                                                   const std::string& keep) {
  VK_TRY
    return SetParaAnsweredOn(GetMonitorProtocol(), name, value, keep);
  VK_CATCH_RETURN("CVkEthernetBremtDevice::SetParaAnsweredByAlarm()", E_FAIL)
}

int CVkEthernetBremtDevice::GetParaByAlarm(const std::string& name, std::string& value) {
  // The empty braces stand where CVkFrame passes a slot id; a box is addressed as a whole.
  return WenGetValue(GetMonitorProtocol(), {}, name, value);
}

int CVkEthernetBremtDevice::RequestAlarmNotify(const std::string& name) {
  return WenRequestNotify(GetMonitorProtocol(), {}, name);
}

int CVkEthernetBremtDevice::RequestAlarmNotify(const VkProtocol::StringVec& names) {
  return WenRequestNotify(GetMonitorProtocol(), {}, names);
}

void CVkEthernetBremtDevice::SendDirectionParameter() {
  VK_TRY
    const std::string code = GetTypeCode();
    // Type code "00" sends "0" and "01" sends "1"; with any other code nothing is sent.
    const char* direction = code == "00" ? "0" : code == "01" ? "1" : nullptr;
    if (direction == nullptr) return;
    SetPara(bremt::kDirectionParameter, direction, 1);
    // Feeds the value just sent through the report path, so the windows learn of it without
    // waiting for the box to report it.
    ReceivePara(bremt::kDirectionParameter, direction);
  VK_CATCH_VOID("CVkEthernetBremtDevice::SendDirectionParameter()")
}

// --- reports -----------------------------------------------------------------------------------

void CVkEthernetBremtDevice::ReceivePara(const std::string& name, const std::string& value) {
  VK_TRY
    if (platform::EqualsNoCase(name, kRefreshParameter) && platform::EqualsNoCase(value, "1")) SetRefreshPending(true);
    PostParaReport(name, value);
  VK_CATCH_VOID("CVkEthernetBremtDevice::ReceivePara()")
}

int32_t CVkEthernetBremtDevice::DnEthernetParaReceiveCallback(VkProtocol::IVkProtocolUser* user, const void* message) {
  VK_TRY
    auto* box = dynamic_cast<CVkEthernetBremtDevice*>(user);
    // The dynamic_cast also gives null for a user of another class, and such a message is dropped
    // with 0 rather than treated as an error.
    if (box == nullptr || message == nullptr) return 0;  // the box is gone
    const auto& reply = *static_cast<const VkProtocol::WEN_PARA_REPLY*>(message);
    box->ReceivePara(reply.name, reply.value);
    return 0;
  VK_CATCH_RETURN("CVkEthernetBremtDevice::DnEthernetParaReceiveCallback()", -1)
}
