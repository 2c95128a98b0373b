#pragma once
// A change of one data key list: per key of a panel a key type and two
// values. The message carries the first 192 keys; the item and the model
// keep all 2016. A newer update of the same list takes over the older one's
// changes of an attribute on which the two met.
#include <cstdint>
#include <string>

#include "corvane/model/P2ConfigRecords.h"
#include "vorlign/onlineupdate/OnlineUpdateKeyListItem.h"

using OnlineUpdateDKListValues = onlineupdate::DKListValues<P2_MAX_DATA_KEYS>;

class COnlineUpdateDKListItem : public onlineupdate::DKListItem<COnlineUpdateDKListItem, P2_MAX_DATA_KEYS> {
 public:
  static const onlineupdate::RecordKind<Record>& Kind();
  // "SRC" to "LEV" for the codes 1 to 8, "NULL" for any other.
  static std::string KeyTypeText(int32_t type) { return onlineupdate::KeyTypeText(type); }
};
