#pragma once
// A change of a small-scale controller's level list: which of levels 1 to 8
// a panel may use; identified by
// its name. The members behind them are never sent or changed. The same
// payload goes to both entity classes.
#include <cstdint>

#include "vorlign/onlineupdate/OnlineUpdateLevListItem.h"

struct SSSCOnlineUpdateLevListTraits : OnlineUpdateLevListTraits {
  static constexpr size_t kMembers = 8;
  static const onlineupdate::RecordKind<Record>& Kind();
};

class CSSSCOnlineUpdateLevListItem
    : public onlineupdate::ListItem<CSSSCOnlineUpdateLevListItem, SSSCOnlineUpdateLevListTraits> {
 public:
  // Id, name, the flags of levels 1 to 8.
  static constexpr uint32_t kPayloadLength = 34 + 8;
};
