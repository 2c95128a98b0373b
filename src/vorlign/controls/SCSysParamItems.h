#pragma once
// What the two system-parameter editor hosts share: a system-parameter
// change item made from the editor's working copy, with one attribute
// marked, handed to the online-update pane.
#include <QString>
#include <cstddef>

#include "corvane/model/P2ConfigRecords.h"
#include "vorlign/controls/SCConfigControl.h"
#include "vorlign/onlineupdate/OnlineUpdateSysParamItem.h"

namespace VkControl::sysparamitems {

inline void QueueText(const p2_com_system_parms_data& record, size_t attribute, const QString& oldText,
                      const QString& newText) {
  COnlineUpdateSysParamItem item;
  item.InitUpdateItem(&record);
  item.SetText(attribute, oldText.toStdString(), newText.toStdString());
  CSCConfigControl::AddOnlineUpdateItem(item);
}

inline void QueueNumber(const p2_com_system_parms_data& record, size_t attribute, int oldValue, int newValue) {
  COnlineUpdateSysParamItem item;
  item.InitUpdateItem(&record);
  item.SetNumber(attribute, oldValue, newValue);
  CSCConfigControl::AddOnlineUpdateItem(item);
}

}  // namespace VkControl::sysparamitems
