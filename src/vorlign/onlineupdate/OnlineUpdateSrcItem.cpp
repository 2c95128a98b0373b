#include "vorlign/onlineupdate/OnlineUpdateSrcItem.h"

#include "vorlign/onlineupdate/OnlineUpdateEntityItemImpl.h"

using namespace onlineupdate;

const std::array<Attribute<OnlineUpdateSrcDesValues>, kSrcDesAttributes>& OnlineUpdateSrcTraits::Attributes() {
  return SrcDesAttributes<p2_com_source_data>();
}

const uint32_t OnlineUpdateSrcTraits::kSetType = 40;  // "Set src"
const uint32_t OnlineUpdateSrcTraits::kDelType = 41;  // "Del src"

bool OnlineUpdateSrcTraits::Get(CSCCommonCfg& model, uint16_t id, Record* record) {
  return model.Config_GetSrcData_ById(id, record) == 1;
}
bool OnlineUpdateSrcTraits::Store(CSCCommonCfg& model, Record* record) { return model.Config_Set_SrcData(record) == 1; }
bool OnlineUpdateSrcTraits::Delete(CSCCommonCfg& model, uint16_t id) { return model.Config_Delete_Source(id) == 1; }

template class onlineupdate::EntityItem<COnlineUpdateSrcItem, OnlineUpdateSrcTraits>;
