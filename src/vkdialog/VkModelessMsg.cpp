#include "vkdialog/VkModelessMsg.h"

#include <QLabel>
#include <QPushButton>

CVkModelessMsg::CVkModelessMsg() : vkui::DialogBase(kTemplateId, nullptr) {
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  setWindowTitle(QStringLiteral("Prompt"));
  setFixedSize(MapDialogSize(QSize(205, 62)));
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  vkui::SetCtrlId(ok, IDOK);
  ok->setDefault(true);
  ok->setGeometry(MapDialogRect(QRect(78, 40, 50, 14)));
  auto* text = new QLabel(this);
  vkui::SetCtrlId(text, kTextId);
  text->setGeometry(MapDialogRect(QRect(23, 15, 161, 16)));
}

CVkModelessMsg::~CVkModelessMsg() = default;

CVkModelessMsg* CVkModelessMsg::ShowModelessMessage(const QString& text, const QString& caption) {
  if (text.isNull()) return nullptr;
  auto* box = new CVkModelessMsg;
  box->show();
  if (auto* label = box->findControl<QLabel>(kTextId)) label->setText(text);
  if (!caption.isNull()) box->setWindowTitle(caption);
  return box;
}

// Closing by any way ends the window, which frees the box.
void CVkModelessMsg::OnOK() {
  vkui::DialogBase::OnOK();
  close();
}

void CVkModelessMsg::OnCancel() {
  vkui::DialogBase::OnCancel();
  close();
}
