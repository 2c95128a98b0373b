/*
 * Answers the user interface's questions about an I/O board, mostly by way of its parent chassis:
 * ChassisOf finds it, CVkSSSCUIInterface names it, and its records give the port range and board
 * type. A board without such a chassis gets an empty text, the plain board word or a refusal.
 * Nothing is kept between calls, so an answer reflects the chassis at the time of the call.
 */
#include "vorlign/uiinterfaces/VkSSSCSubBoardUIInterface.h"

#include <algorithm>

#include "platform/ByteOrder.h"
#include "vkshared/P2BoardRecords.h"
#include "vkshared/SSSCStatusTexts.h"
#include "vorlign/core/DeviceVocabulary.h"
#include "vorlign/core/EventCodes.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkDeviceType.h"
#include "vorlign/devices/VkHASystemcontroller.h"
#include "vorlign/devices/VkSSSC.h"
#include "vorlign/devices/VkSSSCSubBoard.h"
#include "vorlign/registry/VkDBHarnwell.h"
#include "vorlign/uiinterfaces/VkDeviceUIInterfaceManager.h"
#include "vorlign/uiinterfaces/VkSSSCUIInterface.h"

namespace {

// Board-data record: big-endian 16-bit offsets and counts.
constexpr size_t kInputOffset = P2BoardRecord::kInputStart;
constexpr size_t kOutputOffset = P2BoardRecord::kOutputStart;
constexpr size_t kInputCount = P2BoardRecord::kInputCount;
constexpr size_t kOutputCount = P2BoardRecord::kOutputCount;
// Board-parameter record: the board type.
constexpr size_t kParameterBoardType = 4;

// The boards whose records sit under board number + 1 and name their ranges.
bool IsRangeBoardType(int type) { return type == 56 || type == 57; }

std::string BoardWord() { return std::string(FrameControllerGroupNames[FRAME_CONTROLLER_GROUP_IO_BOARD]); }

}  // namespace

// Gives null for a null board, for one without a parent and for a parent of another class, so a
// caller has one pointer to test.
std::shared_ptr<CVkSSSC> CVkSSSCSubBoardUIInterface::ChassisOf(const CVkDevicePtr& board) {
  return board ? std::dynamic_pointer_cast<CVkSSSC>(board->GetParent()) : nullptr;
}

std::string CVkSSSCSubBoardUIInterface::GetMenuTreeTitle(const CVkDevicePtr& device) {
  VK_TRY
    auto chassis = ChassisOf(device);
    if (!chassis) return {};
    return "MenuTree - " + CVkSSSCUIInterface::GetChassisName(chassis) + " - " + BoardWord();
  VK_CATCH_RETURN("CVkSSSCSubBoardUIInterface::GetMenuTreeTitle()", std::string())
}

std::string CVkSSSCSubBoardUIInterface::GetMenuTreeTypeName(const CVkDevicePtr& device) {
  auto chassis = ChassisOf(device);
  if (!chassis) return {};
  // Without a pair the chassis has no model to name.
  const std::string model = CVkSSSCUIInterface::GetModelDescription(chassis);
  // An empty model empties the whole text; joined regardless, it would start with a blank.
  return model.empty() ? std::string() : model + " " + BoardWord();
}

std::string CVkSSSCSubBoardUIInterface::GetDeviceViewTitle(const CVkDevicePtr& device) {
  VK_TRY
    auto chassis = ChassisOf(device);
    if (!chassis) return BoardWord();
    return CVkSSSCUIInterface::GetChassisName(chassis) + " - " + BoardWord();
  VK_CATCH_RETURN("CVkSSSCSubBoardUIInterface::GetDeviceViewTitle()", std::string())
}

// Boards log under their chassis's alias, while GetAlarmLogDevID gives the board's own GUID, which
// tells boards of one chassis apart.
std::string CVkSSSCSubBoardUIInterface::GetAlarmLogName(const CVkDevicePtr& device) {
  VK_TRY
    auto chassis = ChassisOf(device);
    return chassis ? chassis->GetAlias() : std::string();
  VK_CATCH_RETURN("CVkSSSCSubBoardUIInterface::GetAlarmLogName()", std::string())
}

std::string CVkSSSCSubBoardUIInterface::GetAlarmLogDevID(const CVkDevicePtr& device) {
  return device ? device->GetGUID() : std::string();
}

std::string CVkSSSCSubBoardUIInterface::GetAlarmLogIPAddr(const CVkDevicePtr& device) {
  VK_TRY
    return device ? device->GetIPAddress() : std::string();
  VK_CATCH_RETURN("CVkSSSCSubBoardUIInterface::GetAlarmLogIPAddr()", std::string())
}

std::string CVkSSSCSubBoardUIInterface::GetLoadBDXFailedAlarmMsg(const CVkDevicePtr& device) {
  VK_TRY
    if (!device) return {};
    return EventMessage(vkevent::NoConfigurationFile, {device->GetBDXType()});
  VK_CATCH_RETURN("CVkSSSCSubBoardUIInterface::GetLoadBDXFailedAlarmMsg()", std::string())
}

std::string CVkSSSCSubBoardUIInterface::GetDevConnectAlarmMsg(const CVkDevicePtr&) {
  VK_TRY
    return EventMessage(vkevent::Connected, {"I/O Card"});
  VK_CATCH_RETURN("CVkSSSCSubBoardUIInterface::GetDevConnectAlarmMsg()", std::string())
}

std::string CVkSSSCSubBoardUIInterface::GetDevDisconnectAlarmMsg(const CVkDevicePtr&) {
  VK_TRY
    return EventMessage(vkevent::Disconnected, {"I/O Card"});
  VK_CATCH_RETURN("CVkSSSCSubBoardUIInterface::GetDevDisconnectAlarmMsg()", std::string())
}

void CVkSSSCSubBoardUIInterface::ResetTreeMenuItem(const CVkDevicePtr& device, IVkTreeMenu* menu) {
  VK_TRY
    if (!device || menu == nullptr) return;
    // For an inactive board nothing is written to the revert entries, so they keep the state the
    // menu came with. The four entries below are switched off in either case.
    if (device->IsActive()) {
      menu->EnableMenuItem(ID_BOARD_REVERT_DOWNLOAD, true);
      menu->EnableMenuItem(ID_BOARD_REVERT_LAST_UPDATE, true);
    }
    menu->EnableMenuItem(ID_BOARD_DELETE, false);
    menu->EnableMenuItem(ID_BOARD_RESTORE, false);
    menu->EnableMenuItem(ID_BOARD_SAVE, false);
    menu->EnableMenuItem(ID_BOARD_SAVE_AUTO_RESTORE, false);
  VK_CATCH_VOID("CVkSSSCSubBoardUIInterface::ResetTreeMenuItem()")
}

std::string CVkSSSCSubBoardUIInterface::GetFirstSelDevSaveRestoreFileName(const CVkDevicePtr& device) {
  VK_TRY
    if (!device) return {};
    std::string ip = device->GetIPAddress();
    // The dots become underscores, so the address puts none into the file name.
    std::replace(ip.begin(), ip.end(), '.', '_');
    return "Save_" + ip + "_" + CVkDevice::GetTypeName(DeviceType::SSSCSubBoard);
  VK_CATCH_RETURN("CVkSSSCSubBoardUIInterface::GetFirstSelDevSaveRestoreFileName()", std::string())
}

// The chassis's rule.
bool CVkSSSCSubBoardUIInterface::IsDeviceBelongToItem(uint32_t itemKey) {
  return CVkSSSCUIInterface().IsDeviceBelongToItem(itemKey);
}

std::string CVkSSSCSubBoardUIInterface::GetDeviceTypeInfo(const CVkDevicePtr& device) {
  auto chassis = ChassisOf(device);
  if (!chassis) return {};
  return UIInterfaces().For(chassis).Call(&CVkDeviceUIInterface::GetDeviceShowName);
}

// Adds the port range from the board-data record, whose number depends on the board type: key + 1
// for types 56 and 57, the key itself for others. With key 3, a board of type 56 reads record 4
// and one of type 10 record 3. If the record can't be had, the name is the board word alone.
// CompareTreeDevItem sorts by this text, so changing its form can change the tree's order.
std::string CVkSSSCSubBoardUIInterface::GetDeviceShowName(const CVkDevicePtr& device) {
  auto board = std::dynamic_pointer_cast<CVkSSSCSubBoard>(device);
  auto chassis = ChassisOf(device);
  if (!board || !chassis) return BoardWord();
  const int type = board->GetBoardType();
  const int number = board->GetBoardKey();
  p2_present_board_data record{};
  std::string suffix;
  // Holds the record by reference, so it reads what GetBoardData has filled in by then.
  auto field = [&](size_t offset) { return static_cast<int>(platform::PayloadReader(record.bytes).BE16(offset)); };
  if (IsRangeBoardType(type)) {
    if (chassis->GetBoardData(&record, static_cast<uint16_t>(number + 1))) {
      // Offsets count from 0, shown ports from 1, last port included: offset 16 and count 16 give
      // 16 + 1 = 17 and 16 + 16 = 32, shown as [17-32].
      const int in = field(kInputOffset), out = field(kOutputOffset);
      suffix = " [Melko] In[" + std::to_string(in + 1) + "-" + std::to_string(in + field(kInputCount)) + "] Out[" +
               std::to_string(out + 1) + "-" + std::to_string(out + field(kOutputCount)) + "]";
    }
  } else if (chassis->GetBoardData(&record, static_cast<uint16_t>(number))) {
    // No offsets are read here: the ranges start at port 1, so the count is also the last port.
    suffix = " [Tarvo 3] In[1-" + std::to_string(field(kInputCount)) + "] Out[1-" +
             std::to_string(field(kOutputCount)) + "]";
  }
  return BoardWord() + suffix;
}

// Compares the existing item with the new one; a negative result puts the existing one first. A
// new device is judged if it has the existing one's type or is SCinSSSC; otherwise the order stays
// undecided.
int CVkSSSCSubBoardUIInterface::CompareTreeDevItem(const CVkDevicePtr& existing, const CVkDevicePtr& newDevice,
                                                   int /*treeLevel*/, int /*sortType*/, int sortOrder) {
  VK_TRY
    if (!existing || !newDevice) return UI_COMPARE_UNDECIDED;
    const int32_t type = newDevice->GetDeviceType();
    if (type != existing->GetDeviceType() && type != DeviceType::SCinSSSC) return UI_COMPARE_UNDECIDED;
    int result = -1;  // a controller goes after the boards
    if (type != DeviceType::SCinSSSC) {
      CVkDeviceUIInterfaceManager& manager = UIInterfaces();
      const int r = manager.For(existing)
                        .Call(&CVkDeviceUIInterface::GetDeviceShowName)
                        .compare(manager.For(newDevice).Call(&CVkDeviceUIInterface::GetDeviceShowName));
      // string::compare promises just the sign of its result, so the value is brought down to -1,
      // 0 or 1.
      result = r < 0 ? -1 : (r > 0 ? 1 : 0);
    }
    return sortOrder == 1 ? -result : result;
  VK_CATCH_RETURN("CVkSSSCSubBoardUIInterface::CompareTreeDevItem()", UI_COMPARE_UNDECIDED)
}

// A device that isn't a board gives false and leaves groups untouched. A board has no address row,
// so ipItem isn't written and keeps the caller's value.
bool CVkSSSCSubBoardUIInterface::GetDevPropertyItems(const CVkDevicePtr& device, VK_DEV_PROPERTY_GROUP_ARRAY& groups,
                                                     VK_DEV_PROPERTY_ITEM*& /*ipItem*/) {
  VK_TRY
    auto board = std::dynamic_pointer_cast<CVkSSSCSubBoard>(device);
    if (!board) return false;
    groups.clear();
    auto group = std::make_unique<VK_DEV_PROPERTY_GROUP>();
    group->title = board->GetAlias() + " Properties";
    group->device = board;
    group->expanded = board->IsPropertiesExpanded() ? 1 : 0;
    VK_DEV_PROPERTY_ITEM type;
    type.name = "Type";
    type.value = CVkDBHarnwell::GetBoardEntityTypeDescription(board->GetBoardType());
    type.readOnly = 1;
    group->AddItem(FinishPropertyItemColors(type));
    VK_DEV_PROPERTY_ITEM range;
    range.name = "I/O Range";
    range.value = board->GetOffsetInfo();
    range.readOnly = 1;
    group->AddItem(FinishPropertyItemColors(range));
    // Added once complete, so an exception while the rows are built leaves groups empty and not
    // with half a group.
    groups.push_back(std::move(group));
    return true;
  VK_CATCH_RETURN("CVkSSSCSubBoardUIInterface::GetDevPropertyItems()", true)
}

// An image fits when the chassis's pair has entity class kSaltor1500, the image is of type 56 or
// 57 and kind 60, and the board's parameter record names type 56 or 57. The two types needn't be
// equal: an image of type 56 also fits a board of type 57. A missing board, chassis, pair or
// record means no match.
bool CVkSSSCSubBoardUIInterface::IsMatchedFileType(const CVkDevicePtr& device, int imageType, int imageKind) {
  auto board = std::dynamic_pointer_cast<CVkSSSCSubBoard>(device);
  auto chassis = ChassisOf(device);
  if (!board || !chassis) return false;
  auto pair = chassis->GetHASystemController();
  if (!pair || pair->GetEntityClass() != ssscstatus::kSaltor1500) return false;
  if (!IsRangeBoardType(imageType) || imageKind != 60) return false;
  p2_present_board_parameter_data parameters{};
  if (!chassis->GetBoardParameterData(&parameters, static_cast<uint16_t>(board->GetBoardKey() + 1))) return false;
  // Two bytes from offset 4, high byte first: 0x00 0x39 is 57, which fits.
  return IsRangeBoardType(platform::PayloadReader(parameters.bytes).BE16(kParameterBoardType));
}
