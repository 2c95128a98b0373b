#pragma once
// A change of a small-scale controller's salvo include list: which of the
// first 32 salvo groups, and whether the UNDO salvo, a panel may fire; identified by
// its name. The members behind them are never sent or changed. The same
// payload goes to both entity classes.
#include <cstdint>

#include "vorlign/onlineupdate/OnlineUpdateSVIncListItem.h"

struct SSSCOnlineUpdateSVIncListTraits : OnlineUpdateSVIncListTraits {
  static constexpr size_t kMembers = 32;
  static const onlineupdate::RecordKind<Record>& Kind();
};

class CSSSCOnlineUpdateSVIncListItem
    : public onlineupdate::ListItem<CSSSCOnlineUpdateSVIncListItem, SSSCOnlineUpdateSVIncListTraits> {
 public:
  // Id, name, UNDO word, the flags of salvo groups 1 to 32.
  static constexpr uint32_t kPayloadLength = 34 + 2 + 32;
};
