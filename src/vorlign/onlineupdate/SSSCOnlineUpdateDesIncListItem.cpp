/*
 * Builds the include list's record description once, from the system controllers' one under its
 * own class name.
 */
#include "vorlign/onlineupdate/SSSCOnlineUpdateDesIncListItem.h"

using namespace onlineupdate;

const RecordKind<SSSCOnlineUpdateDesIncListTraits::Record>& SSSCOnlineUpdateDesIncListTraits::Kind() {
  static const auto kind = Renamed(OnlineUpdateDesIncListTraits::Kind(), "CSSSCOnlineUpdateDesIncListItem");
  return kind;
}
