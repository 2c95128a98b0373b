#include "vorlign/shell/ShellDialogLayout.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "vkdialog/DialogBase.h"

namespace shellui {

QLabel* AddStatic(vkui::DialogBase& dialog, int id, const QString& text, const QRect& dlu) {
  auto* label = new QLabel(text, &dialog);
  if (id >= 0) vkui::SetCtrlId(label, id);
  label->setGeometry(dialog.MapDialogRect(dlu));
  return label;
}

QLineEdit* AddEdit(vkui::DialogBase& dialog, int id, const QRect& dlu, bool password) {
  auto* edit = new QLineEdit(&dialog);
  vkui::SetCtrlId(edit, id);
  edit->setObjectName(QString::number(id));
  edit->setGeometry(dialog.MapDialogRect(dlu));
  if (password) edit->setEchoMode(QLineEdit::Password);
  return edit;
}

void AddOkCancel(vkui::DialogBase& dialog, const QRect& okDlu, const QRect& cancelDlu) {
  auto* ok = new QPushButton("OK", &dialog);
  vkui::SetCtrlId(ok, IDOK);
  ok->setObjectName("IDOK");
  ok->setDefault(true);
  ok->setGeometry(dialog.MapDialogRect(okDlu));
  auto* cancel = new QPushButton("Cancel", &dialog);
  vkui::SetCtrlId(cancel, IDCANCEL);
  cancel->setObjectName("IDCANCEL");
  cancel->setGeometry(dialog.MapDialogRect(cancelDlu));
}

void SetTemplateSize(vkui::DialogBase& dialog, int widthDlu, int heightDlu) {
  dialog.setFixedSize(dialog.MapDialogSize(QSize(widthDlu, heightDlu)));
}

}  // namespace shellui
