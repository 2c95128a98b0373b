#include "vorlign/controls/SCDestinationEditorCtrl.h"

#include "vorlign/controls/SCSrcDesItems.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkHASystemcontroller.h"
#include "vorlign/onlineupdate/OnlineUpdateDesItem.h"

namespace VkControl {

CSCDestinationEditorCtrl::CSCDestinationEditorCtrl(QWidget* parent) : CSCEditorHost(parent) {}
CSCDestinationEditorCtrl::~CSCDestinationEditorCtrl() = default;

void CSCDestinationEditorCtrl::SetDefaultFocus() { SelectDefaultCell(); }

void CSCDestinationEditorCtrl::BeforeInitData() {
  if (m_pDevice) SetProfileKey(QString::fromStdString(m_pDevice->GetBaseIP()));
}

void CSCDestinationEditorCtrl::DoUpdateEngName(p2_com_destination_data* dest, const QString& oldName,
                                               const QString& newName) {
  VK_TRY
    srcdesitems::UpdateText<COnlineUpdateDesItem>(dest, srcdesitems::kName, oldName, newName);
  VK_CATCH_VOID("CSCDestinationEditorCtrl::DoUpdateEngName()")
}

void CSCDestinationEditorCtrl::DoUpdateNickName(p2_com_destination_data* dest, const QString& oldName,
                                                const QString& newName) {
  VK_TRY
    srcdesitems::UpdateText<COnlineUpdateDesItem>(dest, srcdesitems::kPanelName, oldName, newName);
  VK_CATCH_VOID("CSCDestinationEditorCtrl::DoUpdateNickName()")
}

void CSCDestinationEditorCtrl::DoUpdateName(p2_com_destination_data* dest, const QString& oldName,
                                            const QString& newName) {
  VK_TRY
    srcdesitems::UpdateText<COnlineUpdateDesItem>(dest, srcdesitems::kLongName, oldName, newName);
  VK_CATCH_VOID("CSCDestinationEditorCtrl::DoUpdateName()")
}

void CSCDestinationEditorCtrl::DoUpdateOrder(p2_com_destination_data* dest, const int& oldNumber,
                                             const int& newNumber) {
  VK_TRY
    srcdesitems::UpdateOrder<COnlineUpdateDesItem>(dest, oldNumber, newNumber);
  VK_CATCH_VOID("CSCDestinationEditorCtrl::DoUpdateOrder()")
}

void CSCDestinationEditorCtrl::DoUpdateLevOutput(p2_com_destination_data* dest, LevelOutputChanges& changes) {
  VK_TRY
    srcdesitems::UpdateLevels<COnlineUpdateDesItem>(dest, changes);
  VK_CATCH_VOID("CSCDestinationEditorCtrl::DoUpdateLevOutput()")
}

void CSCDestinationEditorCtrl::DoAddDest(p2_com_destination_data* dest) {
  VK_TRY
    srcdesitems::Add<COnlineUpdateDesItem>(dest);
  VK_CATCH_VOID("CSCDestinationEditorCtrl::DoAddDest()")
}

}  // namespace VkControl
