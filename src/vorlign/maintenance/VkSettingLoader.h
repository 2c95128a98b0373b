#pragma once
// The settings XML file (root "Setting"): cards, frames and Bremt boxes with
// their parameters. The file is built node by node with its own line feeds
// and tabs and saved raw, so one element stands on each line. Every file is
// written with a new loader: the building steps append to its document.
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "vorlign/core/VkDataLoader.h"
#include "vorlign/maintenance/VkSettingData.h"

namespace VkSetting {

class CVkSettingLoader : public CVkDataLoader {
 public:
  CVkSettingLoader();
  ~CVkSettingLoader() override;

  // Writers (paths are UTF-8); false on any failure, the old file then kept.
  // One card, "SaveABoard".
  bool WriteSetting(const std::string& path, const CVkBoardSetting& board);
  // Several cards under the root, "SaveSomeBoards".
  bool WriteSetting(const std::string& path, const BoardSettingList& boards);
  // One frame, "SaveAFrame".
  bool WriteSetting(const std::string& path, const CVkFrameSetting& frame);
  bool WriteSetting(const std::string& path, const CVkFrameSettingVector& frames, const std::string& saveType);
  bool WriteSetting(const std::string& path, const CVkBfsSettingVector& boxes, const std::string& saveType);
  bool WriteSetting(const std::string& path, const CVkFrameSettingVector& frames, const CVkBfsSettingVector& boxes,
                    const std::string& saveType);
  // The same three forms into memory: the bytes the file would hold.
  bool WriteSettingToMemory(std::string& bytes, const CVkFrameSettingVector& frames, const std::string& saveType);
  bool WriteSettingToMemory(std::string& bytes, const CVkBfsSettingVector& boxes, const std::string& saveType);
  bool WriteSettingToMemory(std::string& bytes, const CVkFrameSettingVector& frames, const CVkBfsSettingVector& boxes,
                            const std::string& saveType);

  // Readers. Output lists are appended to, never emptied first.
  // One card (the auto-restore): the first "Board" under the root; the
  // record's slot number stays as the caller set it.
  bool LoadSetting(const std::string& path, CVkBoardSetting& board);
  bool LoadSetting(const std::string& path, BoardSettingList& boards);
  // The first frame with its cards.
  bool LoadSetting(const std::string& path, std::unique_ptr<CVkFrameSetting>& frame);
  bool LoadSetting(const std::string& path, CVkFrameSettingVector& frames, int& saveType);
  bool LoadSetting(const std::string& path, CVkBfsSettingVector& boxes, int& saveType);
  bool LoadSetting(const std::string& path, CVkFrameSettingVector& frames, CVkBfsSettingVector& boxes, int& saveType);
  // Frames and boxes from bytes held in memory; `name` stands for the file in
  // the failure box.
  bool LoadSettingFromMemory(std::string_view bytes, const std::string& name, CVkFrameSettingVector& frames,
                             CVkBfsSettingVector& boxes, int& saveType);

  // Loads the file into the document; a failure is shown to the user.
  bool ReadXml(const std::string& path);
  bool ReadXml(std::string_view bytes, const std::string& name);
  // The root element "Setting"; the second form also reads the save type.
  bool ReadSettingNode(pugi::xml_node& node);
  bool ReadSettingNode(pugi::xml_node& node, int& saveType);

  // Building steps.
  void WriteXmlHead();
  pugi::xml_node CreateSettingNode(const std::string& saveType);
  void WritePara(pugi::xml_node parent, const CVkSettingData& entry);
  void WriteBoard(pugi::xml_node parent, const CVkBoardSetting& board);
  void WriteFrame(pugi::xml_node parent, const CVkFrameSetting& frame);
  void WriteDorrin(pugi::xml_node parent, const CVkBfsSetting& box);

  // Reading steps.
  void LoadBoard(const pugi::xml_node& element, CVkSettingList& record);
  void LoadFrame(const pugi::xml_node& element, CVkFrameSetting& frame);
  void LoadDorrin(const pugi::xml_node& element, CVkBfsSetting& box);

 private:
  void AppendText(pugi::xml_node parent, const char* text);
  void BuildFrames(pugi::xml_node root, const CVkFrameSettingVector& frames);
  void BuildBoxes(pugi::xml_node root, const CVkBfsSettingVector& boxes);
  // Frames, one more line feed, boxes, one more line feed.
  void BuildFramesAndBoxes(pugi::xml_node root, const CVkFrameSettingVector& frames, const CVkBfsSettingVector& boxes);
  // Builds the document under a new root and saves it to the path, or into
  // `bytes` when the path is null.
  template <typename Build>
  bool Write(const std::string* path, std::string* bytes, const std::string& saveType, const char* method, Build build);
  // A "Board" element as a record; null when its BDX type is empty.
  std::unique_ptr<CVkBoardSetting> ReadBoard(const pugi::xml_node& element);
  void ReadFramesAndBoxes(const pugi::xml_node& root, CVkFrameSettingVector* frames, CVkBfsSettingVector* boxes);
  bool LoadVectors(const std::string* path, std::string_view bytes, const std::string& name,
                   CVkFrameSettingVector* frames, CVkBfsSettingVector* boxes, int& saveType);
};

}  // namespace VkSetting
