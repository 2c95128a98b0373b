/*
 * Turns the edits that the level page reports through its Do... overrides into queued change
 * items. Most update hooks pass the current level's address, an attribute index, a pointer to the
 * matching OnlineUpdateLevValues field and the old and new values to an entitychanges helper,
 * which builds and queues the item. The chop-mode hook fills its item itself, because one edit can
 * mark two attributes. The Interface and Item parameters let the same bodies serve the stand-alone
 * and the small-scale pair.
 */
#include "vorlign/controls/SCLevelEditorCtrl.h"

#include <string>

#include "vorlign/controls/SCEntityChanges.h"
#include "vorlign/core/VkException.h"
#include "vorlign/onlineupdate/OnlineUpdateLevItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateLevItem.h"

namespace VkControl {

namespace scleveleditorctrl {

// Attributes of the level item.
constexpr size_t kLevNickName = 0, kLevName = 1, kLevInputs = 2, kLevOutputs = 3, kLevChop = 4, kLevPort = 5,
                 kLevDescription = 6;

// Writes one numeric attribute into an item that is being built: the flag at the attribute's
// index, and the same field on the old and the new side. The field comes as a pointer to member,
// so one body serves both chopMode and portLevel. The two values are not compared, so the flag is
// set even when they are equal.
template <class Item>
void MarkLevelNumber(Item& item, size_t attribute, int32_t OnlineUpdateLevValues::*field, int oldValue, int newValue) {
  item.changed[attribute] = 1;
  item.oldValues.*field = oldValue;
  item.newValues.*field = newValue;
}

}  // namespace scleveleditorctrl

using namespace scleveleditorctrl;

// The base class depends on the template parameters, so GetCurrentLevel() has to be reached
// through this->; a bare call would not be looked up there.
template <class Interface, class Item>
void CSCLevelEditorHostOf<Interface, Item>::DoUpdateNickName(const QString& oldText, const QString& newText) {
  VK_TRY
    entitychanges::QueueText<Item, Interface>(*this, &this->GetCurrentLevel(), kLevNickName,
                                              &OnlineUpdateLevValues::nickName, oldText, newText);
  VK_CATCH_VOID("CSCLevelEditorHostOf::DoUpdateNickName()")
}

template <class Interface, class Item>
void CSCLevelEditorHostOf<Interface, Item>::DoUpdateName(const QString& oldText, const QString& newText) {
  VK_TRY
    entitychanges::QueueText<Item, Interface>(*this, &this->GetCurrentLevel(), kLevName, &OnlineUpdateLevValues::name,
                                              oldText, newText);
  VK_CATCH_VOID("CSCLevelEditorHostOf::DoUpdateName()")
}

template <class Interface, class Item>
void CSCLevelEditorHostOf<Interface, Item>::DoUpdateInput(int oldCount, int newCount) {
  VK_TRY
    entitychanges::QueueNumber<Item, Interface>(*this, &this->GetCurrentLevel(), kLevInputs,
                                                &OnlineUpdateLevValues::numInputs, oldCount, newCount);
  VK_CATCH_VOID("CSCLevelEditorHostOf::DoUpdateInput()")
}

template <class Interface, class Item>
void CSCLevelEditorHostOf<Interface, Item>::DoUpdateOutput(int oldCount, int newCount) {
  VK_TRY
    entitychanges::QueueNumber<Item, Interface>(*this, &this->GetCurrentLevel(), kLevOutputs,
                                                &OnlineUpdateLevValues::numOutputs, oldCount, newCount);
  VK_CATCH_VOID("CSCLevelEditorHostOf::DoUpdateOutput()")
}

// For a level going from port level to chop mode (chop 0 to 1, port 1 to 0), a stand-alone item
// gets changed[4] and changed[5] set, with old values 0 and 1 and new values 1 and 0. A
// small-scale item gets changed[4] alone, and both port arguments are ignored.
template <class Interface, class Item>
void CSCLevelEditorHostOf<Interface, Item>::DoUpdateChopMode(int oldChop, int newChop, int oldPort, int newPort) {
  VK_TRY
    // One item for both flags, which exclude each other; a small-scale
    // pair's level has no port-level flag to record.
    entitychanges::QueueUpdate<Item, Interface>(*this, &this->GetCurrentLevel(), [&](Item& item) {
      MarkLevelNumber(item, kLevChop, &OnlineUpdateLevValues::chopMode, oldChop, newChop);
      if constexpr (!Interface::kSmallScale)
        MarkLevelNumber(item, kLevPort, &OnlineUpdateLevValues::portLevel, oldPort, newPort);
    });
  VK_CATCH_VOID("CSCLevelEditorHostOf::DoUpdateChopMode()")
}

template <class Interface, class Item>
void CSCLevelEditorHostOf<Interface, Item>::DoUpdateDescription(const QString& oldText, const QString& newText) {
  VK_TRY
    entitychanges::QueueText<Item, Interface>(*this, &this->GetCurrentLevel(), kLevDescription,
                                              &OnlineUpdateLevValues::description, oldText, newText);
  VK_CATCH_VOID("CSCLevelEditorHostOf::DoUpdateDescription()")
}

template <class Interface, class Item>
void CSCLevelEditorHostOf<Interface, Item>::DoAddLevel() {
  VK_TRY
    entitychanges::QueueAdd<Item, Interface>(*this, &this->GetCurrentLevel());
  VK_CATCH_VOID("CSCLevelEditorHostOf::DoAddLevel()")
}

// These two lines must stay below the member definitions: an explicit instantiation covers only
// the members already defined at that point. Another pair of Interface and Item needs its own line
// here, since the bodies are not in the header.
template class CSCLevelEditorHostOf<CSCConfigControl, COnlineUpdateLevItem>;
template class CSCLevelEditorHostOf<CSCinSSSCConfigControl, CSSSCOnlineUpdateLevItem>;

CSCLevelEditorCtrl::CSCLevelEditorCtrl(QWidget* parent) : CSCLevelEditorHostOf(parent) {}
CSCLevelEditorCtrl::~CSCLevelEditorCtrl() = default;

}  // namespace VkControl
