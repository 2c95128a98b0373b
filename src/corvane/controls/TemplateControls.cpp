#include "corvane/controls/TemplateControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>

#include "vkdialog/DialogBase.h"
#include "vkdialog/ListCtrl.h"

namespace VkControl {

namespace {
template <class W>
W* Place(vkui::DialogBase& dialog, W* w, int id, const QRect& dlu) {
  vkui::SetCtrlId(w, id);
  w->setGeometry(dialog.MapDialogRect(dlu));
  return w;
}
}  // namespace

QLabel* TemplateLabel(vkui::DialogBase& dialog, int id, const QString& text, const QRect& dlu, LabelAlign align) {
  auto* label = Place(dialog, new QLabel(text, &dialog), id, dlu);
  const Qt::Alignment side = align == LabelAlign::Right    ? Qt::AlignRight
                             : align == LabelAlign::Centre ? Qt::AlignHCenter
                                                           : Qt::AlignLeft;
  label->setAlignment(side | Qt::AlignTop);
  // The templates were laid out for a narrower font: a one-line text wider
  // than its rectangle grows away from the side it is aligned to (a centred
  // one to both sides), so its start and its "*" stay visible.
  const int need = label->fontMetrics().horizontalAdvance(text) + 2 * label->margin() + 2;
  if (!text.contains(QLatin1Char('\n')) && need > label->width()) {
    QRect r = label->geometry();
    if (align == LabelAlign::Right)
      r.setLeft(std::max(r.right() + 1 - need, 0));
    else if (align == LabelAlign::Centre)
      r.setLeft(std::max(r.left() - (need - r.width()) / 2, 0));
    if (align != LabelAlign::Right) r.setWidth(need);
    label->setGeometry(r);
  }
  return label;
}

QGroupBox* TemplateGroup(vkui::DialogBase& dialog, int id, const QString& text, const QRect& dlu) {
  auto* group = Place(dialog, new QGroupBox(text, &dialog), id, dlu);
  group->lower();  // a frame behind the controls it holds
  return group;
}

QLineEdit* TemplateEdit(vkui::DialogBase& dialog, int id, const QRect& dlu, bool digitsOnly) {
  auto* edit = Place(dialog, new QLineEdit(&dialog), id, dlu);
  if (digitsOnly) vkui::SetDigitsOnly(edit);
  return edit;
}

QPlainTextEdit* TemplateMemo(vkui::DialogBase& dialog, int id, const QRect& dlu) {
  auto* memo = Place(dialog, new QPlainTextEdit(&dialog), id, dlu);
  memo->setTabChangesFocus(true);
  return memo;
}

QPushButton* TemplateButton(vkui::DialogBase& dialog, int id, const QString& text, const QRect& dlu) {
  auto* button = Place(dialog, new QPushButton(text, &dialog), id, dlu);
  button->setAutoDefault(false);
  return button;
}

QCheckBox* TemplateCheck(vkui::DialogBase& dialog, int id, const QString& text, const QRect& dlu) {
  return Place(dialog, new QCheckBox(text, &dialog), id, dlu);
}

QComboBox* TemplateDropList(vkui::DialogBase& dialog, int id, const QRect& dlu) {
  // The template's height is the dropped list's; the box is one line high.
  auto* combo = Place(dialog, new QComboBox(&dialog), id, QRect(dlu.x(), dlu.y(), dlu.width(), 12));
  combo->setMaxVisibleItems(std::max(dlu.height() / 8, 1));
  return combo;
}

QLabel* TemplateGridPlaceholder(vkui::DialogBase& dialog, int id, const QString& text, const QRect& dlu) {
  QLabel* label = TemplateLabel(dialog, id, text, dlu);
  label->setFrameStyle(QFrame::Box | QFrame::Plain);
  return label;
}

void PlaceTemplateList(vkui::DialogBase& dialog, vkui::ListCtrl& list, int id, const QRect& dlu) {
  list.setParent(&dialog);
  Place(dialog, &list, id, dlu);
  list.ModifyStyle(0, vkui::LVS_SINGLESEL | vkui::LVS_SHOWSELALWAYS);
}

}  // namespace VkControl
