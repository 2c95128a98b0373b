/*
 * Builds and runs the common window of the restore selections, leaving the rows and the file
 * reading to the derived class. DoModal calls the derived OnInitDialog once before the window
 * runs. The button and the Return key in the path edit both end in OnSelectFile, which asks the
 * derived ReloadFile to do the work. path_ holds the path of the file whose rows are shown, while
 * the edit may hold text that has not been read yet.
 */
#include "vorlign/maintenance/ui/DlgSelSettingBase.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "vkdialog/ReportColumn.h"
#include "vkdialog/ReportControl.h"
#include "vorlign/core/VkException.h"

namespace VkSetting {

namespace dlgselsettingbase {

constexpr int kSelStrip = 40;
constexpr int kSelButtonWidth = 100;
constexpr int kSelButtonHeight = 26;

}  // namespace dlgselsettingbase

using namespace dlgselsettingbase;

CDlgSelSettingBase::CDlgSelSettingBase(unsigned templateId, const char* caption, const std::string& path,
                                       QWidget* parent)
    : vkui::DialogBase(templateId, parent), path_(path) {
  setWindowTitle(caption);
  setWindowIcon(QApplication::windowIcon());
  resize(560, 380);
  auto* label = new QLabel("Restore file:", this);
  label->setObjectName("RestoreFileLabel");
  edit_ = new QLineEdit(this);
  vkui::SetCtrlId(edit_, IDC_PATH);
  edit_->installEventFilter(this);
  select_ = new QPushButton("Select file", this);
  vkui::SetCtrlId(select_, IDC_SELECT_FILE);
  // Keeps this button from taking the default role from "Restore" when it has the focus.
  select_->setAutoDefault(false);
  report_ = new vkreport::ReportControl(this);
  vkui::SetCtrlId(report_, IDC_REPORT);
  restore_ = new QPushButton("Restore", this);
  vkui::SetCtrlId(restore_, IDOK);
  restore_->setDefault(true);
  cancel_ = new QPushButton("Cancel", this);
  vkui::SetCtrlId(cancel_, IDCANCEL);
  // Needs every control created above, since PlaceControls uses their pointers without a check;
  // only the label is looked up and tested.
  PlaceControls();
}

// Lays out a file strip at the top, a button strip at the bottom and the report between them. At
// 560 x 380 the edit spans x 90 to 440 (560 - 90 - 100 - 20 = 350 wide), the report is 300 high,
// and the buttons sit at y 347 with "Restore" at x 340 and "Cancel" at x 450. The max calls keep a
// very small window from giving negative sizes.
void CDlgSelSettingBase::PlaceControls() {
  const int w = width();
  const int h = height();
  const int y = (kSelStrip - kSelButtonHeight) / 2;
  if (auto* label = findChild<QLabel*>("RestoreFileLabel")) label->setGeometry(10, y, 80, kSelButtonHeight);
  edit_->setGeometry(90, y, std::max(40, w - 90 - kSelButtonWidth - 20), kSelButtonHeight);
  select_->setGeometry(w - kSelButtonWidth - 10, y, kSelButtonWidth, kSelButtonHeight);
  report_->setGeometry(0, kSelStrip, w, std::max(0, h - 2 * kSelStrip));
  const int by = h - kSelStrip + y;
  cancel_->setGeometry(w - kSelButtonWidth - 10, by, kSelButtonWidth, kSelButtonHeight);
  restore_->setGeometry(w - 2 * kSelButtonWidth - 20, by, kSelButtonWidth, kSelButtonHeight);
}

void CDlgSelSettingBase::resizeEvent(QResizeEvent* e) {
  vkui::DialogBase::resizeEvent(e);
  PlaceControls();
}

int CDlgSelSettingBase::DoModal() {
  if (!initialised_) {
    // Set before the call, so a second DoModal does not add the columns again.
    initialised_ = true;
    OnInitDialog();
  }
  return vkui::DialogBase::DoModal();
}

void CDlgSelSettingBase::ShowPath(const std::string& path) { edit_->setText(QString::fromStdString(path)); }

// Rows keep the order in which they were added, as there is no sort column and neither header can
// be clicked to sort.
void CDlgSelSettingBase::AddMatchColumns() {
  report_->AllowEdit(false);
  report_->SetSortColumn(-1, true);
  for (int i = 0; i < 2; ++i) {
    auto* column =
        report_->AddColumn(std::make_unique<vkreport::ReportColumn>(i, i == 0 ? "Destination" : "Source", width() / 2));
    column->SetHeaderAlignment(Qt::AlignCenter);
    column->SetSortable(false);
  }
}

bool CDlgSelSettingBase::OnCommand(int id) {
  if (id == IDC_SELECT_FILE) {
    OnSelectFile(false);
    return true;
  }
  return vkui::DialogBase::OnCommand(id);
}

bool CDlgSelSettingBase::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      // Consumed: Return here reads the file, it does not press "Restore".
      OnSelectFile(true);
      return true;
    }
  }
  return vkui::DialogBase::eventFilter(watched, event);
}

void CDlgSelSettingBase::OnSelectFile(bool fromEdit) {
  VK_TRY
    const std::string path = fromEdit ? edit_->text().toStdString() : std::string();
    // A cancelled or failed read keeps the rows and the path of their file.
    if (!ReloadFile(path)) ShowPath(path_);
  VK_CATCH_VOID("CDlgSelSettingBase::OnSelectFile()")
}

}  // namespace VkSetting
