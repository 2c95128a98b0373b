#pragma once
// What the record editors (levels, components) share in reading their
// controls and committing a field of their one current record.
#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

class QWidget;

namespace vkui {
class ListCtrl;
}

namespace VkControl {

// A record's text field as shown: the text up to the first zero byte.
QString RecordFieldText(const char* field, size_t width);
template <size_t N>
QString RecordFieldText(const char (&field)[N]) {
  return RecordFieldText(field, N);
}

// The value of a digits-only edit: empty is 0; a text too long for any
// value reads as the largest.
uint64_t EditNumber(const QString& text);

// The text of a single- or multi-line edit.
QString EditText(const QWidget* edit);

// The first step of committing a text field: false when the edit holds the
// field's text. A text with a character the field cannot hold is refused
// with its message; with a check, an empty text or one the check refuses
// goes back silently. A refused text is put back to the stored text, the
// edit gets the focus again, and false is the answer. True: `text` is to be
// stored; `stored` is the field's old text.
bool TakeEditText(QWidget* edit, const char* field, size_t width,
                  const std::function<bool(const std::string& utf8)>& valid, QString& stored, QString& text);

// The refusal of a name (or any text of a record) that holds a character the
// stored form, in the program's code page, has no place for: the message
// naming the first such character; empty when the text is held whole.
QString UnheldCharacterMessage(const QString& text);
// Every name edit of the editors asks this before its other checks: false,
// after that message in an OK box over the owner, when the text
// holds such a character (the caller keeps the old name).
bool NameCharactersHeld(QWidget* owner, const QString& text);
// The same for the text of an edit: refused, the edit shows `stored` again
// and keeps the focus before the box tells why.
bool EditCharactersHeld(QWidget* edit, const QString& stored);

// Writes a text into a field (cut to it, in the code page) and answers the
// field's text as now stored.
QString PutRecordText(char* field, size_t width, const QString& text);

// The first selected row of a list, -1 when none.
int FirstSelectedRow(const vkui::ListCtrl& list);
// Selects and focuses a row (telling the dialog, as a click would).
void SelectAndFocusRow(vkui::ListCtrl& list, int row);
// Deletes a row and leaves no row selected: the selection does not move on
// to a neighbour by itself.
void DeleteRowUnselected(vkui::ListCtrl& list, int row);

}  // namespace VkControl
