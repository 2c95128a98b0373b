#include "vkdialog/VkModelessMsg.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include "vkdialog/DialogLayout.h"

CVkModelessMsg::CVkModelessMsg(QWidget* owner, const QString& message, const QString& caption)
    : vkui::DialogBase(kTemplateId, owner) {
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  setWindowTitle(QStringLiteral("Prompt"));
  setFixedSize(MapDialogSize(QSize(205, 62)));
  vkui::PlaceAt(*this, new QPushButton(QStringLiteral("OK"), this), IDOK, QRect(78, 40, 50, 14))->setDefault(true);
  QLabel* text = vkui::AddLabel(*this, kTextId, QString(), QRect(23, 15, 161, 16));
  text->setWordWrap(true);
  text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  text->setText(message);
  FitText(*text);
  if (!caption.isNull()) setWindowTitle(caption);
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
  auto* box = new CVkModelessMsg(nullptr, text, caption);
  box->show();
  return box;
}

CVkModelessMsg* CVkModelessMsg::ShowMessageOver(QWidget* owner, const QString& text, const QString& caption) {
  if (text.isNull()) return nullptr;
  auto* box = new CVkModelessMsg(owner, text, caption);
  // A modal window blocks every window shown after it that is not its own:
  // the box would lie behind it and take no click until it closed.
  if (QApplication::activeModalWidget()) box->setWindowModality(Qt::ApplicationModal);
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
