// Payloads of the online update's component and panel messages, laid out
// from a change item; what an Updated item does not change is taken from the
// model.
#include <cstring>

#include "corvane/model/CfgFieldText.h"
#include "corvane/model/SCCommonCfg.h"
#include "platform/Ansi.h"
#include "platform/ByteOrder.h"

namespace {

constexpr uint32_t kComponentPayload = 386;

// Cuts the item's text to the field and copies it, in the code page, into it.
void PutText(uint8_t* field, size_t width, std::string& text) { corvane::cfgtext::PutFieldCut(field, width, text); }

template <class T>
void TakeIfUnchanged(OnlineUpdateValue<T>& value, const T& current) {
  if (!value.changed) value.value = current;
}

template <size_t N>
void TakeIfUnchanged(OnlineUpdateValue<std::string>& value, const char (&field)[N]) {
  if (!value.changed) value.value = corvane::cfgtext::Text(field);
}

template <size_t N>
std::array<char, 17> AddressOf(const char (&field)[N]) {
  static_assert(N == 17);
  std::array<char, 17> a{};
  std::memcpy(a.data(), field, a.size());
  return a;
}

// A payload of `size` zero bytes, the message's length word set.
uint8_t* ResetPayload(P2Message& message, uint32_t size) {
  message.SetLength(size);
  std::memset(message.Payload(), 0, size);
  return message.Payload();
}

}  // namespace

void CSCCommonCfg::AssembleComponentMsg(int32_t operation, OnlineUpdateCompItemData* item,
                                       protocol2_com_message* message) {
  if (!item || !message) return;
  uint8_t* p = ResetPayload(*message, kComponentPayload);
  platform::PutBE16(p, static_cast<uint16_t>(item->id));
  if (operation != ONLINE_UPDATE_ADDED && operation != ONLINE_UPDATE_UPDATED) return;

  OnlineUpdateCompValues& v = item->newValues;
  if (operation == ONLINE_UPDATE_UPDATED) {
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

void CSCCommonCfg::AssemblePanelPayload(OnlineUpdatePanelItemFields* item, protocol2_message* message,
                                        size_t networkWidth) {
  if (!item || !message) return;
  // id 2, name 8, type 4, address block, fifteen u16, five u32, two texts of 8, description 256
  const size_t words = 14 + networkWidth;
  const size_t dwords = words + 2 * PANEL_WORD_COUNT;
  const size_t texts = dwords + 4 * PANEL_DWORD_COUNT;
  const uint32_t size = static_cast<uint32_t>(texts + 8 + 8 + 256);
  uint8_t* p = ResetPayload(*message, size);
  platform::PutBE16(p, item->panelId);
  if (item->operation != ONLINE_UPDATE_ADDED && item->operation != ONLINE_UPDATE_UPDATED) return;

  if (item->operation == ONLINE_UPDATE_UPDATED) {
    if (const p2_com_panel_data* panel = Config_Get_Panel(item->panelId)) {
      TakeIfUnchanged(item->name, panel->name);
      TakeIfUnchanged(item->panelType, int32_t{panel->panelType});
      TakeIfUnchanged(item->address, AddressOf(panel->net.address));
      const uint16_t* w = &panel->requesterCode;
      for (size_t i = 0; i < PANEL_WORD_COUNT; ++i) {
        uint16_t v;
        std::memcpy(&v, reinterpret_cast<const uint8_t*>(w) + 2 * i, sizeof v);
        TakeIfUnchanged(item->words[i], v);
      }
      const uint8_t* d = reinterpret_cast<const uint8_t*>(&panel->statusMethod);
      for (size_t i = 0; i < PANEL_DWORD_COUNT; ++i) {
        int32_t v;
        std::memcpy(&v, d + 4 * i, sizeof v);
        TakeIfUnchanged(item->dwords[i], v);
      }
      TakeIfUnchanged(item->description, panel->description);
      TakeIfUnchanged(item->customMsg1, panel->customMsg1);
      TakeIfUnchanged(item->customMsg2, panel->customMsg2);
    }
  }

  PutText(p + 2, 8, item->name.value);
  platform::PutBE32(p + 10, static_cast<uint32_t>(item->panelType.value));
  std::memcpy(p + 14, item->address.value.data(), item->address.value.size());
  for (size_t i = 0; i < PANEL_WORD_COUNT; ++i) platform::PutBE16(p + words + 2 * i, item->words[i].value);
  for (size_t i = 0; i < PANEL_DWORD_COUNT; ++i)
    platform::PutBE32(p + dwords + 4 * i, static_cast<uint32_t>(item->dwords[i].value));
  PutText(p + texts, 8, item->customMsg1.value);
  PutText(p + texts + 8, 8, item->customMsg2.value);
  PutText(p + texts + 16, 256, item->description.value);
}
