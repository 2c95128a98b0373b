#pragma once
// The one way the configuration editor hosts turn an edit into a change
// item: make an Updated item of the edited record, mark what changed with
// its old and new values, and hand it to the online-update pane of Pane (the
// interface whose pane takes the item) as an edit of the model the host
// shows; or an Added item of a new record. The record may be null, as the
// editors may pass one.
#include <QString>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

#include "vorlign/controls/SCConfigControl.h"

namespace VkControl::entitychanges {

// One Updated item of the record, marked by mark(item). A mark that answers
// false marked nothing (every index it was given lay outside the item's
// ranges): nothing is queued then.
template <class Item, class Pane = CSCConfigControl, class Record, class Mark>
void QueueUpdate(const Pane& pane, const Record* record, Mark mark) {
  Item item;
  item.InitUpdateItem(record);
  if constexpr (std::is_same_v<std::invoke_result_t<Mark&, Item&>, bool>) {
    if (!mark(item)) return;
  } else {
    mark(item);
  }
  pane.AddOnlineUpdateItem(item);
}

// One Updated item with the attribute marked; put(values, isNew) stores the
// old values, then the new.
template <class Item, class Pane = CSCConfigControl, class Record, class Put>
void QueueUpdate(const Pane& pane, const Record* record, size_t attribute, Put put) {
  QueueUpdate<Item, Pane>(pane, record, [&](Item& item) {
    item.changed[attribute] = 1;
    put(item.oldValues, false);
    put(item.newValues, true);
  });
}

template <class Item, class Pane = CSCConfigControl, class Record, class Values>
void QueueText(const Pane& pane, const Record* record, size_t attribute, std::string Values::*field,
               const QString& oldText, const QString& newText) {
  QueueUpdate<Item, Pane>(pane, record, attribute,
                          [&](Values& v, bool isNew) { v.*field = (isNew ? newText : oldText).toStdString(); });
}

template <class Item, class Pane = CSCConfigControl, class Record, class Values>
void QueueNumber(const Pane& pane, const Record* record, size_t attribute, int32_t Values::*field, int oldValue,
                 int newValue) {
  QueueUpdate<Item, Pane>(pane, record, attribute,
                          [&](Values& v, bool isNew) { v.*field = isNew ? newValue : oldValue; });
}

// A number shown with its name (a level, a type): both go with the item.
template <class Item, class Pane = CSCConfigControl, class Record, class Values>
void QueueNamed(const Pane& pane, const Record* record, size_t attribute, int32_t Values::*id,
                std::string Values::*name, int oldId, int newId, const QString& oldName, const QString& newName) {
  QueueUpdate<Item, Pane>(pane, record, attribute, [&](Values& v, bool isNew) {
    v.*id = isNew ? newId : oldId;
    v.*name = (isNew ? newName : oldName).toStdString();
  });
}

// One Added item of the record; fill(item) adds what the record does not
// carry (names shown with it).
template <class Item, class Pane = CSCConfigControl, class Record, class Fill>
void QueueAdd(const Pane& pane, const Record* record, Fill fill) {
  Item item;
  item.InitAddItem(record);
  fill(item);
  pane.AddOnlineUpdateItem(item);
}

template <class Item, class Pane = CSCConfigControl, class Record>
void QueueAdd(const Pane& pane, const Record* record) {
  QueueAdd<Item, Pane>(pane, record, [](Item&) {});
}

}  // namespace VkControl::entitychanges
