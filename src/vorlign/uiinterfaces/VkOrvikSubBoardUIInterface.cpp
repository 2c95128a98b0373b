/*
 * Shows an I/O board of a framed router and words its alarm texts. Whatever places the board is
 * found by walking upwards, from the board to its controller pair and from there to the matrix,
 * and a missing link gives an empty text. Users see port numbers, which are the board numbers less
 * one. Menu, download message, properties and image matching go through helpers of the base class.
 */
#include "vorlign/uiinterfaces/VkOrvikSubBoardUIInterface.h"

#include "vorlign/core/EventCodes.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkOrvikHAPelto.h"
#include "vorlign/devices/VkOrvikMatrix.h"
#include "vorlign/devices/VkOrvikSubBoard.h"

namespace orviksubboardui {

const OrvikUiTable kTable{"CVkOrvikSubBoardUIInterface",
                          17,
                          17,
                          "",
                          0x10200,
                          1543,
                          false,
                          false,
                          false,
                          24,
                          -1,
                          "_Orvik_Sub_Board",
                          "I/O Card",
                          vkevent::OrvikIOCardDiscovered,
                          {1542},
                          false,
                          "Save_Multiple_OrvikSubBoard"};

}  // namespace orviksubboardui

namespace {

// Ports count from 0 and boards from 1, so board number 1 is port 0. The view title, the log
// address and the port error message all use this, which keeps their numbers equal. The cast
// before the subtraction keeps the result signed.
int PortOf(const CVkOrvikSubBoard& board) { return static_cast<int>(board.GetBoardNumber()) - 1; }

}  // namespace

CVkOrvikSubBoardUIInterface::CVkOrvikSubBoardUIInterface() : CVkOrvikUIInterface(orviksubboardui::kTable) {}

std::string CVkOrvikSubBoardUIInterface::GetMenuTreeTitle(const CVkDevicePtr& device) {
  return device ? "MenuTree - " + GetDeviceShowName(device) : std::string();
}

std::string CVkOrvikSubBoardUIInterface::GetDeviceViewTitle(const CVkDevicePtr& device) {
  auto board = std::dynamic_pointer_cast<CVkOrvikSubBoard>(device);
  if (!board) return {};
  const std::string frame = COrvikUiTools::FrameTitle(board->GetHAPelto());
  // An empty frame title is returned as it is, so no title starts with a bare " - Port". With a
  // frame title and board number 4 the text ends in " - Port3".
  return frame.empty() ? frame : frame + " - Port" + std::to_string(PortOf(*board));
}

std::string CVkOrvikSubBoardUIInterface::GetDeviceShowName(const CVkDevicePtr& device) {
  auto board = std::dynamic_pointer_cast<CVkOrvikSubBoard>(device);
  return board ? board->GetShowName() : std::string();
}

int CVkOrvikSubBoardUIInterface::CompareTreeDevItem(const CVkDevicePtr& existing, const CVkDevicePtr& newDevice, int,
                                                    int, int sortOrder) {
  VK_TRY
    auto known = std::dynamic_pointer_cast<CVkOrvikSubBoard>(existing);
    auto found = std::dynamic_pointer_cast<CVkOrvikSubBoard>(newDevice);
    // Coming after the casts does no harm, as casting a null pointer just gives null. The check
    // must stay ahead of the GetDeviceType calls below.
    if (!existing || !newDevice) return UI_COMPARE_UNDECIDED;
    int result = UI_COMPARE_UNDECIDED;
    // Numbers are compared only between boards of the same type: known 2 against new 6 gives -4.
    // Every other pairing stays undecided.
    if (known && found && existing->GetDeviceType() == newDevice->GetDeviceType())
      result = static_cast<int>(known->GetBoardNumber()) - static_cast<int>(found->GetBoardNumber());
    return COrvikUiTools::Directed(result, sortOrder);
  VK_CATCH_RETURN("CVkOrvikSubBoardUIInterface::CompareTreeDevItem()", UI_COMPARE_UNDECIDED)
}

void CVkOrvikSubBoardUIInterface::ResetTreeMenuItem(const CVkDevicePtr& device, IVkTreeMenu* menu) {
  ControllerMenu(device, menu);
}

// Has the board let go of its description pane when the connection ends; devices of another class
// are ignored.
void CVkOrvikSubBoardUIInterface::OnDeviceDisconnect(const CVkDevicePtr& device) {
  if (auto board = std::dynamic_pointer_cast<CVkOrvikSubBoard>(device)) board->ReleaseDescriptionPane();
}

std::string CVkOrvikSubBoardUIInterface::GetAlarmLogName(const CVkDevicePtr& device) {
  auto board = std::dynamic_pointer_cast<CVkOrvikSubBoard>(device);
  return board ? board->GetBoardPortText() : std::string();
}

// Uses the matrix's address, which the boards of all its frames share, so frame and port are added
// to tell them apart. Frame 2 with board number 5 ends in "_Pelto2_Port4".
std::string CVkOrvikSubBoardUIInterface::GetAlarmLogIPAddr(const CVkDevicePtr& device) {
  auto board = std::dynamic_pointer_cast<CVkOrvikSubBoard>(device);
  if (!board) return {};
  auto pair = board->GetHAPelto();
  auto matrix = pair ? pair->GetOrvikMatrix() : nullptr;
  if (!matrix) return {};
  return matrix->GetIPAddress() + "_Pelto" + std::to_string(pair->GetFrameNumber()) + "_Port" +
         std::to_string(PortOf(*board));
}

std::string CVkOrvikSubBoardUIInterface::GetFPGADownloadAlarmMsg(const CVkDevicePtr& device) {
  return BoardDownloadMessage(device);
}

std::string CVkOrvikSubBoardUIInterface::GetPortConfigErrorAlarmMsg(const CVkDevicePtr& device) {
  auto board = std::dynamic_pointer_cast<CVkOrvikSubBoard>(device);
  auto pair = board ? board->GetHAPelto() : nullptr;
  if (!pair) return {};
  const std::string frame =
      pair->GetBaseIPText() + " - " + COrvikUiTools::PeltoWord(pair) + std::to_string(pair->GetFrameNumber());
  // The board needs no check of its own here, because pair can only be non-null if the board was.
  return EventMessage(vkevent::OrvikPortConfigError, {frame, PortOf(*board)});
}

// As ipItem is unnamed, no address row is reported to the caller. The class name from the table
// goes along to the shared helper.
bool CVkOrvikSubBoardUIInterface::GetDevPropertyItems(const CVkDevicePtr& device, VK_DEV_PROPERTY_GROUP_ARRAY& groups,
                                                      VK_DEV_PROPERTY_ITEM*&) {
  return BoardProperties(std::dynamic_pointer_cast<CVkOrvikSubBoard>(device), groups, table_.className);
}

// An exception during the check counts as no match, so the file is not offered for this board.
bool CVkOrvikSubBoardUIInterface::IsMatchedFileType(const CVkDevicePtr& device, int imageType, int imageKind) {
  VK_TRY
    return BoardImageFits(device, imageType, imageKind);
  VK_CATCH_RETURN("CVkOrvikSubBoardUIInterface::IsMatchedFileType()", false)
}
