#include "vorlign/controls/SCSourceEditorCtrl.h"

#include "vorlign/controls/SCSrcDesItems.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkHASystemcontroller.h"
#include "vorlign/onlineupdate/OnlineUpdateSrcItem.h"

namespace VkControl {

CSCSourceEditorCtrl::CSCSourceEditorCtrl(QWidget* parent) : CSCEditorHost(parent) {}
CSCSourceEditorCtrl::~CSCSourceEditorCtrl() = default;

void CSCSourceEditorCtrl::SetDefaultFocus() { SelectDefaultCell(); }

void CSCSourceEditorCtrl::BeforeInitData() {
  if (m_pDevice) SetProfileKey(QString::fromStdString(m_pDevice->GetBaseIP()));
}

void CSCSourceEditorCtrl::DoUpdateEngName(p2_com_source_data* source, const QString& oldName, const QString& newName) {
  VK_TRY
    srcdesitems::UpdateText<COnlineUpdateSrcItem>(source, srcdesitems::kName, oldName, newName);
  VK_CATCH_VOID("CSCSourceEditorCtrl::DoUpdateEngName()")
}

void CSCSourceEditorCtrl::DoUpdateNickName(p2_com_source_data* source, const QString& oldName, const QString& newName) {
  VK_TRY
    srcdesitems::UpdateText<COnlineUpdateSrcItem>(source, srcdesitems::kPanelName, oldName, newName);
  VK_CATCH_VOID("CSCSourceEditorCtrl::DoUpdateNickName()")
}

void CSCSourceEditorCtrl::DoUpdateName(p2_com_source_data* source, const QString& oldName, const QString& newName) {
  VK_TRY
    srcdesitems::UpdateText<COnlineUpdateSrcItem>(source, srcdesitems::kLongName, oldName, newName);
  VK_CATCH_VOID("CSCSourceEditorCtrl::DoUpdateName()")
}

void CSCSourceEditorCtrl::DoUpdateOrder(p2_com_source_data* source, const int& oldNumber, const int& newNumber) {
  VK_TRY
    srcdesitems::UpdateOrder<COnlineUpdateSrcItem>(source, oldNumber, newNumber);
  VK_CATCH_VOID("CSCSourceEditorCtrl::DoUpdateOrder()")
}

void CSCSourceEditorCtrl::DoUpdateLevInput(p2_com_source_data* source, LevelInputChanges& changes) {
  VK_TRY
    srcdesitems::UpdateLevels<COnlineUpdateSrcItem>(source, changes);
  VK_CATCH_VOID("CSCSourceEditorCtrl::DoUpdateLevInput()")
}

void CSCSourceEditorCtrl::DoAddSrc(p2_com_source_data* source) {
  VK_TRY
    srcdesitems::Add<COnlineUpdateSrcItem>(source);
  VK_CATCH_VOID("CSCSourceEditorCtrl::DoAddSrc()")
}

}  // namespace VkControl
