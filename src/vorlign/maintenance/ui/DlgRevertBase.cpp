/*
 * Lists flash files for a device and downloads the chosen one again to the member it belongs to.
 * The first show creates the columns and fills the list; AddRow compares each file's version with
 * that of the active member and keeps the result. rows_ runs parallel to the list's items, so the
 * selected index leads to the member and the mark. OnRevert uses the mark to decide whether to ask
 * first, then reads the image info from the file and hands both to the member.
 */
#include "vorlign/maintenance/ui/DlgRevertBase.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include "vkdialog/ListCtrl.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkTool.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/uiinterfaces/FlashImageCheck.h"

namespace VkSetting {

CDlgRevertBase::CDlgRevertBase(unsigned templateId, const char* caption, const char* text, int listId, int revertId,
                               int cancelId, const char* noSelection, QWidget* parent)
    : vkui::DialogBase(templateId, parent), revertId_(revertId), cancelId_(cancelId), noSelection_(noSelection) {
  VK_TRY
    setWindowTitle(caption);
    setWindowIcon(QApplication::windowIcon());
    setFixedSize(900, 330);  // the widest list shows all its columns
    auto* label = new QLabel(text, this);
    label->setGeometry(15, 10, 870, 24);
    list_ = new vkui::ListCtrl(this);
    vkui::SetCtrlId(list_, listId);
    list_->setObjectName(QString::number(listId));
    list_->setGeometry(15, 40, 870, 240);
    list_->ModifyStyle(0, vkui::LVS_SINGLESEL | vkui::LVS_SHOWSELALWAYS);
    list_->SetExtendedStyle(vkui::LVS_EX_FULLROWSELECT | vkui::LVS_EX_GRIDLINES);
    auto* revert = new QPushButton("Revert", this);
    vkui::SetCtrlId(revert, revertId);
    revert->setObjectName(QString::number(revertId));
    revert->setGeometry(700, 292, 85, 26);
    auto* cancel = new QPushButton("Cancel", this);
    vkui::SetCtrlId(cancel, cancelId);
    cancel->setObjectName(QString::number(cancelId));
    cancel->setGeometry(800, 292, 85, 26);
  VK_CATCH_VOID("CDlgRevertBase::CDlgRevertBase()")
}

void CDlgRevertBase::showEvent(QShowEvent* e) {
  if (!initialised_) {
    // Columns come before rows, since AddRow writes its texts by the roles collected there.
    // Without an active member the list stays empty, because AddRow reads the current version from
    // it.
    initialised_ = true;
    VK_TRY
      CreateColumns();
      if (active_) FillList();
    VK_CATCH_VOID("CDlgRevertBase::OnInitDialog()")
  }
  DialogBase::showEvent(e);
}

void CDlgRevertBase::CreateColumns() {
  int index = 0;
  for (const Column& c : Columns()) {
    if (c.role == kAdditionalType && !showAdditionalType_) continue;
    // The index grows only for columns that are inserted, so roles_[i] is the role of list column
    // i. If status, additional type and version are given and the type is hidden, version becomes
    // column 1.
    list_->InsertColumn(index++, c.caption, vkui::LVCFMT_LEFT, c.width);
    roles_.push_back(c.role);
  }
}

int CDlgRevertBase::ColumnOf(Role role) const {
  for (size_t i = 0; i < roles_.size(); ++i)
    if (roles_[i] == role) return static_cast<int>(i);
  // The role has no column in this list.
  return -1;
}

void CDlgRevertBase::AddRow(const CVkDevicePtr& member, const std::string& status, int imageType,
                            const std::string& version, const std::string& path, const std::string& date) {
  // The current version is always the active member's.
  std::string current;
  active_->GetVersionInfo(current, TranslateImageType(imageType));
  const int compared = active_->CompareVersion(current, version);
  // The mark describes the current version against the listed file: -1 means that the current one
  // is newer. Results other than -1 and 0 count as older, and OnRevert asks nothing for those.
  const Mark mark = compared == -1 ? kNewer : (compared == 0 ? kSame : kOlder);

  const int row = list_->InsertItem(list_->GetItemCount(), QString());
  // By role: status, additional type, version, current version, path, date.
  const std::string texts[] = {status, GetImageTypeName(imageType), version, current, path, date};
  // A role's value is the index into texts, so the order of that array and the values of Role must
  // change together.
  for (size_t col = 0; col < roles_.size(); ++col)
    list_->SetItemText(row, static_cast<int>(col), QString::fromStdString(texts[roles_[col]]));
  // The item was appended and its info is pushed in the same call, which keeps both at the same
  // index. Sorting the list or removing an item from it alone would make OnRevert pick the wrong
  // member.
  rows_.push_back({member, mark});
}

bool CDlgRevertBase::OnCommand(int id) {
  // The ids are set for each dialog through the constructor, so they are compared at run time and
  // cannot be case labels.
  if (id == revertId_) {
    OnRevert();
    return true;
  }
  if (id == cancelId_) {
    EndDialog(IDCANCEL);
    return true;
  }
  if (id == IDOK) return true;  // only Cancel ends the dialog
  return DialogBase::OnCommand(id);
}

void CDlgRevertBase::OnRevert() {
  VK_TRY
    int selected = -1;
    for (int i = 0; i < list_->GetItemCount() && selected < 0; ++i)
      if (list_->GetItemState(i, vkui::LVIS_SELECTED)) selected = i;
    // Still -1 if no item is selected; the dialog then stays open for another choice.
    if (selected < 0 || selected >= static_cast<int>(rows_.size())) {
      MessageBox(QString::fromStdString(noSelection_));
      return;
    }
    const RowInfo& row = rows_[static_cast<size_t>(selected)];
    if (row.mark == kNewer &&
        MessageBox("The current file's version is more recent than the selected file's version. Replace the current "
                   "file with the selected file?",
                   QString(), MB_YESNO | MB_ICONWARNING) != IDYES)
      return;
    if (row.mark == kSame &&
        MessageBox("The selected file's version is the same as the selected file's version. Overwrite the current "
                   "file with the selected file?",
                   QString(), MB_YESNO | MB_ICONWARNING) != IDYES)
      return;
    if (CVkWorkSpace::GetInstance()->GetMainFrame() == 0 || !row.member) return;
    // The path is read back from the list's text, so the columns must include kPath and the cell
    // must hold the full path unchanged.
    const int pathColumn = ColumnOf(kPath);
    const std::string path = list_->GetItemText(selected, pathColumn).toStdString();
    FLASH_IMAGE_INFO info;
    if (!ReadFlashImageInfo(path, info)) return;
    // The download record is written only if DoDownload returns true. The dialog stays open either
    // way.
    if (row.member->DoDownload(path, info, true)) row.member->WriteDownloadRecord(path, info);
  VK_CATCH_VOID("CDlgRevertBase::OnRevert()")
}

}  // namespace VkSetting
