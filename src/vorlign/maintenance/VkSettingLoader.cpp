/*
 * Converts saved settings between the records of VkSettingData and an XML document with a Setting
 * root. The public writers all pass through Write, which adds the declaration and the root, lets a
 * callback append the content, and then saves to a file or to a string. Readers load the document,
 * check the root in ReadSettingNode and build records from the Board, Frame and Dorrin elements
 * below it. The layout is made by hand from text nodes, so each building step has its own share of
 * the line breaks.
 */
#include "vorlign/maintenance/VkSettingLoader.h"

#include <filesystem>

#include "platform/DialogResults.h"
#include "platform/Text.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/SharedConstants.h"
#include "vorlign/core/UiServices.h"
#include "vorlign/core/VkException.h"

namespace VkSetting {

namespace {

// The writing and the reading side share these names. Changing one also stops files saved earlier
// from being read back.
constexpr const char* kSetting = "Setting";
constexpr const char* kSaveType = "SaveType";
constexpr const char* kFrame = "Frame";
constexpr const char* kId = "ID";
constexpr const char* kBoard = "Board";
constexpr const char* kBdxType = "BDXType";
constexpr const char* kSlotNum = "SlotNum";
constexpr const char* kDorrin = "Dorrin";
constexpr const char* kDorrinType = "DorrinType";
constexpr const char* kDorrinSerialNum = "DorrinSerialNum";
constexpr const char* kDorrinModel = "DorrinModel";
constexpr const char* kPara = "Para";
constexpr const char* kParaName = "ParaName";
constexpr const char* kValue = "Value";

// The table is indexed without a range check, so the type must be one that the table covers.
std::string SaveTypeText(int type) { return std::string(SettingSaveTypeNames[static_cast<size_t>(type)]); }

}  // namespace

CVkSettingLoader::CVkSettingLoader() = default;

CVkSettingLoader::~CVkSettingLoader() = default;

// --- building steps ---------------------------------------------------------

void CVkSettingLoader::AppendText(pugi::xml_node parent, const char* text) {
  // The raw save adds no line breaks or indentation, so all white space in the output comes from
  // text nodes like this one.
  parent.append_child(pugi::node_pcdata).set_value(text);
}

// Must run before the root is created, since nodes are written in the order they were appended and
// a declaration has to come first.
void CVkSettingLoader::WriteXmlHead() {
  VK_TRY
    pugi::xml_node decl = Document().append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    // The raw save puts nothing between the declaration and the root.
    AppendText(Document(), "\n");
  VK_CATCH_VOID("CVkSettingLoader::WriteXmlHead()")
}

// Gives an empty node on failure, which Write tests before it builds anything.
pugi::xml_node CVkSettingLoader::CreateSettingNode(const std::string& saveType) {
  VK_TRY
    pugi::xml_node root = Document().append_child(kSetting);
    root.append_attribute(kSaveType) = saveType.c_str();
    return root;
  VK_CATCH_RETURN("CVkSettingLoader::CreateSettingNode()", pugi::xml_node())
}

// Puts its own two tabs in front; the line break after the entry is left to the caller.
void CVkSettingLoader::WritePara(pugi::xml_node parent, const CVkSettingData& entry) {
  VK_TRY
    AppendText(parent, "\t\t");
    pugi::xml_node para = parent.append_child(kPara);
    para.append_attribute(kParaName) = entry.GetParaName().c_str();
    para.append_attribute(kValue) = entry.GetValue().c_str();
  VK_CATCH_VOID("CVkSettingLoader::WritePara()")
}

// Starts with a line break and leaves the one after the element to the caller. A card with one
// entry comes out as a line break, the Board start tag, a line break, two tabs, the Para element,
// a line break and the Board end tag.
void CVkSettingLoader::WriteBoard(pugi::xml_node parent, const CVkBoardSetting& board) {
  VK_TRY
    AppendText(parent, "\n");
    pugi::xml_node element = parent.append_child(kBoard);
    element.append_attribute(kBdxType) = board.GetBDXType().c_str();
    element.append_attribute(kSlotNum) = std::to_string(board.SlotNum).c_str();
    AppendText(element, "\n");
    for (int i = 0; i < board.GetSettingCount(); ++i) {
      // The index stays below the count, so GetSetting cannot return null here.
      WritePara(element, *board.GetSetting(i));
      AppendText(element, "\n");
    }
  VK_CATCH_VOID("CVkSettingLoader::WriteBoard()")
}

// No break follows the start tag, because each card brings its own in front. With the break after
// each card this leaves an empty line between two cards. A frame without cards has no content at
// all.
void CVkSettingLoader::WriteFrame(pugi::xml_node parent, const CVkFrameSetting& frame) {
  VK_TRY
    AppendText(parent, "\n");
    pugi::xml_node element = parent.append_child(kFrame);
    element.append_attribute(kId) = frame.GetID().c_str();
    for (int i = 0; i < frame.GetBoardSettingCount(); ++i) {
      WriteBoard(element, *frame.GetBoardSetting(i));
      AppendText(element, "\n");
    }
  VK_CATCH_VOID("CVkSettingLoader::WriteFrame()")
}

// Lays out a box as WriteBoard does a card, with three identifying attributes instead of two.
void CVkSettingLoader::WriteDorrin(pugi::xml_node parent, const CVkBfsSetting& box) {
  VK_TRY
    AppendText(parent, "\n");
    pugi::xml_node element = parent.append_child(kDorrin);
    element.append_attribute(kDorrinType) = box.GetDorrinType().c_str();
    element.append_attribute(kDorrinSerialNum) = box.GetDorrinSerialNum().c_str();
    element.append_attribute(kDorrinModel) = box.GetDorrinModel().c_str();
    AppendText(element, "\n");
    for (int i = 0; i < box.GetSettingCount(); ++i) {
      WritePara(element, *box.GetSetting(i));
      AppendText(element, "\n");
    }
  VK_CATCH_VOID("CVkSettingLoader::WriteDorrin()")
}

// WriteFrame starts with a break and one more follows it here, so two frames are separated by an
// empty line.
void CVkSettingLoader::BuildFrames(pugi::xml_node root, const CVkFrameSettingVector& frames) {
  for (int i = 0; i < frames.GetFrameSettingCount(); ++i) {
    WriteFrame(root, *frames.GetFrameSetting(i));
    AppendText(root, "\n");
  }
}

void CVkSettingLoader::BuildBoxes(pugi::xml_node root, const CVkBfsSettingVector& boxes) {
  for (int i = 0; i < boxes.GetDorrinSettingCount(); ++i) {
    WriteDorrin(root, *boxes.GetDorrinSetting(i));
    AppendText(root, "\n");
  }
}

// Frames go first and boxes after them. The readers select elements by name, so this order affects
// only how the file looks.
void CVkSettingLoader::BuildFramesAndBoxes(pugi::xml_node root, const CVkFrameSettingVector& frames,
                                           const CVkBfsSettingVector& boxes) {
  BuildFrames(root, frames);
  AppendText(root, "\n");
  BuildBoxes(root, boxes);
  AppendText(root, "\n");
}

// The common path of all writers. The target is the file when path is set, otherwise the string in
// bytes; build receives the root and appends the content. The method text is what gets reported
// when an exception is caught.
template <typename Build>
bool CVkSettingLoader::Write(const std::string* path, std::string* bytes, const std::string& saveType,
                             const char* method, Build build) {
  VK_TRY
    if (!HasDocument()) return false;
    // Head, root, content and save must follow in this order, as each step appends to what the one
    // before it made.
    WriteXmlHead();
    pugi::xml_node root = CreateSettingNode(saveType);
    if (!root) return false;
    build(root);
    if (path != nullptr) return Save(std::filesystem::path(*path), pugi::format_raw);
    // Until this point bytes is untouched, so a failure in the earlier steps leaves the caller's
    // old content in place.
    if (bytes == nullptr) return false;
    *bytes = SaveToString(pugi::format_raw);
    // An empty result counts as a failure, because even a document without records has its root.
    return !bytes->empty();
  VK_CATCH_RETURN(method, false)
}

bool CVkSettingLoader::WriteSetting(const std::string& path, const CVkBoardSetting& board) {
  // The cards stand directly below the root in this form, with no frame around them.
  return Write(&path, nullptr, SaveTypeText(SETTING_SAVE_TYPE_A_BOARD), "CVkSettingLoader::WriteSetting()",
               [&](pugi::xml_node root) { WriteBoard(root, board); });
}

bool CVkSettingLoader::WriteSetting(const std::string& path, const BoardSettingList& boards) {
  return Write(&path, nullptr, SaveTypeText(2), "CVkSettingLoader::WriteSetting()", [&](pugi::xml_node root) {
    // Callers fill this list themselves, so a null entry is possible and is skipped. Frames need
    // no such test, as AddBoardSetting refuses null.
    for (const auto& board : boards)
      if (board) WriteBoard(root, *board);
  });
}

bool CVkSettingLoader::WriteSetting(const std::string& path, const CVkFrameSetting& frame) {
  return Write(&path, nullptr, SaveTypeText(3), "CVkSettingLoader::WriteSetting()",
               [&](pugi::xml_node root) { WriteFrame(root, frame); });
}

// The caller's saveType goes into the root as it is. The overloads for cards and for a single
// frame take theirs from the name table instead.
bool CVkSettingLoader::WriteSetting(const std::string& path, const CVkFrameSettingVector& frames,
                                    const std::string& saveType) {
  return Write(&path, nullptr, saveType, "CVkSettingLoader::WriteSetting()",
               [&](pugi::xml_node root) { BuildFrames(root, frames); });
}

bool CVkSettingLoader::WriteSetting(const std::string& path, const CVkBfsSettingVector& boxes,
                                    const std::string& saveType) {
  return Write(&path, nullptr, saveType, "CVkSettingLoader::WriteSetting()",
               [&](pugi::xml_node root) { BuildBoxes(root, boxes); });
}

// Both kinds share one root, so a single file can hold frames and boxes together.
bool CVkSettingLoader::WriteSetting(const std::string& path, const CVkFrameSettingVector& frames,
                                    const CVkBfsSettingVector& boxes, const std::string& saveType) {
  return Write(&path, nullptr, saveType, "CVkSettingLoader::WriteSetting()",
               [&](pugi::xml_node root) { BuildFramesAndBoxes(root, frames, boxes); });
}

// The memory forms build the same document as the file forms with the same arguments; only the
// target differs.
bool CVkSettingLoader::WriteSettingToMemory(std::string& bytes, const CVkFrameSettingVector& frames,
                                            const std::string& saveType) {
  return Write(nullptr, &bytes, saveType, "CVkSettingLoader::WriteSettingToMemory()",
               [&](pugi::xml_node root) { BuildFrames(root, frames); });
}

bool CVkSettingLoader::WriteSettingToMemory(std::string& bytes, const CVkBfsSettingVector& boxes,
                                            const std::string& saveType) {
  return Write(nullptr, &bytes, saveType, "CVkSettingLoader::WriteSettingToMemory()",
               [&](pugi::xml_node root) { BuildBoxes(root, boxes); });
}

bool CVkSettingLoader::WriteSettingToMemory(std::string& bytes, const CVkFrameSettingVector& frames,
                                            const CVkBfsSettingVector& boxes, const std::string& saveType) {
  return Write(nullptr, &bytes, saveType, "CVkSettingLoader::WriteSettingToMemory()",
               [&](pugi::xml_node root) { BuildFramesAndBoxes(root, frames, boxes); });
}

// --- reading ----------------------------------------------------------------

bool CVkSettingLoader::ReadXml(const std::string& path) {
  // A failure is both shown to the user and logged, so callers simply return false without
  // reporting it again.
  VK_TRY
    if (Load(std::filesystem::path(path))) return true;
    UiServices().MessageBox("Failed to load [" + path + "]:\n" + GetParseError() + "\n", "", MB_OK);
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "CVkSettingLoader::ReadXml: Failed to load xml file: [%s]",
                                      path.c_str());
    return false;
  VK_CATCH_RETURN("CVkSettingLoader::ReadXml()", false)
}

// Here name serves only to identify the data in the message and the log; nothing is opened by it.
bool CVkSettingLoader::ReadXml(std::string_view bytes, const std::string& name) {
  VK_TRY
    if (LoadXml(bytes)) return true;
    UiServices().MessageBox("Failed to load [" + name + "]:\n" + GetParseError() + "\n", "", MB_OK);
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "CVkSettingLoader::ReadXml: Failed to load xml file: [%s]",
                                      name.c_str());
    return false;
  VK_CATCH_RETURN("CVkSettingLoader::ReadXml()", false)
}

// Overwrites node in any case. With a missing or differently named root it is emptied again, so a
// caller cannot go on with a foreign document by mistake.
bool CVkSettingLoader::ReadSettingNode(pugi::xml_node& node) {
  VK_TRY
    node = Document().document_element();
    if (!node || std::string_view(node.name()) != kSetting) {
      node = pugi::xml_node();
      return false;
    }
    return true;
  VK_CATCH_RETURN("CVkSettingLoader::ReadSettingNode()", false)
}

// saveType is written only when the root is right; otherwise the caller's value stays.
bool CVkSettingLoader::ReadSettingNode(pugi::xml_node& node, int& saveType) {
  VK_TRY
    if (!ReadSettingNode(node)) return false;
    saveType = SettingSaveTypeFromName(GetAttribute(node, kSaveType));
    return true;
  VK_CATCH_RETURN("CVkSettingLoader::ReadSettingNode()", false)
}

// Takes the base list, so cards and boxes are filled by the same loop. Entries are appended to
// what the record already holds, and since look-ups return the first match, older entries of the
// same name win.
void CVkSettingLoader::LoadBoard(const pugi::xml_node& element, CVkSettingList& record) {
  VK_TRY
    for (pugi::xml_node para : element.children(kPara)) {
      std::string name = GetAttribute(para, kParaName);
      // An entry without a name could not be looked up sensibly and is dropped; one with an empty
      // value is kept.
      if (name.empty()) continue;
      record.AddSetting(name, GetAttribute(para, kValue));
    }
  VK_CATCH_VOID("CVkSettingLoader::LoadBoard()")
}

void CVkSettingLoader::LoadDorrin(const pugi::xml_node& element, CVkBfsSetting& box) {
  VK_TRY
    LoadBoard(element, box);
  VK_CATCH_VOID("CVkSettingLoader::LoadDorrin()")
}

// Null means that the element names no card type. Both callers depend on this: LoadFrame passes
// the result to AddBoardSetting, which ignores null, and the list reader tests it.
std::unique_ptr<CVkBoardSetting> CVkSettingLoader::ReadBoard(const pugi::xml_node& element) {
  std::string bdxType = GetAttribute(element, kBdxType);
  if (bdxType.empty()) return nullptr;
  auto board = std::make_unique<CVkBoardSetting>(bdxType, platform::ReadInt(GetAttribute(element, kSlotNum)));
  LoadBoard(element, *board);
  return board;
}

// Cards without a type are left out and the others are still loaded, in document order.
void CVkSettingLoader::LoadFrame(const pugi::xml_node& element, CVkFrameSetting& frame) {
  VK_TRY
    for (pugi::xml_node board : element.children(kBoard)) frame.AddBoardSetting(ReadBoard(board));
  VK_CATCH_VOID("CVkSettingLoader::LoadFrame()")
}

// A null target means that the caller does not want that kind, and its elements are then not
// looked at. Records are appended, so the targets keep what they held before.
void CVkSettingLoader::ReadFramesAndBoxes(const pugi::xml_node& root, CVkFrameSettingVector* frames,
                                          CVkBfsSettingVector* boxes) {
  if (frames != nullptr) {
    for (pugi::xml_node element : root.children(kFrame)) {
      std::string id = GetAttribute(element, kId);
      // A frame is found by its ID, so one without it is skipped together with its cards. A frame
      // that has an ID but no usable card is still added.
      if (id.empty()) continue;
      auto frame = std::make_unique<CVkFrameSetting>(id);
      LoadFrame(element, *frame);
      frames->AddFrameSetting(std::move(frame));
    }
  }
  if (boxes != nullptr) {
    for (pugi::xml_node element : root.children(kDorrin)) {
      // Unlike a frame, a box is added whatever its attributes hold, even with an empty serial
      // number.
      auto box =
          std::make_unique<CVkBfsSetting>(GetAttribute(element, kDorrinType), GetAttribute(element, kDorrinSerialNum),
                                          GetAttribute(element, kDorrinModel));
      LoadDorrin(element, *box);
      boxes->AddDorrinSetting(std::move(box));
    }
  }
}

// The common path of the vector readers. A non-null path selects the file and bytes is ignored;
// otherwise bytes is parsed and name labels it in messages. Either target may be null.
bool CVkSettingLoader::LoadVectors(const std::string* path, std::string_view bytes, const std::string& name,
                                   CVkFrameSettingVector* frames, CVkBfsSettingVector* boxes, int& saveType) {
  VK_TRY
    if (!(path != nullptr ? ReadXml(*path) : ReadXml(bytes, name))) return false;
    pugi::xml_node root;
    // A wrong root gives false without a message, as only loading errors are reported. The targets
    // are untouched so far.
    if (!ReadSettingNode(root, saveType)) return false;
    ReadFramesAndBoxes(root, frames, boxes);
    return true;
  VK_CATCH_RETURN("CVkSettingLoader::LoadSetting()", false)
}

// Fills an existing record from the first card below the root and ignores further ones. The type
// is replaced, but the slot number in the file is not read, so the record keeps its own. Pass a
// record without entries, as the loaded ones are appended.
bool CVkSettingLoader::LoadSetting(const std::string& path, CVkBoardSetting& board) {
  VK_TRY
    if (!Load(std::filesystem::path(path))) {
      CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "CVkSettingLoader::LoadSetting: Failed to load xml file: [%s]",
                                        path.c_str());
      return false;
    }
    pugi::xml_node root;
    if (!ReadSettingNode(root)) return false;
    pugi::xml_node element = root.child(kBoard);
    if (!element) return false;
    std::string bdxType = GetAttribute(element, kBdxType);
    // Tested before the record is changed, so on this failure its type and entries are as they
    // were.
    if (bdxType.empty()) return false;
    board.SetBDXType(bdxType);
    LoadBoard(element, board);
    return true;
  VK_CATCH_RETURN("CVkSettingLoader::LoadSetting()", false)
}

// Appends to the list and returns true once the root is right, even when no card was found.
bool CVkSettingLoader::LoadSetting(const std::string& path, BoardSettingList& boards) {
  VK_TRY
    if (!ReadXml(path)) return false;
    pugi::xml_node root;
    if (!ReadSettingNode(root)) return false;
    for (pugi::xml_node element : root.children(kBoard))
      if (auto board = ReadBoard(element)) boards.push_back(std::move(board));
    return true;
  VK_CATCH_RETURN("CVkSettingLoader::LoadSetting()", false)
}

// Reads the first frame only. The caller's pointer is replaced after the ID has been found, so the
// failures before that leave the old frame in place.
bool CVkSettingLoader::LoadSetting(const std::string& path, std::unique_ptr<CVkFrameSetting>& frame) {
  VK_TRY
    if (!ReadXml(path)) return false;
    pugi::xml_node root;
    if (!ReadSettingNode(root)) return false;
    pugi::xml_node element = root.child(kFrame);
    if (!element) return false;
    std::string id = GetAttribute(element, kId);
    if (id.empty()) return false;
    frame = std::make_unique<CVkFrameSetting>(id);
    LoadFrame(element, *frame);
    return true;
  VK_CATCH_RETURN("CVkSettingLoader::LoadSetting()", false)
}

// A file that also holds boxes is accepted; they are passed over because of the null target.
bool CVkSettingLoader::LoadSetting(const std::string& path, CVkFrameSettingVector& frames, int& saveType) {
  return LoadVectors(&path, {}, path, &frames, nullptr, saveType);
}

// The counterpart for boxes, which passes over frames in the same way.
bool CVkSettingLoader::LoadSetting(const std::string& path, CVkBfsSettingVector& boxes, int& saveType) {
  return LoadVectors(&path, {}, path, nullptr, &boxes, saveType);
}

bool CVkSettingLoader::LoadSetting(const std::string& path, CVkFrameSettingVector& frames, CVkBfsSettingVector& boxes,
                                   int& saveType) {
  return LoadVectors(&path, {}, path, &frames, &boxes, saveType);
}

// Reads what WriteSettingToMemory produced, or any bytes of the same form.
bool CVkSettingLoader::LoadSettingFromMemory(std::string_view bytes, const std::string& name,
                                             CVkFrameSettingVector& frames, CVkBfsSettingVector& boxes, int& saveType) {
  return LoadVectors(nullptr, bytes, name, &frames, &boxes, saveType);
}

}  // namespace VkSetting
