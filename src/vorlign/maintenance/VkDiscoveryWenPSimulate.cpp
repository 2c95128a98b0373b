/*
 * Builds one device object for each loadable template in the workspace's template folder, wires it
 * to a simulator and adds it to the registry. StartDiscovery lists the files, loads them through
 * the template manager and picks the box, panel or frame builder from the template's type. The
 * template's ID becomes the device's GUID, its MAC text and the key of its simulator.
 * KeepDeviceName relies on that to find the way back from a renamed device to the template file
 * that has to store the new name.
 */
#include "vorlign/maintenance/VkDiscoveryWenPSimulate.h"

#include <algorithm>
#include <system_error>

#include "platform/Text.h"
#include "vorlign/communication/VkComSimulate.h"
#include "vorlign/communication/VkComSimulateSerialPort.h"
#include "vorlign/communication/VkProtocolWen.h"
#include "vorlign/communication/VkProtocolWenSerialPort.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/VkEthernetDorrin.h"
#include "vorlign/devices/VkEthernetPalvey.h"
#include "vorlign/devices/VkFrame.h"
#include "vorlign/devices/VkPanel.h"
#include "vorlign/devices/VkSlot.h"
#include "vorlign/maintenance/VkDeviceTemplateManager.h"
#include "vorlign/registry/VkDBHarnwell.h"

namespace VkDiscovery {

namespace {

// Boxes and frames report this port; panels are given none.
constexpr int32_t kSimulatedPort = 5005;
constexpr char kSubnetMask[] = "255.255.255.0";
constexpr int32_t kBoxSfpPorts = 4;
constexpr char kBoxMaxRate[] = "3 Gbps";
constexpr char kBoxXPntCtrls[] = "Enabled";
constexpr std::string_view kTemplateSuffix = ".tml";

bool IsTemplateFileName(const std::string& name) {
  // The length test has to come first, because the subtraction would wrap around for a name
  // shorter than the suffix. "a.TML" passes, and so does the bare name ".tml".
  return name.size() >= kTemplateSuffix.size() &&
         platform::EqualsNoCase(std::string_view(name).substr(name.size() - kTemplateSuffix.size()), kTemplateSuffix);
}

// A Wen protocol whose transport is the simulator of the device with that key.
template <class Protocol, class Simulator>
std::shared_ptr<Protocol> SimulatedProtocol(const std::string& deviceKey) {
  auto simulator = std::make_unique<Simulator>();
  // The key must be set before the move below, which leaves this pointer empty.
  simulator->m_strDeviceKey = deviceKey;
  auto protocol = std::make_shared<Protocol>();
  protocol->AttachCommunication(std::move(simulator));
  return protocol;
}

}  // namespace

// Returns bare file names, so callers join them to the folder again with TemplateFilePath. A
// folder that cannot be opened gives an empty list, not an exception.
std::vector<std::filesystem::path> CVkDiscoveryWenPSimulate::TemplateFiles(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  // Both the opening and each step report through ec. An error halfway ends the walk but keeps the
  // names found so far.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    // A separate code is used here so that one entry whose type cannot be read is skipped without
    // ending the loop.
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    if (IsTemplateFileName(it->path().filename().string())) files.push_back(it->path().filename());
  }
  // Directory order is unspecified. Sorting fixes the order in which devices are added and which
  // template wins when two share an ID.
  std::sort(files.begin(), files.end());
  return files;
}

// "a.b.c.d" gives "a.b.c.1"; text without a dot, or empty text, gives just "1".
std::string CVkDiscoveryWenPSimulate::GatewayOf(const std::string& ip) {
  const size_t dot = ip.rfind('.');
  return (dot == std::string::npos ? std::string() : ip.substr(0, dot + 1)) + "1";
}

// Collects the IDs that may identify the device, then walks the template files up to the first one
// whose ID is among them. The name is stored through the template manager, so the result is that
// of SaveTemplate, or 1 when the name is already there.
int CVkDiscoveryWenPSimulate::KeepDeviceName(const std::shared_ptr<CVkDevice>& device, const std::string& name) {
  VK_TRY
    if (!device || name.empty()) return 0;
    // A card keeps its name in its slot's record of its frame's template.
    auto card = std::dynamic_pointer_cast<CVkSlot>(device);
    // For a card the template belongs to the parent frame, so a card without a parent has nowhere
    // to keep its name.
    const CVkDevicePtr owner = card ? device->GetParent() : device;
    if (!owner) return 0;
    // Simulated devices carry their template's ID as identity and MAC text.
    std::vector<std::string> ids;
    // Empty texts are left out; otherwise a device without an identity would match a template with
    // an empty ID.
    auto addIds = [&ids](const CVkDevice& d) {
      for (const std::string& id : {d.GetGUID(), d.GetMACAddress()})
        if (!id.empty()) ids.push_back(id);
    };
    addIds(*owner);
    CVkDeviceList members;
    // A card is looked up by its frame alone; for other devices the IDs of their children count
    // too.
    if (!card) owner->GetChildren(members);
    for (const CVkDevicePtr& member : members)
      if (member) addIds(*member);
    const std::filesystem::path folder = CVkWorkSpace::GetInstance()->GetTemplatePath();
    VkTemplate::CVkDeviceTemplateManager* templates = VkTemplate::CVkDeviceTemplateManager::GetInstance();
    for (const std::filesystem::path& file : TemplateFiles(folder)) {
      const std::string path = VkTemplate::CVkDeviceTemplateManager::TemplateFilePath(folder, file.string());
      auto deviceTemplate = templates->GetTemplate(path);
      // A template that cannot be loaded is passed over and the search goes on.
      if (!deviceTemplate || std::find(ids.begin(), ids.end(), deviceTemplate->GetID()) == ids.end()) continue;
      if (!card) {
        // Nothing has changed, so the file is not written again.
        if (deviceTemplate->GetName() == name) return 1;
        deviceTemplate->SetName(name);
        return templates->SaveTemplate(path);
      }
      for (int32_t i = 0; i < deviceTemplate->GetSlotCount(); ++i) {
        std::shared_ptr<VkTemplate::CVkTemplateSlot> record = deviceTemplate->GetSlot(i);
        // Cards are matched by slot number, not by the position i, which can differ from it.
        if (!record || record->GetSlotNum() != card->GetSlotNumber()) continue;
        // The comparison uses the shown name. A record with no name of its own and mode "X"
        // therefore counts as already named "X", and its stored name stays empty.
        if (SlotName(*record) == name) return 1;
        record->SetName(name);
        return templates->SaveTemplate(path);
      }
      // The right template was found but has no such slot, so later files are not tried.
      return 0;
    }
    return 0;
  VK_CATCH_RETURN("CVkDiscoveryWenPSimulate::KeepDeviceName()", 0)
}

// Used both for the alias in AddFrame and for the comparison in KeepDeviceName; the two must agree
// on what a card is called.
std::string CVkDiscoveryWenPSimulate::SlotName(const VkTemplate::CVkTemplateSlot& record) {
  const std::string name = record.GetName();
  return name.empty() ? record.GetMode() : name;
}

HRESULT CVkDiscoveryWenPSimulate::StartDiscovery() {
  VK_TRY
    const std::filesystem::path folder = CVkWorkSpace::GetInstance()->GetTemplatePath();
    const std::vector<std::filesystem::path> files = TemplateFiles(folder);
    if (files.empty()) return E_FAIL;
    VkTemplate::CVkDeviceTemplateManager* templates = VkTemplate::CVkDeviceTemplateManager::GetInstance();
    for (const std::filesystem::path& file : files) {
      auto deviceTemplate =
          templates->GetTemplate(VkTemplate::CVkDeviceTemplateManager::TemplateFilePath(folder, file.string()));
      // Skipped templates do not change the result: 0 means the folder was walked, not that a
      // device was added.
      if (!deviceTemplate) continue;
      const std::string type = deviceTemplate->GetType();
      // The order matters: board types are tested first, then panel models, and whatever is left
      // is taken as a frame.
      if (VkTemplate::CVkDeviceTemplate::HasBoardType(type))
        AddBox(*deviceTemplate);
      else if (CVkPanel::IsControlPanelModel(type))
        AddPanel(*deviceTemplate);
      else
        AddFrame(*deviceTemplate);
    }
    return 0;
  VK_CATCH_RETURN("CVkDiscoveryWenPSimulate::StartDiscovery()", E_FAIL)
}

void CVkDiscoveryWenPSimulate::AddBox(const VkTemplate::CVkDeviceTemplate& deviceTemplate) {
  const std::string id = deviceTemplate.GetID();
  const std::string ip = deviceTemplate.GetIP();
  std::shared_ptr<CVkEthernetBremtDevice> box;
  // The comparison is exact, and every other board type becomes a Dorrin box.
  if (deviceTemplate.GetType() == "Palvey")
    box = std::make_shared<CVkEthernetPalvey>(false);
  else
    box = std::make_shared<CVkEthernetDorrin>();
  box->SetAlias(deviceTemplate.GetName());
  box->SetTypeCode(deviceTemplate.GetBoardType());
  box->SetSerialNumber(id);
  box->SetIPAddress(ip);
  box->SetSubNet(kSubnetMask);
  box->SetMACAddress(id);
  box->SetSFPPorts(kBoxSfpPorts);
  box->SetMaxRate(kBoxMaxRate);
  box->SetXPntCtrls(kBoxXPntCtrls);
  // A box has no card list here; its first slot record supplies the hardware version from the mode
  // and the software version from the version text. Both stay empty without that record.
  std::shared_ptr<VkTemplate::CVkTemplateSlot> first = deviceTemplate.GetSlot(0);
  box->SetHWVersion(first ? first->GetMode() : std::string());
  box->SetSWVersion(first ? first->GetVersion() : std::string());
  box->SetGUID(id);
  box->SetPort(kSimulatedPort);
  box->SetGateway(GatewayOf(ip));
  auto protocol =
      SimulatedProtocol<VkProtocol::CVkProtocolWenSerialPort, VkCommunication::CVkComSimulateSerialPort>(id);
  // The box is wired and holds its own protocol before it is registered, which is why the registry
  // gets a null protocol here, unlike for panels and frames.
  box->WireProtocol(*protocol);
  box->SetViewProtocol(protocol);
  CVkDBHarnwell::GetInstance()->AddDevice(box, nullptr);
}

void CVkDiscoveryWenPSimulate::AddPanel(const VkTemplate::CVkDeviceTemplate& deviceTemplate) {
  const std::string ip = deviceTemplate.GetIP();
  auto panel = std::make_shared<CVkPanel>();
  panel->SetIPAddress(ip);
  panel->SetAlias(deviceTemplate.GetName());
  panel->SetMACAddress(deviceTemplate.GetID());
  panel->SetPanelType(deviceTemplate.GetType());
  panel->SetSubNet(kSubnetMask);
  panel->SetGUID(deviceTemplate.GetID());
  panel->SetGateway(GatewayOf(ip));
  auto protocol = SimulatedProtocol<VkProtocol::CVkProtocolWen, VkCommunication::CVkComSimulate>(panel->GetGUID());
  // A panel takes the frame's receive callback directly instead of going through WireProtocol. It
  // is set before the registry is given the protocol.
  protocol->m_pfnMsgCallback = &CVkFrame::ParaReceiveCallback;
  CVkDBHarnwell::GetInstance()->AddDevice(panel, protocol);
}

void CVkDiscoveryWenPSimulate::AddFrame(const VkTemplate::CVkDeviceTemplate& deviceTemplate) {
  auto frame = std::make_shared<CVkFrame>();
  frame->SetGUID(deviceTemplate.GetID());
  frame->SetIPAddress(deviceTemplate.GetIP());
  // The controller's slot number equals the slot total: a template of 20 slots puts it at 20.
  frame->SetControllerSlot(deviceTemplate.GetTotalSlots());
  // The frame's properties show its size as a discovered frame's do.
  frame->SetTotalSlots(deviceTemplate.GetTotalSlots());
  frame->SetAlias(deviceTemplate.GetName());
  frame->SetMACAddress(deviceTemplate.GetID());
  frame->SetPort(kSimulatedPort);
  const int32_t count = deviceTemplate.GetSlotCount();
  for (int32_t i = 0; i < count; ++i) {
    std::shared_ptr<VkTemplate::CVkTemplateSlot> record = deviceTemplate.GetSlot(i);
    // Empty records make no card, so the frame can have fewer children than the count.
    if (!record) continue;
    const std::string mode = record->GetMode();
    const std::string version = record->GetVersion();
    auto slot = std::make_shared<CVkSlot>();
    slot->SetAlias(SlotName(*record));
    slot->SetSlotNumber(record->GetSlotNum());
    slot->SetVersion(version);
    slot->SetModel(mode);
    // A card counts as active only when its record has both a mode and a version.
    slot->SetActive(!mode.empty() && !version.empty());
    frame->AddChildDevice(slot);
  }
  auto protocol = SimulatedProtocol<VkProtocol::CVkProtocolWen, VkCommunication::CVkComSimulate>(frame->GetGUID());
  frame->WireProtocol(*protocol);
  // Runs after the cards are added and the protocol is wired, and before the registry receives the
  // frame.
  frame->CheckSlotsReady();
  CVkDBHarnwell::GetInstance()->AddDevice(frame, protocol);
}

}  // namespace VkDiscovery
