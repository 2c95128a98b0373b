/*
 * Builds seven pairs of label and read-only edit in one loop, then fills the edits by control id.
 * InitData and InitVersionData write separate edits, so they may be called in either order.
 */
#include "corvane/audio/DlgOrvikSAIOBrdInfo.h"

#include "vkdialog/DialogLayout.h"

namespace VkControl {

CDlgOrvikSAIOBrdInfo::CDlgOrvikSAIOBrdInfo(QWidget* parent) : CDialogEx(IDD, parent) {
  setFixedSize(MapDialogSize(QSize(427, 129)));
  vkui::AddGroup(*this, -1, QStringLiteral("Information"), QRect(7, 4, 413, 118));
  const char* const labels[7] = {"Type", "Serial Number", "I/O Range", "Sync Reference", "CPLD", "V4", "Altera"};
  for (int i = 0; i < 7; ++i) {
    const int y = 18 + i * 14;
    // Label and edit ids alternate: row i has label 1769 + 2i and edit 1770 + 2i, so row 4 gets
    // edit 1778, which is IDC_CPLD. The labels array must keep the order of the IDC constants.
    vkui::AddLabel(*this, IDC_TYPE - 1 + 2 * i, QString::fromLatin1(labels[i]), QRect(16, y + 2, 70, 8));
    vkui::AddReadOnlyEdit(*this, IDC_TYPE + 2 * i, QRect(90, y, 320, 12));
  }
}

CDlgOrvikSAIOBrdInfo::~CDlgOrvikSAIOBrdInfo() = default;

void CDlgOrvikSAIOBrdInfo::InitData(const QString& type, const QString& serial, const QString& range,
                                    const QString& sync) {
  vkui::SetControlText(*this, IDC_TYPE, type);
  vkui::SetControlText(*this, IDC_SERIAL, serial);
  vkui::SetControlText(*this, IDC_RANGE, range);
  vkui::SetControlText(*this, IDC_SYNC, sync);
}

void CDlgOrvikSAIOBrdInfo::InitVersionData(const QString& cpld, const QString& v4, const QString& altera) {
  vkui::SetControlText(*this, IDC_CPLD, cpld);
  vkui::SetControlText(*this, IDC_V4, v4);
  vkui::SetControlText(*this, IDC_ALTERA, altera);
}

}  // namespace VkControl
