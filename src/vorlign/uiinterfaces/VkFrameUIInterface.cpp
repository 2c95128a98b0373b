/*
 * Gives the device tree, menus, property pane and alarm log their texts and actions for a card
 * frame, and folds rediscovered frames into the ones already registered. Much of it turns on
 * whether the frame's slot list is ready: once it is, the controller card stands for the frame,
 * before that the frame's own data does. Discovery enters through AddDeviceIntoList, which looks
 * up the frame under the registry lock, then either appends it or hands it to MergeKnownFrame,
 * which updates the slots pair by pair and tells the main frame by messages. Alarm requests take a
 * separate path, from the frame through its online slots to the slots' own UI interface. No state
 * is kept here; it lives in the frames, the slots, the registry and the workspace.
 */
#include "vorlign/uiinterfaces/VkFrameUIInterface.h"

#include <mutex>

#include "platform/Text.h"
#include "vkshared/messages.h"
#include "vorlign/communication/VkComEthernet.h"
#include "vorlign/communication/VkProtocol.h"
#include "vorlign/core/EventCodes.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkAuthorityInterface.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkTool.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/DeviceServices.h"
#include "vorlign/devices/VkFrame.h"
#include "vorlign/devices/VkSlot.h"
#include "vorlign/registry/VkDBHarnwell.h"
#include "vorlign/uiinterfaces/MainFrameOperations.h"
#include "vorlign/uiinterfaces/UiAlarmAccess.h"
#include "vorlign/uiinterfaces/VkDeviceUIInterfaceManager.h"
#include "vorlign/uiinterfaces/VkParaAlarmTools.h"
#include "vorlign/uiinterfaces/VkSlotUIInterface.h"

namespace {

// A child that is not a slot becomes a null entry instead of being dropped, so an index here
// equals the child's position in the frame. The code that pairs two frames' slots by index relies
// on this, and callers must test each entry for null.
std::vector<std::shared_ptr<CVkSlot>> SlotsOf(const CVkDevice& frame) {
  CVkDeviceList children;
  frame.GetChildren(children);
  std::vector<std::shared_ptr<CVkSlot>> slots;
  for (const auto& child : children) slots.push_back(std::dynamic_pointer_cast<CVkSlot>(child));
  return slots;
}

// The name and address a frame is shown with: those of its controller card
// once the slot list is complete, else its own.
struct ShownIdentity {
  std::string name;
  std::string ip;
};
// If the slot list is ready but no controller card is found, this falls through to the frame's own
// name and address. The qualified CVkDevice::GetAlias call names the base version, so an override
// in CVkFrame would not be used.
ShownIdentity Identity(const CVkFrame& frame) {
  if (frame.IsSlotsReady()) {
    if (auto card = frame.GetFrameSlot()) return {card->GetAlias(), card->GetIPAddress()};
  }
  return {frame.CVkDevice::GetAlias(), frame.GetIPAddress()};
}

// The online state is not copied. Callers set it themselves, because whether the card is online is
// decided separately from which card it is.
void CopyCard(CVkSlot& to, const CVkSlot& from) {
  to.SetSlotNumber(from.GetSlotNumber());
  to.SetModel(from.GetModel());
  to.SetVersion(from.GetVersion());
  to.SetCardSerialNumber(from.GetCardSerialNumber());
  to.SetAlias(from.GetAlias());
}

// Points a protocol's Ethernet transport at another host and port.
void RetargetTransport(const std::shared_ptr<VkProtocol::CVkProtocol>& protocol, const std::string& host,
                       int32_t port) {
  if (!protocol) return;
  // The cast gives null for a transport that is not Ethernet, which is then left as it is.
  if (auto* transport = dynamic_cast<VkCommunication::CVkComEthernet*>(protocol->GetCommunication()))
    transport->SetHostAndPort(host, port);
}

// Calls one main-frame operation, given as a member pointer, for each child of type Slot. Without
// a main frame there are no child windows to tell, so nothing happens.
void ForEachSlot(const CVkDevicePtr& device, void (IMainFrameOperations::*call)(const CVkDevicePtr&)) {
  if (!device || CVkWorkSpace::GetInstance()->GetMainFrame() == 0) return;
  CVkDeviceList children;
  device->GetChildren(children);
  for (const auto& child : children)
    if (child && child->GetDeviceType() == DeviceType::Slot) (MainFrameOperations().*call)(child);
}

}  // namespace

// --- titles and views ----------------------------------------------------------------------

std::string CVkFrameUIInterface::GetMenuTreeTitle(const CVkDevicePtr& device) {
  auto frame = std::dynamic_pointer_cast<CVkFrame>(device);
  if (!frame) return {};
  auto card = frame->GetFrameSlot();
  // The card's name is taken as soon as there is a card, even while the slot list is not ready;
  // Identity would still give the frame's own name then.
  return "MenuTree - " + (card ? card->GetAlias() : frame->CVkDevice::GetAlias());
}

std::string CVkFrameUIInterface::GetMenuTreeTypeName(const CVkDevicePtr& device) {
  return device ? device->GetBDXType() : std::string();
}

void CVkFrameUIInterface::ViewDisconnect(const CVkDevicePtr& device) {
  if (auto frame = std::dynamic_pointer_cast<CVkFrame>(device)) frame->ViewDisconnect();
}

bool CVkFrameUIInterface::ViewClose(const CVkDevicePtr& device) {
  auto frame = std::dynamic_pointer_cast<CVkFrame>(device);
  // The result of ViewDisconnect becomes the answer, non-zero meaning true. A device that is not a
  // frame yields true.
  return frame ? frame->ViewDisconnect() != 0 : true;
}

void CVkFrameUIInterface::ViewConnect(const CVkDevicePtr& device) {
  auto frame = std::dynamic_pointer_cast<CVkFrame>(device);
  // An offline frame is skipped here, whereas ViewReconnect tries the connection whatever the
  // state.
  if (frame && frame->IsActive()) frame->ViewConnect();
}

bool CVkFrameUIInterface::ViewReconnect(const CVkDevicePtr& device) {
  auto frame = std::dynamic_pointer_cast<CVkFrame>(device);
  return frame ? frame->ViewConnect() != 0 : true;
}

void CVkFrameUIInterface::DisconnectDevice(const CVkDevicePtr& device) {
  auto frame = std::dynamic_pointer_cast<CVkFrame>(device);
  // The frame's connection is opened and closed through its controller card; without a card both
  // calls do nothing.
  if (auto card = frame ? frame->GetFrameSlot() : nullptr) card->Disconnect();
}

void CVkFrameUIInterface::ConnectDevice(const CVkDevicePtr& device) {
  auto frame = std::dynamic_pointer_cast<CVkFrame>(device);
  if (auto card = frame ? frame->GetFrameSlot() : nullptr) card->Connect();
}

std::string CVkFrameUIInterface::GetDeviceViewTitle(const CVkDevicePtr& device) {
  auto frame = std::dynamic_pointer_cast<CVkFrame>(device);
  auto card = frame ? frame->GetFrameSlot() : nullptr;
  if (!card) return {};
  return GetDeviceShowName(frame) + " - " + card->GetModel();
}

// --- device events --------------------------------------------------------------------------

void CVkFrameUIInterface::OnNewDeviceFound(const CVkDevicePtr& device) {
  ForEachSlot(device, &IMainFrameOperations::SetDeviceFrameConnect);
}

void CVkFrameUIInterface::OnDeviceDisconnect(const CVkDevicePtr& device) {
  ForEachSlot(device, &IMainFrameOperations::SetDeviceFrameDisconnect);
}

void CVkFrameUIInterface::DeleteDeviceUIHandle(const CVkDevicePtr& device) {
  ForEachSlot(device, &IMainFrameOperations::DestroyDeviceFrame);
}

void CVkFrameUIInterface::OnDeviceSetPara(const CVkDevicePtr& device, const std::string& code, const std::string& value,
                                          bool flag) {
  auto frame = std::dynamic_pointer_cast<CVkFrame>(device);
  // The parameter goes out through the frame but is addressed to the controller card, so it is
  // dropped when there is none.
  if (auto card = frame ? frame->GetFrameSlot() : nullptr) frame->SetPara(card.get(), code, value, flag ? 1 : 0);
}

// --- alarm and event texts ----------------------------------------------------------------------

std::string CVkFrameUIInterface::GetAlarmLogName(const CVkDevicePtr& device) {
  auto frame = std::dynamic_pointer_cast<CVkFrame>(device);
  if (!frame) return {};
  // With the slots ready there is no fallback to the frame's own name: a missing controller card
  // gives an empty log name, unlike Identity.
  if (frame->IsSlotsReady()) {
    auto card = frame->GetFrameSlot();
    return card ? card->GetAlias() : std::string();
  }
  return frame->CVkDevice::GetAlias();
}

std::string CVkFrameUIInterface::GetAlarmLogDevID(const CVkDevicePtr& device) {
  return device ? device->GetGUID() : std::string();
}

std::string CVkFrameUIInterface::GetAlarmLogIPAddr(const CVkDevicePtr& device) {
  return device ? device->GetIPAddress() : std::string();
}

std::string CVkFrameUIInterface::GetDiscoveryDevAlarmMsg(int* eventCode) {
  // The code is handed back so that the caller can log the event under the same number as the
  // text; callers that do not need it pass null.
  if (eventCode != nullptr) *eventCode = vkevent::FrameDiscovered;
  return EventMessage(vkevent::FrameDiscovered, {});
}

std::string CVkFrameUIInterface::GetAutoRestoreFailedAlarmMsg(const CVkDevicePtr& device,
                                                              const std::string* savedCardType) {
  auto frame = std::dynamic_pointer_cast<CVkFrame>(device);
  auto card = frame ? frame->GetFrameSlot() : nullptr;
  if (!card) return {};
  // The message takes the saved card type, then the model and version now in the frame. A null
  // saved type becomes an empty text, so the later arguments keep their places.
  return EventMessage(vkevent::AutoRestoreFailed,
                      {savedCardType ? *savedCardType : std::string(), card->GetModel(), card->GetVersion()});
}

std::string CVkFrameUIInterface::GetDevConnectAlarmMsg(const CVkDevicePtr&) {
  return EventMessage(vkevent::Connected, {"Frame"});
}

std::string CVkFrameUIInterface::GetDevDisconnectAlarmMsg(const CVkDevicePtr&) {
  return EventMessage(vkevent::Disconnected, {"Frame"});
}

// --- device tree ---------------------------------------------------------------------------------

void CVkFrameUIInterface::ResetTreeMenuItem(const CVkDevicePtr& device, IVkTreeMenu* menu) {
  GreyTreeMenuByState(device, menu);
}

std::string CVkFrameUIInterface::GetFirstSelDevSaveRestoreFileName(const CVkDevicePtr& device) {
  return device ? "Save_" + device->GetIPAddress() + "_Frame" : std::string();
}

bool CVkFrameUIInterface::IsDeviceBelongToItem(uint32_t itemKey) {
  // Keys that are not group keys are accepted outright. Of the group keys, the five groups listed
  // below are refused and the rest accepted.
  if (!IsGroupItemKey(itemKey)) return true;
  switch (GroupOfItemKey(itemKey)) {
    case 48:
    case 112:
    case 337:
    case 769:
    case 1025:
      return false;
    default:
      return true;
  }
}

CVkDevicePtr CVkFrameUIInterface::GetCloseDevice(const CVkDevicePtr& device) {
  auto frame = std::dynamic_pointer_cast<CVkFrame>(device);
  if (!frame) return device;
  // With the slots ready the controller card is the device to close, and the result is null if
  // that card is missing. A device that is not a frame is returned unchanged.
  if (frame->IsSlotsReady()) return frame->GetFrameSlot();
  return frame;
}

int CVkFrameUIInterface::GetItemImage(const CVkDevicePtr& device) {
  auto frame = std::dynamic_pointer_cast<CVkFrame>(device);
  if (!frame) return 0;
  // The selected image is this number plus four: 1 becomes 5 with the slots ready, 3 becomes 7
  // otherwise. Keep the two methods in step.
  return frame->IsSlotsReady() ? 1 : 3;
}

int CVkFrameUIInterface::GetItemSelectedImage(const CVkDevicePtr& device) {
  auto frame = std::dynamic_pointer_cast<CVkFrame>(device);
  if (!frame) return 0;
  return frame->IsSlotsReady() ? 5 : 7;
}

int CVkFrameUIInterface::CompareTreeDevItem(const CVkDevicePtr& existing, const CVkDevicePtr& newDevice, int treeLevel,
                                            int sortType, int sortOrder) {
  VK_TRY
    // Of the other kinds only the Bremt boxes are ordered among the frames.
    auto bremtBox = [](const CVkDevicePtr& device) -> CVkDevicePtr {
      switch (device->GetDeviceType()) {
        case DeviceType::Dorrin:
        case DeviceType::EthernetDorrin:
        case DeviceType::USBPalvey:
        case DeviceType::EthernetPalvey:
          return device;
        default:
          return nullptr;
      }
    };
    return CompareTreeByAddressOrName(existing, newDevice, treeLevel, sortType, sortOrder, bremtBox);
  // An exception during the comparison ends as undecided, so it does not reach the tree's sorting.
  VK_CATCH_RETURN("CVkFrameUIInterface::CompareTreeDevItem()", UI_COMPARE_UNDECIDED)
}

std::string CVkFrameUIInterface::GetDeviceShowName(const CVkDevicePtr& device) {
  auto frame = std::dynamic_pointer_cast<CVkFrame>(device);
  if (!frame) return {};
  const ShownIdentity shown = Identity(*frame);
  switch (CVkWorkSpace::GetInstance()->GetTreeSortType()) {
    // Sorting by address shows the frame's own address, while the two combined forms below show
    // the address from Identity, which is the card's once the slots are ready.
    case CVkWorkSpace::kSortByAddress:
      return frame->GetIPAddress();
    case CVkWorkSpace::kSortByName:
      return shown.name;
    case CVkWorkSpace::kSortByNameAndAddress:
      return shown.name + " (" + shown.ip + ")";
    case CVkWorkSpace::kSortByAddressAndName:
      return shown.ip + " (" + shown.name + ")";
    default:
      return {};
  }
}

// --- properties -------------------------------------------------------------------------------------

bool CVkFrameUIInterface::IsIPSettingsEditable(const CVkFrame& frame) {
  auto card = frame.GetFrameSlot();
  std::string version = card ? card->GetVersion() : std::string();
  // Just the part before the first colon counts: "0.1.7:12" becomes "0.1.7". A version without a
  // colon becomes empty, matches none of the versions below and so leaves the settings editable.
  const size_t colon = version.find(':');
  version = colon == std::string::npos ? std::string() : version.substr(0, colon);
  // With the slots ready this version is refused whatever the card's model; the models in the
  // switch below have their own refused versions.
  if (frame.IsSlotsReady() && version == "0.0.1") return false;
  switch (CVkFrame::GetIPLockedModel(card ? card->GetModel() : std::string())) {
    case 1:
      return version != "0.1.7" && version != "0.1.8";
    case 2:
      return version != "0.0.2" && version != "1.0.1";
    default:
      return true;
  }
}

// Fills one group with the frame's properties and, for a card whose address may be changed, a
// second one with the address settings. ipItem stays null when the second group is not built, so
// the caller must test it.
bool CVkFrameUIInterface::GetDevPropertyItems(const CVkDevicePtr& device, VK_DEV_PROPERTY_GROUP_ARRAY& groups,
                                              VK_DEV_PROPERTY_ITEM*& ipItem) {
  auto frame = std::dynamic_pointer_cast<CVkFrame>(device);
  if (!frame) return false;
  groups.clear();
  ipItem = nullptr;
  auto card = frame->GetFrameSlot();
  const bool ready = frame->IsSlotsReady();

  auto group = std::make_unique<VK_DEV_PROPERTY_GROUP>();
  group->title = "Frame properties";
  group->device = frame;
  auto add = [](VK_DEV_PROPERTY_GROUP& g, const std::string& name, const std::string& value, bool readOnly) {
    VK_DEV_PROPERTY_ITEM item;
    item.name = name;
    item.value = value;
    item.readOnly = readOnly ? 1 : 0;
    return g.AddItem(FinishPropertyItemColors(item));
  };
  // A ready frame is renamed by sending a parameter to its card. The name can therefore be edited
  // only with the card online, a protocol to send through and a pane that yields the parameter's
  // name. A ready frame without a card gets no Name row.
  if (ready && card) {
    auto pane = card->GetBDXPane();
    const bool editable =
        card->IsActive() && frame->GetProtocol() && pane && !DeviceServices().GetPaneWenName(*pane).empty();
    add(*group, "Name", card->GetAlias(), !editable);
  } else if (!ready) {
    // Before the slots are ready the name belongs to the frame itself and can be edited even
    // offline.
    add(*group, "Name", frame->CVkDevice::GetAlias(), false);
  }
  // The value shown as the serial number is the frame's MAC address.
  add(*group, "SerialNum", frame->GetMACAddress(), true);
  add(*group, "Connection", YesNoText(frame->IsActive()), true);
  add(*group, "Port", std::to_string(frame->GetPort()), true);
  if (!ready) {
    add(*group, "Included Slots", std::to_string(frame->GetIncludedSlots()), true);
    add(*group, "Total Slots", std::to_string(frame->GetTotalSlots()), true);
  }
  if (card) {
    add(*group, "Model", card->GetModel(), true);
    add(*group, "Version", card->GetVersion(), true);
    add(*group, "Alarm Blocked", YesNoText(frame->IsBlocked()), true);
    if (!ready) {
      VK_DEV_PROPERTY_ITEM_BOOLEN autoRestore;
      autoRestore.kind = VK_DEV_PROPERTY_KIND_BOOLEN;
      autoRestore.name = "Auto Restore";
      autoRestore.boolValue = frame->IsAutoRestore() ? 1 : 0;
      autoRestore.trueText = "On";
      autoRestore.falseText = "Off";
      group->AddItem(FinishPropertyItemColors(autoRestore));
    }
    // Rack and Elevation look editable even for an offline frame, but DevPropChangeUIHandle
    // refuses the change until the frame is online.
    add(*group, "Rack", frame->GetRack(), false);
    add(*group, "Elevation", frame->GetElevation(), false);
    group->expanded = frame->IsPropertiesExpanded() ? 1 : 0;
  }
  groups.push_back(std::move(group));

  if (card && IsIPSettingsEditable(*frame)) {
    auto ip = std::make_unique<VK_DEV_PROPERTY_GROUP>();
    ip->title = "IP Address";
    ip->device = frame;
    // One permission check covers the three address rows, so they are locked or open together.
    const bool readOnly = !VkCommandAllowed();
    ipItem = add(*ip, "Active IP Address", frame->GetIPAddress(), readOnly);
    add(*ip, "Subnet Mask", frame->GetSubNet(), readOnly);
    add(*ip, "Gateway", frame->GetGateway(), readOnly);
    AddApplyButtonItem(*ip, 0);
    ip->expanded = frame->IsIPAddressExpanded() ? 1 : 0;
    groups.push_back(std::move(ip));
  }
  return true;
}

// Returns false when the edit is refused: no frame or main frame, a conflicting name, or a rack or
// elevation change on an offline frame. A caption that is not handled here returns true with
// nothing changed.
bool CVkFrameUIInterface::DevPropChangeUIHandle(const CVkDevicePtr& device, const std::string& caption,
                                                DeviceTreeItem treeItem, const CVkDevicePtr& groupDevice,
                                                const std::string& newValue) {
  auto frame = std::dynamic_pointer_cast<CVkFrame>(device);
  if (!frame || CVkWorkSpace::GetInstance()->GetMainFrame() == 0) return false;
  if (platform::EqualsNoCase(caption, "Name")) {
    // Checked before anything is stored, so a refused name leaves the frame untouched.
    if (!CheckNameConflict(newValue, frame, groupDevice)) return false;
    frame->SetAlias(newValue);
    auto card = frame->GetFrameSlot();
    // With the slots ready the new name is sent to the controller card as a parameter. Otherwise
    // there is no card to write to, and the titles and the tree item are refreshed directly.
    if (frame->IsSlotsReady() && card) {
      auto pane = card->GetBDXPane();
      const std::string aliasName = pane ? DeviceServices().GetPaneWenName(*pane) : std::string();
      frame->SetPara(card.get(), aliasName, newValue, 1);
    } else {
      MainFrameOperations().FreshDeviceTitle();
      const int sort = CVkWorkSpace::GetInstance()->GetTreeSortType();
      // The range test needs the sort types that show a name to have consecutive values. A type
      // added between them would be treated as showing the name too.
      if (sort >= CVkWorkSpace::kSortByName && sort <= CVkWorkSpace::kSortByAddressAndName)
        MainFrameOperations().SetDeviceTreeItemText(treeItem, newValue);
    }
    return true;
  }
  const bool rack = caption == "Rack";
  if (rack || caption == "Elevation") {
    if (!frame->IsActive()) return false;
    if (rack)
      frame->SetRack(newValue);
    else
      frame->SetElevation(newValue);
  }
  return true;
}

// --- discovery merge ------------------------------------------------------------------------------

bool CVkFrameUIInterface::IsSameFrameController(const std::shared_ptr<CVkFrame>& known,
                                                const std::shared_ptr<CVkFrame>& found) {
  // Missing frames count as the same, but a frame without a controller card below counts as
  // different.
  if (!known || !found) return true;
  auto a = known->GetFrameSlot();
  auto b = found->GetFrameSlot();
  if (!a || !b) return false;
  // A found card that reports neither model nor version matches any known card, since there is
  // nothing to tell them apart by. The reverse does not hold: a known card with empty data must
  // still equal the found one.
  if (b->GetModel().empty() && b->GetVersion().empty()) return true;
  return a->GetVersion() == b->GetVersion() && a->GetModel() == b->GetModel();
}

// Compares the slots position by position up to the shorter list, skipping pairs with a null
// entry. Surplus slots on one side are not counted. A missing frame gives true, meaning no match.
bool CVkFrameUIInterface::HasTooManyDifferentBoards(const std::shared_ptr<CVkFrame>& known,
                                                    const std::shared_ptr<CVkFrame>& found) {
  if (!known || !found) return true;
  const auto a = SlotsOf(*known);
  const auto b = SlotsOf(*found);
  int differing = 0;
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
    if (!a[i] || !b[i]) continue;
    if (a[i]->GetModel() != b[i]->GetModel() || a[i]->GetVersion() != b[i]->GetVersion()) ++differing;
  }
  // The limit itself is still accepted: with a limit of 2, two differing boards pass as the same
  // frame and three do not.
  return differing > CVkWorkSpace::GetInstance()->GetMaxDiffBoards();
}

// Decides whether a found frame is the known one, leaving the address out of it, so that a frame
// is not reported as conflicting with itself. A MAC address with a dash is compared with the known
// GUID and settles the matter alone. Otherwise the included slot count and readiness must agree,
// then the controller cards or the boards.
bool CVkFrameUIInterface::IsSameFrame(const CVkDevicePtr& knownDevice, const std::shared_ptr<CVkFrame>& found) {
  auto known = std::dynamic_pointer_cast<CVkFrame>(knownDevice);
  if (!known || !found) return false;
  const std::string mac = found->GetMACAddress();
  if (mac.find('-') != std::string::npos) return known->GetGUID() == mac;
  if (known->GetIncludedSlots() != found->GetIncludedSlots()) return false;
  if (found->IsSlotsReady()) return known->IsSlotsReady() && IsSameFrameController(known, found);
  return !known->IsSlotsReady() && !HasTooManyDifferentBoards(known, found);
}

// Returns the first registered frame that matches, passing over deleted ones. It is stricter than
// IsSameFrame: the included slot count must agree even when matching by GUID, and without a dash
// in the MAC address the IP address must agree as well.
std::shared_ptr<CVkFrame> CVkFrameUIInterface::FindKnownFrame(const std::shared_ptr<CVkFrame>& found) {
  if (!found) return nullptr;
  const std::string mac = found->GetMACAddress();
  const bool byGuid = mac.find('-') != std::string::npos;
  for (const CVkDevicePtr& device : CVkDBHarnwell::GetInstance()->GetDeviceList()) {
    auto known = std::dynamic_pointer_cast<CVkFrame>(device);
    if (!known || known->IsDeleted() || known->GetIncludedSlots() != found->GetIncludedSlots()) continue;
    if (byGuid) {
      if (known->GetGUID() == mac) return known;
      // With a usable GUID a mismatch is final; falling through would let a different frame match
      // by address and cards.
      continue;
    }
    if (known->IsSlotsReady() != found->IsSlotsReady() || known->GetIPAddress() != found->GetIPAddress()) continue;
    if (known->IsSlotsReady() ? IsSameFrameController(known, found) : !HasTooManyDifferentBoards(known, found))
      return known;
  }
  return nullptr;
}

// Searches the registered devices for another holder of the found frame's address, then leaves
// devices of other types to the registry's own check. The caller holds the registry lock, because
// the list is walked in place.
CVkDevicePtr CVkFrameUIInterface::GetIPConflictDevice(const std::shared_ptr<CVkFrame>& found) {
  if (!found) return nullptr;
  const std::string ip = found->GetIPAddress();
  for (const CVkDevicePtr& device : CVkDBHarnwell::GetInstance()->GetDeviceList()) {
    if (IsIPConflictCandidate(device, found->GetDeviceType()) && device->GetIPAddress() == ip &&
        !IsSameFrame(device, found))
      return device;
  }
  return CVkDBHarnwell::GetInstance()->IsIPConflictWithOtherTypeDevice(found, DeviceType::Frame);
}

void CVkFrameUIInterface::LoadFrameDescriptionPanes(CVkFrame& frame) {
  frame.GetBDXPane();
  // The panes returned are not used; the calls are made for their own effect. Null entries and
  // offline slots are passed over.
  for (const auto& slot : SlotsOf(frame))
    if (slot && slot->IsActive()) slot->GetBDXPane();
}

int CVkFrameUIInterface::AddDeviceIntoList(const CVkDevicePtr& device,
                                           std::shared_ptr<VkProtocol::CVkProtocol> protocol) {
  VK_TRY
    auto found = std::dynamic_pointer_cast<CVkFrame>(device);
    platform::HWND mainFrame = CVkWorkSpace::GetInstance()->GetMainFrame();
    if (!found || mainFrame == 0) return 0;
    const bool local = IsInLocalSubnet(found->GetIPAddress().c_str());
    CVkDevicePtr conflict;
    std::shared_ptr<CVkFrame> known;
    {
      // The lock covers the two searches and ends with this block. The merge sends a message that
      // waits for the main frame, and holding the registry lock through that could block both
      // threads.
      std::lock_guard<CVkDBHarnwell> guard(*CVkDBHarnwell::GetInstance());
      conflict = GetIPConflictDevice(found);
      known = FindKnownFrame(found);
    }
    if (known) return MergeKnownFrame(mainFrame, known, found, std::move(protocol), conflict, local);

    if (protocol) {
      // The protocol is wired to the frame before the frame is given it, the same order as in
      // MergeKnownFrame.
      found->WireProtocol(*protocol);
      found->SetProtocol(protocol);
    }
    found->SetDiscovered(true);
    // Done before AppendDevice, so that the frame enters the registry with its slot check behind
    // it.
    found->CheckSlotsReady();
    CVkDBHarnwell::GetInstance()->AppendDevice(found);
    // A frame with a conflicting address stays in the registry but is neither connected nor
    // announced as new. The result is 1 in that case too, and also when Connect fails.
    if (conflict) {
      NotifyIPConflict(mainFrame, found, conflict);
    } else if (found->Connect() >= 0) {
      found->SetActive(true);
      if (CVkWorkSpace::GetInstance()->IsDemonstrationMode()) LoadFrameDescriptionPanes(*found);
      PostDeviceMessage(mainFrame, vkmsg::UM_NEW_DEVICE_FOUND, found, 0);
    }
    return 1;
  VK_CATCH_RETURN("CVkFrameUIInterface::AddDeviceIntoList()", 0)
}

// Brings a known frame up to date from a fresh discovery: frame data, transport, address conflict,
// connection, then each slot. The known objects are kept and changed in place, since other parts
// hold references to them. Each way out returns 2.
int CVkFrameUIInterface::MergeKnownFrame(platform::HWND mainFrame, const std::shared_ptr<CVkFrame>& known,
                                         const std::shared_ptr<CVkFrame>& found,
                                         std::shared_ptr<VkProtocol::CVkProtocol> protocol,
                                         const CVkDevicePtr& conflict, bool inLocalSubnet) {
  const bool virtualMode = CVkWorkSpace::GetInstance()->IsDemonstrationMode();
  // Taken before SetIPAddress overwrites it; the conflict check and the registry's address change
  // further down both need the old value.
  const std::string oldIP = known->GetIPAddress();
  const std::string newIP = found->GetIPAddress();
  known->SetIPAddress(newIP);
  known->SetAlias(found->CVkDevice::GetAlias());
  known->SetPort(found->GetPort());
  known->SetMACAddress(found->GetMACAddress());
  known->SetTotalSlots(found->GetTotalSlots());
  known->SetControllerSlot(found->GetIncludedSlots());
  known->SetDiscovered(true);

  if (known->GetProtocol()) {
    // The known frame keeps its protocol, so the new one serves just to supply the host and port.
    // The view protocol is moved along with it, or an open view would go on talking to the old
    // address. Demonstration mode leaves both alone.
    if (!virtualMode && protocol) {
      if (auto* transport = dynamic_cast<VkCommunication::CVkComEthernet*>(protocol->GetCommunication())) {
        RetargetTransport(known->GetProtocol(), transport->GetHost(), transport->GetPort());
        RetargetTransport(known->GetViewProtocol(), transport->GetHost(), transport->GetPort());
      }
    }
    protocol.reset();  // the known frame keeps its own
  } else if (protocol) {
    known->WireProtocol(*protocol);
    known->SetProtocol(protocol);
  }

  const auto knownSlots = SlotsOf(*known);
  const auto foundSlots = SlotsOf(*found);
  // The two frames may have different slot counts; slots beyond the shorter list are left as they
  // are.
  const size_t pairs = std::min(knownSlots.size(), foundSlots.size());

  // With a conflict the card data is still taken over, but the slots go offline and no connection
  // is tried. A frame already marked is not announced a second time.
  if (conflict) {
    for (size_t i = 0; i < pairs; ++i) {
      if (!knownSlots[i] || !foundSlots[i]) continue;
      knownSlots[i]->SetActive(false);
      CopyCard(*knownSlots[i], *foundSlots[i]);
    }
    known->CheckSlotsReady();
    if (!known->IsIPConflict()) NotifyIPConflict(mainFrame, known, conflict);
    return 2;
  }

  if (known->IsIPConflict()) {
    // The mark outlives the conflict while the address is unchanged: the frame is left unconnected
    // and the merge ends here. A new address clears the mark and the merge goes on.
    if (oldIP == newIP) {
      CLogFile::GetInstance()->WriteLog(
          LOG_TYPE_INFO, "This device has been marked as IP conflict, we do not want to connect to it. IP: %s",
          oldIP.c_str());
      return 2;
    }
    known->SetIPConflict(false);
  }

  // The registry entry is looked up by the MAC address, which was already set from the found frame
  // above.
  if (!platform::EqualsNoCase(oldIP, newIP))
    CVkDBHarnwell::GetInstance()->ChangeIPAddress(known->GetMACAddress(), newIP, known->GetSubNet(),
                                                  known->GetGateway(), &oldIP);

  // At most one of the two flags becomes true, and neither does when Connect fails. wasOnline lets
  // single cards be announced below; cameOnline announces the frame as a whole after the loop.
  bool wasOnline = false;
  bool cameOnline = false;
  if (known->Connect() >= 0) {
    if (known->IsActive()) {
      wasOnline = true;
    } else {
      known->SetActive(true);
      cameOnline = true;
    }
  }

  const bool online = known->IsActive();
  for (size_t i = 0; i < pairs; ++i) {
    const std::shared_ptr<CVkSlot>& s = knownSlots[i];
    const std::shared_ptr<CVkSlot>& n = foundSlots[i];
    if (!s || !n) continue;
    // For an offline frame the slots quietly take the new card data; no message is posted for
    // them.
    if (!online) {
      s->SetActive(false);
      CopyCard(*s, *n);
    } else if (n->IsActive() == s->IsActive()) {
      // Both sides agree on whether the slot is online, so a changed name, compared without regard
      // to case, is what triggers the update and the message.
      if (!platform::EqualsNoCase(n->GetAlias(), s->GetAlias())) {
        s->SetAlias(n->GetAlias());
        s->SetModel(n->GetModel());
        s->SetVersion(n->GetVersion());
        PostDeviceMessage(mainFrame, vkmsg::UM_DEVICE_NAME_CHANGED, s, 0);
      }
    } else if (s->IsActive()) {
      // The card data is left in the slot, so that IsSameBoard can recognise the same card when it
      // comes back.
      s->SetActive(false);
      PostDeviceMessage(mainFrame, vkmsg::UM_BOARD_OFFLINE, s, 0);
    } else if (s->IsEmpty()) {
      // The states differ and the known slot is offline, so the found one is online here and in
      // the two branches below. An empty slot can take the card directly, with no old card to
      // replace.
      s->SetActive(n->IsActive());
      CopyCard(*s, *n);
      if (virtualMode) s->GetBDXPane();
      PostDeviceMessage(mainFrame, vkmsg::UM_DEVICE_INSERT, s, 0);
    } else if (s->IsSameBoard(*n)) {
      s->SetActive(true);
      // If the frame itself has just come online, the reconnect message after the loop covers this
      // slot, so no separate replacement is posted.
      if (wasOnline) {
        CopyCard(*s, *n);
        if (virtualMode) s->GetBDXPane();
        // The slot is passed as both old and new, which marks the return of the same card. The two
        // parameters are bare pointers; the notice carries shared ones for the time the message
        // waits in the queue.
        platform::PostMessage(mainFrame, vkmsg::UM_DEVICE_REPLACE, reinterpret_cast<platform::WPARAM>(s.get()),
                              reinterpret_cast<platform::LPARAM>(s.get()),
                              platform::MakePayload(DeviceReplaceNotice{s, s}));
      }
    } else {
      // A different card gets a slot object of its own. The known slot is not changed here, so the
      // main frame receives the old and the new card side by side.
      auto card = std::make_shared<CVkSlot>();
      card->SetActive(n->IsActive());
      CopyCard(*card, *n);
      // Sent with no lock held; a main frame that does not keep the new slot
      // answers non-zero and the slot goes with this last reference.
      platform::SendMessage(mainFrame, vkmsg::UM_DEVICE_REPLACE, reinterpret_cast<platform::WPARAM>(s.get()),
                            reinterpret_cast<platform::LPARAM>(card.get()),
                            platform::MakePayload(DeviceReplaceNotice{s, card}));
    }
  }

  // Must follow the loop, because the cards may have changed there, and comes before the reconnect
  // message so that its receiver finds the check done.
  known->CheckSlotsReady();
  if (cameOnline) {
    if (virtualMode) LoadFrameDescriptionPanes(*known);
    PostDeviceMessage(mainFrame, vkmsg::UM_DEVICE_RECONNECT, known, 0);
  }
  // Reported once per frame: the flag set here keeps later discoveries from posting it again.
  // Frames that are online, and those in demonstration mode, are left out.
  if (!inLocalSubnet && !known->IsActive() && !known->IsFromOtherSubnet() && !virtualMode) {
    known->SetFromOtherSubnet(true);
    PostDeviceMessage(mainFrame, vkmsg::UM_DEVICE_FROM_OTHER_SUBNET, known, 0);
  }
  return 2;
}

// --- slot alarms ------------------------------------------------------------------------------------

void CVkFrameUIInterface::RequestAlarmNotify(const CVkDevicePtr& device, int) {
  VK_TRY
    auto frame = std::dynamic_pointer_cast<CVkFrame>(device);
    if (!frame || !frame->IsActive()) return;
    // Leaves early when no alarm is defined for this frame, which spares the walk over its slots.
    if (!UiAlarmAccess::HasFrameAlarm(frame->GetGUID())) return;
    if (frame->IsSlotsReady()) {
      if (auto card = frame->GetFrameSlot()) SetSlotAlarmNotify(frame, card, true);
      return;
    }
    for (const auto& slot : SlotsOf(*frame)) {
      // Tested before each slot, so that closing the application does not wait for the remaining
      // cards.
      if (CVkWorkSpace::GetInstance()->IsAppClosing()) break;
      if (slot && slot->IsActive()) SetSlotAlarmNotify(frame, slot, true);
    }
  VK_CATCH_VOID("CVkFrameUIInterface::RequestAlarmNotify()")
}

void CVkFrameUIInterface::SetSlotAlarmNotify(const std::shared_ptr<CVkFrame>& frame,
                                             const std::shared_ptr<CVkSlot>& slot, bool enable) {
  VK_TRY
    if (!frame || !slot || !frame->IsActive()) return;
    CVkParaAlarmTools::SlotAlarmWalk walk;
    // The callback captures the frame and slot by reference, so it must not be called after this
    // method has returned.
    walk.judge = [this, &frame, &slot](const VkAlarm::CVkAlarmData& definition, const std::string& value) {
      JudgeSlotParaValue(frame, slot, definition, value);
    };
    // Lets the walk within a single slot break off as well when the application closes;
    // RequestAlarmNotify tests this just between slots.
    walk.stop = [] { return CVkWorkSpace::GetInstance()->IsAppClosing() != 0; };
    CVkParaAlarmTools::SwitchSlotReports(*frame, *slot, enable, walk);
  VK_CATCH_VOID("CVkFrameUIInterface::SetSlotAlarmNotify()")
}

void CVkFrameUIInterface::JudgeSlotParaValue(const std::shared_ptr<CVkFrame>&, const std::shared_ptr<CVkSlot>& slot,
                                             const VkAlarm::CVkAlarmData& definition, const std::string& value) {
  VK_TRY
    if (!slot) return;
    auto pane = slot->GetBDXPane();
    if (!pane) return;
    // Judging happens here but the alarm is raised by the slot's own UI interface; if the cast
    // finds another kind, nothing is raised. A condition that is not met changes nothing here.
    if (CVkParaAlarmTools::IsConditionMet(*pane, definition, value))
      if (auto* slots = dynamic_cast<CVkSlotUIInterface*>(UIInterfaces().For(slot).Get()))
        slots->UpdateSlotParaAlarm(slot, definition);
  VK_CATCH_VOID("CVkFrameUIInterface::JudgeSlotParaValue()")
}
