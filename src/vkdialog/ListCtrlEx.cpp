/*
 * A click turns into one sort that borrows the rows' item data: a temporary record with the row's
 * text and real data takes its place, SortItems moves the rows by comparing records, and a second
 * pass puts the real data back in the new order. The records vector must stay alive until that
 * pass is done.
 */
#include "vkdialog/ListCtrlEx.h"

#include <memory>
#include <vector>

CListCtrlEx::CListCtrlEx(QWidget* parent) : vkui::ListCtrl(parent) {}

CListCtrlEx::~CListCtrlEx() = default;

void CListCtrlEx::OnColumnClick(int col) {
  if (col == sortColumn_) {
    ascending_ = !ascending_;
  } else {
    sortColumn_ = col;
    ascending_ = true;
  }
  const int count = GetItemCount();
  std::vector<std::unique_ptr<SortRecord>> records;
  records.reserve(count);
  for (int row = 0; row < count; ++row) {
    auto record = std::make_unique<SortRecord>();
    record->column = sortColumn_;
    record->text = GetItemText(row, sortColumn_);
    record->data = GetItemData(row);
    SetItemData(row, reinterpret_cast<intptr_t>(record.get()));
    records.push_back(std::move(record));
  }
  SortItems(&CListCtrlEx::CompareRows, ascending_ ? 1 : 0);
  for (int row = 0; row < count; ++row) {
    const auto* record = reinterpret_cast<const SortRecord*>(GetItemData(row));
    if (record) SetItemData(row, record->data);
  }
}

int CListCtrlEx::CompareRows(intptr_t data1, intptr_t data2, intptr_t ascending) {
  const auto* a = reinterpret_cast<const SortRecord*>(data1);
  const auto* b = reinterpret_cast<const SortRecord*>(data2);
  // Any sort column but 0 makes all rows equal, and since SortItems keeps equal rows in order,
  // nothing moves.
  if (!a || !b || a->column != 0 || b->column != 0) return 0;
  const int result = QString::compare(a->text, b->text, Qt::CaseSensitive);
  return ascending ? result : -result;
}
