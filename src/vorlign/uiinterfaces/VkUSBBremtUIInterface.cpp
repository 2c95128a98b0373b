/*
 * Runs the user interface side of the USB boxes: tree and alarm texts, properties, consoles,
 * firmware and EDID downloads, and the merge of discovered boxes into redundant pairs. One class
 * serves both box families, and model_ selects the differing behaviour. Consoles and downloads
 * start from a USB port: an open transport of a registered box is preferred, and portTransport_
 * supplies one otherwise. A download checks the image file, asks the user and then runs a modal
 * dialog, which download_ refers to while it is open. Discovery enters at AddDeviceIntoList, which
 * picks the box's role in the pair.
 */
#include "vorlign/uiinterfaces/VkUSBBremtUIInterface.h"

#include <cstdio>
#include <fstream>
#include <vector>

#include "platform/Text.h"
#include "vkshared/messages.h"
#include "vorlign/communication/VkCommunication.h"
#include "vorlign/communication/VkDiscoveryManager.h"
#include "vorlign/communication/VkProtocol.h"
#include "vorlign/communication/VkProtocolWenSerialPort.h"
#include "vorlign/communication/VkUsbPortDiscovery.h"
#include "vorlign/core/EventCodes.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/UiServices.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkTool.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/DeviceServices.h"
#include "vorlign/devices/FlashImageFile.h"
#include "vorlign/devices/VkDeviceType.h"
#include "vorlign/devices/VkHABremtDevice.h"
#include "vorlign/devices/VkUSBPalvey.h"
#include "vorlign/registry/VkDBHarnwell.h"
#include "vorlign/uiinterfaces/BremtUiTools.h"
#include "vorlign/uiinterfaces/MainFrameOperations.h"
#include "vorlign/uiinterfaces/UiAlarmAccess.h"
#include "vorlign/uiinterfaces/VkDeviceUIInterfaceManager.h"
#include "vorlign/uiinterfaces/VkParaAlarmTools.h"

namespace {

// The main frame is tested first, so the pane is not asked for before there is a window to hold
// it.
bool HasConsolePane() {
  return CVkWorkSpace::GetInstance()->GetMainFrame() != 0 && MainFrameOperations().HasConsolePane();
}

// The USB port the box's serial protocol speaks on.
int32_t PortOf(const CVkDevicePtr& device) {
  // The port index of a live serial protocol takes precedence over the number stored in the box. A
  // device that is no USB box gives -1, which cannot equal a uint16_t port in the comparisons
  // below.
  auto box = std::dynamic_pointer_cast<CVkUSBBremtDevice>(device);
  if (!box) return -1;
  if (auto* serial = dynamic_cast<VkProtocol::CVkProtocolWenSerialPort*>(box->GetProtocol().get()))
    return serial->GetPortIndex();
  return box->GetPortNumber();
}

bool IsBremtPairType(int32_t type) { return type == DeviceType::HADorrin || type == DeviceType::HAPalvey; }

int Warn(const std::string& text) { return UiServices().MessageBox(text, "Warning", MB_OK | MB_ICONWARNING); }

// The additional types a USB box takes, with the dialog's caption and mode.
struct ImageKind {
  int32_t type;
  const char* caption;
  int32_t mode;
};
// CheckFlashImageFile looks an image's additional type up here for the mode and the caption of its
// question. A type without a row is refused there, even if the device's own check accepted it, so
// a new image type needs a row here as well.
constexpr ImageKind kImageKinds[] = {
    {27, "Download Dorrin Bootloader", 0},
    {28, "Download Dorrin App", 1},
    {33, "Download Palvey Bootstrap", 1},
    {34, "Download Palvey Bootloader", 1},
    {35, "Download Palvey App", 1},
    {36, "Download Palvey FPGA TX", 1},
    {37, "Download Palvey FPGA RX", 1},
    {38, "Download Palvey LUT", 1},
    {39, "Download Palvey EDID", 1},
    {40, "Download Palvey FIS", 1},
    {41, "Download Palvey Factory App", 1},
    {42, "Download Palvey-NE FPGA TX", 1},
    {43, "Download Palvey-NE FPGA RX", 1},
    {80, "Download PalveyDL App", 1},
    {81, "Download PalveyDL FPGA Tx Image", 1},
    {82, "Download PalveyDL FPGA Rx Image", 1},
    {83, "Download PalveyDL Factory App", 1},
};

// The pointer leads into the constant table and stays valid for the life of the program. Null
// means an unknown type.
const ImageKind* FindImageKind(int32_t type) {
  for (const ImageKind& kind : kImageKinds)
    if (kind.type == type) return &kind;
  return nullptr;
}

const char* BoardTypeText(uint32_t board) {
  switch (board) {
    case 49:
      return "DORRIN - TX";
    case 50:
      return "DORRIN - RX";
    case 52:
      return "Palvey";
    default:
      // Null marks a board that these boxes do not use; CheckFlashImageFile turns it into a
      // refusal.
      return nullptr;
  }
}

// The last online device of one of the types, in registry order.
CVkDevicePtr LastOnline(std::initializer_list<int32_t> types) {
  std::lock_guard<CVkDBHarnwell> guard(*CVkDBHarnwell::GetInstance());
  CVkDevicePtr last;
  for (const CVkDevicePtr& device : CVkDBHarnwell::GetInstance()->GetDeviceList()) {
    if (!device || !device->IsActive()) continue;
    // There is no early exit, so a later match replaces an earlier one. The result is a shared
    // pointer and keeps the device alive after the lock is gone.
    for (int32_t type : types)
      if (device->GetDeviceType() == type) last = device;
  }
  return last;
}

std::string USBBremtUiFormat(const char* format, auto... values) {
  // snprintf cuts longer text to 1023 characters plus the terminator. The values go through C
  // varargs, so a std::string has to be passed as c_str().
  char buffer[1024];
  std::snprintf(buffer, sizeof(buffer), format, values...);
  return buffer;
}

// The bridge the user works on; false, after telling the user, when there is none.
bool ChooseUsbPort(CVkUSBBremtUIInterface& ui, uint16_t& port) {
  const std::string text = ui.SelectUSBPort();
  if (text.empty()) {
    UiServices().MessageBox("No available USB devices were found.", "Warning", MB_OK);
    return false;
  }
  // The text is read as decimal: "12" gives port 12.
  port = static_cast<uint16_t>(std::strtoul(text.c_str(), nullptr, 10));
  return true;
}

}  // namespace

CVkUSBBremtUIInterface::CVkUSBBremtUIInterface(const UsbBremtModel& model)
    : CVkBremtUIInterface(model, "VkUSBBremtUIInterface", "CVkUSBBremtUIInterface", uialarms::kUsbBox) {
  // Passing null installs the default for both hooks, so the reader and the transport source can
  // be called from here on without a null test.
  SetPortTransport(nullptr);
  SetImageReader(nullptr);
}

void CVkUSBBremtUIInterface::SetImageReader(ImageReader reader) {
  // Replaces the function that reads image files, or restores the VkFlashImage reader when given
  // an empty one.
  imageReader_ = reader ? std::move(reader) : ImageReader([](const std::string& path, FLASH_IMAGE_INFO& info) {
    return VkFlashImage::ReadFile(path, info);
  });
}

void CVkUSBBremtUIInterface::SetPortTransport(PortTransport transport) {
  // The default asks the port discovery for its transport on the port and gives null when the
  // discovery does not offer the USB interface. The result is a plain pointer, so the caller does
  // not own it.
  portTransport_ = transport ? std::move(transport) : PortTransport([](uint16_t port) {
    auto* discovery = dynamic_cast<VkDiscovery::IVkUsbPortDiscovery*>(
        VkDiscovery::CVkDiscoveryManager::GetInstance()->GetWenPSerialPortDiscovery());
    return discovery != nullptr ? discovery->GetWenPSerialPortCommunication(port) : nullptr;
  });
}

// --- titles and tree -------------------------------------------------------------------------

std::string CVkUSBBremtUIInterface::GetDeviceViewTitle(const CVkDevicePtr& device) {
  if (!device) return {};
  auto* ws = CVkWorkSpace::GetInstance();
  // At tree level 1 the title shows address and alias whatever the sort type. At other levels the
  // sort type decides: 0 shows both, 1 and 2 the alias, 3 the address, and another value gives an
  // empty title.
  if (ws->GetTreeLevel() == 1) return device->GetIPAddress() + "-" + device->GetAlias();
  switch (ws->GetTreeSortType()) {
    case 0:
      return device->GetIPAddress() + "-" + device->GetAlias();
    case 1:
    case 2:
      return device->GetAlias();
    case 3:
      return device->GetIPAddress();
    default:
      return {};
  }
}

std::string CVkUSBBremtUIInterface::GetFirstSelDevSaveRestoreFileName(const CVkDevicePtr& device) {
  // Joins device type, box type and serial number with underscores after "Save_", so boxes with
  // different serial numbers get different file names. A device that is no USB box yields an empty
  // name.
  auto box = std::dynamic_pointer_cast<CVkUSBBremtDevice>(device);
  if (!box) return {};
  return "Save_" + CVkDevice::GetTypeName(box->GetDeviceType()) + "_" + box->GetTypeName() + "_" +
         box->GetSerialNumberText();
}

bool CVkUSBBremtUIInterface::IsDeviceBelongToItem(uint32_t itemKey) {
  // A key that is not a group key is accepted at once; the group number is worked out for group
  // keys alone, and the five groups listed below refuse the box.
  if (!IsGroupItemKey(itemKey)) return true;
  switch (GroupOfItemKey(itemKey)) {
    case 0:
    case 0x30:
    case 0x70:
    case 0x301:
    case 0x401:
      return false;
    default:
      return true;
  }
}

// Two boxes share a batch configuration when both the hardware, as judged by IsSameHardware, and
// the type name agree. A device of another class makes the answer false.
bool CVkUSBBremtUIInterface::IsSameBatchConfigModel(const CVkDevicePtr& device, const CVkDevicePtr& other) {
  auto a = std::dynamic_pointer_cast<CVkUSBBremtDevice>(device);
  auto b = std::dynamic_pointer_cast<CVkUSBBremtDevice>(other);
  if (!a || !b) return false;
  return CBremtUiTools::IsSameHardware(a->GetHWVersion(), b->GetHWVersion()) && a->GetTypeName() == b->GetTypeName();
}

int CVkUSBBremtUIInterface::RefreshBremtTreeName(const CVkDevicePtr& pair) {
  VK_TRY
    return CBremtUiTools::RefreshTree(pair);
  VK_CATCH_RETURN_IN("VkUSBBremtUIInterface", "CVkUSBBremtUIInterface::RefreshBremtTreeName()", E_FAIL)
}

bool CVkUSBBremtUIInterface::OnReceivePara(const CVkDevicePtr& device, const VK_PARA_PAIR* record) {
  if (!device || record == nullptr) return true;
  auto pane = device->GetBDXPane();
  if (pane) {
    // Among incoming parameters only the one that the pane names as the alias has an effect here:
    // it updates the box's alias and then the tree text of its parent. The name must be non-empty,
    // so a pane without an alias parameter matches nothing.
    const std::string aliasName = DeviceServices().GetPaneWenName(*pane);
    if (!aliasName.empty() && aliasName == record->name) {
      device->SetAlias(record->value);
      if (auto parent = device->GetParent()) return RefreshBremtTreeName(parent) != 0;
    }
  }
  return true;
}

// --- texts ----------------------------------------------------------------------------------------

std::string CVkUSBBremtUIInterface::GetAlarmLogIPAddr(const CVkDevicePtr& device) {
  auto box = std::dynamic_pointer_cast<CVkUSBBremtDevice>(device);
  if (!box || *model_.model == '\0') return {};
  // USB boxes are logged by model, type and serial number in place of an address, for example
  // "Model: TX-1234". An empty model text or another device class gives an empty result.
  return std::string(model_.model) + ": " + box->GetTypeName() + "-" + box->GetSerialNumberText();
}

std::string CVkUSBBremtUIInterface::GetDevConnectAlarmMsg(const CVkDevicePtr& device) {
  return device && *model_.model != '\0' ? EventMessage(vkevent::Connected, {model_.model}) : std::string();
}

std::string CVkUSBBremtUIInterface::GetDevDisconnectAlarmMsg(const CVkDevicePtr& device) {
  return device && *model_.model != '\0' ? EventMessage(vkevent::Disconnected, {model_.model}) : std::string();
}

std::string CVkUSBBremtUIInterface::GetDeviceTypeInfo(const CVkDevicePtr& device) {
  auto box = std::dynamic_pointer_cast<CVkUSBBremtDevice>(device);
  if (!box || *model_.model == '\0') return {};
  if (model_.palvey) {
    // The cast can fail, and the box is then reported as plain "Palvey".
    auto palvey = std::dynamic_pointer_cast<CVkUSBPalvey>(box);
    return palvey && palvey->IsPalveyDL() ? "PalveyDL" : "Palvey";
  }
  return "Dorrines: " + box->GetTypeName();
}

// --- events and ping --------------------------------------------------------------------------------

void CVkUSBBremtUIInterface::OnDeviceSetPara(const CVkDevicePtr& device, const std::string& code,
                                             const std::string& value, bool flag) {
  if (auto box = std::dynamic_pointer_cast<CVkUSBBremtDevice>(device)) box->SetPara(code, value, flag ? 1 : 0);
}

namespace {

// Passes an event to the console window open for this box and does nothing when there is none.
// withBox adds the box itself: the raw pointer goes in WPARAM, and the payload is built from the
// shared pointer.
void SendToConsole(const CVkDevicePtr& box, uint32_t msg, bool withBox) {
  if (!box || CVkWorkSpace::GetInstance()->GetMainFrame() == 0) return;
  platform::HWND console = MainFrameOperations().GetConsoleDlgByKey(box->GetKeyValue());
  if (console == 0) return;
  if (withBox)
    platform::SendMessage(console, msg, reinterpret_cast<platform::WPARAM>(box.get()), 0,
                          platform::MakePayload(DeviceRef{box}));
  else
    platform::SendMessage(console, msg, 0, 0);
}

}  // namespace

void CVkUSBBremtUIInterface::OnNewDeviceFound(const CVkDevicePtr& device) {
  SendToConsole(device, vkmsg::UM_CONSOLE_CONNECT_DEV, true);
}

void CVkUSBBremtUIInterface::OnDeviceReconnect(const CVkDevicePtr& device) {
  auto box = std::dynamic_pointer_cast<CVkUSBBremtDevice>(device);
  if (!box || CVkWorkSpace::GetInstance()->GetMainFrame() == 0) return;
  // The menu tree of an open child window is rebuilt just for the member in the active role. The
  // console is told about the reconnect in either role.
  if (box->GetMemberActive() == 1) {
    if (platform::HWND child = MainFrameOperations().GetDeviceChildFrame(box))
      MainFrameOperations().RefreshMenuTree(child);
  }
  SendToConsole(box, vkmsg::UM_CONSOLE_RECONNECT, true);
}

void CVkUSBBremtUIInterface::OnDeviceDisconnect(const CVkDevicePtr& device) {
  // The port-close message goes without the box, since the console needs no device to act on it.
  SendToConsole(device, vkmsg::UM_CONSOLE_PORT_CLOSE, false);
}

// Takes a box offline after a failed ping. The failure is logged on each call, but the rest runs
// once per outage, because an inactive box returns early.
void CVkUSBBremtUIInterface::DoPingFail(const CVkDevicePtr& device) {
  auto box = std::dynamic_pointer_cast<CVkUSBBremtDevice>(device);
  platform::HWND mainFrame = CVkWorkSpace::GetInstance()->GetMainFrame();
  if (!box || mainFrame == 0) return;
  CLogFile* log = CLogFile::GetInstance();
  const std::string serial = box->GetSerialNumberText();
  // Port indexes start at 0 and the log counts from 1: index 2 is written as COM3, and the -1 of
  // an unknown port as COM0.
  const int com = PortOf(box) + 1;
  log->WriteLog(LOG_TYPE_EVENT, "Ping device \"%s\" of COM%d failed.", serial.c_str(), com);
  if (!box->IsActive()) return;
  log->WriteLog(LOG_TYPE_EVENT, "Device \"%s\" of COM%d is offline.", serial.c_str(), com);
  // The role is read before the box is shut down, as it decides below whether the main frame is
  // told.
  const int32_t wasActiveMember = box->GetMemberActive();
  box->SetActive(false);
  box->SetDiscovered(false);
  box->Disconnect();
  // Discovery is reset after the disconnect, when the box is already marked as neither active nor
  // discovered.
  resetDiscovery_(box);
  // Child devices cannot stay online without their box, so they are marked inactive along with it.
  CVkDeviceList children;
  box->GetChildren(children);
  for (const auto& child : children)
    if (child) child->SetActive(false);
  auto parent = box->GetParent();
  // The message is posted for a standby member, or when the parent is still active. An active
  // member whose parent is already inactive causes no further message.
  if (wasActiveMember == 0 || (parent && parent->IsActive()))
    PostDeviceMessage(mainFrame, vkmsg::UM_DEVICE_DISCONNECT, box, 0);
}

// --- properties ---------------------------------------------------------------------------------------

bool CVkUSBBremtUIInterface::GetDevPropertyItems(const CVkDevicePtr& device, VK_DEV_PROPERTY_GROUP_ARRAY& groups,
                                                 VK_DEV_PROPERTY_ITEM*& ipItem) {
  auto box = std::dynamic_pointer_cast<CVkUSBBremtDevice>(device);
  // Nothing in the caller's arguments changes when the method refuses. Otherwise the first group
  // describes the box and the second holds its address settings.
  if (!box || *model_.model == '\0') return false;
  groups.clear();
  ipItem = nullptr;
  auto add = [](VK_DEV_PROPERTY_GROUP& g, const std::string& name, const std::string& value, bool readOnly,
                int32_t flag) {
    VK_DEV_PROPERTY_ITEM item;
    item.name = name;
    item.value = value;
    item.readOnly = readOnly ? 1 : 0;
    item.flag = flag;
    return g.AddItem(FinishPropertyItemColors(item));
  };
  auto first = std::make_unique<VK_DEV_PROPERTY_GROUP>();
  first->title = std::string(model_.model) + " Properties";
  first->device = box;
  first->expanded = box->IsPropertiesExpanded() ? 1 : 0;
  add(*first, "Name", box->GetAlias(), false, 0);
  add(*first, "Type", box->GetTypeName(), true, 0);
  add(*first, "Serial Number", box->GetSerialNumberText(), true, 0);
  if (!model_.palvey) {
    add(*first, "# of Ports", std::to_string(box->GetSFPPorts()), true, 0);
    add(*first, "Maximum Rate", box->GetMaxRate(), true, 0);
    add(*first, "Cross Point", box->GetXPntCtrls(), true, 0);
  }
  groups.push_back(std::move(first));

  auto palvey = std::dynamic_pointer_cast<CVkUSBPalvey>(box);
  // This type ends with the first group, so the method returns true with ipItem still null.
  // Callers must not take a true result to mean that there is an address item.
  if (model_.palvey && palvey && palvey->GetSType() == "NE") return true;

  const bool virtualMode = CVkWorkSpace::GetInstance()->IsDemonstrationMode();
  auto ip = std::make_unique<VK_DEV_PROPERTY_GROUP>();
  ip->title = "IP Address";
  ip->device = box;
  ip->expanded = 1;
  // Decides who may edit the addresses. Demonstration mode makes them read-only with flag 0. For
  // the Palvey family an online box with DHCP "Off" is editable with flag 1, with DHCP on it is
  // read-only with flag 1, and offline it is read-only with flag 0. Other models are editable with
  // flag 0 outside demonstration mode.
  bool addressReadOnly = virtualMode;
  int32_t itemFlag = 0;
  if (model_.palvey) {
    std::string version;
    box->GetVersionInfo(version, 29);
    // The comparison is strict, so version "2.1.0:0" itself does not count as new.
    const bool versionNew = ::CompareVersion(version, "2.1.0:0") > 0;
    const bool online = box->IsActive();
    const std::string dhcpState = box->GetDHCP();
    VK_DEV_PROPERTY_ITEM_BOOLEN dhcp;
    dhcp.kind = VK_DEV_PROPERTY_KIND_BOOLEN;
    dhcp.name = "DHCP";
    // Any state other than "Off" is shown as On, an empty text included.
    dhcp.boolValue = dhcpState != "Off" ? 1 : 0;
    dhcp.trueText = "On";
    dhcp.falseText = "Off";
    // Switching DHCP needs an online box and either a newer version or the DL variant; otherwise
    // the entry is read-only.
    dhcp.readOnly = online && (versionNew || (palvey && palvey->IsPalveyDL())) ? 0 : 1;
    dhcp.flag = 0;
    ip->AddItem(FinishPropertyItemColors(dhcp));
    if (!virtualMode) {
      addressReadOnly = !(online && dhcpState == "Off");
      itemFlag = online ? 1 : 0;
    }
  }
  ipItem = add(*ip, "Active IP Address", box->GetIPAddress(), addressReadOnly, itemFlag);
  add(*ip, "Subnet Mask", box->GetSubNet(), addressReadOnly, itemFlag);
  add(*ip, "Gateway", box->GetGateway(), addressReadOnly, itemFlag);
  // Demonstration mode has no apply button, in line with its read-only address fields.
  if (!virtualMode) AddApplyButtonItem(*ip, itemFlag);
  groups.push_back(std::move(ip));
  return true;
}

// --- firmware fit -----------------------------------------------------------------------------------

bool CVkUSBBremtUIInterface::IsMatchedFileType(const CVkDevicePtr& device, int imageKind, int imageType) {
  // CheckFlashImageFile passes the file's board type as imageKind and its additional type as
  // imageType. Models outside the Palvey family take boards 49 and 50 with types 27 and 28; the
  // Palvey family goes through the narrower tests further down.
  if (!device) return false;
  if (!model_.palvey) {
    if (*model_.model == '\0') return IsDeviceType(device, imageKind);
    return (imageKind == 49 || imageKind == 50) && (imageType == 27 || imageType == 28);
  }
  if (imageKind != kPalveyVariant) return false;
  auto palvey = std::dynamic_pointer_cast<CVkUSBPalvey>(device);
  const bool dlBox = palvey && palvey->IsPalveyDL();
  const bool dlImage = imageType >= 80 && imageType <= 83;
  // The DL variant and the 80 to 83 images belong together in both directions: a DL box refuses
  // type 35, and a plain box refuses type 80. The entries from 80 up in the lists below therefore
  // matter for DL boxes alone.
  if (dlBox != dlImage) return false;
  auto has = [imageType](std::initializer_list<int> types) {
    for (int t : types)
      if (t == imageType) return true;
    return false;
  };
  // The box's sub type separates the images that differ by side: 49 takes 36, 42 and 81, while 50
  // takes 37, 43 and 82. Types such as 33 to 35 appear in both lists. Another sub type accepts
  // whatever passed the tests above.
  switch (device->GetSubInfoEntityType()) {
    case 49:
      return has({33, 34, 35, 36, 38, 39, 40, 41, 42, 44, 80, 81, 83});
    case 50:
      return has({33, 34, 35, 37, 38, 39, 40, 41, 43, 45, 80, 82, 83});
    default:
      return true;
  }
}

// --- consoles ---------------------------------------------------------------------------------------

std::string CVkUSBBremtUIInterface::SelectUSBPort() {
  // No port gives an empty text and a single port is taken without asking. With several the user
  // chooses, and a cancelled choice comes back empty.
  std::vector<uint32_t> ports;
  CVkDBHarnwell::GetAllUSBXPressPorts(ports);
  if (ports.empty()) return {};
  if (ports.size() == 1) return std::to_string(ports.front());
  std::string chosen;
  return UiServices().SelectSerialPort(ports, chosen) ? chosen : std::string();
}

bool CVkUSBBremtUIInterface::OpenBoxConsole(const std::shared_ptr<CVkUSBBremtDevice>& box) {
  // A box has at most one console through this path: one already open under its key is brought
  // forward, and a new one is opened otherwise. The box must not be null, since its key is read at
  // once.
  if (platform::HWND open = MainFrameOperations().GetConsoleDlgByKey(box->GetKeyValue())) {
    MainFrameOperations().ActivateConsoleDlg(open);
    return true;
  }
  auto transport = box->GetCommunication();
  if (!transport) return false;
  return MainFrameOperations().OpenSerialConsole(box, transport.get());
}

// Without a device the user picks a port; with one, the box must be of this interface's own type.
// An exception is caught and reported as false.
bool CVkUSBBremtUIInterface::OpenNewConsole(const CVkDevicePtr& device) {
  VK_TRY
    if (!device) return OpenEmptyNewConsole();
    auto box = std::dynamic_pointer_cast<CVkUSBBremtDevice>(device);
    if (!box || box->GetDeviceType() != model_.boxType || !HasConsolePane()) return false;
    return OpenBoxConsole(box);
  VK_CATCH_RETURN_IN(
      "VkUSBBremtUIInterface",
      model_.palvey ? "CVkUSBPalveyUIInterface::OpenNewConsole()" : "CVkDorrinUIInterface::OpenNewConsole()", false)
}

bool CVkUSBBremtUIInterface::OpenEmptyNewConsole() {
  VK_TRY
    if (!HasConsolePane()) return false;
    uint16_t port = 0;
    if (!ChooseUsbPort(*this, port)) return false;
    // The console is looked up by port name and not by box, because at this point just the port is
    // known. Port 3 gives "USBXPress 3".
    const std::string key = "USBXPress " + std::to_string(port);
    if (platform::HWND open = MainFrameOperations().GetConsoleDlgByKey(key)) {
      MainFrameOperations().ActivateConsoleDlg(open);
      return true;
    }
    CVkDevicePtr box;
    // Holds a reference to the box's transport while the raw pointer is in use, so the transport
    // lasts until OpenSerialConsole has returned.
    std::shared_ptr<VkCommunication::CVkCommunication> keep;
    VkCommunication::CVkCommunication* transport = nullptr;
    for (const CVkDevicePtr& device : CVkDBHarnwell::GetInstance()->GetDeviceList()) {
      if (!device || !IsBremtPairType(device->GetDeviceType())) continue;
      // The active member is preferred; the standby is tried when the active member is missing or
      // not a USB box. The chosen one must be online and on the selected port.
      CVkDevicePtr member = std::dynamic_pointer_cast<CVkUSBBremtDevice>(device->GetActiveMember());
      if (!member) member = std::dynamic_pointer_cast<CVkUSBBremtDevice>(device->GetStandbyMember());
      if (member && member->IsActive() && PortOf(member) == port) {
        box = member;
        keep = member->GetCommunication();
        transport = keep.get();
        break;
      }
    }
    // A matching box may have no transport. The box is then dropped and the console opens on the
    // bare port, so it is not tied to a device whose connection it does not use.
    if (transport == nullptr) {
      box.reset();
      transport = portTransport_(port);
    }
    if (transport == nullptr) {
      Warn("Failed to open the corresponding Dorrin serial port");
      return false;
    }
    return MainFrameOperations().OpenSerialConsole(box, transport);
  VK_CATCH_RETURN_IN("VkUSBBremtUIInterface", "CVkUSBBremtUIInterface::OpenEmptyNewConsole()", false)
}

// --- downloads ------------------------------------------------------------------------------------------

void CVkUSBBremtUIInterface::SetDownloadDlg(IDownloadDialog* dialog, uint16_t port) {
  // Registers a dialog with its port, or clears the registration when dialog is null; the port is
  // then ignored.
  if (dialog == nullptr)
    download_.Clear();
  else
    download_.Set(dialog, port);
}

int CVkUSBBremtUIInterface::RunDialog(DownloadDialogInputs inputs) {
  std::unique_ptr<IDownloadDialog> dialog = UiServices().CreateDownloadDialog();
  // Returns 0 when no dialog can be made. That differs from IDOK, so RequestDownloadSoftwareDirect
  // reports false.
  if (!dialog) {
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_INFO, "No download dialog for COM%d.", inputs.port + 1);
    return 0;
  }
  dialog->SetInputs(inputs);
  // download_ holds a plain pointer to the dialog during DoModal. It is cleared straight after,
  // before the unique_ptr destroys the dialog on return.
  download_.Set(dialog.get(), inputs.port);
  const int result = dialog->DoModal();
  download_.Clear();
  return result;
}

// Finds the transport for a port: an open one of a registered box if possible, otherwise what
// portTransport_ supplies. In the first case keep shares ownership, so the caller must hold it for
// as long as the returned pointer is used. Null means the port could not be reached.
VkCommunication::CVkCommunication* CVkUSBBremtUIInterface::FindPortTransport(
    uint16_t port, bool boxesOnly, std::shared_ptr<VkCommunication::CVkCommunication>& keep) {
  {
    std::lock_guard<CVkDBHarnwell> guard(*CVkDBHarnwell::GetInstance());
    for (const CVkDevicePtr& device : CVkDBHarnwell::GetInstance()->GetDeviceList()) {
      if (!device) continue;
      const int32_t type = device->GetDeviceType();
      // With boxesOnly the redundant pairs are left out and just the two single box types are
      // searched. The software download includes pairs, the EDID download does not.
      const bool wanted =
          type == DeviceType::Dorrin || type == DeviceType::USBPalvey || (!boxesOnly && IsBremtPairType(type));
      if (!wanted) continue;
      // A pair has no port of its own here, so its active member stands for it. A later match
      // replaces an earlier one, since the loop does not stop.
      CVkDevicePtr box = IsBremtPairType(type) ? device->GetActiveMember() : device;
      auto transport = box ? box->GetCommunication() : nullptr;
      if (transport && PortOf(box) == port && transport->IsOpen()) keep = transport;
    }
  }
  // The fallback runs after the registry lock has been released.
  return keep ? keep.get() : portTransport_(port);
}

void CVkUSBBremtUIInterface::RequestDownloadSoftware() {
  VK_TRY
    if (!HasConsolePane()) return;
    uint16_t port = 0;
    if (!ChooseUsbPort(*this, port)) return;
    // Declared outside the if so that the transport outlives the whole modal download in
    // DoDownloadSoftware.
    std::shared_ptr<VkCommunication::CVkCommunication> keep;
    if (auto* transport = FindPortTransport(port, false, keep)) {
      DoDownloadSoftware(transport, port);
      return;
    }
    Warn("Failed to open the corresponding Dorrin serial port");
  VK_CATCH_VOID_IN("VkUSBBremtUIInterface", "CVkUSBBremtUIInterface::RequestDownloadSoftware()")
}

void CVkUSBBremtUIInterface::DoDownloadSoftware(VkCommunication::CVkCommunication* transport, uint16_t port) {
  VK_TRY
    if (transport == nullptr || CVkWorkSpace::GetInstance()->GetMainFrame() == 0) return;
    // Null when no pair is online. The file check then skips the match against a device and leaves
    // the current version out of its question.
    CVkDevicePtr pair = LastOnline({DeviceType::HADorrin, DeviceType::HAPalvey});
    if (UiServices().MessageBox("The device will go offline when downloading software, do you want to continue ?",
                                "WARNING", MB_OKCANCEL | MB_ICONWARNING) != IDOK)
      return;
    std::string path;
    if (!UiServices().OpenFileDialog("Open Flash Update File...", "Flash Update Files (*.kbn)|*.kbn||", "", path)) {
      // A cancelled file choice also clears the dialog registration.
      download_.Clear();
      return;
    }
    FlashImageCheck check;
    if (!CheckFlashImageFile(path, check, pair)) return;
    DownloadDialogInputs inputs;
    // The dialog inputs expect a shared pointer, and this wraps the raw one without taking
    // ownership. The caller's keep or the port's owner remains responsible for its lifetime.
    inputs.transport = UnownedTransport(transport);
    inputs.port = port;
    inputs.mode = check.mode;
    inputs.imageType = check.additionalType;
    inputs.path = path;
    inputs.device = pair;
    inputs.protocolFlag = 0;
    inputs.applicationImage = CBremtUiTools::IsApplicationImage(check.additionalType) ? 1 : 0;
    RunDialog(inputs);
  VK_CATCH_VOID_IN("VkUSBBremtUIInterface", "CVkUSBBremtUIInterface::DoDownloadSoftware()")
}

// Reads the image, refuses one that does not fit and asks the user to confirm. The tests run in
// order: file integrity, board type, match with the device, then a known additional type. Each of
// them warns on refusal except a file that cannot be opened, which returns false without a message
// here.
bool CVkUSBBremtUIInterface::CheckFlashImageFile(const std::string& path, FlashImageCheck& check,
                                                 const CVkDevicePtr& device) {
  if (CVkWorkSpace::GetInstance()->GetMainFrame() == 0) return false;
  FLASH_IMAGE_INFO info;
  switch (imageReader_(path, info)) {
    case VkFlashImage::Result::Ok:
      break;
    case VkFlashImage::Result::OpenFailed:
      return false;
    case VkFlashImage::Result::NoMemory:
      Warn("Errors during memory allocation.");
      return false;
    case VkFlashImage::Result::BadMagic:
      Warn("Invalid Kova flash image file.");
      return false;
    case VkFlashImage::Result::BadSize:
      Warn("Incorrect file size.");
      return false;
    case VkFlashImage::Result::BadCrc:
      Warn("Incorrect file CRC.");
      return false;
  }
  const uint32_t board = info.boardType;
  const uint32_t additional = info.imageType;
  const uint32_t length = info.imageLength;
  const char* boardText = BoardTypeText(board);
  if (boardText == nullptr) {
    Warn("This file is not for Bremt device.");
    return false;
  }
  // The device's own interface makes the decision, so a pair is judged by the rules for its type.
  // Without a device the test is left out.
  if (device && !UIInterfaces().For(device).Call(&CVkDeviceUIInterface::IsMatchedFileType, static_cast<int>(board),
                                                 static_cast<int>(additional))) {
    Warn("This file type is not matched with the device.");
    return false;
  }
  const ImageKind* kind = FindImageKind(static_cast<int32_t>(additional));
  if (kind == nullptr) {
    Warn("The additional type is not correct.");
    return false;
  }
  // check is filled before the question is asked, so it holds values even when the user says no.
  // Callers must go by the return value.
  check.mode = kind->mode;
  check.additionalType = kind->type;

  // The numbers are printed without leading zeros: minute 5 appears as 5, not 05.
  const std::string date =
      USBBremtUiFormat("Flash Image Date: %d/%d/%d %d:%d", info.month, info.day, info.year, info.hour, info.minute);
  // Bremt boards always carry the four-part version text.
  const std::string& version = info.version;
  const std::string typeName = GetImageTypeName(kind->type);
  std::string text;
  if (device) {
    std::string current;
    // The image type is first translated into the index under which the device stores that
    // version, so the user can compare the file with what is installed.
    device->GetVersionInfo(current, TranslateImageType(kind->type));
    text = USBBremtUiFormat(
        "This file is OK for flashing.\n\nFile Version: %s\nBoard Type: %s\nAdditional Type: %s\n\nCurrent Device "
        "Version: %s\n\n%s\nFile Size: %d\n\nOK to proceed?",
        version.c_str(), boardText, typeName.c_str(), current.c_str(), date.c_str(), static_cast<int>(length));
  } else {
    text = USBBremtUiFormat(
        "This file is OK for flashing.\n\nFile Version: %s\nBoard Type: %s\nAdditional Type: %s\n\n%s\nFile Size: "
        "%d\n\nOK to proceed?",
        version.c_str(), boardText, typeName.c_str(), date.c_str(), static_cast<int>(length));
  }
  return UiServices().MessageBox(text, kind->caption, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// Downloads an image to one known box without the port choice, the file check or the confirmation.
// The image facts come ready in record, and true means that the dialog ended with IDOK.
bool CVkUSBBremtUIInterface::RequestDownloadSoftwareDirect(const std::filesystem::path& imageFile,
                                                           const FLASH_IMAGE_INFO& record, const CVkDevicePtr& device) {
  VK_TRY
    auto box = std::dynamic_pointer_cast<CVkUSBBremtDevice>(device);
    if (!box) return false;
    auto transport = box->GetCommunication();
    const uint32_t type = record.imageType;
    DownloadDialogInputs inputs = BoxDownloadInputs(box, imageFile, record);
    inputs.transport = transport;
    inputs.port = static_cast<uint16_t>(PortOf(box));
    // These fields are set after BoxDownloadInputs so that they replace what it filled in. Mode is
    // 1 for types 28, 35 and 80 and 0 for the rest; this rule is separate from the modes in
    // kImageKinds.
    inputs.mode = type == 28 || type == 35 || type == 80 ? 1 : 0;
    inputs.protocolFlag = 1;
    // A failed or cancelled transfer closes its dialog with IDCANCEL.
    return RunDialog(inputs) == IDOK;
  VK_CATCH_RETURN_IN("VkUSBBremtUIInterface", "CVkUSBBremtUIInterface::RequestDownloadSoftwareDirect()", false)
}

// Sends EDID data from memory through a port the user picks. edidData is passed on as a plain
// pointer, so the caller's buffer must stay valid until this modal call returns.
void CVkUSBBremtUIInterface::RequestDownloadEDID(uint8_t* edidData, const FLASH_IMAGE_INFO& record) {
  VK_TRY
    if (!HasConsolePane()) return;
    uint16_t port = 0;
    if (!ChooseUsbPort(*this, port)) return;
    std::shared_ptr<VkCommunication::CVkCommunication> keep;
    if (auto* transport = FindPortTransport(port, true, keep)) {
      DoDownloadEDID(transport, port, edidData, record);
      return;
    }
    Warn("Failed to open the corresponding Bremt serial port");
  VK_CATCH_VOID_IN("VkUSBBremtUIInterface", "CVkUSBBremtUIInterface::RequestDownloadEDID()")
}

void CVkUSBBremtUIInterface::DoDownloadEDID(VkCommunication::CVkCommunication* transport, uint16_t port,
                                            uint8_t* edidData, const FLASH_IMAGE_INFO& record) {
  VK_TRY
    if (transport == nullptr || CVkWorkSpace::GetInstance()->GetMainFrame() == 0) return;
    DownloadDialogInputs inputs;
    inputs.transport = UnownedTransport(transport);
    inputs.port = port;
    inputs.mode = 1;
    inputs.imageType = static_cast<int32_t>(record.imageType);
    // Takes a single online box and not a pair, in line with the boxes-only transport search in
    // RequestDownloadEDID.
    inputs.device = LastOnline({DeviceType::Dorrin, DeviceType::USBPalvey});
    inputs.edidData = edidData;
    // The capacity is 0 without a buffer, so the size and the pointer agree. The length of the
    // data comes from record and is independent of the capacity.
    inputs.edidCapacity = edidData != nullptr ? CVkBremtBox::kEdidSize : 0;
    inputs.applicationImage = CBremtUiTools::IsApplicationImage(inputs.imageType) ? 1 : 0;
    inputs.dataLength = record.imageLength;
    inputs.protocolFlag = 0;
    RunDialog(inputs);
  VK_CATCH_VOID_IN("VkUSBBremtUIInterface", "CVkUSBBremtUIInterface::DoDownloadEDID()")
}

// --- parameter alarms ---------------------------------------------------------------------------------

std::shared_ptr<CVkBremtBox> CVkUSBBremtUIInterface::AsFamilyBox(const CVkDevicePtr& device) const {
  // Null when the device is no USB box, which keeps the shared alarm code from handling other
  // families through this interface.
  return std::dynamic_pointer_cast<CVkUSBBremtDevice>(device);
}

CBremtUiTools::Connection CVkUSBBremtUIInterface::AlarmConnection(const std::shared_ptr<CVkBremtBox>& box) const {
  CBremtUiTools::Connection connection;
  // The lambdas hold the shared pointer by value, so the box lives as long as the connection does,
  // even if the registry drops it meanwhile. The box must not be null.
  connection.read = [box](const std::string& name, std::string& value) { return box->GetPara(name, value); };
  connection.request = [box](const std::string& name) { box->RequestNotify(name); };
  connection.set = [box](const std::string& name, const std::string& value, const std::string& keep) {
    return box->SetParaAnswered(name, value, keep);
  };
  return connection;
}

CBremtUiTools::CageRule CVkUSBBremtUIInterface::AlarmCageRule(const CVkBremtBox& box) const {
  return box.GetDeviceType() == DeviceType::Dorrin ? CBremtUiTools::CageRule::UsbDorrin
                                                   : CBremtUiTools::CageRule::UsbOther;
}

std::string CVkUSBBremtUIInterface::AlarmKey(const VkAlarm::CVkAlarmData& definition) const {
  // Parameter name, operator and threshold together form the key, so two alarms on one parameter
  // with different limits stay apart.
  return UiAlarmAccess::WenName(definition) + UiAlarmAccess::Operator(definition) +
         UiAlarmAccess::Threshold(definition);
}

// --- discovery merge --------------------------------------------------------------------------------------

void CVkUSBBremtUIInterface::CopyBox(CVkUSBBremtDevice& member, CVkUSBBremtDevice& found) {
  // Copies identity, addresses and versions from the discovered box into the registered one, which
  // keeps the registered object and its place in the pair. Connection, role and online state are
  // not copied; AddDeviceIntoList sets those.
  member.SetAlias(found.GetAlias());
  member.SetTypeCode(found.GetTypeCode());
  member.SetSerialNumber(found.GetSerialNumberText());
  member.SetIPAddress(found.GetIPAddress());
  member.SetSubNet(found.GetSubNet());
  member.SetGateway(found.GetGateway());
  member.SetMACAddress(found.GetMACAddress());
  member.SetHWVersion(found.GetHWVersion());
  member.SetSWVersion(found.GetSWVersion());
  member.SetBootVersion(found.GetBootVersion());
  member.SetSFPPorts(found.GetSFPPorts());
  member.SetMaxRate(found.GetMaxRate());
  member.SetXPntCtrls(found.GetXPntCtrls());
  auto* to = dynamic_cast<CVkUSBPalvey*>(&member);
  auto* from = dynamic_cast<CVkUSBPalvey*>(&found);
  // The extra fields exist on the Palvey class alone, so both boxes must be of it.
  if (model_.palvey && to != nullptr && from != nullptr) {
    to->SetDHCP(from->GetDHCP());
    to->SetDeviceIndex(from->GetDeviceIndex());
    to->CopyVersionsFrom(*from);
    to->SetSType(from->GetSType());
  }
}

void CVkUSBBremtUIInterface::HandOver(const std::shared_ptr<CVkUSBBremtDevice>& member,
                                      std::shared_ptr<VkProtocol::CVkProtocol> protocol) {
  if (!protocol || member->GetProtocol()) return;  // an unused protocol goes here
  // The protocol is wired to the member while the local pointer still owns it; the move on the
  // next line empties that pointer. A member that already has a protocol keeps it.
  member->WireProtocol(*protocol);
  member->SetProtocol(std::move(protocol));
}

// Brings a pair online after one of its members has connected. The message is posted last, when
// the pair is already marked as active.
void CVkUSBBremtUIInterface::PairUp(platform::HWND mainFrame, const std::shared_ptr<CVkHABremtDevice>& pair) {
  pair->SetDiscovered(true);
  pair->SetActive(true);
  // In demonstration mode the pane is fetched and, outside the Palvey family, the parameters are
  // restored before the main frame hears of the pair.
  if (CVkWorkSpace::GetInstance()->IsDemonstrationMode()) {
    pair->GetBDXPane();
    if (!model_.palvey) pair->RestoreParameters();
  }
  PostDeviceMessage(mainFrame, vkmsg::UM_DEVICE_RECONNECT, pair, 0);
}

// Gives a discovered box its place in a redundant pair. It returns 1 when the box itself was
// added, 2 when a known member stood for it, and 0 without a box or main frame or after an
// exception.
int CVkUSBBremtUIInterface::AddDeviceIntoList(const CVkDevicePtr& device,
                                              std::shared_ptr<VkProtocol::CVkProtocol> protocol) {
  VK_TRY
    auto found = std::dynamic_pointer_cast<CVkUSBBremtDevice>(device);
    platform::HWND mainFrame = CVkWorkSpace::GetInstance()->GetMainFrame();
    if (!found || mainFrame == 0) return 0;
    std::shared_ptr<CVkHABremtDevice> pair =
        CBremtUiTools::FindPair(model_.pairType, found->GetSerialNumberText(), false);
    if (!pair) {
      HandOver(found, std::move(protocol));
      // Connect reports failure with a negative value. The box and its new pair are registered all
      // the same, but stay offline and no message is posted.
      const bool connected = found->Connect() >= 0;
      if (connected) {
        found->SetDiscovered(true);
        found->SetActive(true);
      }
      // The first box of a new pair takes the active role. This is set before MakePair, which
      // builds the pair from the box.
      found->SetMemberActive(1);
      auto made = CBremtUiTools::MakePair(model_.pairType, *found);
      if (connected) {
        made->SetDiscovered(true);
        made->SetActive(true);
      }
      made->AddChildDevice(found);
      // The pair is complete, with its child attached, before it enters the registry, and the
      // message is posted after that.
      CVkDBHarnwell::GetInstance()->AppendDevice(made);
      if (connected) {
        if (CVkWorkSpace::GetInstance()->IsDemonstrationMode()) {
          made->GetBDXPane();
          if (!model_.palvey) made->RestoreParameters();
        }
        PostDeviceMessage(mainFrame, vkmsg::UM_NEW_DEVICE_FOUND, made, 1);
      }
      return 1;
    }
    // A rediscovered pair is brought back if it had been marked as deleted.
    pair->SetDeleted(false);
    if (auto active = std::dynamic_pointer_cast<CVkUSBBremtDevice>(pair->GetActiveMember())) {
      active->SetDeleted(false);
      // A member that is already online keeps its data and connection; the new protocol is dropped
      // when this call returns.
      if (active->IsActive()) return 2;
      // The data is copied and the protocol handed over before Connect, so the connection is made
      // with the current values. If it fails, the member keeps them and stays offline.
      CopyBox(*active, *found);
      HandOver(active, std::move(protocol));
      if (model_.palvey) active->SetBlocked(false);
      if (active->Connect() >= 0) {
        active->SetDiscovered(true);
        active->SetActive(true);
        PairUp(mainFrame, pair);
      }
      return 2;
    }
    // Reached when the pair has no USB box in the active role. The standby is refreshed in the
    // same way as an active member would be.
    if (auto standby = std::dynamic_pointer_cast<CVkUSBBremtDevice>(pair->GetStandbyMember())) {
      standby->SetDeleted(false);
      if (standby->IsActive()) return 2;
      CopyBox(*standby, *found);
      HandOver(standby, std::move(protocol));
      int result = 2;
      if (standby->Connect() >= 0) {
        standby->SetDiscovered(true);
        standby->SetActive(true);
        // With the pair online, the standby just joins it. With the pair offline, the standby
        // takes over: the roles are switched first, then the pair takes its attributes, then it is
        // announced.
        if (pair->IsActive()) {
          if (model_.palvey) UIInterfaces().For(standby).Call(&CVkDeviceUIInterface::OnDeviceReconnect);
        } else {
          pair->SwitchToStandby();
          CBremtUiTools::CopyPairAttributes(*pair, *standby);
          PairUp(mainFrame, pair);
        }
      }
      // Checked after the possible switch, so a member that has just taken over is not blocked,
      // while one still in the standby role is.
      if (model_.palvey && pair->GetStandbyMember() == standby) standby->SetBlocked(true);
      return result;
    }
    // Neither role holds a USB box, so the found one joins the existing pair with role 0. After a
    // failed connection it is still added, but offline.
    HandOver(found, std::move(protocol));
    if (found->Connect() < 0) {
      found->SetMemberActive(0);
      pair->AddChildDevice(found);
      return 1;
    }
    found->SetDiscovered(true);
    found->SetActive(true);
    found->SetMemberActive(0);
    pair->AddChildDevice(found);
    // A pair that is already online needs no switch. Otherwise the new member takes over in the
    // same order as above: switch, copy the attributes, announce.
    if (pair->IsActive()) return 1;
    pair->SwitchToStandby();
    CBremtUiTools::CopyPairAttributes(*pair, *found);
    PairUp(mainFrame, pair);
    return 1;
  VK_CATCH_RETURN_IN(
      "VkUSBBremtUIInterface",
      model_.palvey ? "CVkUSBPalveyUIInterface::AddDeviceIntoList()" : "CVkDorrinUIInterface::AddDeviceIntoList()", 0)
}
