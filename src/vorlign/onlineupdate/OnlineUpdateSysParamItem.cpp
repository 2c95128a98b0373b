/*
 * Changes the one system parameters record of a controller. MakeTable() gives each attribute's
 * kind and its place in the record and the payload, and the read, write, text and merge code goes
 * by that table. A caller fills newValues with InitUpdateItem and then marks changes through
 * SetNumber, SetText and SetBlock, in that order, since InitUpdateItem overwrites the new values.
 * SendUpdate sends the whole set, refreshed from the model; UndoUpdate and RedoUpdate write only
 * the changed attributes into the model's record.
 */
#include "vorlign/onlineupdate/OnlineUpdateSysParamItem.h"

#include <cstring>

#include "platform/Net.h"
#include "vkshared/P2MessageType.h"
#include "vorlign/onlineupdate/OnlineUpdateEntityItemImpl.h"

using namespace onlineupdate;
using Info = SysParamAttributeInfo;

namespace onlineupdatesysparamitem {

// In these tables a text's index is its stored value: 2 in kBaudRates is "38400 BPS". Reordering a
// table would change what existing values show.
constexpr const char* kProtocols[] = {"None", "P1E", "P2-Serial", "YSM", "KRL"};
constexpr const char* kChecksums[] = {"Default", "None", "Kova", "HEX"};
constexpr const char* kTerminators[] = {"None", "CR", "LF", "CRLF"};
constexpr const char* kPortTypes[] = {"Default", "RS232", "RS422"};
constexpr const char* kBaudRates[] = {"Default", "9600 BPS", "38400 BPS"};
constexpr const char* kStopBits[] = {"Default", "1 STOP BIT", "2 STOP BITS"};
constexpr const char* kFlowControls[] = {"Default", "None", "RTS/CTS", "XON/XOFF"};

// N is deduced from the array, so settingCount matches the table. Only the pointer is kept, so
// texts must be an array that outlives the attribute table.
template <size_t N>
Info Setting(std::string label, size_t record, size_t payload, const char* const (&texts)[N]) {
  return {SysKind::Setting, 0, record, payload, 4, std::move(label), texts, N};
}

Info Number(std::string label, size_t record, size_t payload, size_t size) {
  return {SysKind::Number, 0, record, payload, size, std::move(label)};
}

// Each entry starts with kind, slot, record offset, payload offset, size and label. The two
// layouts agree up to byte 54 and part from there on, so both offsets are needed.
std::array<Info, SYS_ATTR_COUNT> MakeTable() {
  std::array<Info, SYS_ATTR_COUNT> t;
  t[SYS_ATTR_NAME] = {SysKind::Text, 0, 0, 0, 32, "Name"};
  t[SYS_ATTR_CHOP_RATE] = Number("Chop Rate", 32, 32, 2);
  t[SYS_ATTR_KRL_DELAY] = Number("KRL Delay", 34, 34, 2);
  t[SYS_ATTR_SYNC1_DEFINED] = {SysKind::SyncFlag, 0, 36, 36, 1, "Sync1 Status"};
  t[SYS_ATTR_SYNC2_DEFINED] = {SysKind::SyncFlag, 0, 37, 37, 1, "Sync2 Status"};
  t[SYS_ATTR_SYNC1_NAME] = {SysKind::Text, 1, 38, 38, 8, "Sync1 name"};
  t[SYS_ATTR_SYNC2_NAME] = {SysKind::Text, 2, 46, 46, 8, "Sync2 name"};
  for (size_t p = 1; p <= 4; ++p) {
    // Record ports are 42 bytes apart from 54 (fields from their byte 4);
    // the payload packs them 36 bytes apart.
    const size_t r = 58 + 42 * (p - 1);
    // Port 3 starts at 58 + 84 = 142 in the record and at 54 + 72 = 126 in the payload; its
    // checksum, 4 bytes on, is at 146 and 130.
    const size_t m = 54 + 36 * (p - 1);
    const std::string of = " of Port" + std::to_string(p);
    // SysPortAttribute turns port and field into the flag index: the checksum of port 2 is 7 + 10
    // + 1 = 18.
    t[SysPortAttribute(p, SYS_PORT_PROTOCOL)] = Setting("Protocol" + of, r, m, kProtocols);
    t[SysPortAttribute(p, SYS_PORT_CHECKSUM)] = Setting("Checksum" + of, r + 4, m + 4, kChecksums);
    t[SysPortAttribute(p, SYS_PORT_TERMINATOR)] = Setting("Terminator" + of, r + 8, m + 8, kTerminators);
    t[SysPortAttribute(p, SYS_PORT_FILTER)] = Number("Filter" + of, r + 12, m + 12, 4);
    t[SysPortAttribute(p, SYS_PORT_REQUESTOR_CODE)] = Number("Requestor Code" + of, r + 16, m + 16, 2);
    t[SysPortAttribute(p, SYS_PORT_LOCK_PRIORITY)] = Number("Lock Priority" + of, r + 18, m + 18, 2);
    t[SysPortAttribute(p, SYS_PORT_TYPE)] = Setting("Port Type" + of, r + 20, m + 20, kPortTypes);
    t[SysPortAttribute(p, SYS_PORT_BAUD_RATE)] = Setting("Baud Rate" + of, r + 24, m + 24, kBaudRates);
    t[SysPortAttribute(p, SYS_PORT_STOP_BITS)] = Setting("Stop Bits" + of, r + 28, m + 28, kStopBits);
    t[SysPortAttribute(p, SYS_PORT_FLOW_CONTROL)] = Setting("Flow Control" + of, r + 32, m + 32, kFlowControls);
  }
  // The payload goes on where port 4 ends, at 54 + 4 * 36 = 198, while the record has these fields
  // from 390. Slots 0 to 2 pick the entry in blocks.
  t[SYS_ATTR_IP_ADDRESS] = {SysKind::Block, 0, 390, 198, 17, "IP Address"};
  t[SYS_ATTR_SUBNET_MASK] = {SysKind::Block, 1, 407, 215, 17, "Subnet Mask"};
  t[SYS_ATTR_DEFAULT_GATEWAY] = {SysKind::Block, 2, 424, 232, 17, "Default Gateway"};
  t[SYS_ATTR_NET_FLAGS] = Number("Network Flags", 441, 249, 4);
  t[SYS_ATTR_TELNET_PORT] = Number("Telnet Port", 445, 253, 2);
  t[SYS_ATTR_NET_FILTERS] = Number("Net Filters", 447, 255, 4);
  t[SYS_ATTR_BEHAVIOR] = Number("Behavior", 451, 259, 4);
  return t;
}

bool IsNumeric(SysKind k) { return k == SysKind::Number || k == SysKind::SyncFlag || k == SysKind::Setting; }

// A text replaces its whole field; a block is written whole.
void WriteAttribute(uint8_t* record, size_t a, const OnlineUpdateSysParamValues& v) {
  const Info& info = SysParamAttributes()[a];
  uint8_t* field = record + info.recordOffset;
  if (info.kind == SysKind::Text)
    corvane::cfgtext::PutField(field, info.size, v.texts[info.slot]);
  else if (info.kind == SysKind::Block)
    std::memcpy(field, v.blocks[info.slot].data(), info.size);
  else
    detail::PutHost(field, info.size, v.numbers[a]);
}

// Reads from byte 1, so byte 0 of a block does not show in the description, though it is stored
// and sent.
std::string Dotted(const std::array<uint8_t, 17>& b) { return platform::net::AddressTextAt(&b[1]); }

}  // namespace onlineupdatesysparamitem

// Texts and blocks go by slot, numbers by attribute: SYS_ATTR_SYNC2_NAME reads 8 characters at
// byte 46 into texts[2], while SYS_ATTR_CHOP_RATE reads 2 bytes at byte 32 into numbers[1].
void COnlineUpdateSysParamItem::ReadValue(Values& v, size_t a, const uint8_t* record) {
  const Info& info = SysParamAttributes()[a];
  const uint8_t* field = record + info.recordOffset;
  if (info.kind == SysKind::Text)
    v.texts[info.slot] = platform::ansi::ReadField(field, info.size);
  else if (info.kind == SysKind::Block)
    std::memcpy(v.blocks[info.slot].data(), field, info.size);
  else
    v.numbers[a] = detail::GetHost(field, info.size);
}

void COnlineUpdateSysParamItem::PutValue(uint8_t* field, size_t a, Values& v) {
  const Info& info = SysParamAttributes()[a];
  if (info.kind == SysKind::Text) {
    // The cut stays in the values, so after a send the description and a redo use the text as it
    // was sent.
    corvane::cfgtext::PutFieldCut(field, info.size, v.texts[info.slot]);
  } else if (info.kind == SysKind::Block) {
    std::memcpy(field, v.blocks[info.slot].data(), info.size);
  } else {
    const int32_t n = v.numbers[a];
    if (info.size == 1)
      field[0] = static_cast<uint8_t>(n);
    else if (info.size == 2)
      platform::PutBE16(field, static_cast<uint16_t>(n));
    else
      platform::PutBE32(field, static_cast<uint32_t>(n));
  }
}

const std::array<Info, SYS_ATTR_COUNT>& onlineupdate::SysParamAttributes() {
  static const std::array<Info, SYS_ATTR_COUNT> table = onlineupdatesysparamitem::MakeTable();
  return table;
}

void COnlineUpdateSysParamItem::InitUpdateItem(const p2_com_system_parms_data* record) {
  if (!record) return;
  operation_ = ONLINE_UPDATE_UPDATED;
  // No changed flag is set here and oldValues is left alone: until a Set method marks an
  // attribute, the description lists none and undo and redo write nothing.
  for (size_t a = 0; a < SYS_ATTR_COUNT; ++a) ReadValue(newValues, a, reinterpret_cast<const uint8_t*>(record));
}

void COnlineUpdateSysParamItem::SetNumber(size_t attribute, int32_t oldValue, int32_t newValue) {
  // The range test must come first, because it guards the table lookup. Sync flags and settings
  // pass as numbers too.
  if (attribute >= SYS_ATTR_COUNT || !onlineupdatesysparamitem::IsNumeric(SysParamAttributes()[attribute].kind)) return;
  oldValues.numbers[attribute] = oldValue;
  newValues.numbers[attribute] = newValue;
  changed[attribute] = 1;
}

void COnlineUpdateSysParamItem::SetText(size_t attribute, const std::string& oldText, const std::string& newText) {
  if (attribute >= SYS_ATTR_COUNT || SysParamAttributes()[attribute].kind != SysKind::Text) return;
  // Texts have three slots, not one per attribute, so the index is translated: SYS_ATTR_SYNC1_NAME
  // is 5 but uses texts[1]. The changed flag stays by attribute.
  const size_t slot = SysParamAttributes()[attribute].slot;
  oldValues.texts[slot] = oldText;
  newValues.texts[slot] = newText;
  changed[attribute] = 1;
}

void COnlineUpdateSysParamItem::SetBlock(size_t attribute, const std::array<uint8_t, 17>& oldBlock,
                                         const std::array<uint8_t, 17>& newBlock) {
  if (attribute >= SYS_ATTR_COUNT || SysParamAttributes()[attribute].kind != SysKind::Block) return;
  const size_t slot = SysParamAttributes()[attribute].slot;
  oldValues.blocks[slot] = oldBlock;
  newValues.blocks[slot] = newBlock;
  changed[attribute] = 1;
}

std::string COnlineUpdateSysParamItem::ValueText(size_t attribute, const Values& v) const {
  const Info& info = SysParamAttributes()[attribute];
  switch (info.kind) {
    case SysKind::Text:
      return v.texts[info.slot];
    case SysKind::Block:
      return onlineupdatesysparamitem::Dotted(v.blocks[info.slot]);
    case SysKind::SyncFlag:
      return v.numbers[attribute] == 1 ? "Defined" : "Not Defined";
    case SysKind::Setting: {
      const int32_t n = v.numbers[attribute];
      // Baud rate 2 gives "38400 BPS"; 3 or -1 lies outside the table and shows as the number.
      if (n >= 0 && static_cast<size_t>(n) < info.settingCount) return info.settingTexts[n];
      return std::to_string(n);
    }
    default:
      return std::to_string(v.numbers[attribute]);
  }
}

std::unique_ptr<COnlineUpdateItem> COnlineUpdateSysParamItem::CreateObject() const {
  return std::make_unique<COnlineUpdateSysParamItem>();
}

COnlineUpdateItem* COnlineUpdateSysParamItem::CopyFrom(const COnlineUpdateItem* item) {
  if (item != this && IsSameClass(item)) *this = static_cast<const COnlineUpdateSysParamItem&>(*item);
  return this;
}

std::string COnlineUpdateSysParamItem::GetObjectType() const { return "System Parameters"; }

std::string COnlineUpdateSysParamItem::GetOperationText() const {
  return operation_ == ONLINE_UPDATE_UPDATED ? "Updated system parameters" : "";
}

std::string COnlineUpdateSysParamItem::GetDescription() const {
  if (operation_ != ONLINE_UPDATE_UPDATED) return {};
  std::string text = "Updated the following attributes:";
  for (size_t a = 0; a < SYS_ATTR_COUNT; ++a) {
    if (!changed[a]) continue;
    const Info& info = SysParamAttributes()[a];
    if (info.kind == SysKind::SyncFlag) {
      // Only the new state counts: defining shows the way in, anything else the way out.
      const bool defined = newValues.numbers[a] == 1;
      text += "   " + info.label + (defined ? "( Not Defined --> Defined )" : "( Defined --> Not Defined )");
      continue;
    }
    text += "   " + info.label + "( " + ValueText(a, oldValues) + " --> " + ValueText(a, newValues) + " )";
  }
  return text + " .";
}

int COnlineUpdateSysParamItem::CompareWith(const COnlineUpdateItem* item) const {
  if (!IsSameClass(item)) return RelationNone;
  // A superseded item relates to another item of its class whichever attributes either changed, so
  // this comes before the overlap test.
  if (superseded_) return RelationRelated;
  const auto& other = static_cast<const COnlineUpdateSysParamItem&>(*item);
  if (operation_ != ONLINE_UPDATE_UPDATED || other.operation_ != ONLINE_UPDATE_UPDATED) return RelationNone;
  // One shared attribute is enough: two chop rate changes give RelationSupersedes, a chop rate
  // against a telnet port RelationNone.
  for (size_t a = 0; a < SYS_ATTR_COUNT; ++a)
    if (changed[a] && other.changed[a]) return RelationSupersedes;
  return RelationNone;
}

// Having nothing to send counts as success: a superseded item returns true even without a
// controller, an item that is not Updated only once there is one. A missing controller, model or
// message gives false.
bool COnlineUpdateSysParamItem::SendUpdate(CVkHASystemcontroller* controller) {
  VK_TRY
    if (superseded_) return true;
    if (!controller) return false;
    if (operation_ != ONLINE_UPDATE_UPDATED) return true;
    const std::shared_ptr<CSCCommonCfg> model = controller->GetConfiguration();
    if (!model) return false;
    auto message = BuildMessage(controller->GetEntityClass(), *model);
    if (!message) return false;
    return Send(*controller, std::move(message));
  VK_CATCH_RETURN("COnlineUpdateSysParamItem::SendUpdate()", false)
}

std::unique_ptr<P2Message> COnlineUpdateSysParamItem::BuildMessage(int32_t, CSCCommonCfg& model) {
  auto message = P2Message::Create(P2Msg::SetSysParms, kPayloadLength);
  if (!message) return nullptr;
  const auto* record = reinterpret_cast<const uint8_t*>(model.GetSystemParamData());
  // The message holds every attribute, so the unchanged ones are first brought up to date;
  // otherwise an item that changes only the chop rate would also send a telnet port read long
  // before. This must come before the PutValue loop, and it overwrites those newValues.
  for (size_t a = 0; a < SYS_ATTR_COUNT; ++a)
    if (!changed[a]) ReadValue(newValues, a, record);
  uint8_t* p = message->Payload();
  for (size_t a = 0; a < SYS_ATTR_COUNT; ++a) PutValue(p + SysParamAttributes()[a].payloadOffset, a, newValues);
  return message;
}

bool COnlineUpdateSysParamItem::Revise(CVkHASystemcontroller* controller, bool undo) {
  VK_TRY
    if (!controller) return false;
    // Held for the call: a model replaced meanwhile lives until it ends.
    const std::shared_ptr<CSCCommonCfg> model = controller->GetConfiguration();
    if (!model) return false;
    if (operation_ != ONLINE_UPDATE_UPDATED) return true;
    // In place: the model neither checks nor marks itself modified.
    auto* record = reinterpret_cast<uint8_t*>(model->GetSystemParamData());
    const Values& values = undo ? oldValues : newValues;
    // Only flagged attributes are written, so later changes to the rest of the record survive an
    // undo or redo.
    for (size_t a = 0; a < SYS_ATTR_COUNT; ++a)
      if (changed[a]) onlineupdatesysparamitem::WriteAttribute(record, a, values);
    return true;
  VK_CATCH_RETURN(undo ? "COnlineUpdateSysParamItem::UndoUpdate()" : "COnlineUpdateSysParamItem::RedoUpdate()", false)
}

bool COnlineUpdateSysParamItem::UndoUpdate(CVkHASystemcontroller* controller) { return Revise(controller, true); }
bool COnlineUpdateSysParamItem::RedoUpdate(CVkHASystemcontroller* controller) { return Revise(controller, false); }

// Moves this item's starting point back to the state before the other change. With the other going
// from 10 to 20 and this one from 20 to 30, the old value becomes 10, so the item reads 10 --> 30
// and an undo restores 10.
void COnlineUpdateSysParamItem::MergeFrom(const COnlineUpdateItem* item) {
  if (!IsSameClass(item)) return;
  const auto& other = static_cast<const COnlineUpdateSysParamItem&>(*item);
  if (operation_ != ONLINE_UPDATE_UPDATED || other.operation_ != ONLINE_UPDATE_UPDATED) return;
  for (size_t a = 0; a < SYS_ATTR_COUNT; ++a) {
    // Where this item has no change, newValues takes the value instead, and BuildMessage later
    // replaces it from the model. The changed flags are left as they are.
    Values& kept = changed[a] ? oldValues : newValues;
    const Values& theirs = other.changed[a] ? other.oldValues : other.newValues;
    const Info& info = SysParamAttributes()[a];
    if (info.kind == SysKind::Text)
      kept.texts[info.slot] = theirs.texts[info.slot];
    else if (info.kind == SysKind::Block)
      kept.blocks[info.slot] = theirs.blocks[info.slot];
    else
      kept.numbers[a] = theirs.numbers[a];
  }
}
