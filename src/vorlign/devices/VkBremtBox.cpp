/*
 * Keeps what is known about one converter box and passes it on to the pair it belongs to. A setter
 * stores the value in the box first and then, if the box is the active member, calls the setter of
 * the same name on the pair; a standby member changes only itself. Parameter sets look the name up
 * in the pair's description, which decides the quoting and the masking in the log, before they go
 * out on the box's protocol. Reports from the serial side come in through the same setters, and
 * changes meant for windows are posted to them.
 */
#include "vorlign/devices/VkBremtBox.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Settings.h"
#include "platform/Text.h"
#include "vkshared/messages.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/CardHelpIndex.h"
#include "vorlign/devices/DeviceServices.h"
#include "vorlign/devices/VkHABremtDevice.h"
#include "vorlign/devices/DeviceUiCalls.h"

// className is kept as a pointer, so the text must outlive the box, as a string literal does.
CVkBremtBox::CVkBremtBox(BremtNamer namer, const char* className) : namer_(namer), className_(className) {}

CVkBremtBox::~CVkBremtBox() = default;

// --- identity ----------------------------------------------------------------------------

std::shared_ptr<CVkHABremtDevice> CVkBremtBox::GetPair() const {
  // The result is null both without a parent and when the parent is of another class, so each
  // caller tests it.
  return std::dynamic_pointer_cast<CVkHABremtDevice>(GetParent());
}

std::shared_ptr<CVkHABremtDevice> CVkBremtBox::MirrorPair() const {
  // Null for a standby member, which keeps its values from overwriting those the pair took from
  // the active one. The returned pointer also keeps the pair alive during the caller's mirroring
  // call.
  return GetMemberActive() != 0 ? GetPair() : nullptr;
}

BremtIdentity CVkBremtBox::GetIdentity() const {
  std::lock_guard<std::recursive_mutex> guard(StateLock());
  return identity_;
}

// Stores one identity field, then mirrors it once the box's lock is let go.
#define VK_BREMT_FIELD(Getter, Setter, Type, field)             \
  Type CVkBremtBox::Getter() const {                            \
    std::lock_guard<std::recursive_mutex> guard(StateLock());   \
    return identity_.field;                                     \
  }                                                             \
  void CVkBremtBox::Setter(const Type& value) {                 \
    {                                                           \
      std::lock_guard<std::recursive_mutex> guard(StateLock()); \
      identity_.field = value;                                  \
    }                                                           \
    if (auto pair = MirrorPair()) pair->Setter(value);          \
  }

// Each line makes a getter that copies the field under the lock and a setter that mirrors it.
// SetMaxRate, for one, writes identity_.maxRate and then calls SetMaxRate on the pair, so a new
// field here needs a setter of the same name in CVkHABremtDevice.
VK_BREMT_FIELD(GetTypeCode, SetTypeCode, std::string, typeCode)
VK_BREMT_FIELD(GetSerialNumberText, SetSerialNumber, std::string, serial)
VK_BREMT_FIELD(GetSWVersion, SetSWVersion, std::string, swVersion)
VK_BREMT_FIELD(GetBootVersion, SetBootVersion, std::string, bootVersion)
VK_BREMT_FIELD(GetHWVersion, SetHWVersion, std::string, hwVersion)
VK_BREMT_FIELD(GetMaxRate, SetMaxRate, std::string, maxRate)
VK_BREMT_FIELD(GetXPntCtrls, SetXPntCtrls, std::string, xpntCtrls)
#undef VK_BREMT_FIELD

int32_t CVkBremtBox::GetSFPPorts() const {
  std::lock_guard<std::recursive_mutex> guard(StateLock());
  return identity_.sfpPorts;
}

void CVkBremtBox::SetSFPPorts(int32_t count) {
  {
    // The inner block ends the lock before the pair is called. If it were still held, a thread
    // going from the pair to this box could deadlock with this one.
    std::lock_guard<std::recursive_mutex> guard(StateLock());
    identity_.sfpPorts = count;
  }
  if (auto pair = MirrorPair()) pair->SetSFPPorts(count);
}

// Worked out from the type code at each call, so it follows SetTypeCode without a stored name to
// keep in step.
std::string CVkBremtBox::GetTypeName() const { return BremtTypeName(GetTypeCode(), namer_); }

int CVkBremtBox::IsHWVersionC() const { return IsBremtHWVersionC(GetHWVersion()) ? 1 : 0; }

void CVkBremtBox::SetAlias(const std::string& alias) {
  CVkWenPDevice::SetAlias(alias);
  if (auto pair = MirrorPair()) pair->SetAlias(alias);
}

void CVkBremtBox::SetIPAddress(const std::string& ip) {
  CVkWenPDevice::SetIPAddress(ip);
  if (auto pair = MirrorPair()) pair->SetIPAddress(ip);
}

void CVkBremtBox::SetSubNet(const std::string& subnet) {
  CVkWenPDevice::SetSubNet(subnet);
  if (auto pair = MirrorPair()) pair->SetSubNet(subnet);
}

void CVkBremtBox::SetGateway(const std::string& gateway) {
  CVkWenPDevice::SetGateway(gateway);
  if (auto pair = MirrorPair()) pair->SetGateway(gateway);
}

std::string CVkBremtBox::AliasOr(const char* model) const {
  VK_TRY
    std::lock_guard<std::recursive_mutex> guard(StateLock());
    std::string stored = CVkWenPDevice::GetAlias();
    // BremtAlias trims stored in place, so stored may differ from what was read even when the
    // answer is the model name.
    const std::string answer = BremtAlias(stored, model);
    // The trimmed text is kept in the box only: the pair has its own rule.
    const_cast<CVkBremtBox*>(this)->CVkWenPDevice::SetAlias(stored);
    // The model name is only returned, not stored: an empty alias stays empty in the box.
    return answer;
  VK_CATCH_RETURN("CVkBremtBox::GetAlias()", std::string())
}

// The GUID is the serial number, so it changes whenever SetSerialNumber stores another one.
std::string CVkBremtBox::GetGUID() const { return GetSerialNumberText(); }

bool CVkBremtBox::IsStandaloneItem() { return GetMemberActive() != 0; }

int64_t CVkBremtBox::SetActive(bool flag) {
  VK_TRY
    const bool wasOnline = IsActive();
    const int64_t result = CVkWenPDevice::SetActive(flag);
    // Only a successful change from online to offline reaches the pair; a repeated
    // SetActive(false) does not report the loss again. GetPair is used rather than MirrorPair, so
    // a standby member's loss is reported too.
    if (result != -1 && !flag && wasOnline) {
      if (auto pair = GetPair()) pair->OnMemberInactive(this);
    }
    return result;
  VK_CATCH_RETURN("CVkBremtBox::SetActive()", -1)
}

int CVkBremtBox::CheckActiveByConnect() { return 1; }

// --- description -------------------------------------------------------------------------

std::string CVkBremtBox::GetBDXType() const { return {}; }

std::shared_ptr<VkBDXData::CVkBDXPane> CVkBremtBox::GetBDXPane() {
  VK_TRY
    auto pair = GetPair();
    return pair ? pair->GetBDXPane() : nullptr;
  VK_CATCH_RETURN("CVkBremtBox::GetBDXPane()", nullptr)
}

std::string CVkBremtBox::LookupHelpFile(const std::string& key) { return LookupCardHelpFile(key); }

std::string CVkBremtBox::GetHelpFilePath() {
  VK_TRY
    const std::string type = GetBDXType();
    std::error_code ec;
    // The key with the type name is tried first and the general one second. An index entry whose
    // file is not on disk is passed over, and the error_code form makes a missing path count as no
    // file instead of throwing.
    for (const std::string& key : {type + "_" + GetTypeName(), type + "_XX"}) {
      const std::string path = LookupHelpFile(key);
      if (!path.empty() && std::filesystem::is_regular_file(path, ec)) return path;
    }
    return {};
  VK_CATCH_RETURN("CVkBremtBox::GetHelpFilePath()", std::string())
}

int32_t CVkBremtBox::GetSubInfoEntityType() const { return 0; }

// The unnamed last argument makes no difference here: each box asks for its own download.
int CVkBremtBox::DoDownload(const std::filesystem::path& imageFile, const FLASH_IMAGE_INFO& header, bool) {
  VK_TRY
    return DeviceUiCalls().RequestDownloadSoftwareDirect(imageFile, header, shared_from_this()) ? 1 : 0;
  VK_CATCH_RETURN("CVkBremtBox::DoDownload()", 0)
}

bool CVkBremtBox::IsDownloadable() { return true; }

// --- parameters on the box's own protocol ---------------------------------------------------

int CVkBremtBox::SetParaOn(const ProtocolPtr& protocol, const std::string& name, const std::string& value,
                           uint8_t needReturn, bool logIt) {
  auto pane = GetBDXPane();
  if (!pane || !protocol) return E_FAIL;
  BDXContentInfo content;
  // A name the description does not hold is refused here, before anything is sent.
  if (!DeviceServices().FindContent(*pane, name, content)) return E_FAIL;
  std::string sent = value;
  // With kind 1 the value 5 goes out as 5, unquoted and without a log line; with another kind it
  // goes out as "5" in quotes.
  if (content.kind != 1) {
    sent = "\"" + value + "\"";
    if (logIt)
      CLogFile::GetInstance()->WriteLog(LOG_TYPE_INFO, "Bremt Set Command:(%s::SetPara)\n Set %s to %s", className_,
                                        content.label.c_str(), content.secret ? "********" : sent.c_str());
  }
  // The secret flag goes along with the value, as the log line above masks only its own text.
  return WenSetValue(protocol, std::string(), name, sent, needReturn, content.secret);
}

int CVkBremtBox::SetPara(const std::string& name, const std::string& value, uint8_t needReturn) {
  VK_TRY
    return SetParaOn(GetProtocol(), name, value, needReturn, true);
  VK_CATCH_RETURN("CVkBremtBox::SetPara()", E_FAIL)
}

int CVkBremtBox::SetParaAnsweredOn(const ProtocolPtr& protocol, const std::string& name, const std::string& value,
                                   const std::string& keep) {
  auto pane = GetBDXPane();
  if (!pane || !protocol) return E_FAIL;
  BDXContentInfo content;
  // A secret is refused because the log lines below write the value in full.
  if (!DeviceServices().FindContent(*pane, name, content) || content.secret) return E_FAIL;
  auto wire = [&content](const std::string& text) { return content.kind != 1 ? "\"" + text + "\"" : text; };
  CLogFile* log = CLogFile::GetInstance();
  log->WriteLog(LOG_TYPE_INFO, "Bremt Set Command:(%s::SetPara)\n Set %s to %s", className_, content.label.c_str(),
                wire(value).c_str());
  std::string answer;
  if (WenSetValueAnswered(protocol, std::string(), name, wire(value), answer) != S_OK) return E_FAIL;
  // The answer is compared with the bare value, not with the quoted text that was sent. With value
  // 1080 and keep 720, the answer 1080 ends here with S_OK; any other answer, or none, is logged,
  // 720 is sent, and the result is S_FALSE.
  if (answer == value) return S_OK;
  // WEN_ERROR_VALUE in the answer stands for a box that did not reply; other text is what it
  // reported instead.
  const std::string outcome = answer == VkProtocol::WEN_ERROR_VALUE ? "no answer" : "answered " + wire(answer);
  log->WriteLog(LOG_TYPE_EVENT, "%s::SetPara: %s [%s] did not take %s (%s).", className_, GetIPAddress().c_str(),
                content.label.c_str(), wire(value).c_str(), outcome.c_str());
  // A box that stopped reading takes the set once it reads again: the value
  // it keeps follows, so that it ends with that one.
  WenSetValue(protocol, std::string(), name, wire(keep), 1);
  return S_FALSE;
}

int CVkBremtBox::SetParaAnswered(const std::string& name, const std::string& value, const std::string& keep) {
  VK_TRY
    return SetParaAnsweredOn(GetProtocol(), name, value, keep);
  VK_CATCH_RETURN("CVkBremtBox::SetParaAnswered()", E_FAIL)
}

int CVkBremtBox::RequestNotify(const std::string& name) { return WenRequestNotify(GetProtocol(), {}, name); }

int CVkBremtBox::RequestNotify(const VkProtocol::StringVec& names) {
  return WenRequestNotify(GetProtocol(), {}, names);
}

int CVkBremtBox::CancelNotify(const std::string& name) { return WenCancelNotify(GetProtocol(), {}, name); }

int CVkBremtBox::CancelNotify(const VkProtocol::StringVec& names) { return WenCancelNotify(GetProtocol(), {}, names); }

int CVkBremtBox::CancelAllNotify() { return WenCancelAllNotify(GetProtocol()); }

int CVkBremtBox::GetPara(VkProtocol::WenValueMap& values) { return WenGetValues(GetProtocol(), {}, values); }

// One map serves twice: it receives the values, and it supplies the names to be notified of.
int CVkBremtBox::GetParaAndRequestNotify(VkProtocol::WenValueMap& values) {
  return WenGetValues(GetProtocol(), {}, values, NamesOf(values));
}

int CVkBremtBox::GetPara(const std::string& name, std::string& value) {
  return WenGetValue(GetProtocol(), {}, name, value);
}

std::string CVkBremtBox::GetExtraText() { return {}; }

void CVkBremtBox::PostParaReport(const std::string& name, const std::string& value) {
  // Every receiver is looked up before the first post, and gets its own record.
  IDeviceServices& services = DeviceServices();
  const platform::HWND mainFrame = CVkWorkSpace::GetInstance()->GetMainFrame();
  // Without a main frame the panes get nothing either.
  if (mainFrame == 0) return;
  const platform::HWND alarmPane = services.GetAlarmPaneWindow();
  const platform::HWND viewPane = services.GetDeviceViewPaneWindow();
  // The box must already be owned by a shared_ptr, so this cannot be called from a constructor.
  auto self = shared_from_this();
  PostWenPara(mainFrame, vkmsg::UM_REFRESH, self, name, value);
  PostWenPara(alarmPane, vkmsg::UM_REFRESH, self, name, value);
  PostWenPara(viewPane, vkmsg::UM_RECEIVE_PARA, self, name, value);
}

// The setters called here mirror the gateway, subnet and IP address of an active member into its
// pair; for DHCP this class adds no mirroring.
void CVkBremtBox::OnSerialAddressReport(AddressField field, const std::string& value) {
  switch (field) {
    case AddressField::Gateway:
      SetGateway(value);
      break;
    case AddressField::SubNet:
      SetSubNet(value);
      break;
    case AddressField::IPAddress:
      SetIPAddress(value);
      break;
    case AddressField::DHCP:
      SetDHCP(value);
      break;
  }
}

void CVkBremtBox::OnSerialDiscoveryReport(const std::string& ip, const std::string& subnet, const std::string& gateway,
                                          const std::string& dhcp) {
  VK_TRY
    const CVkDevicePtr parent = GetParent();
    // Tested before the first setter, so that a box without a parent keeps all its old addresses.
    if (!parent) return;
    SetDHCP(dhcp);
    SetIPAddress(ip);
    SetSubNet(subnet);
    SetGateway(gateway);
    const platform::HWND mainFrame = CVkWorkSpace::GetInstance()->GetMainFrame();
    // Posted after the four setters, so that the main frame finds the new addresses when it
    // handles the message. Without a main frame the addresses are stored all the same.
    if (mainFrame != 0) PostDeviceMessage(mainFrame, vkmsg::UM_DEVICE_ITEM_REFRESH, parent);
  VK_CATCH_VOID("CVkProtocolWenSerialPort::VkInterfaceComRX()")
}

// Any download on the port counts, as the port is one bridge.
bool CVkBremtBox::IsSerialPortDownloading(int32_t port) { return DeviceUiCalls().IsDeviceDownloading(port, nullptr); }

platform::HWND CVkBremtBox::GetSerialDownloadWindow(int32_t port) {
  return DeviceUiCalls().GetBremtDownloadDlgByPort(port, shared_from_this());
}
