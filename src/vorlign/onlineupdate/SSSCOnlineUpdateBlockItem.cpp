/*
 * Describes a source-destination block to the shared entity item code. Kind ties the two ids to
 * their places in p2_blocking_data and binds the model's get, set and delete calls, while Payload
 * says where the ids go in a message. The overrides turn the Updated operation into empty texts,
 * no relation and an undo or redo that succeeds without work, and leave the rest to
 * SSSCEntityItem.
 */
#include "vorlign/onlineupdate/SSSCOnlineUpdateBlockItem.h"

#include <cstddef>

#include "vkshared/P2MessageType.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateEntityItemImpl.h"

using namespace onlineupdate;
using R = p2_blocking_data;

const EntityKind<SSSCOnlineUpdateBlockValues, R, SSSC_BLOCK_COUNT>& SSSCOnlineUpdateBlockTraits::Kind() {
  // The true after the message types is readsModelOnUpdate: an Updated block set up by
  // InitUpdateItem gets its source and destination ids from the model in LayOut.
  static const EntityKind<SSSCOnlineUpdateBlockValues, R, SSSC_BLOCK_COUNT> kind = {
      "CSSSCOnlineUpdateBlockItem",
      "Source-Dest Block",
      "block of destination",
      P2Msg::SetBlocking,
      P2Msg::DelBlocking,
      true,
      SSSC_BLOCK_DESTINATION,
      {{{"Destination", SSSC_BLOCK_DESTINATION}, {"Source", SSSC_BLOCK_SOURCE}}},
      {0, 1},
      {{
          NamedIdAttr<SSSCOnlineUpdateBlockValues>("Source", &SSSCOnlineUpdateBlockValues::srcId,
                                                   &SSSCOnlineUpdateBlockValues::srcName, offsetof(R, srcId), 2,
                                                   kTakenByAll),
          NamedIdAttr<SSSCOnlineUpdateBlockValues>("Destination", &SSSCOnlineUpdateBlockValues::destId,
                                                   &SSSCOnlineUpdateBlockValues::destName, offsetof(R, destId), 2,
                                                   kTakenByAll),
      }},
      [](CSCCommonCfg& m, uint16_t id, R* out) { return m.Config_Get_BlockingData_ByID(id, out) == 1; },
      [](CSCCommonCfg& m, R* record) { return m.Config_Set_BlockingData(record) != 0; },
      [](CSCCommonCfg& m, uint16_t id) { return m.Config_Delete_BlockingData(id) != 0; },
  };
  return kind;
}

// One layout: id, source id, destination id.
const SSSCPayload<SSSC_BLOCK_COUNT>& SSSCOnlineUpdateBlockTraits::Payload() {
  // Both layouts are alike: the id at 0, source at 2 and destination at 4, two bytes each, make 6.
  static const SSSCPayload<kAttributes> payload = {{6, 6}, {{{2, 4}, {2, 4}}}};
  return payload;
}

template class onlineupdate::EntityItem<CSSSCOnlineUpdateBlockItem, SSSCOnlineUpdateBlockTraits>;
template class onlineupdate::SSSCEntityItem<CSSSCOnlineUpdateBlockItem, SSSCOnlineUpdateBlockTraits>;

std::string CSSSCOnlineUpdateBlockItem::GetDescription() const {
  return operation_ == ONLINE_UPDATE_UPDATED ? std::string() : SSSCEntityItem::GetDescription();
}

std::string CSSSCOnlineUpdateBlockItem::GetOperationText() const {
  return operation_ == ONLINE_UPDATE_UPDATED ? std::string() : SSSCEntityItem::GetOperationText();
}

int CSSSCOnlineUpdateBlockItem::CompareWith(const COnlineUpdateItem* item) const {
  // The operation tested is the argument's, not this item's; a null item goes on to the base
  // comparison.
  if (item != nullptr && item->GetOperation() == ONLINE_UPDATE_UPDATED) return RelationNone;
  return SSSCEntityItem::CompareWith(item);
}

bool CSSSCOnlineUpdateBlockItem::UndoUpdate(CVkHASystemcontroller* controller) {
  // A null controller still reaches the base, even for an Updated item.
  if (controller != nullptr && operation_ == ONLINE_UPDATE_UPDATED) return true;
  return SSSCEntityItem::UndoUpdate(controller);
}

bool CSSSCOnlineUpdateBlockItem::RedoUpdate(CVkHASystemcontroller* controller) {
  if (controller != nullptr && operation_ == ONLINE_UPDATE_UPDATED) return true;
  return SSSCEntityItem::RedoUpdate(controller);
}

void CSSSCOnlineUpdateBlockItem::InitUpdateItem(const p2_blocking_data* record) {
  if (record == nullptr) return;
  // The changed flags and both values stay untouched; SendUpdate later looks up the model record
  // by this id.
  operation_ = ONLINE_UPDATE_UPDATED;
  id = record->id;
}
