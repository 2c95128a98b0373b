#pragma once
// A change of one salvo key list: per key of a panel the salvo group it
// fires. The item keeps 2016 keys; the record and the message hold 192.
#include "corvane/model/P2ConfigRecords.h"
#include "vorlign/onlineupdate/OnlineUpdateKeyListItem.h"

using OnlineUpdateSKListValues = onlineupdate::SKListValues<P2_MAX_DATA_KEYS>;

class COnlineUpdateSKListItem : public onlineupdate::SKListItem<COnlineUpdateSKListItem, P2_MAX_DATA_KEYS> {
 public:
  static const onlineupdate::RecordKind<Record>& Kind();
};
