/*
 * Looks after networked converter boxes, which the registry holds as members of pairs, for Palvey
 * and Dorrin models alike; the model record picks the branch where they differ. A discovered box
 * is matched to a pair by serial number and merged into its active or standby member, added as a
 * new member, or given a pair of its own. Flags are set before the message that tells the main
 * window. A box can have two connections: GetViewProtocol() holds the monitoring one,
 * GetProtocol() the one for its open window. Downloads take members offline, wait for the box to
 * answer again and run in a dialog.
 */
#include "vorlign/uiinterfaces/VkEthernetBremtUIInterface.h"

#include <array>
#include <mutex>
#include <thread>

#include "platform/Result.h"
#include "platform/Text.h"
#include "vkshared/messages.h"
#include "vorlign/communication/VkComEthernet.h"
#include "vorlign/communication/VkDiscoveryManager.h"
#include "vorlign/communication/VkDiscoveryP2Ethernet.h"
#include "vorlign/communication/VkProtocol.h"
#include "vorlign/communication/VkProtocolFactory.h"
#include "vorlign/core/EventCodes.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/UiServices.h"
#include "vorlign/core/UnicodeSupport.h"
#include "vorlign/core/VkAuthorityInterface.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkTool.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/DeviceServices.h"
#include "vorlign/devices/VkDeviceType.h"
#include "vorlign/devices/VkEthernetPalvey.h"
#include "vorlign/devices/VkHABremtDevice.h"
#include "vorlign/devices/VkUSBBremtDevice.h"
#include "vorlign/registry/VkDBHarnwell.h"
#include "vorlign/uiinterfaces/BremtUiTools.h"
#include "vorlign/uiinterfaces/MainFrameOperations.h"
#include "vorlign/uiinterfaces/UiAlarmAccess.h"
#include "vorlign/uiinterfaces/VkDeviceUIInterfaceManager.h"
#include "vorlign/uiinterfaces/VkParaAlarmTools.h"

namespace {

constexpr int32_t kImageEdidDownload = 128;

// The demonstration's boxes are simulated: they take no image and hold no
// EDID. The user is told so instead of meeting a silent failure.
bool RefuseDemonstrationTransfer(const FLASH_IMAGE_INFO& record, const std::string& alias) {
  // Types from 128 on are refused with the EDID text and lower ones with the firmware text; the
  // result is false either way, so the caller can return it directly.
  const bool edid = static_cast<int32_t>(record.imageType) >= kImageEdidDownload;
  const std::string text = edid ? "The demonstration cannot transfer EDID: its boxes are simulated."
                                : "The demonstration cannot update firmware: its boxes are simulated.";
  CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "%s (%s)", text.c_str(), alias.c_str());
  UiServices().MessageBox(text, "Warning", MB_OK | MB_ICONWARNING);
  return false;
}
// Each unanswered ping is followed by a pause, so the wait for a box adds at most 21 times 200 ms,
// or 4.2 seconds, to the time the pings themselves take.
constexpr int kRestartPings = 21;
constexpr std::chrono::milliseconds kPingPause{200};

using BoxPtr = std::shared_ptr<CVkEthernetBremtDevice>;
using PairPtr = std::shared_ptr<CVkHABremtDevice>;

// The box's type text for the batch rule: TXRX and the 4x4 boxes count as one.
std::string BatchTypeText(const std::string& code) {
  if (code == "00") return "RX";
  if (code == "01") return "TX";
  return "Unknown";
}

// Gives null both for a missing protocol and for one that does not run over TCP, so callers need a
// single test. The raw pointer does not keep the protocol alive.
VkCommunication::CVkComEthernet* TcpOf(const std::shared_ptr<VkProtocol::CVkProtocol>& protocol) {
  return protocol ? dynamic_cast<VkCommunication::CVkComEthernet*>(protocol->GetCommunication()) : nullptr;
}

void Retarget(const std::shared_ptr<VkProtocol::CVkProtocol>& protocol, const std::string& host, int32_t port) {
  if (auto* tcp = TcpOf(protocol)) tcp->SetHostAndPort(host, port);
}

void Wire(CVkEthernetBremtDevice& box, const std::shared_ptr<VkProtocol::CVkProtocol>& protocol) {
  if (protocol) box.WireProtocol(*protocol);
}

// Looks up the name of the parameter that carries the box's alias. Without a pane the result is
// empty, and callers must take that as unknown and not compare it with a received name.
std::string AliasWenName(CVkDevice& box) {
  auto pane = box.GetBDXPane();
  return pane ? DeviceServices().GetPaneWenName(*pane) : std::string();
}

}  // namespace

CVkEthernetBremtUIInterface::CVkEthernetBremtUIInterface(const EthernetBremtModel& model)
    : CVkBremtUIInterface(model, "VkEthernetBremtUIInterface", "CVkEthernetBremtUIInterface", uialarms::kNetworked),
      multiSaveType_(model.multiSaveType),
      propertiesTitle_(model.propertiesTitle) {
  // Two nulls install the real ping and the real sleep, so the download can call both without
  // testing them.
  SetRestartWait(nullptr, nullptr);
}

// Replaces how a download waits for the box to come back. A null argument selects the default for
// that one alone, so the pinger can be exchanged while the real pause stays.
void CVkEthernetBremtUIInterface::SetRestartWait(Pinger pinger, Pause pause) {
  pinger_ = pinger ? std::move(pinger) : Pinger([](const std::string& host) {
    CIcmpPing::PingResult result;
    return CIcmpPing::GetInstance().Ping(host.c_str(), result, 10, 2000, 32);
  });
  pause_ = pause ? std::move(pause) : Pause([](std::chrono::milliseconds ms) { std::this_thread::sleep_for(ms); });
}

std::string CVkEthernetBremtUIInterface::BoxTypeCodeToName(const std::string& typeCode) {
  return BremtTypeName(typeCode, BremtNamer::Ethernet);
}

// --- titles and views -----------------------------------------------------------------------

std::string CVkEthernetBremtUIInterface::GetDeviceViewTitle(const CVkDevicePtr& device) {
  if (!device) return {};
  auto* ws = CVkWorkSpace::GetInstance();
  const int sort = ws->GetTreeSortType();
  // At tree level 1 the address leads whatever the sort setting says: with level 1 and sort 1 the
  // title is address and alias, while at another level sort 1 gives the alias alone.
  if (ws->GetTreeLevel() == 1 || sort == 0 || sort == 3) return device->GetIPAddress() + " - " + device->GetAlias();
  if (sort == 1) return device->GetAlias();
  if (sort == 2) return device->GetAlias() + " - " + device->GetIPAddress();
  return {};
}

void CVkEthernetBremtUIInterface::OnOpenDevice(const CVkDevicePtr& device) {
  auto box = std::dynamic_pointer_cast<CVkEthernetBremtDevice>(device);
  if (!box) return;
  // A box that still has its window connection keeps it, and only the connect below is repeated.
  if (!box->GetProtocol()) {
    auto view = box->GetViewProtocol();
    // The protocol gets its user as a weak pointer, so it does not keep the box alive; the local
    // shared pointer holds the monitoring protocol during the call.
    std::shared_ptr<VkProtocol::CVkProtocol> protocol = VkProtocol::CVkProtocolFactory::GetInstance()->CreateProtocol(
        std::weak_ptr<VkProtocol::IVkProtocolUser>(box), view.get(),
        &CVkEthernetBremtDevice::DnEthernetParaReceiveCallback);
    if (protocol) box->SetProtocol(protocol);
  }
  box->ConnectViewProtocol();
}

void CVkEthernetBremtUIInterface::OnMenuViewDestroy(const CVkDevicePtr& device) {
  auto box = std::dynamic_pointer_cast<CVkEthernetBremtDevice>(device);
  if (!box || !box->GetProtocol()) return;
  // The second connection goes; the monitoring connection stays for ping and alarms.
  box->DisconnectViewProtocol();
  // Dropping the protocol comes after the disconnect, while the box still had it to close. From
  // here on GetProtocol() is null, and AlarmConnection sends its sets over the monitoring
  // connection.
  box->SetProtocol(nullptr);
}

void CVkEthernetBremtUIInterface::OnDeviceReconnect(const CVkDevicePtr& device) {
  if (!device || CVkWorkSpace::GetInstance()->GetMainFrame() == 0) return;
  if (platform::HWND child = MainFrameOperations().GetDeviceChildFrame(device))
    MainFrameOperations().RefreshMenuTree(child);
}

void CVkEthernetBremtUIInterface::OnDeviceSetPara(const CVkDevicePtr& device, const std::string& code,
                                                  const std::string& value, bool flag) {
  if (auto box = std::dynamic_pointer_cast<CVkEthernetBremtDevice>(device))
    box->SetParaByAlarm(code, value, flag ? 1 : 0);
}

// --- texts ---------------------------------------------------------------------------------------

std::string CVkEthernetBremtUIInterface::GetAlarmLogIPAddr(const CVkDevicePtr& device) {
  return device ? device->GetIPAddress() : std::string();
}

std::string CVkEthernetBremtUIInterface::GetDevConnectAlarmMsg(const CVkDevicePtr&) {
  // The first character is read through the pointer, so the model text may be empty, which gives
  // no message, but it must not be null.
  return *model_.model == '\0' ? std::string() : EventMessage(vkevent::Connected, {model_.model});
}

std::string CVkEthernetBremtUIInterface::GetDevDisconnectAlarmMsg(const CVkDevicePtr&) {
  return *model_.model == '\0' ? std::string() : EventMessage(vkevent::Disconnected, {model_.model});
}

std::string CVkEthernetBremtUIInterface::GetDeviceTypeInfo(const CVkDevicePtr& device) {
  if (!model_.palvey || !device) return {};
  auto palvey = std::dynamic_pointer_cast<CVkEthernetPalvey>(device);
  return palvey && palvey->IsPalveyDL() ? "PalveyDL" : "Palvey";
}

// --- device tree -----------------------------------------------------------------------------------

std::string CVkEthernetBremtUIInterface::GetFirstSelDevSaveRestoreFileName(const CVkDevicePtr& device) {
  auto box = std::dynamic_pointer_cast<CVkEthernetBremtDevice>(device);
  if (!box) return {};
  return "Save_" + box->GetIPAddress() + "_" + CVkDevice::GetTypeName(box->GetDeviceType()) + "_" + box->GetTypeName() +
         "_" + box->GetSerialNumberText();
}

bool CVkEthernetBremtUIInterface::IsDeviceBelongToItem(uint32_t itemKey) {
  if (!IsGroupItemKey(itemKey)) return true;
  const uint16_t group = GroupOfItemKey(itemKey);
  return group != 0x70 && group != 0x30;
}

bool CVkEthernetBremtUIInterface::IsSameBatchConfigModel(const CVkDevicePtr& device, const CVkDevicePtr& other) {
  auto a = std::dynamic_pointer_cast<CVkEthernetBremtDevice>(device);
  auto b = std::dynamic_pointer_cast<CVkEthernetBremtDevice>(other);
  if (!a || !b) return false;
  if (!CBremtUiTools::IsSameHardware(a->GetHWVersion(), b->GetHWVersion())) return false;
  // Codes other than "00" and "01" both become Unknown, so "02" and "03" match each other, while
  // "00" and "01" do not.
  return BatchTypeText(a->GetTypeCode()) == BatchTypeText(b->GetTypeCode());
}

int CVkEthernetBremtUIInterface::RefreshTreeName(const CVkDevicePtr& device) {
  VK_TRY
    return CBremtUiTools::RefreshTree(device);
  VK_CATCH_RETURN_IN("VkEthernetBremtUIInterface", "CVkEthernetBremtUIInterface::RefreshTreeName()", E_FAIL)
}

// Picks the alias out of the received parameters. Any other parameter, or a box whose alias name
// is not known, returns true with nothing changed. A new alias is stored first and the tree is
// refreshed after it, since the item's text is built from the device.
bool CVkEthernetBremtUIInterface::OnReceivePara(const CVkDevicePtr& device, const VK_PARA_PAIR* record) {
  auto box = std::dynamic_pointer_cast<CVkEthernetBremtDevice>(device);
  if (!box || record == nullptr) return true;
  const std::string aliasName = AliasWenName(*box);
  if (aliasName.empty() || record->name != aliasName) return true;
  box->SetAlias(record->value);
  // The refresh goes to the parent, because the pair has the tree item and its members do not. A
  // box without a parent stores the alias and returns false.
  if (auto parent = box->GetParent()) return RefreshTreeName(parent) != 0;
  return false;
}

// --- properties --------------------------------------------------------------------------------------

bool CVkEthernetBremtUIInterface::GetDevPropertyItems(const CVkDevicePtr& device, VK_DEV_PROPERTY_GROUP_ARRAY& groups,
                                                      VK_DEV_PROPERTY_ITEM*& ipItem) {
  auto box = std::dynamic_pointer_cast<CVkEthernetBremtDevice>(device);
  if (!box) return false;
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
  first->title = GetPropertiesTitle();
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

  const bool virtualMode = CVkWorkSpace::GetInstance()->IsDemonstrationMode();
  const bool allowed = VkCommandAllowed();
  auto ip = std::make_unique<VK_DEV_PROPERTY_GROUP>();
  ip->title = "IP Address";
  ip->device = box;
  ip->expanded = 1;
  int32_t itemFlag = 0;
  // The three address fields share this switch. In the demonstration they are fixed, and the apply
  // button is left out as well.
  bool addressReadOnly = virtualMode || !allowed;
  if (model_.palvey) {
    auto palvey = std::dynamic_pointer_cast<CVkEthernetPalvey>(box);
    const bool dhcpOn = box->GetDHCP() == "On";
    std::string version;
    box->GetVersionInfo(version, 29);
    // The version must be later than 2.1.0:0, not equal to it; a PalveyDL box passes whatever its
    // version. With the rule met and DHCP on, the address fields are locked; with DHCP off they
    // can be edited.
    const bool versionRule = (palvey && palvey->IsPalveyDL()) || ::CompareVersion(version, "2.1.0:0") > 0;
    VK_DEV_PROPERTY_ITEM_BOOLEN dhcp;
    dhcp.kind = VK_DEV_PROPERTY_KIND_BOOLEN;
    dhcp.name = "DHCP";
    dhcp.boolValue = dhcpOn ? 1 : 0;
    dhcp.trueText = "On";
    dhcp.falseText = "Off";
    dhcp.readOnly = allowed && versionRule ? 0 : 1;
    dhcp.flag = 0;
    ip->AddItem(FinishPropertyItemColors(dhcp));
    // Boxes that cannot switch DHCP keep their address editable whatever they report.
    if (!addressReadOnly) addressReadOnly = versionRule && dhcpOn;
    itemFlag = box->IsActive() ? 1 : 0;
  }
  ipItem = add(*ip, "Active IP Address", box->GetIPAddress(), addressReadOnly, itemFlag);
  add(*ip, "Subnet Mask", box->GetSubNet(), addressReadOnly, itemFlag);
  add(*ip, "Gateway", box->GetGateway(), addressReadOnly, itemFlag);
  // A Dorrin's button keeps the item's default flag.
  if (!virtualMode) AddApplyButtonItem(*ip, model_.palvey ? itemFlag : VK_DEV_PROPERTY_ITEM().flag);
  groups.push_back(std::move(ip));
  return true;
}

// --- ping and discovery ---------------------------------------------------------------------------

void CVkEthernetBremtUIInterface::DoPingFail(const CVkDevicePtr& device) {
  auto box = std::dynamic_pointer_cast<CVkEthernetBremtDevice>(device);
  platform::HWND mainFrame = CVkWorkSpace::GetInstance()->GetMainFrame();
  if (!box || mainFrame == 0) return;
  CLogFile* log = CLogFile::GetInstance();
  const std::string ip = box->GetIPAddress();
  log->WriteLog(LOG_TYPE_INFO, "Ping IP: %s failed.", ip.c_str());
  {
    // The ping thread and a discovery reply may find the same loss at once:
    // one of them tells it, and the other reconnects only once it is closed.
    static std::mutex claim;
    std::lock_guard<std::mutex> g(claim);
    // The test and the clearing of the flag happen under one lock, so a second caller for the same
    // loss finds the box inactive and leaves without a second message.
    if (!box->IsActive()) return;
    log->WriteLog(LOG_TYPE_EVENT, "Device %s is offline.", ip.c_str());
    box->Disconnect();
    box->SetActive(false);
    box->SetDiscovered(false);
  }
  auto parent = box->GetParent();
  // The loss is posted only while the pair counts as online. A box with no pair, or with a pair
  // already offline, goes quiet without a message.
  if (parent && parent->IsActive()) PostDeviceMessage(mainFrame, vkmsg::UM_DEVICE_DISCONNECT, box, 0);
}

void CVkEthernetBremtUIInterface::SendDiscoveryPackge(const CVkDevicePtr& device) {
  if (!device) return;
  // The cast gives null when there is no broadcast discovery or when it is of another class; in
  // both cases nothing is sent.
  auto* discovery = dynamic_cast<VkDiscovery::CVkDiscoveryP2Ethernet*>(
      VkDiscovery::CVkDiscoveryManager::GetInstance()->GetWenPBroadcastDiscovery());
  if (discovery == nullptr) return;
  const std::string ip = device->GetIPAddress();
  discovery->SendDiscoveryToIP(ip, 1);
  CLogFile::GetInstance()->WriteLog(LOG_TYPE_INFO, "Send discovery packge to device - IP: %s", ip.c_str());
}

// --- firmware --------------------------------------------------------------------------------------

bool CVkEthernetBremtUIInterface::IsMatchedFileType(const CVkDevicePtr& device, int imageKind, int imageType) {
  // Three tests follow one another: the image variant, the PalveyDL division and the box's
  // direction. The second argument is the variant and the third the image number.
  auto box = std::dynamic_pointer_cast<CVkEthernetBremtDevice>(device);
  if (!box || !IsMatchedImageType(box, imageKind)) return false;
  // Numbers 80 to 83 belong to PalveyDL boxes. Image 81 needs such a box and also the type TX;
  // image 80 needs the box but falls to the default below, which takes either direction.
  const bool dlImage = imageType >= 80 && imageType <= 83;
  if (imageKind == kPalveyVariant) {
    auto palvey = std::dynamic_pointer_cast<CVkEthernetPalvey>(box);
    const bool dlBox = palvey && palvey->IsPalveyDL();
    if (dlBox != dlImage) return false;
  }
  const std::string type = box->GetTypeName();
  switch (imageType) {
    case 36:
    case 42:
    case 44:
    case 81:
      return platform::EqualsNoCase(type, "TX");
    case 37:
    case 43:
    case 45:
    case 82:
      return platform::EqualsNoCase(type, "RX");
    default:
      return true;
  }
}

bool CVkEthernetBremtUIInterface::RequestDownloadSoftwareDirect(const std::filesystem::path& imageFile,
                                                                const FLASH_IMAGE_INFO& record,
                                                                const CVkDevicePtr& device) {
  VK_TRY
    if (CVkWorkSpace::GetInstance()->IsDemonstrationMode())
      return RefuseDemonstrationTransfer(record, device ? device->GetAlias() : std::string());
    // A failed or cancelled transfer closes its dialog with IDCANCEL.
    return RunConsoleDownload(imageFile, record, std::dynamic_pointer_cast<CVkEthernetBremtDevice>(device)) == IDOK;
  VK_CATCH_RETURN_IN("VkEthernetBremtUIInterface", "CVkEthernetBremtUIInterface::RequestDownloadSoftwareDirect()",
                     false)
}

// Sends the load command over the monitoring connection, waits until the box answers pings, then
// runs the transfer dialog on a new connection to the console port. Each early way out returns 0,
// which the caller's comparison with IDOK treats as failure.
int CVkEthernetBremtUIInterface::RunConsoleDownload(const std::filesystem::path& imageFile,
                                                    const FLASH_IMAGE_INFO& record, const BoxPtr& box) {
  if (!box) return 0;
  auto* monitor = TcpOf(box->GetViewProtocol());
  if (monitor == nullptr) return 0;
  // The host is kept as a copy, because the pings and the console connection need it after the box
  // has been disconnected.
  const std::string host = monitor->GetHost();
  const int32_t imageType = static_cast<int32_t>(record.imageType);

  // Three kinds of transfer are told apart around 128: type 54 sends "loadPrgm", type 128
  // "loadPrgm Edid" and type 129 "uploadData".
  const char* command = imageType > kImageEdidDownload    ? "uploadData"
                        : imageType == kImageEdidDownload ? "loadPrgm Edid"
                                                          : "loadPrgm";
  std::array<char, 64> buffer{};
  UNICODEtoASCIIBuffer(std::string(command) + "\r", buffer.data(), buffer.size());

  // The dialog is created before a member is taken offline or a command is sent, so a failure here
  // leaves the pair working as it was.
  std::unique_ptr<IDownloadDialog> dialog = UiServices().CreateDownloadDialog();
  if (!dialog) {
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_INFO, "No download dialog for the box %s.", host.c_str());
    return 0;
  }
  uint16_t usbPort = DOWNLOAD_NO_USB_PORT;
  // The registration holds the dialog's raw pointer. It is first made without a USB port and
  // repeated below once a USB standby supplies one.
  download_.Set(dialog.get(), usbPort);

  auto parent = box->GetParent();
  std::shared_ptr<CVkUSBBremtDevice> usbStandby;
  if (CVkDevicePtr standby = parent ? parent->GetStandbyMember() : nullptr) {
    // The standby goes offline for the transfer, whatever its kind. Only a USB standby is also
    // disconnected and has its port passed to the dialog.
    standby->SetActive(false);
    standby->SetDiscovered(false);
    if ((usbStandby = std::dynamic_pointer_cast<CVkUSBBremtDevice>(standby))) {
      usbPort = usbStandby->GetPortNumber();
      download_.Set(dialog.get(), usbPort);
      usbStandby->Disconnect();
    }
  }
  // Every way out after the standby went offline lets discovery find it again.
  auto finish = [&](int result) {
    download_.Clear();
    if (usbStandby) resetDiscovery_(usbStandby);
    return result;
  };

  // The whole 64-byte buffer goes out, not just the command: "loadPrgm" with its carriage return
  // fills 9 bytes of an array that began as zeros. Anything but 0 from the write ends the
  // download.
  if (monitor->Write(buffer.data(), static_cast<int>(buffer.size())) != 0) return finish(0);

  platform::HWND mainFrame = CVkWorkSpace::GetInstance()->GetMainFrame();
  // Only firmware types, those below 128, take the box and its pair offline here. For EDID
  // transfers the box keeps its connection and its active state.
  if (imageType < kImageEdidDownload) {
    box->Disconnect();
    // The loss is told for the pair if there is one, as the tree shows the pair, and for the box
    // itself otherwise. The flags of both are cleared before the message goes out.
    CVkDevicePtr offline = box;
    if (parent) {
      parent->SetActive(false);
      parent->SetDiscovered(false);
      offline = parent;
    }
    box->SetActive(false);
    box->SetDiscovered(false);
    if (mainFrame != 0) PostDeviceMessage(mainFrame, vkmsg::UM_DEVICE_DISCONNECT, offline, 0);
  }

  bool answered = false;
  // The loop ends with the first answer; after 21 failures the download is given up, and finish
  // starts the search for the USB standby again.
  for (int attempt = 0; attempt < kRestartPings && !answered; ++attempt) {
    answered = pinger_(host);
    if (!answered) pause_(kPingPause);
  }
  if (!answered) return finish(0);

  // The dialog holds the connection: its transfer uses it up to its end.
  auto console = std::make_shared<VkCommunication::CVkComEthernet>();
  console->SetHostAndPort(host, consolePort_);
  console->CreateHandle();
  DownloadDialogInputs inputs = BoxDownloadInputs(box, imageFile, record);
  inputs.transport = console;
  // Still DOWNLOAD_NO_USB_PORT unless a USB standby was found above.
  inputs.port = usbPort;
  dialog->SetInputs(inputs);
  const int result = dialog->DoModal();
  // The registration is cleared while the console connection is still open; the connection is
  // closed last, once the modal dialog has ended.
  const int answer = finish(result);
  console->CloseHandle();
  return answer;
}

// --- parameter alarms --------------------------------------------------------------------------------

std::shared_ptr<CVkBremtBox> CVkEthernetBremtUIInterface::AsFamilyBox(const CVkDevicePtr& device) const {
  return std::dynamic_pointer_cast<CVkEthernetBremtDevice>(device);
}

CBremtUiTools::Connection CVkEthernetBremtUIInterface::AlarmConnection(const std::shared_ptr<CVkBremtBox>& box) const {
  // The cast is unchecked, so the box must be an Ethernet one, as AsFamilyBox delivers it. The
  // three functions each hold a shared pointer and keep the box alive for as long as the
  // connection object exists.
  auto ethernet = std::static_pointer_cast<CVkEthernetBremtDevice>(box);
  CBremtUiTools::Connection connection;
  connection.read = [ethernet](const std::string& name, std::string& value) {
    return ethernet->GetParaByAlarm(name, value);
  };
  connection.request = [ethernet](const std::string& name) { ethernet->RequestAlarmNotify(name); };
  // The view's connection while the view is open, else the monitoring one,
  // which the box keeps whether or not its view is open. A set that went out
  // on the view's connection is not sent again: the box did not answer it.
  connection.set = [ethernet](const std::string& name, const std::string& value, const std::string& keep) {
    if (ethernet->GetProtocol()) {
      const int onView = ethernet->SetParaAnswered(name, value, keep);
      // E_FAIL alone moves on to the monitoring connection. Any other result, a different failure
      // included, is final and goes back to the caller.
      if (onView != E_FAIL) return onView;
    }
    return ethernet->SetParaAnsweredByAlarm(name, value, keep);
  };
  return connection;
}

CBremtUiTools::CageRule CVkEthernetBremtUIInterface::AlarmCageRule(const CVkBremtBox&) const {
  return model_.palvey ? CBremtUiTools::CageRule::EthernetPalvey : CBremtUiTools::CageRule::EthernetDorrin;
}

// Stores the port count as the marker that FourCageGate returns, so this has to run before the
// gate is asked if the gate is to see the present count.
void CVkEthernetBremtUIInterface::PrepareAlarmNotify(CVkBremtBox& box) {
  auto& ethernet = static_cast<CVkEthernetBremtDevice&>(box);
  ethernet.SetFourCageMarker(ethernet.GetSFPPorts());
}

int32_t CVkEthernetBremtUIInterface::FourCageGate(const CVkBremtBox& box) const {
  return static_cast<const CVkEthernetBremtDevice&>(box).GetFourCageMarker();
}

std::string CVkEthernetBremtUIInterface::AlarmKey(const VkAlarm::CVkAlarmData& definition) const {
  // The threshold is part of the key, so two alarms on one parameter with different thresholds
  // stay separate.
  return UiAlarmAccess::WenName(definition) + UiAlarmAccess::Threshold(definition);
}

// --- discovery merge -------------------------------------------------------------------------------

CVkDevicePtr CVkEthernetBremtUIInterface::GetIPConflictDevice(const CVkDevicePtr& device) {
  auto box = std::dynamic_pointer_cast<CVkEthernetBremtDevice>(device);
  if (!box) return nullptr;
  const std::string ip = box->GetIPAddress();
  const std::string serial = box->GetSerialNumberText();
  const int32_t type = box->GetDeviceType();
  auto* registry = CVkDBHarnwell::GetInstance();
  CVkDevicePtr result;
  bool stopped = false;
  for (const CVkDevicePtr& e : registry->GetDeviceList()) {
    // An offline entry does not hold its address unless it is already marked as in conflict.
    if (!e || e->GetIPAddress() != ip || !(e->IsActive() || e->IsIPConflict())) continue;
    stopped = true;
    if (e->GetDeviceType() == type) {
      auto other = std::dynamic_pointer_cast<CVkEthernetBremtDevice>(e);
      result =
          other && other->GetSerialNumberText() != serial ? e : registry->IsIPConflictWithOtherTypeDevice(box, type);
    } else if (auto pair = std::dynamic_pointer_cast<CVkHABremtDevice>(e);
               pair && (e->GetDeviceType() == DeviceType::HADorrin || e->GetDeviceType() == DeviceType::HAPalvey)) {
      // The pair is judged by its active member, or by the standby if none is active. If that
      // member is of the box's type, serial numbers decide: a pair S1 conflicts with a box S2 but
      // not with a box S1. A member of another type makes the pair a conflict outright.
      CVkDevicePtr member = pair->GetActiveMember();
      if (!member) member = pair->GetStandbyMember();
      if (member && member->GetDeviceType() == type)
        result = pair->GetSerialNumberText() != serial ? e : registry->IsIPConflictWithOtherTypeDevice(box, type);
      else
        result = e;
    } else {
      result = e;
    }
    break;
  }
  if (!stopped) result = registry->IsIPConflictWithOtherTypeDevice(box, type);
  // A pair is reached at the address of its active member, so the box's own parent turning up here
  // is no conflict.
  if (result && result == box->GetParent()) return nullptr;
  return result;
}

// Connects and, if asked, compares two texts of the member once connected. A difference counts as
// another box answering at the address: a conflict message without a device is posted and the
// result is false, so callers leave the member offline.
bool CVkEthernetBremtUIInterface::ConnectCheck(const BoxPtr& member, bool compareSerial) {
  if (member->Connect() < 0) return false;
  if (!compareSerial) return true;
  if (member->GetSerialNumberText() != member->GetModelName()) {
    platform::PostMessage(CVkWorkSpace::GetInstance()->GetMainFrame(), vkmsg::UM_IP_CONFLICT_FOUND, 0, 0);
    return false;
  }
  return true;
}

// Moves what discovery learned from the temporary box into the registered member, first the data
// and then the connections. A connection that the member already has is kept and pointed at the
// new host, so code that holds it goes on using the same object.
void CVkEthernetBremtUIInterface::TakeOver(const BoxPtr& member, const BoxPtr& found,
                                           std::shared_ptr<VkProtocol::CVkProtocol> protocol, bool fieldByField) {
  // The listed fields are the whole transfer in this mode, so a new attribute must be added here
  // to reach the member. MergeStandby uses it for Dorrin boxes; the other merges use CopyFrom.
  if (fieldByField) {
    member->SetAlias(found->GetAlias());
    member->SetTypeCode(found->GetTypeCode());
    member->SetSerialNumber(found->GetSerialNumberText());
    member->SetIPAddress(found->GetIPAddress());
    member->SetMACAddress(found->GetMACAddress());
    member->SetHWVersion(found->GetHWVersion());
    member->SetSWVersion(found->GetSWVersion());
    member->SetBootVersion(found->GetBootVersion());
    member->SetSFPPorts(found->GetSFPPorts());
    member->SetSubNet(found->GetSubNet());
    member->SetGateway(found->GetGateway());
    member->SetMaxRate(found->GetMaxRate());
    member->SetXPntCtrls(found->GetXPntCtrls());
  } else {
    member->CopyFrom(*found);
  }
  if (protocol && !member->GetProtocol()) {
    Wire(*member, protocol);
    member->SetProtocol(protocol);
  }
  // The local pointer keeps the monitoring connection alive while the found box gives it up and
  // before the member takes it.
  auto view = found->GetViewProtocol();
  found->ClearViewProtocol();
  auto* viewTcp = TcpOf(view);
  if (!view) return;
  if (!member->GetViewProtocol()) {
    Wire(*member, view);
    member->SetViewProtocol(view);
    // The member had no monitoring connection and adopts the found one; a window connection it
    // already has still points at the old host and has to follow.
    if (viewTcp != nullptr) Retarget(member->GetProtocol(), viewTcp->GetHost(), viewTcp->GetPort());
  } else if (viewTcp != nullptr) {
    // The member keeps both of its connections and takes only host and port from the found one,
    // which is released when this method returns.
    Retarget(member->GetViewProtocol(), viewTcp->GetHost(), viewTcp->GetPort());
    Retarget(member->GetProtocol(), viewTcp->GetHost(), viewTcp->GetPort());
  }
}

// Outside the demonstration nothing happens here. Inside it, an active member takes over a changed
// type, address or alias without a reconnect.
void CVkEthernetBremtUIInterface::UpdateInVirtualMode(platform::HWND mainFrame, const BoxPtr& member,
                                                      const BoxPtr& found) {
  if (!CVkWorkSpace::GetInstance()->IsDemonstrationMode()) return;
  if (found->GetTypeCode() != member->GetTypeCode()) {
    member->SetTypeCode(found->GetTypeCode());
    // A changed type is announced through the indicator and does not count as a change below, so
    // by itself it posts no name message.
    member->SendActiveMemberIndicator();
  }
  bool changed = false;
  if (!platform::EqualsNoCase(found->GetIPAddress(), member->GetIPAddress())) {
    member->SetIPAddress(found->GetIPAddress());
    changed = true;
  }
  // The comparison ignores case, so an alias that differs only in capitals is not taken over and
  // the simulated box is not told.
  if (!platform::EqualsNoCase(found->GetAlias(), member->GetAlias())) {
    member->SetAlias(found->GetAlias());
    // The simulated box answers its alias with the new name from now on.
    const std::string aliasName = AliasWenName(*member);
    if (!aliasName.empty()) {
      member->SetPara(aliasName, member->GetAlias(), 0);
      member->SetParaByAlarm(aliasName, member->GetAlias(), 0);
    }
    changed = true;
  }
  // The box never went away and has no tree item of its own: its pair's item
  // takes the new texts, and no connection is reported.
  if (changed) PostDeviceMessage(mainFrame, vkmsg::UM_DEVICE_NAME_CHANGED, member, 0);
}

void CVkEthernetBremtUIInterface::OnDeviceNameChanged(const CVkDevicePtr& device) {
  VK_TRY
    if (!device) return;
    const CVkDevicePtr parent = device->GetParent();
    // The pair is reached at its active member's address: a new address of
    // that member is the pair's too.
    auto pair = std::dynamic_pointer_cast<CVkHABremtDevice>(parent);
    auto box = std::dynamic_pointer_cast<CVkBremtBox>(device);
    if (pair && box && pair->GetActiveMember() == device) CBremtUiTools::CopyPairAttributes(*pair, *box);
    RefreshTreeName(parent ? parent : device);
  VK_CATCH_VOID_IN("VkEthernetBremtUIInterface", "CVkEthernetBremtUIInterface::OnDeviceNameChanged()")
}

// Copies the member's attributes, sets the flags and posts the reconnect last, so the main window
// finds a pair that is ready. The restore flag matters in the demonstration alone and is false
// when the member never went away.
void CVkEthernetBremtUIInterface::BringPairOnline(platform::HWND mainFrame, const PairPtr& pair, const BoxPtr& from,
                                                  bool restore) {
  CBremtUiTools::CopyPairAttributes(*pair, *from);
  pair->SetDiscovered(true);
  pair->SetActive(true);
  if (CVkWorkSpace::GetInstance()->IsDemonstrationMode()) {
    pair->GetBDXPane();
    if (restore) pair->RestoreParameters();
  }
  PostDeviceMessage(mainFrame, vkmsg::UM_DEVICE_RECONNECT, pair, 0);
}

// Tells the user about a box from another subnet, but only if it could not be brought online, so
// callers run this after their attempt to connect. With testMark set, a box that already carries
// the mark is not reported again; AddPair passes false because its box is new.
void CVkEthernetBremtUIInterface::ApplySubnetRule(platform::HWND mainFrame, const BoxPtr& box, bool inLocalSubnet,
                                                  bool testMark) {
  if (inLocalSubnet || box->IsActive() || CVkWorkSpace::GetInstance()->IsDemonstrationMode()) return;
  if (testMark && box->IsFromOtherSubnet()) return;
  box->SetFromOtherSubnet(true);
  PostDeviceMessage(mainFrame, vkmsg::UM_DEVICE_FROM_OTHER_SUBNET, box, 0);
}

int CVkEthernetBremtUIInterface::AddDeviceIntoList(const CVkDevicePtr& device,
                                                   std::shared_ptr<VkProtocol::CVkProtocol> protocol) {
  // Both texts stand before VK_TRY because the catch at the end uses them, and names declared
  // inside the try block would be out of scope there.
  const char* where = model_.palvey ? "CVkEthernetPalveyUIInterface::AddDeviceIntoList()"
                                    : "CVkEthernetDorrinUIInterface::AddDeviceIntoList()";
  const char* source = model_.palvey ? "VkEthernetPalveyUIInterface" : "VkEthernetDorrinUIInterface";
  VK_TRY
    auto found = std::dynamic_pointer_cast<CVkEthernetBremtDevice>(device);
    platform::HWND mainFrame = CVkWorkSpace::GetInstance()->GetMainFrame();
    if (!found || mainFrame == 0) return 0;
    const bool local = IsInLocalSubnet(found->GetIPAddress().c_str());
    // The serial number leads to the pair. Without one the box gets a new pair; otherwise the
    // active member is tried first and then the standby.
    PairPtr pair = CBremtUiTools::FindPair(model_.pairType, found->GetSerialNumberText(), model_.palvey);
    if (!pair) return AddPair(mainFrame, found, std::move(protocol), local);
    // The cast also fails for a member on USB. A pair with an active USB member and no networked
    // standby therefore ends at AddMember, which gives it this box as its second way in.
    if (auto active = std::dynamic_pointer_cast<CVkEthernetBremtDevice>(pair->GetActiveMember()))
      return MergeActive(mainFrame, pair, active, found, std::move(protocol), local);
    if (auto standby = std::dynamic_pointer_cast<CVkEthernetBremtDevice>(pair->GetStandbyMember()))
      return MergeStandby(mainFrame, pair, standby, found, std::move(protocol), local);
    return AddMember(mainFrame, pair, found, std::move(protocol));
  VK_CATCH_RETURN_IN(source, where, 0)
}

// Renews the active member from a discovery reply. An active member is only checked and, if it was
// lost, reconnected; an inactive one takes over the found data and is then connected. The result
// is 2 even when the connection fails, and 0 when the address is in conflict.
int CVkEthernetBremtUIInterface::MergeActive(platform::HWND mainFrame, const PairPtr& pair, const BoxPtr& member,
                                             const BoxPtr& found, std::shared_ptr<VkProtocol::CVkProtocol> protocol,
                                             bool inLocalSubnet) {
  // A ping still under way could change the member's state, so it is waited for before the active
  // flag is read.
  member->WaitForTCPPingFinish();
  // A box that answers discovery is present again, so an earlier deletion is undone for both the
  // member and its pair.
  member->SetDeleted(false);
  pair->SetDeleted(false);
  auto comeOnline = [&] {
    member->SetDiscovered(true);
    member->SetActive(true);
    BringPairOnline(mainFrame, pair, member, true);
  };
  if (member->IsActive()) {
    UpdateInVirtualMode(mainFrame, member, found);
    if (member->CheckActive() != 0) {
      // A disconnect the main frame handled after the box came back left the
      // pair offline while its box answers: the pair comes back too.
      if (!pair->IsActive() && pair->GetActiveMember() == member) BringPairOnline(mainFrame, pair, member, false);
      return 2;
    }
    // It missed the ping yet answers discovery: it was lost all the same, and
    // the loss is told before it comes back.
    DoPingFail(member);
    // After the reported loss the member stays offline if it cannot be reached or another box
    // answers; a later reply then takes the inactive path below.
    if (!ConnectCheck(member, true)) return 2;
    member->SetDiscovered(true);
    member->SetActive(true);
    // A pair that went on with its standby meanwhile stays as it is.
    if (pair->GetActiveMember() == member) BringPairOnline(mainFrame, pair, member, true);
    return 2;
  }
  // The new address has to be in the member before the conflict search, which looks for other
  // users of the member's own address.
  TakeOver(member, found, std::move(protocol), false);
  CVkDevicePtr conflict = GetIPConflictDevice(member);
  if (conflict) {
    member->SetDiscovered(false);
    // The member keeps its conflict mark between replies, so the user is told once and not at each
    // discovery round. The connection is not attempted while the conflict lasts.
    if (!member->IsIPConflict()) NotifyIPConflict(mainFrame, member, conflict);
    return 0;
  }
  // At this point the serial comparison is made for Dorrin boxes only; a Palvey comes online as
  // soon as it connects.
  if (ConnectCheck(member, !model_.palvey)) comeOnline();
  ApplySubnetRule(mainFrame, member, inLocalSubnet, true);
  return 2;
}

// Renews the standby member. It differs from the active case in what becomes of the pair: a Dorrin
// pair that is online stays with its active member, while a Palvey pair switches to the returning
// box.
int CVkEthernetBremtUIInterface::MergeStandby(platform::HWND mainFrame, const PairPtr& pair, const BoxPtr& member,
                                              const BoxPtr& found, std::shared_ptr<VkProtocol::CVkProtocol> protocol,
                                              bool inLocalSubnet) {
  member->WaitForTCPPingFinish();
  member->SetDeleted(false);
  const bool virtualMode = CVkWorkSpace::GetInstance()->IsDemonstrationMode();
  if (member->IsActive()) {
    UpdateInVirtualMode(mainFrame, member, found);
    if (member->CheckActive() == 0) {
      // Here the old connection is closed directly, without DoPingFail, so a standby that comes
      // straight back causes no disconnect message.
      member->Disconnect();
      if (ConnectCheck(member, true)) {
        member->SetDiscovered(true);
        member->SetActive(true);
        if (!model_.palvey) {
          if (virtualMode) {
            pair->GetBDXPane();
            pair->RestoreParameters();
          }
          if (!pair->IsActive()) {
            // The pair was offline, so the returning standby takes over and the pair comes online
            // with it.
            pair->SwitchToStandby();
            pair->SetDiscovered(true);
            pair->SetActive(true);
            PostDeviceMessage(mainFrame, vkmsg::UM_DEVICE_RECONNECT, pair, 0);
          }
        } else {
          member->SetMemberActive(0);
          if (virtualMode) member->GetBDXPane();
          // The state is read before the switch, because the reconnect is posted only if the pair
          // was offline beforehand.
          const bool pairOnline = pair->IsActive();
          pair->SwitchToStandby();
          if (!pairOnline) PostDeviceMessage(mainFrame, vkmsg::UM_DEVICE_RECONNECT, pair, 0);
        }
      }
    }
    return 2;
  }
  // As in the active case, the data goes over before the conflict search; a Dorrin takes the
  // listed fields only.
  TakeOver(member, found, std::move(protocol), !model_.palvey);
  CVkDevicePtr conflict = GetIPConflictDevice(member);
  if (conflict) {
    member->SetDiscovered(false);
    if (!member->IsIPConflict()) NotifyIPConflict(mainFrame, member, conflict);
    return 0;
  }
  if (ConnectCheck(member, true)) {
    member->SetDiscovered(true);
    member->SetActive(true);
    if (!model_.palvey) {
      member->SetMemberActive(0);
      if (!pair->IsActive()) {
        pair->SwitchToStandby();
        BringPairOnline(mainFrame, pair, member, true);
      }
    } else {
      const bool pairOnline = pair->IsActive();
      // The pair takes the box's attributes before it switches, so it already describes the member
      // it is about to use.
      CBremtUiTools::CopyPairAttributes(*pair, *member);
      pair->SwitchToStandby();
      if (!pairOnline) PostDeviceMessage(mainFrame, vkmsg::UM_DEVICE_RECONNECT, pair, 0);
    }
  }
  ApplySubnetRule(mainFrame, member, inLocalSubnet, true);
  return 2;
}

// Gives an existing pair a further member. A box that cannot be reached is still added, offline
// and as standby, so a later discovery reply finds it and goes through MergeStandby.
int CVkEthernetBremtUIInterface::AddMember(platform::HWND mainFrame, const PairPtr& pair, const BoxPtr& found,
                                           std::shared_ptr<VkProtocol::CVkProtocol> protocol) {
  if (protocol) {
    Wire(*found, protocol);
    found->SetProtocol(protocol);
  }
  if (found->Connect() < 0) {
    found->SetMemberActive(0);
    pair->AddChildDevice(found);
    return 1;
  }
  // Another box seems to answer at this address, so the found one is not added to the pair; the
  // conflict message carries no device.
  if (found->GetSerialNumberText() != found->GetModelName()) {
    platform::PostMessage(mainFrame, vkmsg::UM_IP_CONFLICT_FOUND, 0, 0);
    return 1;
  }
  found->SetDiscovered(true);
  found->SetActive(true);
  // The box joins as standby whatever happens next; the switch further down, if it comes, is what
  // makes the pair use it.
  found->SetMemberActive(0);
  pair->AddChildDevice(found);
  const bool pairOnline = pair->IsActive();
  if (!model_.palvey) {
    // A Dorrin pair already online needs nothing more, and the new member waits as its standby.
    if (pairOnline) return 1;
    pair->SwitchToStandby();
    BringPairOnline(mainFrame, pair, found, true);
    return 1;
  }
  CBremtUiTools::CopyPairAttributes(*pair, *found);
  pair->SwitchToStandby();
  if (!pairOnline) {
    if (CVkWorkSpace::GetInstance()->IsDemonstrationMode()) pair->GetBDXPane();
    PostDeviceMessage(mainFrame, vkmsg::UM_DEVICE_RECONNECT, pair, 0);
  }
  return 1;
}

// Registers a pair around a box whose serial number no pair has. If the box cannot be reached, the
// pair is kept offline and no new-device message is posted.
int CVkEthernetBremtUIInterface::AddPair(platform::HWND mainFrame, const BoxPtr& found,
                                         std::shared_ptr<VkProtocol::CVkProtocol> protocol, bool inLocalSubnet) {
  if (protocol) {
    Wire(*found, protocol);
    found->SetProtocol(protocol);
  }
  // The search runs before the new pair is in the registry, so it can only meet entries that were
  // there earlier. The result is used at the end, when the box has its place.
  CVkDevicePtr conflict = GetIPConflictDevice(found);
  if (found->Connect() < 0) {
    found->SetMemberActive(1);
    auto pair = CBremtUiTools::MakePair(model_.pairType, *found);
    pair->AddChildDevice(found);
    CVkDBHarnwell::GetInstance()->AppendDevice(pair);
  } else if (model_.palvey && found->GetSerialNumberText() != found->GetModelName()) {
    platform::PostMessage(mainFrame, vkmsg::UM_IP_CONFLICT_FOUND, 0, 0);
  } else {
    found->SetDiscovered(true);
    found->SetActive(true);
    found->SetMemberActive(1);
    auto pair = CBremtUiTools::MakePair(model_.pairType, *found);
    pair->SetDiscovered(true);
    pair->SetActive(true);
    pair->AddChildDevice(found);
    // The pair already has its flags and its member when it enters the registry, and the message
    // follows last, so neither the registry nor the main window meets a half-built pair.
    CVkDBHarnwell::GetInstance()->AppendDevice(pair);
    if (CVkWorkSpace::GetInstance()->IsDemonstrationMode()) {
      pair->GetBDXPane();
      pair->RestoreParameters();
    }
    PostDeviceMessage(mainFrame, vkmsg::UM_NEW_DEVICE_FOUND, pair, 1);
  }
  if (conflict) NotifyIPConflict(mainFrame, found, conflict);
  ApplySubnetRule(mainFrame, found, inLocalSubnet, false);
  return 1;
}
