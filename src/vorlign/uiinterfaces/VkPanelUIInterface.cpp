/*
 * Answers the user interface for network control panels and takes panels found by discovery into
 * the registry. The title, alarm and tree methods build their answers from the device passed in,
 * while the property methods show a panel's data and accept a new name. AddDeviceIntoList searches
 * for a known panel and for an address conflict under one hold of the registry lock, then connects
 * and notifies the main frame after releasing it. Nothing is stored in this class: lasting state
 * is in the panel objects and the registry.
 */
#include "vorlign/uiinterfaces/VkPanelUIInterface.h"

#include <mutex>

#include "platform/Text.h"
#include "vkshared/messages.h"
#include "vorlign/communication/VkProtocol.h"
#include "vorlign/core/EventCodes.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkTool.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/VkDeviceType.h"
#include "vorlign/devices/VkPanel.h"
#include "vorlign/registry/VkDBHarnwell.h"
#include "vorlign/uiinterfaces/BremtUiTools.h"
#include "vorlign/uiinterfaces/MainFrameOperations.h"

namespace {

// Outside the PC's subnets in normal work: flag the panel once and tell the
// main frame.
void FlagFromOtherSubnet(platform::HWND mainFrame, const std::shared_ptr<CVkPanel>& panel) {
  // The flag stays set on the panel, so later discoveries of the same panel post nothing more. An
  // active panel is evidently reachable and is never flagged.
  if (panel->IsActive() || panel->IsFromOtherSubnet()) return;
  if (!CVkWorkSpace::GetInstance()->IsNormalWorkMode()) return;
  panel->SetFromOtherSubnet(true);
  PostDeviceMessage(mainFrame, vkmsg::UM_DEVICE_FROM_OTHER_SUBNET, panel, 0);
}

}  // namespace

namespace panelui {

std::string PanelType(const CVkDevicePtr& device) {
  // The cast yields null for a missing device as well as for one of another class, so callers may
  // pass either and get an empty text.
  auto panel = std::dynamic_pointer_cast<CVkPanel>(device);
  return panel ? panel->GetPanelType() : std::string();
}

}  // namespace panelui

std::string CVkPanelUIInterface::GetMenuTreeTitle(const CVkDevicePtr& device) {
  return device ? "MenuTree - " + device->GetAlias() : std::string();
}

std::string CVkPanelUIInterface::GetMenuTreeTypeName(const CVkDevicePtr& device) {
  return device ? device->GetBDXType() : std::string();
}

std::string CVkPanelUIInterface::GetAlarmLogName(const CVkDevicePtr& device) { return panelui::PanelType(device); }

std::string CVkPanelUIInterface::GetAlarmLogDevID(const CVkDevicePtr& device) {
  return device ? device->GetGUID() : std::string();
}

std::string CVkPanelUIInterface::GetAlarmLogIPAddr(const CVkDevicePtr& device) {
  return device ? device->GetIPAddress() : std::string();
}

std::string CVkPanelUIInterface::GetDiscoveryDevAlarmMsg(int* eventCode) {
  if (eventCode != nullptr) *eventCode = vkevent::PanelDiscovered;
  return EventMessage(vkevent::PanelDiscovered, {});
}

std::string CVkPanelUIInterface::GetLoadBDXFailedAlarmMsg(const CVkDevicePtr& device) {
  return EventMessage(vkevent::NoConfigurationFile, {panelui::PanelType(device)});
}

std::string CVkPanelUIInterface::GetDevConnectAlarmMsg(const CVkDevicePtr&) {
  return EventMessage(vkevent::Connected, {"Panel"});
}

std::string CVkPanelUIInterface::GetDevDisconnectAlarmMsg(const CVkDevicePtr&) {
  return EventMessage(vkevent::Disconnected, {"Panel"});
}

void CVkPanelUIInterface::ResetTreeMenuItem(const CVkDevicePtr& device, IVkTreeMenu* menu) {
  if (!device || menu == nullptr) return;
  // Items are only ever disabled here. The delete item of an inactive panel therefore keeps the
  // state the menu already gave it.
  if (device->IsActive()) menu->EnableMenuItem(ID_BOARD_DELETE, false);
  menu->EnableMenuItem(ID_BOARD_RESTORE, false);
  menu->EnableMenuItem(ID_BOARD_SAVE, false);
  menu->EnableMenuItem(ID_BOARD_SAVE_AUTO_RESTORE, false);
}

bool CVkPanelUIInterface::IsDeviceBelongToItem(uint32_t itemKey) {
  // Membership is decided by exclusion: a key not listed here counts as a panel's, including
  // 0x10070, the key GetParentItemKey returns. A new tree item that must not hold panels has to be
  // added to this list.
  return itemKey != 0x10000 && itemKey != 0x10030 && itemKey != 0x10151 && itemKey != 0x10301 && itemKey != 0x10401;
}

std::string CVkPanelUIInterface::GetDeviceTypeInfo(const CVkDevicePtr& device) { return panelui::PanelType(device); }

int CVkPanelUIInterface::CompareTreeDevItem(const CVkDevicePtr& existing, const CVkDevicePtr& newDevice, int treeLevel,
                                            int sortType, int sortOrder) {
  VK_TRY
    if (!existing || !newDevice || existing->GetDeviceType() != newDevice->GetDeviceType()) return UI_COMPARE_UNDECIDED;
    return CompareTreeByAddressOrName(existing, newDevice, treeLevel, sortType, sortOrder, nullptr);
  VK_CATCH_RETURN("CVkPanelUIInterface::CompareTreeDevItem()", UI_COMPARE_UNDECIDED)
}

std::string CVkPanelUIInterface::GetDeviceShowName(const CVkDevicePtr& device) {
  return CBremtUiTools::ShowName(device);
}

bool CVkPanelUIInterface::IsFixedAddressType(const std::string& panelType) {
  // The comparison is exact, including case. The answer both locks the address items and removes
  // the "Apply" button in GetDevPropertyItems.
  return panelType == "Pravik3" || panelType == "Pravik2";
}

bool CVkPanelUIInterface::GetDevPropertyItems(const CVkDevicePtr& device, VK_DEV_PROPERTY_GROUP_ARRAY& groups,
                                              VK_DEV_PROPERTY_ITEM*& ipItem) {
  auto panel = std::dynamic_pointer_cast<CVkPanel>(device);
  // Returning before the clear leaves the caller's groups and ipItem untouched when the device is
  // not a panel.
  if (!panel) return false;
  groups.clear();
  ipItem = nullptr;
  auto add = [](VK_DEV_PROPERTY_GROUP& g, VK_DEV_PROPERTY_ITEM item) {
    return g.AddItem(FinishPropertyItemColors(item));
  };
  const bool active = panel->IsActive();
  const std::string type = panel->GetPanelType();

  auto props = std::make_unique<VK_DEV_PROPERTY_GROUP>();
  props->title = "Panel Properties";
  props->device = panel;
  props->expanded = panel->IsPropertiesExpanded() ? 1 : 0;
  // The last argument locks an item: the name can be edited only while the panel is active, the
  // other items of this group not at all.
  add(*props, PropertyTextItem("Name", panel->GetAlias(), !active));
  // The serial number shown is the MAC address, the same value by which AddDeviceIntoList
  // recognises a known panel.
  add(*props, PropertyTextItem("SerialNum", panel->GetMACAddress(), true));
  add(*props, PropertyTextItem("PanelType", type, true));
  add(*props, PropertyTextItem("Connection", active ? "Yes" : "No", true));
  add(*props, PropertyTextItem("Alarm Blocked", panel->IsBlocked() ? "Yes" : "No", true));
  groups.push_back(std::move(props));

  // Neither the work mode nor the panel's state locks these: only its type.
  const bool fixed = IsFixedAddressType(type);
  auto ipItemOf = [&](const std::string& name, const std::string& value) {
    // For "Pravik3", fixed is true, so address, mask and gateway are all locked with flag 1 and no
    // button follows; a type not on the fixed list gets open items with flag 0 and the button.
    VK_DEV_PROPERTY_ITEM item = PropertyTextItem(name, value, fixed);
    item.flag = fixed ? 1 : 0;
    return item;
  };
  auto ip = std::make_unique<VK_DEV_PROPERTY_GROUP>();
  ip->title = "IP Address";
  ip->device = panel;
  ip->expanded = panel->IsIPAddressExpanded() ? 1 : 0;
  ipItem = add(*ip, ipItemOf("Active IP Address", panel->GetIPAddress()));
  add(*ip, ipItemOf("Subnet Mask", panel->GetSubNet()));
  add(*ip, ipItemOf("Gateway", panel->GetGateway()));
  if (!fixed) AddApplyButtonItem(*ip, 0);
  // Only the owning pointer moves into the array, not the group itself, so handing it over does
  // not disturb ipItem.
  groups.push_back(std::move(ip));
  return true;
}

bool CVkPanelUIInterface::DevPropChangeUIHandle(const CVkDevicePtr& device, const std::string& caption,
                                                DeviceTreeItem treeItem, const CVkDevicePtr& groupDevice,
                                                const std::string& newValue) {
  if (!device || CVkWorkSpace::GetInstance()->GetMainFrame() == 0) return false;
  // Other captions count as handled although nothing is changed for them.
  if (!platform::EqualsNoCase(caption, "Name")) return true;
  // The check comes before SetAlias, so a refused name leaves the alias, the titles and the tree
  // as they were.
  if (!CheckNameConflict(newValue, device, groupDevice)) return false;
  device->SetAlias(newValue);
  MainFrameOperations().FreshDeviceTitle();
  const int sort = CVkWorkSpace::GetInstance()->GetTreeSortType();
  // Sort setting 0 shows the address alone, so a new name leaves the tree item's text alone.
  if (sort >= 1 && sort <= 3) MainFrameOperations().SetDeviceTreeItemText(treeItem, newValue);
  return true;
}

CVkDevicePtr CVkPanelUIInterface::FindConflictingDevice(const std::shared_ptr<CVkPanel>& panel) {
  if (!panel) return nullptr;
  const std::string ip = panel->GetIPAddress();
  const std::string guid = panel->GetGUID();
  for (const auto& device : CVkDBHarnwell::GetInstance()->GetDeviceList()) {
    // The panel itself is skipped because it may already be in the list.
    if (device == panel || !IsIPConflictCandidate(device, panel->GetDeviceType())) continue;
    // An equal GUID at the same address means the same unit, not a conflict: with found GUID A, an
    // entry with A is passed over and one with B is returned. The first match wins, and other
    // device types are asked only when no panel matches.
    if (device->GetIPAddress() == ip && device->GetGUID() != guid) return device;
  }
  return CVkDBHarnwell::GetInstance()->IsIPConflictWithOtherTypeDevice(panel, panel->GetDeviceType());
}

int CVkPanelUIInterface::AddDeviceIntoList(const CVkDevicePtr& device,
                                           std::shared_ptr<VkProtocol::CVkProtocol> protocol) {
  VK_TRY
    auto found = std::dynamic_pointer_cast<CVkPanel>(device);
    const platform::HWND mainFrame = CVkWorkSpace::GetInstance()->GetMainFrame();
    if (!found || mainFrame == 0) return 0;
    const bool local = IsInLocalSubnet(found->GetIPAddress().c_str());
    CVkDevicePtr conflict;
    std::shared_ptr<CVkPanel> known;
    {
      // Both searches share one hold of the lock so they see the same device list. The shared
      // pointers keep the results alive after the block, and Connect and CheckActive run without
      // this lock.
      std::lock_guard<CVkDBHarnwell> guard(*CVkDBHarnwell::GetInstance());
      conflict = FindConflictingDevice(found);
      const std::string mac = found->GetMACAddress();
      for (const auto& candidate : CVkDBHarnwell::GetInstance()->GetDeviceList()) {
        // Deleted entries do not count as known, so a panel that was deleted and is found again is
        // appended as new.
        if (!candidate || candidate == found || candidate->IsDeleted()) continue;
        if (candidate->GetDeviceType() != DeviceType::Panel) continue;
        if (!platform::EqualsNoCase(candidate->GetMACAddress(), mac)) continue;
        known = std::dynamic_pointer_cast<CVkPanel>(candidate);
        // The search goes on if the cast fails, so known is either a real panel or null.
        if (known) break;
      }
    }

    if (known) {
      // The found panel is not kept: it goes with whatever protocol it holds.
      found->DeleteProtocol();
      // A working panel keeps its address, name and connection even where the found values differ,
      // and a conflict found above is not reported.
      if (known->IsActive()) return 2;  // the announcement's protocol goes with it
      known->SetDiscovered(true);
      known->SetIPAddress(found->GetIPAddress());
      known->SetAlias(found->GetAlias());
      known->SetSubNet(found->GetSubNet());
      known->SetGateway(found->GetGateway());
      known->SetMACAddress(found->GetMACAddress());
      known->SetPort(found->GetPort());
      known->SetPanelType(found->GetPanelType());
      // A protocol the known panel already holds is kept; the reset below then releases the
      // announced one before Connect runs.
      if (!known->GetProtocol() && protocol) known->SetProtocol(std::move(protocol));
      protocol.reset();
      if (!conflict) {
        // CheckActive is asked only after Connect succeeds, and both must pass before the panel is
        // marked active. A new panel, further down, needs Connect alone.
        if (known->Connect() >= 0 && known->CheckActive() > 0) {
          known->SetActive(true);
          PostDeviceMessage(mainFrame, vkmsg::UM_DEVICE_RECONNECT, known, 0);
        }
        if (!local) {
          known->SetDiscovered(true);
          FlagFromOtherSubnet(mainFrame, known);
        }
      } else if (!known->IsIPConflict()) {
        NotifyIPConflict(mainFrame, known, conflict);
      }
      return 2;
    }

    if (protocol) found->SetProtocol(std::move(protocol));
    found->SetDiscovered(true);
    // The panel is listed before connecting and whatever the outcome: if Connect fails it stays
    // inactive, no new-device message is posted, and the result is still 1.
    CVkDBHarnwell::GetInstance()->AppendDevice(found);
    if (!conflict) {
      if (found->Connect() >= 0) {
        found->SetActive(true);
        PostDeviceMessage(mainFrame, vkmsg::UM_NEW_DEVICE_FOUND, found, 1);
      }
    } else {
      NotifyIPConflict(mainFrame, found, conflict);
    }
    // Unlike the merge above, this also runs after a conflict; a panel that has just become active
    // is turned away by the helper's first test.
    if (!local) FlagFromOtherSubnet(mainFrame, found);
    return 1;
  VK_CATCH_RETURN("CVkPanelUIInterface::AddDeviceIntoList()", 0)
}
