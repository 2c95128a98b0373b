/*
 * Holds what the queued changes have in common: copying by class, relating a queued item to a
 * newer one, and handing messages to the controller pair. The base versions of the texts are
 * empty, and those of send, undo and redo report success without acting. Relations are decided
 * from operation_ and superseded_ alone, plus whether two updates met on an attribute.
 */
#include "vorlign/onlineupdate/OnlineUpdateItem.h"

#include <array>
#include <typeinfo>

#include "platform/Result.h"
#include "vkshared/P2Records.h"
#include "vorlign/devices/VkHASystemcontroller.h"

namespace {

// Rows: the queued item's operation; columns: the new item's (Added,
// Deleted, Updated). -1 marks Updated after Updated, which depends on the
// attributes both changed.
constexpr std::array<std::array<int, 3>, 3> kSameEntity = {{
    {RelationRelated, RelationSupersedes, RelationDependent},
    {RelationDependent, RelationRelated, RelationRelated},
    {RelationRelated, RelationSupersedes, -1},
}};

bool IsEntityOperation(int32_t op) { return op >= ONLINE_UPDATE_ADDED && op <= ONLINE_UPDATE_UPDATED; }

}  // namespace

std::unique_ptr<COnlineUpdateItem> COnlineUpdateItem::CreateObject() const {
  return std::make_unique<COnlineUpdateItem>();
}

std::unique_ptr<COnlineUpdateItem> COnlineUpdateItem::Duplicate() const {
  // The virtual CreateObject yields this item's own class, which a CopyFrom that insists on equal
  // classes needs.
  std::unique_ptr<COnlineUpdateItem> copy = CreateObject();
  copy->CopyFrom(this);
  return copy;
}

bool COnlineUpdateItem::IsSameClass(const COnlineUpdateItem* other) const {
  // Exact types are compared, so an item of a derived class does not match; null gives false.
  return other != nullptr && typeid(*other) == typeid(*this);
}

std::string COnlineUpdateItem::GetObjectType() const { return {}; }
std::string COnlineUpdateItem::GetDescription() const { return {}; }
std::string COnlineUpdateItem::GetOperationText() const { return {}; }
int COnlineUpdateItem::CompareWith(const COnlineUpdateItem*) const { return RelationNone; }

COnlineUpdateItem* COnlineUpdateItem::CopyFrom(const COnlineUpdateItem* item) {
  if (item != nullptr && item != this) COnlineUpdateItem::operator=(*item);
  return this;
}

bool COnlineUpdateItem::SendUpdate(CVkHASystemcontroller*) { return true; }
bool COnlineUpdateItem::UndoUpdate(CVkHASystemcontroller*) { return true; }
bool COnlineUpdateItem::RedoUpdate(CVkHASystemcontroller*) { return true; }
void COnlineUpdateItem::MergeFrom(const COnlineUpdateItem*) {}

void COnlineUpdateItem::SetMadeIn(const std::shared_ptr<CSCCommonCfg>& model) {
  madeIn_ = model;
  // Tells an item marked with a null model from one never marked; madeIn_ is empty in both cases.
  madeInSet_ = true;
}

bool COnlineUpdateItem::IsMadeIn(const std::shared_ptr<CSCCommonCfg>& model) const {
  // Compared by owner: a new model at a gone one's address is another model.
  return model && !madeIn_.owner_before(model) && !model.owner_before(madeIn_);
}

std::string COnlineUpdateItem::GetBoolText(int flag) { return flag ? "TRUE" : "FALSE"; }

int COnlineUpdateItem::SameEntityRelation(const COnlineUpdateItem& added, bool changedInBoth) const {
  // Related sends the new item on to the children, where the superseding item sits.
  if (superseded_) return RelationRelated;
  if (!IsEntityOperation(operation_) || !IsEntityOperation(added.operation_)) return RelationNone;
  // The operation check above keeps both indexes in range. A queued Added met by a new Deleted
  // reads row 0, column 1: superseded.
  const int code = kSameEntity[static_cast<size_t>(operation_)][static_cast<size_t>(added.operation_)];
  if (code >= 0) return code;
  return changedInBoth ? RelationSupersedes : RelationNone;
}

// A part of a newly added owner cannot exist without it, hence Dependent.
int COnlineUpdateItem::OwnerRelation() const {
  if (superseded_) return RelationRelated;
  switch (operation_) {
    case ONLINE_UPDATE_ADDED:
      return RelationDependent;
    case ONLINE_UPDATE_DELETED:
    case ONLINE_UPDATE_UPDATED:
      return RelationRelated;
    default:
      return RelationNone;
  }
}

bool COnlineUpdateItem::Send(CVkHASystemcontroller& controller, std::unique_ptr<P2Message> message) {
  // Read before the move, which leaves `message` empty.
  const uint32_t type = message ? message->Type() : 0;
  // The pair frees a message it cannot pass on and says so.
  if (!SUCCEEDED(controller.SendP2TCPMessage(std::move(message)))) return false;
  // The controller's answer to it names this type.
  sentType_ = type;
  return true;
}
