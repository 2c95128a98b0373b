// Device database records of the standalone audio router: the matrix, its
// redundant Zarn pair with the two controllers, and its I/O boards 2 and 3.
// Nested records are appended to their parent before they are filled, as in
// the framed family's records.
#include <string>
#include <utility>
#include <vector>

#include "platform/Text.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkOrvikSAHAZarn.h"
#include "vorlign/devices/VkOrvikSAMatrix.h"
#include "vorlign/devices/VkOrvikSASubBoard.h"
#include "vorlign/devices/VkOrvikSAZarn.h"
#include "vorlign/registry/VkDBDeviceLoader.h"

namespace {

// A nested record at `level` (the matrix is 1) after the line that leads to
// it: its first line, common fields and "devicetype", no line after that.
pugi::xml_node OpenRecord(CVkDBDeviceLoader& loader, const CVkDevicePtr& device, pugi::xml_node& parent, int level,
                          const char* type) {
  // The break goes into the parent and the rest into the new element, so the record is already
  // attached when its fields arrive. The pair, opened at level 4, has its tag after a Tabs(4)
  // break and its fields at Tabs(5); the controllers, at level 5, have theirs at Tabs(6).
  CVkDBDeviceLoader::AppendBreak(parent, CVkDBDeviceLoader::Tabs(level));
  pugi::xml_node element = parent.append_child("device");
  CVkDBDeviceLoader::AppendBreak(element, CVkDBDeviceLoader::Tabs(level + 1));
  loader.SaveCommonFields(device, element, CVkDBDeviceLoader::Tabs(level + 1));
  CVkDBDeviceLoader::AppendField(element, "devicetype", type);
  return element;
}

}  // namespace

// --- reading -------------------------------------------------------------------------------

int CVkDBDeviceLoader::LoadOrvikSAMatrix(const std::shared_ptr<CVkOrvikSAMatrix>& matrix, const pugi::xml_node& node) {
  // Reads only the matrix's own fields; the nested pair and boards are left to
  // ReadOrvikSAMatrixRecord. As in the other loaders here, 1 means the body ran to its end and 0
  // comes from the catch macro.
  VK_TRY
    LoadCommonFields(matrix, node);
    matrix->SetMatrixType(static_cast<int>(platform::ReadInt(GetNodeText(node, "MatrixType"))));
    return 1;
  VK_CATCH_RETURN("CVkDBDeviceLoader::LoadOrvikSAMatrix()", 0)
}

// Controllers are added in file order, each one after its own fields are read. The result of
// LoadOrvikSAZarn is not looked at, so a controller that could not be read completely is still a
// child of the pair.
int CVkDBDeviceLoader::LoadOrvikSAHAZarn(const std::shared_ptr<CVkOrvikSAHAZarn>& pair, const pugi::xml_node& node) {
  VK_TRY
    LoadCommonFields(pair, node);
    // Every nested record is a controller, whatever its "devicetype".
    for (pugi::xml_node child = node.child("device"); child; child = child.next_sibling("device")) {
      auto controller = std::make_shared<CVkOrvikSAZarn>();
      LoadOrvikSAZarn(controller, child);
      pair->AddChildDevice(controller);
    }
    return 1;
  VK_CATCH_RETURN("CVkDBDeviceLoader::LoadOrvikSAHAZarn()", 0)
}

int CVkDBDeviceLoader::LoadOrvikSAZarn(const std::shared_ptr<CVkOrvikSAZarn>& controller, const pugi::xml_node& node) {
  VK_TRY
    LoadCommonFields(controller, node);
    controller->SetAlias(GetNodeText(node, "Alias"));
    // SaveOrvikSAZarn passes false to WriteZarnFields as well. Change the two together, or this
    // family's files are written with one set of fields and read with another.
    ReadControllerFields(controller, node, ZarnRawFields(false));
    return 1;
  VK_CATCH_RETURN("CVkDBDeviceLoader::LoadOrvikSAZarn()", 0)
}

// Fields are found by name, so their order in the file does not matter here, but the spelling
// does: XML names are case-sensitive, and "Boardindex" and "Boardtype" have a small letter where
// "InputNum" has a capital. SaveOrvikSASubBoard must use the same spellings.
int CVkDBDeviceLoader::LoadOrvikSASubBoard(const std::shared_ptr<CVkOrvikSASubBoard>& board,
                                           const pugi::xml_node& node) {
  VK_TRY
    LoadCommonFields(board, node);
    board->SetAlias(GetNodeText(node, "Alias"));
    board->SetBoardNumber(ReadU16(node, "Boardindex"));
    board->SetBoardType(ReadU16(node, "Boardtype"));
    board->SetInputOffset(ReadU16(node, "InputOffset"));
    board->SetInputCount(ReadU16(node, "InputNum"));
    board->SetOutputOffset(ReadU16(node, "OutputOffset"));
    board->SetOutputCount(ReadU16(node, "OutputNum"));
    board->SetDelayUnit(ReadU16(node, "DelayUnit"));
    return 1;
  VK_CATCH_RETURN("CVkDBDeviceLoader::LoadOrvikSASubBoard()", 0)
}

// Builds the whole tree of one matrix: its own fields first, then each direct child record through
// the loader for its type. A matrix is returned even when LoadOrvikSAMatrix gives 0, so the caller
// gets whatever could be read instead of a null pointer.
CVkDevicePtr CVkDBDeviceLoader::ReadOrvikSAMatrixRecord(const pugi::xml_node& node) {
  auto matrix = std::make_shared<CVkOrvikSAMatrix>();
  LoadOrvikSAMatrix(matrix, node);
  for (pugi::xml_node child = node.child("device"); child; child = child.next_sibling("device")) {
    // The text must equal what SaveOrvikSAHAZarn and SaveOrvikSASubBoard write. A record of
    // another type is passed over and gets no child in the matrix, so saving that matrix does not
    // write it again.
    const std::string type = GetNodeText(child, "devicetype");
    if (type == "OrvikSAHAZarn") {
      auto pair = std::make_shared<CVkOrvikSAHAZarn>();
      LoadOrvikSAHAZarn(pair, child);
      matrix->AddChildDevice(pair);
    } else if (type == "OrvikSASubBoard") {
      auto board = std::make_shared<CVkOrvikSASubBoard>();
      LoadOrvikSASubBoard(board, child);
      matrix->AddChildDevice(board);
    }
  }
  return matrix;
}

// --- writing -------------------------------------------------------------------------------

int CVkDBDeviceLoader::SaveOrvikSAMatrix(const std::shared_ptr<CVkOrvikSAMatrix>& matrix, pugi::xml_node& element) {
  VK_TRY
    // The leading "\n" is there already.
    AppendText(element, Tabs(2));
    SaveCommonFields(matrix, element, Tabs(2));
    AppendField(element, "devicetype", "OrvikSAMatrix");
    AppendBreak(element, Tabs(2));
    AppendField(element, "MatrixType", std::to_string(matrix->GetMatrixType()));
    // Written whether or not a nested record follows. The pair then adds its own break before its
    // tag, while a board's tag follows directly on the text before it.
    AppendBreak(element, Tabs(2));
    return 1;
  VK_CATCH_RETURN("CVkDBDeviceLoader::SaveOrvikSAMatrix()", 0)
}

// Takes the matrix's element and appends the pair to it, so after a failure the part already
// written is still in the tree; WriteOrvikSAMatrixRecord learns of it only from the 0.
int CVkDBDeviceLoader::SaveOrvikSAHAZarn(const std::shared_ptr<CVkOrvikSAHAZarn>& pair, pugi::xml_node& matrixElement) {
  VK_TRY
    pugi::xml_node element = OpenRecord(*this, pair, matrixElement, 4, "OrvikSAHAZarn");
    AppendBreak(element, Tabs(4));
    // Either controller may be absent, and the pair record then holds one or none. The primary
    // goes first, and since LoadOrvikSAHAZarn adds children in file order, it is also the first
    // child after reading. A controller that fails to save does not make the pair fail.
    if (auto primary = pair->GetPrimaryZarn()) SaveOrvikSAZarn(primary, element);
    if (auto redundant = pair->GetRedundantZarn()) SaveOrvikSAZarn(redundant, element);
    AppendBreak(element, Tabs(4));
    return 1;
  VK_CATCH_RETURN("CVkDBDeviceLoader::SaveOrvikSAHAZarn()", 0)
}

int CVkDBDeviceLoader::SaveOrvikSAZarn(const std::shared_ptr<CVkOrvikSAZarn>& controller, pugi::xml_node& pairElement) {
  VK_TRY
    pugi::xml_node element = OpenRecord(*this, controller, pairElement, 5, "OrvikSAZarn");
    WriteZarnFields(controller, element, Tabs(6), false);
    // Two breaks in a row are part of this record's layout: one at the depth of the fields, then
    // one at the depth of the controller's own tag, where the end tag goes.
    AppendBreak(element, Tabs(6));
    AppendBreak(element, Tabs(5));
    return 1;
  VK_CATCH_RETURN("CVkDBDeviceLoader::SaveOrvikSAZarn()", 0)
}

// Does not go through OpenRecord: no break is put before the board's tag, and "devicetype" is the
// first row of the list, so that it gets a break after it like the other fields.
int CVkDBDeviceLoader::SaveOrvikSASubBoard(const std::shared_ptr<CVkOrvikSASubBoard>& board,
                                           pugi::xml_node& matrixElement) {
  VK_TRY
    pugi::xml_node element = matrixElement.append_child("device");
    AppendBreak(element, Tabs(5));
    SaveCommonFields(board, element, Tabs(5));
    const std::vector<std::pair<const char*, std::string>> fields = {
        {"devicetype", "OrvikSASubBoard"},
        {"Boardindex", std::to_string(board->GetBoardNumber())},
        {"Boardtype", std::to_string(static_cast<int32_t>(board->GetBoardType()))},
        {"InputOffset", std::to_string(board->GetInputOffset())},
        {"InputNum", std::to_string(board->GetInputCount())},
        {"OutputOffset", std::to_string(board->GetOutputOffset())},
        {"OutputNum", std::to_string(board->GetOutputCount())},
        {"DelayUnit", std::to_string(board->GetDelayUnit())}};
    for (size_t i = 0; i < fields.size(); ++i) {
      AppendField(element, fields[i].first, fields[i].second);
      // The break after a field leads to the next field, except after the last, where it leads to
      // the end tag. With the eight rows here, i = 6 gives 7 < 8 and Tabs(5), while i = 7 gives 8
      // < 8, which is false, and Tabs(4).
      AppendBreak(element, i + 1 < fields.size() ? Tabs(5) : Tabs(4));
    }
    return 1;
  VK_CATCH_RETURN("CVkDBDeviceLoader::SaveOrvikSASubBoard()", 0)
}

// Writes in a fixed order: the matrix's fields, the pair, then the boards by rising number. A
// failed matrix or pair stops the record with false; a failed board is passed over and the next
// one is still written.
bool CVkDBDeviceLoader::WriteOrvikSAMatrixRecord(const std::shared_ptr<CVkOrvikSAMatrix>& matrix,
                                                 pugi::xml_node& element) {
  if (SaveOrvikSAMatrix(matrix, element) == 0) return false;
  // A matrix without a pair keeps its fields and boards.
  if (auto pair = matrix->GetSAHAZarn())
    if (SaveOrvikSAHAZarn(pair, element) == 0) return false;
  // Board numbers start at 2, so the last one is the count plus one: two boards give last = 3 and
  // the numbers 2 and 3. With no boards last is 1 and the loop does not run. A number without a
  // board is skipped.
  const int last = matrix->GetBoardCount() + 1;
  for (int number = 2; number <= last; ++number)
    if (auto board = matrix->GetSASubBoard(static_cast<uint16_t>(number))) SaveOrvikSASubBoard(board, element);
  return true;
}
