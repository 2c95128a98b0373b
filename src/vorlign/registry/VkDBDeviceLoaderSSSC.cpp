// Device database records of the small-scale chassis and its I/O boards;
// the chassis's pair is written and read as the pair record, nested.
#include <string>
#include <utility>

#include "platform/Text.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkHASystemcontroller.h"
#include "vorlign/devices/VkSSSC.h"
#include "vorlign/devices/VkSSSCSubBoard.h"
#include "vorlign/registry/VkDBDeviceLoader.h"

// Reads the chassis's own fields only; ReadSSSCRecord calls it first and then goes through the
// nested records itself. The result is 1 when the body ran to its end and 0 from the catch macro.
int CVkDBDeviceLoader::LoadSSSC(const std::shared_ptr<CVkSSSC>& chassis, const pugi::xml_node& node) {
  VK_TRY
    LoadCommonFields(chassis, node);
    chassis->SetAlias(GetNodeText(node, "Alias"));
    LoadAddresses(chassis, node);
    return 1;
  VK_CATCH_RETURN("CVkDBDeviceLoader::LoadSSSC()", 0)
}

// Fills an element that is already in the tree and leaves it open at two tabs, ready for the
// nested records that WriteSSSCRecord appends. It has to run before them, so that the fields stand
// ahead of the pair and the boards.
int CVkDBDeviceLoader::SaveSSSC(const std::shared_ptr<CVkSSSC>& chassis, pugi::xml_node& element) {
  VK_TRY
    AppendText(element, "\t\t");
    SaveCommonFields(chassis, element, "\t\t");
    AppendField(element, "devicetype", "SSSC");
    const std::pair<const char*, std::string> fields[] = {{"Alias", chassis->GetAlias()},
                                                          {"IPAddress", chassis->GetIPAddress()},
                                                          {"Subnet", chassis->GetSubNet()},
                                                          {"Gateway", chassis->GetGateway()},
                                                          {"SerialNum", chassis->GetSerialNumber()}};
    for (const auto& [name, value] : fields) {
      AppendBreak(element, "\t\t");
      AppendField(element, name, value);
    }
    AppendBreak(element, "\t\t");
    return 1;
  VK_CATCH_RETURN("CVkDBDeviceLoader::SaveSSSC()", 0)
}

int CVkDBDeviceLoader::LoadHAFCinSSSC(const std::shared_ptr<CVkSSSCSubBoard>& board, const pugi::xml_node& node) {
  VK_TRY
    LoadCommonFields(board, node);
    board->SetAlias(GetNodeText(node, "Alias"));
    LoadAddresses(board, node);
    // "BoardID" carries the board key, as SaveHAFCinSSSC writes it from GetBoardKey. It is a value
    // of its own, not the index by which WriteSSSCRecord walks the boards.
    board->SetBoardKey(platform::ReadInt(GetNodeText(node, "BoardID")));
    board->SetBoardType(platform::ReadInt(GetNodeText(node, "BoardType")));
    return 1;
  VK_CATCH_RETURN("CVkDBDeviceLoader::LoadHAFCinSSSC()", 0)
}

// Takes the chassis's element, not the board's, and writes the breaks around the board's tag as
// well as its content.
int CVkDBDeviceLoader::SaveHAFCinSSSC(const std::shared_ptr<CVkSSSCSubBoard>& board, pugi::xml_node& chassisElement) {
  VK_TRY
    AppendBreak(chassisElement, "\t\t");
    // Appended before it is filled: a failed board stays in the file half written.
    pugi::xml_node element = chassisElement.append_child("device");
    AppendBreak(element, "\t\t\t");
    SaveCommonFields(board, element, "\t\t\t");
    AppendField(element, "devicetype", "SSSC_SubBoard");
    const std::pair<const char*, std::string> fields[] = {{"Alias", board->GetAlias()},
                                                          {"IPAddress", board->GetIPAddress()},
                                                          {"Subnet", board->GetSubNet()},
                                                          {"Gateway", board->GetGateway()},
                                                          {"BoardID", std::to_string(board->GetBoardKey())},
                                                          {"BoardType", std::to_string(board->GetBoardType())}};
    for (const auto& [name, value] : fields) {
      AppendBreak(element, "\t\t\t");
      AppendField(element, name, value);
    }
    // The first break is inside the board, before its end tag; the second is in the chassis, after
    // that tag. With two boards the chassis gets a two-tab break, a board, a one-tab break, and
    // the same again, so the last one leaves the chassis's end tag at one tab.
    AppendBreak(element, "\t\t");
    AppendBreak(chassisElement, "\t");
    return 1;
  VK_CATCH_RETURN("CVkDBDeviceLoader::SaveHAFCinSSSC()", 0)
}

// Returns a chassis even when LoadSSSC gives 0. The loop sees direct children only, so the
// controllers inside a nested pair are not met here; LoadHASysCtrl reads those. A child with any
// other "devicetype" is passed over.
CVkDevicePtr CVkDBDeviceLoader::ReadSSSCRecord(const pugi::xml_node& node) {
  auto chassis = std::make_shared<CVkSSSC>();
  LoadSSSC(chassis, node);
  for (pugi::xml_node child = node.child("device"); child; child = child.next_sibling("device")) {
    const std::string type = GetNodeText(child, "devicetype");
    if (type == "HASystemController") {
      auto pair = std::make_shared<CVkHASystemcontroller>();
      LoadHASysCtrl(pair, child);
      chassis->AddChildDevice(pair);
    } else if (type == "SSSC_SubBoard") {
      auto board = std::make_shared<CVkSSSCSubBoard>();
      LoadHAFCinSSSC(board, child);
      chassis->AddChildDevice(board);
    }
  }
  return chassis;
}

// Writes the chassis's fields, then the pair if there is one, then the boards. A failed pair
// returns false before any board is written, while a failed board does not stop the ones after it.
bool CVkDBDeviceLoader::WriteSSSCRecord(const std::shared_ptr<CVkSSSC>& chassis, pugi::xml_node& element) {
  if (SaveSSSC(chassis, element) == 0) return false;
  if (auto pair = chassis->GetHASystemController()) {
    AppendBreak(element, "\t\t");
    pugi::xml_node pairElement = element.append_child("device");
    // SaveHASysCtrl starts with two tabs of its own, as it fills a pair record the same way
    // wherever it stands, so the first line of a nested pair is indented by these three tabs plus
    // those two.
    AppendBreak(pairElement, "\t\t\t");
    if (SaveHASysCtrl(pair, pairElement) == 0) return false;
  }
  // Indexes run from 0 to the count minus one, and an index without a board is skipped.
  for (int n = 0; n < chassis->GetSubBoardCount(); ++n)
    if (auto board = chassis->GetSubBoard(n)) SaveHAFCinSSSC(board, element);
  return true;
}
