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
  text->setWordWrap(true);
  text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  text->setGeometry(MapDialogRect(QRect(23, 15, 161, 16)));
}

// A text longer than the template's line wraps, and the box grows below it
// by what the text needs, so the whole message shows.
void CVkModelessMsg::FitText(QLabel& label) {
  const int extra = label.heightForWidth(label.width()) - label.height();
  if (extra <= 0) return;
  label.resize(label.width(), label.height() + extra);
  if (auto* ok = findControl<QPushButton>(IDOK)) ok->move(ok->x(), ok->y() + extra);
  setFixedSize(width(), height() + extra);
}

CVkModelessMsg::~CVkModelessMsg() = default;

CVkModelessMsg* CVkModelessMsg::ShowModelessMessage(const QString& text, const QString& caption) {
  if (text.isNull()) return nullptr;
  auto* box = new CVkModelessMsg;
  if (auto* label = box->findControl<QLabel>(kTextId)) {
    label->setText(text);
    box->FitText(*label);
  }
  if (!caption.isNull()) box->setWindowTitle(caption);
  box->show();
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
