// Device database records of the redundant system-controller pair, its
// controllers and, in the diagnostic snapshot only, its destination status.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/Ansi.h"
#include "platform/ByteOrder.h"
#include "platform/Text.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkHASystemcontroller.h"
#include "vorlign/devices/VkP2Controller.h"
#include "vorlign/devices/VkSystemController.h"
#include "vorlign/registry/VkDBDeviceLoader.h"

namespace dbdeviceloadersysctrl {

using Entity = CVkP2Controller;

// Counts and words copied from the device are stored raw.
using RawField = CVkDBDeviceLoader::RawEntityField;
// LoadSysCtrl and SaveSysCtrl both walk these tables, so a row added here is read and written
// alike. There are two tables because "CtrlMacAddr", which has its own text form, stands between
// them in the file.
constexpr RawField kRawFieldsBeforeMac[] = {{"Status", Entity::kStatus, 4},
                                            {"Protocols", Entity::kProtocols, 4},
                                            {"MaxMsgLen", Entity::kMaxMessageLength, 4},
                                            {"SubEntityCount", Entity::kSubEntityCount, 2}};
constexpr RawField kRawFieldsAfterMac[] = {{"MaxConfigMem", Entity::kMaxConfigMemory, 4},
                                           {"MaxLevCount", Entity::kMaxLevelCount, 2},
                                           {"MaxSrcCount", Entity::kMaxSourceCount, 2},
                                           {"MaxDesCount", Entity::kMaxDestinationCount, 2},
                                           {"MaxPanelCount", Entity::kMaxPanelCount, 2}};

// "%03d" per byte; read back three characters at a time, at most six groups.
std::string CtrlMacText(const P2EntityRecord& record) {
  // A byte is at most 255, so each group has exactly three digits and needs no separator: the
  // bytes 0, 26 and 255 become "000026255". ReadCtrlMac depends on this fixed width.
  std::string text;
  char group[8];
  for (size_t i = 0; i < Entity::kControllerMacSize; ++i) {
    std::snprintf(group, sizeof group, "%03d", record[Entity::kControllerMac + i]);
    text += group;
  }
  return text;
}

void ReadCtrlMac(P2EntityRecord& record, const std::string& text) {
  // A group is read only when all three of its characters are there. A text of seven characters
  // fills two bytes and its last character is ignored; the bytes after that keep what they had,
  // which is zero in the record LoadSysCtrl passes in.
  for (size_t i = 0; i < Entity::kControllerMacSize && (i + 1) * 3 <= text.size(); ++i)
    record[Entity::kControllerMac + i] =
        static_cast<uint8_t>(platform::ReadInt(std::string_view(text).substr(i * 3, 3)));
}

// An 8-byte name up to its first zero byte, each byte one character; bytes
// above 127 widen with their sign as the snapshot has always shown them.
std::string ShortName(const char* field) {
  std::string text;
  // The count is tested before the byte, since a name that fills all eight bytes has no zero at
  // its end.
  for (size_t i = 0; i < 8 && field[i] != '\0'; ++i) {
    const auto b = static_cast<unsigned char>(field[i]);
    if (b < 0x80) {
      text += static_cast<char>(b);
    } else {
      // The 16-bit value is then written as three bytes of UTF-8, which is the right length for
      // the whole range 0xFF80 to 0xFFFF. The byte 0xE9 becomes 0xFFE9 and goes out as EF BF A9.
      const char32_t c = 0xFF00u | b;  // sign-extended to 16 bits
      text += static_cast<char>(0xE0 | (c >> 12));
      text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      text += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return text;
}

// The controllers a pair record keeps: the primary (the first child in the
// primary position), then the redundant (the first child that is not). When
// that gives fewer than two, two children in the same position are both
// kept, in their order, or the second would be lost on the next save. A
// controller left out is logged.
std::vector<std::shared_ptr<CVkSystemController>> WrittenControllers(const CVkHASystemcontroller& pair) {
  std::vector<std::shared_ptr<CVkSystemController>> members;
  if (auto primary = pair.GetPrimarySystemController()) members.push_back(primary);
  if (auto redundant = pair.GetRedundantSystemController()) members.push_back(redundant);
  CVkDeviceList children;
  pair.GetChildren(children);
  for (const auto& child : children) {
    auto controller = std::dynamic_pointer_cast<CVkSystemController>(child);
    // Children that are not system controllers are ignored. The search compares pointers, so it
    // leaves out the very objects already taken as primary or redundant; another object with the
    // same serial number still counts as a further controller.
    if (!controller || std::find(members.begin(), members.end(), controller) != members.end()) continue;
    // With two children both in the primary position, the lookups above yield only the first, and
    // the second is taken here. A third child finds two members already and goes to the log.
    if (members.size() < 2) {
      members.push_back(controller);
      continue;
    }
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT,
                                      "CVkDBDeviceLoader::SaveHASysCtrl: controller [%s] of [%s] is not saved: a pair "
                                      "keeps two controllers.",
                                      controller->GetSerialNumber().c_str(), pair.GetAlias().c_str());
  }
  return members;
}

}  // namespace dbdeviceloadersysctrl

// Also used by ReadSSSCRecord for the pair nested in a chassis. The pair's own fields are set
// first, then the configuration is created, and the controllers are added last.
int CVkDBDeviceLoader::LoadHASysCtrl(const std::shared_ptr<CVkHASystemcontroller>& pair, const pugi::xml_node& node) {
  VK_TRY
    LoadCommonFields(pair, node);
    pair->SetAlias(GetNodeText(node, "Alias"));
    pair->SetIPAddress(GetNodeText(node, "IPAddress"));
    pair->SetSubNet(GetNodeText(node, "Subnet"));
    pair->SetGateway(GetNodeText(node, "Gateway"));
    const int model = platform::ReadInt(GetNodeText(node, "SysCtrlType"));
    // The stored type decides the entity class: 1 to 3 give 4, 4 gives 9 and 5 gives 13. Any other
    // number leaves the class as the new pair has it, yet is still passed to CreateConfiguration.
    // SaveSysCtrlDestStatus later takes its number of level slots from this class.
    if (model >= 1 && model <= 3)
      pair->SetEntityClass(4);
    else if (model == 4)
      pair->SetEntityClass(9);
    else if (model == 5)
      pair->SetEntityClass(13);
    pair->CreateConfiguration(model);
    for (pugi::xml_node child = node.child("device"); child; child = child.next_sibling("device")) {
      // Every nested "device" is taken as a controller without a look at its type. It could not be
      // checked, because SaveSysCtrl writes no "devicetype"; adding one as a condition here would
      // drop the controllers of existing files.
      auto controller = std::make_shared<CVkSystemController>();
      LoadSysCtrl(controller, child);
      pair->AddChildDevice(controller);
    }
    return 1;
  VK_CATCH_RETURN("CVkDBDeviceLoader::LoadHASysCtrl()", 0)
}

// Chooses the controllers to be written before anything else, because the pair's own fields depend
// on which of them will be in the file.
int CVkDBDeviceLoader::SaveHASysCtrl(const std::shared_ptr<CVkHASystemcontroller>& pair, pugi::xml_node& element) {
  VK_TRY
    const std::vector<std::shared_ptr<CVkSystemController>> members = dbdeviceloadersysctrl::WrittenControllers(*pair);
    AppendText(element, "\t\t");
    SaveCommonFields(pair, element, "\t\t");
    AppendField(element, "devicetype", "HASystemController");
    // These values stand when the choice below ends at the pair's present active member, and also
    // when there is no active controller on either side, since two null pointers compare equal.
    std::string alias = pair->GetAlias();
    std::string ip = pair->GetIPAddress();
    std::string subnet = pair->GetSubNet();
    std::string gateway = pair->GetGateway();
    // The pair's own fields come from the member that is active once the file
    // is read back: the first written one with the active bit. That is not the
    // pair's active member when that one is dropped, or when the primary is
    // written ahead of it and carries the active bit too.
    std::shared_ptr<CVkSystemController> next;
    // Goes through the members in the order they are written, which is the order LoadHASysCtrl
    // adds them in, and stops at the first active one.
    for (const auto& member : members)
      if (member->IsActiveController()) {
        next = member;
        break;
      }
    if (next != pair->GetActiveSystemController()) {
      const std::string nextAlias = next ? next->GetAlias() : std::string();
      // The class-qualified call skips any override and asks the base class for the alias, so the
      // pair does not answer with the alias of a member that will not be the active one. It is
      // used when the next active member has an empty alias or there is no such member; in the
      // latter case the three addresses are written empty.
      alias = nextAlias.empty() ? pair->CVkP2Device::GetAlias() : nextAlias;
      ip = next ? next->GetIPAddress() : std::string();
      subnet = next ? next->GetSubNet() : std::string();
      gateway = next ? next->GetGateway() : std::string();
    }
    const std::pair<const char*, std::string> fields[] = {{"Alias", alias},
                                                          {"IPAddress", ip},
                                                          {"Subnet", subnet},
                                                          {"Gateway", gateway},
                                                          {"SysCtrlType", std::to_string(pair->GetConfigureVersion())}};
    for (const auto& [name, value] : fields) {
      AppendBreak(element, "\t\t");
      AppendField(element, name, value);
    }
    AppendBreak(element, "\t\t");
    // Uses the same list that the fields above were worked out from. Going through the pair's
    // children again could write a controller that the choice had left out.
    for (const auto& member : members) SaveSysCtrl(member, element);
    // The result is ignored on purpose of the flow here: it is 0 for every file other than the
    // snapshot, and that must not make the pair fail.
    SaveSysCtrlDestStatus(pair, element);
    AppendBreak(element, "\t\t");
    return 1;
  VK_CATCH_RETURN("CVkDBDeviceLoader::SaveHASysCtrl()", 0)
}

// Collects most fields in one entity record and hands it to the controller in a single call. The
// common fields are not read, since SaveSysCtrl does not write them for a controller.
int CVkDBDeviceLoader::LoadSysCtrl(const std::shared_ptr<CVkSystemController>& controller, const pugi::xml_node& node) {
  VK_TRY
    const std::string mac = GetNodeText(node, "MacAddress");
    controller->SetIPAddress(GetNodeText(node, "IPAddress"));
    controller->SetSubNet(GetNodeText(node, "Subnet"));
    controller->SetGateway(GetNodeText(node, "Gateway"));

    // Zeroed at the start, so a byte that no field fills is zero and not a leftover from the
    // stack.
    P2EntityRecord record{};
    FillEntitySerial(record, GetNodeText(node, "SerialNum"));
    ReadEntityNames(record, node);
    for (const RawEntityField& field : dbdeviceloadersysctrl::kRawFieldsBeforeMac)
      ReadRawEntityField(record, field, GetNodeText(node, field.name));
    dbdeviceloadersysctrl::ReadCtrlMac(record, GetNodeText(node, "CtrlMacAddr"));
    for (const RawEntityField& field : dbdeviceloadersysctrl::kRawFieldsAfterMac)
      ReadRawEntityField(record, field, GetNodeText(node, field.name));
    controller->SetEntityRecord(record.data(), record.size());
    // The record's MAC bytes are zero: the stored text is the MAC.
    controller->SetMACAddress(mac);
    return 1;
  VK_CATCH_RETURN("CVkDBDeviceLoader::LoadSysCtrl()", 0)
}

// Writes the fields that LoadSysCtrl looks up. The addresses, the serial number and the MAC come
// from the controller's getters, the rest from a copy of its entity record.
int CVkDBDeviceLoader::SaveSysCtrl(const std::shared_ptr<CVkSystemController>& controller,
                                   pugi::xml_node& pairElement) {
  VK_TRY
    P2EntityRecord record{};
    controller->GetEntityRecord(record);
    AppendBreak(pairElement, "\t\t");
    pugi::xml_node element = pairElement.append_child("device");
    // Puts the break before each field, so the fields below need no layout of their own and the
    // one break after the last of them leads to the end tag.
    auto field = [&element](const char* name, const std::string& value) {
      AppendBreak(element, "\t\t\t");
      AppendField(element, name, value);
    };
    field("IPAddress", controller->GetIPAddress());
    field("Subnet", controller->GetSubNet());
    field("Gateway", controller->GetGateway());
    field("SerialNum", controller->GetSerialNumber());
    field("MacAddress", controller->GetMACAddress());
    field("Type", EntityClassText(record));
    field("SubType", EntitySubTypeText(record));
    for (const RawEntityField& raw : dbdeviceloadersysctrl::kRawFieldsBeforeMac)
      field(raw.name, RawEntityText(record, raw));
    // Goes between the two tables to keep the order of the tags in the file. It is the text of the
    // controller MAC bytes in the record, separate from "MacAddress" above.
    field("CtrlMacAddr", dbdeviceloadersysctrl::CtrlMacText(record));
    for (const RawEntityField& raw : dbdeviceloadersysctrl::kRawFieldsAfterMac)
      field(raw.name, RawEntityText(record, raw));
    AppendBreak(element, "\t\t");
    return 1;
  VK_CATCH_RETURN("CVkDBDeviceLoader::SaveSysCtrl()", 0)
}

// Returns 0 without touching the pair's element when the file is not the snapshot, so that 0 does
// not by itself mean a failure.
int CVkDBDeviceLoader::SaveSysCtrlDestStatus(const std::shared_ptr<CVkHASystemcontroller>& pair,
                                             pugi::xml_node& pairElement) {
  VK_TRY
    if (!IsOtherFile()) return 0;
    AppendBreak(pairElement, "\t\t");
    pugi::xml_node status = pairElement.append_child("MatrixStatus");
    // The slot count bounds the index into entry.levels below: classes 9 and 13 have 8 slots, the
    // others 17.
    const size_t slots = (pair->GetEntityClass() == 9 || pair->GetEntityClass() == 13) ? 8 : 17;
    ComDstStatus entry{};
    // The map calls return 0 when they found an entry. GetNext goes on from the id held in entry
    // and then overwrites entry, so the body must leave entry.destId as it is, or destinations
    // would be skipped or repeated.
    for (int found = pair->GetDestStatusMap().GetFirst(&entry); found == 0;
         found = pair->GetDestStatusMap().GetNext(entry.destId, &entry)) {
      AppendBreak(status, "\t\t\t");
      pugi::xml_node item = status.append_child("MatrixStatusItem");
      AppendBreak(item, "\t\t\t\t");
      AppendField(item, "DestID", std::to_string(entry.destId));
      AppendBreak(item, "\t\t\t\t");
      p2_com_destination_data destination{};
      // A destination missing from the destination map still gets its item with the id, lock and
      // levels; only "DestName" is left out.
      if (pair->GetDestinationMap().GetData(entry.destId, &destination) == 0) {
        AppendField(item, "DestName", dbdeviceloadersysctrl::ShortName(destination.engName));
        AppendBreak(item, "\t\t\t\t");
      }
      AppendField(item, "Lock", entry.locked != 0 ? "TRUE" : "FALSE");
      AppendBreak(item, "\t\t\t\t");
      for (size_t i = 0; i < slots; ++i) {
        const ComDstStatusLevel& slot = entry.levels[i];
        p2_com_level_data level{};
        p2_com_source_data source{};
        // Level ids start at 1 and slots at 0, so slot 0 is looked up as level 1 and slot 7 as
        // level 8. A slot whose level is not in the map is skipped.
        if (pair->GetLevelMap().GetData(static_cast<uint16_t>(i + 1), &level) != 0) continue;
        // A source of 0 is skipped without a lookup, as is one that the source map does not hold.
        // Both tests come before the node is appended, so no empty "DestLevel" is left in the
        // item.
        if (slot.source == 0 || pair->GetSourceMap().GetData(slot.source, &source) != 0) continue;
        pugi::xml_node dest = item.append_child("DestLevel");
        AppendBreak(dest, "\t\t\t\t");
        AppendField(dest, "LevelName", dbdeviceloadersysctrl::ShortName(level.nickName));
        AppendBreak(dest, "\t\t\t\t");
        AppendField(dest, "SourceName", dbdeviceloadersysctrl::ShortName(source.engName));
        AppendBreak(dest, "\t\t\t\t");
        // The two flags belong to the slot and not to the whole destination, so each level reports
        // its own pair of values; any value other than zero counts as "TRUE".
        AppendField(dest, "Readback", slot.flag1 != 0 ? "TRUE" : "FALSE");
        AppendBreak(dest, "\t\t\t\t");
        AppendField(dest, "Confidence", slot.flag2 != 0 ? "TRUE" : "FALSE");
        AppendBreak(dest, "\t\t\t\t");
      }
    }
    return 1;
  VK_CATCH_RETURN("CVkDBDeviceLoader::SaveSysCtrlDestStatus()", 0)
}
