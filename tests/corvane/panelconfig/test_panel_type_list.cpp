// The panel-type drop lists: the panel editor's codes by variant, the label
// text in the order given, and a text turned back into the first code with
// it within the editor's search bound.
#include <gtest/gtest.h>

#include "corvane/panelconfig/PanelTypeList.h"

namespace {

using VkControl::PanelEditorLastTypeCode;
using VkControl::PanelEditorTypeCodes;
using VkControl::PanelTypeFromText;
using VkControl::PanelTypeLabel;

TEST(PanelTypeList, PanelEditorCodesByVariant) {
  const std::vector<uint32_t> controlPanels = {3,  4,  5,  6,  7,  9,  10, 11, 12, 14, 15,
                                               16, 17, 19, 20, 21, 22, 23, 24, 25, 26};
  std::vector<uint32_t> third = controlPanels;
  third.push_back(37);
  third.push_back(38);
  const std::vector<uint32_t> drelm = {29, 30, 31, 32, 34, 35, 36};
  const struct {
    SC_CONFIGURE_VERSION version;
    std::vector<uint32_t> codes;
    uint32_t last;
  } cases[] = {
      {SC_CONFIGURE_V1, controlPanels, 38}, {SC_CONFIGURE_V2, controlPanels, 38}, {SC_CONFIGURE_V3, third, 38},
      {SC_CONFIGURE_TARVO, drelm, 36},      {SC_CONFIGURE_MELKO, drelm, 36},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PanelEditorTypeCodes(c.version), c.codes) << int(c.version);
    EXPECT_EQ(PanelEditorLastTypeCode(c.version), c.last) << int(c.version);
  }
}

TEST(PanelTypeList, LabelAndTextToCode) {
  EXPECT_EQ(PanelTypeLabel({9, 37, 38}), "CP1616\nPanelServer\nTapfield 72\n");
  EXPECT_EQ(PanelTypeLabel({}), "");
  const struct {
    const char* text;
    uint32_t last;
    uint32_t code;
  } cases[] = {
      {"Drelm3232XY", 36, 29},  // 33 has the same text: the first wins
      {"CP1616", 38, 9},
      {"Tapfield 72", 38, 38},
      {"Tapfield 72", 36, 0},  // beyond the bound
      {"cp1616", 38, 0},       // exact case only
      {"", 38, 0},
      {"UNKNOWN", 38, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(PanelTypeFromText(c.text, c.last), c.code) << c.text << " " << c.last;
}

}  // namespace
