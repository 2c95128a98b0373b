/*
 * Supplies the facts and exceptions that make the shared entity item a change of one
 * source-destination block. The shared code works from the table in Kind, while the texts here use
 * the names the item carries, since the attributes hold only ids. Undo and redo answer for Updated
 * items themselves and pass the rest on.
 */
#include "vorlign/onlineupdate/OnlineUpdateBlockItem.h"

#include <cstddef>

#include "vorlign/onlineupdate/OnlineUpdateEntityItemImpl.h"
#include "vkshared/P2MessageType.h"

using namespace onlineupdate;
using V = OnlineUpdateBlockValues;
using R = p2_blocking_data;

// Identity 1 is the index of Destination in the attribute table, so the two must change together.
const EntityKind<V, R, 2>& OnlineUpdateBlockTraits::Kind() {
  static const EntityKind<V, R, 2> kind = {
      "COnlineUpdateBlockItem",
      "Source-Dest Block",
      "block",
      P2Msg::SetBlocking,
      P2Msg::DelBlocking,
      true,
      1,
      {{{nullptr, 0}, {nullptr, 0}}},
      {0, 1},
      {{
          NumberAttr<V>("Source", &V::srcId, offsetof(R, srcId), 2, kTakenByAll),
          NumberAttr<V>("Destination", &V::destId, offsetof(R, destId), 2, kTakenByAll),
      }},
      [](CSCCommonCfg& m, uint16_t id, R* out) { return m.Config_Get_BlockingData_ByID(id, out) == 1; },
      [](CSCCommonCfg& m, R* record) { return m.Config_Set_BlockingData(record) == 1; },
      [](CSCCommonCfg& m, uint16_t id) { return m.Config_Delete_BlockingData(id) == 1; },
  };
  return kind;
}

template class onlineupdate::EntityItem<COnlineUpdateBlockItem, OnlineUpdateBlockTraits>;

// A null pointer changes nothing, and a valid one leaves the source and destination fields at
// their earlier values.
void COnlineUpdateBlockItem::InitUpdateItem(const uint16_t* blockId) {
  if (!blockId) return;
  operation_ = ONLINE_UPDATE_UPDATED;
  id = *blockId;
}

std::string COnlineUpdateBlockItem::GetOperationText() const {
  if (operation_ == ONLINE_UPDATE_ADDED) return "Added block of destination \"" + destName + "\"";
  if (operation_ == ONLINE_UPDATE_DELETED) return "Deleted block of destination \"" + destName + "\"";
  return {};
}

std::string COnlineUpdateBlockItem::GetDescription() const {
  if (operation_ != ONLINE_UPDATE_ADDED && operation_ != ONLINE_UPDATE_DELETED) return {};
  return "ID: " + std::to_string(id) + ", Destination: " + destName + ", Source: " + srcName + ".";
}

int COnlineUpdateBlockItem::CompareWith(const COnlineUpdateItem* item) const {
  // No editor makes an Updated block: it relates to nothing.
  if (item && item->GetOperation() == ONLINE_UPDATE_UPDATED && IsSameClass(item)) return RelationNone;
  return EntityItem::CompareWith(item);
}

// An Updated block succeeds without touching the model; a null controller is still left to the
// shared code.
bool COnlineUpdateBlockItem::UndoUpdate(CVkHASystemcontroller* controller) {
  if (controller && operation_ == ONLINE_UPDATE_UPDATED) return true;
  return EntityItem::UndoUpdate(controller);
}

bool COnlineUpdateBlockItem::RedoUpdate(CVkHASystemcontroller* controller) {
  if (controller && operation_ == ONLINE_UPDATE_UPDATED) return true;
  return EntityItem::RedoUpdate(controller);
}

// Merging takes nothing from the other item, so this one keeps its own ids and names.
void COnlineUpdateBlockItem::MergeFrom(const COnlineUpdateItem*) {}
