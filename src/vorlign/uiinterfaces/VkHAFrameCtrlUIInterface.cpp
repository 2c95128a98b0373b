/*
 * Supplies the user interface with the titles, alarm texts, menu state, tree order and property
 * rows of a frame-controller pair. The texts are joined from a fixed show name and the show name
 * of the parent, which is asked of the parent's own UI class through UIInterfaces(). The property
 * builder takes a device of any class and casts it to the pair class; when the cast fails, the
 * rows that need a pair show empty text, False or 0. These methods keep nothing between calls, so
 * they need no order among themselves.
 */
#include "vorlign/uiinterfaces/VkHAFrameCtrlUIInterface.h"

#include "vorlign/core/EventCodes.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkDeviceType.h"
#include "vorlign/devices/VkFrameController.h"
#include "vorlign/devices/VkHAFramecontroller.h"
#include "vorlign/registry/VkDBHarnwell.h"
#include "vorlign/uiinterfaces/VkDeviceUIInterfaceManager.h"

namespace {

// GetDeviceShowName in the header returns the same words from a literal of its own, so a change of
// wording has to be made in both places.
constexpr const char* kPairWord = "Osvar Frame Controller";

}  // namespace

std::string CVkHAFrameCtrlUIInterface::GetDeviceViewTitle(const CVkDevicePtr& device) {
  if (!device) return {};
  // Under a parent shown as "X" the title reads "X - Osvar Frame Controller".
  return UIInterfaces().For(device->GetParent()).Call(&CVkDeviceUIInterface::GetDeviceShowName) + " - " +
         GetDeviceShowName(device);
}

std::string CVkHAFrameCtrlUIInterface::GetDiscoveryDevAlarmMsg(int* eventCode) {
  // A caller that wants only the text may pass null. The code handed out is the one the text is
  // built from, so both name the same event.
  if (eventCode != nullptr) *eventCode = vkevent::FrameControllerDiscovered;
  return EventMessage(vkevent::FrameControllerDiscovered, {});
}

std::string CVkHAFrameCtrlUIInterface::GetDevConnectAlarmMsg(const CVkDevicePtr&) {
  return EventMessage(vkevent::Connected, {kPairWord});
}

std::string CVkHAFrameCtrlUIInterface::GetDevDisconnectAlarmMsg(const CVkDevicePtr&) {
  return EventMessage(vkevent::Disconnected, {kPairWord});
}

void CVkHAFrameCtrlUIInterface::ResetTreeMenuItem(const CVkDevicePtr& device, IVkTreeMenu* menu) {
  if (!device || menu == nullptr) return;
  // These entries are switched off whatever state the pair is in. Nothing is enabled here, so
  // other entries keep the state the caller gave them.
  for (uint32_t id : {ID_BOARD_DELETE, ID_BOARD_REVERT_DOWNLOAD, ID_BOARD_REVERT_LAST_UPDATE, ID_BOARD_RESTORE,
                      ID_BOARD_SAVE, ID_BOARD_SAVE_AUTO_RESTORE})
    menu->EnableMenuItem(id, false);
}

std::string CVkHAFrameCtrlUIInterface::GetDeviceTypeInfo(const CVkDevicePtr& device) {
  // A missing device and a device without a parent both end as a null parent, so the one test
  // below covers both.
  CVkDevicePtr parent = device ? device->GetParent() : nullptr;
  return parent ? UIInterfaces().For(parent).Call(&CVkDeviceUIInterface::GetDeviceShowName) : std::string();
}

int CVkHAFrameCtrlUIInterface::CompareTreeDevItem(const CVkDevicePtr& existing, const CVkDevicePtr& newDevice, int, int,
                                                  int) {
  VK_TRY
    if (!existing || !newDevice) return UI_COMPARE_UNDECIDED;
    // The new device's type decides, and the sort arguments are left unnamed: two pairs compare as
    // 0 whatever sort the user has chosen.
    const int32_t type = newDevice->GetDeviceType();
    // Card containers go after the pair in either order.
    if (type == existing->GetDeviceType() || type == DeviceType::FrameControllerSubBoards) return 0;
    return UI_COMPARE_UNDECIDED;
  VK_CATCH_RETURN("CVkHAFrameCtrlUIInterface::CompareTreeDevItem()", UI_COMPARE_UNDECIDED)
}

bool CVkHAFrameCtrlUIInterface::GetDevPropertyItems(const CVkDevicePtr& device, VK_DEV_PROPERTY_GROUP_ARRAY& groups,
                                                    VK_DEV_PROPERTY_ITEM*& ipItem) {
  // Returns before groups and ipItem are touched, so on false both still hold what the caller had
  // in them.
  if (!device) return false;
  groups.clear();
  ipItem = nullptr;
  // Null for a device of another class. Each use of pair below therefore has its own fallback,
  // while name, addresses and flags are read from device.
  auto pair = std::dynamic_pointer_cast<CVkHAFrameController>(device);
  auto add = [](VK_DEV_PROPERTY_GROUP& g, VK_DEV_PROPERTY_ITEM item) {
    return g.AddItem(FinishPropertyItemColors(item));
  };
  auto number = [](int value) { return std::to_string(value); };

  auto group = std::make_unique<VK_DEV_PROPERTY_GROUP>();
  group->title = std::string(kPairWord) + " Properties";
  group->device = device;
  const int entityType = pair ? pair->GetP2EntityType() : 0;
  auto primary = pair ? pair->GetPrimaryFrameController() : nullptr;
  auto redundant = pair ? pair->GetRedundantFrameController() : nullptr;
  add(*group, PropertyTextItem("Name", device->GetAlias()));
  add(*group, PropertyTextItem("Type", pair ? CVkDBHarnwell::GetEntityClassDescription(entityType) : std::string()));
  add(*group, PropertyTextItem("Sub Type",
                               pair ? CVkDBHarnwell::GetEntitySubTypeDescription(entityType, pair->GetP2EntitySubtype())
                                    : std::string()));
  add(*group, PropertyTextItem("Primary Serial Number", primary ? primary->GetSerialNumber() : std::string()));
  add(*group, PropertyTextItem("Redundant Serial Number", redundant ? redundant->GetSerialNumber() : std::string()));
  // The && binds before the ?:, so a null pair gives "False" and is never dereferenced.
  add(*group,
      PropertyTextItem("Support Redundant Matrix", pair && pair->IsSupportRedundantMatrix() ? "True" : "False"));
  add(*group, PropertyTextItem("Strobe", number(pair ? pair->GetStrobe() : 0)));
  add(*group, PropertyTextItem("Input Offset", number(pair ? pair->GetInputOffset() : 0)));
  add(*group, PropertyTextItem("Output Offset", number(pair ? pair->GetOutputOffset() : 0)));
  group->expanded = device->IsPropertiesExpanded() ? 1 : 0;
  // The group has to be complete here, because the move leaves the local pointer empty.
  groups.push_back(std::move(group));

  const bool active = device->IsActive();
  auto ip = std::make_unique<VK_DEV_PROPERTY_GROUP>();
  ip->title = "IP Address";
  ip->device = device;
  // ipItem is the result of adding the Base IP row. The later move into groups passes on only the
  // owning pointer, so the group itself stays at its address.
  ipItem = add(*ip, PairIPItem("Base IP", pair ? pair->GetBaseIP() : std::string(), active));
  add(*ip, PropertyTextItem("Active IP Address", device->GetIPAddress()));
  add(*ip, PairIPItem("Subnet Mask", device->GetSubNet(), active));
  add(*ip, PairIPItem("Gateway", device->GetGateway(), active));
  AddApplyButton(*ip);
  groups.push_back(std::move(ip));
  return true;
}
