#include "vorlign/onlineupdate/SSSCOnlineUpdateDKListItem.h"

#include "vorlign/onlineupdate/OnlineUpdateDKListItem.h"

using namespace onlineupdate;

// The texts, message types and model operations of the system controllers'
// data key list item.
const RecordKind<p2_com_data_key_list_data>& CSSSCOnlineUpdateDKListItem::Kind() {
  static const auto kind = Renamed(COnlineUpdateDKListItem::Kind(), "CSSSCOnlineUpdateDKListItem");
  return kind;
}
