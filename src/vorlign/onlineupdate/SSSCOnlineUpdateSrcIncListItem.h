#pragma once
// A change of a small-scale controller's source include list: which of the
// first 256 sources a panel may use; identified by
// its name. The members behind them are never sent or changed. The same
// payload goes to both entity classes.
#include <cstdint>

#include "vorlign/onlineupdate/OnlineUpdateSrcIncListItem.h"

struct SSSCOnlineUpdateSrcIncListTraits : OnlineUpdateSrcIncListTraits {
  static constexpr size_t kMembers = 256;
  static const onlineupdate::RecordKind<Record>& Kind();
};

class CSSSCOnlineUpdateSrcIncListItem
    : public onlineupdate::ListItem<CSSSCOnlineUpdateSrcIncListItem, SSSCOnlineUpdateSrcIncListTraits> {
 public:
  // Id, name, the flags of sources 1 to 256.
  static constexpr uint32_t kPayloadLength = 34 + 256;
};
