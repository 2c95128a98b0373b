/*
 * Supplies the record kind for this list: the base traits' kind under this item's class name,
 * built on first use and then shared.
 */
#include "vorlign/onlineupdate/SSSCOnlineUpdateSrcIncListItem.h"

using namespace onlineupdate;

const RecordKind<SSSCOnlineUpdateSrcIncListTraits::Record>& SSSCOnlineUpdateSrcIncListTraits::Kind() {
  static const auto kind = Renamed(OnlineUpdateSrcIncListTraits::Kind(), "CSSSCOnlineUpdateSrcIncListItem");
  return kind;
}
