#pragma once
// The change items that the source and destination editor hosts hand to the
// online-update pane: one item per hook call, the changed attributes marked.
// Pane is the interface whose online-update pane takes the item; a new
// source or destination is entitychanges::QueueAdd.
#include <QString>
#include <string>

#include "corvane/controls/LevelChanges.h"
#include "corvane/model/P2ConfigRecords.h"
#include "vorlign/controls/SCConfigControl.h"
#include "vorlign/controls/SCEntityChanges.h"
#include "vorlign/onlineupdate/OnlineUpdateLevelValuesItem.h"

namespace VkControl::srcdesitems {

// Attributes of the source and destination items.
inline constexpr size_t kLongName = 0;   // the record's name
inline constexpr size_t kPanelName = 1;  // nickname
inline constexpr size_t kName = 2;       // English name
inline constexpr size_t kNumber = 3;     // order number
inline constexpr size_t kFirstLevel = 4;

inline int OldValue(const LEVEL_INPUT_CHANGE& c) { return c.oldInput; }
inline int NewValue(const LEVEL_INPUT_CHANGE& c) { return c.newInput; }
inline int OldValue(const LEVEL_OUTPUT_CHANGE& c) { return c.oldOutput; }
inline int NewValue(const LEVEL_OUTPUT_CHANGE& c) { return c.newOutput; }

template <class Item, class Pane = CSCConfigControl, class Record>
void UpdateText(const Pane& pane, Record* record, size_t attribute, const QString& oldText, const QString& newText) {
  std::string OnlineUpdateSrcDesValues::*field = attribute == kLongName    ? &OnlineUpdateSrcDesValues::longName
                                                 : attribute == kPanelName ? &OnlineUpdateSrcDesValues::panelName
                                                                           : &OnlineUpdateSrcDesValues::name;
  entitychanges::QueueText<Item, Pane>(pane, record, attribute, field, oldText, newText);
}

template <class Item, class Pane = CSCConfigControl, class Record>
void UpdateOrder(const Pane& pane, Record* record, int oldNumber, int newNumber) {
  entitychanges::QueueNumber<Item, Pane>(pane, record, kNumber, &OnlineUpdateSrcDesValues::number, oldNumber,
                                         newNumber);
}

// One item for all level changes of a call; nothing for none, nor when no
// level of the changes is one of the item's.
template <class Item, class Pane = CSCConfigControl, class Record, class Changes>
void UpdateLevels(const Pane& pane, Record* record, const Changes& changes) {
  entitychanges::QueueUpdate<Item, Pane>(pane, record, [&](Item& item) {
    bool marked = false;
    for (const auto& change : changes) {
      const auto level = static_cast<size_t>(change.levelIndex);
      // The editors pass level indexes of the record only; guard anyway, at
      // the item's own level count.
      if (level >= item.changed.size() - kFirstLevel) continue;
      item.changed[kFirstLevel + level] = 1;
      item.oldValues.levels[level] = OldValue(change);
      item.newValues.levels[level] = NewValue(change);
      item.levelNames[static_cast<uint16_t>(level)] = change.levelName.toStdString();
      marked = true;
    }
    return marked;
  });
}

}  // namespace VkControl::srcdesitems
