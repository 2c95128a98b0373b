/*
 * Ties the shared source/destination item code to source records. Kind() builds one table, on its
 * first call, of the message ids and the model calls that get, set and delete a record; the
 * explicit instantiation compiles EntityItem for this item.
 */
#include "vorlign/onlineupdate/OnlineUpdateSrcItem.h"

#include "vorlign/onlineupdate/OnlineUpdateEntityItemImpl.h"
#include "vkshared/P2MessageType.h"

using namespace onlineupdate;

const EntityKind<OnlineUpdateSrcDesValues, p2_com_source_data, kSrcDesAttributes>& OnlineUpdateSrcTraits::Kind() {
  static const auto kind = SrcDesKind<p2_com_source_data>(
      "COnlineUpdateSrcItem", "Source", "source", P2Msg::SetSrc, P2Msg::DelSrc,
      [](CSCCommonCfg& m, uint16_t id, p2_com_source_data* out) { return m.Config_GetSrcData_ById(id, out) == 1; },
      [](CSCCommonCfg& m, p2_com_source_data* record) { return m.Config_Set_SrcData(record) == 1; },
      [](CSCCommonCfg& m, uint16_t id) { return m.Config_Delete_Source(id) == 1; });
  return kind;
}

template class onlineupdate::EntityItem<COnlineUpdateSrcItem, OnlineUpdateSrcTraits>;
