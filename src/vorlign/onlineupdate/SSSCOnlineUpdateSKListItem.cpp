#include "vorlign/onlineupdate/SSSCOnlineUpdateSKListItem.h"

#include "vorlign/onlineupdate/OnlineUpdateSKListItem.h"

using namespace onlineupdate;

// The texts, message types and model operations of the system controllers'
// salvo key list item.
const RecordKind<p2_salvo_key_list_data>& CSSSCOnlineUpdateSKListItem::Kind() {
  static const auto kind = Renamed(COnlineUpdateSKListItem::Kind(), "CSSSCOnlineUpdateSKListItem");
  return kind;
}
