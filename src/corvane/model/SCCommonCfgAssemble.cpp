// Payloads of the online update's component and panel messages, laid out
// from a change item; what an Updated item does not change is taken from the
// model.
#include <cstring>
#include <iterator>

#include "corvane/model/CfgFieldText.h"
#include "corvane/model/SCCommonCfg.h"
#include "platform/Ansi.h"
#include "platform/ByteOrder.h"

namespace {

// The description takes bytes 128 to 383, so the last two of the 386 bytes stay zero, as does the
// gap between the end of the address that starts at 6 and the name at 80.
constexpr uint32_t kComponentPayload = 386;

// Cuts the item's text to the field and copies it, in the code page, into it.
void PutText(uint8_t* field, size_t width, std::string& text) { corvane::cfgtext::PutFieldCut(field, width, text); }

// The panel's numbers in payload order: the fifteen u16, then the five u32.
struct PanelNumber {
  // attribute indexes the item's changed flags, and recordOffset says where the stored number lies
  // in the panel record. A row's place in its table, not recordOffset, decides its place in the
  // payload.
  size_t attribute;
  int32_t OnlineUpdatePanelValues::*value;
  size_t recordOffset;
};
// Offsets are bytes into p2_com_panel_data, 88 to 116 in steps of two, so the words end at 118,
// where the dwords begin. Moving a member of that struct means changing these numbers too.
constexpr PanelNumber kPanelWords[] = {
    {PANEL_ATTR_REQUESTER_CODE, &OnlineUpdatePanelValues::requesterCode, 88},
    {PANEL_ATTR_LOCK_PRIORITY, &OnlineUpdatePanelValues::lockPriority, 90},
    {PANEL_ATTR_STATUS_LEVEL, &OnlineUpdatePanelValues::statusLevel, 92},
    {PANEL_ATTR_LEVEL_LIST, &OnlineUpdatePanelValues::levelList, 94},
    {PANEL_ATTR_DATA_KEY_LIST, &OnlineUpdatePanelValues::dataKeyList, 96},
    {PANEL_ATTR_SALVO_KEY_LIST, &OnlineUpdatePanelValues::salvoKeyList, 98},
    {PANEL_ATTR_FEATURE_KEY_LIST, &OnlineUpdatePanelValues::featureKeyList, 100},
    {PANEL_ATTR_SALVO_INC_LIST, &OnlineUpdatePanelValues::salvoIncList, 102},
    {PANEL_ATTR_SRC_INC_LIST, &OnlineUpdatePanelValues::srcIncList, 104},
    {PANEL_ATTR_DEST_INC_LIST, &OnlineUpdatePanelValues::destIncList, 106},
    {PANEL_ATTR_DEFAULT_DEST, &OnlineUpdatePanelValues::defaultDest, 108},
    {PANEL_ATTR_LEVEL1, &OnlineUpdatePanelValues::level1, 110},
    {PANEL_ATTR_LEVEL2, &OnlineUpdatePanelValues::level2, 112},
    {PANEL_ATTR_DEST1, &OnlineUpdatePanelValues::dest1, 114},
    {PANEL_ATTR_DEST2, &OnlineUpdatePanelValues::dest2, 116},
};
constexpr PanelNumber kPanelDwords[] = {
    {PANEL_ATTR_STATUS_METHOD, &OnlineUpdatePanelValues::statusMethod, 118},
    {PANEL_ATTR_DISPLAY_TYPE1, &OnlineUpdatePanelValues::displayType1, 122},
    {PANEL_ATTR_DISPLAY_TYPE2, &OnlineUpdatePanelValues::displayType2, 126},
    {PANEL_ATTR_JUSTIFICATION1, &OnlineUpdatePanelValues::justification1, 130},
    {PANEL_ATTR_JUSTIFICATION2, &OnlineUpdatePanelValues::justification2, 134},
};

// The panel's values that the change does not flag, from the stored record.
void TakeUnchangedPanelValues(OnlineUpdatePanelItemData& item, const p2_com_panel_data& panel) {
  // The stored values go straight into newValues, so afterwards the caller's item holds the whole
  // panel and not just the change. The changed flags stay as they were.
  const auto& changed = item.changed;
  OnlineUpdatePanelValues& v = item.newValues;
  const auto* record = reinterpret_cast<const uint8_t*>(&panel);
  if (!changed[PANEL_ATTR_NAME]) v.name = corvane::cfgtext::Text(panel.name);
  if (!changed[PANEL_ATTR_TYPE]) v.panelType = panel.panelType;
  if (!changed[PANEL_ATTR_ADDRESS]) std::memcpy(v.address.data(), panel.net.address, v.address.size());
  for (const PanelNumber& n : kPanelWords) {
    uint16_t w;
    std::memcpy(&w, record + n.recordOffset, sizeof w);
    // A stored word widens without sign: 0xFFFF arrives as 65535, and the cast when the payload is
    // written gives 0xFFFF again.
    if (!changed[n.attribute]) v.*n.value = w;
  }
  for (const PanelNumber& n : kPanelDwords) {
    int32_t d;
    std::memcpy(&d, record + n.recordOffset, sizeof d);
    if (!changed[n.attribute]) v.*n.value = d;
  }
  if (!changed[PANEL_ATTR_DESCRIPTION]) v.description = corvane::cfgtext::Text(panel.description);
  if (!changed[PANEL_ATTR_CUSTOM_MSG1]) v.customMsg1 = corvane::cfgtext::Text(panel.customMsg1);
  if (!changed[PANEL_ATTR_CUSTOM_MSG2]) v.customMsg2 = corvane::cfgtext::Text(panel.customMsg2);
}

// A payload of `size` zero bytes, the message's length word set.
uint8_t* ResetPayload(P2Message& message, uint32_t size) {
  // With the whole payload zeroed, a field that is not written later goes out as zero and not as
  // leftover bytes of an earlier message.
  message.SetLength(size);
  std::memset(message.Payload(), 0, size);
  return message.Payload();
}

}  // namespace

void CSCCommonCfg::AssembleComponentMsg(int32_t operation, OnlineUpdateCompItemData* item,
                                        protocol2_com_message* message) {
  if (!item || !message) return;
  uint8_t* p = ResetPayload(*message, kComponentPayload);
  // The id is written before the operation is looked at: an operation other than added or updated
  // sends the full length with just the id filled in.
  platform::PutBE16(p, static_cast<uint16_t>(item->id));
  if (operation != ONLINE_UPDATE_ADDED && operation != ONLINE_UPDATE_UPDATED) return;

  OnlineUpdateCompValues& v = item->newValues;
  if (operation == ONLINE_UPDATE_UPDATED) {
    // If the model does not hold the id, nothing is filled in and newValues goes out as it stands,
    // unflagged values included.
    if (const p2_com_component_data* c = Config_Get_Component(static_cast<uint16_t>(item->id))) {
      const auto& changed = item->changed;
      if (!changed[COMP_ATTR_NICKNAME]) v.nickName = corvane::cfgtext::Text(c->nickName);
      if (!changed[COMP_ATTR_NAME]) v.name = corvane::cfgtext::Text(c->name);
      if (!changed[COMP_ATTR_ADDRESS]) std::memcpy(v.address.data(), c->net.address, v.address.size());
      if (!changed[COMP_ATTR_LEVEL]) v.levelId = c->levelId;
      if (!changed[COMP_ATTR_INPUT_OFFSET]) v.inputOffset = c->inputOffset;
      if (!changed[COMP_ATTR_OUTPUT_OFFSET]) v.outputOffset = c->outputOffset;
      if (!changed[COMP_ATTR_TYPE]) v.compType = c->compType;
      if (!changed[COMP_ATTR_STROBE]) v.strobe = c->strobe;
      if (!changed[COMP_ATTR_DESCRIPTION]) v.description = corvane::cfgtext::Text(c->description);
    }
  }

  // PutText cuts the item's own string too, so newValues may come back with shorter texts. The
  // offsets are absolute, so the order of these writes is free as long as the address ends before
  // byte 80.
  PutText(p + 112, 8, v.nickName);
  PutText(p + 80, 32, v.name);
  PutText(p + 128, 256, v.description);
  std::memcpy(p + 6, v.address.data(), v.address.size());
  platform::PutBE16(p + 120, static_cast<uint16_t>(v.levelId));
  platform::PutBE16(p + 122, static_cast<uint16_t>(v.inputOffset));
  platform::PutBE16(p + 124, static_cast<uint16_t>(v.outputOffset));
  platform::PutBE16(p + 126, static_cast<uint16_t>(v.strobe));
  platform::PutBE32(p + 2, static_cast<uint32_t>(v.compType));
}

// networkWidth is the room the address takes in the payload. What follows the address shifts with
// it, so the offsets are worked out on each call.
void CSCCommonCfg::AssemblePanelPayload(int32_t operation, OnlineUpdatePanelItemData* item, protocol2_message* message,
                                        size_t networkWidth) {
  if (!item || !message) return;
  // id 2, name 8, type 4, address field, fifteen u16, five u32, two texts of 8, description 256
  const size_t words = 14 + networkWidth;
  // With a networkWidth of 4, words is 18, dwords 18 + 30 = 48, texts 48 + 20 = 68 and size 68 +
  // 272 = 340. A row added to either table lengthens the message.
  const size_t dwords = words + 2 * std::size(kPanelWords);
  const size_t texts = dwords + 4 * std::size(kPanelDwords);
  const uint32_t size = static_cast<uint32_t>(texts + 8 + 8 + 256);
  uint8_t* p = ResetPayload(*message, size);
  platform::PutBE16(p, static_cast<uint16_t>(item->id));
  if (operation != ONLINE_UPDATE_ADDED && operation != ONLINE_UPDATE_UPDATED) return;

  p2_com_panel_data panel;
  if (Config_Get_PanelData_ByPhysicalId(static_cast<uint16_t>(item->id), &panel))
    TakeUnchangedPanelValues(*item, panel);

  OnlineUpdatePanelValues& v = item->newValues;
  PutText(p + 2, 8, v.name);
  platform::PutBE32(p + 10, static_cast<uint32_t>(v.panelType));
  // Copies the address's own length, which must not exceed networkWidth. In a wider field the
  // remaining bytes keep their zero.
  std::memcpy(p + 14, v.address.data(), v.address.size());
  for (size_t i = 0; i < std::size(kPanelWords); ++i)
    platform::PutBE16(p + words + 2 * i, static_cast<uint16_t>(v.*kPanelWords[i].value));
  for (size_t i = 0; i < std::size(kPanelDwords); ++i)
    platform::PutBE32(p + dwords + 4 * i, static_cast<uint32_t>(v.*kPanelDwords[i].value));
  // The two messages take 16 bytes, so the description starts at texts + 16 and its 256 bytes end
  // exactly at size.
  PutText(p + texts, 8, v.customMsg1);
  PutText(p + texts + 8, 8, v.customMsg2);
  PutText(p + texts + 16, 256, v.description);
}
