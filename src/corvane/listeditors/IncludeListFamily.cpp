/*
 * Ties the four include-list kinds to the model, so that one editor implementation can serve them
 * all. The templates take CSCCommonCfg member functions as arguments and turn them into plain
 * functions with the signatures the family table asks for; list records cross that boundary as raw
 * bytes. An editor picks a row, asks it for lists, items and ids, and hands an edited record back
 * through the row's store function. The rows are filled by position, so their values must follow
 * the field order of IncludeListFamily exactly. No state is kept here: the functions work on the
 * configuration passed in.
 */
#include "corvane/listeditors/IncludeListFamily.h"

#include <cstring>

#include "corvane/controls/CorvaneStrings.h"
#include "corvane/model/CfgFieldText.h"
#include "corvane/model/SCCommonCfg.h"
#include "corvane/controls/SCCfgDlg.h"

namespace VkControl {

// File-local helpers, named after the file for unity builds.
namespace includelistfamily {

QString IncludeListText(const std::string& utf8) { return QString::fromStdString(utf8); }

// Null entries in the model's array are skipped, so a row's position in the result need not match
// its place in the model; the id is what identifies the list later.
template <class R, CfgRecordArray<R>& (CSCCommonCfg::*Lists)()>
std::vector<IncludeListRow> ListRowsOf(CSCCommonCfg& cfg) {
  std::vector<IncludeListRow> rows;
  for (const auto& r : (cfg.*Lists)())
    if (r) rows.push_back({r->id, IncludeListText(corvane::cfgtext::Text(r->name))});
  return rows;
}

// On success the whole record is copied to out, which must have room for the family's recordSize
// bytes. When the model finds no such name, out is left as it was.
template <class R, int (CSCCommonCfg::*ByName)(const std::string&, R*)>
bool ListByName(CSCCommonCfg& cfg, const QString& name, uint8_t* out) {
  R found;
  // The record is cleared as raw bytes, padding included, so that whatever the lookup does not
  // fill reaches the caller as zero and not as stack leftovers.
  std::memset(static_cast<void*>(&found), 0, sizeof found);
  if (!(cfg.*ByName)(name.toStdString(), &found)) return false;
  std::memcpy(out, &found, sizeof found);
  return true;
}

// The caller's bytes go into a real record first, because a plain byte buffer need not be aligned
// for R and the model takes a non-const pointer. If the model changes the copy, the caller's
// buffer does not see it. The buffer must hold at least sizeof(R) bytes.
template <class R, int (CSCCommonCfg::*Set)(R*)>
bool StoreList(CSCCommonCfg& cfg, const uint8_t* record) {
  R copy;
  std::memcpy(static_cast<void*>(&copy), record, sizeof copy);
  return (cfg.*Set)(&copy) != 0;
}

// The id comes back through the reference; the result says whether the model reported success, so
// check it before using the id.
template <int (CSCCommonCfg::*NewId)(uint16_t&)>
bool NewListId(CSCCommonCfg& cfg, uint16_t& id) {
  return (cfg.*NewId)(id) != 0;
}

template <int (CSCCommonCfg::*Delete)(uint16_t)>
void DeleteList(CSCCommonCfg& cfg, uint16_t id) {
  (cfg.*Delete)(id);
}

template <int (CSCCommonCfg::*Max)() const>
int MaxLists(const CSCCommonCfg& cfg) {
  return (cfg.*Max)();
}

// Only these two variants are left without reentries. A newly added variant would get them unless
// it is named here.
bool OffersReentries(const CSCCommonCfg& cfg) {
  const auto v = cfg.GetConfigureVersion();
  return v != SC_CONFIGURE_TARVO && v != SC_CONFIGURE_MELKO;
}

// --- items of each kind ---

std::vector<IncludeListItem> LevelItems(CSCCommonCfg& cfg, bool) {
  // The unnamed flag is the table's withUndo, which has no meaning for levels.
  std::vector<IncludeListItem> items;
  p2_com_level_data level{};
  // The walk refills the same record at each step, so the id and name are copied out before moving
  // on. A zero result ends it, and a configuration without levels gives an empty vector.
  for (int ok = cfg.Get_First_Level_Data(&level); ok; ok = cfg.Get_Next_Level_Data(&level))
    items.push_back({level.id, IncludeListText(corvane::cfgtext::Text(level.nickName))});
  return items;
}

// Records of the kind, then (unless the variant has none) the reentries
// under their source or destination id.
template <class R, CfgRecordArray<R>& (CSCCommonCfg::*Records)(), uint16_t p2_com_reentry_data::*Key>
std::vector<IncludeListItem> RecordAndReentryItems(CSCCommonCfg& cfg, bool) {
  // Key decides which of a reentry's two ids is used. A reentry with srcId 300 and destId 210 is
  // item 300 for the source lists, with its flag at index 299, and item 210 for the destination
  // lists, with its flag at index 209.
  std::vector<IncludeListItem> items;
  for (const auto& r : (cfg.*Records)())
    if (r) items.push_back({r->id, IncludeListText(corvane::cfgtext::Text(r->engName))});
  if (OffersReentries(cfg))
    for (const auto& r : cfg.GetReentriesInfo())
      if (r) items.push_back({(*r).*Key, IncludeListText(corvane::cfgtext::Text(r->engName))});
  return items;
}

std::vector<IncludeListItem> SalvoItems(CSCCommonCfg& cfg, bool withUndo) {
  std::vector<IncludeListItem> items;
  for (const auto& g : cfg.GetSvgInfo())
    if (g) items.push_back({g->id, IncludeListText(corvane::cfgtext::Text(g->engName))});
  // UNDO has no byte among the flags: its key 0xFFFF is a marker and not an item id, and its state
  // has its own word at undoOffset. Code that turns ids into flag indexes must handle it first.
  if (withUndo) {
    const std::string_view undo = CorvaneString(IDS_UNDO);
    // The length is passed along because a string_view need not end with a null character.
    items.push_back({kIncludeListUndoKey, QString::fromUtf8(undo.data(), static_cast<qsizetype>(undo.size()))});
  }
  return items;
}

long LevelRows(CSCCommonCfg& cfg) { return cfg.GetMaxLevelCount(); }
// This sizes the grids and does not count items: null entries are not filtered out, and reentries
// are added even for the variants that offer none. It can therefore exceed what the item function
// returns.
long SourceRows(CSCCommonCfg& cfg) {
  return static_cast<long>(cfg.GetSourcesInfo().size() + cfg.GetReentriesInfo().size());
}
long DestRows(CSCCommonCfg& cfg) {
  return static_cast<long>(cfg.GetDestinationsInfo().size() + cfg.GetReentriesInfo().size());
}
// The extra row is for the UNDO entry and is there whether or not the entry is asked for: 12
// groups give 13 rows.
long SalvoRows(CSCCommonCfg& cfg) { return cfg.Config_GetSVGrpCount() + 1; }

// Levels are looked up by nickname in the ANSI form, so Qt's text is converted first. The other
// three lookups pass the UTF-8 text on as it is.
uint16_t FindLevel(CSCCommonCfg& cfg, const QString& name) {
  const std::string ansi = corvane::cfgtext::ToAnsi(name.toStdString());
  return cfg.Config_Get_LevelID_ByNickName(ansi.c_str());
}
uint16_t FindSource(CSCCommonCfg& cfg, const QString& name) {
  return cfg.Config_Get_SrcReentryId_ByEngName(name.toStdString());
}
uint16_t FindDest(CSCCommonCfg& cfg, const QString& name) {
  return cfg.Config_Get_DestReentryId_ByEngName(name.toStdString());
}
uint16_t FindSalvo(CSCCommonCfg& cfg, const QString& name) {
  return cfg.Config_Get_SalvoGrpID_ByEngName(name.toStdString());
}

}  // namespace includelistfamily

// The rows of the family table, one field group a line.
// clang-format off
const IncludeListFamily kLevelListFamily = {
    "CDlgLevelListEditor", 813, 462, 248,
    1227, 1068, 1173, 1174, 1162, -1, 2198, 1225, 2196, 1226, 1305, 1229,
    "Level List", "Available Levels", "Level List", "Available Levels", "Level List Name", "Level List Name  *",
    "Level Include Lists", "Information", "LList%d", "Cannot delete level list data in online mode.",
    120, SCCFG_LEVEL_INCLUDE, false,
    sizeof(p2_com_level_list_data), offsetof(p2_com_level_list_data, flags), P2_MAX_LEVELS, -1,
    &includelistfamily::MaxLists<&CSCCommonCfg::GetMaxLevelListCount>,
    &includelistfamily::ListRowsOf<p2_com_level_list_data, &CSCCommonCfg::GetLevListsInfo>,
    &includelistfamily::NewListId<&CSCCommonCfg::Config_Get_NewLevelListID>,
    &includelistfamily::ListByName<p2_com_level_list_data, &CSCCommonCfg::Config_Get_LevelList_ByName>,
    &includelistfamily::StoreList<p2_com_level_list_data, &CSCCommonCfg::Config_Set_LevelListData>,
    &includelistfamily::DeleteList<&CSCCommonCfg::Config_Delete_LevelList>,
    &includelistfamily::LevelRows, &includelistfamily::LevelItems, &includelistfamily::FindLevel,
};

// The flags hold one byte per id from 1, so P2_MAX_SOURCES is the highest id a list can hold,
// whether it belongs to a source or to a reentry. The -1 says that the record has no UNDO word.
const IncludeListFamily kSrcListFamily = {
    "CDlgSrcListEditor", 814, 482, 277,
    1172, 1170, 1173, 1174, 1175, 1171, 2199, 1240, 2196, 1242, 1305, 1244,
    "Source List", "Available Sources", "Source List", "Available Sources", "Source Include List Name",
    "Source List Name  *", "Source Include Lists", "Information", "SList%d",
    "Cannot delete source include list data in online mode.",
    140, SCCFG_SOURCE_INCLUDE, true,
    sizeof(p2_com_source_inc_list_data), offsetof(p2_com_source_inc_list_data, flags), P2_MAX_SOURCES, -1,
    &includelistfamily::MaxLists<&CSCCommonCfg::GetMaxSrcIncludeListCount>,
    &includelistfamily::ListRowsOf<p2_com_source_inc_list_data, &CSCCommonCfg::GetSrcIncListsInfo>,
    &includelistfamily::NewListId<&CSCCommonCfg::Config_Get_NewSrcIncListID>,
    &includelistfamily::ListByName<p2_com_source_inc_list_data, &CSCCommonCfg::Config_Get_SrcIncList_ByName>,
    &includelistfamily::StoreList<p2_com_source_inc_list_data, &CSCCommonCfg::Config_Set_SrcIncListData>,
    &includelistfamily::DeleteList<&CSCCommonCfg::Config_Delete_SrcIncList>,
    &includelistfamily::SourceRows,
    &includelistfamily::RecordAndReentryItems<p2_com_source_data, &CSCCommonCfg::GetSourcesInfo, &p2_com_reentry_data::srcId>,
    &includelistfamily::FindSource,
};

// Source and destination functions have the same pointer types, so the compiler does not notice if
// they are mixed up. The record type must be the same in recordSize, flagOffset, the by-name
// lookup and the store function, since those copy whole records by size.
const IncludeListFamily kDestListFamily = {
    "CDlgDestListEditor", 815, 480, 269,
    1172, 1169, 1173, 1174, 1176, 1171, 2200, 1243, 2196, 1245, 1305, 1247,
    "Destination List", "Available Destinations", "Destination List", "Available Dests.",
    "Destination Include List Name", "Destination List Name  *", "Destination Include Lists",
    "Destination Include Lists", "DList%d", "Can not delete destination include list data in online mode.",
    140, SCCFG_DEST_INCLUDE, true,
    sizeof(p2_com_dest_inc_list_data), offsetof(p2_com_dest_inc_list_data, flags), P2_MAX_DESTINATIONS, -1,
    &includelistfamily::MaxLists<&CSCCommonCfg::GetMaxDestIncludeListCount>,
    &includelistfamily::ListRowsOf<p2_com_dest_inc_list_data, &CSCCommonCfg::GetDestIncListsInfo>,
    &includelistfamily::NewListId<&CSCCommonCfg::Config_Get_NewDestIncListID>,
    &includelistfamily::ListByName<p2_com_dest_inc_list_data, &CSCCommonCfg::Config_Get_DestIncList_ByName>,
    &includelistfamily::StoreList<p2_com_dest_inc_list_data, &CSCCommonCfg::Config_Set_DestIncListData>,
    &includelistfamily::DeleteList<&CSCCommonCfg::Config_Delete_DestIncList>,
    &includelistfamily::DestRows,
    &includelistfamily::RecordAndReentryItems<p2_com_destination_data, &CSCCommonCfg::GetDestinationsInfo, &p2_com_reentry_data::destId>,
    &includelistfamily::FindDest,
};

// This is the one row with an UNDO word. The offset is cast to int because the field is signed, to
// leave room for -1 as "none".
const IncludeListFamily kSlvListFamily = {
    "CDlgSlvListEditor", 816, 482, 268,
    1172, 1178, 1173, 1174, 1180, 1171, 2202, 1238, 2196, 1239, 1305, 1241,
    "Salvo List", "Available Salvos", "Salvo List", "Avail. Salvo Groups", "Salvo Include List Name",
    "Salvo List Name  *", "Salvo Include Lists", "Information", "SvLst%d",
    "Cannot delete salvo include list data in online mode.",
    140, SCCFG_SALVO_INCLUDE, true,
    sizeof(p2_salvo_inc_list_data), offsetof(p2_salvo_inc_list_data, flags), P2_MAX_SALVO_GROUPS,
    static_cast<int>(offsetof(p2_salvo_inc_list_data, value16)),
    &includelistfamily::MaxLists<&CSCCommonCfg::GetMaxSalvoIncludeListCount>,
    &includelistfamily::ListRowsOf<p2_salvo_inc_list_data, &CSCCommonCfg::GetSalvoIncListsInfo>,
    &includelistfamily::NewListId<&CSCCommonCfg::Config_Get_NewSvIncListID>,
    &includelistfamily::ListByName<p2_salvo_inc_list_data, &CSCCommonCfg::Config_Get_SvIncList_ByName>,
    &includelistfamily::StoreList<p2_salvo_inc_list_data, &CSCCommonCfg::Config_Set_SvIncListData>,
    &includelistfamily::DeleteList<&CSCCommonCfg::Config_Delete_SvIncList>,
    &includelistfamily::SalvoRows, &includelistfamily::SalvoItems, &includelistfamily::FindSalvo,
};
// clang-format on

}  // namespace VkControl
