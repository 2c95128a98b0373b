/*
 * Shows an I/O board of a standalone router and supplies its alarm log texts. Show name, type
 * name, number and address come from the board object after a cast, and a device of another class
 * gives an empty text. Tree order follows the board number. Menu, download message, property rows
 * and image matching are left to base class helpers, which receive the device or the cast board.
 */
#include "vorlign/uiinterfaces/VkOrvikSASubBoardUIInterface.h"

#include "vorlign/core/EventCodes.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkDeviceType.h"
#include "vorlign/devices/VkOrvikSASubBoard.h"

namespace orviksasubboardui {

const OrvikUiTable kTable{"CVkOrvikSASubBoardUIInterface",
                          17,
                          17,
                          "",
                          0x10200,
                          1543,
                          false,
                          false,
                          true,
                          24,
                          -1,
                          "_Orvik_Sub_Board",
                          "I/O Card",
                          vkevent::OrvikIOCardDiscovered,
                          {1794},
                          false,
                          "Save_Multiple_OrvikSubBoard"};

}  // namespace orviksasubboardui

CVkOrvikSASubBoardUIInterface::CVkOrvikSASubBoardUIInterface() : CVkOrvikUIInterface(orviksasubboardui::kTable) {}

std::string CVkOrvikSASubBoardUIInterface::GetMenuTreeTitle(const CVkDevicePtr& device) {
  VK_TRY
    return device ? "MenuTree - " + GetDeviceShowName(device) : std::string();
  VK_CATCH_RETURN("CVkOrvikSASubBoardUIInterface::GetMenuTreeTitle()", std::string())
}

// The parent's show name comes first, because a board's own name does not tell which router it
// sits in.
std::string CVkOrvikSASubBoardUIInterface::GetDeviceViewTitle(const CVkDevicePtr& device) {
  if (!device) return {};
  return COrvikUiTools::ShowNameOf(device->GetParent()) + " - " + GetDeviceShowName(device);
}

std::string CVkOrvikSASubBoardUIInterface::GetDeviceShowName(const CVkDevicePtr& device) {
  auto board = std::dynamic_pointer_cast<CVkOrvikSASubBoard>(device);
  return board ? board->GetShowName() : std::string();
}

int CVkOrvikSASubBoardUIInterface::CompareTreeDevItem(const CVkDevicePtr& existing, const CVkDevicePtr& newDevice, int,
                                                      int, int sortOrder) {
  VK_TRY
    if (!existing || !newDevice) return UI_COMPARE_UNDECIDED;
    const int32_t type = newDevice->GetDeviceType();
    int result = UI_COMPARE_UNDECIDED;
    auto known = std::dynamic_pointer_cast<CVkOrvikSASubBoard>(existing);
    auto found = std::dynamic_pointer_cast<CVkOrvikSASubBoard>(newDevice);
    // A controller pair as the new device gets a plain 0, the counterpart of the 1 that the pair's
    // own interface gives for a new board.
    if (type == DeviceType::OrvikSAHAZarn)
      result = 0;
    else if (type == DeviceType::OrvikSASubBoard && known && found)
      result = static_cast<int>(known->GetBoardNumber()) - static_cast<int>(found->GetBoardNumber());
    // The difference of the board numbers gives the order: known board 3 against new board 5 is
    // -2, and Directed then applies the sort order. Types not handled above arrive here as
    // undecided.
    return COrvikUiTools::Directed(result, sortOrder);
  VK_CATCH_RETURN("CVkOrvikSASubBoardUIInterface::CompareTreeDevItem()", UI_COMPARE_UNDECIDED)
}

void CVkOrvikSASubBoardUIInterface::ResetTreeMenuItem(const CVkDevicePtr& device, IVkTreeMenu* menu) {
  ControllerMenu(device, menu);
}

// The log uses the board's type name, not the show name that the tree displays.
std::string CVkOrvikSASubBoardUIInterface::GetAlarmLogName(const CVkDevicePtr& device) {
  auto board = std::dynamic_pointer_cast<CVkOrvikSASubBoard>(device);
  return board ? board->GetBoardTypeName() : std::string();
}

std::string CVkOrvikSASubBoardUIInterface::GetAlarmLogIPAddr(const CVkDevicePtr& device) {
  auto board = std::dynamic_pointer_cast<CVkOrvikSASubBoard>(device);
  if (!board) return {};
  // The log counts boards from 0, so board number 1 ends in "_I/O_0". The cast comes before the
  // subtraction to keep the arithmetic signed; a number of 0 would read -1 and not a huge value.
  return board->GetIPAddress() + "_I/O_" + std::to_string(static_cast<int>(board->GetBoardNumber()) - 1);
}

std::string CVkOrvikSASubBoardUIInterface::GetFPGADownloadAlarmMsg(const CVkDevicePtr& device) {
  return BoardDownloadMessage(device);
}

// The ipItem parameter is unnamed and stays as the caller set it. A failed cast is passed on as a
// null board, so BoardProperties has to deal with that case.
bool CVkOrvikSASubBoardUIInterface::GetDevPropertyItems(const CVkDevicePtr& device, VK_DEV_PROPERTY_GROUP_ARRAY& groups,
                                                        VK_DEV_PROPERTY_ITEM*&) {
  return BoardProperties(std::dynamic_pointer_cast<CVkOrvikSASubBoard>(device), groups, table_.className);
}

// Image type and image kind both count here, unlike for the router itself. An exception is treated
// as no match.
bool CVkOrvikSASubBoardUIInterface::IsMatchedFileType(const CVkDevicePtr& device, int imageType, int imageKind) {
  VK_TRY
    return BoardImageFits(device, imageType, imageKind);
  VK_CATCH_RETURN("CVkOrvikSASubBoardUIInterface::IsMatchedFileType()", false)
}
