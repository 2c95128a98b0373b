#pragma once
// Controls of a record editor's dialog template that only the editors use,
// placed by their rectangle in dialog units and carrying their control ids
// (the others are the dialog kit's, vkdialog/DialogLayout.h).
#include <QRect>
#include <QString>

class QComboBox;
class QLabel;
class QPlainTextEdit;

namespace vkui {
class DialogBase;
class ListCtrl;
}  // namespace vkui

namespace VkControl {

QPlainTextEdit* TemplateMemo(vkui::DialogBase& dialog, int id, const QRect& dlu);
// A drop-down list; the height is the list's when dropped.
QComboBox* TemplateDropList(vkui::DialogBase& dialog, int id, const QRect& dlu);
// The bordered static on whose place a grid is attached.
QLabel* TemplateGridPlaceholder(vkui::DialogBase& dialog, int id, const QString& text, const QRect& dlu);
// A report view with single selection shown always and full-row selection.
void PlaceTemplateList(vkui::DialogBase& dialog, vkui::ListCtrl& list, int id, const QRect& dlu);

}  // namespace VkControl
