/*
 * Answers for a chassis by looking through its child devices at the time of each call. Liveness,
 * versions and board records come from the controller pair, while the serial number and the input
 * and output limits come from the controller that the pair reports as active. The I/O boards are
 * picked out of the same child list. No pointer to the pair or a board is kept here, so a changed
 * child list takes effect at the next call, and a chassis without a pair gives empty, zero or
 * false results.
 */
#include "vorlign/devices/VkSSSC.h"

#include <cstring>

#include "platform/Ansi.h"
#include "platform/ByteOrder.h"
#include "vkshared/SSSCStatusTexts.h"
#include "vorlign/core/DeviceDescriptions.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkHASystemcontroller.h"
#include "vorlign/devices/VkP2Controller.h"
#include "vorlign/devices/VkSSSCSubBoard.h"

CVkSSSC::CVkSSSC() { SetDeviceType(DeviceType::SSSC); }

CVkSSSC::~CVkSSSC() = default;

// The first child with the pair's device type decides the result. If that child is of another
// class, the cast gives null and no later child is tried, so callers must check for null.
std::shared_ptr<CVkHASystemcontroller> CVkSSSC::GetHASystemController() const {
  CVkDeviceList children;
  GetChildren(children);
  for (const auto& child : children)
    if (child && child->GetDeviceType() == DeviceType::HASystemController)
      return std::dynamic_pointer_cast<CVkHASystemcontroller>(child);
  return nullptr;
}

std::shared_ptr<CVkSystemController> CVkSSSC::ActiveController() const {
  auto pair = GetHASystemController();
  return pair ? pair->GetActiveSystemController() : nullptr;
}

// Builds a new list on each call, in child order. The shared pointers keep the boards alive while
// the caller uses the list, even if a board leaves the chassis meanwhile.
std::vector<std::shared_ptr<CVkSSSCSubBoard>> CVkSSSC::SubBoards() const {
  CVkDeviceList children;
  GetChildren(children);
  std::vector<std::shared_ptr<CVkSSSCSubBoard>> boards;
  for (const auto& child : children)
    if (child && child->GetDeviceType() == DeviceType::SSSCSubBoard)
      if (auto board = std::dynamic_pointer_cast<CVkSSSCSubBoard>(child)) boards.push_back(board);
  return boards;
}

// --- overrides ---------------------------------------------------------------------

int CVkSSSC::CheckActive() {
  VK_TRY
    auto pair = GetHASystemController();
    return pair ? pair->CheckActive() : 0;
  VK_CATCH_RETURN("CVkSSSC::CheckActive()", 0)
}

int CVkSSSC::CheckActiveBySync() {
  VK_TRY
    auto pair = GetHASystemController();
    return pair ? pair->CheckActiveBySync() : 0;
  VK_CATCH_RETURN("CVkSSSC::CheckActiveBySync()", 0)
}

std::string CVkSSSC::GetBDXType() const { return "SSSC_1.0.0"; }

std::string CVkSSSC::GetAlias() const {
  VK_TRY
    std::string alias = CVkDevice::GetAlias();
    if (!alias.empty()) return alias;
    auto pair = GetHASystemController();
    // Entity type 0 gives no model name, so the empty alias is returned without being stored and a
    // later call tries again.
    if (!pair || pair->GetP2EntityType() == 0) return alias;
    alias = std::string(EntitySubTypeDescription(pair->GetP2EntityType(), pair->GetP2EntitySubtype()));
    // Storing the name makes later calls return at the first check, so the alias does not follow a
    // later change of the entity type.
    const_cast<CVkSSSC*>(this)->SetAlias(alias);
    return alias;
  VK_CATCH_RETURN("CVkSSSC::GetAlias()", std::string())
}

void CVkSSSC::GetIPArray(std::vector<std::string>& addresses) const {
  addresses.clear();
  if (auto pair = GetHASystemController()) pair->GetIPArray(addresses);
}

// The first two parts of the GUID select a direct child, and a longer GUID is handed on whole to
// that child. For "A_3" there is no second underscore, so the head is the whole text and the child
// itself is returned. For "A_3_1" the head is "A_3", and that child searches for "A_3_1". A text
// without an underscore cannot name a child and gives null.
CVkDevicePtr CVkSSSC::FindChildByGUID(const std::string& guid) const {
  VK_TRY
    const size_t first = guid.find('_');
    if (first == std::string::npos) return nullptr;
    const size_t second = guid.find('_', first + 1);
    const std::string head = guid.substr(0, second);
    CVkDeviceList children;
    GetChildren(children);
    for (const auto& child : children) {
      if (!child || child->GetGUID() != head) continue;
      return second == std::string::npos ? child : child->FindChildByGUID(guid);
    }
    return nullptr;
  VK_CATCH_RETURN("CVkSSSC::FindChildByGUID()", nullptr)
}

// The pair's own GUID (its base address): the pair names itself after its
// parent, so asking it here would come back to the chassis.
std::string CVkSSSC::GetGUID() const {
  VK_TRY
    auto pair = GetHASystemController();
    return pair ? pair->GetBaseIP() : std::string();
  VK_CATCH_RETURN("CVkSSSC::GetGUID()", std::string())
}

bool CVkSSSC::GetVersionInfo(std::string& text, int versionId) const {
  auto pair = GetHASystemController();
  return pair && pair->GetVersionInfo(text, versionId);
}

// Unlike GetVersionInfo(), which asks the pair, this asks the active controller, so the serial can
// change when the pair switches over.
std::string CVkSSSC::GetSerialNumber() const {
  VK_TRY
    auto active = ActiveController();
    return active ? active->GetSerialNumber() : std::string();
  VK_CATCH_RETURN("CVkSSSC::GetSerialNumber()", std::string())
}

// Without a pair the request is dropped and the caller gets no sign of it.
void CVkSSSC::SendFlashTransferRequest(const P2FlashTransferRequest& request) {
  if (auto pair = GetHASystemController()) pair->SendFlashTransferRequest(request);
}

// --- the pair ------------------------------------------------------------------------

int CVkSSSC::GetSCEntityType() const {
  auto pair = GetHASystemController();
  return pair ? pair->GetP2EntityType() : 0;
}

int CVkSSSC::GetSCEntitySubtype() const {
  auto pair = GetHASystemController();
  return pair ? pair->GetP2EntitySubtype() : 0;
}

// Works on a copy of the record, so the field is read without holding the controller's lock. The
// bytes are big-endian: 0x00 0x40 gives 64. A result of 0 can mean either a zero field or no
// active controller.
int CVkSSSC::ActiveEntityBE16(size_t offset) const {
  auto active = ActiveController();
  if (!active) return 0;
  P2EntityRecord record{};
  active->GetEntityRecord(record);
  return platform::PayloadReader(record).BE16(offset);
}

int CVkSSSC::GetMaxInputs() const { return ActiveEntityBE16(CVkP2Controller::kChassisInputCount); }
int CVkSSSC::GetMaxOutputs() const { return ActiveEntityBE16(CVkP2Controller::kChassisOutputCount); }

int CVkSSSC::GetBoardCount() const {
  auto pair = GetHASystemController();
  return pair ? pair->GetBoardCount() : 0;
}

std::string CVkSSSC::GetControllerCPLDVersionString() const {
  auto active = ActiveController();
  return active ? active->GetCPLDVersionString() : std::string();
}

// The caller must supply room for 259 bytes. A null pointer is refused before the buffer is
// touched; every later failure leaves the buffer zeroed, because it is cleared first and filled
// only after the status read succeeds.
bool CVkSSSC::GetCPLDVersionString(uint8_t* out) const {
  VK_TRY
    if (out == nullptr) return false;
    std::memset(out, 0, kCPLDVersionSize);
    auto pair = GetHASystemController();
    if (!pair) return false;
    p2_present_subentity_status_data record{};
    if (!pair->GetSubStatusData(1, &record)) return false;
    std::memcpy(out, record.bytes, kCPLDVersionSize);
    return true;
  VK_CATCH_RETURN("CVkSSSC::GetCPLDVersionString()", false)
}

bool CVkSSSC::GetBoardData(p2_present_board_data* out, uint16_t key) const {
  auto pair = GetHASystemController();
  return out != nullptr && pair && pair->GetBoardData(key, out);
}

bool CVkSSSC::GetBoardParameterData(p2_present_board_parameter_data* out, uint16_t key) const {
  auto pair = GetHASystemController();
  return out != nullptr && pair && pair->GetBoardParameterData(key, out);
}

std::string CVkSSSC::GetControllerModelText(int model) { return ssscstatus::ControllerModelText(model); }

// --- boards -------------------------------------------------------------------------

int CVkSSSC::CountSubBoards() const { return static_cast<int>(SubBoards().size()); }

// The index counts boards only, not all children, and is not the board key. With the children
// pair, board, board, index 0 gives the second child. A negative or too large index gives null.
std::shared_ptr<CVkSSSCSubBoard> CVkSSSC::GetSubBoard(int index) const {
  auto boards = SubBoards();
  if (index < 0 || static_cast<size_t>(index) >= boards.size()) return nullptr;
  return boards[static_cast<size_t>(index)];
}

// If two boards share a key, the first in child order wins. A board whose key was not set holds
// -1, so searching for -1 finds such a board.
std::shared_ptr<CVkSSSCSubBoard> CVkSSSC::FindSubBoard(int key) const {
  for (const auto& board : SubBoards())
    if (board->GetBoardKey() == key) return board;
  return nullptr;
}

std::string CVkSSSC::GetOffsetInfo() const {
  auto board = GetFirstSubBoard();
  return board ? board->GetOffsetInfo() : std::string("N/A");
}
