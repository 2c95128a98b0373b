#pragma once
// Controls of a record editor's dialog template, placed by their rectangle
// in dialog units and carrying their control ids.
#include <QRect>
#include <QString>

class CListCtrlEx;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace vkui {
class DialogBase;
class ListCtrl;
}  // namespace vkui

namespace VkControl {

// Which way a label's text goes.
enum class LabelAlign { Left, Right, Centre };

QLabel* TemplateLabel(vkui::DialogBase& dialog, int id, const QString& text, const QRect& dlu,
                      LabelAlign align = LabelAlign::Left);
QGroupBox* TemplateGroup(vkui::DialogBase& dialog, int id, const QString& text, const QRect& dlu);
// A single-line edit; digits only when asked.
QLineEdit* TemplateEdit(vkui::DialogBase& dialog, int id, const QRect& dlu, bool digitsOnly = false);
QPlainTextEdit* TemplateMemo(vkui::DialogBase& dialog, int id, const QRect& dlu);
QPushButton* TemplateButton(vkui::DialogBase& dialog, int id, const QString& text, const QRect& dlu);
QCheckBox* TemplateCheck(vkui::DialogBase& dialog, int id, const QString& text, const QRect& dlu);
// A drop-down list; the height is the list's when dropped.
QComboBox* TemplateDropList(vkui::DialogBase& dialog, int id, const QRect& dlu);
// The bordered static on whose place a grid is attached.
QLabel* TemplateGridPlaceholder(vkui::DialogBase& dialog, int id, const QString& text, const QRect& dlu);
// A report view with single selection shown always and full-row selection.
void PlaceTemplateList(vkui::DialogBase& dialog, vkui::ListCtrl& list, int id, const QRect& dlu);

}  // namespace VkControl
