/*
 * Builds the level list's record description once, from the system controllers' one under its own
 * class name.
 */
#include "vorlign/onlineupdate/SSSCOnlineUpdateLevListItem.h"

using namespace onlineupdate;

const RecordKind<SSSCOnlineUpdateLevListTraits::Record>& SSSCOnlineUpdateLevListTraits::Kind() {
  static const auto kind = Renamed(OnlineUpdateLevListTraits::Kind(), "CSSSCOnlineUpdateLevListItem");
  return kind;
}
