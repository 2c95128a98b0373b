#include "vkdialog/DialogEx.h"

#include <QEvent>
#include <QKeyEvent>

#include "vkshared/messages.h"

namespace VkControl {

CDialogEx::CDialogEx(unsigned templateId, QWidget* parent) : vkui::DialogBase(templateId, parent) {
  QPalette pal = palette();
  pal.setColor(QPalette::Window, vkui::ToQColor(kDialogWhite));
  setPalette(pal);
  setAutoFillBackground(true);
}

bool CDialogEx::event(QEvent* e) {
  // Editable fields keep the system colours; read-only and disabled edit
  // fields are light grey. The pseudo-states follow setReadOnly at once.
  // The sheet goes on when the dialog is first polished, once a host has
  // made it a child page: a sheet set while it was still a window cuts the
  // dialog's font off its controls, which then draw in the default face.
  if (e->type() == QEvent::Polish && styleSheet().isEmpty())
    setStyleSheet(
        QStringLiteral("QLineEdit:read-only, QLineEdit:disabled { background-color: #E6E6E6; }"
                       "QPlainTextEdit[readOnly=\"true\"], QPlainTextEdit:disabled,"
                       "QTextEdit[readOnly=\"true\"], QTextEdit:disabled { background-color: #E6E6E6; }"));
  return vkui::DialogBase::event(e);
}

CDialogEx::~CDialogEx() = default;

bool CDialogEx::PreTranslateMessage(QKeyEvent* key) { return key->key() == Qt::Key_Escape; }

void CDialogEx::OnOK() {}

void CDialogEx::EnableChildControl(bool enable) {
  // Controls of a dialog embedded in this one are that dialog's to switch.
  for (QWidget* w : OwnControls()) {
    if (vkui::WindowClassName(w).compare(QLatin1String("Static"), Qt::CaseInsensitive) != 0) {
      w->setEnabled(enable);
      continue;
    }
    const QString runtimeClass = QString::fromLatin1(w->metaObject()->className());
    if (runtimeClass.compare(QLatin1String("MyCug"), Qt::CaseInsensitive) == 0) {
      if (auto* target = dynamic_cast<platform::MessageTarget*>(w))
        platform::SendMessage(target->GetSafeHwnd(), vkmsg::WM_MYCUG_ENABLE, enable ? 1 : 0, 0);
    }
  }
}

}  // namespace VkControl
