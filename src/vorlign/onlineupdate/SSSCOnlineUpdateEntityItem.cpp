/*
 * Derives an item's relation to its parent: a superseded parent is merely related whatever its
 * operation, otherwise an Added one makes the item dependent.
 */
#include "vorlign/onlineupdate/SSSCOnlineUpdateEntityItem.h"

namespace onlineupdate {

int ParentRelation(const COnlineUpdateItem& parent) {
  if (parent.IsSuperseded()) return RelationRelated;
  switch (parent.GetOperation()) {
    case ONLINE_UPDATE_ADDED:
      return RelationDependent;
    case ONLINE_UPDATE_DELETED:
    case ONLINE_UPDATE_UPDATED:
      return RelationRelated;
    default:
      return RelationNone;
  }
}

}  // namespace onlineupdate
