#pragma once
// What the four include-list editors (level lists, source, destination and
// salvo include lists) differ in, held as data: their templates and texts,
// control ids, record layouts, items, default names and the model's
// operations of their kind. The editors' one implementation reads a row.
#include <QString>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CSCCommonCfg;

namespace VkControl {

// An item a list may hold: its id (the UNDO entry's is 0xFFFF) and the
// display name the grids show.
struct IncludeListItem {
  uint16_t id = 0;
  QString name;
};

// A stored list as the list control shows it.
struct IncludeListRow {
  uint16_t id = 0;
  QString name;
};

inline constexpr uint16_t kIncludeListUndoKey = 0xFFFF;
inline constexpr uint16_t kIncludeListUndoInList = 0x8000;
// Every list record: id (u16) at 0, name (32 bytes) at 2.
inline constexpr size_t kIncludeListNameOffset = 2;
inline constexpr size_t kIncludeListNameWidth = 32;

struct IncludeListFamily {
  const char* className;
  // Template: id and size in dialog units.
  unsigned templateId;
  int width, height;
  // Control ids in the template's order.
  int nameField, listGrid, moveOut, moveIn, availableGrid, nameLabel, listsGroup, listCtrl, infoGroup, addButton, note,
      deleteButton;
  // Texts.
  const char* listPlaceholder;
  const char* availablePlaceholder;
  const char* listCaption;
  const char* availableCaption;
  const char* columnHeader;
  const char* nameLabelText;
  const char* listsGroupText;
  const char* infoGroupText;
  const char* defaultName;  // with one %d
  const char* onlineDeleteText;
  int columnWidth;
  uint32_t kindBit;   // the include-list entity of IsCanUpdate
  bool grantsByKind;  // enables by IsCanUpdate (else always)
  // Record: size, flags (one byte per item id from 1), the UNDO word.
  size_t recordSize;
  size_t flagOffset;
  size_t flagCount;
  int undoOffset;  // -1: none
  // The model's operations of the kind, over a record's bytes.
  int (*maxLists)(const CSCCommonCfg& cfg);
  std::vector<IncludeListRow> (*lists)(CSCCommonCfg& cfg);
  bool (*newId)(CSCCommonCfg& cfg, uint16_t& id);
  bool (*byName)(CSCCommonCfg& cfg, const QString& name, uint8_t* out);
  bool (*store)(CSCCommonCfg& cfg, const uint8_t* record);
  void (*remove)(CSCCommonCfg& cfg, uint16_t id);
  // Items: the row count of both grids, the items in the model's order (the
  // salvo kind's UNDO entry last when asked), an item's id by display name
  // (0 when none).
  long (*rowCount)(CSCCommonCfg& cfg);
  std::vector<IncludeListItem> (*items)(CSCCommonCfg& cfg, bool withUndo);
  uint16_t (*findItem)(CSCCommonCfg& cfg, const QString& name);
};

extern const IncludeListFamily kLevelListFamily;
extern const IncludeListFamily kSrcListFamily;
extern const IncludeListFamily kDestListFamily;
extern const IncludeListFamily kSlvListFamily;

}  // namespace VkControl
