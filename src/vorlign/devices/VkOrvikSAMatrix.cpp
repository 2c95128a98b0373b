/*
 * Roots the device tree of a standalone router and holds the state scanned from it. Connection,
 * alias and address calls are forwarded to the controller pair, which is looked up among the
 * children on every call; until the pair is attached they answer 0 or an empty text. The matrix's
 * own records, the SFP status and the crosspoints are copied in and out under one mutex, while I/O
 * board records are handed to the board children. The matrix type has to be set before
 * InitSubBoards, since it decides how many boards are created.
 */
#include "vorlign/devices/VkOrvikSAMatrix.h"

#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkDeviceType.h"
#include "vorlign/devices/VkOrvikSAHAZarn.h"
#include "vorlign/devices/VkOrvikSASubBoard.h"
#include "vorlign/devices/VkOrvikSAZarn.h"

CVkOrvikSAMatrix::CVkOrvikSAMatrix() {
  SetDeviceType(DeviceType::OrvikSAMatrix);
  // The base version is named because this class's SetAlias forwards to the pair, and no pair is
  // attached during construction, so the name would be lost.
  CVkP2Device::SetAlias("Orvik Matrix");
}

CVkOrvikSAMatrix::~CVkOrvikSAMatrix() = default;

// --- the pair's operations ------------------------------------------------------------------

int CVkOrvikSAMatrix::Connect() {
  auto pair = GetSAHAZarn();
  return pair ? pair->Connect() : 0;
}

int CVkOrvikSAMatrix::Disconnect() {
  auto pair = GetSAHAZarn();
  return pair ? pair->Disconnect() : 0;
}

int CVkOrvikSAMatrix::CheckActive() {
  auto pair = GetSAHAZarn();
  return pair ? pair->CheckActive() : 0;
}

int CVkOrvikSAMatrix::IsConnectionValid() {
  auto pair = GetSAHAZarn();
  return pair ? pair->IsConnectionValid() : 0;
}

int CVkOrvikSAMatrix::CheckActiveBySync() {
  auto pair = GetSAHAZarn();
  return pair ? pair->CheckActiveBySync() : 0;
}

std::string CVkOrvikSAMatrix::GetAlias() const {
  auto pair = GetSAHAZarn();
  return pair ? pair->GetAlias() : std::string();
}

void CVkOrvikSAMatrix::SetAlias(const std::string& alias) {
  if (auto pair = GetSAHAZarn()) pair->SetAlias(alias);
}

void CVkOrvikSAMatrix::GetIPArray(std::vector<std::string>& addresses) const {
  // Cleared before the lookup, so without a pair the caller gets an empty list and not its old
  // entries.
  addresses.clear();
  if (auto pair = GetSAHAZarn()) pair->GetIPArray(addresses);
}

std::string CVkOrvikSAMatrix::GetIPAddress() const {
  auto pair = GetSAHAZarn();
  return pair ? pair->GetIPAddress() : std::string();
}

// This is the pair's base IP, not the pair's GUID. The I/O boards build their GUIDs from it by
// adding an underscore and their number, so a change here changes theirs too.
std::string CVkOrvikSAMatrix::GetGUID() const {
  auto pair = GetSAHAZarn();
  return pair ? pair->GetBaseIP() : std::string();
}

// The suffix keeps this text different from the pair's own serial number. If the pair's serial is
// empty the result is the bare suffix; it is empty only without a pair.
std::string CVkOrvikSAMatrix::GetSerialNumber() const {
  auto pair = GetSAHAZarn();
  return pair ? pair->GetSerialNumber() + "MatrixFrame" : std::string();
}

// Searches direct children only and returns the first match; null entries are skipped.
CVkDevicePtr CVkOrvikSAMatrix::FindChildByGUID(const std::string& guid) const {
  CVkDeviceList children;
  GetChildren(children);
  for (const auto& child : children)
    if (child && child->GetGUID() == guid) return child;
  return nullptr;
}

// --- tree ----------------------------------------------------------------------------------------

std::shared_ptr<CVkOrvikSAHAZarn> CVkOrvikSAMatrix::GetSAHAZarn() const {
  CVkDeviceList children;
  GetChildren(children);
  for (const auto& child : children)
    if (child && child->GetDeviceType() == DeviceType::OrvikSAHAZarn)
      return std::dynamic_pointer_cast<CVkOrvikSAHAZarn>(child);
  return nullptr;
}

std::shared_ptr<CVkOrvikSASubBoard> CVkOrvikSAMatrix::FindSubBoard(uint16_t number) const {
  CVkDeviceList children;
  GetChildren(children);
  for (const auto& child : children) {
    if (!child || child->GetDeviceType() != DeviceType::OrvikSASubBoard) continue;
    auto board = std::dynamic_pointer_cast<CVkOrvikSASubBoard>(child);
    if (board && board->GetBoardNumber() == number) return board;
  }
  return nullptr;
}

// The count is the active controller's, so it is 0 while the pair has no active member, even if a
// standby exists.
int CVkOrvikSAMatrix::GetInputCount() const {
  auto pair = GetSAHAZarn();
  auto active = pair ? pair->GetActiveZarn() : nullptr;
  return active ? active->GetInputCount() : 0;
}

int CVkOrvikSAMatrix::GetOutputCount() const {
  auto pair = GetSAHAZarn();
  auto active = pair ? pair->GetActiveZarn() : nullptr;
  return active ? active->GetOutputCount() : 0;
}

// Type 0 gives one board, number 2; a nonzero type gives numbers 2 and 3. Repeated calls add only
// the missing numbers and remove none, so going from two boards to one leaves board 3 in the tree.
// The alias is stored only if the pair is already a child.
void CVkOrvikSAMatrix::InitSubBoards() {
  VK_TRY
    // Stored only (pair and controllers); the controller's own alias replaces it.
    SetAlias(GetMatrixType() != 0 ? "Orvik - 128R" : "Orvik - 64D");
    for (int number = 2; number <= GetBoardCount() + 1; ++number) {
      if (FindSubBoard(static_cast<uint16_t>(number))) continue;
      auto board = std::make_shared<CVkOrvikSASubBoard>();
      // The number is set before the board joins the tree, because FindSubBoard identifies boards
      // by it.
      board->SetBoardNumber(static_cast<uint16_t>(number));
      AddChildDevice(board);
    }
  VK_CATCH_VOID("CVkOrvikSAMatrix::InitSubBoards()")
}

void CVkOrvikSAMatrix::SetSubBoardData(uint16_t number, const p2_present_board_data& record) {
  auto board = FindSubBoard(number);
  // A record for a number without a board is dropped; boards are created only by InitSubBoards.
  if (!board) return;
  board->SetActive(true);
  board->SetBoardData(record);
}

// --- records ---------------------------------------------------------------------------------------

p2_present_board_data CVkOrvikSAMatrix::GetBoardData() const {
  std::lock_guard<std::mutex> g(dataLock_);
  return boardData_;
}

void CVkOrvikSAMatrix::SetBoardData(const p2_present_board_data& record) {
  std::lock_guard<std::mutex> g(dataLock_);
  boardData_ = record;
}

p2_present_board_parameter_data CVkOrvikSAMatrix::GetBoardParamData() const {
  std::lock_guard<std::mutex> g(dataLock_);
  return boardParams_;
}

void CVkOrvikSAMatrix::SetBoardParamData(const p2_present_board_parameter_data& record) {
  std::lock_guard<std::mutex> g(dataLock_);
  boardParams_ = record;
}

p2_present_sfp_data CVkOrvikSAMatrix::GetSfpStatus() const {
  std::lock_guard<std::mutex> g(dataLock_);
  return sfp_;
}

void CVkOrvikSAMatrix::SetSfpStatus(const p2_present_sfp_data& block) {
  std::lock_guard<std::mutex> g(dataLock_);
  sfp_ = block;
}

CVkOrvikSAMatrix::SwitchMap CVkOrvikSAMatrix::GetSwitchMap() const {
  std::lock_guard<std::mutex> g(dataLock_);
  return switches_;
}

uint16_t CVkOrvikSAMatrix::GetSwitchInput(uint16_t output) const {
  std::lock_guard<std::mutex> g(dataLock_);
  // Uses find because operator[] would insert an entry, which a const read must not do. An unknown
  // output and one switched to input 0 both answer 0.
  auto it = switches_.find(output);
  return it == switches_.end() ? 0 : it->second;
}

void CVkOrvikSAMatrix::SetSwitch(uint16_t output, uint16_t input) {
  std::lock_guard<std::mutex> g(dataLock_);
  // Adds the output or overwrites its input. No method of the class erases an entry.
  switches_[output] = input;
}
