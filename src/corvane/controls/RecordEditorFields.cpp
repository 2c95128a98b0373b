/*
 * Moves text between record fields and edits, and keeps a list's selection in order. A commit
 * starts in TakeEditText, which compares the edit with the decoded field, tests the text against
 * the code page and then asks the caller's check. It writes nothing itself: after a true answer
 * the caller stores the text, for which PutRecordText serves.
 */
#include "corvane/controls/RecordEditorFields.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <limits>

#include "corvane/model/CfgFieldText.h"
#include "platform/Ansi.h"
#include "vkdialog/ListCtrl.h"
#include "vkdialog/ModalSeam.h"

namespace VkControl {

QString RecordFieldText(const char* field, size_t width) {
  return QString::fromStdString(platform::ansi::ReadField(field, width));
}

uint64_t EditNumber(const QString& text) {
  if (text.isEmpty()) return 0;
  bool ok = false;
  const qulonglong value = text.toULongLong(&ok);
  // Overflow and non-digit text both fail the conversion and give the largest value, which a
  // caller's upper limit then refuses.
  return ok ? value : std::numeric_limits<uint64_t>::max();
}

QString EditText(const QWidget* edit) {
  if (const auto* line = qobject_cast<const QLineEdit*>(edit)) return line->text();
  if (const auto* memo = qobject_cast<const QPlainTextEdit*>(edit)) return memo->toPlainText();
  return QString();
}

QString UnheldCharacterMessage(const QString& text) {
  const QString unheld = QString::fromStdString(platform::ansi::FirstUnheld(text.toStdString()));
  if (unheld.isEmpty()) return QString();
  // Counted in code points, because a character beyond U+FFFF takes two QChars. The code is padded
  // to four digits: 0xE9 shows as 00E9, while 0x1F600 keeps its five.
  const QList<uint> codes = unheld.toUcs4();
  const QString code = QString::number(codes.isEmpty() ? 0 : codes.front(), 16).toUpper().rightJustified(4, u'0');
  return QStringLiteral(
             "The character \"%1\" (U+%2) cannot be stored: the configuration keeps its "
             "names in the code page %3, which has no place for it.")
      .arg(unheld, code, QString::fromStdString(platform::ansi::CodePage()));
}

bool NameCharactersHeld(QWidget* owner, const QString& text) {
  const QString message = UnheldCharacterMessage(text);
  if (message.isEmpty()) return true;
  vkui::Modal().MessageBox(owner, message, QString(), MB_OK);
  return false;
}

namespace {

void PutEditText(QWidget* edit, const QString& text) {
  if (auto* line = qobject_cast<QLineEdit*>(edit))
    line->setText(text);
  else if (auto* memo = qobject_cast<QPlainTextEdit*>(edit))
    memo->setPlainText(text);
}

}  // namespace

bool EditCharactersHeld(QWidget* edit, const QString& stored) {
  const QString text = EditText(edit);
  const QString message = UnheldCharacterMessage(text);
  if (message.isEmpty()) return true;
  // The old text goes back before the box opens. Should the box's taking the focus start another
  // commit, TakeEditText finds the text unchanged and stops, so no second box appears.
  PutEditText(edit, stored);
  edit->setFocus();
  vkui::Modal().MessageBox(edit->window(), message, QString(), MB_OK);
  return false;
}

bool TakeEditText(QWidget* edit, const char* field, size_t width,
                  const std::function<bool(const std::string& utf8)>& valid, QString& stored, QString& text) {
  text = EditText(edit);
  stored = RecordFieldText(field, width);
  if (text == stored) return false;
  // Runs before the caller's check, which therefore sees only text the code page can hold.
  if (!EditCharactersHeld(edit, stored)) return false;
  // An empty or refused text goes back without a word.
  if (valid && (text.isEmpty() || !valid(text.toStdString()))) {
    if (auto* line = qobject_cast<QLineEdit*>(edit)) line->setText(stored);
    edit->setFocus();
    return false;
  }
  return true;
}

QString PutRecordText(char* field, size_t width, const QString& text) {
  corvane::cfgtext::PutField(field, width, text.toStdString());
  // Read back from the field, so a caller showing this result shows any cut that was made.
  return RecordFieldText(field, width);
}

int FirstSelectedRow(const vkui::ListCtrl& list) {
  for (int row = 0; row < list.GetItemCount(); ++row)
    if (list.GetItemState(row, vkui::LVIS_SELECTED)) return row;
  return -1;
}

void SelectAndFocusRow(vkui::ListCtrl& list, int row) {
  list.SetItemState(row, vkui::LVIS_SELECTED | vkui::LVIS_FOCUSED, vkui::LVIS_SELECTED | vkui::LVIS_FOCUSED);
}

void DeleteRowUnselected(vkui::ListCtrl& list, int row) {
  list.DeleteItem(row);
  // Done after the deletion, when the row count and numbers are final, so a selection that passed
  // to a neighbour is removed too.
  for (int r = 0; r < list.GetItemCount(); ++r) list.SetItemState(r, 0, vkui::LVIS_SELECTED);
}

}  // namespace VkControl
