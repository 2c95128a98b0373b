#pragma once
// Reads the Wen parameter table of a description (its "Protocol" element of
// type "WenP") into parameter contents: numeric, switch and text parameters,
// then the five local parameters the program fills itself.
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "vorlign/bdx/VkBDXContent.h"

namespace VkBDXData {

class CVkBDXControlContent;
class CVkBDXSwitcheContent;

class CVkBDXPaneWenLoader {
 public:
  explicit CVkBDXPaneWenLoader(const pugi::xml_node& protocol);
  virtual ~CVkBDXPaneWenLoader();

  // Appends every parameter of the table, then the local ones.
  virtual void LoadContents(BDXContentList& contents);

  void LoadNames(const pugi::xml_node& record, CVkBDXContent& content);
  void LoadDefault(const pugi::xml_node& record, CVkBDXContent& content);
  void LoadControls(const pugi::xml_node& record, BDXContentList& contents);
  void LoadSwitchs(const pugi::xml_node& record, BDXContentList& contents);
  void LoadStrings(const pugi::xml_node& record, BDXContentList& contents);

  // "a,b,c" into its items, untrimmed; a trailing comma adds nothing, an
  // empty text gives one empty item.
  static void SplitValue(const std::string& text, std::vector<std::string>& items);
  static std::string GetAttribute(const pugi::xml_node& node, const char* name);

 private:
  pugi::xml_node m_Protocol;
};

}  // namespace VkBDXData
