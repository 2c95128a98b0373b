/*
 * Builds a dialog's controls from rectangles in dialog units, then shows, reads and writes them by
 * id. The Add functions create each widget under the dialog or a given parent, and Qt deletes it
 * with that parent, so callers do not own the returned pointer. PlaceAt is where ids are recorded
 * and units become pixels. SetTemplateSize has to come before GrowToHold, as a later call would
 * put the template's size back.
 */
#include "vkdialog/DialogLayout.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <vector>

#include "vkdialog/DialogBase.h"

namespace vkui {

namespace dialoglayout {
// Marks the group boxes placed as frames of a template.
constexpr char kFrameProperty[] = "vkTemplateFrame";
}  // namespace dialoglayout

QString DegreesCelsius() { return QString::fromUtf8(kDegreesCelsiusUtf8); }

QWidget* PlaceAt(DialogBase& dialog, QWidget* control, int id, const QRect& dlu) {
  if (id >= 0) SetCtrlId(control, id);
  // The dialog does the conversion even for a control inside a group box, while setGeometry counts
  // from the control's own parent.
  control->setGeometry(dialog.MapDialogRect(dlu));
  return control;
}

QLabel* AddLabel(DialogBase& dialog, int id, const QString& text, const QRect& dlu, QWidget* parent) {
  return PlaceAt(dialog, new QLabel(text, parent ? parent : &dialog), id, dlu);
}

QLabel* AddLabel(DialogBase& dialog, int id, const QString& text, const QRect& dlu, LabelAlign align) {
  QLabel* label = AddLabel(dialog, id, text, dlu);
  const Qt::Alignment side = align == LabelAlign::Right    ? Qt::AlignRight
                             : align == LabelAlign::Centre ? Qt::AlignHCenter
                                                           : Qt::AlignLeft;
  label->setAlignment(side | Qt::AlignTop);
  const int need = label->fontMetrics().horizontalAdvance(text) + 2 * label->margin() + 2;
  // Text with a line feed keeps the template's width, since the advance measured above is that of
  // one line.
  if (!text.contains(QLatin1Char('\n')) && need > label->width()) {
    // With left 50, width 40 and need 60, a right label moves to left 30, a centred one to 40, and
    // a left one stays at 50; all end 60 wide. The left edge stops at 0, where a right label may
    // remain narrower than needed.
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

QLineEdit* AddEdit(DialogBase& dialog, int id, const QRect& dlu, QWidget* parent) {
  return PlaceAt(dialog, new QLineEdit(parent ? parent : &dialog), id, dlu);
}

QLineEdit* AddReadOnlyEdit(DialogBase& dialog, int id, const QRect& dlu, QWidget* parent) {
  QLineEdit* edit = AddEdit(dialog, id, dlu, parent);
  edit->setReadOnly(true);
  return edit;
}

QLineEdit* AddDigitsEdit(DialogBase& dialog, int id, const QRect& dlu) {
  QLineEdit* edit = AddEdit(dialog, id, dlu);
  SetDigitsOnly(edit);
  return edit;
}

QLineEdit* AddPasswordEdit(DialogBase& dialog, int id, const QRect& dlu) {
  QLineEdit* edit = AddEdit(dialog, id, dlu);
  edit->setEchoMode(QLineEdit::Password);
  return edit;
}

QGroupBox* AddGroup(DialogBase& dialog, int id, const QString& caption, const QRect& dlu) {
  auto* group = PlaceAt(dialog, new QGroupBox(caption, &dialog), id, dlu);
  // Marked before the scan, so the new group is sorted along with the earlier ones; a group box
  // without the mark is not moved.
  group->setProperty(dialoglayout::kFrameProperty, true);
  // Frames lie behind every other control; among themselves the larger lies
  // lower, so a frame inside another (added before or after it) and what it
  // holds stay above it and take their clicks.
  // Children are listed lowest first; taken highest first, so that among
  // frames of one size the one above stays above.
  std::vector<QGroupBox*> frames;
  // The frames are collected first because lower() reorders this same child list.
  const QObjectList& children = dialog.children();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (auto* frame = qobject_cast<QGroupBox*>(*it); frame && frame->property(dialoglayout::kFrameProperty).toBool())
      frames.push_back(frame);
  const auto area = [](const QWidget* w) { return static_cast<long long>(w->width()) * w->height(); };
  std::stable_sort(frames.begin(), frames.end(),
                   [&](const QGroupBox* a, const QGroupBox* b) { return area(a) < area(b); });
  // Each call goes beneath the ones before it: areas 200 and 5000 are lowered in that order, and
  // the 5000 frame ends at the bottom.
  for (QGroupBox* frame : frames) frame->lower();
  return group;
}

QPushButton* AddButton(DialogBase& dialog, int id, const QString& caption, const QRect& dlu, QWidget* parent) {
  auto* button = new QPushButton(caption, parent ? parent : &dialog);
  // A push button in a QDialog starts as auto-default and would take Enter from the default button
  // on focus.
  button->setAutoDefault(false);
  return PlaceAt(dialog, button, id, dlu);
}

QRadioButton* AddRadio(DialogBase& dialog, int id, const QString& caption, const QRect& dlu, QWidget* parent) {
  return PlaceAt(dialog, new QRadioButton(caption, parent ? parent : &dialog), id, dlu);
}

QCheckBox* AddCheck(DialogBase& dialog, int id, const QString& caption, const QRect& dlu) {
  return PlaceAt(dialog, new QCheckBox(caption, &dialog), id, dlu);
}

// Made without AddButton, which would switch off the auto-default behaviour both buttons need
// here.
void AddOkCancel(DialogBase& dialog, const QRect& okDlu, const QRect& cancelDlu) {
  PlaceAt(dialog, new QPushButton(QStringLiteral("OK"), &dialog), IDOK, okDlu)->setDefault(true);
  PlaceAt(dialog, new QPushButton(QStringLiteral("Cancel"), &dialog), IDCANCEL, cancelDlu);
}

void SetTemplateSize(DialogBase& dialog, int widthDlu, int heightDlu) {
  dialog.setFixedSize(dialog.MapDialogSize(QSize(widthDlu, heightDlu)));
}

void GrowToHold(DialogBase& dialog, const QWidget& control) {
  // Geometry counts from the control's parent, so the sums hold for a direct child of the dialog.
  // Left 10 and width 300 give right 309 and a needed width of 309 + 1 + 10 = 320; a wider dialog
  // keeps its width.
  const QRect place = control.geometry();
  const int margin = std::max(place.left(), 0);
  const QSize size = dialog.size().expandedTo(QSize(place.right() + 1 + margin, place.bottom() + 1 + margin));
  if (size == dialog.size()) return;
  // A dialog of fixed size stays fixed, at the larger size.
  if (dialog.minimumSize() == dialog.maximumSize())
    dialog.setFixedSize(size);
  else
    dialog.resize(size);
}

void ShowControls(const DialogBase& dialog, std::initializer_list<int> ids, bool show) {
  for (int id : ids)
    if (QWidget* w = dialog.findControl(id)) w->setVisible(show);
}

// qobject_cast gives null for a null widget, so an unknown id falls through to the empty string,
// as does a control of another kind.
QString ControlText(const DialogBase& dialog, int id) {
  QWidget* w = dialog.findControl(id);
  if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text();
  if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
  if (auto* button = qobject_cast<QAbstractButton*>(w)) return button->text();
  return QString();
}

void SetControlText(const DialogBase& dialog, int id, const QString& text) {
  QWidget* w = dialog.findControl(id);
  if (auto* edit = qobject_cast<QLineEdit*>(w)) {
    edit->setText(text);
  } else if (auto* label = qobject_cast<QLabel*>(w)) {
    label->setText(text);
  }
}

void SetEditBackground(QLineEdit* edit, const std::optional<QColor>& colour) {
  // name() gives the colour as #rrggbb, without alpha; an empty sheet takes the fill off.
  edit->setStyleSheet(colour ? QStringLiteral("QLineEdit { background-color: %1; }").arg(colour->name()) : QString());
  // A sheet of its own, set or taken off inside a dialog that has one, drops
  // the edit back to the application's face: it takes its parent's again.
  if (QWidget* parent = edit->parentWidget()) edit->setFont(parent->font());
}

}  // namespace vkui
