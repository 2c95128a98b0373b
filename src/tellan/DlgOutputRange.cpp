/*
 * Provides the start and end edits, the Execute button and the range check for dialogs that supply
 * their own control ids. A derived dialog calls BuildRange to create the controls and InitData to
 * set the limits. A click arrives in OnCommand, is checked in OnBnClickedButtonExecute and, if
 * accepted, leaves as a WM_FCDLG_EXECUTE message carrying start and end.
 */
#include "tellan/DlgOutputRange.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "tellan/FcDialogSupport.h"
#include "vkdialog/DialogLayout.h"
#include "vkshared/FcDialogMessages.h"

namespace VkControl {

namespace {

// A plain decimal conversion taken as 16 bits: 65536 reads as 0.
uint16_t OutputNumber(const QString& text) {
  uint32_t value = 0;
  for (QChar c : text) {
    // Conversion stops at the first character that is not a digit, and empty text gives 0, so
    // callers must test for emptiness themselves.
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) break;
    value = value * 10u + static_cast<uint32_t>(c.unicode() - '0');
  }
  return static_cast<uint16_t>(value);
}

}  // namespace

COutputRangeDialog::COutputRangeDialog(unsigned templateId, const RangeIds& ids, QWidget* parent)
    : CDialogEx(templateId, parent), m_ids(ids) {}

COutputRangeDialog::~COutputRangeDialog() = default;

void COutputRangeDialog::BuildRange(int groupTop, int buttonTop) {
  QGroupBox* group = vkui::AddGroup(*this, -1, QStringLiteral("Range of Outputs"), QRect(7, groupTop, 200, 74));
  vkui::AddLabel(*this, -1, QStringLiteral("Enter physical outputs"), QRect(10, 14, 150, 10), group);
  vkui::AddLabel(*this, -1, QStringLiteral("Start Output"), QRect(10, 32, 60, 10), group);
  vkui::AddLabel(*this, -1, QStringLiteral("End Output"), QRect(10, 52, 60, 10), group);
  const QRegularExpression digits(QStringLiteral("[0-9]*"));
  for (int k = 0; k < 2; ++k) {
    QLineEdit* edit =
        vkui::AddEdit(*this, k == 0 ? m_ids.startEdit : m_ids.endEdit, QRect(80, 30 + 20 * k, 60, 14), group);
    // The pattern also accepts empty text and sets no limit on length, so blanks, zeros and large
    // numbers still have to be handled on Execute. The edit owns its validator.
    edit->setValidator(new QRegularExpressionValidator(digits, edit));
  }
  vkui::AddButton(*this, m_ids.execute, QStringLiteral("Execute"), QRect(150, buttonTop, 56, 16));
}

void COutputRangeDialog::InitData(uint16_t firstOutput, uint16_t lastOutput) {
  m_nFirstOutput = firstOutput;
  // Until this is set the limit is 0, and Execute refuses every nonzero end value.
  m_nLastOutput = lastOutput;
}

void COutputRangeDialog::EnableControl(bool enable) {
  if (QWidget* w = findControl(m_ids.execute)) w->setEnabled(enable);
}

bool COutputRangeDialog::OnCommand(int id) {
  if (id == m_ids.execute) {
    OnBnClickedButtonExecute();
    return true;
  }
  return CDialogEx::OnCommand(id);
}

void COutputRangeDialog::OnBnClickedButtonExecute() {
  const QString startText = vkui::ControlText(*this, m_ids.startEdit);
  const QString endText = vkui::ControlText(*this, m_ids.endEdit);
  uint16_t start = OutputNumber(startText);
  uint16_t end = OutputNumber(endText);
  auto refuse = [this](const char* text, int focusId) {
    MessageBox(QString::fromLatin1(text), QString(), MB_OK);
    if (QWidget* w = findControl(focusId)) w->setFocus();
  };
  // A blank field also converts to 0; the isEmpty test keeps it out of this message, because a
  // blank may still be filled from the other field.
  if (!startText.isEmpty() && start == 0) return refuse("The start value cannot be 0.", m_ids.startEdit);
  if (!endText.isEmpty() && end == 0) return refuse("The end value cannot be 0.", m_ids.endEdit);
  // One blank field means a single output: start "5" with a blank end gives 5 to 5. Only two
  // blanks are refused.
  if (startText.isEmpty() || endText.isEmpty()) {
    if (!startText.isEmpty()) {
      end = start;
    } else if (!endText.isEmpty()) {
      start = end;
    } else {
      return refuse("Invalid output selection.", m_ids.endEdit);
    }
  }
  if (start > end) return refuse(m_ids.startAboveEnd, m_ids.startEdit);
  if (end > m_nLastOutput) return refuse("The end value is not a valid output.", m_ids.endEdit);
  // The edits then show the numbers really sent: a blank is filled in, and "007" becomes "7".
  vkui::SetControlText(*this, m_ids.startEdit, QString::number(start));
  vkui::SetControlText(*this, m_ids.endEdit, QString::number(end));
  tellan::SendToSelf(*this, vkmsg::WM_FCDLG_EXECUTE, start, end);
}

}  // namespace VkControl
