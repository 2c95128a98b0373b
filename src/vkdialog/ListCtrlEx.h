#pragma once
// A list control that sorts its rows when a column heading is clicked. Only
// the first column orders the list (case-sensitive text); a click on another
// column changes the sort state and leaves the order as it is.
#include <QString>

#include "vkdialog/ListCtrl.h"

class CListCtrlEx : public vkui::ListCtrl {
  Q_OBJECT

 public:
  explicit CListCtrlEx(QWidget* parent = nullptr);
  ~CListCtrlEx() override;

  bool IsAscending() const { return ascending_; }
  int GetSortColumn() const { return sortColumn_; }

  // The reflected column click: flips or moves the sort, then sorts.
  void OnColumnClick(int col) override;

 private:
  // Built for each row during a sort, freed after it.
  struct SortRecord {
    int column = 0;
    QString text;
    intptr_t data = 0;
  };
  static int CompareRows(intptr_t data1, intptr_t data2, intptr_t ascending);

  bool ascending_ = false;
  int sortColumn_ = 0;
};
