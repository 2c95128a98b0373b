/*
 * Represents a rack frame whose children are slots, one of which holds the controller card.
 * GetFrameSlot() finds that card, and the frame answers questions about model, descriptions and
 * its own parameters by passing them to it. Requests that name a slot go over the frame's main
 * connection with the slot's id as prefix; replies come back through ParaReceiveCallback(), which
 * turns the prefix into a slot number for ReceivePara() to post to the windows. A second
 * connection, viewProtocol_, is made on first use by ViewConnect() and is guarded by StateLock().
 */
#include "vorlign/devices/VkFrame.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/Text.h"
#include "vkshared/messages.h"
#include "vorlign/communication/VkProtocolFactory.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkTool.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/DeviceServices.h"
#include "vorlign/devices/VkSlot.h"

namespace {

// Model codes of the frame-controller cards. No outside table gives them:
// these are the codes our frames and templates use.
// Two models keep their address settings in some versions (ipLock 1 and 2).
struct ControllerCardModel {
  // Compared exactly, case included, against a trimmed model text.
  std::string_view code;
  int ipLock = 0;
};
// The array size is part of the type: raise it with each added row. A size left too large would
// fill up with empty codes, and an empty model would then match.
constexpr std::array<ControllerCardModel, 11> kFrameControllerCardModels = {{
    {"HFC-600"},
    {"HFC-600R"},
    {"HFC-600E"},
    {"HFC-600ER"},
    {"HFC-500", 1},
    {"HFC-500R"},
    {"HFC-500E"},
    {"HFC-500ER"},
    {"HFC-300", 2},
    {"HFC-300R"},
    {"HFC-MINI"},
}};

// The slot number of a report prefix: leading blanks, an optional sign and
// decimal digits, as _wtoi reads it; 0 when there are none.
int32_t SlotNumberOf(const std::string& prefix) {
  size_t i = 0;
  while (i < prefix.size() && std::isspace(static_cast<unsigned char>(prefix[i]))) ++i;
  bool negative = false;
  // The sign is consumed here, and only one is accepted: "-5" gives -5, while "--5" stops at the
  // second sign and gives 0.
  if (i < prefix.size() && (prefix[i] == '+' || prefix[i] == '-')) negative = prefix[i++] == '-';
  int64_t n = 0;
  // The test on n stops the loop once the value has passed INT32_MAX, so a long run of digits
  // cannot overflow the 64-bit n. "4294967296" leaves the loop at that value and is then cut to
  // 2147483647.
  for (; i < prefix.size() && std::isdigit(static_cast<unsigned char>(prefix[i])) && n <= INT32_MAX; ++i)
    n = n * 10 + (prefix[i] - '0');
  if (n > INT32_MAX) n = INT32_MAX;
  // As n is at most INT32_MAX, its negative always fits as well.
  return static_cast<int32_t>(negative ? -n : n);
}

}  // namespace

CVkFrame::CVkFrame() { SetDeviceType(DeviceType::Frame); }

CVkFrame::~CVkFrame() {
  std::shared_ptr<VkProtocol::CVkProtocol> view;
  {
    std::lock_guard<std::recursive_mutex> guard(StateLock());
    view.swap(viewProtocol_);
  }
  view.reset();  // closes its connection: outside the lock
}

// --- members -----------------------------------------------------------------------

void CVkFrame::CheckLastSlotEmpty() {
  VK_TRY
    CVkDeviceList children;
    GetChildren(children);
    if (children.empty()) return;
    auto last = std::dynamic_pointer_cast<CVkSlot>(children.back());
    // Only a last child that is a slot with an empty model sets the marker. A last slot with a
    // model leaves the marker as it was, so a second call does not reset it.
    if (last && last->GetModel().empty()) lastSlotEmpty_ = 1;
  VK_CATCH_VOID("CVkFrame::CheckLastSlotEmpty()")
}

void CVkFrame::SetIncludedSlots(int32_t count) {
  VK_TRY
    includedSlots_ = count;
    // Asks CVkDevice directly because this class's GetAlias() may answer with the card's alias,
    // which would hide that the frame has none. A name the user has given is never replaced.
    if (!CVkDevice::GetAlias().empty()) return;
    // Only these two sizes have a default name; with any other count the alias stays empty.
    if (count == kSlots600)
      CVkDevice::SetAlias(kName600);
    else if (count == kSlots500)
      CVkDevice::SetAlias(kName500);
  VK_CATCH_VOID("CVkFrame::SetIncludedSlots()")
}

std::string CVkFrame::GetRack() const {
  std::lock_guard<std::recursive_mutex> guard(StateLock());
  return rack_;
}

void CVkFrame::SetRack(const std::string& rack) {
  std::lock_guard<std::recursive_mutex> guard(StateLock());
  rack_ = rack;
}

std::string CVkFrame::GetElevation() const {
  std::lock_guard<std::recursive_mutex> guard(StateLock());
  return elevation_;
}

void CVkFrame::SetElevation(const std::string& elevation) {
  std::lock_guard<std::recursive_mutex> guard(StateLock());
  elevation_ = elevation;
}

std::shared_ptr<VkProtocol::CVkProtocol> CVkFrame::GetViewProtocol() const {
  std::lock_guard<std::recursive_mutex> guard(StateLock());
  return viewProtocol_;
}

// --- slots ---------------------------------------------------------------------------

CVkSlotPtr CVkFrame::GetFrameSlot() const {
  VK_TRY
    CVkDeviceList children;
    GetChildren(children);
    // With the last slot empty the controller card is taken from the second child, whatever its
    // slot number. Fewer than two children, or a second child that is no slot, give null.
    if (IsLastSlotEmpty()) return children.size() >= 2 ? std::dynamic_pointer_cast<CVkSlot>(children[1]) : nullptr;
    const int32_t included = GetIncludedSlots();
    // Otherwise the card sits in the slot whose number equals the included slot count: with 20
    // included slots it is slot 20. The search runs from the back, so the last child with that
    // number wins.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      auto slot = std::dynamic_pointer_cast<CVkSlot>(*it);
      if (slot && slot->GetSlotNumber() == included) return slot;
    }
    return nullptr;
  VK_CATCH_RETURN("CVkFrame::GetFrameSlot()", nullptr)
}

CVkSlotPtr CVkFrame::GetSlot(int32_t slotNumber) const {
  VK_TRY
    CVkDeviceList children;
    GetChildren(children);
    // Matches by slot number, not by position in the list; children that are not slots are passed
    // over, and the first match wins.
    for (const auto& child : children) {
      auto slot = std::dynamic_pointer_cast<CVkSlot>(child);
      if (slot && slot->GetSlotNumber() == slotNumber) return slot;
    }
    return nullptr;
  VK_CATCH_RETURN("CVkFrame::GetSlot()", nullptr)
}

std::string CVkFrame::GetModel() const {
  VK_TRY
    auto card = GetFrameSlot();
    return card ? card->GetModel() : std::string();
  VK_CATCH_RETURN("CVkFrame::GetModel()", std::string())
}

bool CVkFrame::IsFrameControllerCardModel(std::string_view model) {
  model = platform::Trim(model);
  // Only the blanks around the model are forgiven: " HFC-500R " is found, "hfc-500r" is not.
  for (const ControllerCardModel& row : kFrameControllerCardModels)
    if (row.code == model) return true;
  return false;
}

int CVkFrame::GetIPLockedModel(std::string_view model) {
  model = platform::Trim(model);
  for (const ControllerCardModel& row : kFrameControllerCardModels) {
    // Rows without a lock are skipped, so "HFC-500" gives 1 but "HFC-500R" gives 0, as an unknown
    // model does.
    if (row.ipLock == 0) continue;
    if (row.code == model) return row.ipLock;
    // The second model is also written without its hyphen.
    if (row.ipLock == 2) {
      // Removes the hyphen from the table's code, not from the model asked for: "HFC300" equals
      // the bare code and gives 2, whereas "HFC500" gives 0 because its row has lock 1.
      std::string bare(row.code);
      bare.erase(std::remove(bare.begin(), bare.end(), '-'), bare.end());
      if (bare == model) return row.ipLock;
    }
  }
  return 0;
}

// --- per-slot requests -----------------------------------------------------------------

int CVkFrame::RequestNotify(CVkSlot* slot, const std::string& name) {
  VK_TRY
    if (slot == nullptr) return E_FAIL;
    // The slot id is the prefix that tells the frame which card is meant, since all slots share
    // this one connection.
    return WenRequestNotify(GetProtocol(), slot->GetSlotIdText(), name);
  VK_CATCH_RETURN("CVkFrame::RequestNotify()", E_FAIL)
}

int CVkFrame::CancelNotify(CVkSlot* slot, const std::string& name) {
  VK_TRY
    if (slot == nullptr) return E_FAIL;
    return WenCancelNotify(GetProtocol(), slot->GetSlotIdText(), name);
  VK_CATCH_RETURN("CVkFrame::CancelNotify()", E_FAIL)
}

int CVkFrame::SetPara(CVkSlot* slot, const std::string& name, const std::string& value, uint8_t needReturn) {
  VK_TRY
    auto protocol = GetProtocol();
    if (!protocol || slot == nullptr) return E_FAIL;
    auto pane = slot->GetBDXPane();
    BDXContentInfo content;
    // The parameter must be described in the slot's pane, because the description decides how the
    // value is written on the wire and whether it is secret. An undescribed name fails before
    // anything is sent.
    if (!pane || !DeviceServices().FindContent(*pane, name, content)) return E_FAIL;
    return WenSetValue(protocol, slot->GetSlotIdText(), name, CVkSlot::WireValue(content, value), needReturn,
                       content.secret);
  VK_CATCH_RETURN("CVkFrame::SetPara()", E_FAIL)
}

int CVkFrame::GetPara(CVkSlot* slot, const std::string& name, std::string& value) {
  VK_TRY
    if (slot == nullptr) return E_FAIL;
    // Reading needs no description, unlike SetPara(): the value is handed back as WenGetValue()
    // delivers it.
    return WenGetValue(GetProtocol(), slot->GetSlotIdText(), name, value);
  VK_CATCH_RETURN("CVkFrame::GetPara()", E_FAIL)
}

// --- the view connection -----------------------------------------------------------------

void CVkFrame::WireProtocol(VkProtocol::CVkProtocol& protocol) {
  // Sets the same user and callback that CreateSecondProtocol() gives the factory, so reports of
  // both connections end in ReceivePara().
  protocol.SetUser(ProtocolUser());
  protocol.m_pfnMsgCallback = &CVkFrame::ParaReceiveCallback;
}

std::shared_ptr<VkProtocol::CVkProtocol> CVkFrame::CreateSecondProtocol() {
  VK_TRY
    auto main = GetProtocol();
    // The main protocol serves as the model for the second one, so without it none can be made.
    if (!main) return nullptr;
    return VkProtocol::CVkProtocolFactory::GetInstance()->CreateProtocol(ProtocolUser(), main.get(),
                                                                         &CVkFrame::ParaReceiveCallback);
  VK_CATCH_RETURN("CVkFrame::CreateSecondProtocol()", nullptr)
}

int CVkFrame::ViewConnect() {
  VK_TRY
    std::shared_ptr<VkProtocol::CVkProtocol> view = GetViewProtocol();
    if (!view) {
      // Made before the lock is taken, so the factory does not run under it. Another thread may
      // store its protocol meanwhile; the check under the lock then keeps that one, and ours is
      // released after the guard, which was declared later and goes first.
      auto made = CreateSecondProtocol();
      std::lock_guard<std::recursive_mutex> guard(StateLock());
      if (!viewProtocol_) viewProtocol_ = made;
      view = viewProtocol_;
    }
    // Returns 0 when no view protocol could be made as well as when it is already connected.
    if (!view || WenIsConnected(view)) return 0;
    return WenConnect(view, GetIPAddress(), CVkDevice::GetGUID(), GetPort());
  VK_CATCH_RETURN("CVkFrame::ViewConnect()", E_FAIL)
}

int CVkFrame::ViewDisconnect() {
  VK_TRY
    auto view = GetViewProtocol();
    // Only closes the connection; the protocol object stays for the next ViewConnect().
    if (view && WenIsConnected(view)) WenDisconnect(view);
    return 0;
  VK_CATCH_RETURN("CVkFrame::ViewDisconnect()", E_FAIL)
}

// --- reports ---------------------------------------------------------------------------------

void CVkFrame::ReceivePara(int32_t slotNumber, const std::string& name, const std::string& value) {
  VK_TRY
    CVkSlotPtr slot = GetSlot(slotNumber);
    // Reports for an unknown slot number or an inactive slot are dropped here, before any window
    // hears of them.
    if (!slot || !slot->IsActive()) return;
    // Every receiver is looked up before the first post: a window that
    // handles the first may already be tearing the others down.
    IDeviceServices& services = DeviceServices();
    const platform::HWND mainFrame = CVkWorkSpace::GetInstance()->GetMainFrame();
    const platform::HWND alarmPane = services.GetAlarmPaneWindow();
    const platform::HWND viewPane = services.GetDeviceViewPaneWindow();
    // The main frame and the alarm pane get a refresh message, the device view the parameter
    // message, all with the same slot, name and value.
    PostWenPara(mainFrame, vkmsg::UM_REFRESH, slot, name, value);
    PostWenPara(alarmPane, vkmsg::UM_REFRESH, slot, name, value);
    PostWenPara(viewPane, vkmsg::UM_RECEIVE_PARA, slot, name, value);
  VK_CATCH_VOID("CVkFrame::ReceivePara()")
}

int32_t CVkFrame::ParaReceiveCallback(VkProtocol::IVkProtocolUser* user, const void* message) {
  VK_TRY
    auto* frame = dynamic_cast<CVkFrame*>(user);
    if (frame == nullptr || message == nullptr) return 0;  // the frame is gone
    const auto& reply = *static_cast<const VkProtocol::WEN_PARA_REPLY*>(message);
    // A prefix "7" goes to slot 7. A prefix without digits becomes 0 and reaches a slot only if
    // one has that number.
    frame->ReceivePara(SlotNumberOf(reply.prefix), reply.name, reply.value);
    return 0;
  VK_CATCH_RETURN("CVkFrame::ParaReceiveCallback()", -1)
}

// --- overrides ---------------------------------------------------------------------------------

int CVkFrame::Connect() {
  VK_TRY
    auto protocol = GetProtocol();
    // A frame without a protocol also gives 0, so the result alone does not tell that a connection
    // is open.
    if (!protocol || WenIsConnected(protocol)) return 0;
    return WenConnect(protocol, GetIPAddress(), CVkDevice::GetGUID(), GetPort());
  VK_CATCH_RETURN("CVkFrame::Connect()", E_FAIL)
}

int CVkFrame::Disconnect() {
  VK_TRY
    auto protocol = GetProtocol();
    if (protocol && WenIsConnected(protocol)) WenDisconnect(protocol);
    return 0;
  VK_CATCH_RETURN("CVkFrame::Disconnect()", E_FAIL)
}

int CVkFrame::CheckActive() {
  VK_TRY
    return PingDevice(GetIPAddress().c_str());
  VK_CATCH_RETURN("CVkFrame::CheckActive()", 0)
}

int CVkFrame::CheckActiveByConnect() {
  VK_TRY
    return TryTCPConnect(GetIPAddress().c_str(), GetPort()) ? 1 : 0;
  VK_CATCH_RETURN("CVkFrame::CheckActiveByConnect()", 0)
}

int CVkFrame::IsConnectionValid() {
  VK_TRY
    return WenIsConnected(GetProtocol());
  VK_CATCH_RETURN("CVkFrame::IsConnectionValid()", 0)
}

std::string CVkFrame::GetBDXType() const {
  VK_TRY
    auto card = GetFrameSlot();
    return card ? card->GetBDXType() : std::string();
  VK_CATCH_RETURN("CVkFrame::GetBDXType()", std::string())
}

std::shared_ptr<VkBDXData::CVkBDXPane> CVkFrame::GetBDXPane() {
  VK_TRY
    // The default description, loaded when the card's own is missing, is the
    // frame's own, as a card keeps its own.
    if (HasBDXPane()) return CVkWenPDevice::GetBDXPane();
    // Without a pane of its own the frame uses the controller card's, or null when there is no
    // card.
    auto card = GetFrameSlot();
    return card ? card->GetBDXPane() : nullptr;
  VK_CATCH_RETURN("CVkFrame::GetBDXPane()", nullptr)
}

VkAlarm::CVkBoardBDXAlarm* CVkFrame::GetBaordBDXAlarm() {
  VK_TRY
    auto card = GetFrameSlot();
    return card ? card->GetBaordBDXAlarm() : nullptr;
  VK_CATCH_RETURN("CVkFrame::GetBaordBDXAlarm()", nullptr)
}

std::string CVkFrame::GetHelpFilePath() {
  VK_TRY
    auto card = GetFrameSlot();
    return card ? card->GetHelpFilePath() : std::string();
  VK_CATCH_RETURN("CVkFrame::GetHelpFilePath()", std::string())
}

std::string CVkFrame::GetAutoSaveFilePath() {
  VK_TRY
    auto card = GetFrameSlot();
    return card ? card->GetAutoSaveFilePath() : std::string();
  VK_CATCH_RETURN("CVkFrame::GetAutoSaveFilePath()", std::string())
}

void CVkFrame::DeviceOnline() {
  VK_TRY
    if (IsLastSlotEmpty()) {
      auto card = GetFrameSlot();
      if (card && card->IsActive()) card->DeviceOnline();
      return;
    }
    CVkDeviceList children;
    GetChildren(children);
    for (const auto& child : children)
      if (child && child->IsActive()) child->DeviceOnline();
  VK_CATCH_VOID("CVkFrame::DeviceOnline()")
}

void CVkFrame::DeviceOnline(DeviceOfflineNotice notice) {
  VK_TRY
    if (IsLastSlotEmpty()) {
      auto card = GetFrameSlot();
      if (card && card->IsActive()) card->DeviceOnline(notice);
      return;
    }
    CVkDeviceList children;
    GetChildren(children);
    for (const auto& child : children)
      if (child && child->IsActive()) child->DeviceOnline(notice);
  VK_CATCH_VOID("CVkFrame::DeviceOnline()")
}

std::string CVkFrame::GetAlias() const {
  VK_TRY
    if (IsLastSlotEmpty()) {
      if (auto card = GetFrameSlot()) return card->GetAlias();
    }
    return CVkDevice::GetAlias();
  VK_CATCH_RETURN("CVkFrame::GetAlias()", std::string())
}

// Stores the alias on the frame itself and does not touch the card's.
void CVkFrame::SetAlias(const std::string& alias) { CVkDevice::SetAlias(alias); }

// The frame's own parameters are those of its controller card.

int CVkFrame::RequestNotify(const std::string& name) {
  VK_TRY
    auto card = GetFrameSlot();
    return card ? card->RequestNotify(name) : E_FAIL;
  VK_CATCH_RETURN("CVkFrame::RequestNotify()", E_FAIL)
}

int CVkFrame::RequestNotify(const VkProtocol::StringVec& names) {
  VK_TRY
    auto card = GetFrameSlot();
    return card ? card->RequestNotify(names) : E_FAIL;
  VK_CATCH_RETURN("CVkFrame::RequestNotify()", E_FAIL)
}

int CVkFrame::CancelNotify(const std::string& name) {
  VK_TRY
    auto card = GetFrameSlot();
    return card ? card->CancelNotify(name) : E_FAIL;
  VK_CATCH_RETURN("CVkFrame::CancelNotify()", E_FAIL)
}

int CVkFrame::CancelNotify(const VkProtocol::StringVec& names) {
  VK_TRY
    auto card = GetFrameSlot();
    return card ? card->CancelNotify(names) : E_FAIL;
  VK_CATCH_RETURN("CVkFrame::CancelNotify()", E_FAIL)
}

// Reaches the controller card only; requests made for other slots are not cancelled from here.
int CVkFrame::CancelAllNotify() {
  VK_TRY
    auto card = GetFrameSlot();
    return card ? card->CancelAllNotify() : E_FAIL;
  VK_CATCH_RETURN("CVkFrame::CancelAllNotify()", E_FAIL)
}

int CVkFrame::SetPara(const std::string& name, const std::string& value, uint8_t needReturn) {
  VK_TRY
    auto card = GetFrameSlot();
    // No description is looked up here, unlike in the overload that takes a slot; the card handles
    // the value itself.
    return card ? card->SetPara(name, value, needReturn) : E_FAIL;
  VK_CATCH_RETURN("CVkFrame::SetPara()", E_FAIL)
}

int CVkFrame::GetPara(VkProtocol::WenValueMap& values) {
  VK_TRY
    auto card = GetFrameSlot();
    // The map goes to the card as it is, and without a card it stays unchanged.
    return card ? card->GetPara(values) : E_FAIL;
  VK_CATCH_RETURN("CVkFrame::GetPara()", E_FAIL)
}

int CVkFrame::GetParaAndRequestNotify(VkProtocol::WenValueMap& values) {
  VK_TRY
    auto card = GetFrameSlot();
    return card ? card->GetParaAndRequestNotify(values) : E_FAIL;
  VK_CATCH_RETURN("CVkFrame::GetParaAndRequestNotify()", E_FAIL)
}

int CVkFrame::GetPara(const std::string& name, std::string& value) {
  VK_TRY
    auto card = GetFrameSlot();
    // Without a card, value keeps what the caller put in, so check the result before using it.
    return card ? card->GetPara(name, value) : E_FAIL;
  VK_CATCH_RETURN("CVkFrame::GetPara()", E_FAIL)
}
