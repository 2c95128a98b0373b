// The pair below a small-scale chassis builds and finds the chassis's I/O
// boards.
#include "platform/ByteOrder.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkHASystemcontroller.h"
#include "vorlign/devices/VkP2Controller.h"
#include "vorlign/devices/VkSSSC.h"
#include "vorlign/devices/VkSSSCSubBoard.h"

namespace {

constexpr int kPlainSystemController = 4;
constexpr int kOneBoardClass = 9;
constexpr int kFirstTwoBoardType = 56;

}  // namespace

// The member's entity type picks the case: type 4 or a null member builds nothing, type 9 fills
// one board from the member's sub information, and the other types get a fixed pair of boards.
// Without a CVkSSSC parent no board is built either.
void CVkHASystemcontroller::BuildChassisBoards(const SystemControllerPtr& member) {
  VK_TRY
    if (!member || member->GetP2EntityType() == kPlainSystemController) return;
    P2SubInfoRecord subInfo{};
    member->GetSubInfo(&subInfo);
    P2EntityRecord entity{};
    member->GetEntityRecord(entity);
    auto chassis = std::dynamic_pointer_cast<CVkSSSC>(GetParent());
    if (!chassis) return;
    const std::string ip = chassis->GetIPAddress();

    if (member->GetP2EntityType() == kOneBoardClass) {
      const platform::PayloadReader info(subInfo);
      const int boardId = info.BE16(CVkP2Controller::kSubInfoBoardNumber);
      // Only the low 16 bits of the entity type field make the board type, so 0x00020038 gives
      // 0x38, which is 56.
      const int boardType = static_cast<int>(info.BE32(CVkP2Controller::kSubInfoEntityType) & 0xFFFF);
      std::shared_ptr<CVkSSSCSubBoard> board = chassis->GetFirstSubBoard();
      // An active board is left as it is, so repeated calls do not overwrite it; one that is
      // present but inactive is filled again and reused.
      if (board && board->IsActive()) return;
      const bool created = !board;
      if (created) board = std::make_shared<CVkSSSCSubBoard>();
      board->SetIPAddress(ip);
      board->SetEntityRecord(entity);
      board->SetBoardType(boardType);
      board->SetBoardKey(boardId);
      board->SetActive(true);
      // The board joins the chassis only once its fields are set, so nobody finds a half-filled
      // one there.
      if (created) chassis->AddChildDevice(board);
      return;
    }

    for (int index = 0; index < 2; ++index) {
      const int type = kFirstTwoBoardType + index;
      std::shared_ptr<CVkSSSCSubBoard> board = chassis->GetSubBoard(index);
      const bool created = !board;
      if (created) board = std::make_shared<CVkSSSCSubBoard>();
      board->SetIPAddress(ip);
      board->SetEntityRecord(entity);
      // The type goes in the high byte and board number 1 in the low byte, the layout of BoardKey:
      // type 56 gives 14337, type 57 gives 14593.
      board->SetBoardKey((type << 8) | 1);
      board->SetBoardType(type);
      if (created) chassis->AddChildDevice(board);
    }
  VK_CATCH_VOID("CVkHASystemcontroller::BuildChassisBoards()")
}

CVkDevicePtr CVkHASystemcontroller::FindChassisSubBoard(uint16_t key) const {
  VK_TRY
    auto chassis = std::dynamic_pointer_cast<CVkSSSC>(GetParent());
    return chassis ? chassis->FindSubBoard(key) : nullptr;
  VK_CATCH_RETURN("CVkHASystemcontroller::FindChassisSubBoard()", nullptr)
}
