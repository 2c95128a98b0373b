#include "vorlign/controls/SCLevelEditorCtrl.h"

#include <string>

#include "vorlign/core/VkException.h"
#include "vorlign/onlineupdate/OnlineUpdateLevItem.h"

namespace VkControl {

namespace {

// Attributes of the level item.
constexpr size_t kLevNickName = 0, kLevName = 1, kLevInputs = 2, kLevOutputs = 3, kLevChop = 4, kLevPort = 5,
                 kLevDescription = 6;

using LevText = std::string OnlineUpdateLevValues::*;
using LevNumber = int32_t OnlineUpdateLevValues::*;

void QueueLevelText(const p2_com_level_data& level, size_t attribute, LevText field, const QString& oldText,
                    const QString& newText) {
  COnlineUpdateLevItem item;
  item.InitUpdateItem(&level);
  item.changed[attribute] = 1;
  item.oldValues.*field = oldText.toStdString();
  item.newValues.*field = newText.toStdString();
  CSCConfigControl::AddOnlineUpdateItem(item);
}

void MarkLevelNumber(COnlineUpdateLevItem& item, size_t attribute, LevNumber field, int oldValue, int newValue) {
  item.changed[attribute] = 1;
  item.oldValues.*field = oldValue;
  item.newValues.*field = newValue;
}

void QueueLevelNumber(const p2_com_level_data& level, size_t attribute, LevNumber field, int oldValue, int newValue) {
  COnlineUpdateLevItem item;
  item.InitUpdateItem(&level);
  MarkLevelNumber(item, attribute, field, oldValue, newValue);
  CSCConfigControl::AddOnlineUpdateItem(item);
}

}  // namespace

CSCLevelEditorCtrl::CSCLevelEditorCtrl(QWidget* parent) : CSCEditorHost(parent) {}
CSCLevelEditorCtrl::~CSCLevelEditorCtrl() = default;

void CSCLevelEditorCtrl::DoUpdateNickName(const QString& oldText, const QString& newText) {
  VK_TRY
    QueueLevelText(GetCurrentLevel(), kLevNickName, &OnlineUpdateLevValues::nickName, oldText, newText);
  VK_CATCH_VOID("CSCLevelEditorCtrl::DoUpdateNickName()")
}

void CSCLevelEditorCtrl::DoUpdateName(const QString& oldText, const QString& newText) {
  VK_TRY
    QueueLevelText(GetCurrentLevel(), kLevName, &OnlineUpdateLevValues::name, oldText, newText);
  VK_CATCH_VOID("CSCLevelEditorCtrl::DoUpdateName()")
}

void CSCLevelEditorCtrl::DoUpdateInput(int oldCount, int newCount) {
  VK_TRY
    QueueLevelNumber(GetCurrentLevel(), kLevInputs, &OnlineUpdateLevValues::numInputs, oldCount, newCount);
  VK_CATCH_VOID("CSCLevelEditorCtrl::DoUpdateInput()")
}

void CSCLevelEditorCtrl::DoUpdateOutput(int oldCount, int newCount) {
  VK_TRY
    QueueLevelNumber(GetCurrentLevel(), kLevOutputs, &OnlineUpdateLevValues::numOutputs, oldCount, newCount);
  VK_CATCH_VOID("CSCLevelEditorCtrl::DoUpdateOutput()")
}

void CSCLevelEditorCtrl::DoUpdateChopMode(int oldChop, int newChop, int oldPort, int newPort) {
  VK_TRY
    // One item for both flags, which exclude each other.
    COnlineUpdateLevItem item;
    item.InitUpdateItem(&GetCurrentLevel());
    MarkLevelNumber(item, kLevChop, &OnlineUpdateLevValues::chopMode, oldChop, newChop);
    MarkLevelNumber(item, kLevPort, &OnlineUpdateLevValues::portLevel, oldPort, newPort);
    AddOnlineUpdateItem(item);
  VK_CATCH_VOID("CSCLevelEditorCtrl::DoUpdateChopMode()")
}

void CSCLevelEditorCtrl::DoUpdateDescription(const QString& oldText, const QString& newText) {
  VK_TRY
    QueueLevelText(GetCurrentLevel(), kLevDescription, &OnlineUpdateLevValues::description, oldText, newText);
  VK_CATCH_VOID("CSCLevelEditorCtrl::DoUpdateDescription()")
}

void CSCLevelEditorCtrl::DoAddLevel() {
  VK_TRY
    COnlineUpdateLevItem item;
    item.InitAddItem(&GetCurrentLevel());
    AddOnlineUpdateItem(item);
  VK_CATCH_VOID("CSCLevelEditorCtrl::DoAddLevel()")
}

}  // namespace VkControl
