#include "vorlign/onlineupdate/SSSCOnlineUpdateLevItem.h"

#include "vorlign/onlineupdate/SSSCOnlineUpdateCompItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateEntityItemImpl.h"

using namespace onlineupdate;

// The level's attributes, texts and model operations are those of the
// system controllers' level item.
const EntityKind<OnlineUpdateLevValues, p2_com_level_data, SSSCOnlineUpdateLevTraits::kAttributes>&
SSSCOnlineUpdateLevTraits::Kind() {
  static const auto kind = [] {
    auto k = OnlineUpdateLevTraits::Kind();
    k.className = "CSSSCOnlineUpdateLevItem";
    return k;
  }();
  return kind;
}

// Nickname, name, inputs, outputs, chop mode, port level, description; the
// Saltor 1500 layout is the record's, the Lunet one has no level number.
const SSSCPayload<SSSCOnlineUpdateLevTraits::kAttributes>& SSSCOnlineUpdateLevTraits::Payload() {
  static const SSSCPayload<kAttributes> payload = {
      {305, 325},
      {{
          {34, 2, 42, 44, 46, 47, 49},
          {36, 4, 44, 46, 48, 49, 69},
      }},
  };
  return payload;
}

template class onlineupdate::EntityItem<CSSSCOnlineUpdateLevItem, SSSCOnlineUpdateLevTraits>;
template class onlineupdate::SSSCEntityItem<CSSSCOnlineUpdateLevItem, SSSCOnlineUpdateLevTraits>;

int CSSSCOnlineUpdateLevItem::CompareWith(const COnlineUpdateItem* item) const {
  const auto* component = dynamic_cast<const CSSSCOnlineUpdateCompItem*>(item);
  if (component == nullptr || component->newValues.levelId != id) return SSSCEntityItem::CompareWith(item);
  return OwnerRelation();
}
