/*
 * Lets the user choose the type of each system event and saves the choices. The constructor builds
 * the window and fills it with rows that refer to definitions in the catalogue shared by the whole
 * process. Apply first copies the chosen types into those definitions and then has the catalogue
 * write its file; OK does the same and closes.
 */
#include "vorlign/alarms/ui/DlgSysAlarmDefine.h"

#include <string>

#include "vkdialog/ReportColumn.h"
#include "vkdialog/ReportControl.h"
#include "vorlign/alarms/VkSystemAlarmData.h"
#include "vorlign/alarms/VkSystemAlarmDataManager.h"
#include "vorlign/alarms/ui/AlarmDialogLayout.h"
#include "vorlign/alarms/ui/VkSysAlarmRecord.h"
#include "vorlign/core/DamagedFile.h"
#include "vorlign/core/VkException.h"

namespace VkAlarm {

CDlgSysAlarmDefine::CDlgSysAlarmDefine(QWidget* parent) : vkui::DialogBase(IDD, parent) {
  setObjectName("DlgSysAlarmDefine");
  alarmui::SetupDialog(*this, "System Alarm Types", 506, 302);
  alarmui::AddButtons(*this, QRect(136, 279, 50, 14), QRect(212, 279, 50, 14), QRect(280, 279, 50, 14));
  OnInitDialog();
}

CDlgSysAlarmDefine::~CDlgSysAlarmDefine() = default;

bool CDlgSysAlarmDefine::OnInitDialog() {
  VK_TRY
    report_ = alarmui::CreateReport(*this);
    report_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    report_->setFocusPolicy(Qt::StrongFocus);
    report_->SetAutoColumnSizing(false);
    static const alarmui::ColumnSpec kColumns[CDlgSysAlarmDefine::kColumnCount] = {
        {"ID", 60, Qt::AlignHCenter},
        {"Name", 200, Qt::AlignLeft},
        {"Type", 60, Qt::AlignHCenter},
        {"Message", 450, Qt::AlignLeft},
    };
    alarmui::AddColumns(*report_, kColumns, kColumnCount, true);
    // Automatic sizing is off for the report and for each column, so the given widths hold. They
    // add up to 770 pixels, which is why the horizontal bar is there.
    for (int i = 0; i < kColumnCount; ++i) report_->GetColumn(i)->SetAutoSize(false);
    AddSysAlarm();
    report_->Populate();
    return true;
  VK_CATCH_RETURN("CDlgSysAlarmDefine::OnInitDialog()", true)
}

void CDlgSysAlarmDefine::AddSysAlarm() {
  VK_TRY
    const CVkSystemAlarmContainer& container = CVkSystemAlarmDataManager::GetInstance()->GetContainer();
    for (int32_t i = 0; i < container.GetAlarmDataCount(); ++i) {
      // The row refers to this definition and does not own it, so the catalogue's list must not
      // change while the dialog is open.
      if (CVkSystemAlarmData* definition = container.GetAlarmDataFromIndex(i))
        report_->AddRecord(std::make_unique<CVkSysAlarmRecord>(definition));
    }
  VK_CATCH_VOID("CDlgSysAlarmDefine::AddSysAlarm()")
}

void CDlgSysAlarmDefine::OnButtonApply() {
  VK_TRY
    for (int i = 0; i < report_->GetRecordCount(); ++i) {
      // The type goes to the definition the row itself names, not to the one at position i,
      // because the user can sort the columns.
      auto* row = dynamic_cast<CVkSysAlarmRecord*>(report_->GetRecord(i));
      // Each type is atomic: threads reading it see the old or the new value.
      if (row && row->GetDefinition()) row->GetDefinition()->SetAlarmType(row->GetType());
    }
    CVkSystemAlarmDataManager* catalogue = CVkSystemAlarmDataManager::GetInstance();
    std::string why;
    // The types are already set by now, so a failed save costs only their permanence; the user is
    // told the path and the reason.
    if (!catalogue->WriteSysAlarmDefine(&why))
      vkfiles::ReportSaveFailure("The system alarm file", catalogue->GetFilePath(), why,
                                 "The event types chosen here count until Vorlign closes.");
  VK_CATCH_VOID("CDlgSysAlarmDefine::OnButtonApply()")
}

bool CDlgSysAlarmDefine::OnCommand(int id) {
  if (id == IDC_APPLY) {
    OnButtonApply();
    return true;
  }
  return vkui::DialogBase::OnCommand(id);
}

void CDlgSysAlarmDefine::OnOK() {
  VK_TRY
    OnButtonApply();
    EndDialog(IDOK);
  VK_CATCH_VOID("CDlgSysAlarmDefine::OnOK()")
}

}  // namespace VkAlarm
