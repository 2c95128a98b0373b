#pragma once
// Building blocks of the small-scale status pages' templates: labels, group
// boxes and read-only edits placed in dialog units, found again by id.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "vkdialog/DialogEx.h"
#include "vkdialog/MyCug.h"

namespace sssckit {

inline QLabel* AddLabel(VkControl::CDialogEx* dlg, int id, const QString& text, const QRect& dlu) {
  auto* label = new QLabel(text, dlg);
  if (id >= 0) vkui::SetCtrlId(label, id);
  label->setGeometry(dlg->MapDialogRect(dlu));
  return label;
}

inline QGroupBox* AddGroup(VkControl::CDialogEx* dlg, int id, const QString& caption, const QRect& dlu) {
  auto* group = new QGroupBox(caption, dlg);
  if (id >= 0) vkui::SetCtrlId(group, id);
  group->setGeometry(dlg->MapDialogRect(dlu));
  group->lower();
  return group;
}

inline QLineEdit* AddEdit(VkControl::CDialogEx* dlg, int id, const QRect& dlu) {
  auto* edit = new QLineEdit(dlg);
  vkui::SetCtrlId(edit, id);
  edit->setReadOnly(true);
  edit->setGeometry(dlg->MapDialogRect(dlu));
  return edit;
}

// A board rail's state: 0 "Low", 2 "High", 3 "Good", any other value empty.
inline QString RailStateText(unsigned state) {
  switch (state) {
    case 0:
      return QStringLiteral("Low");
    case 2:
      return QStringLiteral("High");
    case 3:
      return QStringLiteral("Good");
    default:
      return {};
  }
}

inline void Show(VkControl::CDialogEx* dlg, int id, bool show) {
  if (QWidget* w = dlg->findControl(id)) w->setVisible(show);
}

inline void SetText(VkControl::CDialogEx* dlg, int id, const QString& text) {
  if (auto* edit = dlg->findControl<QLineEdit>(id)) edit->setText(text);
}

// Empties a grid: every cell but button cells loses its text, its parameter
// (-1) and its own back colour; types, option lists and read-only flags stay.
inline void EmptyCells(MyCug* grid) {
  for (long row = 0; row < grid->RowCount(); ++row)
    for (int col = 0; col < grid->ColCount(); ++col) {
      vkgrid::GridCell cell;
      if (grid->GetCellIndirect(col, row, &cell) == vkgrid::kSuccess && grid->m_nButtonIndex >= 0 &&
          cell.GetCellType() == grid->m_nButtonIndex)
        continue;
      grid->GetCell(col, row, &cell);
      cell.SetParam(-1);
      cell.SetText(QString());
      cell.ClearBackColor();
      grid->SetCell(col, row, &cell);
    }
}

}  // namespace sssckit
