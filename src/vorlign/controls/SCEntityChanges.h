#pragma once
// One Updated change item of an edited record with one attribute marked and
// its old and new values, handed to the online-update pane; or one Added
// item. What the category, reentry and tieline editor hosts share; Pane is
// the interface whose online-update pane takes the item.
#include <QString>
#include <cstddef>
#include <string>

#include "vorlign/controls/SCConfigControl.h"

namespace VkControl::entitychanges {

template <class Item, class Pane = CSCConfigControl, class Record, class Put>
void QueueUpdate(const Record& record, size_t attribute, Put put) {
  Item item;
  item.InitUpdateItem(&record);
  item.changed[attribute] = 1;
  put(item.oldValues, false);
  put(item.newValues, true);
  Pane::AddOnlineUpdateItem(item);
}

template <class Item, class Pane = CSCConfigControl, class Record, class Values>
void QueueText(const Record& record, size_t attribute, std::string Values::*field, const QString& oldText,
               const QString& newText) {
  QueueUpdate<Item, Pane>(record, attribute,
                          [&](Values& v, bool isNew) { v.*field = (isNew ? newText : oldText).toStdString(); });
}

template <class Item, class Pane = CSCConfigControl, class Record, class Values>
void QueueNumber(const Record& record, size_t attribute, int32_t Values::*field, int oldValue, int newValue) {
  QueueUpdate<Item, Pane>(record, attribute, [&](Values& v, bool isNew) { v.*field = isNew ? newValue : oldValue; });
}

template <class Item, class Pane = CSCConfigControl, class Record>
void QueueAdd(const Record& record) {
  Item item;
  item.InitAddItem(&record);
  Pane::AddOnlineUpdateItem(item);
}

}  // namespace VkControl::entitychanges
