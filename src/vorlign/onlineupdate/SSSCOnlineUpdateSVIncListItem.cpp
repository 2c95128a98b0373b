/*
 * Supplies the record kind for this list by renaming the base traits' kind once, on first use, and
 * sharing it by reference.
 */
#include "vorlign/onlineupdate/SSSCOnlineUpdateSVIncListItem.h"

using namespace onlineupdate;

const RecordKind<SSSCOnlineUpdateSVIncListTraits::Record>& SSSCOnlineUpdateSVIncListTraits::Kind() {
  static const auto kind = Renamed(OnlineUpdateSVIncListTraits::Kind(), "CSSSCOnlineUpdateSVIncListItem");
  return kind;
}
