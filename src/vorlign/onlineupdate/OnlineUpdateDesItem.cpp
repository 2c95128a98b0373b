#include "vorlign/onlineupdate/OnlineUpdateDesItem.h"

#include "vorlign/onlineupdate/OnlineUpdateEntityItemImpl.h"

using namespace onlineupdate;

const std::array<Attribute<OnlineUpdateSrcDesValues>, kSrcDesAttributes>& OnlineUpdateDesTraits::Attributes() {
  return SrcDesAttributes<p2_com_destination_data>();
}

const uint32_t OnlineUpdateDesTraits::kSetType = 44;  // "Set dest"
const uint32_t OnlineUpdateDesTraits::kDelType = 45;  // "Del dest"

bool OnlineUpdateDesTraits::Get(CSCCommonCfg& model, uint16_t id, Record* record) {
  return model.Config_GetDestData_ById(id, record) == 1;
}
bool OnlineUpdateDesTraits::Store(CSCCommonCfg& model, Record* record) { return model.Config_Set_DestData(record) == 1; }
bool OnlineUpdateDesTraits::Delete(CSCCommonCfg& model, uint16_t id) { return model.Config_Delete_Destination(id) == 1; }

template class onlineupdate::EntityItem<COnlineUpdateDesItem, OnlineUpdateDesTraits>;
