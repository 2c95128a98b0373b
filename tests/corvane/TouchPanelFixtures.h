/*
 * Builds an in-memory model for the touch-panel tests and gives them helpers to read and change
 * its key pictures. MakeTouchModel starts from the shared level model, appends zeroed records
 * through AddRecord, rebuilds the picture list and then gives three sources their own picture
 * kinds through SetKind. Pictures are addressed by type and two values, and SetKind reads one
 * through ImageOf before writing it back.
 */
#pragma once
// A third-variant router database for the touch-panel page: four sources and
// three destinations, two reentries, three levels, 256 salvo groups, a touch
// data-key list whose pages are named "Page 2" and "Page 10" (and two slots
// with page ids 0 and 19), a second list, and key pictures of every kind.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "LevelCompFixtures.h"
#include "corvane/model/SCCommonCfg.h"

namespace touchtest {

constexpr uint16_t kTouchListId = 7, kOtherListId = 3;
constexpr uint16_t kReentrySrc1 = 101, kReentrySrc2 = 102, kReentryDest1 = 201, kReentryDest2 = 202;
constexpr int kSalvoGroups = 256;

template <class T>
T& AddRecord(CfgRecordArray<T>& array) {
  array.push_back(std::make_unique<T>());
  // The record is owned through a pointer, so the returned reference stays valid while later
  // records are appended.
  std::memset(array.back().get(), 0, sizeof(T));
  return *array.back();
}

inline void SetPage(p2_data_key_list_page& page, uint16_t id, const char* name) {
  page.pageNumber = id;
  levcomptest::Fill(page.name, name);
  levcomptest::Fill(page.shortName, name);
}

inline p2_button_image ImageOf(CSCCommonCfg& cfg, int32_t type, uint16_t value1, uint16_t value2 = 0) {
  p2_button_image rec{};
  rec.key = {type, value1, value2};
  // An all-ones customFlag marks a picture that was not found; the record comes back either way,
  // so callers test that field.
  if (!cfg.GetImage(rec)) rec.customFlag = 0xFFFFFFFF;  // none
  return rec;
}

inline void SetKind(CSCCommonCfg& cfg, int32_t type, uint16_t value1, uint32_t kind, const char* text) {
  // Reading the picture first keeps its other fields as they were. The text is cut at one less
  // than the field's size, so a terminator remains.
  p2_button_image rec = ImageOf(cfg, type, value1);
  rec.customFlag = kind;
  std::memset(rec.text, 0, sizeof rec.text);
  std::strncpy(rec.text, text, sizeof rec.text - 1);
  cfg.UpdateImage(rec);
}

// Pictures are drawn when a text renderer is installed.
inline std::unique_ptr<CSCCommonCfg> MakeTouchModel() {
  auto cfg = levcomptest::MakeLevelModel(SC_CONFIGURE_V3);
  const char* srcNames[] = {"CAM1", "CAM2", "VTR1", "GFX"};
  for (uint16_t i = 1; i <= 4; ++i) {
    auto& s = AddRecord(cfg->GetSourcesInfo());
    s.id = i;
    s.number = i;
    levcomptest::Fill(s.name, std::string("Source ") + srcNames[i - 1]);
    levcomptest::Fill(s.nickName, srcNames[i - 1]);
    levcomptest::Fill(s.engName, std::string("S") + srcNames[i - 1]);
  }
  const char* destNames[] = {"MON1", "MON2", "REC"};
  for (uint16_t i = 1; i <= 3; ++i) {
    auto& d = AddRecord(cfg->GetDestinationsInfo());
    d.id = i;
    d.number = i;
    levcomptest::Fill(d.name, std::string("Dest ") + destNames[i - 1]);
    levcomptest::Fill(d.nickName, destNames[i - 1]);
    levcomptest::Fill(d.engName, std::string("D") + destNames[i - 1]);
  }
  // The reentry ids 101, 102 and 201, 202 lie outside sources 1 to 4 and destinations 1 to 3, so
  // they cannot be mistaken for those.
  const struct {
    uint16_t id, src, dest;
    const char* nick;
  } reentries[] = {{1, kReentrySrc1, kReentryDest1, "RE1"}, {2, kReentrySrc2, kReentryDest2, "RE2"}};
  for (const auto& r : reentries) {
    auto& re = AddRecord(cfg->GetReentriesInfo());
    re.id = r.id;
    re.srcId = r.src;
    re.srcNumber = r.src;
    re.destId = r.dest;
    re.destNumber = r.dest;
    levcomptest::Fill(re.nickName, r.nick);
    levcomptest::Fill(re.engName, r.nick);
  }
  for (int i = 1; i <= kSalvoGroups; ++i) {
    auto& g = AddRecord(cfg->GetSvgInfo());
    g.id = static_cast<uint16_t>(i);
    char name[16];
    std::snprintf(name, sizeof name, "SV%03d", i);
    levcomptest::Fill(g.engName, name);
    levcomptest::Fill(g.nickName, name);
  }
  auto& touch = AddRecord(cfg->GetDataKeyListsInfo());
  touch.id = kTouchListId;
  levcomptest::Fill(touch.name, "Touch A");
  touch.panelType = P2_PANEL_TAPFIELD72;
  // The number in a name is not the page id: "Page 2" has id 1 and "Page 10" id 2. Sorted as plain
  // text, "Page 10" would come first.
  SetPage(touch.pages[0], 1, "Page 2");
  SetPage(touch.pages[1], 2, "Page 10");
  SetPage(touch.pages[2], 0, "Empty slot");
  SetPage(touch.pages[3], 19, "Beyond");
  auto& other = AddRecord(cfg->GetDataKeyListsInfo());
  // This list is appended second with the lower id, 3 after 7, so array order and id order differ.
  other.id = kOtherListId;
  levcomptest::Fill(other.name, "Studio");
  other.panelType = P2_PANEL_TAPFIELD72;
  SetPage(other.pages[0], 1, "Main");
  cfg->RecreateImageListWithDefaultName();
  // Set after the rebuild because SetKind modifies a picture it has looked up. Source 1 keeps the
  // picture the rebuild gave it.
  SetKind(*cfg, P2_KEY_SOURCE, 2, 1, "CAM 2 TXT");
  SetKind(*cfg, P2_KEY_SOURCE, 3, 2, "logo.bmp");
  SetKind(*cfg, P2_KEY_SOURCE, 4, 3, "Camera");
  cfg->SetModified(0);
  return cfg;
}

}  // namespace touchtest
