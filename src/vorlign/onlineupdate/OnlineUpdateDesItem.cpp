/*
 * Sets up destination changes: SrcDesKind builds the attribute table and gets only the texts,
 * message types and model calls that are particular to destinations.
 */
#include "vorlign/onlineupdate/OnlineUpdateDesItem.h"

#include "vorlign/onlineupdate/OnlineUpdateEntityItemImpl.h"
#include "vkshared/P2MessageType.h"

using namespace onlineupdate;

// The three model calls report success as 1, which is turned into a truth value here.
const EntityKind<OnlineUpdateSrcDesValues, p2_com_destination_data, kSrcDesAttributes>& OnlineUpdateDesTraits::Kind() {
  static const auto kind = SrcDesKind<p2_com_destination_data>(
      "COnlineUpdateDesItem", "Destination", "destination", P2Msg::SetDest, P2Msg::DelDest,
      [](CSCCommonCfg& m, uint16_t id, p2_com_destination_data* out) {
        return m.Config_GetDestData_ById(id, out) == 1;
      },
      [](CSCCommonCfg& m, p2_com_destination_data* record) { return m.Config_Set_DestData(record) == 1; },
      [](CSCCommonCfg& m, uint16_t id) { return m.Config_Delete_Destination(id) == 1; });
  return kind;
}

template class onlineupdate::EntityItem<COnlineUpdateDesItem, OnlineUpdateDesTraits>;
