#pragma once
// A change of one salvo key list of a small-scale controller: the salvo
// groups of its 192 keys. The same payload goes to both entity classes.
#include <cstdint>

#include "corvane/model/P2ConfigRecords.h"
#include "vorlign/onlineupdate/OnlineUpdateKeyListItem.h"

class CSSSCOnlineUpdateSKListItem : public onlineupdate::SKListItem<CSSSCOnlineUpdateSKListItem, P2_MAX_PANEL_KEYS> {
 public:
  // Id, name, the 192 salvo ids, panel type: the record's layout.
  static constexpr uint32_t kPayloadLength = 34 + 2 * P2_MAX_PANEL_KEYS + 4;

  static const onlineupdate::RecordKind<Record>& Kind();
};
