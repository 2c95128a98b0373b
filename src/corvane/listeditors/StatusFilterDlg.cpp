/*
 * Shows a filter word as 25 check boxes and builds the word anew from them on OK. One table gives
 * each box its bit, control id and text; the constructor, the fill before the run and the OK
 * handler walk it by the same index, so m_boxes[i] belongs to kBoxes[i]. The protocol name and the
 * word must be set before DoModal, which copies them into the controls; without OK the word stays
 * as it was.
 */
#include "corvane/listeditors/StatusFilterDlg.h"

#include <QCheckBox>
#include <QPushButton>

#include "vkdialog/DialogLayout.h"

namespace statusfilterdlg {
const char* const kCaption = "Status Filter Selection";
}

// Bits run from 31 down to 7. The ids do not quite follow: bit 29 has 1098 and bit 28 has 1097, so
// an id cannot be computed from the index.
const std::array<CStatusFilterDlg::FilterBox, 25> CStatusFilterDlg::kBoxes = {{
    {31, 1095, "All Unsolicited Items"},
    {30, 1096, "Configuration Changes"},
    {29, 1098, "Dual Transition Changes"},
    {28, 1097, "Confidence Errors"},
    {27, 1099, "Lock/Protect Changes"},
    {26, 1100, "Physical Switches"},
    {25, 1101, "Switch Requests"},
    {24, 1102, "Readback Errors"},
    {23, 1103, "Invalid Configuration"},
    {22, 1104, "Flash Error"},
    {21, 1105, "Primary Failure"},
    {20, 1106, "Card Failure"},
    {19, 1107, "Fan Failure"},
    {18, 1108, "Power Failure"},
    {17, 1109, "Over Temperature"},
    {16, 1110, "Primary Active"},
    {15, 1111, "Redundant Active"},
    {14, 1112, "Switch Taken"},
    {13, 1113, "Salvo Taken"},
    {12, 1114, "Sync 1 Detected"},
    {11, 1115, "Sync 2 Detected"},
    {10, 1116, "Audio Attribute Change"},
    {9, 1117, "Audio Conversion Change"},
    {8, 1118, "Orvik Link Change"},
    {7, 1119, "Signal Presence"},
}};

CStatusFilterDlg::CStatusFilterDlg(QWidget* parent) : vkui::DialogBase(IDD, parent) {
  setWindowTitle(QString::fromLatin1(statusfilterdlg::kCaption));
  setFixedSize(MapDialogSize(QSize(313, 262)));
  // Thirteen boxes on the left, twelve on the right.
  for (size_t i = 0; i < kBoxes.size(); ++i) {
    const bool left = i < 13;
    const int line = left ? static_cast<int>(i) : static_cast<int>(i) - 13;
    m_boxes[i] = vkui::AddCheck(*this, kBoxes[i].id, QString::fromLatin1(kBoxes[i].text),
                                QRect(left ? 14 : 162, 12 + 16 * line, 140, 10));
  }
  m_btnOK = vkui::PlaceAt(*this, new QPushButton(QStringLiteral("OK"), this), IDOK, QRect(96, 236, 50, 14));
  m_btnOK->setDefault(true);
  m_btnCancel =
      vkui::PlaceAt(*this, new QPushButton(QStringLiteral("Cancel"), this), IDCANCEL, QRect(166, 236, 50, 14));
}

CStatusFilterDlg::~CStatusFilterDlg() = default;

QCheckBox* CStatusFilterDlg::Box(int id) const { return findControl<QCheckBox>(id); }

int CStatusFilterDlg::DoModal() {
  OnInitDialog();
  return vkui::DialogBase::DoModal();
}

void CStatusFilterDlg::OnInitDialog() {
  const QString caption = QString::fromLatin1(statusfilterdlg::kCaption);
  setWindowTitle(m_strProtocol.isEmpty() ? caption : m_strProtocol + QLatin1Char(' ') + caption);
  // A word of 0x80000000 checks only the first box, bit 31.
  for (size_t i = 0; i < kBoxes.size(); ++i) m_boxes[i]->setChecked((m_dwFilter >> kBoxes[i].bit) & 1u);
}

void CStatusFilterDlg::OnOK() {
  // Rebuilt from the boxes alone: bits without a box end up clear.
  uint32_t word = 0;
  for (size_t i = 0; i < kBoxes.size(); ++i)
    if (m_boxes[i]->isChecked()) word |= 1u << kBoxes[i].bit;
  // With no box touched, 0x8000007F comes back as 0x80000000.
  m_dwFilter = word;
  EndDialog(IDOK);
}
