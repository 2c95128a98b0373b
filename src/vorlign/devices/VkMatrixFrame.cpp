/*
 * Turns what the frame controllers report into a tree of containers and cards, and answers
 * questions about cards, crosspoints and video ports from it. BuildCardTree must come first for
 * the slot cards, because the card data setters fill cards that exist and drop records for others;
 * option and monitor cards are instead made when their first record arrives. Calls about the
 * connection, identity and card sizes look up the controller pair among the children and give
 * zero, an empty string or null while there is none. The port readers all decode the stored video
 * record through PortWords.
 */
#include "vorlign/devices/VkMatrixFrame.h"

#include <algorithm>
#include <iterator>

#include "platform/ByteOrder.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkFrameController.h"
#include "vorlign/devices/VkHAFramecontroller.h"

namespace {

// The containers in the order the card tree is built: kind, alias.
struct ContainerRow {
  int kind;
  const char* alias;
};
// The kind numbers are the ones GetContainer and the card getters pass, and BuildCardTree switches
// on them, so a changed number has to change in all these places. Kind 4 is handled by the default
// branch there.
constexpr ContainerRow kContainers[] = {{1, "Inputs"}, {2, "Outputs"}, {3, "Matrices"}, {4, "Power Supplies"}};

constexpr const char* kForceLockTexts[] = {"Default", "BYP", "Auto", "143", "155", "177",
                                           "270",     "360", "540",  "HD",  "3G"};

constexpr size_t kVideoPortCount = 6;
constexpr size_t kVideoPorts = 12;
// The number of eight-byte port entries that fit in the record behind its 12-byte head; PortWords
// caps the reported port count with it.
constexpr size_t kMaxVideoPorts = (sizeof(p2_video_data) - kVideoPorts) / 8;

// Sets nothing but the board number; parent, active state and data are left to the caller.
template <class Card>
std::shared_ptr<Card> MakeCard(uint16_t board) {
  auto card = std::make_shared<Card>();
  card->SetBoardNumber(board);
  return card;
}

}  // namespace

CVkMatrixFrame::CVkMatrixFrame() { SetDeviceType(DeviceType::MatrixFrame); }

CVkMatrixFrame::~CVkMatrixFrame() = default;

// --- handed to the pair ------------------------------------------------------------------------

int CVkMatrixFrame::Connect() {
  auto pair = GetHAFrameController();
  return pair ? pair->Connect() : 0;
}

int CVkMatrixFrame::Disconnect() {
  auto pair = GetHAFrameController();
  return pair ? pair->Disconnect() : 0;
}

int CVkMatrixFrame::CheckActive() {
  auto pair = GetHAFrameController();
  return pair ? pair->CheckActive() : 0;
}

int CVkMatrixFrame::IsConnectionValid() {
  auto pair = GetHAFrameController();
  return pair ? pair->IsConnectionValid() : 0;
}

std::string CVkMatrixFrame::GetBDXType() const {
  auto pair = GetHAFrameController();
  return pair ? pair->GetBDXType() : std::string();
}

std::shared_ptr<VkBDXData::CVkBDXPane> CVkMatrixFrame::GetBDXPane() {
  auto pair = GetHAFrameController();
  return pair ? pair->GetBDXPane() : nullptr;
}

std::string CVkMatrixFrame::GetAlias() const {
  auto pair = GetHAFrameController();
  return pair ? pair->GetAlias() : std::string();
}

void CVkMatrixFrame::SetAlias(const std::string& alias) {
  if (auto pair = GetHAFrameController()) pair->SetAlias(alias);
}

void CVkMatrixFrame::GetIPArray(std::vector<std::string>& addresses) const {
  if (auto pair = GetHAFrameController()) pair->GetIPArray(addresses);
}

std::string CVkMatrixFrame::GetIPAddress() const {
  auto pair = GetHAFrameController();
  return pair ? pair->GetIPAddress() : std::string();
}

int CVkMatrixFrame::CheckActiveBySync() {
  auto pair = GetHAFrameController();
  return pair ? pair->CheckActiveBySync() : 0;
}

std::string CVkMatrixFrame::GetGUID() const {
  auto pair = GetHAFrameController();
  // The frame's GUID is the pair's base IP, not the pair's own GUID.
  return pair ? pair->GetBaseIP() : std::string();
}

std::string CVkMatrixFrame::GetSerialNumber() const {
  auto pair = GetHAFrameController();
  // The suffix keeps the frame's serial number distinct from that of the pair it is taken from.
  // Without a pair the result is empty, with no suffix.
  return pair ? pair->GetSerialNumber() + "MatrixFrame" : std::string();
}

// Cuts the GUID at its second underscore to find the direct child, then hands the full GUID down.
// For "A_B_C" the child with GUID "A_B" is asked for "A_B_C"; for "A_B" that child itself is the
// answer. A GUID without an underscore matches no child.
CVkDevicePtr CVkMatrixFrame::FindChildByGUID(const std::string& guid) const {
  const size_t first = guid.find('_');
  if (first == std::string::npos) return nullptr;
  const size_t second = guid.find('_', first + 1);
  const std::string prefix = second == std::string::npos ? guid : guid.substr(0, second);
  CVkDeviceList children;
  GetChildren(children);
  for (const auto& child : children) {
    if (!child || child->GetGUID() != prefix) continue;
    // The first child with the prefix decides: if its own search finds nothing, later children are
    // not tried.
    return second == std::string::npos ? child : child->FindChildByGUID(guid);
  }
  return nullptr;
}

// --- navigation -----------------------------------------------------------------------------------

std::shared_ptr<CVkHAFrameController> CVkMatrixFrame::GetHAFrameController() const {
  // The pair is searched for on each call and not cached, so callers test the result every time
  // and keep the pointer for the length of their work.
  CVkDeviceList children;
  GetChildren(children);
  for (const auto& child : children)
    if (child && child->GetDeviceType() == DeviceType::HAFrameController)
      return std::dynamic_pointer_cast<CVkHAFrameController>(child);
  return nullptr;
}

uint16_t CVkMatrixFrame::GetInputCardSize() const {
  auto pair = GetHAFrameController();
  return pair ? pair->GetInputCardSize() : 0;
}

uint16_t CVkMatrixFrame::GetOutputCardSize() const {
  auto pair = GetHAFrameController();
  return pair ? pair->GetOutputCardSize() : 0;
}

uint16_t CVkMatrixFrame::GetMatrixCardSize() const {
  auto pair = GetHAFrameController();
  return pair ? pair->GetMatrixCardSize() : 0;
}

uint16_t CVkMatrixFrame::GetPowerCardSize() const {
  auto pair = GetHAFrameController();
  return pair ? pair->GetPowerCardSize() : 0;
}

std::shared_ptr<CVkFrameControllerSubBoards> CVkMatrixFrame::GetContainer(int kind) const {
  CVkDeviceList children;
  GetChildren(children);
  for (const auto& child : children) {
    // The controller pair is a child of the frame too, so the device type is checked before the
    // cast and the kind.
    if (!child || child->GetDeviceType() != DeviceType::FrameControllerSubBoards) continue;
    auto container = std::dynamic_pointer_cast<CVkFrameControllerSubBoards>(child);
    if (container && container->GetBoardKind() == kind) return container;
  }
  return nullptr;
}

int CVkMatrixFrame::CardCount(int kind) const {
  auto container = GetContainer(kind);
  return container ? container->GetChildCount() : 0;
}

std::shared_ptr<CVkFrameControllerSubBoard> CVkMatrixFrame::FindCard(int kind, uint16_t board) const {
  auto container = GetContainer(kind);
  return container ? container->GetBoard(board) : nullptr;
}

std::shared_ptr<CVkFrameControllerInput> CVkMatrixFrame::GetInputCard(uint16_t board) const {
  // The cast gives null when the card found is of another class, so a null result covers a missing
  // container, a missing board and a wrong card type.
  return std::dynamic_pointer_cast<CVkFrameControllerInput>(FindCard(1, board));
}

std::shared_ptr<CVkFrameControllerOutput> CVkMatrixFrame::GetOutputCard(uint16_t board) const {
  return std::dynamic_pointer_cast<CVkFrameControllerOutput>(FindCard(2, board));
}

std::shared_ptr<CVkFrameControllerMatrix> CVkMatrixFrame::GetMatrixCard(uint16_t board) const {
  return std::dynamic_pointer_cast<CVkFrameControllerMatrix>(FindCard(3, board));
}

std::shared_ptr<CVkFrameControllerPower> CVkMatrixFrame::GetPowerCard(uint16_t board) const {
  return std::dynamic_pointer_cast<CVkFrameControllerPower>(FindCard(4, board));
}

void CVkMatrixFrame::SetCardData(int kind, uint16_t board, const p2_present_board_data& record) {
  auto card = FindCard(kind, board);
  // A record for a card the tree does not hold is dropped without notice.
  if (!card) return;
  // A card's own record makes it active, and RaiseCardRailAlarms looks at active cards only.
  card->SetActive(true);
  card->SetBoardData(record);
}

std::shared_ptr<CVkFrameControllerOutput> CVkMatrixFrame::GetOutputCardOfOutput(uint16_t output) const {
  auto container = GetOutputContainer();
  if (!container) return nullptr;
  CVkDeviceList children;
  container->GetChildren(children);
  for (const auto& child : children) {
    auto card = std::dynamic_pointer_cast<CVkFrameControllerOutput>(child);
    if (!card || !card->HasBoardData()) continue;
    const int offset = card->GetOutputOffset();
    // The offset is the number of the last output before the card, so outputs count from 1: with
    // offset 16 and 16 outputs, the card holds outputs 17 to 32, and 16 belongs to an earlier
    // card.
    if (offset < output && offset + card->GetOutputCount() >= output) return card;
  }
  return nullptr;
}

// The caller must hold the map lock: lookup and insertion have to be one step, or two records for
// the same board could each make a card. A new card does not go through AddChildDevice, so its
// parent is set here.
template <class Card, class Map>
static std::shared_ptr<Card> OwnedCard(Map& map, std::vector<CVkDevicePtr>& owned, uint16_t board,
                                       const CVkDevicePtr& frame) {
  auto it = map.find(board);
  if (it != map.end()) return it->second;
  auto card = MakeCard<Card>(board);
  card->SetActive(true);
  card->SetParent(frame);
  map[board] = card;
  owned.push_back(card);
  return card;
}

void CVkMatrixFrame::SetOutputOptionData(uint16_t board, const p2_present_board_data& record) {
  std::shared_ptr<CVkFrameControllerOutputOption> card;
  {
    std::lock_guard<std::mutex> g(mapLock_);
    // shared_from_this needs the frame to be held by a shared_ptr already, so this cannot be
    // called from its constructor.
    card = OwnedCard<CVkFrameControllerOutputOption>(outputOptionMap_, ownedBoards_, board, shared_from_this());
  }
  // The record is stored after the map lock is released; the local pointer keeps the card alive,
  // and map readers do not wait for the card.
  card->SetBoardData(record);
}

void CVkMatrixFrame::SetOutputMonitorData(uint16_t board, const p2_present_board_data& record) {
  std::shared_ptr<CVkFrameControllerOutputMonitor> card;
  {
    std::lock_guard<std::mutex> g(mapLock_);
    card = OwnedCard<CVkFrameControllerOutputMonitor>(outputMonitorMap_, ownedBoards_, board, shared_from_this());
  }
  card->SetBoardData(record);
}

CVkMatrixFrame::OptionMap CVkMatrixFrame::GetOutputOptionMap() const {
  std::lock_guard<std::mutex> g(mapLock_);
  // The map is copied but the cards in it are shared, so a record stored later shows through a
  // copy taken earlier.
  return outputOptionMap_;
}

CVkMatrixFrame::MonitorMap CVkMatrixFrame::GetOutputMonitorMap() const {
  std::lock_guard<std::mutex> g(mapLock_);
  return outputMonitorMap_;
}

void CVkMatrixFrame::BuildCardTree(const p2_frame_controller_board_data& record) {
  VK_TRY
    std::lock_guard<std::mutex> tree(treeLock_);
    auto pair = GetHAFrameController();
    // Without a pair the frame counts as not redundant, and each matrix slot then gets a primary
    // card.
    const bool redundant = pair && pair->IsSupportRedundantMatrix();
    const platform::PayloadReader slots(record.bytes);
    for (const ContainerRow& row : kContainers) {
      if (auto existing = GetContainer(row.kind)) {
        // A changed slot count is not applied to a known frame.
        existing->SetActive(true);
        continue;
      }
      auto container = std::make_shared<CVkFrameControllerSubBoards>(row.kind);
      container->SetActive(true);
      container->SetAlias(row.alias);
      std::vector<CVkDevicePtr> cards;
      switch (row.kind) {
        case 1:
          // The test for zero ends the loop when the count is 65535: the 16-bit index wraps to 0
          // after the last card and would otherwise stay within the count forever.
          for (uint16_t i = 1, n = slots.BE16(FCOwnRecord::kInputSlots); i <= n && i != 0; ++i)
            cards.push_back(MakeCard<CVkFrameControllerInput>(i));
          break;
        case 2:
          for (uint16_t i = 1, n = slots.BE16(FCOwnRecord::kOutputSlots); i <= n && i != 0; ++i)
            cards.push_back(MakeCard<CVkFrameControllerOutput>(i));
          break;
        case 3: {
          uint16_t n = slots.BE16(FCOwnRecord::kMatrixSlots);
          // With redundancy half of the slots are partners: 8 slots give n = 4, primaries 1 to 4
          // and partners 5 to 8, added in the order 1, 5, 2, 6 and so on.
          if (redundant) n /= 2;
          // The wider index cannot wrap at a count of 65535, so no test for zero is needed here.
          for (uint32_t i = 1; i <= n; ++i) {
            auto primary = MakeCard<CVkFrameControllerMatrix>(static_cast<uint16_t>(i));
            primary->AddStatusBits(P2_STATUS_PRIMARY);
            cards.push_back(primary);
            if (!redundant) continue;
            auto partner = MakeCard<CVkFrameControllerMatrix>(static_cast<uint16_t>(n + i));
            partner->AddStatusBits(P2_STATUS_REDUNDANT);
            cards.push_back(partner);
          }
          break;
        }
        default:
          // The power slot count is a single byte, at most 255, so this index cannot wrap.
          for (uint16_t i = 1, n = record.bytes[FCOwnRecord::kPowerSlots]; i <= n; ++i)
            cards.push_back(MakeCard<CVkFrameControllerPower>(i));
          break;
      }
      // The cards go in before the container joins the frame: GetContainer does not take the tree
      // lock, and a reader could otherwise see a container with some of its cards missing.
      for (const auto& card : cards) container->AddChildDevice(card);
      AddChildDevice(container);
    }
  VK_CATCH_VOID("CVkMatrixFrame::BuildCardTree()")
}

void CVkMatrixFrame::RaiseCardRailAlarms() {
  VK_TRY
    for (int kind : {1, 2, 3}) {
      auto container = GetContainer(kind);
      if (!container) continue;
      CVkDeviceList children;
      container->GetChildren(children);
      for (const auto& child : children) {
        auto card = std::dynamic_pointer_cast<CVkFrameControllerSubBoard>(child);
        // Matrix cards are compared with three good bits (0x70), input and output cards with four
        // (0xF0); power cards are not in the list of kinds at all.
        if (card && card->IsActive()) card->RaiseRailAlarmsSince(kind == 3 ? 0x70 : 0xF0);
      }
    }
  VK_CATCH_VOID("CVkMatrixFrame::RaiseCardRailAlarms()")
}

// --- maps -------------------------------------------------------------------------------------------

FCSwitchMap CVkMatrixFrame::GetSwitchMap() const {
  // One copy shows all crosspoints at the same moment, while separate GetSwitchInput calls may
  // have a change fall between them.
  std::lock_guard<std::mutex> g(mapLock_);
  return switchMap_;
}

uint16_t CVkMatrixFrame::GetSwitchInput(uint16_t output) const {
  std::lock_guard<std::mutex> g(mapLock_);
  // The leading colons reach the free function; without them the lookup would stop at this member
  // of the same name, which takes no map.
  return ::GetSwitchInput(switchMap_, output);
}

void CVkMatrixFrame::SetSwitchInput(uint16_t output, uint16_t input) {
  std::lock_guard<std::mutex> g(mapLock_);
  ::SetSwitchInput(switchMap_, output, input);
}

CMapIdToBool CVkMatrixFrame::GetConfidenceMap() const {
  std::lock_guard<std::mutex> g(mapLock_);
  return confidenceMap_;
}

void CVkMatrixFrame::SetConfidenceFlag(uint16_t id, bool flag) {
  std::lock_guard<std::mutex> g(mapLock_);
  confidenceMap_.SetFlag(id, flag);
}

CMapIdToBool CVkMatrixFrame::GetFanStatusMap() const {
  std::lock_guard<std::mutex> g(mapLock_);
  return fanStatusMap_;
}

void CVkMatrixFrame::SetFanStatus(uint16_t fan, bool good) {
  std::lock_guard<std::mutex> g(mapLock_);
  fanStatusMap_.SetFlag(fan, good);
}

bool CVkMatrixFrame::PortWords(uint16_t card, int port, uint32_t& word1, uint32_t& word2) const {
  p2_video_data record{};
  // GetData returns 0 when the card has a record. On failure the two words stay as the caller set
  // them, so callers test the result first.
  if (videoDataMap_.GetData(card, &record) != 0) return false;
  const platform::PayloadReader r(record.bytes);
  const size_t ports = std::min<size_t>(r.BE16(kVideoPortCount), kMaxVideoPorts);
  if (port < 0 || static_cast<size_t>(port) >= ports) return false;
  // Ports count from 0 and take two words each: port 2 has its first word at byte 12 + 16 = 28 and
  // its second at byte 32.
  word1 = r.BE32(kVideoPorts + 8 * static_cast<size_t>(port));
  word2 = r.BE32(kVideoPorts + 8 * static_cast<size_t>(port) + 4);
  return true;
}

std::string CVkMatrixFrame::GetForceLockText(uint16_t card, int port) const {
  uint32_t w1 = 0, w2 = 0;
  if (!PortWords(card, port, w1, w2)) return FC_TEXT_NA;
  // The word counts from 1: 1 gives "Default", 11 gives "3G", and 0 or anything above 11 gives the
  // not-available text.
  return w1 >= 1 && w1 <= std::size(kForceLockTexts) ? kForceLockTexts[w1 - 1] : FC_TEXT_NA;
}

std::string CVkMatrixFrame::GetAspectText(uint16_t card, int port) const {
  uint32_t w1 = 0, w2 = 0;
  if (!PortWords(card, port, w1, w2)) return FC_TEXT_NA;
  // The top bit of the four flags read from the second word: 0x60000000 means 4:3 with the safe
  // graticule on, and side crop and focus mode off.
  return (w2 & 0x40000000u) != 0 ? "4:3" : "16:9";
}

// False stands both for a flag that is off and for a port without data; a caller that must tell
// them apart can ask GetAspectText, which has a text of its own for missing data.
bool CVkMatrixFrame::IsSafeGraticule(uint16_t card, int port) const {
  uint32_t w1 = 0, w2 = 0;
  return PortWords(card, port, w1, w2) && (w2 & 0x20000000u) != 0;
}

bool CVkMatrixFrame::IsSideCrop(uint16_t card, int port) const {
  uint32_t w1 = 0, w2 = 0;
  return PortWords(card, port, w1, w2) && (w2 & 0x10000000u) != 0;
}

bool CVkMatrixFrame::IsFocusMode(uint16_t card, int port) const {
  uint32_t w1 = 0, w2 = 0;
  // Each flag is tested by itself, so they combine freely: 0x18000000 means side crop and focus
  // mode together, at 16:9.
  return PortWords(card, port, w1, w2) && (w2 & 0x08000000u) != 0;
}
