#pragma once
// The change items that the include-list editor hosts hand to the
// online-update pane: a renamed list, moved members (one item for all of
// one move, nothing for none), the salvo include list's UNDO word, and a new
// list. Pane is the interface whose online-update pane takes the item.
#include <QString>
#include <vector>

#include "vorlign/controls/SCConfigControl.h"

namespace VkControl::includelistitems {

template <class Item, class Pane = CSCConfigControl, class Record>
void UpdateName(const Record* list, const QString& oldName, const QString& newName) {
  Item item;
  item.InitUpdateItem(list);
  item.nameChanged = 1;
  item.oldValues.name = oldName.toStdString();
  item.newValues.name = newName.toStdString();
  Pane::AddOnlineUpdateItem(item);
}

template <class Item, class Pane = CSCConfigControl, class Record, class Change>
void UpdateMembers(const Record* list, const std::vector<Change>& changes) {
  if (changes.empty()) return;
  Item item;
  item.InitUpdateItem(list);
  for (const Change& c : changes)
    item.SetMember(static_cast<size_t>(c.index), c.oldValue, c.newValue, c.name.toStdString());
  Pane::AddOnlineUpdateItem(item);
}

template <class Item, class Pane = CSCConfigControl, class Record>
void UpdateUndo(const Record* list, int oldWord, int newWord) {
  Item item;
  item.InitUpdateItem(list);
  item.undoChanged = 1;
  item.oldValues.undo = oldWord;
  item.newValues.undo = newWord;
  Pane::AddOnlineUpdateItem(item);
}

template <class Item, class Pane = CSCConfigControl, class Record>
void Add(const Record* list) {
  Item item;
  item.InitAddItem(list);
  Pane::AddOnlineUpdateItem(item);
}

}  // namespace VkControl::includelistitems
