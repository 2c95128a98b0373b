/*
 * Turns the text of one Wen reply into a device object and the connection to it.
 * DiscoveryParseMessage lets ReadReply classify the text, takes the matching record, fills a
 * frame, panel or box from it and then connects to the address and port the device now holds. All
 * of this runs under the lock from FrameParseLock. Frames and panels return their protocol to the
 * caller, whereas a box keeps its own and the protocol result stays null.
 */
#include "vorlign/registry/VkWenPCmdParser.h"

#include <cstdlib>
#include <mutex>

#include "platform/Text.h"
#include "vorlign/communication/VkComEthernet.h"
#include "vorlign/communication/VkProtocolWen.h"
#include "vorlign/core/ProcessGlobals.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkTool.h"
#include "vorlign/devices/VkEthernetDorrin.h"
#include "vorlign/devices/VkEthernetPalvey.h"
#include "vorlign/devices/VkFrame.h"
#include "vorlign/devices/VkPanel.h"
#include "vorlign/devices/VkSlot.h"

namespace VkDiscovery {

namespace {

constexpr size_t kIdentityMax = 63;

std::shared_ptr<VkProtocol::CVkProtocolWen> WenConnection(const std::string& ip, int32_t port) {
  auto transport = std::make_unique<VkCommunication::CVkComEthernet>();
  // Host and port are set before the move, after which the protocol owns the transport and this
  // pointer is empty.
  transport->SetHostAndPort(ip, port);
  auto protocol = std::make_shared<VkProtocol::CVkProtocolWen>();
  protocol->AttachCommunication(std::move(transport));
  return protocol;
}

using BoxSetter = void (*)(CVkEthernetBremtDevice&, const std::string&);
struct BoxSetterRow {
  WenBoxKey key;
  BoxSetter set;
};
// Lambdas without captures convert to plain function pointers, which lets the table be constexpr.
// The port and the SFP count go through atoi, so "8" gives 8 and text that does not start with a
// number gives 0.
constexpr BoxSetterRow kBoxSetters[] = {
    {WenBoxKey::Alias, [](CVkEthernetBremtDevice& b, const std::string& v) { b.SetAlias(v); }},
    {WenBoxKey::Type, [](CVkEthernetBremtDevice& b, const std::string& v) { b.SetTypeCode(v); }},
    {WenBoxKey::Serial, [](CVkEthernetBremtDevice& b, const std::string& v) { b.SetSerialNumber(v); }},
    {WenBoxKey::IPAddr, [](CVkEthernetBremtDevice& b, const std::string& v) { b.SetIPAddress(v); }},
    {WenBoxKey::MACAddr, [](CVkEthernetBremtDevice& b, const std::string& v) { b.SetMACAddress(v); }},
    {WenBoxKey::IPPort, [](CVkEthernetBremtDevice& b, const std::string& v) { b.SetPort(std::atoi(v.c_str())); }},
    {WenBoxKey::HWVER, [](CVkEthernetBremtDevice& b, const std::string& v) { b.SetHWVersion(v); }},
    {WenBoxKey::APPVER, [](CVkEthernetBremtDevice& b, const std::string& v) { b.SetSWVersion(v); }},
    {WenBoxKey::BOOTVER, [](CVkEthernetBremtDevice& b, const std::string& v) { b.SetBootVersion(v); }},
    {WenBoxKey::SFPPorts, [](CVkEthernetBremtDevice& b, const std::string& v) { b.SetSFPPorts(std::atoi(v.c_str())); }},
    {WenBoxKey::Subnet, [](CVkEthernetBremtDevice& b, const std::string& v) { b.SetSubNet(v); }},
    {WenBoxKey::Gateway, [](CVkEthernetBremtDevice& b, const std::string& v) { b.SetGateway(v); }},
    {WenBoxKey::MaxRate, [](CVkEthernetBremtDevice& b, const std::string& v) { b.SetMaxRate(v); }},
    {WenBoxKey::XPntCtrls, [](CVkEthernetBremtDevice& b, const std::string& v) { b.SetXPntCtrls(v); }},
};

using PalveySetter = void (*)(CVkEthernetPalvey&, const std::string&);
struct PalveySetterRow {
  WenBoxKey key;
  PalveySetter set;
};
// Keys that only the Palvey class has setters for; ApplyBoxRecord uses them after the common ones.
constexpr PalveySetterRow kPalveySetters[] = {
    {WenBoxKey::FPGAVER, [](CVkEthernetPalvey& b, const std::string& v) { b.SetFPGAVersion(v); }},
    {WenBoxKey::BOOTSVER, [](CVkEthernetPalvey& b, const std::string& v) { b.SetBootSVersion(v); }},
    {WenBoxKey::FISVER, [](CVkEthernetPalvey& b, const std::string& v) { b.SetFISVersion(v); }},
    {WenBoxKey::LUTVER, [](CVkEthernetPalvey& b, const std::string& v) { b.SetLUTVersion(v); }},
    {WenBoxKey::DHCP, [](CVkEthernetPalvey& b, const std::string& v) { b.SetDHCP(v); }},
};

}  // namespace

int32_t CVkWenPCmdParser::DiscoveryParseMessage(std::string_view text, CVkDevicePtr& device,
                                                std::shared_ptr<VkProtocol::CVkProtocol>& protocol) {
  // Both results are cleared first, so a reply that builds nothing cannot leave the caller with
  // the device of an earlier one.
  device.reset();
  protocol.reset();
  std::lock_guard<platform::CriticalSection> g(FrameParseLock());
  VK_TRY
    const int32_t kind = ReadReply(text);
    switch (kind) {
      case WEN_REPLY_FRAME:
        // Without a record the device stays null although the kind is still returned, so a caller
        // has to test the device and not the kind alone.
        if (std::unique_ptr<WEN_FRAME_RECORD> record = TakeFrameRecord()) {
          auto frame = std::make_shared<CVkFrame>();
          BuildFrame(*record, *frame);
          // The address and port are read back from the frame, so BuildFrame must have run before
          // this.
          auto wen = WenConnection(frame->GetIPAddress(), frame->GetPort());
          frame->WireProtocol(*wen);
          device = frame;
          protocol = wen;
        }
        break;
      case WEN_REPLY_PANEL:
        if (std::unique_ptr<WEN_PANEL_RECORD> record = TakePanelRecord()) {
          auto panel = std::make_shared<CVkPanel>();
          BuildPanel(*record, *panel);
          auto wen = WenConnection(panel->GetIPAddress(), panel->GetPort());
          // Panels have no wiring call of their own here; their messages go to the callback of the
          // frame class.
          wen->m_pfnMsgCallback = &CVkFrame::ParaReceiveCallback;
          device = panel;
          protocol = wen;
        }
        break;
      case WEN_REPLY_DORRIN:
      case WEN_REPLY_PALVEY:
        if (std::unique_ptr<WEN_BOX_RECORD> record = TakeBoxRecord()) {
          std::shared_ptr<CVkEthernetBremtDevice> box;
          // Both box kinds share this case, and the kind stored in the record picks the class.
          if (record->kind == WEN_REPLY_PALVEY) {
            box = std::make_shared<CVkEthernetPalvey>(record->palveyDL);
          } else {
            box = std::make_shared<CVkEthernetDorrin>();
          }
          ApplyBoxRecord(*record, *box);
          box->SetGUID(CreateGUID());
          auto wen = WenConnection(box->GetIPAddress(), box->GetPort());
          box->WireProtocol(*wen);
          // The box holds the protocol from here on, which is why the protocol result is not set
          // for it.
          box->SetViewProtocol(wen);
          device = box;
        }
        break;
      // Other kinds, a change-of-address answer among them, build no device; the caller acts on
      // the returned kind.
      default:
        break;
    }
    return kind;
  VK_CATCH_RETURN("CVkWenPCmdParser::DiscoveryParseMessage()", WEN_REPLY_NONE)
}

void CVkWenPCmdParser::BuildFrame(WEN_FRAME_RECORD& record, CVkFrame& frame) {
  frame.SetIPAddress(record.ip);
  frame.SetAlias(record.name);
  frame.SetPort(record.port);
  const std::string mac = GetFrameIdentity(record);
  frame.SetMACAddress(mac);
  // The identity can fall back to a serial without a dash or to nothing. Such a value is not used
  // as the GUID, and the frame gets a newly created one instead.
  frame.SetGUID(mac.find('-') != std::string::npos ? mac : CreateGUID());
  frame.SetTotalSlots(record.totalSlots);
  frame.SetControllerSlot(record.includedSlots);
  for (const WEN_SLOT_RECORD& s : record.slotRecords) {
    auto slot = std::make_shared<CVkSlot>();
    // A slot without data is still added, only marked inactive, so the frame gets one child for
    // each slot record.
    slot->SetActive(s.hasData);
    slot->SetSlotNumber(s.slotNumber);
    slot->SetModel(s.model);
    slot->SetVersion(s.version);
    slot->SetCardSerialNumber(s.serial);
    slot->SetAlias(s.alias);
    frame.AddChildDevice(slot);
  }
  // Called after the loop, when all the slots of the reply are children of the frame.
  frame.CheckSlotsReady();
}

// Picks the text that identifies a frame: the serial of the second slot if its model is known,
// else that of the last slot, else the record's own. With one slot of serial 12-34 the result is
// 12-34; with 1234, which has no dash, it is record.serial. The result is trimmed, cut to 63
// characters and kept in the record, so a later call returns the same text.
std::string CVkWenPCmdParser::GetFrameIdentity(WEN_FRAME_RECORD& record) {
  if (!record.identity.empty()) return record.identity;
  std::string id;
  // In a reply with one slot there is no second one, so no known model.
  if (record.slotRecords.size() >= 2 && CVkFrame::IsKnownCardModel(record.slotRecords[1].model))
    id = record.slotRecords[1].serial;
  if (id.empty() && !record.slotRecords.empty()) id = record.slotRecords.back().serial;
  // Also catches an empty id, as with no slots at all.
  if (id.find('-') == std::string::npos) id = record.serial;
  id = std::string(platform::Trim(id));
  if (id.size() > kIdentityMax) id.resize(kIdentityMax);
  record.identity = id;
  return id;
}

void CVkWenPCmdParser::BuildPanel(const WEN_PANEL_RECORD& record, CVkPanel& panel) {
  panel.SetIPAddress(record.ip);
  panel.SetAlias(record.name);
  panel.SetDeviceType(3);
  panel.SetSubNet(record.subnet);
  panel.SetGateway(record.gateway);
  panel.SetMACAddress(record.serial);
  // The serial serves as both MAC address and GUID, so repeated replies with the same serial yield
  // the same GUID.
  panel.SetGUID(record.serial);
  panel.SetPort(record.port);
  panel.SetPanelType(record.name);
  panel.SetDiscovered(true);
}

void CVkWenPCmdParser::ApplyBoxRecord(const WEN_BOX_RECORD& record, CVkEthernetBremtDevice& box) {
  for (const BoxSetterRow& row : kBoxSetters) {
    // A key the reply did not carry leaves the box's own value untouched.
    if (const auto& value = record.Value(row.key)) row.set(box, *value);
  }
  auto* palvey = dynamic_cast<CVkEthernetPalvey*>(&box);
  // Both the class and the record's kind must be Palvey; any other box is finished after the
  // common keys.
  if (palvey == nullptr || record.kind != WEN_REPLY_PALVEY) return;
  for (const PalveySetterRow& row : kPalveySetters) {
    if (const auto& value = record.Value(row.key)) row.set(*palvey, *value);
  }
}

}  // namespace VkDiscovery
