/*
 * Supplies what the Wen devices share: do-nothing defaults for the parameter operations, and
 * static helpers that each pack their arguments into a record and pass it to the protocol under
 * one control code. A derived device overrides the defaults and calls the helpers with its own
 * protocol pointer and prefix. Errors come back as results, since each helper catches exceptions:
 * E_FAIL in general, 0 in the two connection queries, where non-zero means connected. The alarm
 * texts are shared under the state lock, while the loaded alarm record is kept in an atomic
 * pointer.
 */
#include "vorlign/devices/VkWenPDevice.h"

#include "vorlign/core/VkException.h"
#include "vorlign/devices/DeviceServices.h"

using VkProtocol::CVkProtocol;

namespace {

constexpr const char* kLocalBdxFile = "LOCALBDXFile";

}  // namespace

CVkWenPDevice::CVkWenPDevice() = default;

CVkWenPDevice::~CVkWenPDevice() = default;

std::string CVkWenPDevice::GetAlarmState(int index) const {
  // With four states, 3 is the last index taken. The test comes before the cast to size_t, which
  // would turn -1 into a huge index.
  if (index < 0 || index >= kAlarmStateCount) return {};
  std::lock_guard<std::recursive_mutex> guard(StateLock());
  return alarmStates_[static_cast<size_t>(index)];
}

void CVkWenPDevice::SetAlarmState(int index, const std::string& text) {
  if (index < 0 || index >= kAlarmStateCount) return;
  std::lock_guard<std::recursive_mutex> guard(StateLock());
  alarmStates_[static_cast<size_t>(index)] = text;
}

// --- inert operations of the base ---------------------------------------------

int CVkWenPDevice::RequestNotify(const std::string&) { return 0; }
int CVkWenPDevice::RequestNotify(const VkProtocol::StringVec&) { return 0; }
int CVkWenPDevice::CancelNotify(const std::string&) { return 0; }
int CVkWenPDevice::CancelNotify(const VkProtocol::StringVec&) { return 0; }
int CVkWenPDevice::CancelAllNotify() { return 0; }
int CVkWenPDevice::SetPara(const std::string&, const std::string&, uint8_t) { return 0; }
int CVkWenPDevice::GetPara(VkProtocol::WenValueMap&) { return 0; }

int CVkWenPDevice::GetParaAndRequestNotify(VkProtocol::WenValueMap& values) {
  // The names are copied before the read because an override of GetPara() may replace the map's
  // contents, as WenGetValues() does. The reports are requested whether or not the read succeeded,
  // and the result of that request is dropped.
  const VkProtocol::StringVec names = NamesOf(values);
  const int result = GetPara(values);
  if (!names.empty()) RequestNotify(names);
  return result;
}

VkProtocol::StringVec CVkWenPDevice::NamesOf(const VkProtocol::WenValueMap& values) {
  VkProtocol::StringVec names;
  names.reserve(values.size());
  for (const auto& entry : values) names.push_back(entry.first);
  return names;
}
int CVkWenPDevice::GetPara(const std::string&, std::string&) { return 0; }
std::string CVkWenPDevice::GetExtraText() { return {}; }

int CVkWenPDevice::Connect() { return 0; }
int CVkWenPDevice::Disconnect() { return 0; }
int CVkWenPDevice::CheckActive() { return 1; }
int CVkWenPDevice::CheckActiveByConnect() { return 1; }
int CVkWenPDevice::IsConnectionValid() { return 1; }

std::string CVkWenPDevice::GetDHCP() const { return CVkDevice::GetDHCP(); }

int CVkWenPDevice::ChangeIPAddress(const std::string& ip, const std::string& subnet, const std::string& gateway,
                                   const std::string& dhcp, int option) {
  VK_TRY
    auto protocol = GetProtocol();
    if (!protocol) return E_FAIL;
    CHANGE_IP_PARAM param;
    // MAC text and current address identify the device as it is now; the other texts are what it
    // should change to.
    param.serial = GetMACAddress();
    param.currentIP = GetIPAddress();
    param.newIP = ip;
    param.newSubnet = subnet;
    param.newGateway = gateway;
    param.dhcp = dhcp;
    param.discoveryType = option;
    return WenChangeIP(protocol, param);
  VK_CATCH_RETURN("CVkWenPDevice::ChangeIPAddress()", E_FAIL)
}

void CVkWenPDevice::LoadLocalBDXFile() {
  VK_TRY
    auto pane = GetBDXPane();
    if (!pane) return;
    DeviceServices().SetParaDefault(*pane, kLocalBdxFile, GetBDXPath());
  VK_CATCH_VOID("CVkWenPDevice::LoadLocalBDXFile()")
}

bool CVkWenPDevice::PostWenPara(platform::HWND target, uint32_t msg, const CVkDevicePtr& device,
                                const std::string& name, const std::string& value) {
  if (target == 0) return false;
  // The raw pointer in WPARAM identifies the device, while the payload carries its own copies of
  // the device pointer, name and value, so nothing in it refers to the caller's strings after the
  // post.
  return platform::PostMessage(target, msg, reinterpret_cast<platform::WPARAM>(device.get()), 0,
                               platform::MakePayload(WenParaNotice{device, name, value}));
}

std::weak_ptr<VkProtocol::IVkProtocolUser> CVkWenPDevice::ProtocolUser() {
  // The aliasing constructor shares ownership of the whole device but points at its protocol user
  // part. Only a weak pointer leaves the method, so a protocol held by the device does not keep
  // that device alive in turn. shared_from_this() needs a shared_ptr that already owns the device,
  // so this cannot be called from a constructor.
  std::shared_ptr<VkProtocol::IVkProtocolUser> self(shared_from_this(), this);
  return self;
}

VkAlarm::CVkBoardBDXAlarm* CVkWenPDevice::LoadBoardBDXAlarm() {
  VK_TRY
    if (auto* kept = bdxAlarm_.load()) return kept;
    // A file that could not be read is asked again next time: it may have been
    // put in place since. The manager hands every caller of a type one record.
    auto* loaded = DeviceServices().LoadBDXAlarm(GetBDXPath(), GetBDXType());
    // No lock spans the check and this store, so two threads may both load. That does no harm, as
    // both receive the same record; null is not stored, which leaves the next call free to try
    // again.
    if (loaded) bdxAlarm_.store(loaded);
    return loaded;
  VK_CATCH_RETURN("CVkWenPDevice::GetBaordBDXAlarm()", nullptr)
}

// --- Wen protocol calls ----------------------------------------------------------
// The caller passes its own copy of the protocol, so no lock is held while the
// protocol talks to the network and nobody can pull it away mid-call.

int CVkWenPDevice::WenConnect(const ProtocolPtr& protocol, const std::string& host, const std::string& deviceId,
                              int port) {
  VK_TRY
    if (!protocol) return E_FAIL;
    VkProtocol::WEN_CONNECT_PARAM param{host, deviceId, port};
    return protocol->DevIoctrl(VkProtocol::WEN_IOCTRL_CONNECT, &param);
  VK_CATCH_RETURN("CVkWenPDevice::WenConnect()", E_FAIL)
}

int CVkWenPDevice::WenDisconnect(const ProtocolPtr& protocol) {
  VK_TRY
    if (!protocol) return E_FAIL;
    return protocol->DevIoctrl(VkProtocol::WEN_IOCTRL_DISCONNECT, nullptr);
  VK_CATCH_RETURN("CVkWenPDevice::WenDisconnect()", E_FAIL)
}

int CVkWenPDevice::WenIsConnected(const ProtocolPtr& protocol) {
  VK_TRY
    if (!protocol) return 0;
    int32_t connected = 0;
    // A negative result has to become 0 here: passed on as it is, an error code would be non-zero
    // and read as connected.
    if (protocol->DevIoctrl(VkProtocol::WEN_IOCTRL_IS_CONNECTED, &connected) < 0) return 0;
    return connected;
  VK_CATCH_RETURN("CVkWenPDevice::WenIsConnected()", 0)
}

int CVkWenPDevice::WenConnectionCheck(const ProtocolPtr& protocol, VkProtocol::WEN_CHECK_PARAM& check) {
  VK_TRY
    if (!protocol) return 0;
    // Cleared first, so that a record the caller left unset or used before cannot pass for an
    // answer when the protocol writes none.
    check.result = 0;
    if (protocol->DevIoctrl(VkProtocol::WEN_IOCTRL_CONNECTION_CHECK, &check) < 0) return 0;
    return check.result;
  VK_CATCH_RETURN("CVkWenPDevice::WenConnectionCheck()", 0)
}

int CVkWenPDevice::WenRequestNotify(const ProtocolPtr& protocol, const std::string& prefix, const std::string& name) {
  VK_TRY
    if (!protocol) return E_FAIL;
    VkProtocol::WEN_PARA_PARAM param{prefix, name};
    return protocol->DevIoctrl(VkProtocol::WEN_IOCTRL_REQUEST_NOTIFY, &param);
  VK_CATCH_RETURN("CVkWenPDevice::WenRequestNotify()", E_FAIL)
}

int CVkWenPDevice::WenRequestNotify(const ProtocolPtr& protocol, const std::string& prefix,
                                    const VkProtocol::StringVec& names) {
  VK_TRY
    if (!protocol) return E_FAIL;
    // The whole list goes down in one control call instead of one call for each name.
    VkProtocol::WEN_PARA_LIST_PARAM param{prefix, names};
    return protocol->DevIoctrl(VkProtocol::WEN_IOCTRL_REQUEST_NOTIFY_LIST, &param);
  VK_CATCH_RETURN("CVkWenPDevice::WenRequestNotify()", E_FAIL)
}

int CVkWenPDevice::WenCancelNotify(const ProtocolPtr& protocol, const std::string& prefix, const std::string& name) {
  VK_TRY
    if (!protocol) return E_FAIL;
    VkProtocol::WEN_PARA_PARAM param{prefix, name};
    return protocol->DevIoctrl(VkProtocol::WEN_IOCTRL_CANCEL_NOTIFY, &param);
  VK_CATCH_RETURN("CVkWenPDevice::WenCancelNotify()", E_FAIL)
}

int CVkWenPDevice::WenCancelNotify(const ProtocolPtr& protocol, const std::string& prefix,
                                   const VkProtocol::StringVec& names) {
  VK_TRY
    if (!protocol) return E_FAIL;
    VkProtocol::WEN_PARA_LIST_PARAM param{prefix, names};
    return protocol->DevIoctrl(VkProtocol::WEN_IOCTRL_CANCEL_NOTIFY_LIST, &param);
  VK_CATCH_RETURN("CVkWenPDevice::WenCancelNotify()", E_FAIL)
}

int CVkWenPDevice::WenCancelAllNotify(const ProtocolPtr& protocol) {
  VK_TRY
    if (!protocol) return E_FAIL;
    return protocol->DevIoctrl(VkProtocol::WEN_IOCTRL_CANCEL_ALL_NOTIFY, nullptr);
  VK_CATCH_RETURN("CVkWenPDevice::WenCancelAllNotify()", E_FAIL)
}

int CVkWenPDevice::WenSetValue(const ProtocolPtr& protocol, const std::string& prefix, const std::string& name,
                               const std::string& value, uint8_t needReturn, bool secret) {
  VK_TRY
    if (!protocol) return E_FAIL;
    // The secret flag travels with the value because the masking is done in the protocol, not
    // here.
    VkProtocol::WEN_SET_PARAM param{prefix, name, value, needReturn, secret};
    return protocol->DevIoctrl(VkProtocol::WEN_IOCTRL_SET_VALUE, &param);
  VK_CATCH_RETURN("CVkWenPDevice::WenSetValue()", E_FAIL)
}

int CVkWenPDevice::WenSetValues(const ProtocolPtr& protocol, const std::string& prefix,
                                const VkProtocol::WenValueMap& values, uint8_t needReturn) {
  VK_TRY
    if (!protocol) return E_FAIL;
    VkProtocol::WEN_SET_LIST_PARAM param{prefix, values, needReturn};
    return protocol->DevIoctrl(VkProtocol::WEN_IOCTRL_SET_VALUES, &param);
  VK_CATCH_RETURN("CVkWenPDevice::WenSetValues()", E_FAIL)
}

int CVkWenPDevice::WenGetValue(const ProtocolPtr& protocol, const std::string& prefix, const std::string& name,
                               std::string& value) {
  VK_TRY
    if (!protocol) return E_FAIL;
    // The value starts empty and is copied out whatever the result, so after a failed call the
    // caller's old text is gone. Only a missing protocol or an exception leaves it as it was.
    VkProtocol::WEN_GET_PARAM param{prefix, name, {}};
    int result = protocol->DevIoctrl(VkProtocol::WEN_IOCTRL_GET_VALUE, &param);
    value = param.value;
    return result;
  VK_CATCH_RETURN("CVkWenPDevice::WenGetValue()", E_FAIL)
}

int CVkWenPDevice::WenGetValues(const ProtocolPtr& protocol, const std::string& prefix, VkProtocol::WenValueMap& values,
                                const VkProtocol::StringVec& notify) {
  VK_TRY
    if (!protocol) return E_FAIL;
    VkProtocol::WEN_GET_LIST_PARAM param;
    param.prefix = prefix;
    param.notify = notify;
    // Only the names are taken from the caller's map; each value starts as the error marker. A map
    // holding "a" = "5" therefore comes back with "a" as WEN_ERROR_VALUE if no answer was filled
    // in, and the stale "5" is not mistaken for a fresh reading.
    for (const auto& entry : values) param.values.emplace(entry.first, VkProtocol::WEN_ERROR_VALUE);
    int result = protocol->DevIoctrl(VkProtocol::WEN_IOCTRL_GET_VALUES, &param);
    // Swapped even when the call failed, so the caller sees the markers. Without a protocol the
    // map stays untouched.
    values.swap(param.values);
    return result;
  VK_CATCH_RETURN("CVkWenPDevice::WenGetValues()", E_FAIL)
}

int CVkWenPDevice::WenSetValueAnswered(const ProtocolPtr& protocol, const std::string& prefix, const std::string& name,
                                       const std::string& value, std::string& answer) {
  // Set ahead of the try block, so that every early return and a caught exception leave the marker
  // in answer.
  answer = VkProtocol::WEN_ERROR_VALUE;
  VK_TRY
    if (!protocol) return E_FAIL;
    VkProtocol::WEN_GET_LIST_PARAM param;
    param.prefix = prefix;
    // The same name goes in twice: in values as something to be answered, in sets as something to
    // be written. Using the read's control code is what makes the call wait for the confirmation.
    param.values.emplace(name, VkProtocol::WEN_ERROR_VALUE);
    param.sets.emplace(name, value);
    const int result = protocol->DevIoctrl(VkProtocol::WEN_IOCTRL_GET_VALUES, &param);
    auto it = param.values.find(name);
    if (it != param.values.end()) answer = it->second;
    return result;
  VK_CATCH_RETURN("CVkWenPDevice::WenSetValueAnswered()", E_FAIL)
}

int CVkWenPDevice::WenChangeIP(const ProtocolPtr& protocol, CHANGE_IP_PARAM& param) {
  VK_TRY
    if (!protocol) return E_FAIL;
    return protocol->DevIoctrl(VkProtocol::WEN_IOCTRL_CHANGE_IP, &param);
  VK_CATCH_RETURN("CVkWenPDevice::WenChangeIP()", E_FAIL)
}
