/*
 * Lists the templates of the template folder in a report and lets the user add, edit and delete
 * them. The constructor builds the controls and fills the report at once; each row holds a
 * template together with the file path that the template manager uses as its key. New, Open and
 * Delete arrive through OnCommand, and a double click on a row opens it as well. Each of them
 * keeps the manager, the file on disk and the report in step by that path. Leaving goes through
 * OnExit, which runs the discovery restart before the dialog closes.
 */
#include "vorlign/maintenance/ui/DlgTemplateManager.h"

#include <QApplication>
#include <algorithm>
#include <QPushButton>
#include <filesystem>

#include "vkdialog/ReportColumn.h"
#include "vkdialog/ReportControl.h"
#include "vorlign/communication/VkDiscoveryManager.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/maintenance/VkDeviceTemplateManager.h"
#include "vorlign/maintenance/ui/DlgTemplateInformation.h"

namespace VkTemplate {

namespace dlgtemplatemanager {

// Pixels kept free below the report for the buttons: in a dialog 300 high the report gets 260.
constexpr int kManagerButtonStrip = 40;

CVkDeviceTemplateManager& Templates() { return *CVkDeviceTemplateManager::GetInstance(); }

std::unique_ptr<vkreport::ReportRecordItem> TemplateManagerItem(const std::string& text) {
  auto item = std::make_unique<vkreport::ReportRecordItem>(QString::fromStdString(text));
  item->SetEditable(false);
  return item;
}

}  // namespace dlgtemplatemanager

using namespace dlgtemplatemanager;

CTemplateFileRecord::CTemplateFileRecord(std::shared_ptr<CVkDeviceTemplate> deviceTemplate, std::string path)
    : template_(std::move(deviceTemplate)), path_(std::move(path)) {
  // The items are read from template_ because the parameter has been moved from and is empty by
  // now. A null template still gives three items, with empty texts, so the row fits the three
  // columns.
  VK_TRY
    AddItem(TemplateManagerItem(template_ ? template_->GetName() : std::string()));
    AddItem(TemplateManagerItem(template_ ? template_->GetType() : std::string()));
    AddItem(TemplateManagerItem(template_ ? template_->GetIP() : std::string()));
  VK_CATCH_VOID("CTemplateFileRecord::CTemplateFileRecord()")
}

void CTemplateFileRecord::Refresh() {
  if (!template_) return;
  // The indexes follow the order of the AddItem calls in the constructor: 0 name, 1 type, 2 IP.
  // The type item keeps its first text.
  if (auto* name = GetItem(0)) name->SetCaption(QString::fromStdString(template_->GetName()));
  if (auto* ip = GetItem(2)) ip->SetCaption(QString::fromStdString(template_->GetIP()));
}

CDlgTemplateManager::CDlgTemplateManager(QWidget* parent) : vkui::DialogBase(IDD, parent) {
  setObjectName("DlgTemplateManager");
  setWindowTitle("Template Manager");
  setWindowIcon(QApplication::windowIcon());
  setFixedSize(MapDialogSize(QSize(260, 200)));
  // SetRestartDiscovery can replace this default; an empty function makes OnExit skip the restart.
  restartDiscovery_ = [] { VkDiscovery::CVkDiscoveryManager::GetInstance()->StartAllDiscovery(); };
  struct Button {
    int id;
    const char* text;
    int x;
  };
  // Centres the 24 pixel high buttons in the strip: with a height of 300 this is 260 + 8 = 268,
  // leaving 8 pixels above and below.
  const int y = height() - kManagerButtonStrip + (kManagerButtonStrip - 24) / 2;
  for (const Button& b : {Button{IDC_NEW, "New", 0}, Button{IDC_OPEN, "Open", 1}, Button{IDC_DELETE, "Delete", 2},
                          Button{IDCANCEL, "Exit", 3}}) {
    auto* button = new QPushButton(b.text, this);
    vkui::SetCtrlId(button, b.id);
    button->setObjectName(QString::number(b.id));
    button->setAutoDefault(false);
    // Four buttons share the width with five equal gaps: a width of 400 gives gaps of 20 and
    // buttons at 20, 115, 210 and 305.
    const int w = 75, gap = (width() - 4 * w) / 5;
    button->setGeometry(gap + b.x * (w + gap), y, w, 24);
  }
  OnInitDialog();
}

CDlgTemplateManager::~CDlgTemplateManager() {
  // The report is a child widget, which Qt deletes only after this body has run; its content goes
  // while the dialog, its notify receiver, is still whole.
  if (report_) report_->ResetContent();
}

bool CDlgTemplateManager::OnInitDialog() {
  VK_TRY
    report_ = new vkreport::ReportControl(this);
    vkui::SetCtrlId(report_, IDC_REPORT);
    report_->setObjectName(QString::number(IDC_REPORT));
    report_->setFrameShape(QFrame::StyledPanel);
    report_->setGeometry(0, 0, width(), std::max(0, height() - kManagerButtonStrip));
    report_->SetNotifyReceiver(this);
    report_->SetMultipleSelection(false);
    struct Column {
      const char* caption;
      int width;
      Qt::Alignment cells;
      bool sortable;
    };
    // The order must match the items that CTemplateFileRecord adds.
    const Column columns[] = {{"DeviceName", 100, Qt::AlignLeft, false},
                              {"Type", 50, Qt::AlignHCenter, true},
                              {"IP", 80, Qt::AlignHCenter, true}};
    int index = 0;
    for (const Column& c : columns) {
      auto* column = report_->AddColumn(std::make_unique<vkreport::ReportColumn>(index++, c.caption, c.width));
      column->SetHeaderAlignment(Qt::AlignCenter);
      column->SetAlignment(c.cells | Qt::AlignVCenter);
      column->SetSortable(c.sortable);
      column->SetEditable(false);
    }

    const std::filesystem::path folder = CVkWorkSpace::GetInstance()->GetTemplatePath();
    std::error_code ec;
    // With the error code, a folder that can't be opened gives an empty loop instead of an
    // exception, and so an empty report. The extension test is case-sensitive: "a.tml" is listed,
    // "a.TML" is not.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
      if (entry.is_directory(ec) || entry.path().extension() != ".tml") continue;
      // OnNew builds its path with the same helper, so listed and new templates have keys of the
      // same form. A file for which the manager returns no template gets no row.
      const std::string path = CVkDeviceTemplateManager::TemplateFilePath(folder, entry.path().filename().string());
      if (auto deviceTemplate = Templates().GetTemplate(path))
        report_->AddRecord(std::make_unique<CTemplateFileRecord>(deviceTemplate, path));
    }
    report_->Populate();
    return true;
  VK_CATCH_RETURN("CDlgTemplateManager::OnInitDialog()", true)
}

bool CDlgTemplateManager::OnCommand(int id) {
  switch (id) {
    case IDC_NEW:
      OnNew();
      return true;
    case IDC_OPEN:
      OnOpen();
      return true;
    case IDC_DELETE:
      OnDelete();
      return true;
    default:
      return DialogBase::OnCommand(id);
  }
}

platform::LRESULT CDlgTemplateManager::OnReportNotify(vkreport::ReportNotify& notify) {
  // The record only tells that a row was hit; OnOpen then works on the selection.
  if (notify.code == vkreport::REPORT_NM_DBLCLK && notify.record) OnOpen();
  return 0;
}

CTemplateFileRecord* CDlgTemplateManager::FirstSelected() const {
  std::vector<vkreport::ReportRecord*> selected = report_->GetSelectedRecords();
  // Null when nothing is selected or the row is of another type; OnOpen and OnDelete then do
  // nothing.
  return selected.empty() ? nullptr : dynamic_cast<CTemplateFileRecord*>(selected.front());
}

void CDlgTemplateManager::OnNew() {
  VK_TRY
    auto deviceTemplate = std::make_shared<CVkDeviceTemplate>();
    CDlgTemplateInformation dialog(this);
    dialog.SetMode(1, deviceTemplate);
    if (!dialog.LoadDeviceInfo()) {
      MessageBox("The template file is lost or damaged.");
      return;
    }
    if (dialog.DoModal() != IDOK) return;
    // The file is named after the template's ID, read once the dialog has been accepted: ID "A1"
    // gives "A1.tml", with the extension that OnInitDialog looks for.
    const std::string path = CVkDeviceTemplateManager::TemplateFilePath(CVkWorkSpace::GetInstance()->GetTemplatePath(),
                                                                        deviceTemplate->GetID() + ".tml");
    // When the manager refuses the template, neither a file nor a row is made.
    if (!Templates().AddTemplate(path, deviceTemplate)) return;
    Templates().SaveTemplate(path);
    report_->AddRecord(std::make_unique<CTemplateFileRecord>(deviceTemplate, path));
    report_->Populate();
  VK_CATCH_VOID("CDlgTemplateManager::OnNew()")
}

void CDlgTemplateManager::OnOpen() {
  VK_TRY
    CTemplateFileRecord* row = FirstSelected();
    if (!row) return;
    CDlgTemplateInformation dialog(this);
    dialog.SetMode(0, row->GetTemplate());
    if (!dialog.LoadDeviceInfo()) {
      MessageBox("The template file is lost or damaged.");
      return;
    }
    // On Cancel the file is not saved and the row is not refreshed. After OK the template is saved
    // under the path it was loaded from.
    if (dialog.DoModal() != IDOK) return;
    Templates().SaveTemplate(row->GetPath());
    row->Refresh();
    report_->UpdateRecord(row);
  VK_CATCH_VOID("CDlgTemplateManager::OnOpen()")
}

void CDlgTemplateManager::OnDelete() {
  VK_TRY
    CTemplateFileRecord* row = FirstSelected();
    if (!row) return;
    // A copy, because GetPath returns a reference into the row, and the path is still needed after
    // the row has left the report.
    const std::string path = row->GetPath();
    Templates().DeleteTemplate(path);
    report_->RemoveRecord(row);
    std::error_code ec;
    // This overload reports failure through the error code rather than an exception, so the report
    // is still populated again afterwards.
    std::filesystem::remove(path, ec);
    report_->Populate();
  VK_CATCH_VOID("CDlgTemplateManager::OnDelete()")
}

void CDlgTemplateManager::OnExit() {
  VK_TRY
    if (restartDiscovery_) restartDiscovery_();
  VK_CATCH_VOID("CDlgTemplateManager::OnExit()")
  DialogBase::OnCancel();
}

// OnExit closes through the base class's OnCancel by its qualified name; an unqualified call would
// come back here without end.
void CDlgTemplateManager::OnCancel() { OnExit(); }

}  // namespace VkTemplate
