#include "vorlign/controls/SCLevelEditorCtrl.h"

#include <string>

#include "vorlign/core/VkException.h"
#include "vorlign/onlineupdate/OnlineUpdateLevItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateLevItem.h"

namespace VkControl {

namespace {

// Attributes of the level item.
constexpr size_t kLevNickName = 0, kLevName = 1, kLevInputs = 2, kLevOutputs = 3, kLevChop = 4, kLevPort = 5,
                 kLevDescription = 6;

using LevText = std::string OnlineUpdateLevValues::*;
using LevNumber = int32_t OnlineUpdateLevValues::*;

template <class Item, class Pane>
void QueueLevelText(const p2_com_level_data& level, size_t attribute, LevText field, const QString& oldText,
                    const QString& newText) {
  Item item;
  item.InitUpdateItem(&level);
  item.changed[attribute] = 1;
  item.oldValues.*field = oldText.toStdString();
  item.newValues.*field = newText.toStdString();
  Pane::AddOnlineUpdateItem(item);
}

template <class Item>
void MarkLevelNumber(Item& item, size_t attribute, LevNumber field, int oldValue, int newValue) {
  item.changed[attribute] = 1;
  item.oldValues.*field = oldValue;
  item.newValues.*field = newValue;
}

template <class Item, class Pane>
void QueueLevelNumber(const p2_com_level_data& level, size_t attribute, LevNumber field, int oldValue, int newValue) {
  Item item;
  item.InitUpdateItem(&level);
  MarkLevelNumber(item, attribute, field, oldValue, newValue);
  Pane::AddOnlineUpdateItem(item);
}

}  // namespace

template <class Interface, class Item>
void CSCLevelEditorHostOf<Interface, Item>::DoUpdateNickName(const QString& oldText, const QString& newText) {
  VK_TRY
    QueueLevelText<Item, Interface>(this->GetCurrentLevel(), kLevNickName, &OnlineUpdateLevValues::nickName, oldText,
                                    newText);
  VK_CATCH_VOID("CSCLevelEditorHostOf::DoUpdateNickName()")
}

template <class Interface, class Item>
void CSCLevelEditorHostOf<Interface, Item>::DoUpdateName(const QString& oldText, const QString& newText) {
  VK_TRY
    QueueLevelText<Item, Interface>(this->GetCurrentLevel(), kLevName, &OnlineUpdateLevValues::name, oldText, newText);
  VK_CATCH_VOID("CSCLevelEditorHostOf::DoUpdateName()")
}

template <class Interface, class Item>
void CSCLevelEditorHostOf<Interface, Item>::DoUpdateInput(int oldCount, int newCount) {
  VK_TRY
    QueueLevelNumber<Item, Interface>(this->GetCurrentLevel(), kLevInputs, &OnlineUpdateLevValues::numInputs, oldCount,
                                      newCount);
  VK_CATCH_VOID("CSCLevelEditorHostOf::DoUpdateInput()")
}

template <class Interface, class Item>
void CSCLevelEditorHostOf<Interface, Item>::DoUpdateOutput(int oldCount, int newCount) {
  VK_TRY
    QueueLevelNumber<Item, Interface>(this->GetCurrentLevel(), kLevOutputs, &OnlineUpdateLevValues::numOutputs,
                                      oldCount, newCount);
  VK_CATCH_VOID("CSCLevelEditorHostOf::DoUpdateOutput()")
}

template <class Interface, class Item>
void CSCLevelEditorHostOf<Interface, Item>::DoUpdateChopMode(int oldChop, int newChop, int oldPort, int newPort) {
  VK_TRY
    // One item for both flags, which exclude each other; a small-scale
    // pair's level has no port-level flag to record.
    Item item;
    item.InitUpdateItem(&this->GetCurrentLevel());
    MarkLevelNumber(item, kLevChop, &OnlineUpdateLevValues::chopMode, oldChop, newChop);
    if constexpr (!Interface::kSmallScale)
      MarkLevelNumber(item, kLevPort, &OnlineUpdateLevValues::portLevel, oldPort, newPort);
    Interface::AddOnlineUpdateItem(item);
  VK_CATCH_VOID("CSCLevelEditorHostOf::DoUpdateChopMode()")
}

template <class Interface, class Item>
void CSCLevelEditorHostOf<Interface, Item>::DoUpdateDescription(const QString& oldText, const QString& newText) {
  VK_TRY
    QueueLevelText<Item, Interface>(this->GetCurrentLevel(), kLevDescription, &OnlineUpdateLevValues::description,
                                    oldText, newText);
  VK_CATCH_VOID("CSCLevelEditorHostOf::DoUpdateDescription()")
}

template <class Interface, class Item>
void CSCLevelEditorHostOf<Interface, Item>::DoAddLevel() {
  VK_TRY
    Item item;
    item.InitAddItem(&this->GetCurrentLevel());
    Interface::AddOnlineUpdateItem(item);
  VK_CATCH_VOID("CSCLevelEditorHostOf::DoAddLevel()")
}

template class CSCLevelEditorHostOf<CSCConfigControl, COnlineUpdateLevItem>;
template class CSCLevelEditorHostOf<CSCinSSSCConfigControl, CSSSCOnlineUpdateLevItem>;

CSCLevelEditorCtrl::CSCLevelEditorCtrl(QWidget* parent) : CSCLevelEditorHostOf(parent) {}
CSCLevelEditorCtrl::~CSCLevelEditorCtrl() = default;

}  // namespace VkControl
