/*
 * Extends a list control with check boxes in chosen columns, cells it draws itself and a text for
 * the empty list. Each row inserted here gets a record with the caller's pointer and one check
 * state per column; records_ owns it, and the row's item data holds its address. Painting and
 * mouse clicks share GetCellRect and the check states, so a click hits the cell as it was drawn.
 * Insert the columns before the rows, because a record is sized when it is made.
 */
#include "vkdialog/VkListCtrlEx.h"

#include <QFontDatabase>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionViewItem>

#include "vkshared/messages.h"

CVkListCtrlEx::CVkListCtrlEx(QWidget* parent) : vkui::ListCtrl(parent) {}

CVkListCtrlEx::~CVkListCtrlEx() = default;

int CVkListCtrlEx::InsertItem(const vkui::LVITEM& item) {
  const int index = vkui::ListCtrl::InsertItem(item);
  // The row's parameter, if one was given, is replaced by its record.
  if (index >= 0) SetItemDataPtr(index, nullptr);
  return index;
}

bool CVkListCtrlEx::SetItemDataPtr(int row, void* data) {
  if (row < 0 || row >= GetItemCount()) return false;
  CVkListItemData* record = GetItemRecord(row);
  if (!record) {
    auto made = std::make_unique<CVkListItemData>();
    // The size is fixed by the columns present now. For a column added later this row has no
    // state: SetItemCheck ignores it and GetItemCheck gives 0.
    made->checkStates.assign(static_cast<size_t>(GetColumnCount()), 0);
    // The address has to be taken before the move, which leaves made empty.
    record = made.get();
    records_.emplace(record, std::move(made));
  }
  record->pUserData = data;
  return SetItemData(row, reinterpret_cast<intptr_t>(record));
}

// The item data is used only as a search key and is not dereferenced until it is found in
// records_, so a value that is no record's address simply gives null.
CVkListItemData* CVkListCtrlEx::GetItemRecord(int row) const {
  const auto* key = reinterpret_cast<const CVkListItemData*>(GetItemData(row));
  auto it = records_.find(key);
  return it == records_.end() ? nullptr : it->second.get();
}

bool CVkListCtrlEx::DeleteItem(int row) {
  if (row < 0 || row >= GetItemCount()) return false;
  if (CVkListItemData* record = GetItemRecord(row)) {
    // Cleared before the record is freed, so that the row does not keep the address of freed
    // memory, which a new record could be given again.
    SetItemData(row, 0);
    records_.erase(record);
  }
  return vkui::ListCtrl::DeleteItem(row);
}

bool CVkListCtrlEx::DeleteAllItems() {
  // Has to run while the rows still exist, since it resets the item data of each one.
  FreeRecords();
  return vkui::ListCtrl::DeleteAllItems();
}

void CVkListCtrlEx::FreeRecords() {
  for (int row = 0; row < GetItemCount(); ++row) SetItemData(row, 0);
  records_.clear();
}

int CVkListCtrlEx::InsertColumn(int col, const vkui::LVCOLUMN& column) {
  const int result = vkui::ListCtrl::InsertColumn(col, column);
  // The flag goes to the end, whatever the column's index.
  if (result >= 0) checkableColumns_.push_back(0);
  return result;
}

bool CVkListCtrlEx::DeleteColumn(int col) {
  const bool ok = vkui::ListCtrl::DeleteColumn(col);
  // Removing the flag at the same index moves the later flags down together with their columns.
  if (ok && col >= 0 && col < static_cast<int>(checkableColumns_.size()))
    checkableColumns_.erase(checkableColumns_.begin() + col);
  return ok;
}

int CVkListCtrlEx::SetColumnCheckable(int col) {
  if (col >= 0 && col < static_cast<int>(checkableColumns_.size())) checkableColumns_[col] = 1;
  return col;
}

bool CVkListCtrlEx::IsColumnCheckable(int col) const {
  return col >= 0 && col < static_cast<int>(checkableColumns_.size()) && checkableColumns_[col] == 1;
}

// Only stores the state. The caller has to repaint the cell, as mousePressEvent does with
// InvalidateCell.
void CVkListCtrlEx::SetItemCheck(int row, int col, bool checked) {
  if (col < 0 || col >= static_cast<int>(checkableColumns_.size())) return;
  CVkListItemData* record = GetItemRecord(row);
  if (!record || col >= static_cast<int>(record->checkStates.size())) return;
  record->checkStates[col] = checked ? 1 : 0;
}

int CVkListCtrlEx::GetItemCheck(int row, int col) const {
  if (col < 0 || col >= static_cast<int>(checkableColumns_.size())) return 0;
  const CVkListItemData* record = GetItemRecord(row);
  if (!record || col >= static_cast<int>(record->checkStates.size())) return 0;
  return record->checkStates[col] == 1 ? 1 : 0;
}

bool CVkListCtrlEx::GetCellRect(int row, int col, int area, QRect& rect) const {
  if (row < 0 || row >= GetItemCount() || col < 0 || col >= GetColumnCount()) return false;
  if (!GetSubItemRect(row, col, area, rect)) return false;
  const int columns = GetColumnCount();
  // The bounds of column 0 can cover the whole row, as in a Windows list control, so they are cut
  // where the next visible column starts. With columns 120, 0 and 80 wide, column 2 starts at 120
  // and the right edge becomes 119, the last pixel inside.
  if (col == 0 && columns >= 2) {
    int right = header()->sectionViewportPosition(1);
    for (int c = 1; c < columns; ++c) {
      if (GetColumnWidth(c) > 0 && !header()->isSectionHidden(c)) {
        right = header()->sectionViewportPosition(c);
        break;
      }
    }
    rect.setRight(right - 1);
  }
  return true;
}

void CVkListCtrlEx::InvalidateCell(int row, int col) {
  QRect rect;
  // Column -1 stands for the whole row and takes the uncut bounds of column 0.
  if (col == -1) {
    if (!GetSubItemRect(row, 0, vkui::LVIR_BOUNDS, rect)) return;
  } else if (!GetCellRect(row, col, vkui::LVIR_BOUNDS, rect)) {
    return;
  }
  viewport()->repaint(rect.adjusted(-2, -2, 2, 2));
}

CVkListCtrlEx::CellColors CVkListCtrlEx::ColorsOf(int row, int col) const {
  const QPalette& pal = palette();
  CellColors c{pal.color(QPalette::Active, QPalette::Text), pal.color(QPalette::Active, QPalette::Base)};
  const QTreeWidgetItem* item = topLevelItem(row);
  const bool selected = item && item->isSelected();
  const bool fullRow = (GetExtendedStyle() & vkui::LVS_EX_FULLROWSELECT) != 0;
  // Without full-row selection only column 0 shows the selection; the other cells keep the normal
  // colours.
  if (!selected || (!fullRow && col != 0)) return c;
  if (hasFocus()) {
    c.text = pal.color(QPalette::Active, QPalette::HighlightedText);
    c.back = pal.color(QPalette::Active, QPalette::Highlight);
  } else if (GetStyle() & vkui::LVS_SHOWSELALWAYS) {
    // A selected row without the focus is marked only if the style asks for it; otherwise it looks
    // like an unselected one.
    c.text = pal.color(QPalette::Active, QPalette::Text);
    c.back = pal.color(QPalette::Active, QPalette::Button);
  }
  return c;
}

bool CVkListCtrlEx::DrawSubItem(QPainter& painter, const QStyleOptionViewItem&, int row, int col) {
  QRect rect;
  if (!GetCellRect(row, col, vkui::LVIR_BOUNDS, rect)) return true;
  const CellColors colors = ColorsOf(row, col);
  // The cell painters change pen, brush and render hints, which must not leak into the next cell.
  painter.save();
  if (IsColumnCheckable(col))
    DrawCheckBoxCell(painter, row, col, rect, colors);
  else
    DrawTextCell(painter, row, col, rect, colors);
  painter.restore();
  return true;
}

void CVkListCtrlEx::DrawTextCell(QPainter& p, int row, int col, const QRect& rect, const CellColors& colors) const {
  if (rect.isEmpty()) return;
  p.fillRect(rect, colors.back);
  const QString text = GetItemText(row, col);
  if (text.isEmpty()) return;
  p.setPen(colors.text);
  p.drawText(rect.adjusted(5, 0, -5, 0), vkui::AlignmentOfFormat(GetColumnFormat(col)) | Qt::TextSingleLine, text);
}

void CVkListCtrlEx::DrawCheckBoxCell(QPainter& p, int row, int col, const QRect& rect, const CellColors& colors) const {
  if (rect.isEmpty()) return;
  p.fillRect(rect, colors.back);
  const QString text = GetItemText(row, col);
  // The box is a square one pixel lower than the row. With text it starts 9 pixels from the cell's
  // left edge, without text it is centred: a cell at 100, 60 wide and 17 high, has side 16 and
  // left 100 + 30 - 8 - 1 = 121.
  const int side = rect.height() - 1;
  int left = rect.left() + 9;
  if (text.isEmpty()) left = rect.left() + rect.width() / 2 - side / 2 - 1;
  const QRect box(left, rect.top(), side, side);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.fillRect(box, palette().color(QPalette::Active, QPalette::Base));
  p.setPen(QPen(vkui::ToQColor(kBoxFrameColor), 1));
  p.setBrush(Qt::NoBrush);
  // A one-pixel outline drawn by drawRect reaches one pixel beyond the rectangle's width and
  // height, so the rectangle is shrunk to keep the frame inside the box.
  p.drawRect(box.adjusted(0, 0, -1, -1));
  if (GetItemCheck(row, col)) {
    p.setPen(QPen(vkui::ToQColor(kCheckMarkColor), 1));
    // Seven strokes of three pixels; the lowest at box left + 5.
    static constexpr int kStrokes[7][2] = {{9, 3}, {8, 4}, {7, 5}, {6, 6}, {5, 7}, {4, 6}, {3, 5}};
    // The offsets are fixed and do not grow with the row. The mark covers columns and rows 3 to 9
    // of the box, so it fits inside the frame from a side of 11, that is a row height of 12.
    for (const auto& s : kStrokes) {
      const int x = box.left() + s[0];
      const int y = box.top() + s[1];
      p.drawLine(x, y, x, y + 2);
    }
  }
  if (!text.isEmpty()) {
    p.setPen(colors.text);
    // The text begins 4 pixels after the box and is shortened with an ellipsis to what is left of
    // the cell.
    const QRect textRect(QPoint(box.left() + side + 4, rect.top()), rect.bottomRight());
    const QString shown = p.fontMetrics().elidedText(text, Qt::ElideRight, textRect.width());
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
  }
}

// A target set explicitly wins; otherwise the nearest ancestor widget that can take messages is
// used, and 0 is returned if there is none.
platform::HWND CVkListCtrlEx::NotifyTarget() const {
  if (notifyTarget_) return notifyTarget_;
  for (QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (auto* target = dynamic_cast<platform::MessageTarget*>(w)) return target->GetSafeHwnd();
  return 0;
}

void CVkListCtrlEx::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) {
    vkui::LVHITTESTINFO info;
    info.pt = e->position().toPoint();
    const int row = SubItemHitTest(&info);
    if (row >= 0 && (info.flags & vkui::LVHT_ONITEMLABEL)) {
      // Stays -1 when no cell contains the point, and IsColumnCheckable then turns it down.
      int hitCol = -1;
      for (int col = 0; col < GetColumnCount(); ++col) {
        QRect rect;
        if (GetCellRect(row, col, vkui::LVIR_BOUNDS, rect) && rect.contains(info.pt)) {
          hitCol = col;
          break;
        }
      }
      CVkListItemData* record = GetItemRecord(row);
      if (IsColumnCheckable(hitCol) && record) {
        // The new state is read back below, so a click that clears the box repaints it but posts
        // no message.
        SetItemCheck(row, hitCol, GetItemCheck(row, hitCol) == 0);
        InvalidateCell(row, hitCol);
        // Told only when a state was really set (the record may lack one for this column).
        if (GetItemCheck(row, hitCol) == 1)
          platform::PostMessage(NotifyTarget(), vkmsg::UM_DEVICE_ITEM_REFRESH, static_cast<platform::WPARAM>(row),
                                hitCol);
      }
    }
  }
  // The base class gets the press in every case, so a click on a check box is also handled as an
  // ordinary click on the row.
  vkui::ListCtrl::mousePressEvent(e);
}

void CVkListCtrlEx::paintEvent(QPaintEvent* e) {
  // The base class paints first; the text for an empty list is then laid over it, starting 10
  // pixels below the top of the viewport.
  vkui::ListCtrl::paintEvent(e);
  if (GetItemCount() > 0) return;
  QPainter p(viewport());
  const QRect area = viewport()->rect().adjusted(0, 10, 0, 0);
  p.fillRect(area, palette().color(QPalette::Active, QPalette::Base));
  p.setPen(palette().color(QPalette::Active, QPalette::Text));
  p.setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
  p.drawText(area, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, QString::fromLatin1(EmptyText()));
}
