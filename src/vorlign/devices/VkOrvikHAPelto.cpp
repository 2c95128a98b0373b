/*
 * Answers for one frame by asking the two Pelto children found below the node. Which child is
 * primary follows from the controller position of its Zarn pair, not from child order, and the
 * active and standby roles are then derived from that and from the online flags. Frame number,
 * output range, base address and GUID are computed from the Pelto's output offset and block size
 * at each call. Board records are read from one chosen Pelto but written to both, while requests
 * go to online members. CheckActive ties this together by testing both members and recording a
 * lost standby.
 */
#include "vorlign/devices/VkOrvikHAPelto.h"

#include "platform/ByteOrder.h"
#include "platform/Net.h"
#include "vkshared/messages.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/DeviceUiCalls.h"
#include "vorlign/devices/OrvikAddress.h"
#include "vorlign/devices/VkOrvikHAZarn.h"
#include "vorlign/devices/VkOrvikMatrix.h"
#include "vorlign/devices/VkOrvikPelto.h"
#include "vorlign/devices/VkOrvikSubBoard.h"
#include "vorlign/devices/VkOrvikSubBoards.h"

namespace {

// Null is accepted and gives false, so callers may pass children unchecked. Both Pelto device
// types count as members.
bool IsPeltoType(const CVkDevicePtr& d) {
  return d && (d->GetDeviceType() == DeviceType::OrvikPelto || d->GetDeviceType() == DeviceType::OrvikEPelto);
}

// Bit 0x04 of record byte 1,313: the board's path runs through the redundant Pelto.
constexpr size_t kPathByte = 1313;
constexpr uint8_t kPathBit = 0x04;

// The flag word is read in big-endian order, so the test gives the same answer on any host byte
// order.
bool IsPresent(const p2_present_board_data& r) {
  return (platform::PayloadReader(r.bytes).BE32(P2BoardRecord::kFlags) & P2BoardRecord::kFlagPresent) != 0;
}
// A byte value of 0x06 gives 0x06 & 0x04 = 0x04, so true; 0x03 gives 0, so false.
bool PathBit(const p2_present_board_data& r) { return (r.bytes[kPathByte] & kPathBit) != 0; }

}  // namespace

CVkOrvikHAPelto::CVkOrvikHAPelto() {
  SetDeviceType(DeviceType::OrvikHAPelto);
  SetAlias("Pelto");
}

CVkOrvikHAPelto::~CVkOrvikHAPelto() = default;

// --- members ---------------------------------------------------------------------------------

std::vector<CVkOrvikHAPelto::PeltoPtr> CVkOrvikHAPelto::Peltos() const {
  // Rebuilt from the child list at each call, so a member that was added or removed counts at
  // once. The shared pointers keep the Peltos alive while a caller walks the result.
  std::vector<PeltoPtr> peltos;
  CVkDeviceList children;
  GetChildren(children);
  for (const auto& child : children)
    if (IsPeltoType(child))
      if (auto p = std::dynamic_pointer_cast<CVkOrvikPelto>(child)) peltos.push_back(p);
  return peltos;
}

CVkOrvikHAPelto::ControllerPtr CVkOrvikHAPelto::GetPrimaryController() const {
  VK_TRY
    for (const auto& p : Peltos()) {
      // The lower half of the controller positions belongs to the primary Pelto: with a maximum of
      // 8, a Zarn pair at offset 2 is below 4 and marks its Pelto as primary, one at offset 6 does
      // not. A Pelto without a Zarn pair is skipped, so it cannot be primary.
      auto zarnPair = p->GetHAZarn();
      if (zarnPair && zarnPair->GetControllerOffset() < p->GetMAXControllerCount() / 2) return p;
    }
    return nullptr;
  VK_CATCH_RETURN("CVkOrvikHAPelto::GetPrimaryController()", nullptr)
}

// Asks the Pelto itself instead of comparing offsets as GetPrimaryController does. Null when no
// child reports itself redundant.
CVkOrvikHAPelto::ControllerPtr CVkOrvikHAPelto::GetRedundantController() const {
  VK_TRY
    for (const auto& p : Peltos())
      if (p->IsRedundantPelto()) return p;
    return nullptr;
  VK_CATCH_RETURN("CVkOrvikHAPelto::GetRedundantController()", nullptr)
}

CVkOrvikHAPelto::ControllerPtr CVkOrvikHAPelto::GetActiveController() const {
  VK_TRY
    // A member that is offline while the pair is online is passed over.
    auto usable = [this](const ControllerPtr& m) { return m && !(IsActive() && !m->IsActive()); };
    // The primary wins whenever it is usable, so the redundant member is active only while the
    // primary is missing or passed over. While the pair itself is offline, an offline member is
    // usable too, which still gives callers a member to ask. Null means that neither can be used.
    if (ControllerPtr primary = GetPrimaryController(); usable(primary)) return primary;
    if (ControllerPtr redundant = GetRedundantController(); usable(redundant)) return redundant;
    return nullptr;
  VK_CATCH_RETURN("CVkOrvikHAPelto::GetActiveController()", nullptr)
}

CVkOrvikHAPelto::ControllerPtr CVkOrvikHAPelto::GetStandbyController() const {
  VK_TRY
    ControllerPtr active = GetActiveController();
    // The standby is defined as the other member, so without an active one there is no standby
    // either. The result is also null when the active member has no partner; it may well be
    // offline, which CheckActive relies on to find it again.
    if (!active) return nullptr;
    ControllerPtr primary = GetPrimaryController();
    ControllerPtr redundant = GetRedundantController();
    if (active == primary) return redundant;
    if (active == redundant) return primary;
    return nullptr;
  VK_CATCH_RETURN("CVkOrvikHAPelto::GetStandbyController()", nullptr)
}

CVkOrvikHAPelto::PeltoPtr CVkOrvikHAPelto::GetPrimaryPelto() const {
  // The typed getters below cast the result of the controller lookups, so the choice of role is
  // made in one place. A null controller stays null through the cast.
  return std::dynamic_pointer_cast<CVkOrvikPelto>(GetPrimaryController());
}
CVkOrvikHAPelto::PeltoPtr CVkOrvikHAPelto::GetRedundantPelto() const {
  return std::dynamic_pointer_cast<CVkOrvikPelto>(GetRedundantController());
}
CVkOrvikHAPelto::PeltoPtr CVkOrvikHAPelto::GetActivePelto() const {
  return std::dynamic_pointer_cast<CVkOrvikPelto>(GetActiveController());
}
CVkOrvikHAPelto::PeltoPtr CVkOrvikHAPelto::GetStandbyPelto() const {
  return std::dynamic_pointer_cast<CVkOrvikPelto>(GetStandbyController());
}

// --- derived quantities ------------------------------------------------------------------------

int CVkOrvikHAPelto::GetMAXControllerCount() const {
  VK_TRY
    auto peltos = Peltos();
    // Read from the first Pelto in child order, whichever role it has. The role lookup cannot be
    // used here, because it needs a member's maximum itself.
    return peltos.empty() ? 0 : peltos.front()->GetMAXControllerCount();
  VK_CATCH_RETURN("CVkOrvikHAPelto::GetMAXControllerCount()", 0)
}

int CVkOrvikHAPelto::GetPeltoIOBlockSize() const {
  // The primary is asked first and the redundant Pelto stands in when there is none.
  // GetOutputOffset uses the same order, so block size and offset come from the same member.
  if (auto p = GetPrimaryPelto()) return p->GetIOBlockSize();
  if (auto r = GetRedundantPelto()) return r->GetIOBlockSize();
  return 0;
}

int CVkOrvikHAPelto::GetOutputOffset() const {
  if (auto p = GetPrimaryPelto()) return p->GetOutputOffset();
  if (auto r = GetRedundantPelto()) return r->GetOutputOffset();
  return 0;
}

// Without a Pelto member (block size 0) nothing is divided: frame 0, empty texts.
int CVkOrvikHAPelto::GetFrameNumber() const {
  // With a block size of 256 and an output offset of 512 the result is 512 / 256 + 1 = 3. Frame
  // numbers therefore start at 1 and 0 is left for a pair without a Pelto.
  const int block = GetPeltoIOBlockSize();
  return block == 0 ? 0 : GetOutputOffset() / block + 1;
}

std::string CVkOrvikHAPelto::GetIORangeText() const {
  const int block = GetPeltoIOBlockSize();
  if (block == 0) return std::string();
  // Integer division gives the zero-based frame index. Block 256 and offset 512 give n = 2 and the
  // text "513 - 768"; outputs are shown counted from 1.
  const int n = GetOutputOffset() / block;
  return std::to_string(n * block + 1) + " - " + std::to_string((n + 1) * block);
}

std::string CVkOrvikHAPelto::GetBaseIPText() const {
  const int block = GetPeltoIOBlockSize();
  if (block == 0) return std::string();
  // Frames lie two addresses apart, so the zero-based index is taken off twice. For the third
  // frame the index is 2 and the shift is -4: a last number of 14 leads back to 10, that of the
  // first frame.
  return platform::net::ShiftLastNumber(GetIPAddress(), -2 * (GetOutputOffset() / block));
}

// The parent's GUID plus the frame number, so it changes when the output offset or block size does
// and should not be kept as a lasting key. It is empty before a parent is set. FindChildByGUID in
// the matrix compares against this text.
std::string CVkOrvikHAPelto::GetGUID() const {
  CVkDevicePtr parent = GetParent();
  if (!parent) return std::string();
  return parent->GetGUID() + "_" + std::to_string(GetFrameNumber());
}

std::string CVkOrvikHAPelto::GetIPAddress() const { return CVkDevice::GetIPAddress(); }

std::shared_ptr<CVkOrvikMatrix> CVkOrvikHAPelto::GetOrvikMatrix() const {
  return std::dynamic_pointer_cast<CVkOrvikMatrix>(GetParent());
}

int CVkOrvikHAPelto::IsEnhancedMatrix() const {
  auto matrix = GetOrvikMatrix();
  return matrix ? matrix->IsEnhanced() : 0;
}

std::shared_ptr<CVkOrvikSubBoards> CVkOrvikHAPelto::GetSubBoards() const {
  CVkDeviceList children;
  GetChildren(children);
  for (const auto& child : children)
    if (child && child->GetDeviceType() == DeviceType::OrvikSubBoards)
      return std::dynamic_pointer_cast<CVkOrvikSubBoards>(child);
  return nullptr;
}

std::shared_ptr<CVkOrvikHAZarn> CVkOrvikHAPelto::GetHAZarn(int controllerIndex) const {
  // With a maximum of 8, indexes 0 to 3 lead to the primary Pelto and 4 to 7 to the redundant one.
  // The index selects the half, not the single controller. Null when that Pelto or its Zarn pair
  // is absent.
  auto pelto = controllerIndex < GetMAXControllerCount() / 2 ? GetPrimaryPelto() : GetRedundantPelto();
  return pelto ? pelto->GetHAZarn() : nullptr;
}

void CVkOrvikHAPelto::GetIPArray(std::vector<std::string>& addresses) const {
  VK_TRY
    for (auto pelto : {GetPrimaryPelto(), GetRedundantPelto()}) {
      auto zarnPair = pelto ? pelto->GetHAZarn() : nullptr;
      if (!zarnPair) continue;
      // Collected in a separate list so that what the caller already has in addresses is kept,
      // whatever the Zarn pair does with its argument. The matrix depends on this appending when
      // it gathers several frames.
      std::vector<std::string> mine;
      zarnPair->GetIPArray(mine);
      addresses.insert(addresses.end(), mine.begin(), mine.end());
    }
  VK_CATCH_VOID("CVkOrvikHAPelto::GetIPArray()")
}

CVkDevicePtr CVkOrvikHAPelto::FindChildByGUID(const std::string& guid) const {
  // GUIDs grow by one underscore part per level, and a direct child here has two underscores. For
  // "A_3_1_0" the third underscore cuts the prefix "A_3_1"; the child with that GUID gets the full
  // text and searches on. "A_3_1" itself returns the child, and "A_3" is rejected.
  VK_TRY
    if (orvik::NthUnderscore(guid, 2) == std::string::npos) return nullptr;
    const size_t third = orvik::NthUnderscore(guid, 3);
    const std::string prefix = third == std::string::npos ? guid : guid.substr(0, third);
    CVkDeviceList children;
    GetChildren(children);
    for (const auto& child : children) {
      if (!child || child->GetGUID() != prefix) continue;
      return third == std::string::npos ? child : child->FindChildByGUID(guid);
    }
    return nullptr;
  VK_CATCH_RETURN("CVkOrvikHAPelto::FindChildByGUID()", nullptr)
}

// --- board records -----------------------------------------------------------------------------------

CVkOrvikHAPelto::PeltoPtr CVkOrvikHAPelto::GetPeltoForBoard(uint16_t board) const {
  // The primary's record decides first: present with the path bit clear means the primary.
  // Otherwise the redundant Pelto is taken if its own record shows the board present with the bit
  // set. When neither record settles it the primary remains the default, while a missing primary
  // or a failed read from it falls back to the redundant Pelto, which may be null.
  VK_TRY
    PeltoPtr P = GetPrimaryPelto();
    PeltoPtr R = GetRedundantPelto();
    if (!P) return R;
    p2_present_board_data p{}, r{};
    if (P->GetBoardData(board, &p) != 0) return R;
    if (IsPresent(p) && !PathBit(p)) return P;
    if (!R || R->GetBoardData(board, &r) != 0) return P;
    return IsPresent(r) && PathBit(r) ? R : P;
  VK_CATCH_RETURN("CVkOrvikHAPelto::GetPeltoForBoard()", nullptr)
}

int CVkOrvikHAPelto::GetBoardData(uint16_t board, p2_present_board_data* out) const {
  PeltoPtr pelto = GetPeltoForBoard(board);
  return pelto ? pelto->GetBoardData(board, out) : -1;
}

int CVkOrvikHAPelto::GetBoardParamData(uint16_t board, p2_present_board_parameter_data* out) const {
  // The choice rests on the board record, not on the parameter record, so both kinds of data for a
  // board are read from the same Pelto. The result is -1 when there is no Pelto to ask.
  PeltoPtr pelto = GetPeltoForBoard(board);
  return pelto ? pelto->GetBoardParamData(board, out) : -1;
}

// Stores the record in both members, online or not, so that GetPeltoForBoard may pick either one
// afterwards. The fetch and send methods below differ: they go through OnlineMembers and skip a
// member that is offline.
void CVkOrvikHAPelto::SetAllPeltoBoardData(uint16_t board, const p2_present_board_data& record) {
  for (auto pelto : {GetPrimaryPelto(), GetRedundantPelto()})
    if (pelto) pelto->SetBoardData(board, record);
}

void CVkOrvikHAPelto::SetAllPeltoBoardParamData(uint16_t board, const p2_present_board_parameter_data& record) {
  for (auto pelto : {GetPrimaryPelto(), GetRedundantPelto()})
    if (pelto) pelto->SetBoardParamData(board, record);
}

std::vector<CVkOrvikHAPelto::PeltoPtr> CVkOrvikHAPelto::OnlineMembers() const {
  std::vector<PeltoPtr> members;
  for (auto pelto : {GetPrimaryPelto(), GetRedundantPelto()})
    if (pelto && pelto->IsActive()) members.push_back(pelto);
  return members;
}

void CVkOrvikHAPelto::FetchAllPeltoBoardData() {
  for (const auto& pelto : OnlineMembers()) pelto->FetchOwnBoardData();
}

void CVkOrvikHAPelto::SendSetOrvikMatrixConfiguration(const p2_present_orvik_matrix_configuration& configuration) {
  for (const auto& pelto : OnlineMembers()) pelto->SendSetOrvikMatrixConfiguration(configuration);
}

void CVkOrvikHAPelto::SendSetBoardParameterData(const p2_present_board_parameter_data& record) {
  for (const auto& pelto : OnlineMembers()) pelto->SendSetBoardParameterData(record);
}

void CVkOrvikHAPelto::FetchOrvikMtxConfiguration(int redundant) {
  // Any nonzero value selects the redundant Pelto. Nothing is requested when that member is
  // missing or offline, and the other one is not tried instead.
  PeltoPtr pelto = redundant ? GetRedundantPelto() : GetPrimaryPelto();
  if (pelto && pelto->IsActive()) pelto->FetchOrvikMtxConfiguration();
}

void CVkOrvikHAPelto::InitSubBoards() {
  VK_TRY
    if (GetSubBoards()) return;
    auto boards = std::make_shared<CVkOrvikSubBoards>();
    boards->SetAlias("I/O Ports");
    AddChildDevice(boards);
    boards->SetParent(shared_from_this());
    const int count = GetBoardCount();
    // Board numbers start at 2, so the upper bound is count + 1: a count of 3 creates boards 2, 3
    // and 4.
    for (int number = 2; number <= count + 1; ++number) {
      if (boards->GetBoard(static_cast<uint16_t>(number))) continue;
      auto board = std::make_shared<CVkOrvikSubBoard>();
      board->SetEnhanced(IsEnhancedMatrix());
      board->SetBoardNumber(static_cast<uint16_t>(number));
      boards->AddChildDevice(board);
      board->SetParent(boards);
    }
  VK_CATCH_VOID("CVkOrvikHAPelto::InitSubBoards()")
}

int CVkOrvikHAPelto::Serialize(corvane::Archive& archive) {
  // One online member is enough, the primary if possible. 0 is returned when neither is online.
  for (auto pelto : {GetPrimaryPelto(), GetRedundantPelto()})
    if (pelto && pelto->IsActive()) return pelto->Serialize(archive);
  return 0;
}

// --- connection check -------------------------------------------------------------------------------------

int CVkOrvikHAPelto::CheckActive() {
  VK_TRY
    ControllerPtr active = GetActiveController();
    ControllerPtr standby = GetStandbyController();
    int result = 0;
    if (active && active->IsActive()) {
      result = active->CheckActive();
      active->SetActive(result != 0);
    }
    if (!standby) return result;
    if (standby->IsActive()) {
      const int answer = standby->CheckActive();
      // A silent standby is taken offline here, and the pair is refreshed to show the role change.
      // The active member gets no such treatment: its online flag follows its answer, and the
      // return value tells the caller.
      if (answer == 0) {
        const std::string ip = standby->GetIPAddress();
        CLogFile::GetInstance()->WriteLog(3, "Ping IP: %s failed.", ip.c_str());
        CLogFile::GetInstance()->WriteLog(3, "Device %s is offline.", ip.c_str());
        standby->Disconnect();
        standby->SetActive(false);
        standby->SetDiscovered(false);
        PostToMainFrame(vkmsg::UM_DEVICE_DISCONNECT, standby);
        // The flag and the time start the rediscovery window that later checks test further down.
        standby->SetDisconnected(true);
        standby->SetDisconnectTime(Now());
        PostToMainFrame(vkmsg::UM_P2_REQUEST_PING_FAILED, standby);
        PostP2Refresh(shared_from_this(), P2_REFRESH_ROLE_CHANGE, 0, 0);
      }
      return active ? result : answer;
    }
    // Reached while the standby is offline. Discovery is repeated at each check until
    // kRediscoveryWindow has passed since the disconnect, and not at all during an address
    // conflict.
    if (standby->IsDisconnected() && !standby->IsIPConflict() &&
        Now() - standby->GetDisconnectTime() <= kRediscoveryWindow)
      DeviceUiCalls().SendDiscoveryPackge(standby);
    return result;
  VK_CATCH_RETURN("CVkOrvikHAPelto::CheckActive()", 0)
}
