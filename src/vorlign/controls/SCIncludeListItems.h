#pragma once
// The change items that the include-list editor hosts hand to the
// online-update pane: a renamed list, moved members (one item for all of
// one move, nothing for none), the salvo include list's UNDO word; a new
// list is entitychanges::QueueAdd. Pane is the interface whose
// online-update pane takes the item.
#include <QString>
#include <vector>

#include "vorlign/controls/SCConfigControl.h"
#include "vorlign/controls/SCEntityChanges.h"

namespace VkControl::includelistitems {

template <class Item, class Pane = CSCConfigControl, class Record>
void UpdateName(const Pane& pane, const Record* list, const QString& oldName, const QString& newName) {
  entitychanges::QueueUpdate<Item, Pane>(pane, list, [&](Item& item) {
    item.nameChanged = 1;
    item.oldValues.name = oldName.toStdString();
    item.newValues.name = newName.toStdString();
  });
}

// Nothing for no change, nor when no member of the changes is in the list.
template <class Item, class Pane = CSCConfigControl, class Record, class Change>
void UpdateMembers(const Pane& pane, const Record* list, const std::vector<Change>& changes) {
  entitychanges::QueueUpdate<Item, Pane>(pane, list, [&](Item& item) {
    bool marked = false;
    for (const Change& c : changes)
      marked = item.SetMember(static_cast<size_t>(c.index), c.oldValue, c.newValue, c.name.toStdString()) || marked;
    return marked;
  });
}

template <class Item, class Pane = CSCConfigControl, class Record>
void UpdateUndo(const Pane& pane, const Record* list, int oldWord, int newWord) {
  entitychanges::QueueUpdate<Item, Pane>(pane, list, [&](Item& item) {
    item.undoChanged = 1;
    item.oldValues.undo = oldWord;
    item.newValues.undo = newWord;
  });
}

}  // namespace VkControl::includelistitems
