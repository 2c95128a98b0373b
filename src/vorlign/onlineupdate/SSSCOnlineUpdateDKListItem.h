#pragma once
// A change of one data key list of a small-scale controller: the first 192
// keys only; the keys behind them are never read, sent or changed. The same
// payload goes to both entity classes.
#include <cstdint>

#include "corvane/model/P2ConfigRecords.h"
#include "vorlign/onlineupdate/OnlineUpdateKeyListItem.h"

class CSSSCOnlineUpdateDKListItem : public onlineupdate::DKListItem<CSSSCOnlineUpdateDKListItem, P2_MAX_PANEL_KEYS> {
 public:
  // Id, name, panel type, then the key types, first and second values.
  static constexpr uint32_t kPayloadLength = 38 + 8 * P2_MAX_PANEL_KEYS;

  static const onlineupdate::RecordKind<Record>& Kind();
};
