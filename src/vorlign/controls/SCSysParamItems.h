#pragma once
// What the system-parameter editor hosts share: a system-parameter change
// item of the host's item class made from the editor's working copy, with
// one attribute marked, handed to the online-update pane of Pane.
#include <QString>
#include <cstddef>

#include "corvane/model/P2ConfigRecords.h"
#include "vorlign/controls/SCConfigControl.h"
#include "vorlign/controls/SCEntityChanges.h"
#include "vorlign/onlineupdate/OnlineUpdateSysParamItem.h"

namespace VkControl::sysparamitems {

template <class Item = COnlineUpdateSysParamItem, class Pane = CSCConfigControl>
void QueueText(const Pane& pane, const p2_com_system_parms_data& record, size_t attribute, const QString& oldText,
               const QString& newText) {
  entitychanges::QueueUpdate<Item, Pane>(
      pane, &record, [&](Item& item) { item.SetText(attribute, oldText.toStdString(), newText.toStdString()); });
}

template <class Item = COnlineUpdateSysParamItem, class Pane = CSCConfigControl>
void QueueNumber(const Pane& pane, const p2_com_system_parms_data& record, size_t attribute, int oldValue,
                 int newValue) {
  entitychanges::QueueUpdate<Item, Pane>(pane, &record,
                                         [&](Item& item) { item.SetNumber(attribute, oldValue, newValue); });
}

}  // namespace VkControl::sysparamitems
