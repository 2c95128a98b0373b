#include "vorlign/onlineupdate/OnlineUpdateSrcItem.h"

#include "vorlign/onlineupdate/OnlineUpdateEntityItemImpl.h"
#include "vkshared/P2MessageType.h"

using namespace onlineupdate;
using OuSrcItemRecord = p2_com_source_data;

const EntityKind<OnlineUpdateSrcDesValues, OuSrcItemRecord, kSrcDesAttributes>& OnlineUpdateSrcTraits::Kind() {
  static const auto kind = SrcDesKind<OuSrcItemRecord>(
      "COnlineUpdateSrcItem", "Source", "source", P2Msg::SetSrc, P2Msg::DelSrc,
      [](CSCCommonCfg& m, uint16_t id, OuSrcItemRecord* out) { return m.Config_GetSrcData_ById(id, out) == 1; },
      [](CSCCommonCfg& m, OuSrcItemRecord* record) { return m.Config_Set_SrcData(record) == 1; },
      [](CSCCommonCfg& m, uint16_t id) { return m.Config_Delete_Source(id) == 1; });
  return kind;
}

template class onlineupdate::EntityItem<COnlineUpdateSrcItem, OnlineUpdateSrcTraits>;
