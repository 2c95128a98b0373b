/*
 * Turns a table of words, keys and flags, fixed at construction, into the answers shared by frame
 * controllers, card containers and cards. The device passed in supplies the names, numbers and
 * addresses, and nothing is kept between calls. The card texts first cast the device to
 * CVkFrameControllerSubBoard, so a null or a device of another class ends in an empty string.
 * GetDevPropertyItems builds the property group and calls the virtual GroupTitle and Rows for its
 * content. Tree comparisons run inside GuardedCompare, which turns an exception into an undecided
 * result.
 */
#include "vorlign/uiinterfaces/VkFrameCtrlFamilyUIInterface.h"

#include <algorithm>

#include "vorlign/core/EventCodes.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkFrameControllerCard.h"
#include "vorlign/devices/VkHAFramecontroller.h"
#include "vorlign/devices/VkMatrixFrame.h"
#include "vorlign/uiinterfaces/VkDeviceUIInterfaceManager.h"

std::string CVkFrameCtrlFamilyUIInterface::ParentShowName(const CVkDevicePtr& device) {
  // The name comes from the interface registered for the parent, so it follows the parent's own
  // naming rule and not this class's.
  CVkDevicePtr parent = device ? device->GetParent() : nullptr;
  return parent ? UIInterfaces().For(parent).Call(&CVkDeviceUIInterface::GetDeviceShowName) : std::string();
}

int CVkFrameCtrlFamilyUIInterface::GuardedCompare(const std::function<int()>& compare) const {
  // Built ahead of VK_TRY because the catch macro still needs the string after the guarded block
  // has been left.
  const std::string method = std::string(table_.className) + "::CompareTreeDevItem()";
  VK_TRY
    return compare();
  VK_CATCH_RETURN(method.c_str(), UI_COMPARE_UNDECIDED)
}

// --- the card rules ---------------------------------------------------------------------------

std::string CVkFrameCtrlFamilyUIInterface::GetMenuTreeTitle(const CVkDevicePtr& device) {
  auto card = std::dynamic_pointer_cast<CVkFrameControllerSubBoard>(device);
  if (!card) return {};
  return "MenuTree - " + table_.word + Number(card->GetBoardNumber());
}

std::string CVkFrameCtrlFamilyUIInterface::GetMenuTreeTypeName(const CVkDevicePtr& device) {
  return device ? table_.typeName : std::string();
}

std::string CVkFrameCtrlFamilyUIInterface::GetDeviceViewTitle(const CVkDevicePtr& device) {
  auto card = std::dynamic_pointer_cast<CVkFrameControllerSubBoard>(device);
  if (!card) return {};
  // The frame is asked of the card itself, not through GetParent() as in ParentShowName. A card
  // without a frame gets no title at all, not one with a gap in front of the dash.
  auto frame = card->GetMatrixFrame();
  if (!frame) return {};
  return UIInterfaces().For(frame).Call(&CVkDeviceUIInterface::GetDeviceShowName) + " - " + table_.word + "[" +
         Number(card->GetBoardNumber()) + "]";
}

std::string CVkFrameCtrlFamilyUIInterface::GetAlarmLogName(const CVkDevicePtr& device) {
  auto card = std::dynamic_pointer_cast<CVkFrameControllerSubBoard>(device);
  return card ? card->GetBoardTypeText() : std::string();
}

std::string CVkFrameCtrlFamilyUIInterface::GetAlarmLogDevID(const CVkDevicePtr& device) {
  return device ? device->GetGUID() : std::string();
}

std::string CVkFrameCtrlFamilyUIInterface::GetAlarmLogIPAddr(const CVkDevicePtr& device) {
  auto card = std::dynamic_pointer_cast<CVkFrameControllerSubBoard>(device);
  // A card is logged under its controller pair's address, made distinct by word and number: input
  // card 3 ends in "_Input_3". A pair that is found implies a valid card, so the later use of card
  // needs no second check.
  auto pair = card ? card->GetHAFrameController() : nullptr;
  if (!pair) return {};
  return pair->GetIPAddress() + "_" + table_.word + "_" + Number(card->GetBoardNumber());
}

std::string CVkFrameCtrlFamilyUIInterface::GetDeviceShowName(const CVkDevicePtr& device) {
  auto card = std::dynamic_pointer_cast<CVkFrameControllerSubBoard>(device);
  return card ? card->GetBoardShowName() : std::string();
}

int CVkFrameCtrlFamilyUIInterface::CompareTreeDevItem(const CVkDevicePtr& existing, const CVkDevicePtr& newDevice, int,
                                                      int, int sortOrder) {
  return GuardedCompare([&] {
    // The null checks must stand first, since the type comparison after them dereferences both
    // devices.
    if (!existing || !newDevice || existing->GetDeviceType() != newDevice->GetDeviceType()) return UI_COMPARE_UNDECIDED;
    // Names only, whatever the tree's sort setting.
    return CompareTreeByAddressOrName(existing, newDevice, 0, 1, sortOrder, nullptr);
  });
}

// --- alarm texts ------------------------------------------------------------------------------------

std::string CVkFrameCtrlFamilyUIInterface::GetDiscoveryDevAlarmMsg(int* eventCode) {
  // Written even when the table has no event, so the caller then receives code 0 together with an
  // empty text.
  if (eventCode != nullptr) *eventCode = table_.discoveryEvent;
  return table_.discoveryEvent != 0 ? EventMessage(table_.discoveryEvent, {}) : std::string();
}

std::string CVkFrameCtrlFamilyUIInterface::GetLoadBDXFailedAlarmMsg(const CVkDevicePtr& device) {
  if (!device) return {};
  return EventMessage(vkevent::NoConfigurationFile, {device->GetBDXType()});
}

std::string CVkFrameCtrlFamilyUIInterface::GetDevConnectAlarmMsg(const CVkDevicePtr&) {
  return table_.connectWord.empty() ? std::string() : EventMessage(vkevent::Connected, {table_.connectWord});
}

std::string CVkFrameCtrlFamilyUIInterface::GetDevDisconnectAlarmMsg(const CVkDevicePtr&) {
  return table_.connectWord.empty() ? std::string() : EventMessage(vkevent::Disconnected, {table_.connectWord});
}

std::string CVkFrameCtrlFamilyUIInterface::GetFPGADownloadAlarmMsg(const CVkDevicePtr& device) {
  if (!device || !table_.fpgaText) return {};
  // The arguments are put in as they are: a "%" in the description stays text.
  return EventMessage(vkevent::BoardDownloadComplete, {device->GetDescriptionInfo(), "%s"});
}

// --- tree ---------------------------------------------------------------------------------------------

void CVkFrameCtrlFamilyUIInterface::ResetTreeMenuItem(const CVkDevicePtr& device, IVkTreeMenu* menu) {
  if (!device || menu == nullptr) return;
  // The revert commands are enabled here but not disabled: for an inactive device they keep
  // whatever state the menu already had. The four commands in the loop below are switched off
  // whether or not the device is active.
  if (table_.revertCommands && device->IsActive()) {
    menu->EnableMenuItem(ID_BOARD_REVERT_DOWNLOAD, true);
    menu->EnableMenuItem(ID_BOARD_REVERT_LAST_UPDATE, true);
  }
  for (uint32_t id : {ID_BOARD_DELETE, ID_BOARD_RESTORE, ID_BOARD_SAVE, ID_BOARD_SAVE_AUTO_RESTORE})
    menu->EnableMenuItem(id, false);
}

bool CVkFrameCtrlFamilyUIInterface::IsDeviceBelongToItem(uint32_t itemKey) {
  // Group keys are those from 0x10000 to 0x1FFFF; a key outside that range is accepted unseen. Key
  // 0x10401 has the low half 0x401, which is 1025, so a table that lists 1025 refuses it, while
  // plain 0x401 passes.
  if (itemKey < 0x10000 || itemKey > 0x1FFFF) return true;
  const auto low = static_cast<uint16_t>(itemKey & 0xFFFF);
  const auto& refused = table_.refusedGroupKeys;
  return std::find(refused.begin(), refused.end(), low) == refused.end();
}

bool CVkFrameCtrlFamilyUIInterface::IsMatchedFileType(const CVkDevicePtr& device, int imageType, int imageKind) {
  if (!IsMatchedImageType(device, imageType)) return false;
  // Without the flag a matching image type is enough. With it, the device must also be a card
  // whose firmware kind equals imageKind, so a failed cast means no match.
  if (!table_.matchFirmwareKind) return true;
  auto card = std::dynamic_pointer_cast<CVkFrameControllerSubBoard>(device);
  return card && card->GetFirmwareKind() == imageKind;
}

// --- properties -----------------------------------------------------------------------------------------

bool CVkFrameCtrlFamilyUIInterface::GetDevPropertyItems(const CVkDevicePtr& device, VK_DEV_PROPERTY_GROUP_ARRAY& groups,
                                                        VK_DEV_PROPERTY_ITEM*& ipItem) {
  // On a null device the caller's groups and ipItem are left as they were; past this point both
  // are reset before being filled.
  if (!device) return false;
  groups.clear();
  ipItem = nullptr;
  auto group = std::make_unique<VK_DEV_PROPERTY_GROUP>();
  group->title = GroupTitle(device);
  group->device = device;
  group->expanded = device->IsPropertiesExpanded() ? 1 : 0;
  // Rows may be empty, for instance when the device is not of the class the derived interface
  // expects. The group is then still added, with its title alone, and the call returns true.
  for (const auto& [name, value] : Rows(device)) {
    VK_DEV_PROPERTY_ITEM item;
    item.name = name;
    item.value = value;
    item.readOnly = 1;
    VK_DEV_PROPERTY_ITEM* added = group->AddItem(FinishPropertyItemColors(item));
    // The row name must equal ipItemName exactly; otherwise ipItem stays null.
    if (!table_.ipItemName.empty() && name == table_.ipItemName) ipItem = added;
  }
  // Moves the pointer and not the group itself, so ipItem still points into the same group. It is
  // usable as long as groups keeps that group.
  groups.push_back(std::move(group));
  return true;
}
