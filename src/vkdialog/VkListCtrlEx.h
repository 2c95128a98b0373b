#pragma once
// A report-style list whose chosen columns show a check box in every cell.
// A click that checks a box posts UM_DEVICE_ITEM_REFRESH (row, column) to the
// parent window; unchecking is not told. Every cell is drawn here; an empty
// list says "There are no items to show in this view.".
#include <map>
#include <memory>
#include <vector>

#include "platform/Messages.h"
#include "vkdialog/ColorConvert.h"
#include "vkdialog/ListCtrl.h"

// The record each row carries as its item data; owned by the control.
struct CVkListItemData {
  void* pUserData = nullptr;          // the caller's own data for the row
  std::vector<unsigned> checkStates;  // one per column that existed when the row was made
};

class CVkListCtrlEx : public vkui::ListCtrl {
  Q_OBJECT

 public:
  static constexpr COLORREF kBoxFrameColor = 0x996633;   // RGB(51, 102, 153)
  static constexpr COLORREF kCheckMarkColor = 0x339933;  // RGB(51, 153, 51)

  explicit CVkListCtrlEx(QWidget* parent = nullptr);
  ~CVkListCtrlEx() override;

  using vkui::ListCtrl::InsertItem;
  int InsertItem(const vkui::LVITEM& item) override;
  bool DeleteItem(int row) override;
  bool DeleteAllItems() override;
  using vkui::ListCtrl::InsertColumn;
  int InsertColumn(int col, const vkui::LVCOLUMN& column) override;
  bool DeleteColumn(int col) override;

  // Creates the row's record when it has none and sets its user data.
  bool SetItemDataPtr(int row, void* data);
  // The row's record (the row's item data), null when it has none.
  CVkListItemData* GetItemRecord(int row) const;

  int SetColumnCheckable(int col);
  bool IsColumnCheckable(int col) const;
  void SetItemCheck(int row, int col, bool checked);
  int GetItemCheck(int row, int col) const;

  bool GetCellRect(int row, int col, int area, QRect& rect) const;
  void InvalidateCell(int row, int col);

  // The window the check notification goes to: the nearest ancestor that
  // receives messages, or the one set here.
  void SetNotifyTarget(platform::HWND target) { notifyTarget_ = target; }

  static const char* EmptyText() { return "There are no items to show in this view."; }

 protected:
  bool DrawSubItem(QPainter& painter, const QStyleOptionViewItem& option, int row, int col) override;
  void mousePressEvent(QMouseEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  struct CellColors {
    QColor text;
    QColor back;
  };
  CellColors ColorsOf(int row, int col) const;
  void DrawTextCell(QPainter& p, int row, int col, const QRect& rect, const CellColors& colors) const;
  void DrawCheckBoxCell(QPainter& p, int row, int col, const QRect& rect, const CellColors& colors) const;
  void FreeRecords();
  platform::HWND NotifyTarget() const;

  std::vector<unsigned> checkableColumns_;
  std::map<const CVkListItemData*, std::unique_ptr<CVkListItemData>> records_;
  platform::HWND notifyTarget_ = 0;
};
