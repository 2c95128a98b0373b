/*
 * Turns the parameter records below one protocol element into content objects in the caller's
 * list. LoadContents() walks the numeric, switch and text records in that order and hands each to
 * the method for its kind. That method makes the content, fills the common parts through
 * LoadNames() and LoadDefault(), adds its own attributes and appends the result. Limits, steps and
 * reference values are passed on as text, so no number is parsed or checked here.
 */
#include "vorlign/bdx/VkBDXPaneWenLoader.h"

#include <algorithm>
#include <memory>

#include "platform/Text.h"
#include "vorlign/bdx/VkBDXControlContent.h"
#include "vorlign/bdx/VkBDXSwitcheContent.h"
#include "vorlign/core/VkDataLoader.h"
#include "vorlign/core/VkException.h"

namespace VkBDXData {

namespace {

// Parameters whose values the program supplies; no device sends them.
constexpr const char* kLocalParameters[] = {"LOCAL.ALIAS", "LOCAL.CARDSERNO", "LOCAL.CARDSWREV", "LOCAL.CARDALIAS",
                                            "LOCAL.CARDMODEL"};

}  // namespace

// Keeps a pugixml node handle, which does not own the tree: the document it came from must outlive
// this loader.
CVkBDXPaneWenLoader::CVkBDXPaneWenLoader(const pugi::xml_node& protocol) : m_Protocol(protocol) {}

CVkBDXPaneWenLoader::~CVkBDXPaneWenLoader() = default;

std::string CVkBDXPaneWenLoader::GetAttribute(const pugi::xml_node& node, const char* name) {
  return CVkDataLoader::GetAttribute(node, name);
}

void CVkBDXPaneWenLoader::LoadContents(BDXContentList& contents) {
  VK_TRY
    for (const auto& record : CVkDataLoader::SelectNodes(m_Protocol, "WenControls/Parameter"))
      LoadControls(record.node(), contents);
    for (const auto& record : CVkDataLoader::SelectNodes(m_Protocol, "WenSwitches/Parameter"))
      LoadSwitchs(record.node(), contents);
    for (const auto& record : CVkDataLoader::SelectNodes(m_Protocol, "WenStrings/Parameter"))
      LoadStrings(record.node(), contents);
    for (const char* code : kLocalParameters) {
      // The code serves as both Wen name and parameter, with no label or default set, so the entry
      // is in the list even though no record describes it.
      auto local = std::make_unique<CVkBDXContent>();
      local->SetWenName(code);
      local->SetParameter(code);
      contents.push_back(std::move(local));
    }
  VK_CATCH_VOID("CVkBDXPaneWenLoader::LoadContents()")
}

// When the record has no Names element, child() gives an empty node rather than failing, so there
// is no separate test for it.
void CVkBDXPaneWenLoader::LoadNames(const pugi::xml_node& record, CVkBDXContent& content) {
  VK_TRY
    const pugi::xml_node names = record.child("Names");
    content.SetParameter(GetAttribute(names, "Parameter"));
    content.SetWenName(GetAttribute(names, "WenName"));
    content.SetLabel(GetAttribute(names, "Label"));
    // True counts in any letter case; other text, such as "1" or "yes", leaves the flag false.
    content.SetSpecial(platform::EqualsNoCase(GetAttribute(names, "Special"), "True"));
  VK_CATCH_VOID("CVkBDXPaneWenLoader::LoadNames()")
}

void CVkBDXPaneWenLoader::LoadDefault(const pugi::xml_node& record, CVkBDXContent& content) {
  VK_TRY
    content.SetDefault(GetAttribute(record.child("Default"), "Default"));
  VK_CATCH_VOID("CVkBDXPaneWenLoader::LoadDefault()")
}

void CVkBDXPaneWenLoader::LoadControls(const pugi::xml_node& record, BDXContentList& contents) {
  VK_TRY
    auto content = std::make_unique<CVkBDXControlContent>();
    LoadNames(record, *content);
    LoadDefault(record, *content);
    const pugi::xml_node value = record.child("Value");
    const pugi::xml_node display = record.child("Display");
    const pugi::xml_node ref = record.child("RefPoint");
    content->SetValueMin(GetAttribute(value, "Min"));
    content->SetValueMax(GetAttribute(value, "Max"));
    content->SetValueStep(GetAttribute(value, "Step"));
    content->SetDisplayMin(GetAttribute(display, "Min"));
    content->SetDisplayMax(GetAttribute(display, "Max"));
    content->SetDisplayStep(GetAttribute(display, "Step"));
    content->SetFormat(GetAttribute(display, "Format"));
    // The unit goes into the second text here, as it does for switches and strings.
    content->SetText2(GetAttribute(display, "Unit"));
    content->SetRefValue(GetAttribute(ref, "Value"));
    content->SetRefDisplay(GetAttribute(ref, "Display"));
    // Appended last, after the fields are set; from here the list owns the content and the local
    // pointer is null.
    contents.push_back(std::move(content));
  VK_CATCH_VOID("CVkBDXPaneWenLoader::LoadControls()")
}

void CVkBDXPaneWenLoader::LoadSwitchs(const pugi::xml_node& record, BDXContentList& contents) {
  VK_TRY
    auto content = std::make_unique<CVkBDXSwitcheContent>();
    LoadNames(record, *content);
    LoadDefault(record, *content);
    std::vector<std::string> values;
    std::vector<std::string> displays;
    SplitValue(GetAttribute(record.child("Value"), "Values"), values);
    SplitValue(GetAttribute(record.child("Display"), "Values"), displays);
    // Values and displays are paired by position, and the longer list is cut to the shorter.
    // Values "0,1,2" with displays "Off,On" give the items 0/Off and 1/On; the value 2 gets no
    // item.
    const size_t count = std::min(values.size(), displays.size());
    for (size_t i = 0; i < count; ++i) content->AddSwitchItem(values[i], displays[i]);
    content->SetText2(GetAttribute(record.child("Display"), "Unit"));
    contents.push_back(std::move(content));
  VK_CATCH_VOID("CVkBDXPaneWenLoader::LoadSwitchs()")
}

void CVkBDXPaneWenLoader::LoadStrings(const pugi::xml_node& record, BDXContentList& contents) {
  VK_TRY
    auto content = std::make_unique<CVkBDXContent>();
    LoadNames(record, *content);
    LoadDefault(record, *content);
    content->SetText2(GetAttribute(record.child("Display"), "Unit"));
    contents.push_back(std::move(content));
  VK_CATCH_VOID("CVkBDXPaneWenLoader::LoadStrings()")
}

// Appends to items without clearing it, so the caller passes an empty vector.
void CVkBDXPaneWenLoader::SplitValue(const std::string& text, std::vector<std::string>& items) {
  VK_TRY
    std::string_view rest = text;
    while (true) {
      const size_t comma = rest.find(',');
      // Without a further comma the position is npos, and substr() then takes the whole remaining
      // text as the last item.
      items.emplace_back(rest.substr(0, comma));
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
      // For "a,b," the text left after the second comma is empty, so the loop ends with two items.
      // In "a,,b" the empty item in the middle is kept, which holds later pairs in step.
      if (rest.empty()) break;
    }
  VK_CATCH_VOID("CVkBDXPaneWenLoader::SplitValue()")
}

}  // namespace VkBDXData
