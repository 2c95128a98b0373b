/*
 * Reads XML device descriptions into a pane, and controller capability files into maps of records
 * keyed by protocol type. LoadBDF walks the children of the Card element in file order; menus and
 * menu conditions recurse into each other, and each menu's layout is built by the zone, condition,
 * tab and control loaders. Those loaders share the nesting counter m_nNesting, which bounds the
 * recursion. Siblings of different kinds go into separate lists, so an order number from a common
 * counter records how they were mixed in the file. Binding to the contents comes last, once the
 * tree is complete.
 */
#include "vorlign/bdx/VkBDXPaneLoader.h"

#include <type_traits>

#include "platform/Text.h"
#include "vorlign/bdx/BDXControlType.h"
#include "vorlign/bdx/VkBDXMenu.h"
#include "vorlign/bdx/VkBDXPane.h"
#include "vorlign/bdx/VkBDXPaneWenLoader.h"
#include "vorlign/bdx/VkBDXTab.h"
#include "vorlign/bdx/VkBDXTabPage.h"
#include "vorlign/bdx/VkBDXZone.h"
#include "vorlign/bdx/VkButtonDefine.h"
#include "vorlign/bdx/VkConditionDefine.h"
#include "vorlign/bdx/VkMenuCondition.h"
#include "vorlign/bdx/VkPictureDefine.h"
#include "vorlign/bdx/VkStringDefine.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkTool.h"

namespace VkBDXData {

namespace {

// Element names match in any letter case. The type test keeps comments, text and other node kinds
// out.
bool IsElement(const pugi::xml_node& node, std::string_view name) {
  return node.type() == pugi::node_element && platform::EqualsNoCase(node.name(), name);
}

// Anything but the given word counts as false, so callers pass the word that departs from the
// default: a zone is hidden only by "False", and a control is read-only only by "True".
bool IsTrue(const pugi::xml_node& node, const char* attribute, std::string_view word) {
  return platform::EqualsNoCase(CVkDataLoader::GetAttribute(node, attribute), word);
}

// An integer attribute, left alone when the text is empty.
void ReadSize(const pugi::xml_node& node, const char* attribute, int32_t& target) {
  const std::string text = CVkDataLoader::GetAttribute(node, attribute);
  if (!text.empty()) target = platform::ReadInt(text);
}

// Goes depth first, so pieces join in document order: the text "12" followed by a nested element
// holding "3" gives "123". Comments and processing instructions add nothing.
void AppendText(const pugi::xml_node& node, std::string& text) {
  for (const pugi::xml_node& child : node.children()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) text += child.value();
    if (child.type() == pugi::node_element) AppendText(child, text);
  }
}

// All text below the element, without surrounding white space.
std::string TextContent(const pugi::xml_node& node) {
  std::string text;
  AppendText(node, text);
  return std::string(platform::Trim(text));
}

// Zone and tab layout attributes shared by "Zone" and "TabControl".
template <class T>
void ReadLayout(const pugi::xml_node& node, T& target) {
  target.SetFont(CVkDataLoader::GetAttribute(node, "Font"));
  target.SetSize(CVkDataLoader::GetAttribute(node, "Size"));
  target.SetColor(CVkDataLoader::GetAttribute(node, "Color"));
  // Starts from the target's present size, so a missing or empty attribute writes the same number
  // back instead of overwriting it.
  int32_t width = target.GetWidth();
  int32_t height = target.GetHeight();
  ReadSize(node, "Width", width);
  ReadSize(node, "Height", height);
  target.SetWidth(width);
  target.SetHeight(height);
  target.SetVisible(!IsTrue(node, "Visible", "False"));
  // Only "Horizontal" gives 1; a missing or different Align gives 0.
  target.SetHorizontal(IsTrue(node, "Align", "Horizontal") ? 1 : 0);
}

// --- controller capability files ---------------------------------------------
int32_t ReadFlag(const pugi::xml_node& node, const char* attribute) { return IsTrue(node, attribute, "TRUE") ? 1 : 0; }

// Unlike ReadSize, this hands even an empty text to ReadInt and has no earlier value to keep.
int32_t ReadNumber(const pugi::xml_node& node, const char* attribute) {
  return platform::ReadInt(CVkDataLoader::GetAttribute(node, attribute));
}

// One counted section: its "Name", and its indices in the full and the
// compact record (npos: not in that record).
struct SectionRow {
  const char* name;
  size_t fullCount;
  size_t fullEnabled;
  size_t compactCount;
  size_t compactEnabled;
};

// The largest size_t, which can't be a real index. ReadChild has to test for it before it touches
// the values.
constexpr size_t kNone = static_cast<size_t>(-1);
using S = SC_CFG_OPTION;
using C = SSSC_CFG_OPTION;

// In the full record the enable flags follow the row order, 0 to 22. The compact record closes the
// gaps left by its missing sections, so SyncReference is flag 8 in one and 5 in the other, and it
// keeps the three include lists and LevelList in a second run from EnableIncludeFirst. A new row
// therefore needs its offsets worked out for both layouts.
constexpr SectionRow kSections[] = {
    {"Level", S::Level, S::EnableFirst + 0, C::Level, C::EnableFirst + 0},
    {"Component", S::Component, S::EnableFirst + 1, C::Component, C::EnableFirst + 1},
    {"Category", S::Category, S::EnableFirst + 2, C::Category, C::EnableFirst + 2},
    {"Source", S::Source, S::EnableFirst + 3, C::Source, C::EnableFirst + 3},
    {"Destination", S::Destination, S::EnableFirst + 4, C::Destination, C::EnableFirst + 4},
    {"Reentry", S::Reentry, S::EnableFirst + 5, kNone, kNone},
    {"Tieline", S::Tieline, S::EnableFirst + 6, kNone, kNone},
    {"TielineSource", S::TielineSource, S::EnableFirst + 7, kNone, kNone},
    {"SyncReference", S::SyncReference, S::EnableFirst + 8, C::SyncReference, C::EnableFirst + 5},
    {"Block", S::Block, S::EnableFirst + 9, C::Block, C::EnableFirst + 6},
    {"SalvoGroup", S::SalvoGroup, S::EnableFirst + 10, C::SalvoGroup, C::EnableFirst + 7},
    {"SalvoEntry", S::SalvoEntry, S::EnableFirst + 11, C::SalvoEntry, C::EnableFirst + 8},
    {"LevelList", S::LevelList, S::EnableFirst + 12, C::LevelList, C::EnableIncludeFirst + 3},
    {"DataKeyList", S::DataKeyList, S::EnableFirst + 13, C::DataKeyList, C::EnableFirst + 9},
    {"SalvoKeyList", S::SalvoKeyList, S::EnableFirst + 14, C::SalvoKeyList, C::EnableFirst + 10},
    {"FeatureKeyList", S::FeatureKeyList, S::EnableFirst + 15, kNone, kNone},
    {"SalvoIncludeList", S::SalvoIncludeList, S::EnableFirst + 16, C::SalvoIncludeList, C::EnableIncludeFirst + 0},
    {"SourceIncludeList", S::SourceIncludeList, S::EnableFirst + 17, C::SourceIncludeList, C::EnableIncludeFirst + 1},
    {"DestinationIncludeList", S::DestinationIncludeList, S::EnableFirst + 18, C::DestinationIncludeList,
     C::EnableIncludeFirst + 2},
    {"SoftSource", S::SoftSource, S::EnableFirst + 19, kNone, kNone},
    {"SoftDestination", S::SoftDestination, S::EnableFirst + 20, kNone, kNone},
    {"SoftFeature", S::SoftFeature, S::EnableFirst + 21, kNone, kNone},
    {"Panel", S::Panel, S::EnableFirst + 22, C::Panel, C::EnableFirst + 11},
};

// Reads one child of a "Protocol" element into a record of either layout.
template <class Record>
void ReadChild(const pugi::xml_node& child, Record& record, bool compact) {
  // The Name attribute picks the target fields: two special names first, then the section table. A
  // name found in neither leaves the record unchanged.
  const std::string name = CVkDataLoader::GetAttribute(child, "Name");
  auto& v = record.values;
  if (platform::EqualsNoCase(name, "SysParameter")) {
    v[Record::SysParam] = ReadFlag(child, "Enabled");
    v[Record::KrlSysParam] = ReadFlag(child, "KRLEnabled");
    v[Record::SyncSysParam] = ReadFlag(child, "SyncEnabled");
    // Decided at compile time, because these two indices belong to the full layout and must not be
    // applied to a compact record.
    if constexpr (std::is_same_v<Record, SC_CFG_OPTION>) {
      v[S::NetSysParam] = ReadFlag(child, "NetEnabled");
      v[S::SnmpParam] = ReadFlag(child, "SNMPEnabled");
    }
    return;
  }
  if (platform::EqualsNoCase(name, "CompType")) {
    v[Record::CompTypeBegin] = ReadNumber(child, "Begin");
    v[Record::CompTypeEnd] = ReadNumber(child, "End");
    return;
  }
  for (const SectionRow& row : kSections) {
    if (!platform::EqualsNoCase(name, row.name)) continue;
    const size_t count = compact ? row.compactCount : row.fullCount;
    const size_t enabled = compact ? row.compactEnabled : row.fullEnabled;
    // The section is known but has no place in this layout, such as Reentry in the compact record.
    // Going on would index the values with kNone.
    if (count == kNone) return;
    v[enabled] = ReadFlag(child, "Enabled");
    v[count] = ReadNumber(child, "MaxCount");
    // Panel is the one section with two further limits besides its count.
    if (platform::EqualsNoCase(row.name, "Panel")) {
      v[Record::PanelKeys] = ReadNumber(child, "MaxKeyCount");
      v[Record::PanelAddress] = ReadNumber(child, "MaxAddress");
    }
    return;
  }
}

// The map's record type selects the layout, so both kinds of file share this reader. Records are
// added to what the map already holds, and a file that can't be loaded or has no Card element
// leaves the map as it was.
template <class Record>
bool LoadCapabilities(CVkDataLoader& loader, const std::filesystem::path& path,
                      std::map<std::string, std::unique_ptr<Record>>& map, const char* reader) {
  if (!loader.Init() || !loader.Load(path)) {
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "%s: Failed to load xml file: [%s]", reader,
                                      path.string().c_str());
    return false;
  }
  pugi::xml_node card = loader.SelectSingleNode("/Card");
  if (!card) return false;
  const bool compact = std::is_same_v<Record, SSSC_CFG_OPTION>;
  for (pugi::xml_node protocol : card.children()) {
    if (!IsElement(protocol, "Protocol")) continue;
    auto record = std::make_unique<Record>();
    // The plain pointer is taken before the move, which empties the unique_ptr. The record itself
    // stays where it is, now owned by the map.
    Record* filled = record.get();
    // When a Type occurs twice, the later Protocol replaces the earlier record as a whole; the two
    // are not merged.
    map[CVkDataLoader::GetAttribute(protocol, "Type")] = std::move(record);
    for (pugi::xml_node child : protocol.children())
      if (child.type() == pugi::node_element) ReadChild(child, *filled, compact);
  }
  return true;
}

// Leaves the nesting level it entered.
class NestingScope {
 public:
  // The limit is tested before counting. With a limit of 3, a scope opened at depth 2 enters and
  // makes it 3; the next one is refused and leaves it at 3.
  NestingScope(int& depth, int limit) : depth_(depth), entered_(depth < limit) {
    if (entered_) ++depth_;
  }
  ~NestingScope() {
    // A refused scope never counted itself, so lowering the depth here would take away a level
    // that an enclosing scope still holds.
    if (entered_) --depth_;
  }
  // A copy would lower the depth a second time for one entry.
  NestingScope(const NestingScope&) = delete;
  NestingScope& operator=(const NestingScope&) = delete;
  bool Entered() const { return entered_; }

 private:
  // Refers to the loader's own counter, so the level is given back on early returns and exceptions
  // too.
  int& depth_;
  bool entered_;
};

}  // namespace

CVkBDXPaneLoader::CVkBDXPaneLoader() = default;

CVkBDXPaneLoader::~CVkBDXPaneLoader() = default;

uint32_t CVkBDXPaneLoader::GetControlType(std::string_view name) { return BDXControlTypeFromName(name); }

// Only "NULL", in any letter case, turns the line off; an empty text gives 1.
uint32_t CVkBDXPaneLoader::GetLineStyle(std::string_view text) { return platform::EqualsNoCase(text, "NULL") ? 0 : 1; }

// Only an empty text keeps the current alignment. Any other word that isn't CENTER or RIGHT gives
// 0, even when the current value was 2.
uint32_t CVkBDXPaneLoader::GetAlignment(std::string_view text, uint32_t current) {
  if (text.empty()) return current;
  if (platform::EqualsNoCase(text, "CENTER")) return 1;
  if (platform::EqualsNoCase(text, "RIGHT")) return 2;
  return 0;
}

// Holds what an element contains directly, without a Zone element of its own: a menu's layout, a
// condition's branch or a tab page. Its callers never run ReadLayout on it, so it stays marked not
// visible whatever the element's attributes say.
std::unique_ptr<CVkBDXZone> CVkBDXPaneLoader::MakeImplicitZone() {
  auto zone = std::make_unique<CVkBDXZone>();
  zone->SetId(CreateGUID());
  zone->SetVisible(false);
  return zone;
}

// Nothing is cleared first, so the file's contents and menus are added to those already in the
// pane. A false result after the Card was found can leave the pane partly filled.
bool CVkBDXPaneLoader::LoadBDF(const std::filesystem::path& path, CVkBDXPane* pane) {
  VK_TRY
    if (pane == nullptr) return false;
    if (!Init() || !Load(path)) {
      CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "CVkBDXPaneLoader::LoadBDF: Failed to load xml file: [%s]",
                                        path.string().c_str());
      return false;
    }
    const pugi::xml_node card = SelectSingleNode("/Card");
    if (!card) return false;
    // Shared by menus and menu conditions: Menu, MenuConditionIf, Menu get 0, 1 and 2 although
    // they land in two lists. Other elements use up no number.
    uint32_t order = 0;
    for (const pugi::xml_node& child : card.children()) {
      if (IsElement(child, "Protocol")) {
        if (IsTrue(child, "Type", "WenP")) {
          // Collected in a list of its own first, so nothing reaches the pane if reading this
          // Protocol throws.
          BDXContentList contents;
          CVkBDXPaneWenLoader(child).LoadContents(contents);
          for (auto& content : contents) pane->AddContent(std::move(content));
        }
      } else if (IsElement(child, "Alias")) {
        pane->SetWenName(GetAttribute(child, "WenName"));
      } else if (IsElement(child, "MenuTree")) {
        pane->SetMenuTreeVisible(IsTrue(child, "Visible", "False") ? 0 : 1);
      } else if (IsElement(child, "Menu")) {
        auto menu = std::make_unique<CVkBDXMenu>();
        menu->SetOrder(static_cast<int32_t>(order++));
        // Taken before the move, because the unique_ptr is empty afterwards. The menu joins the
        // pane before its children are read, so it stays there even when LoadMenuChildNode gives
        // up at the nesting limit. The other menu and condition loaders follow the same pattern.
        CVkBDXMenu& filled = *menu;
        pane->AddMenu(std::move(menu));
        LoadMenuChildNode(child, *pane, filled);
      } else if (IsElement(child, "MenuConditionIf")) {
        auto condition = std::make_unique<CVkMenuCondition>();
        condition->SetOrder(order++);
        CVkMenuCondition& filled = *condition;
        pane->AddMenuCondition(std::move(condition));
        LoadMenuConditionChildNode(child, *pane, filled);
      }
    }
    // Binds controls and conditions to contents, so it has to wait until the contents and the
    // whole tree are in place, wherever they stood in the file. BuildConditionMap likewise needs
    // all menu conditions to be present.
    pane->AdjustControl();
    pane->BuildConditionMap();
    return true;
  VK_CATCH_RETURN_IN(kLogSource, "CVkBDXPaneLoader::LoadBDF()", false)
}

void CVkBDXPaneLoader::LoadMenuChildNode(const pugi::xml_node& node, CVkBDXPane& pane, CVkBDXMenu& menu) {
  VK_TRY
    const NestingScope nesting(m_nNesting, kMaxNesting);
    // Past the limit the menu keeps just its order number: no text, zones or submenus.
    if (!nesting.Entered()) return;
    LoadMenuAttribute(node, menu);
    LoadMenuAssociatedAlarm(node, menu);
    auto root = MakeImplicitZone();
    CVkBDXZone& rootZone = *root;
    menu.AddZone(std::move(root));
    // Walks the same children as the loop below, but the element names they accept don't overlap,
    // so no child is read twice. Their order counters are separate as well. The zone takes a
    // nesting level of its own: from depth 0 the menu makes it 1 and this call 2, and it is back
    // at 1 before the submenus are read.
    LoadZone(node, rootZone, pane, menu);
    uint32_t order = 0;
    for (const pugi::xml_node& child : node.children()) {
      if (IsElement(child, "Menu")) {
        auto sub = std::make_unique<CVkBDXMenu>();
        sub->SetOrder(static_cast<int32_t>(order++));
        CVkBDXMenu& filled = *sub;
        menu.AddMenu(std::move(sub));
        LoadMenuChildNode(child, pane, filled);
      } else if (IsElement(child, "MenuConditionIf")) {
        auto condition = std::make_unique<CVkMenuCondition>();
        condition->SetOrder(order++);
        CVkMenuCondition& filled = *condition;
        menu.AddMenuCondition(std::move(condition));
        LoadMenuConditionChildNode(child, pane, filled);
      }
    }
  VK_CATCH_VOID_IN(kLogSource, "CVkBDXPaneLoader::LoadMenuChildNode()")
}

void CVkBDXPaneLoader::LoadMenuAttribute(const pugi::xml_node& node, CVkBDXMenu& menu) {
  VK_TRY
    menu.SetText(GetAttribute(node, "Name"));
    menu.SetAuthLevel(GetAttribute(node, "AuthLevel"));
  VK_CATCH_VOID_IN(kLogSource, "CVkBDXPaneLoader::LoadMenuAttribute()")
}

void CVkBDXPaneLoader::LoadMenuAssociatedAlarm(const pugi::xml_node& node, CVkBDXMenu& menu) {
  VK_TRY
    const pugi::xml_node alarms = node.child("AssociatedAlarm");
    // Without an AssociatedAlarm element the node is null, and pugixml gives a null node an empty
    // range, so no alarm is added.
    for (const pugi::xml_node& id : alarms.children("AlarmID")) menu.AddAssociatedAlarm(TextContent(id));
  VK_CATCH_VOID_IN(kLogSource, "CVkBDXPaneLoader::LoadMenuAssociatedAlarm()")
}

void CVkBDXPaneLoader::LoadMenuConditionChildNode(const pugi::xml_node& node, CVkBDXPane& pane,
                                                  CVkMenuCondition& condition) {
  VK_TRY
    const NestingScope nesting(m_nNesting, kMaxNesting);
    // The caller has already attached this condition, so past the limit it remains in the tree
    // without name, test, value or branches.
    if (!nesting.Entered()) return;
    condition.SetPName(GetAttribute(node, "pName"));
    condition.SetCondition(GetAttribute(node, "Condition"));
    condition.SetValue(GetAttribute(node, "Value"));
    // One counter for the direct children, one for each else element's.
    uint32_t ifOrder = 0;
    // The direct children form the if branch; there is no element around them. For Menu,
    // MenuConditionElse with one Menu, Menu, the if menus get 0 and 1 and the else menu gets 0,
    // since the else element takes no number from ifOrder.
    for (const pugi::xml_node& child : node.children()) {
      if (IsElement(child, "Menu")) {
        auto menu = std::make_unique<CVkBDXMenu>();
        menu->SetOrder(static_cast<int32_t>(ifOrder++));
        CVkBDXMenu& filled = *menu;
        condition.AddIfMenu(std::move(menu));
        LoadMenuChildNode(child, pane, filled);
      } else if (IsElement(child, "MenuConditionIf")) {
        auto sub = std::make_unique<CVkMenuCondition>();
        sub->SetOrder(ifOrder++);
        CVkMenuCondition& filled = *sub;
        condition.AddIfCondition(std::move(sub));
        LoadMenuConditionChildNode(child, pane, filled);
      } else if (IsElement(child, "MenuConditionElse")) {
        uint32_t elseOrder = 0;
        // The else element opens no nesting level itself; the menus and conditions inside it do so
        // in their own loaders.
        for (const pugi::xml_node& branch : child.children()) {
          if (IsElement(branch, "Menu")) {
            auto menu = std::make_unique<CVkBDXMenu>();
            menu->SetOrder(static_cast<int32_t>(elseOrder++));
            CVkBDXMenu& filled = *menu;
            condition.AddElseMenu(std::move(menu));
            LoadMenuChildNode(branch, pane, filled);
          } else if (IsElement(branch, "MenuConditionIf")) {
            auto sub = std::make_unique<CVkMenuCondition>();
            sub->SetOrder(elseOrder++);
            CVkMenuCondition& filled = *sub;
            condition.AddElseCondition(std::move(sub));
            LoadMenuConditionChildNode(branch, pane, filled);
          }
        }
      }
    }
  VK_CATCH_VOID_IN(kLogSource, "CVkBDXPaneLoader::LoadMenuConditionChildNode()")
}

// Fills a zone that the caller owns, and is the shared core for menus, zones, condition branches
// and tab pages. It returns false when the nesting limit is reached or an exception is caught;
// elements it doesn't know are passed over.
bool CVkBDXPaneLoader::LoadZone(const pugi::xml_node& node, CVkBDXZone& zone, CVkBDXPane& pane, CVkBDXMenu& menu,
                                bool tabsAllowed) {
  VK_TRY
    const NestingScope nesting(m_nNesting, kMaxNesting);
    if (!nesting.Entered()) return false;
    uint32_t order = 0;
    for (const pugi::xml_node& child : node.children()) {
      if (IsElement(child, "Zone")) {
        std::unique_ptr<CVkBDXZone> sub;
        // A child that fails is dropped before the counter moves, so the numbers stay dense: a
        // good zone, a failed zone and a control get 0, none and 1.
        if (!CreateZone(child, pane, menu, sub)) continue;
        sub->SetOrder(order++);
        zone.AddZone(std::move(sub));
      } else if (IsElement(child, "ConditionIf")) {
        std::unique_ptr<CVkConditionDefine> condition;
        if (!LoadCondition(child, pane, menu, condition)) continue;
        condition->SetOrder(order++);
        zone.AddCondition(std::move(condition));
      } else if (tabsAllowed && IsElement(child, "TabControl")) {
        std::unique_ptr<CVkBDXTab> tab;
        if (!LoadTab(child, pane, menu, tab)) continue;
        tab->SetOrder(order++);
        zone.AddTab(std::move(tab));
      } else if (IsElement(child, "UControl")) {
        std::unique_ptr<CVkControlDefine> control;
        if (!LoadControl(child, control)) continue;
        control->SetOrder(order++);
        zone.AddControl(std::move(control));
      }
    }
    return true;
  VK_CATCH_RETURN_IN(kLogSource, "CVkBDXPaneLoader::LoadZone()", false)
}

bool CVkBDXPaneLoader::CreateZone(const pugi::xml_node& node, CVkBDXPane& pane, CVkBDXMenu& menu,
                                  std::unique_ptr<CVkBDXZone>& zone) {
  VK_TRY
    auto made = std::make_unique<CVkBDXZone>(GetAttribute(node, "Name"));
    made->SetId(CreateGUID());
    // A zone whose contents can't be read is discarded whole, and the caller's pointer stays
    // untouched. The implicit zones differ: their callers ignore this result and keep the zone as
    // it is.
    if (!LoadZone(node, *made, pane, menu)) return false;
    ReadLayout(node, *made);
    zone = std::move(made);
    return true;
  VK_CATCH_RETURN_IN(kLogSource, "CVkBDXPaneLoader::CreateZone()", false)
}

bool CVkBDXPaneLoader::LoadCondition(const pugi::xml_node& node, CVkBDXPane& pane, CVkBDXMenu& menu,
                                     std::unique_ptr<CVkConditionDefine>& condition) {
  VK_TRY
    auto made = std::make_unique<CVkConditionDefine>();
    made->SetPName(GetAttribute(node, "pName"));
    made->SetCondition(GetAttribute(node, "Condition"));
    made->SetValue(GetAttribute(node, "Value"));
    // Only parameters read before the menus are known here.
    CVkBDXContent* content = nullptr;
    // Records the code on the menu that encloses the condition, however deep in zones the
    // condition sits. The lookup reads the pane's contents as loaded so far, so a Protocol element
    // placed after the menu comes too late for it.
    if (FindContentByParameter(pane.GetContents(), made->GetPName(), content))
      menu.AddConditionPara(content->GetWenName());
    auto ifZone = MakeImplicitZone();
    // Reads the condition element itself, since the if branch has no element around it. LoadZone
    // passes over ConditionElse, which the loop below picks up.
    LoadZone(node, *ifZone, pane, menu, false);
    made->SetIfZone(std::move(ifZone));
    for (const pugi::xml_node& child : node.children()) {
      if (!IsElement(child, "ConditionElse")) continue;
      // Made only when a ConditionElse is present; without one no else zone is set.
      auto elseZone = MakeImplicitZone();
      LoadZone(child, *elseZone, pane, menu, false);
      made->SetElseZone(std::move(elseZone));
    }
    condition = std::move(made);
    return true;
  VK_CATCH_RETURN_IN(kLogSource, "CVkBDXPaneLoader::LoadCondition()", false)
}

bool CVkBDXPaneLoader::LoadTab(const pugi::xml_node& node, CVkBDXPane& pane, CVkBDXMenu& menu,
                               std::unique_ptr<CVkBDXTab>& tab) {
  VK_TRY
    auto made = std::make_unique<CVkBDXTab>();
    made->SetId(CreateGUID());
    ReadLayout(node, *made);
    for (const pugi::xml_node& child : node.children("TabPage")) {
      std::unique_ptr<CVkBDXTabPage> page;
      // A page that fails is left out and the remaining pages are still read, so a tab can end up
      // with fewer pages than the file lists, or none.
      if (LoadTablePage(child, pane, menu, page)) made->AddPage(std::move(page));
    }
    tab = std::move(made);
    return true;
  VK_CATCH_RETURN_IN(kLogSource, "CVkBDXPaneLoader::LoadTab()", false)
}

bool CVkBDXPaneLoader::LoadTablePage(const pugi::xml_node& node, CVkBDXPane& pane, CVkBDXMenu& menu,
                                     std::unique_ptr<CVkBDXTabPage>& page) {
  VK_TRY
    auto made = std::make_unique<CVkBDXTabPage>(GetAttribute(node, "Name"));
    auto zone = MakeImplicitZone();
    // The page owns the zone from the next line on, and this reference is what fills it. The
    // result of LoadZone isn't checked, so past the nesting limit the page is still added, with an
    // empty zone.
    CVkBDXZone& filled = *zone;
    made->AddZone(std::move(zone));
    LoadZone(node, filled, pane, menu);
    page = std::move(made);
    return true;
  VK_CATCH_RETURN_IN(kLogSource, "CVkBDXPaneLoader::LoadTablePage()", false)
}

bool CVkBDXPaneLoader::LoadControl(const pugi::xml_node& node, std::unique_ptr<CVkControlDefine>& control) {
  VK_TRY
    const uint32_t type = GetControlType(GetAttribute(node, "Type"));
    std::unique_ptr<CVkControlDefine> made;
    switch (type) {
      case BDX_CONTROL_STATIC: {
        auto text = std::make_unique<CVkStringDefine>();
        text->SetText(GetAttribute(node, "Text"));
        made = std::move(text);
        break;
      }
      case BDX_CONTROL_VKMETER:
      case BDX_CONTROL_VKBARMETER: {
        auto meter = std::make_unique<CVkMultiParaDefine>();
        // A meter can show several parameters, one for each Parameter child. The pName on the
        // control element itself is still read below.
        for (const pugi::xml_node& parameter : node.children("Parameter"))
          meter->AddParameter(GetAttribute(parameter, "pName"));
        made = std::move(meter);
        break;
      }
      case BDX_CONTROL_BUTTON: {
        auto button = std::make_unique<CVkButtonDefine>();
        button->SetClickConfirm(IsTrue(node, "ClickConfirm", "True"));
        button->SetConfirmMsg(GetAttribute(node, "ConfirmMsg"));
        made = std::move(button);
        break;
      }
      case BDX_CONTROL_PICTURE: {
        auto picture = std::make_unique<CVkPictureDefine>();
        picture->SetPicName(GetAttribute(node, "PicName"));
        made = std::move(picture);
        break;
      }
      // Types without extra attributes, and names that GetControlType maps to no case above,
      // become a plain control that still carries its type number.
      default:
        made = std::make_unique<CVkControlDefine>();
        break;
    }
    made->SetType(type);
    made->SetControlID(CreateGUID());
    made->SetPName(GetAttribute(node, "pName"));
    made->SetLabel(GetAttribute(node, "Label"));
    made->SetEditable(IsTrue(node, "ReadOnly", "True") ? 0 : 1);
    made->SetWidth(platform::ReadInt(GetAttribute(node, "Width")));
    made->SetHeight(platform::ReadInt(GetAttribute(node, "Height")));
    made->SetBorder(GetLineStyle(GetAttribute(node, "Border")));
    // Passes the alignment the new object was built with, so a missing attribute keeps that
    // default.
    made->SetAlignment(GetAlignment(GetAttribute(node, "Alignment"), made->GetAlignment()));
    made->SetVertical(IsTrue(node, "Orientation", "Vertical") ? 1 : 0);
    control = std::move(made);
    return true;
  VK_CATCH_RETURN_IN(kLogSource, "CVkBDXPaneLoader::LoadControl()", false)
}

// The map's record type makes LoadCapabilities fill the full layout. If an exception interrupts
// it, protocols read before that point remain in the map.
bool CVkBDXPaneLoader::LoadSysCtrlCfgBDF(const std::filesystem::path& path, SysCtrlCfgMap& map) {
  VK_TRY
    return LoadCapabilities(*this, path, map, "CVkBDXPaneLoader::LoadSysCtrlCfgBDF");
  VK_CATCH_RETURN_IN(kLogSource, "CVkBDXPaneLoader::LoadSysCtrlCfgBDF()", false)
}

// Same reading with the compact layout: sections that exist only in the full record are skipped.
bool CVkBDXPaneLoader::LoadSSSCCtrlCfgBDF(const std::filesystem::path& path, SSSCCtrlCfgMap& map) {
  VK_TRY
    return LoadCapabilities(*this, path, map, "CVkBDXPaneLoader::LoadSSSCCtrlCfgBDF");
  VK_CATCH_RETURN_IN(kLogSource, "CVkBDXPaneLoader::LoadSSSCCtrlCfgBDF()", false)
}

// The loader lives just for this call. The records outlast it because the map owns them.
bool LoadSysCtrlCfgBDF(const std::filesystem::path& path, SysCtrlCfgMap& map) {
  return CVkBDXPaneLoader().LoadSysCtrlCfgBDF(path, map);
}

bool LoadSSSCCtrlCfgBDF(const std::filesystem::path& path, SSSCCtrlCfgMap& map) {
  return CVkBDXPaneLoader().LoadSSSCCtrlCfgBDF(path, map);
}

}  // namespace VkBDXData
