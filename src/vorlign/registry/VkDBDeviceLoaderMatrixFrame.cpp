// Device database records of a video matrix frame: the frame, its
// frame-controller pair with the controllers, and the card-count check that
// decides whether a loaded frame stays.
#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/Text.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkFrameController.h"
#include "vorlign/devices/VkFrameControllerCard.h"
#include "vorlign/devices/VkHAFramecontroller.h"
#include "vorlign/devices/VkMatrixFrame.h"
#include "vorlign/devices/VkP2Controller.h"
#include "vorlign/registry/VkDBDeviceLoader.h"

namespace dbdeviceloadermatrixframe {

using RawField = CVkDBDeviceLoader::RawEntityField;
using Entity = CVkP2Controller;
// Reader and writer both walk this table: ReadControllerFields puts each element's text into the
// entity record, and SaveFrmCtrl turns the record back into text. An entry added here is thus read
// and written under the same name.
constexpr RawField kControllerFields[] = {
    {"Status", Entity::kStatus, 4},           {"NumInputs", Entity::kInputCount, 2},
    {"NumOutputs", Entity::kOutputCount, 2},  {"Strobe", Entity::kStrobe, 2},
    {"InputOffset", Entity::kInputOffset, 2}, {"Outputoffset", Entity::kOutputOffset, 2},
    {"Capabilities", Entity::kCapability, 4}};

// Pairs an element name with the number that GetVersionInfo takes to select the version text.
struct VersionField {
  const char* name;
  int kind;
};
// SaveFrmCtrl writes these three, but LoadFrmCtrl does not read them, so a loaded controller does
// not get its versions from these elements.
constexpr VersionField kVersionFields[] = {{"RootVersion", 21}, {"InstallerVersion", 22}, {"ApplicationVersion", 23}};

// The four containers by board kind: "devicetype", alias, reader and writer.
struct ContainerKind {
  const char* deviceType;
  // The alias of a container is set from here on loading. The container writers are not given it.
  const char* alias;
  // Pointers to member functions, so a call needs an object: (this->*container.load)(boards,
  // child). The readers take a const node, the writers one they can append to.
  int (CVkDBDeviceLoader::*load)(const std::shared_ptr<CVkFrameControllerSubBoards>&, const pugi::xml_node&);
  int (CVkDBDeviceLoader::*save)(const std::shared_ptr<CVkFrameControllerSubBoards>&, pugi::xml_node&);
};
// The place in the table is the board kind minus 1: kind 3 is entry 2, the matrices. SetBoardKind,
// GetContainer and the expected and actual counts in ReadMatrixFrameRecord use the same order, so
// the rows must not be moved.
constexpr ContainerKind kContainers[] = {
    {"FrameController_Inputs", "Inputs", &CVkDBDeviceLoader::LoadFrmCtrlInputs, &CVkDBDeviceLoader::SaveFrmCtrlInputs},
    {"FrameController_Outputs", "Outputs", &CVkDBDeviceLoader::LoadFrmCtrlOutputs,
     &CVkDBDeviceLoader::SaveFrmCtrlOutputs},
    {"FrameController_Matrices", "Matrices", &CVkDBDeviceLoader::LoadFrmCtrlMatrices,
     &CVkDBDeviceLoader::SaveFrmCtrlMatrices},
    {"FrameController_Powers", "Power Supplies", &CVkDBDeviceLoader::LoadFrmCtrlPowers,
     &CVkDBDeviceLoader::SaveFrmCtrlPowers}};

// Whether the controller has reported its frame board data (all zero until then).
bool HasReportedBoardData(const std::shared_ptr<CVkFrameController>& controller) {
  // One byte other than zero anywhere in the record is enough to count as reported.
  const p2_frame_controller_board_data record = controller->GetBoardRecord();
  return std::any_of(std::begin(record.bytes), std::end(record.bytes), [](uint8_t b) { return b != 0; });
}

}  // namespace dbdeviceloadermatrixframe

// The four counts go to the pair and also back to the caller, which compares them with the cards
// it has loaded. If reading fails partway, counts not yet read keep the value the caller gave
// them.
int CVkDBDeviceLoader::LoadHAFrmCtrl(const std::shared_ptr<CVkHAFrameController>& pair, const pugi::xml_node& node,
                                     uint16_t& inputs, uint16_t& outputs, uint16_t& matrices, uint16_t& powers) {
  VK_TRY
    LoadCommonFields(pair, node);
    pair->SetAlias(GetNodeText(node, "Alias"));
    inputs = ReadU16(node, "InputCardSize");
    outputs = ReadU16(node, "OutputCardSize");
    matrices = ReadU16(node, "MatrixCardSize");
    powers = ReadU16(node, "PowerCardSize");
    pair->SetInputCardSize(inputs);
    pair->SetOutputCardSize(outputs);
    pair->SetMatrixCardSize(matrices);
    pair->SetPowerCardSize(powers);
    return 1;
  VK_CATCH_RETURN("CVkDBDeviceLoader::LoadHAFrmCtrl()", 0)
}

// Shared by the frame controllers here and the Zarn controllers of the audio system. The caller's
// list of raw fields decides which parts of the entity record are taken from the file.
void CVkDBDeviceLoader::ReadControllerFields(const std::shared_ptr<CVkP2Controller>& controller,
                                             const pugi::xml_node& node, std::span<const RawEntityField> raw) {
  controller->SetIPAddress(GetNodeText(node, "IPAddress"));
  controller->SetSubNet(GetNodeText(node, "Subnet"));
  controller->SetGateway(GetNodeText(node, "Gateway"));
  // The record starts as zeros and is filled completely before it is handed over, so anything the
  // file does not supply stays zero.
  P2EntityRecord record{};
  FillEntitySerial(record, GetNodeText(node, "SerialNum"));
  ReadEntityNames(record, node);
  for (const RawEntityField& field : raw) ReadRawEntityField(record, field, GetNodeText(node, field.name));
  controller->SetEntityRecord(record.data(), record.size());
  // The record's MAC bytes are zero: the stored text is the MAC.
  controller->SetMACAddress(GetNodeText(node, "MacAddress"));
}

// No common fields are read for a frame controller, which agrees with SaveFrmCtrl: it writes
// "devicetype" and the controller's own fields without calling SaveCommonFields.
int CVkDBDeviceLoader::LoadFrmCtrl(const std::shared_ptr<CVkFrameController>& controller, const pugi::xml_node& node) {
  VK_TRY
    ReadControllerFields(controller, node, dbdeviceloadermatrixframe::kControllerFields);
    return 1;
  VK_CATCH_RETURN("CVkDBDeviceLoader::LoadFrmCtrl()", 0)
}

// A result of 0 makes WriteMatrixFrameRecord give up the frame. The element has been appended to
// the frame by then and is not removed here.
int CVkDBDeviceLoader::SaveHAFrmCtrl(const std::shared_ptr<CVkHAFrameController>& pair, pugi::xml_node& frameElement) {
  VK_TRY
    if (!pair) throw std::runtime_error("matrix frame without a frame-controller pair");
    AppendBreak(frameElement, "\t\t");
    pugi::xml_node element = frameElement.append_child("device");
    AppendBreak(element, "\t\t\t");
    AppendField(element, "devicetype", "HAFrameController");
    AppendBreak(element, "\t\t\t");
    SaveCommonFields(pair, element, "\t\t\t");
    AppendField(element, "Alias", pair->GetAlias());
    // Until the active controller reports its frame board data the sizes
    // read from the file stand: they match the cards the file holds.
    auto active = pair->GetActiveFrameController();
    // The pair may have no active controller, so the pointer is tested before its board data is
    // read. Without one, the stored sizes are written.
    const bool reported = active && dbdeviceloadermatrixframe::HasReportedBoardData(active);
    // The sizes must match the number of card records in the file. If "InputCardSize" said 4 while
    // three input cards were written, the next load would drop the frame.
    const std::pair<const char*, uint16_t> sizes[] = {
        {"InputCardSize", reported ? pair->GetInputCardSize() : pair->GetStoredInputCardSize()},
        {"OutputCardSize", reported ? pair->GetOutputCardSize() : pair->GetStoredOutputCardSize()},
        {"MatrixCardSize", reported ? pair->GetMatrixCardSize() : pair->GetStoredMatrixCardSize()},
        {"PowerCardSize", reported ? pair->GetPowerCardSize() : pair->GetStoredPowerCardSize()}};
    for (const auto& [name, value] : sizes) {
      AppendBreak(element, "\t\t\t");
      AppendField(element, name, std::to_string(value));
    }
    CVkDeviceList children;
    pair->GetChildren(children);
    // A controller that cannot be written fails the pair too, so the pair's closing indent is not
    // added in that case.
    if (SaveFrmCtrl(children, element) == 0) return 0;
    AppendText(element, "\t\t");
    return 1;
  VK_CATCH_RETURN("CVkDBDeviceLoader::SaveHAFrmCtrl()", 0)
}

// Works on the pair's whole list of children in its given order. An empty list writes no
// controller and still gives 1.
int CVkDBDeviceLoader::SaveFrmCtrl(const CVkDeviceList& children, pugi::xml_node& pairElement) {
  VK_TRY
    for (const CVkDevicePtr& child : children) {
      AppendBreak(pairElement, "\t\t\t");
      auto controller = std::dynamic_pointer_cast<CVkP2Controller>(child);
      if (!controller) throw std::runtime_error("a pair member is not a controller");
      pugi::xml_node element = pairElement.append_child("device");
      AppendBreak(element, "\t\t\t\t");
      AppendField(element, "devicetype", "FrameController");
      // One copy of the record serves "Type", "SubType" and the raw fields, so these values of a
      // controller all come from the same moment.
      P2EntityRecord record{};
      controller->GetEntityRecord(record);
      // Puts the break before each field, which is why one more break is needed after the last
      // version to place the closing tag.
      auto field = [&element](const char* name, const std::string& value) {
        AppendBreak(element, "\t\t\t\t");
        AppendField(element, name, value);
      };
      field("IPAddress", controller->GetIPAddress());
      field("Subnet", controller->GetSubNet());
      field("Gateway", controller->GetGateway());
      field("SerialNum", controller->GetSerialNumber());
      field("MacAddress", controller->GetMACAddress());
      field("Type", EntityClassText(record));
      field("SubType", EntitySubTypeText(record));
      for (const RawEntityField& raw : dbdeviceloadermatrixframe::kControllerFields)
        field(raw.name, RawEntityText(record, raw));
      for (const dbdeviceloadermatrixframe::VersionField& version : dbdeviceloadermatrixframe::kVersionFields) {
        std::string text;
        // A version that cannot be had is written as an element without text; the element itself
        // is not left out.
        if (!controller->GetVersionInfo(text, version.kind)) text.clear();
        field(version.name, text);
      }
      AppendBreak(element, "\t\t\t");
    }
    AppendBreak(pairElement, "\t");
    return 1;
  VK_CATCH_RETURN("CVkDBDeviceLoader::SaveFrmCtrl()", 0)
}

// Children are handled as they come, so the pair may stand before or after the containers: the
// counts are compared after the loop. The results of the nested readers are not checked, and the
// count check decides whether the frame is kept.
CVkDevicePtr CVkDBDeviceLoader::ReadMatrixFrameRecord(const pugi::xml_node& node) {
  auto frame = std::make_shared<CVkMatrixFrame>();
  // Zeros stand for a frame without a pair record. Such a frame passes the check below if it has
  // no cards at all.
  uint16_t expected[4] = {0, 0, 0, 0};
  for (pugi::xml_node child = node.child("device"); child; child = child.next_sibling("device")) {
    const std::string type = GetNodeText(child, "devicetype");
    if (type == "HAFrameController") {
      // Attached before it is read: its alias reaches the members it has.
      auto pair = std::make_shared<CVkHAFrameController>();
      frame->AddChildDevice(pair);
      LoadHAFrmCtrl(pair, child, expected[0], expected[1], expected[2], expected[3]);
      // Each "device" inside the pair is taken as a frame controller without a look at its
      // "devicetype". The controller is attached first and filled afterwards.
      for (pugi::xml_node member = child.child("device"); member; member = member.next_sibling("device")) {
        auto controller = std::make_shared<CVkFrameController>();
        pair->AddChildDevice(controller);
        LoadFrmCtrl(controller, member);
      }
      continue;
    }
    // Looks for the container whose "devicetype" equals the record's text exactly. A type found
    // neither here nor above is skipped without an error.
    for (int kind = 1; kind <= 4; ++kind) {
      const dbdeviceloadermatrixframe::ContainerKind& container = dbdeviceloadermatrixframe::kContainers[kind - 1];
      if (type != container.deviceType) continue;
      auto boards = std::make_shared<CVkFrameControllerSubBoards>();
      frame->AddChildDevice(boards);
      boards->SetAlias(container.alias);
      boards->SetBoardKind(kind);
      (this->*container.load)(boards, child);
      break;
    }
  }
  // A frame whose cards do not match its pair's counts is dropped whole.
  const int counts[4] = {frame->GetInputCardCount(), frame->GetOutputCardCount(), frame->GetMatrixCardCount(),
                         frame->GetPowerCardCount()};
  // One difference is enough: with 2 input cards expected and 1 loaded, null is returned and the
  // frame is released with everything read into it.
  for (int i = 0; i < 4; ++i)
    if (counts[i] != expected[i]) return nullptr;
  return frame;
}

// False means the record is not to be used. After the pair check the element may already hold part
// of the frame, as nothing is taken out again on a failure.
bool CVkDBDeviceLoader::WriteMatrixFrameRecord(const std::shared_ptr<CVkMatrixFrame>& frame, pugi::xml_node& element) {
  // Without its pair a frame has nothing to be found by again: it is left out
  // of the file, and the rest is saved.
  if (!frame->GetHAFrameController()) {
    // Without a pair the frame is named in the log by its place in the device list, taken from
    // savePosition_.
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT,
                                      "CVkDBDeviceLoader::SaveDevices: the matrix frame at place %zu of the device "
                                      "list has no frame-controller pair and is not saved.",
                                      savePosition_);
    return false;
  }
  AppendText(element, "\t\t");
  SaveCommonFields(frame, element, "\t\t");
  AppendField(element, "devicetype", "MatrixFrame");
  if (SaveHAFrmCtrl(frame->GetHAFrameController(), element) == 0) return false;
  for (int kind = 1; kind <= 4; ++kind) {
    const std::shared_ptr<CVkFrameControllerSubBoards> container = frame->GetContainer(kind);
    // A frame need not have all four containers; a missing one writes no element. A container that
    // exists but fails to save ends the whole record with false.
    if (!container) continue;
    const auto save = dbdeviceloadermatrixframe::kContainers[kind - 1].save;
    if ((this->*save)(container, element) == 0) return false;
  }
  return true;
}
