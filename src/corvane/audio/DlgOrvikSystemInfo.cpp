/*
 * Builds a small fixed-size dialog around one read-only field and copies text between that field
 * and m_strSysCtrlIP, so a caller sets the member first and then calls UpdateData(false) to show
 * it.
 */
#include "corvane/audio/DlgOrvikSystemInfo.h"

#include <QLineEdit>

#include "vkdialog/DialogLayout.h"

namespace VkControl {

CDlgOrvikSystemInfo::CDlgOrvikSystemInfo(QWidget* parent) : CDialogEx(IDD, parent) {
  setFixedSize(MapDialogSize(QSize(291, 52)));
  vkui::AddGroup(*this, -1, QStringLiteral("Set System Controller IP Address"), QRect(7, 4, 277, 41));
  vkui::AddLabel(*this, -1, QStringLiteral("System Controller IP Address :"), QRect(16, 22, 110, 8));
  vkui::AddReadOnlyEdit(*this, IDC_SYSCTRL_IP, QRect(130, 20, 144, 12));
}

CDlgOrvikSystemInfo::~CDlgOrvikSystemInfo() = default;

void CDlgOrvikSystemInfo::UpdateData(bool save) {
  auto* edit = findControl<QLineEdit>(IDC_SYSCTRL_IP);
  // Without the field, nothing is copied in either direction.
  if (!edit) return;
  if (save)
    m_strSysCtrlIP = edit->text();
  else
    edit->setText(m_strSysCtrlIP);
}

}  // namespace VkControl
