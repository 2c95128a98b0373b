/*
 * Gives the shared behaviour of a device that sits in a tree: its flags, alarm totals, address
 * texts, protocol link, description pane and firmware download records. Operations that pass down
 * the tree copy the child list under the state lock, release it and then call the children, so the
 * locks of two devices are not nested there. Alarm changes travel the other way, from a device up
 * through its parent links. The description pane is loaded on first demand and cached under a lock
 * of its own. Many virtual methods here are plain defaults that subclasses replace, and the shared
 * code calls them for types, serial numbers and pair members.
 */
#include "vorlign/devices/VkDevice.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/Text.h"
#include "platform/Settings.h"
#include "vkshared/messages.h"
#include "vorlign/communication/VkProtocol.h"
#include "vorlign/core/DeviceVocabulary.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/UiServices.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkTool.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/CardHelpIndex.h"
#include "vorlign/devices/DeviceServices.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kRepeatedAlarmLimit = 20;
constexpr const char* kHelpSection = "Help";
constexpr size_t kHelpValueMax = 260;
constexpr const char* kNoDownloadRecord = "No download record for this device.";

// A decimal piece of a version text; text that is no number gives 0.
uint32_t VersionPiece(const std::string& piece) {
  // strtoll sets errno on overflow but does not clear it on success, so an ERANGE left by an
  // earlier call would turn a good number into INT_MAX.
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(piece.c_str(), &end, 10);
  // No digits were read, as in "abc" or an empty piece. Trailing text is tolerated: "12b" stops at
  // the letter and gives 12.
  if (end == piece.c_str()) return 0;
  if (errno == ERANGE || v > INT_MAX) v = INT_MAX;
  if (v < INT_MIN) v = INT_MIN;
  // The pieces are compared as unsigned, so a negative one ranks above every positive one: "-1"
  // becomes 4294967295.
  return static_cast<uint32_t>(static_cast<int32_t>(v));
}

// Splits at dots and colons alike, so "2.1:30" gives 2, 1, 30. An empty piece between two
// separators counts as 0 ("1..2" gives 1, 0, 2), and an empty text gives no pieces.
std::vector<uint32_t> VersionPieces(std::string text) {
  std::replace(text.begin(), text.end(), ':', '.');
  std::vector<uint32_t> pieces;
  size_t start = 0;
  for (size_t dot = text.find('.'); dot != std::string::npos; dot = text.find('.', start)) {
    pieces.push_back(VersionPiece(text.substr(start, dot - start)));
    start = dot + 1;
  }
  // Text after the last separator is added only when there is some, so "1.2." and "1.2" give the
  // same two pieces.
  if (start < text.size()) pieces.push_back(VersionPiece(text.substr(start)));
  return pieces;
}

// Appends to lines without clearing it. Binary mode leaves line ends as they are in the file, so
// the carriage return of a Windows line end is removed by hand and later parsing does not see it.
// False means that the file could not be opened; an empty file gives true and adds no lines.
bool ReadLines(const fs::path& file, std::vector<std::string>& lines) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return true;
}

}  // namespace

bool PostDeviceMessage(platform::HWND target, uint32_t msg, const CVkDevicePtr& device, platform::LPARAM lParam) {
  return platform::PostMessage(target, msg, reinterpret_cast<platform::WPARAM>(device.get()), lParam,
                               platform::MakePayload(DeviceRef{device}));
}

CVkDevice::CVkDevice() = default;

CVkDevice::~CVkDevice() {
  // Children are disconnected and let go in list order; one still named by a
  // queued message lives until that message is gone.
  CVkDeviceList children;
  {
    std::lock_guard<std::recursive_mutex> guard(stateLock_);
    // The list is moved into a local so that the state lock is free again while the children
    // disconnect, which may take time or call back.
    children.swap(children_);
  }
  for (auto& child : children) {
    // The guard is inside the loop: a child whose Disconnect throws is still released and the
    // remaining children still get their turn. An exception that left the destructor would end the
    // program.
    VK_TRY
      if (child) child->Disconnect();
    VK_CATCH_VOID("CVkDevice::~CVkDevice()")
    child.reset();
  }
  pane_.reset();
  protocol_.reset();
}

// --- type, tree --------------------------------------------------------------

int CVkDevice::SetDeviceType(int32_t type) {
  deviceType_ = type;
  return 1;
}

std::string CVkDevice::GetTypeName(int32_t type) { return std::string(FindDeviceTypeName(type)); }

CVkDevicePtr CVkDevice::GetParent() const {
  std::lock_guard<std::recursive_mutex> guard(stateLock_);
  return parent_.lock();
}

// Sets only the upward link and does not touch the parent's child list; AddChildDevice does both.
// Null clears the link.
int CVkDevice::SetParent(const CVkDevicePtr& parent) {
  std::lock_guard<std::recursive_mutex> guard(stateLock_);
  parent_ = parent;
  return 0;
}

int CVkDevice::GetChildren(CVkDeviceList& children) const {
  std::lock_guard<std::recursive_mutex> guard(stateLock_);
  children = children_;
  return 0;
}

int CVkDevice::GetChildCount() const {
  std::lock_guard<std::recursive_mutex> guard(stateLock_);
  return static_cast<int>(children_.size());
}

// Compares addresses and does not dereference the argument, so it also works for a pointer whose
// device may be gone, such as the one in a message's wParam.
bool CVkDevice::HasChild(const CVkDevice* device) const {
  std::lock_guard<std::recursive_mutex> guard(stateLock_);
  return std::any_of(children_.begin(), children_.end(), [&](const CVkDevicePtr& c) { return c.get() == device; });
}

HRESULT CVkDevice::AddChildDevice(const CVkDevicePtr& device) {
  VK_TRY
    if (!device) return E_FAIL;
    CVkDevicePtr self = shared_from_this();  // throws for a device not held by a shared_ptr
    // The child's lock is taken and released inside SetParent, before this device's own lock is
    // taken, so the two are not held together.
    device->SetParent(self);
    {
      std::lock_guard<std::recursive_mutex> guard(stateLock_);
      children_.push_back(device);
    }
    // Nothing checks for duplicates: a device added twice is listed twice and its alarms are
    // counted twice, and it then takes two calls of RemoveChildDevice to undo that.
    alarmCount_ += device->GetAlarmCount();
    return S_OK;
  VK_CATCH_RETURN("CVkDevice::AddChildDevice()", E_FAIL)
}

bool CVkDevice::RemoveChildDevice(const CVkDevice* device) {
  VK_TRY
    CVkDevicePtr removed;  // let go after the lock
    {
      std::lock_guard<std::recursive_mutex> guard(stateLock_);
      auto it =
          std::find_if(children_.begin(), children_.end(), [&](const CVkDevicePtr& c) { return c.get() == device; });
      if (it == children_.end()) return false;
      // The pointer is moved out before its slot is erased, so if this was the last owner the
      // child's destructor runs after the lock is released.
      removed = std::move(*it);
      children_.erase(it);
    }
    // Subtracts the child's count as it is now, not as it was when the child was added. The two
    // stay in step because AddAlarmCount on the child has meanwhile raised this device's total as
    // well.
    if (removed) alarmCount_ -= removed->GetAlarmCount();
    return true;
  VK_CATCH_RETURN("CVkDevice::RemoveChildDevice()", false)
}

// A null newDevice is accepted and leaves null entries in the list, which is why the loops over
// children test each pointer before they use it.
bool CVkDevice::ReplaceChildDevice(const CVkDevice* oldDevice, const CVkDevicePtr& newDevice) {
  VK_TRY
    if (newDevice) newDevice->SetParent(shared_from_this());
    CVkDeviceList replaced;  // let go after the lock
    std::lock_guard<std::recursive_mutex> guard(stateLock_);
    for (auto& child : children_) {
      if (child.get() == oldDevice) {
        replaced.push_back(child);
        child = newDevice;
      }
    }
    // The lock is released before the replaced devices (declared first).
  VK_CATCH_VOID("CVkDevice::ReplaceChildDevice()")
  return false;
}

// --- alarms ------------------------------------------------------------------

void CVkDevice::AddAlarmCount(int32_t n) {
  VK_TRY
    alarmCount_ += n;
    // A device's total includes the alarms of its descendants, so a change must reach every
    // ancestor: 2 new alarms on a card in a frame raise both the card and the frame by 2.
    // GetParent returns an owning pointer, which keeps each ancestor alive while the walk stands
    // on it.
    for (CVkDevicePtr p = GetParent(); p; p = p->GetParent()) p->alarmCount_ += n;
  VK_CATCH_VOID("CVkDevice::AddAlarmCount()")
}

void CVkDevice::DecreaseAlarmCount(int32_t n) {
  VK_TRY
    alarmCount_ -= n;
    for (CVkDevicePtr p = GetParent(); p; p = p->GetParent()) p->alarmCount_ -= n;
  VK_CATCH_VOID("CVkDevice::DecreaseAlarmCount()")
}

void CVkDevice::ClearAlarmCount() {
  VK_TRY
    alarmCount_ = 0;
    // The clearing goes downward only; the totals of the ancestors are left as they are.
    CVkDeviceList children;
    GetChildren(children);
    for (const auto& child : children)
      if (child) child->ClearAlarmCount();
  VK_CATCH_VOID("CVkDevice::ClearAlarmCount()")
}

bool CVkDevice::IsRepeatedAlarm(const std::string& alarmText) {
  std::lock_guard<std::recursive_mutex> guard(stateLock_);
  if (alarmText == lastAlarmText_) {
    // Worked through: the first "A" passes and sets the counter to 0. The next 20 find 0 to 19
    // here and are reported as repeats. The one after that finds 20, falls through, passes as new
    // and restarts the counter, so a lasting alarm shows up again once in every 21. Only the
    // latest text is remembered, so "A" and "B" in turn all pass.
    int32_t before = repeatCount_++;
    if (before < kRepeatedAlarmLimit) return true;
  }
  lastAlarmText_ = alarmText;
  repeatCount_ = 0;
  return false;
}

// --- flags -------------------------------------------------------------------

uint32_t CVkDevice::UpdateFlags(uint32_t bits, bool set) {
  // fetch_or returns the word from before the change, so the bits are applied again to get the new
  // word. A separate load could already contain another thread's change.
  if (set) return statusFlags_.fetch_or(bits) | bits;
  return statusFlags_.fetch_and(~bits) & ~bits;
}

uint32_t CVkDevice::SetStatusFlags(uint32_t flags) { return statusFlags_.exchange(flags); }

int64_t CVkDevice::SetOpened(bool flag) { return UpdateFlags(DEVICE_STATUS_OPENED, flag); }

int64_t CVkDevice::SetBlocked(bool flag) {
  VK_TRY
    uint32_t word = UpdateFlags(DEVICE_STATUS_BLOCKED, flag);
    CVkDeviceList children;
    GetChildren(children);
    for (const auto& child : children)
      if (child) child->SetBlocked(flag);
    return word;
  // The result is 64 bits wide so that -1 cannot be confused with a flag word, even one with all
  // 32 bits set.
  VK_CATCH_RETURN("CVkDevice::SetBlocked()", -1)
}

int64_t CVkDevice::SetDiscovered(bool flag) { return UpdateFlags(DEVICE_STATUS_DISCOVERED, flag); }

int64_t CVkDevice::SetIPConflict(bool flag) {
  VK_TRY
    if (!flag) return UpdateFlags(DEVICE_STATUS_IP_CONFLICT, false);
    // The conflict bit is set first, then the device goes inactive, which also takes its children
    // down, and last it becomes undiscovered. Clearing the conflict restores neither of those two
    // states; they must be set again by whoever finds the device.
    UpdateFlags(DEVICE_STATUS_IP_CONFLICT, true);
    SetActive(false);
    return SetDiscovered(false);
  VK_CATCH_RETURN("CVkDevice::SetIPConflict()", -1)
}

int64_t CVkDevice::SetDeleted(bool flag) {
  VK_TRY
    uint32_t word = UpdateFlags(DEVICE_STATUS_DELETED, flag);
    if (flag) {
      CVkDeviceList children;
      GetChildren(children);
      for (const auto& child : children)
        if (child) child->SetDeleted(true);
    }
    return word;
  VK_CATCH_RETURN("CVkDevice::SetDeleted()", -1)
}

int64_t CVkDevice::SetPropertiesExpanded(bool flag) { return UpdateFlags(DEVICE_STATUS_PROPERTIES_EXPANDED, flag); }

int64_t CVkDevice::SetIPAddressExpanded(bool flag) { return UpdateFlags(DEVICE_STATUS_IP_ADDRESS_EXPANDED, flag); }

int64_t CVkDevice::SetFromOtherSubnet(bool flag) { return UpdateFlags(DEVICE_STATUS_FROM_OTHER_SUBNET, flag); }

int64_t CVkDevice::SetRefreshPending(bool flag) { return UpdateFlags(DEVICE_STATUS_REFRESH_PENDING, flag); }

int64_t CVkDevice::SetDisconnected(bool flag) { return UpdateFlags(DEVICE_STATUS_DISCONNECTED, flag); }

int64_t CVkDevice::SetActive(bool flag) {
  VK_TRY
    if (flag) {
      // ACTIVE is set and DISCONNECTED cleared in one atomic step, so no reader sees the word
      // halfway: 0x4C0 becomes 0x0C1. If another thread changes the word first, the exchange
      // fails, reloads current and the loop tries again. A device that is already active is left
      // untouched, and activation is not passed to the children.
      uint32_t current = statusFlags_.load();
      while (!(current & DEVICE_STATUS_ACTIVE)) {
        uint32_t next = (current | DEVICE_STATUS_ACTIVE) & ~DEVICE_STATUS_DISCONNECTED;
        if (statusFlags_.compare_exchange_weak(current, next)) break;
      }
    } else {
      uint32_t old = statusFlags_.fetch_and(~DEVICE_STATUS_ACTIVE);
      // The old word shows whether this call made the change. Only then are the children taken
      // down, so repeated calls on an inactive device do not walk the tree again. DISCONNECTED is
      // not set here; that is left to SetDisconnected.
      if (old & DEVICE_STATUS_ACTIVE) {
        CVkDeviceList children;
        GetChildren(children);
        for (const auto& child : children)
          if (child) child->SetActive(false);
      }
    }
    return statusFlags_.load();
  VK_CATCH_RETURN("CVkDevice::SetActive()", -1)
}

void CVkDevice::SetAutoRestore(bool flag) {
  VK_TRY
    autoRestore_ = flag;
    bool value = autoRestore_.load();
    CVkDeviceList children;
    GetChildren(children);
    for (const auto& child : children)
      if (child) child->SetAutoRestore(value);
  VK_CATCH_VOID("CVkDevice::SetAutoRestore()")
}

CVkDevice::TimePoint CVkDevice::GetDisconnectTime() const {
  std::lock_guard<std::recursive_mutex> guard(stateLock_);
  return disconnectTime_;
}

void CVkDevice::SetDisconnectTime(TimePoint time) {
  std::lock_guard<std::recursive_mutex> guard(stateLock_);
  disconnectTime_ = time;
}

// --- identity ------------------------------------------------------------------

void CVkDevice::SetMACAddress(const std::string& mac) {
  std::lock_guard<std::recursive_mutex> guard(stateLock_);
  mac_ = mac;
}

void CVkDevice::SetGUID(const std::string& guid) {
  std::lock_guard<std::recursive_mutex> guard(stateLock_);
  guid_ = guid;
}

void CVkDevice::SetDHCP(const std::string& dhcp) {
  std::lock_guard<std::recursive_mutex> guard(stateLock_);
  dhcp_ = dhcp;
}

std::string CVkDevice::GetAlias() const {
  std::lock_guard<std::recursive_mutex> guard(stateLock_);
  return alias_;
}

void CVkDevice::SetAlias(const std::string& alias) {
  std::lock_guard<std::recursive_mutex> guard(stateLock_);
  alias_ = alias;
}

std::string CVkDevice::GetIPAddress() const {
  std::lock_guard<std::recursive_mutex> guard(stateLock_);
  return ipAddress_;
}

std::string CVkDevice::GetSubNet() const {
  std::lock_guard<std::recursive_mutex> guard(stateLock_);
  return subnet_;
}

std::string CVkDevice::GetGateway() const {
  std::lock_guard<std::recursive_mutex> guard(stateLock_);
  return gateway_;
}

std::string CVkDevice::GetDHCP() const {
  std::lock_guard<std::recursive_mutex> guard(stateLock_);
  return dhcp_;
}

void CVkDevice::SetIPAddress(const std::string& ip) {
  std::lock_guard<std::recursive_mutex> guard(stateLock_);
  ipAddress_ = ip;
}

void CVkDevice::SetSubNet(const std::string& subnet) {
  std::lock_guard<std::recursive_mutex> guard(stateLock_);
  subnet_ = subnet;
}

void CVkDevice::SetGateway(const std::string& gateway) {
  std::lock_guard<std::recursive_mutex> guard(stateLock_);
  gateway_ = gateway;
}

std::string CVkDevice::GetMACAddress() const {
  std::lock_guard<std::recursive_mutex> guard(stateLock_);
  return mac_;
}

std::string CVkDevice::GetGUID() const {
  std::lock_guard<std::recursive_mutex> guard(stateLock_);
  return guid_;
}

// Gives exactly one entry, even when the address is empty. The address comes from the virtual
// getter, so a subclass that overrides GetIPAddress is respected.
void CVkDevice::GetIPArray(std::vector<std::string>& addresses) const {
  addresses.clear();
  addresses.push_back(GetIPAddress());
}

// Searches the direct children only and returns the first match. The GUIDs are read from a copy of
// the list, without holding this device's lock.
CVkDevicePtr CVkDevice::FindChildByGUID(const std::string& guid) const {
  VK_TRY
    CVkDeviceList children;
    GetChildren(children);
    for (const auto& child : children)
      if (child && child->GetGUID() == guid) return child;
    return nullptr;
  VK_CATCH_RETURN("CVkDevice::FindChildByGUID()", nullptr)
}

int32_t CVkDevice::GetDeviceIndex() const { return discoveryKind_.load(); }

// The GUID stands in as the serial number unless a subclass overrides this. Download records are
// written and looked up with this text, so a change to what it returns cuts a device off from its
// earlier records.
std::string CVkDevice::GetSerialNumber() const { return GetGUID(); }

// --- protocol ------------------------------------------------------------------

std::shared_ptr<VkProtocol::CVkProtocol> CVkDevice::GetProtocol() const {
  std::lock_guard<std::recursive_mutex> guard(stateLock_);
  return protocol_;
}

void CVkDevice::SetProtocol(std::shared_ptr<VkProtocol::CVkProtocol> protocol) {
  std::shared_ptr<VkProtocol::CVkProtocol> old;  // let go after the lock
  std::lock_guard<std::recursive_mutex> guard(stateLock_);
  old.swap(protocol_);
  protocol_ = std::move(protocol);
}

void CVkDevice::DeleteProtocol() {
  std::shared_ptr<VkProtocol::CVkProtocol> old;
  {
    std::lock_guard<std::recursive_mutex> guard(stateLock_);
    old.swap(protocol_);
  }
  old.reset();  // its destructor may close the connection: outside the lock
}

// The transport stays alive (with its protocol) while the caller holds it.
std::shared_ptr<VkCommunication::CVkCommunication> CVkDevice::GetCommunication() const {
  auto protocol = GetProtocol();
  if (!protocol || !protocol->GetCommunication()) return nullptr;
  // The aliasing constructor: the result points at the transport but shares ownership of the
  // protocol, so a caller can go on using the transport after DeleteProtocol has run on another
  // thread.
  return std::shared_ptr<VkCommunication::CVkCommunication>(protocol, protocol->GetCommunication());
}

std::string CVkDevice::GetConnectionDescription() const {
  VK_TRY
    auto transport = GetCommunication();
    return transport ? transport->GetLocalAddress() : std::string();
  VK_CATCH_RETURN("CVkDevice::GetConnectionDescription()", std::string())
}

// Neutral answers for a device that has no connection of its own: connecting and disconnecting do
// nothing and return 0, which is not a failure, and the checks answer 1.
int CVkDevice::Connect() { return 0; }
int CVkDevice::Disconnect() { return 0; }
int CVkDevice::CheckActive() { return 1; }
int CVkDevice::CheckActiveByConnect() { return 1; }
int CVkDevice::IsConnectionValid() { return 1; }
int CVkDevice::ChangeIPAddress(const std::string&, const std::string&, const std::string&, const std::string&, int) {
  return 0;
}

// --- description pane ----------------------------------------------------------

std::string CVkDevice::GetBDXType() const { return {}; }

std::string CVkDevice::GetBDXPath() {
  // The type is device text: one that could lead out of the BDX folder, or
  // holds control characters, names no file, and its description fails to
  // load as a missing one does.
  const std::string type = GetBDXType();
  bool leaves = type == "." || type == "..";
  // The cast to unsigned keeps bytes from 0x80 up, such as those of UTF-8 letters, from being
  // taken as negative and therefore as control characters.
  for (const char c : type)
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) leaves = true;
  std::string path =
      leaves ? std::string() : (CVkWorkSpace::GetInstance()->GetBDXFilesPath() / (type + ".xml")).string();
  std::lock_guard<std::recursive_mutex> guard(stateLock_);
  bdxPath_ = path;
  return path;
}

std::shared_ptr<VkBDXData::CVkBDXPane> CVkDevice::GetBDXPane() {
  VK_TRY
    {
      std::lock_guard<std::mutex> guard(paneLock_);
      if (pane_) return pane_;
    }
    // The pane lock has been released by now, and must be: LoadPane takes it again, and a
    // std::mutex cannot be locked twice by the same thread.
    const std::string path = GetBDXPath();
    // A device without a description type (a control panel) has no
    // description: none is missing, and none is looked for.
    if (GetBDXType().empty()) return nullptr;
    return LoadPane(path, "CVkDevice::GetBDXPane()");
  VK_CATCH_RETURN("CVkDevice::GetBDXPane()", nullptr)
}

bool CVkDevice::HasBDXPane() const {
  std::lock_guard<std::mutex> guard(paneLock_);
  return pane_ != nullptr;
}

// Shares the cache with GetBDXPane, so the first pane loaded wins: once the default pane is in
// place, GetBDXPane returns it too until ReleaseBDXPane is called.
std::shared_ptr<VkBDXData::CVkBDXPane> CVkDevice::LoadDefaultBDXPane() {
  VK_TRY
    {
      std::lock_guard<std::mutex> guard(paneLock_);
      if (pane_) return pane_;
    }
    return LoadPane(CVkWorkSpace::GetInstance()->GetBDXFilesPath() / "DefaultDevice.xml", "CVkDevice::GetBDXPane()");
  VK_CATCH_RETURN("CVkDevice::GetBDXPane()", nullptr)
}

std::shared_ptr<VkBDXData::CVkBDXPane> CVkDevice::LoadPane(const fs::path& file, const char* operation) {
  VK_TRY
    // Type and path come from virtual operations that may ask other devices:
    // they are taken before the pane lock.
    const std::string type = GetBDXType();
    IDeviceServices& services = DeviceServices();
    {
      std::lock_guard<std::mutex> guard(paneLock_);
      if (pane_) return pane_;  // another thread loaded it meanwhile
      // An empty path, which GetBDXPath gives for an unusable type, creates no pane and goes
      // straight to the failure message below.
      auto pane = file.empty() ? nullptr : services.CreateBDXPane(type);
      // The pane is cached only after it has loaded completely, so other threads never get a
      // half-filled one. Loading happens under the pane lock, and a second caller waits and then
      // finds the result. A failure is not remembered: the next request tries the file again.
      if (pane && services.LoadBDXControl(file, *pane)) {
        pane_ = pane;
        return pane_;
      }
    }
    // Reached only on failure and after the pane lock is released. The message is posted, not
    // sent, so this thread does not wait for the window, and without a main frame nothing is
    // reported.
    if (CVkWorkSpace::GetInstance()->GetMainFrame() != 0) {
      platform::HWND alarmPane = services.GetAlarmPaneWindow();
      if (alarmPane != 0) PostDeviceMessage(alarmPane, vkmsg::UM_BDX_FILE_FAILED, GetMainDevice(), 0);
    }
    return nullptr;
  VK_CATCH_RETURN(operation, nullptr)
}

bool CVkDevice::IsMenuPaneVisible() const {
  std::shared_ptr<VkBDXData::CVkBDXPane> pane;
  {
    std::lock_guard<std::mutex> guard(paneLock_);
    pane = pane_;
  }
  return !pane || DeviceServices().GetMenuPaneFlag(*pane) != 0;
}

void CVkDevice::SetMenuPaneVisible(bool visible) {
  std::shared_ptr<VkBDXData::CVkBDXPane> pane;
  {
    std::lock_guard<std::mutex> guard(paneLock_);
    pane = pane_;
  }
  // Without a pane the request is dropped, not kept for a pane that is loaded later.
  if (pane) DeviceServices().SetMenuPaneFlag(*pane, visible ? 1 : 0);
}

// Gives a path only when a pane is already loaded, and does not load one itself.
std::string CVkDevice::GetHelpFilePath() {
  VK_TRY
    {
      std::lock_guard<std::mutex> guard(paneLock_);
      if (!pane_) return {};
    }
    return LookupCardHelpFile(GetBDXType());
  VK_CATCH_RETURN("CVkDevice::GetHelpFilePath()", std::string())
}

// Reads the index file anew on every call, so edits to it take effect at once. An unset or
// unreadable index, or a key with no value, gives an empty text. The path returned is not checked
// for existence.
std::string LookupCardHelpFile(const std::string& key) {
  VK_TRY
    auto* workspace = CVkWorkSpace::GetInstance();
    const std::filesystem::path index = workspace->GetCardHelpFile();
    if (index.empty()) return {};
    std::ifstream in(index, std::ios::binary);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    std::string value = platform::settings::GetStringFromText(text.str(), kHelpSection, key, "");
    // The cut comes before the trim, so leading blanks count towards the 260 bytes.
    if (value.size() > kHelpValueMax) value.resize(kHelpValueMax);
    value = std::string(platform::Trim(value));
    // Joining an empty value would return the help folder itself as if it were a help file.
    if (value.empty()) return {};
    return (workspace->GetHelpPath() / value).string();
  VK_CATCH_RETURN("LookupCardHelpFile()", std::string())
}

// weak_from_this().lock() gives null for a device that no shared_ptr holds, or that is being
// destroyed, where shared_from_this would throw.
CVkDevicePtr CVkDevice::GetMainDevice() { return weak_from_this().lock(); }
VkAlarm::CVkBoardBDXAlarm* CVkDevice::GetBaordBDXAlarm() { return nullptr; }
std::string CVkDevice::GetAutoSaveFilePath() { return {}; }
void CVkDevice::DeviceOnline() {}
void CVkDevice::DeviceOnline(DeviceOfflineNotice) {}
bool CVkDevice::IsMatchedRootItemName(const std::string&) { return true; }
CVkDevicePtr CVkDevice::GetShowParentDevice() { return nullptr; }
bool CVkDevice::IsSystemControllerPair() { return false; }
bool CVkDevice::IsChildOrvikComponent(const CVkDevicePtr&) { return false; }
bool CVkDevice::IsStandaloneItem() { return false; }
bool CVkDevice::IsVirtualController() { return false; }
std::string CVkDevice::GetModelName() const { return {}; }
bool CVkDevice::IsSubEntity() const { return false; }
CVkDevicePtr CVkDevice::GetActiveMember() { return weak_from_this().lock(); }
// Null means that there is no second unit; the record readers below then skip the standby member.
CVkDevicePtr CVkDevice::GetStandbyMember() { return nullptr; }
int32_t CVkDevice::GetSubInfoEntityType() const { return 0; }
bool CVkDevice::GetVersionInfo(std::string&, int) const { return false; }
bool CVkDevice::HasOwnChildren() const { return true; }
void CVkDevice::LoadLocalBDXFile() {}
std::string CVkDevice::GetKeyValue() const { return {}; }

void CVkDevice::OnUSBMemberRemoved() {}

std::string CVkDevice::GetDescriptionInfo() const {
  VK_TRY
    return DeviceServices().GetEntityTypeDescription(GetDeviceType());
  VK_CATCH_RETURN("CVkDevice::GetDescriptionInfo()", std::string())
}

// Pieces are compared as numbers from the left, and the first difference decides: for "1.2" and
// "1.10" the result is 1, because 10 is greater than 2, although plain text order would say
// otherwise.
int CVkDevice::CompareVersion(const std::string& a, const std::string& b) const {
  std::vector<uint32_t> pa = VersionPieces(a), pb = VersionPieces(b);
  // Only the pieces that both texts have are compared, so "1.2" and "1.2.5" count as equal, and an
  // empty text equals any version.
  size_t n = std::min(pa.size(), pb.size());
  for (size_t i = 0; i < n; ++i) {
    if (pb[i] > pa[i]) return 1;
    if (pa[i] > pb[i]) return -1;
  }
  return 0;
}

// --- firmware downloads --------------------------------------------------------

int CVkDevice::DoDownload(const fs::path&, const FLASH_IMAGE_INFO&, bool) { return 0; }

bool CVkDevice::IsDownloadable() { return false; }

// The leading :: picks the free function; without it the call would find this method, which has
// the same name. Returns 1 when the record was written, and 0 after a failure, which is logged.
int CVkDevice::WriteDownloadRecord(const fs::path& imageFile, const FLASH_IMAGE_INFO& header) {
  VK_TRY
    if (::WriteDownloadRecord(CVkWorkSpace::GetInstance()->GetDownloadRecordFile(), static_cast<int>(header.boardType),
                              static_cast<int>(header.imageType), header.version, imageFile.string(),
                              GetSerialNumber()))
      return 1;
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "Failed to write download record");
    return 0;
  VK_CATCH_RETURN("CVkDevice::WriteDownloadRecord()", 0)
}

void CVkDevice::ReadDownloadRecord() {
  VK_TRY
    std::vector<std::string> lines;
    // A file that cannot be opened ends the call silently, whereas a readable file without a
    // matching line leads to the message box at the end.
    if (!ReadLines(CVkWorkSpace::GetInstance()->GetDownloadRecordFile(), lines)) return;
    CVkDevicePtr active = GetActiveMember();
    CVkDevicePtr standby = GetStandbyMember();
    DownloadStatusArray records;
    for (const auto& line : lines) {
      // Each line is tried against both members with that member's own entity type and serial
      // number, so one pass over the file serves a redundant pair. All matches are kept, in file
      // order, marked 1 for active and 0 for standby.
      const std::pair<const CVkDevicePtr*, int32_t> members[] = {{&active, 1}, {&standby, 0}};
      for (const auto& [member, isActive] : members) {
        if (!*member) continue;
        DOWNLOAD_STATUS_INFO info;
        if (::ParseDownloadRecord(line, (*member)->GetSubInfoEntityType(), (*member)->GetSerialNumber(), info.imageType,
                                  info.version, info.path, info.date)) {
          info.isActive = isActive;
          records.push_back(std::move(info));
        }
      }
    }
    if (!records.empty())
      DeviceServices().ShowRevertDownload(records, active, standby, HasOwnChildren());
    else
      UiServices().MessageBox(kNoDownloadRecord, "Vorlign", MB_OK);
  VK_CATCH_VOID("CVkDevice::ReadDownloadRecord()")
}

void CVkDevice::ReadLastUpdateRecord() {
  VK_TRY
    std::vector<std::string> lines;
    if (!ReadLines(CVkWorkSpace::GetInstance()->GetDownloadRecordFile(), lines)) return;
    CVkDevicePtr active = GetActiveMember();
    CVkDevicePtr standby = GetStandbyMember();
    LastUpdateStatusArray activeRecords, standbyRecords;
    for (const auto& line : lines) {
      const std::pair<const CVkDevicePtr*, LastUpdateStatusArray*> members[] = {{&active, &activeRecords},
                                                                                {&standby, &standbyRecords}};
      for (const auto& [member, list] : members) {
        if (!*member) continue;
        LAST_UPDATE_STATUS_INFO info;
        if (!::ParseDownloadRecord(line, (*member)->GetSubInfoEntityType(), (*member)->GetSerialNumber(),
                                   info.imageType, info.version, info.path, info.date))
          continue;
        // The file is chronological: the last line of each image type wins.
        auto same = std::find_if(list->begin(), list->end(),
                                 [&](const LAST_UPDATE_STATUS_INFO& r) { return r.imageType == info.imageType; });
        // Overwriting in place keeps one entry per image type, at the position where the type
        // first appeared: lines for version 1.0 and later 1.2 of the same type leave a single
        // entry with 1.2.
        if (same != list->end())
          *same = std::move(info);
        else
          list->push_back(std::move(info));
      }
    }
    // The active member's list decides whether the window opens; the standby list goes along and
    // may be empty.
    if (!activeRecords.empty())
      DeviceServices().ShowRevertToLastUpdate(activeRecords, standbyRecords, active, standby, HasOwnChildren());
    else
      UiServices().MessageBox(kNoDownloadRecord, "Vorlign", MB_OK);
  VK_CATCH_VOID("CVkDevice::ReadLastUpdateRecord()")
}

// Callers that still hold the old pane keep it alive; only the cached reference is dropped.
void CVkDevice::ReleaseBDXPane() {
  std::lock_guard<std::mutex> g(paneLock_);
  pane_.reset();
}
