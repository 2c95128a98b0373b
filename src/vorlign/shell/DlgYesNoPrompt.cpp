/*
 * Asks a yes-or-no question and ends with IDYES or IDNO. The caller fills in the public question
 * and caption after construction; they reach the window only when it is shown.
 */
#include "vorlign/shell/DlgYesNoPrompt.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "vkdialog/DialogLayout.h"

CDlgYesNoPrompt::CDlgYesNoPrompt(QWidget* parent) : vkui::DialogBase(IDD, parent) {
  setObjectName("DlgYesNoPrompt");
  setWindowTitle("Vorlign");
  vkui::SetTemplateSize(*this, 235, 75);
  QLabel* icon = vkui::AddLabel(*this, IDC_ICON, QString(), QRect(10, 10, 20, 20));
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(MapDialogSize(QSize(20, 20))));
  QLabel* question = vkui::AddLabel(*this, IDC_QUESTION, QString(), QRect(36, 8, 190, 36));
  question->setAlignment(Qt::AlignCenter);
  question->setWordWrap(true);
  vkui::PlaceAt(*this, new QPushButton("Yes", this), IDC_YES, QRect(62, 52, 50, 14));
  auto* no = vkui::PlaceAt(*this, new QPushButton("No", this), IDC_NO, QRect(122, 52, 50, 14));
  no->setDefault(true);
  no->setFocus();
}

// The texts are copied on each show, so the same dialog can be shown again with another question.
// Changing the members while it is visible has no effect until then.
void CDlgYesNoPrompt::showEvent(QShowEvent* e) {
  setWindowTitle(QString::fromStdString(m_strCaption));
  if (auto* question = findControl<QLabel>(IDC_QUESTION)) question->setText(QString::fromStdString(m_strQuestion));
  vkui::DialogBase::showEvent(e);
}

bool CDlgYesNoPrompt::OnCommand(int id) {
  if (id == IDC_YES) {
    EndDialog(IDYES);
    return true;
  }
  // Cancelling counts as No, so the caller need not handle IDCANCEL separately.
  if (id == IDC_NO || id == IDCANCEL) {
    EndDialog(IDNO);
    return true;
  }
  if (id == IDOK) return true;  // Enter presses the default button, which is No
  return vkui::DialogBase::OnCommand(id);
}
