// Device database records of the framed audio routing system: the matrix,
// its Pelto pairs, their Pelto controllers with the Zarn pairs and Zarn or
// Saltor1500 controllers, and the board group with its I/O boards. Every
// nested record is appended to its parent before it is filled, so a failed
// nested writer leaves its element half written and its caller goes on.
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/Text.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkDeviceType.h"
#include "vorlign/devices/VkOrvikHAPelto.h"
#include "vorlign/devices/VkOrvikHAZarn.h"
#include "vorlign/devices/VkOrvikMatrix.h"
#include "vorlign/devices/VkOrvikPelto.h"
#include "vorlign/devices/VkOrvikSaltor1500.h"
#include "vorlign/devices/VkOrvikSubBoard.h"
#include "vorlign/devices/VkOrvikSubBoards.h"
#include "vorlign/devices/VkOrvikZarn.h"
#include "vorlign/devices/VkP2Controller.h"
#include "vorlign/registry/VkDBDeviceLoader.h"

namespace {

using Fields = std::vector<std::pair<const char*, std::string>>;
using RawField = CVkDBDeviceLoader::RawEntityField;

// "Capabilities" last: a standalone controller's record leaves it out.
constexpr RawField kZarnFields[] = {
    {"Status", CVkP2Controller::kStatus, 4},           {"Strobe", CVkP2Controller::kStrobe, 2},
    {"InputOffset", CVkP2Controller::kInputOffset, 2}, {"Outputoffset", CVkP2Controller::kOutputOffset, 2},
    {"NumInputs", CVkP2Controller::kInputCount, 2},    {"NumOutputs", CVkP2Controller::kOutputCount, 2},
    {"Capabilities", CVkP2Controller::kCapability, 4}};

// A record at nesting level `level` (the matrix is 1): its element, appended
// to the parent after the line that leads to it.
pugi::xml_node OpenRecord(pugi::xml_node& parent, int level) {
  // The white space has to go in before the element, since both are appended as children in order.
  // A Pelto pair at level 2 is indented by Tabs(2) and its fields by Tabs(3).
  CVkDBDeviceLoader::AppendBreak(parent, CVkDBDeviceLoader::Tabs(level));
  return parent.append_child("device");
}

// The first line, the common fields and the listed fields, indented one
// level deeper than the record; the last field is followed by `closing`.
void WriteFields(CVkDBDeviceLoader& loader, const CVkDevicePtr& device, pugi::xml_node& element, int level,
                 const Fields& fields, const char* closing) {
  // For a board at level 4 the fields stand at Tabs(5), and after the last one comes the closing
  // text, Tabs(4) there.
  const char* indent = CVkDBDeviceLoader::Tabs(level + 1);
  CVkDBDeviceLoader::AppendBreak(element, indent);
  loader.SaveCommonFields(device, element, indent);
  for (size_t i = 0; i < fields.size(); ++i) {
    CVkDBDeviceLoader::AppendField(element, fields[i].first, fields[i].second);
    // Each field is followed by its break, unlike in WriteZarnFields, where the break comes first.
    // With one field, as for a Zarn pair, just the closing text follows. An empty list would write
    // no closing text.
    CVkDBDeviceLoader::AppendBreak(element, i + 1 < fields.size() ? indent : closing);
  }
}

}  // namespace

// Gives a view into the constant table, seven entries or the first six, without copying. The view
// stays valid because the table lives as long as the program. Dropping an entry this way works
// just for the last one, so new fields belong before "Capabilities".
std::span<const CVkDBDeviceLoader::RawEntityField> CVkDBDeviceLoader::ZarnRawFields(bool capabilities) {
  return std::span<const RawEntityField>(kZarnFields,
                                         capabilities ? std::size(kZarnFields) : std::size(kZarnFields) - 1);
}

// --- reading -------------------------------------------------------------------------------

int CVkDBDeviceLoader::LoadOrvikMatrix(const std::shared_ptr<CVkOrvikMatrix>& matrix, const pugi::xml_node& node) {
  VK_TRY
    LoadCommonFields(matrix, node);
    matrix->SetAlias(GetNodeText(node, "Alias"));
    LoadAddresses(matrix, node);
    // Only the exact text "true" turns the flag on. Other spellings such as "True" or "1", and a
    // missing element, give 0. SaveOrvikMatrix writes "true" or "false".
    matrix->SetEnhanced(GetNodeText(node, "IsEPelto") == "true" ? 1 : 0);
    return 1;
  VK_CATCH_RETURN("CVkDBDeviceLoader::LoadOrvikMatrix()", 0)
}

// Children are read in file order, and that order carries meaning: the enhanced flag is set by an
// "EPelto" record and used by the board groups after it. Records of other types are skipped.
int CVkDBDeviceLoader::LoadOrvikHAPelto(const std::shared_ptr<CVkOrvikHAPelto>& pair, const pugi::xml_node& node) {
  VK_TRY
    LoadCommonFields(pair, node);
    pair->SetAlias(GetNodeText(node, "Alias"));
    LoadAddresses(pair, node);
    // A group read after an "EPelto" record decodes its boards the enhanced way.
    int enhanced = 0;
    for (pugi::xml_node child = node.child("device"); child; child = child.next_sibling("device")) {
      const std::string type = GetNodeText(child, "devicetype");
      if (type == "Pelto" || type == "EPelto") {
        std::shared_ptr<CVkOrvikPelto> pelto;
        if (type == "EPelto") {
          pelto = std::make_shared<CVkOrvikEPelto>();
          // The flag is never set back, so one "EPelto" is enough, even if a plain "Pelto" follows
          // it before the group.
          enhanced = 1;
        } else {
          pelto = std::make_shared<CVkOrvikPelto>();
        }
        // Unlike the cards of a matrix frame, a controller is filled first and attached
        // afterwards. The result is not checked, so one that was read in part is attached as well.
        LoadOrvikPelto(pelto, child);
        pair->AddChildDevice(pelto);
      } else if (type == "Orvik_SubBoards") {
        auto group = std::make_shared<CVkOrvikSubBoards>();
        LoadOrvikSubBoards(group, child, enhanced);
        pair->AddChildDevice(group);
      }
    }
    return 1;
  VK_CATCH_RETURN("CVkDBDeviceLoader::LoadOrvikHAPelto()", 0)
}

int CVkDBDeviceLoader::LoadOrvikPelto(const std::shared_ptr<CVkOrvikPelto>& pelto, const pugi::xml_node& node) {
  VK_TRY
    LoadCommonFields(pelto, node);
    // Any number other than 0 marks the redundant controller. SaveOrvikPelto writes just 0 or 1.
    const bool redundant = platform::ReadInt(GetNodeText(node, "IsRedundant")) != 0;
    pelto->SetPositionBits(redundant ? P2_STATUS_REDUNDANT : P2_STATUS_PRIMARY);
    LoadAddresses(pelto, node);
    // Each nested record is read as a Zarn pair without a look at its "devicetype", and several
    // would all be added. SaveOrvikPelto writes at most one, the pair that GetHAZarn gives.
    for (pugi::xml_node child = node.child("device"); child; child = child.next_sibling("device")) {
      auto pair = std::make_shared<CVkOrvikHAZarn>();
      LoadOrvikHAZarn(pair, child);
      pelto->AddChildDevice(pair);
    }
    return 1;
  VK_CATCH_RETURN("CVkDBDeviceLoader::LoadOrvikPelto()", 0)
}

// The "devicetype" decides the controller class here, and both classes are then filled by
// LoadOrvikZarn through their common base. A record of another type is left out and the loop goes
// on.
int CVkDBDeviceLoader::LoadOrvikHAZarn(const std::shared_ptr<CVkOrvikHAZarn>& pair, const pugi::xml_node& node) {
  VK_TRY
    LoadCommonFields(pair, node);
    for (pugi::xml_node child = node.child("device"); child; child = child.next_sibling("device")) {
      const std::string type = GetNodeText(child, "devicetype");
      std::shared_ptr<CVkP2Controller> controller;
      if (type == "Zarn")
        controller = std::make_shared<CVkOrvikZarn>();
      else if (type == "Saltor1500")
        controller = std::make_shared<CVkOrvikSaltor1500>();
      else
        continue;
      LoadOrvikZarn(controller, child);
      pair->AddChildDevice(controller);
    }
    return 1;
  VK_CATCH_RETURN("CVkDBDeviceLoader::LoadOrvikHAZarn()", 0)
}

int CVkDBDeviceLoader::LoadOrvikZarn(const std::shared_ptr<CVkP2Controller>& controller, const pugi::xml_node& node) {
  VK_TRY
    LoadCommonFields(controller, node);
    controller->SetAlias(GetNodeText(node, "Alias"));
    // Asks for the full table, so "Capabilities" is read here. The shared reader also sets the
    // addresses, the serial number and the MAC address.
    ReadControllerFields(controller, node, ZarnRawFields(true));
    return 1;
  VK_CATCH_RETURN("CVkDBDeviceLoader::LoadOrvikZarn()", 0)
}

// All boards of a group get the same enhanced value, the one its pair had reached when the group's
// record came up.
int CVkDBDeviceLoader::LoadOrvikSubBoards(const std::shared_ptr<CVkOrvikSubBoards>& group, const pugi::xml_node& node,
                                          int enhanced) {
  VK_TRY
    LoadCommonFields(group, node);
    group->SetAlias(GetNodeText(node, "Alias"));
    for (pugi::xml_node child = node.child("device"); child; child = child.next_sibling("device")) {
      auto board = std::make_shared<CVkOrvikSubBoard>();
      // The flag has to be set before the board's fields are loaded, because it decides how they
      // are decoded.
      board->SetEnhanced(enhanced);
      LoadOrvikSubBoard(board, child);
      group->AddChildDevice(board);
    }
    return 1;
  VK_CATCH_RETURN("CVkDBDeviceLoader::LoadOrvikSubBoards()", 0)
}

// The type and the two port ranges are collected in one structure and set together. The element
// names, with their mixed capitals as in "Boardindex" and "InputOffset", must match those in
// SaveOrvikSubBoard.
int CVkDBDeviceLoader::LoadOrvikSubBoard(const std::shared_ptr<CVkOrvikSubBoard>& board, const pugi::xml_node& node) {
  VK_TRY
    LoadCommonFields(board, node);
    board->SetAlias(GetNodeText(node, "Alias"));
    board->SetBoardNumber(ReadU16(node, "Boardindex"));
    CVkOrvikSubBoard::Fields fields;
    fields.type = ReadU16(node, "Boardtype");
    fields.inputStart = ReadU16(node, "InputOffset");
    fields.inputCount = ReadU16(node, "InputNum");
    fields.outputStart = ReadU16(node, "OutputOffset");
    fields.outputCount = ReadU16(node, "OutputNum");
    board->SetFields(fields);
    return 1;
  VK_CATCH_RETURN("CVkDBDeviceLoader::LoadOrvikSubBoard()", 0)
}

// This always gives a matrix back, even if a nested reader failed. There is no count check of the
// kind that can drop a matrix frame.
CVkDevicePtr CVkDBDeviceLoader::ReadOrvikMatrixRecord(const pugi::xml_node& node) {
  auto matrix = std::make_shared<CVkOrvikMatrix>();
  LoadOrvikMatrix(matrix, node);
  // Every nested record is a Pelto pair, whatever its "devicetype".
  for (pugi::xml_node child = node.child("device"); child; child = child.next_sibling("device")) {
    auto pair = std::make_shared<CVkOrvikHAPelto>();
    LoadOrvikHAPelto(pair, child);
    matrix->AddChildDevice(pair);
  }
  return matrix;
}

// --- writing -------------------------------------------------------------------------------

int CVkDBDeviceLoader::SaveOrvikMatrix(const std::shared_ptr<CVkOrvikMatrix>& matrix, pugi::xml_node& element) {
  VK_TRY
    // The leading "\n" is there already.
    AppendText(element, Tabs(2));
    SaveCommonFields(matrix, element, Tabs(2));
    // The six fields are written by an own loop instead of WriteFields, since that would begin
    // with a full break where here just the indent is wanted.
    const Fields fields = {
        {"devicetype", "OrvikMatrix"},         {"Alias", matrix->GetAlias()},
        {"IPAddress", matrix->GetIPAddress()}, {"Subnet", matrix->GetSubNet()},
        {"Gateway", matrix->GetGateway()},     {"IsEPelto", matrix->IsEnhanced() ? "true" : "false"}};
    for (size_t i = 0; i < fields.size(); ++i) {
      AppendField(element, fields[i].first, fields[i].second);
      // The first five fields are followed by Tabs(2) and the sixth by Tabs(1).
      AppendBreak(element, i + 1 < fields.size() ? Tabs(2) : Tabs(1));
    }
    return 1;
  VK_CATCH_RETURN("CVkDBDeviceLoader::SaveOrvikMatrix()", 0)
}

// Takes the matrix's children and writes one record per pair. A child of another class throws and
// ends the loop, so the pairs after it are not written and the result is 0.
int CVkDBDeviceLoader::SaveOrvikHAPelto(const CVkDeviceList& children, pugi::xml_node& matrixElement) {
  VK_TRY
    for (const CVkDevicePtr& child : children) {
      auto pair = std::dynamic_pointer_cast<CVkOrvikHAPelto>(child);
      // Tested before OpenRecord, so a child of the wrong class leaves no empty "device" element
      // behind.
      if (!pair) throw std::runtime_error("a matrix child is not a Pelto pair");
      pugi::xml_node element = OpenRecord(matrixElement, 2);
      WriteFields(*this, pair, element, 2,
                  {{"devicetype", "HAPelto"},
                   {"Alias", pair->GetAlias()},
                   {"IPAddress", pair->GetIPAddress()},
                   {"Subnet", pair->GetSubNet()},
                   {"Gateway", pair->GetGateway()}},
                  Tabs(2));
      // The controllers must come before the board group: LoadOrvikHAPelto learns from an "EPelto"
      // record how to decode the boards that follow. Members that are null write nothing, and a
      // member that fails does not stop the next one.
      if (auto primary = pair->GetPrimaryPelto()) SaveOrvikPelto(primary, element);
      if (auto redundant = pair->GetRedundantPelto()) SaveOrvikPelto(redundant, element);
      if (auto group = pair->GetSubBoards()) SaveOrvikSubBoards(group, element);
      AppendBreak(element, Tabs(2));
    }
    AppendBreak(matrixElement, Tabs(1));
    return 1;
  VK_CATCH_RETURN("CVkDBDeviceLoader::SaveOrvikHAPelto()", 0)
}

int CVkDBDeviceLoader::SaveOrvikPelto(const std::shared_ptr<CVkOrvikPelto>& pelto, pugi::xml_node& pairElement) {
  VK_TRY
    pugi::xml_node element = OpenRecord(pairElement, 3);
    const int32_t type = pelto->GetDeviceType();
    // The name written here decides which class LoadOrvikHAPelto creates: "EPelto" gives the
    // enhanced controller and also switches the board decoding.
    const char* kind = type == DeviceType::OrvikPelto ? "Pelto" : type == DeviceType::OrvikEPelto ? "EPelto" : "";
    WriteFields(*this, pelto, element, 3,
                {{"devicetype", kind},
                 {"IsRedundant", std::to_string(pelto->IsRedundantPelto() != 0 ? 1 : 0)},
                 {"IPAddress", pelto->GetIPAddress()},
                 {"Subnet", pelto->GetSubNet()},
                 {"Gateway", pelto->GetGateway()}},
                Tabs(3));
    if (auto zarns = pelto->GetHAZarn()) SaveOrvikHAZarn(zarns, element);
    AppendBreak(element, Tabs(3));
    return 1;
  VK_CATCH_RETURN("CVkDBDeviceLoader::SaveOrvikPelto()", 0)
}

// The record holds "devicetype" besides the common fields, and then up to two controllers, primary
// first. Each controller carries its own addresses, so none are written for the pair.
int CVkDBDeviceLoader::SaveOrvikHAZarn(const std::shared_ptr<CVkOrvikHAZarn>& pair, pugi::xml_node& peltoElement) {
  VK_TRY
    pugi::xml_node element = OpenRecord(peltoElement, 4);
    WriteFields(*this, pair, element, 4, {{"devicetype", "HAZarn"}}, Tabs(4));
    if (auto primary = pair->GetPrimaryZarn()) SaveOrvikZarn(primary, element);
    if (auto redundant = pair->GetRedundantZarn()) SaveOrvikZarn(redundant, element);
    AppendBreak(element, Tabs(4));
    return 1;
  VK_CATCH_RETURN("CVkDBDeviceLoader::SaveOrvikHAZarn()", 0)
}

// The caller opens the element and supplies the indent, so the same fields can be written at
// different depths. It must also add the closing break, because here a break comes before each
// field and none after the last.
void CVkDBDeviceLoader::WriteZarnFields(const std::shared_ptr<CVkP2Controller>& controller, pugi::xml_node& element,
                                        const char* indent, bool capabilities) {
  P2EntityRecord record{};
  controller->GetEntityRecord(record);
  Fields fields = {{"Alias", controller->GetAlias()},         {"MacAddress", controller->GetMACAddress()},
                   {"IPAddress", controller->GetIPAddress()}, {"Subnet", controller->GetSubNet()},
                   {"Gateway", controller->GetGateway()},     {"SerialNum", controller->GetSerialNumber()},
                   {"Type", EntityClassText(record)},         {"SubType", EntitySubTypeText(record)}};
  // The eight fields above are joined by seven raw ones, fifteen in all, or fourteen without
  // "Capabilities". Names and record positions come from the table that the reader uses too.
  for (const RawField& raw : ZarnRawFields(capabilities)) fields.emplace_back(raw.name, RawEntityText(record, raw));
  for (const auto& [name, value] : fields) {
    AppendBreak(element, indent);
    AppendField(element, name, value);
  }
}

// Both controller classes are saved here through their common base. The common fields and
// "devicetype" come first, and WriteZarnFields then begins each further field with its own break,
// which is why WriteFields is not used.
int CVkDBDeviceLoader::SaveOrvikZarn(const std::shared_ptr<CVkP2Controller>& controller, pugi::xml_node& pairElement) {
  VK_TRY
    pugi::xml_node element = OpenRecord(pairElement, 5);
    AppendBreak(element, Tabs(6));
    SaveCommonFields(controller, element, Tabs(6));
    const int32_t type = controller->GetDeviceType();
    // LoadOrvikHAZarn compares this text exactly to choose between the two classes, so the names
    // must be the same in both places.
    AppendField(element, "devicetype",
                type == DeviceType::OrvikZarn         ? "Zarn"
                : type == DeviceType::OrvikSaltor1500 ? "Saltor1500"
                                                      : "");
    WriteZarnFields(controller, element, Tabs(6), true);
    AppendBreak(element, Tabs(6));
    AppendBreak(element, Tabs(5));
    return 1;
  VK_CATCH_RETURN("CVkDBDeviceLoader::SaveOrvikZarn()", 0)
}

// "SlotNum" is the number of children at the time of saving, not a slot position.
// LoadOrvikSubBoards does not read it and creates one board per nested record.
int CVkDBDeviceLoader::SaveOrvikSubBoards(const std::shared_ptr<CVkOrvikSubBoards>& group,
                                          pugi::xml_node& pairElement) {
  VK_TRY
    pugi::xml_node element = OpenRecord(pairElement, 3);
    WriteFields(*this, group, element, 3,
                {{"devicetype", "Orvik_SubBoards"},
                 {"Alias", group->GetAlias()},
                 {"SlotNum", std::to_string(group->GetChildCount())}},
                Tabs(3));
    CVkDeviceList boards;
    group->GetChildren(boards);
    // A failed board ends the group with 0 before its closing break. The caller, SaveOrvikHAPelto,
    // does not check this and goes on with the next pair.
    if (SaveOrvikSubBoard(boards, element) == 0) return 0;
    AppendBreak(element, Tabs(3));
    return 1;
  VK_CATCH_RETURN("CVkDBDeviceLoader::SaveOrvikSubBoards()", 0)
}

int CVkDBDeviceLoader::SaveOrvikSubBoard(const CVkDeviceList& children, pugi::xml_node& groupElement) {
  VK_TRY
    for (const CVkDevicePtr& child : children) {
      pugi::xml_node element = OpenRecord(groupElement, 4);
      auto board = std::dynamic_pointer_cast<CVkOrvikSubBoard>(child);
      if (!board) throw std::runtime_error("a board group holds a device that is not a board");
      // The board's type and ranges are taken in one call, so the values written belong together.
      const CVkOrvikSubBoard::Fields fields = board->GetFields();
      WriteFields(*this, board, element, 4,
                  {{"devicetype", "Orvik_SubBoard"},
                   {"Boardindex", std::to_string(board->GetBoardNumber())},
                   {"Boardtype", std::to_string(static_cast<int32_t>(fields.type))},
                   {"InputOffset", std::to_string(fields.inputStart)},
                   {"InputNum", std::to_string(fields.inputCount)},
                   {"OutputOffset", std::to_string(fields.outputStart)},
                   {"OutputNum", std::to_string(fields.outputCount)}},
                  Tabs(4));
    }
    // Comes once after the loop, so a group without boards gets this break too. SaveOrvikSubBoards
    // then adds the one for its own closing tag.
    AppendBreak(groupElement, Tabs(4));
    return 1;
  VK_CATCH_RETURN("CVkDBDeviceLoader::SaveOrvikSubBoard()", 0)
}

// The matrix's own fields are written first, and if that fails its children are not tried. On
// false the element may be partly filled, as nothing is removed here.
bool CVkDBDeviceLoader::WriteOrvikMatrixRecord(const std::shared_ptr<CVkOrvikMatrix>& matrix, pugi::xml_node& element) {
  if (SaveOrvikMatrix(matrix, element) == 0) return false;
  CVkDeviceList children;
  matrix->GetChildren(children);
  return SaveOrvikHAPelto(children, element) != 0;
}
