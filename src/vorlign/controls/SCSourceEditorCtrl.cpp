#include "vorlign/controls/SCSourceEditorCtrl.h"

#include <string>

#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkHASystemcontroller.h"
#include "vorlign/onlineupdate/OnlineUpdateSrcItem.h"

namespace VkControl {

namespace {

// Attributes of the source item.
constexpr size_t kLongName = 0;   // the record's name
constexpr size_t kPanelName = 1;  // nickname
constexpr size_t kName = 2;       // English name
constexpr size_t kNumber = 3;     // order number
constexpr size_t kFirstLevel = 4;

void MarkText(COnlineUpdateSrcItem& item, size_t attribute, const QString& oldText, const QString& newText) {
  std::string OnlineUpdateSrcDesValues::*field = attribute == kLongName    ? &OnlineUpdateSrcDesValues::longName
                                                 : attribute == kPanelName ? &OnlineUpdateSrcDesValues::panelName
                                                                           : &OnlineUpdateSrcDesValues::name;
  item.changed[attribute] = 1;
  item.oldValues.*field = oldText.toStdString();
  item.newValues.*field = newText.toStdString();
}

void UpdateText(p2_com_source_data* source, size_t attribute, const QString& oldText, const QString& newText) {
  COnlineUpdateSrcItem item;
  item.InitUpdateItem(source);
  MarkText(item, attribute, oldText, newText);
  CSCConfigControl::AddOnlineUpdateItem(item);
}

}  // namespace

CSCSourceEditorCtrl::CSCSourceEditorCtrl(QWidget* parent) : CSCEditorHost(parent) {}
CSCSourceEditorCtrl::~CSCSourceEditorCtrl() = default;

void CSCSourceEditorCtrl::SetDefaultFocus() { SelectDefaultCell(); }

void CSCSourceEditorCtrl::BeforeInitData() {
  if (m_pDevice) SetProfileKey(QString::fromStdString(m_pDevice->GetBaseIP()));
}

void CSCSourceEditorCtrl::DoUpdateEngName(p2_com_source_data* source, const QString& oldName, const QString& newName) {
  VK_TRY
    UpdateText(source, kName, oldName, newName);
  VK_CATCH_VOID("CSCSourceEditorCtrl::DoUpdateEngName()")
}

void CSCSourceEditorCtrl::DoUpdateNickName(p2_com_source_data* source, const QString& oldName, const QString& newName) {
  VK_TRY
    UpdateText(source, kPanelName, oldName, newName);
  VK_CATCH_VOID("CSCSourceEditorCtrl::DoUpdateNickName()")
}

void CSCSourceEditorCtrl::DoUpdateName(p2_com_source_data* source, const QString& oldName, const QString& newName) {
  VK_TRY
    UpdateText(source, kLongName, oldName, newName);
  VK_CATCH_VOID("CSCSourceEditorCtrl::DoUpdateName()")
}

void CSCSourceEditorCtrl::DoUpdateOrder(p2_com_source_data* source, const int& oldNumber, const int& newNumber) {
  VK_TRY
    COnlineUpdateSrcItem item;
    item.InitUpdateItem(source);
    item.changed[kNumber] = 1;
    item.oldValues.number = oldNumber;
    item.newValues.number = newNumber;
    AddOnlineUpdateItem(item);
  VK_CATCH_VOID("CSCSourceEditorCtrl::DoUpdateOrder()")
}

void CSCSourceEditorCtrl::DoUpdateLevInput(p2_com_source_data* source, LevelInputChanges& changes) {
  VK_TRY
    if (changes.empty()) return;
    COnlineUpdateSrcItem item;
    item.InitUpdateItem(source);
    for (const LEVEL_INPUT_CHANGE& change : changes) {
      const auto level = static_cast<size_t>(change.levelIndex);
      // The editor passes level indexes of the record only; guard anyway.
      if (level >= P2_MAX_LEVELS) continue;
      item.changed[kFirstLevel + level] = 1;
      item.oldValues.levels[level] = change.oldInput;
      item.newValues.levels[level] = change.newInput;
      item.levelNames[static_cast<uint16_t>(level)] = change.levelName.toStdString();
    }
    AddOnlineUpdateItem(item);
  VK_CATCH_VOID("CSCSourceEditorCtrl::DoUpdateLevInput()")
}

void CSCSourceEditorCtrl::DoAddSrc(p2_com_source_data* source) {
  VK_TRY
    COnlineUpdateSrcItem item;
    item.InitAddItem(source);
    AddOnlineUpdateItem(item);
  VK_CATCH_VOID("CSCSourceEditorCtrl::DoAddSrc()")
}

}  // namespace VkControl
