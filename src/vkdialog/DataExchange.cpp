/*
 * Reads and range-checks integers typed into a dialog, with both failure paths ending in Refuse.
 */
#include "vkdialog/DataExchange.h"

#include <QLineEdit>

#include "vkdialog/DialogBase.h"

namespace vkui {

namespace {

bool Refuse(DialogBase& dlg, int id, const QString& text) {
  dlg.MessageBox(text, QString(), MB_OK | MB_ICONWARNING);
  // Focus moves once the box has been answered, so the user lands on the field to correct.
  if (QWidget* w = dlg.findControl(id)) w->setFocus();
  return false;
}

}  // namespace

QString IntegerMessage() { return QStringLiteral("Please enter an integer."); }

QString IntegerRangeMessage(int min, int max) {
  return QStringLiteral("Please enter an integer between %1 and %2.").arg(min).arg(max);
}

bool ExchangeInt(DialogBase& dlg, int id, int& value) {
  auto* edit = dlg.findControl<QLineEdit>(id);
  // A missing edit counts as success and leaves value untouched.
  if (edit == nullptr) return true;
  bool ok = false;
  // Empty text and numbers too large for an int also fail here, before value is written.
  const int typed = edit->text().trimmed().toInt(&ok);
  if (!ok) return Refuse(dlg, id, IntegerMessage());
  value = typed;
  return true;
}

bool ValidateIntRange(DialogBase& dlg, int id, int value, int min, int max) {
  if (value >= min && value <= max) return true;
  return Refuse(dlg, id, IntegerRangeMessage(min, max));
}

}  // namespace vkui
