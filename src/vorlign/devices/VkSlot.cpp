/*
 * Models one card slot of a frame: its identity texts, its connection, its parameter description
 * (the pane) and its alias. The tiled-view setting decides whether parameter traffic uses a
 * connection of the slot's own or the frame's view connection, and the Wen operations pass the
 * slot number along to name the card. Asking for the pane also refills its local contents with the
 * slot's identity and, in demonstration mode, sends the defaults through the frame. Going online
 * reads the alias from the card and subscribes to it; going offline ends that subscription. The
 * state lock guards the texts.
 */
#include "vorlign/devices/VkSlot.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

#include "vkshared/messages.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/VkFrame.h"

namespace {

// Slots whose content walk runs on this thread. In demonstration mode the
// walk sends each default through the frame, which asks this slot's pane
// again: that inner call answers the pane without walking anew.
thread_local std::vector<const CVkSlot*> t_walkingSlots;

// Marks a slot as being walked for the lifetime of the guard, also when the walk ends by an
// exception. The list belongs to the thread, so a walk on one thread does not stop another thread
// from filling the pane.
class WalkGuard {
 public:
  explicit WalkGuard(const CVkSlot* slot) : slot_(slot) { t_walkingSlots.push_back(slot); }
  ~WalkGuard() {
    auto it = std::find(t_walkingSlots.rbegin(), t_walkingSlots.rend(), slot_);
    // A reverse iterator's base() points one element past the one it refers to, so it is advanced
    // first. With the list [A, B] and B found, this erases B; it.base() alone would be the end
    // iterator, which must not be erased.
    if (it != t_walkingSlots.rend()) t_walkingSlots.erase(std::next(it).base());
  }
  WalkGuard(const WalkGuard&) = delete;
  WalkGuard& operator=(const WalkGuard&) = delete;

  static bool IsWalking(const CVkSlot* slot) {
    return std::find(t_walkingSlots.begin(), t_walkingSlots.end(), slot) != t_walkingSlots.end();
  }

 private:
  const CVkSlot* slot_;
};

// The cast is needed because isspace() is undefined for negative char values. Leading blanks stay.
std::string TrimRightBlanks(std::string text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  return text;
}

}  // namespace

CVkSlot::CVkSlot() { SetDeviceType(DeviceType::Slot); }

CVkSlot::~CVkSlot() = default;

// --- identity ------------------------------------------------------------------------

std::string CVkSlot::GetModel() const {
  std::lock_guard<std::recursive_mutex> guard(StateLock());
  return model_;
}

void CVkSlot::SetModel(const std::string& model) {
  std::lock_guard<std::recursive_mutex> guard(StateLock());
  model_ = model;
}

std::string CVkSlot::GetVersion() const {
  std::lock_guard<std::recursive_mutex> guard(StateLock());
  return version_;
}

void CVkSlot::SetVersion(const std::string& version) {
  std::lock_guard<std::recursive_mutex> guard(StateLock());
  version_ = version;
}

std::string CVkSlot::GetCardSerialNumber() const {
  std::lock_guard<std::recursive_mutex> guard(StateLock());
  return serial_;
}

void CVkSlot::SetCardSerialNumber(const std::string& serial) {
  std::lock_guard<std::recursive_mutex> guard(StateLock());
  serial_ = serial;
}

std::shared_ptr<CVkFrame> CVkSlot::GetFrame() const { return std::dynamic_pointer_cast<CVkFrame>(GetParent()); }

std::string CVkSlot::GetSlotIdText() const { return std::to_string(GetSlotNumber()); }

std::string CVkSlot::GetDisplayName() const {
  VK_TRY
    auto frame = GetFrame();
    if (!frame) return {};
    return frame->GetIPAddress() + "-" + std::to_string(GetSlotNumber());
  VK_CATCH_RETURN("CVkSlot::GetDisplayName()", std::string())
}

// The card serial number is not compared, so a card replaced by one of the same model and version
// counts as the same board. Each getter locks and releases by itself, so the two slots' locks are
// not held together here and cannot deadlock.
bool CVkSlot::IsSameBoard(const CVkSlot& other) const {
  return other.GetSlotNumber() == GetSlotNumber() && other.GetModel() == GetModel() &&
         other.GetVersion() == GetVersion();
}

bool CVkSlot::IsEmpty() const {
  std::lock_guard<std::recursive_mutex> guard(StateLock());
  return model_.empty() && version_.empty();
}

// Kind 1 goes out bare and any other kind in double quotes: the value 5 is sent as 5 or as "5".
std::string CVkSlot::WireValue(const BDXContentInfo& content, const std::string& value) {
  return content.kind == 1 ? value : "\"" + value + "\"";
}

// Works byte by byte and keeps the length: "a:1 b" becomes "a_1_b", and a two-byte UTF-8 letter
// becomes two underscores.
std::string CVkSlot::SafeFileName(const std::string& text) {
  std::string safe = text;
  for (char& c : safe) {
    const auto u = static_cast<unsigned char>(c);
    if (!(std::isalnum(u) && u < 0x80) && c != '.' && c != '_' && c != '-') c = '_';
  }
  return safe;
}

// --- connection ------------------------------------------------------------------------

std::shared_ptr<VkProtocol::CVkProtocol> CVkSlot::GetProtocol() const {
  VK_TRY
    if (CVkWorkSpace::GetInstance()->GetTiledViews() != 0) return OwnProtocol();
    // Without tiled views the slots of a frame share its view connection. In tiled mode the result
    // can be null until Connect() has made the slot's own protocol.
    auto frame = GetFrame();
    return frame ? frame->GetViewProtocol() : nullptr;
  VK_CATCH_RETURN("CVkSlot::GetProtocol()", nullptr)
}

int CVkSlot::Connect() {
  VK_TRY
    auto frame = GetFrame();
    if (!frame) return E_FAIL;
    // In shared mode the frame's connection is the slot's connection, so the frame does the work.
    if (CVkWorkSpace::GetInstance()->GetTiledViews() == 0) return frame->Connect();
    auto own = OwnProtocol();
    // The protocol object is created once and stored, so a later reconnect reuses it and
    // GetProtocol() can find it.
    if (!own) {
      own = frame->CreateSecondProtocol();
      if (!own) return E_FAIL;
      SetProtocol(own);
    }
    if (WenIsConnected(own)) return 0;
    return WenConnect(own, frame->GetIPAddress(), GetGUID(), frame->GetPort());
  VK_CATCH_RETURN("CVkSlot::Connect()", E_FAIL)
}

// Closes only the slot's own connection. A slot that never made one gets E_FAIL, and the frame's
// shared connection stays up.
int CVkSlot::Disconnect() {
  VK_TRY
    auto own = OwnProtocol();
    if (!own) return E_FAIL;
    return WenDisconnect(own);
  VK_CATCH_RETURN("CVkSlot::Disconnect()", E_FAIL)
}

int CVkSlot::CheckActive() {
  VK_TRY
    return WenIsConnected(GetProtocol());
  VK_CATCH_RETURN("CVkSlot::CheckActive()", 0)
}

// --- description -------------------------------------------------------------------------

std::string CVkSlot::GetBDXType() const {
  VK_TRY
    std::string version = GetVersion();
    // Only the version text before the colon counts: model "ABC " with version "1.2:7" gives
    // "ABC_1.2". Without a colon the whole version is used.
    const size_t colon = version.find(':');
    if (colon != std::string::npos) version.resize(colon);
    return TrimRightBlanks(GetModel()) + "_" + version;
  VK_CATCH_RETURN("CVkSlot::GetBDXType()", std::string())
}

// Every outer call refills the pane, so callers see the current identity texts. A nested call from
// the same thread returns the pane as it stands, since a new walk would recurse.
std::shared_ptr<VkBDXData::CVkBDXPane> CVkSlot::GetBDXPane() {
  VK_TRY
    auto pane = CVkWenPDevice::GetBDXPane();
    if (!pane) return nullptr;
    if (!WalkGuard::IsWalking(this)) {
      bool sendDefaults = false;
      if (!CVkWorkSpace::GetInstance()->IsNormalWorkMode()) {
        std::lock_guard<std::recursive_mutex> guard(StateLock());
        // The defaults go out once for each new pane. The weak reference does not keep an old pane
        // alive, and an expired one compares as null and so counts as different. The pane is noted
        // under the lock before the sending starts, so a second thread does not send the defaults
        // again.
        sendDefaults = simulatedDefaultsPane_.lock() != pane;
        if (sendDefaults) simulatedDefaultsPane_ = pane;
      }
      FillPane(*pane, sendDefaults);
    }
    return pane;
  VK_CATCH_RETURN("CVkSlot::GetBDXPane()", nullptr)
}

// First resets the local contents to their defaults, then writes the identity values. The order
// matters: the other way round, the reset could overwrite an identity content that is marked
// local.
void CVkSlot::FillPane(VkBDXData::CVkBDXPane& pane, bool sendDefaults) {
  WalkGuard walking(this);
  IDeviceServices& services = DeviceServices();
  // A null frame also serves as the switch for sending: without sendDefaults or without a parent
  // frame, nonlocal contents are left alone.
  auto frame = sendDefaults ? GetFrame() : nullptr;
  // The base method is called on purpose, as this class's GetAlias() may store and return the
  // placeholder kNoAlias.
  const std::string alias = CVkDevice::GetAlias();
  // A simulated card keeps the name it was given, not its description's
  // default, as a real card does across a restart.
  const std::string aliasName = frame && !alias.empty() ? services.GetPaneWenName(pane) : std::string();
  for (const BDXContentInfo& content : services.GetContents(pane)) {
    if (content.local)
      services.SetContentValue(pane, content.index, content.defaultValue);
    else if (frame)
      frame->SetPara(this, content.wenName,
                     !aliasName.empty() && content.wenName == aliasName ? alias : content.defaultValue, 0);
  }
  const std::array<std::pair<const char*, std::string>, 5> identity = {{
      {"LOCAL.ALIAS", alias},
      {"LOCAL.CARDSERNO", GetCardSerialNumber()},
      {"LOCAL.CARDSWREV", GetVersion()},
      {"LOCAL.CARDALIAS", alias},
      {"LOCAL.CARDMODEL", GetModel()},
  }};
  // A name the pane does not have is skipped. Value and default are set together, so the default
  // does not keep a text that differs from the card's identity.
  for (const auto& [name, value] : identity) {
    BDXContentInfo content;
    if (!services.FindContent(pane, name, content)) continue;
    services.SetContentValue(pane, content.index, value);
    services.SetContentDefault(pane, content.index, value);
  }
}

VkAlarm::CVkBoardBDXAlarm* CVkSlot::GetBaordBDXAlarm() { return LoadBoardBDXAlarm(); }

std::string CVkSlot::GetAutoSaveFilePath() {
  VK_TRY
    {
      std::lock_guard<std::recursive_mutex> guard(StateLock());
      if (!autoSavePath_.empty()) return autoSavePath_;
    }
    // Frame GUID "a:1" and slot 3 give the file name "a_1-3.xml". The lock is not held while the
    // frame and the workspace are asked.
    auto frame = GetFrame();
    if (!frame) return {};
    const std::string name = SafeFileName(frame->GetGUID()) + "-" + std::to_string(GetSlotNumber()) + ".xml";
    const std::string path = (CVkWorkSpace::GetInstance()->GetSavePath() / name).string();
    std::lock_guard<std::recursive_mutex> guard(StateLock());
    // Another thread may have stored a path in the meantime; the first one stored wins, so both
    // callers get the same file. A later change of slot number does not alter a stored path.
    if (autoSavePath_.empty()) autoSavePath_ = path;
    return autoSavePath_;
  VK_CATCH_RETURN("CVkSlot::GetAutoSaveFilePath()", std::string())
}

// --- online and offline ----------------------------------------------------------------------

void CVkSlot::DeviceOnline() {
  VK_TRY
    if (!CVkWorkSpace::GetInstance()->IsNormalWorkMode()) return;
    auto frame = GetFrame();
    auto pane = GetBDXPane();
    if (!frame || !pane) return;
    const std::string aliasName = DeviceServices().GetPaneWenName(*pane);
    if (aliasName.empty()) return;
    std::string value;
    // A failed read or the protocol's error text leaves the present alias untouched, so neither
    // can end up as the card's name.
    if (frame->GetPara(this, aliasName, value) >= 0 && value != VkProtocol::WEN_ERROR_VALUE) {
      SetAlias(value);
      PostWenPara(DeviceServices().GetDeviceViewPaneWindow(), vkmsg::UM_RECEIVE_PARA, shared_from_this(), aliasName,
                  value);
    }
    // The subscription is requested even when the read failed, so a later alias change can still
    // arrive.
    frame->RequestNotify(this, aliasName);
  VK_CATCH_VOID("CVkSlot::DeviceOnline()")
}

// The tag parameter only selects this overload, which undoes the subscription made by
// DeviceOnline(). The stored alias is kept.
void CVkSlot::DeviceOnline(DeviceOfflineNotice) {
  VK_TRY
    if (!CVkWorkSpace::GetInstance()->IsNormalWorkMode()) return;
    auto frame = GetFrame();
    auto pane = GetBDXPane();
    if (!frame || !pane) return;
    const std::string aliasName = DeviceServices().GetPaneWenName(*pane);
    if (!aliasName.empty()) frame->CancelNotify(this, aliasName);
  VK_CATCH_VOID("CVkSlot::DeviceOnline()")
}

// The placeholder is stored only when alias and model are both empty; a card with a model but no
// alias returns an empty text. One lock covers the check and the store, so an alias set by another
// thread in between is not overwritten.
std::string CVkSlot::GetAlias() const {
  VK_TRY
    std::lock_guard<std::recursive_mutex> guard(StateLock());
    std::string alias = CVkDevice::GetAlias();
    if (alias.empty() && model_.empty()) {
      alias = kNoAlias;
      // The alias is a device field the base keeps; this object is never const.
      const_cast<CVkSlot*>(this)->CVkDevice::SetAlias(alias);
    }
    return alias;
  VK_CATCH_RETURN("CVkSlot::GetAlias()", std::string())
}

// Frame GUID "F" and slot 3 give "F_3". Without a frame the result is empty, not a bare slot
// number.
std::string CVkSlot::GetGUID() const {
  VK_TRY
    auto frame = GetFrame();
    if (!frame) return {};
    return frame->GetGUID() + "_" + std::to_string(GetSlotNumber());
  VK_CATCH_RETURN("CVkSlot::GetGUID()", std::string())
}

// --- Wen operations on the slot's connection ---------------------------------------------------

int CVkSlot::RequestNotify(const VkProtocol::StringVec& names) {
  return WenRequestNotify(GetProtocol(), GetSlotIdText(), names);
}

int CVkSlot::RequestNotify(const std::string& name) { return WenRequestNotify(GetProtocol(), GetSlotIdText(), name); }

int CVkSlot::CancelNotify(const VkProtocol::StringVec& names) {
  return WenCancelNotify(GetProtocol(), GetSlotIdText(), names);
}

int CVkSlot::CancelNotify(const std::string& name) { return WenCancelNotify(GetProtocol(), GetSlotIdText(), name); }

// No slot number goes along here, unlike in the calls above; without tiled views the protocol
// passed is the frame's view connection.
int CVkSlot::CancelAllNotify() { return WenCancelAllNotify(GetProtocol()); }

// The pane must know the name, because its entry decides the quoting and whether the value is
// marked secret. An unknown name returns E_FAIL before the value is sent.
int CVkSlot::SetPara(const std::string& name, const std::string& value, uint8_t needReturn) {
  VK_TRY
    auto pane = GetBDXPane();
    auto protocol = GetProtocol();
    BDXContentInfo content;
    if (!pane || !protocol || !DeviceServices().FindContent(*pane, name, content)) return E_FAIL;
    return WenSetValue(protocol, GetSlotIdText(), name, WireValue(content, value), needReturn, content.secret);
  VK_CATCH_RETURN("CVkSlot::SetPara()", E_FAIL)
}

int CVkSlot::GetPara(VkProtocol::WenValueMap& values) { return WenGetValues(GetProtocol(), GetSlotIdText(), values); }

// The map serves both ways: its names say what to read and subscribe to, so the caller must fill
// them in first.
int CVkSlot::GetParaAndRequestNotify(VkProtocol::WenValueMap& values) {
  return WenGetValues(GetProtocol(), GetSlotIdText(), values, NamesOf(values));
}

int CVkSlot::GetPara(const std::string& name, std::string& value) {
  return WenGetValue(GetProtocol(), GetSlotIdText(), name, value);
}
