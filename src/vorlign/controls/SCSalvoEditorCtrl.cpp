/*
 * Turns edits of salvo groups and salvo entries into queued change items for two controller
 * families. The hooks are templates over the interface and the item types: a group hook passes an
 * attribute index and a value member, an entry hook a fill function that writes into the item.
 * Overloaded setters hide where each family's entry item keeps the same facts. The instantiations
 * at the end produce the code for both families, and the control class builds on the first.
 */
#include "vorlign/controls/SCSalvoEditorCtrl.h"

#include <string>

#include "vorlign/controls/SCEntityChanges.h"
#include "vorlign/core/VkException.h"
#include "vorlign/onlineupdate/OnlineUpdateSvEntryItem.h"
#include "vorlign/onlineupdate/OnlineUpdateSvgItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateSvEntryItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateSvgItem.h"

namespace VkControl {

namespace scsalvoeditorctrl {

// Attributes of the salvo-group item.
constexpr size_t kSvgName = 0, kSvgNickName = 1, kSvgEngName = 2;

// What the two families' entry items keep of an entry change: the group's
// name (shown only), the destination with its name, a level's source.
void SetGroupName(COnlineUpdateSvEntryItem& item, const QString& name) { item.salvoGroupName = name.toStdString(); }
// This item keeps the group name in both value sets, so both get the same text and the name makes
// no difference between old and new.
void SetGroupName(CSSSCOnlineUpdateSvEntryItem& item, const QString& name) {
  item.oldValues.groupName = item.newValues.groupName = name.toStdString();
}

// Mark and values are written together, without comparing old and new: a move from 12 to 15 sets
// the destination mark, the ids 12 and 15, and both names.
void SetDestination(COnlineUpdateSvEntryItem& item, int oldDest, int newDest, const QString& oldName,
                    const QString& newName) {
  item.changed[OnlineUpdateSvEntryTraits::kDestination] = 1;
  item.oldValues.destId = oldDest;
  item.newValues.destId = newDest;
  item.oldValues.destName = oldName.toStdString();
  item.newValues.destName = newName.toStdString();
}
void SetDestination(CSSSCOnlineUpdateSvEntryItem& item, int oldDest, int newDest, const QString& oldName,
                    const QString& newName) {
  item.changed[SSSC_ENTRY_DESTINATION] = 1;
  item.oldValues.destination = oldDest;
  item.newValues.destination = newDest;
  item.oldValues.destinationName = oldName.toStdString();
  item.newValues.destinationName = newName.toStdString();
}

// A level past the item's levels is ignored by the item (false).
bool SetSource(COnlineUpdateSvEntryItem& item, const SALVO_SRC_CHANGE& change) {
  // The index must not be negative here, as the cast would turn -1 into the largest size_t;
  // DoUpdateSveSrcID drops such changes first.
  return item.SetLevelSource(static_cast<size_t>(change.levelIndex), change.oldSource, change.newSource,
                             change.levelName.toStdString());
}
bool SetSource(CSSSCOnlineUpdateSvEntryItem& item, const SALVO_SRC_CHANGE& change) {
  return item.SetLevelChange(static_cast<size_t>(change.levelIndex), change.oldSource, change.newSource,
                             change.levelName.toStdString());
}

}  // namespace scsalvoeditorctrl

using namespace scsalvoeditorctrl;

// The group hooks need an item with a nested Values holding name, nickName and engName. Both
// families share the kSvg indices, so an item with another attribute order would get the wrong
// attribute marked.
template <class Interface, class GroupItem, class EntryItem>
void CSCSalvoEditorHostOf<Interface, GroupItem, EntryItem>::DoUpdateSvgEngName(p2_salvo_group_data* group,
                                                                               const QString& oldName,
                                                                               const QString& newName) {
  VK_TRY
    entitychanges::QueueText<GroupItem, Interface>(*this, group, kSvgEngName, &GroupItem::Values::engName, oldName,
                                                   newName);
  VK_CATCH_VOID("CSCSalvoEditorHostOf::DoUpdateSvgEngName()")
}

template <class Interface, class GroupItem, class EntryItem>
void CSCSalvoEditorHostOf<Interface, GroupItem, EntryItem>::DoUpdateSvgNickName(p2_salvo_group_data* group,
                                                                                const QString& oldName,
                                                                                const QString& newName) {
  VK_TRY
    entitychanges::QueueText<GroupItem, Interface>(*this, group, kSvgNickName, &GroupItem::Values::nickName, oldName,
                                                   newName);
  VK_CATCH_VOID("CSCSalvoEditorHostOf::DoUpdateSvgNickName()")
}

template <class Interface, class GroupItem, class EntryItem>
void CSCSalvoEditorHostOf<Interface, GroupItem, EntryItem>::DoUpdateSvgName(p2_salvo_group_data* group,
                                                                            const QString& oldName,
                                                                            const QString& newName) {
  VK_TRY
    entitychanges::QueueText<GroupItem, Interface>(*this, group, kSvgName, &GroupItem::Values::name, oldName, newName);
  VK_CATCH_VOID("CSCSalvoEditorHostOf::DoUpdateSvgName()")
}

template <class Interface, class GroupItem, class EntryItem>
void CSCSalvoEditorHostOf<Interface, GroupItem, EntryItem>::DoAddSvg(p2_salvo_group_data* group) {
  VK_TRY
    entitychanges::QueueAdd<GroupItem, Interface>(*this, group);
  VK_CATCH_VOID("CSCSalvoEditorHostOf::DoAddSvg()")
}

// The fill captures the arguments by reference, so it has to run before this hook returns. The
// setters are chosen by item type; argument-dependent lookup does not reach their namespace from a
// global item class, so a new overload must stand above the templates.
template <class Interface, class GroupItem, class EntryItem>
void CSCSalvoEditorHostOf<Interface, GroupItem, EntryItem>::DoUpdateSveDesID(p2_com_salvo_entry_data* entry,
                                                                             const QString& groupEngName, int oldDest,
                                                                             int newDest, const QString& oldDestName,
                                                                             const QString& newDestName) {
  VK_TRY
    entitychanges::QueueUpdate<EntryItem, Interface>(*this, entry, [&](EntryItem& item) {
      SetGroupName(item, groupEngName);
      SetDestination(item, oldDest, newDest, oldDestName, newDestName);
    });
  VK_CATCH_VOID("CSCSalvoEditorHostOf::DoUpdateSveDesID()")
}

template <class Interface, class GroupItem, class EntryItem>
void CSCSalvoEditorHostOf<Interface, GroupItem, EntryItem>::DoUpdateSveSrcID(p2_com_salvo_entry_data* entry,
                                                                             const QString& groupEngName,
                                                                             SalvoSrcChanges& changes) {
  VK_TRY
    // Queued even with no change record, but not when no level of the
    // changes is one of the item's.
    entitychanges::QueueUpdate<EntryItem, Interface>(*this, entry, [&](EntryItem& item) {
      SetGroupName(item, groupEngName);
      // An empty list counts as marked at once; otherwise one accepted level is enough. With
      // indexes -1 and 2, the first is skipped and the item's answer for 2 decides.
      bool marked = changes.empty();
      // SetSource stands left of the || so that it runs for each level that is not negative; the
      // other way round, the first accepted level would keep later ones from being stored.
      for (const SALVO_SRC_CHANGE& change : changes)
        if (change.levelIndex >= 0) marked = SetSource(item, change) || marked;
      return marked;
    });
  VK_CATCH_VOID("CSCSalvoEditorHostOf::DoUpdateSveSrcID()")
}

// The fill supplies just the group name and marks neither destination nor sources, as there is no
// earlier state to compare with.
template <class Interface, class GroupItem, class EntryItem>
void CSCSalvoEditorHostOf<Interface, GroupItem, EntryItem>::DoAddSve(p2_com_salvo_entry_data* entry,
                                                                     const QString& groupEngName) {
  VK_TRY
    entitychanges::QueueAdd<EntryItem, Interface>(*this, entry,
                                                  [&](EntryItem& item) { SetGroupName(item, groupEngName); });
  VK_CATCH_VOID("CSCSalvoEditorHostOf::DoAddSve()")
}

// The hook bodies are not in the header, so a combination used elsewhere must be instantiated here
// or it will not link. A further entry item type also needs its own SetGroupName, SetDestination
// and SetSource.
template class CSCSalvoEditorHostOf<CSCConfigControl, COnlineUpdateSvgItem, COnlineUpdateSvEntryItem>;
template class CSCSalvoEditorHostOf<CSCinSSSCConfigControl, CSSSCOnlineUpdateSvgItem, CSSSCOnlineUpdateSvEntryItem>;

// The bare template name is the base's injected class name, so its arguments need no repeating.
CSCSalvoEditorCtrl::CSCSalvoEditorCtrl(QWidget* parent) : CSCSalvoEditorHostOf(parent) {}
CSCSalvoEditorCtrl::~CSCSalvoEditorCtrl() = default;

}  // namespace VkControl
