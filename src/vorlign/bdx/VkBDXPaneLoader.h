#pragma once
// Reads one description file ("Card" root) into a pane: the Wen parameter
// table, the alias code, the menu tree with its conditions, and every menu's
// page of zones, conditions, tab controls and controls. Element names below
// "Card" match ignoring case, except those found by path, which match
// exactly. Made on the stack for each file. The same reader reads the
// controller capability files.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include <pugixml.hpp>

#include "vorlign/devices/VkCapabilityFile.h"
#include "vorlign/core/VkDataLoader.h"

namespace VkBDXData {

class CVkBDXPane;
class CVkBDXMenu;
class CVkBDXZone;
class CVkBDXTab;
class CVkBDXTabPage;
class CVkConditionDefine;
class CVkControlDefine;
class CVkMenuCondition;

class CVkBDXPaneLoader : public CVkDataLoader {
 public:
  CVkBDXPaneLoader();
  ~CVkBDXPaneLoader() override;

  // Fills the empty pane from the file; true when the file was read to the
  // end. False for a missing or malformed file (logged) or one without a
  // "Card" root.
  bool LoadBDF(const std::filesystem::path& path, CVkBDXPane* pane);

  // Controller capability files into records by model key. False, with an
  // Event log line, when the file cannot be read; false without a message
  // when it has no "Card" root.
  bool LoadSysCtrlCfgBDF(const std::filesystem::path& path, SysCtrlCfgMap& map);
  bool LoadSSSCCtrlCfgBDF(const std::filesystem::path& path, SSSCCtrlCfgMap& map);

  // Text of "Type", "Border" and "Alignment" as codes. An empty alignment
  // keeps the current one.
  static uint32_t GetControlType(std::string_view name);
  static uint32_t GetLineStyle(std::string_view text);
  static uint32_t GetAlignment(std::string_view text, uint32_t current);

  // Reading steps; `menu` owns the zone being read.
  void LoadMenuChildNode(const pugi::xml_node& node, CVkBDXPane& pane, CVkBDXMenu& menu);
  void LoadMenuAttribute(const pugi::xml_node& node, CVkBDXMenu& menu);
  void LoadMenuAssociatedAlarm(const pugi::xml_node& node, CVkBDXMenu& menu);
  void LoadMenuConditionChildNode(const pugi::xml_node& node, CVkBDXPane& pane, CVkMenuCondition& condition);
  // Fills a zone the caller made from the element's children. Tab controls
  // are read only where a zone may hold them (not in a condition's zones).
  bool LoadZone(const pugi::xml_node& node, CVkBDXZone& zone, CVkBDXPane& pane, CVkBDXMenu& menu,
                bool tabsAllowed = true);
  bool CreateZone(const pugi::xml_node& node, CVkBDXPane& pane, CVkBDXMenu& menu, std::unique_ptr<CVkBDXZone>& zone);
  bool LoadCondition(const pugi::xml_node& node, CVkBDXPane& pane, CVkBDXMenu& menu,
                     std::unique_ptr<CVkConditionDefine>& condition);
  bool LoadTab(const pugi::xml_node& node, CVkBDXPane& pane, CVkBDXMenu& menu, std::unique_ptr<CVkBDXTab>& tab);
  bool LoadTablePage(const pugi::xml_node& node, CVkBDXPane& pane, CVkBDXMenu& menu,
                     std::unique_ptr<CVkBDXTabPage>& page);
  bool LoadControl(const pugi::xml_node& node, std::unique_ptr<CVkControlDefine>& control);

 private:
  // The source its failures are logged under.
  static constexpr const char* kLogSource = "VkBDXPaneManager";
  // A zone the file does not write: no frame, no name, a fresh id.
  static std::unique_ptr<CVkBDXZone> MakeImplicitZone();
  // Nesting of menus, menu conditions and zones being read: deeper elements
  // are not read, so a hostile file cannot exhaust the stack.
  static constexpr int kMaxNesting = 200;
  int m_nNesting = 0;
};

}  // namespace VkBDXData
