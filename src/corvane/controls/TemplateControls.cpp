/*
 * Creates template controls as children of the dialog, which as their Qt parent deletes them, and
 * places them by id and dialog-unit rectangle; a list is handed in ready-made and reparented.
 */
#include "corvane/controls/TemplateControls.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <algorithm>

#include "vkdialog/DialogBase.h"
#include "vkdialog/DialogLayout.h"
#include "vkdialog/ListCtrl.h"

namespace VkControl {

QPlainTextEdit* TemplateMemo(vkui::DialogBase& dialog, int id, const QRect& dlu) {
  auto* memo = vkui::PlaceAt(dialog, new QPlainTextEdit(&dialog), id, dlu);
  // Without this the Tab key would type a tab into the memo instead of moving to the next control.
  memo->setTabChangesFocus(true);
  return memo;
}

QComboBox* TemplateDropList(vkui::DialogBase& dialog, int id, const QRect& dlu) {
  // The template's height is the dropped list's; the box is one line high.
  auto* combo = vkui::PlaceAt(dialog, new QComboBox(&dialog), id, QRect(dlu.x(), dlu.y(), dlu.width(), 12));
  // Counts eight dialog units per row: a height of 60 gives 7 rows, and one below 8 still gives 1.
  combo->setMaxVisibleItems(std::max(dlu.height() / 8, 1));
  return combo;
}

QLabel* TemplateGridPlaceholder(vkui::DialogBase& dialog, int id, const QString& text, const QRect& dlu) {
  QLabel* label = vkui::AddLabel(dialog, id, text, dlu, vkui::LabelAlign::Left);
  label->setFrameStyle(QFrame::Box | QFrame::Plain);
  return label;
}

void PlaceTemplateList(vkui::DialogBase& dialog, vkui::ListCtrl& list, int id, const QRect& dlu) {
  list.setParent(&dialog);
  vkui::PlaceAt(dialog, &list, id, dlu);
  list.ModifyStyle(0, vkui::LVS_SINGLESEL | vkui::LVS_SHOWSELALWAYS);
}

}  // namespace VkControl
