#pragma once
// The grid of every table in the library dialogs. It reports its events to
// the parent dialog as MyCugNotify records (codes 1 to 15), carries the
// button, slider, spin-button and radio cell types, posts the registered
// button message when a button cell is clicked, and offers the cell,
// clearing, sorting and sizing helpers the dialogs use.
#include "vkdialog/ColorConvert.h"
#include "vkdialog/GridCtrl.h"
#include "vkdialog/MyCugNotify.h"
#include "vkdialog/QtMessageTarget.h"

inline constexpr COLORREF kGridWhite = 0xFFFFFF;
inline constexpr COLORREF kGridDisabledGrey = 0xE6E6E6;
inline constexpr COLORREF kGridOutsideGrey = 0xF5F5F5;
inline constexpr COLORREF kGridCurrentRow = 0x1EFFFF;  // RGB(255, 255, 30)

class MyCug : public vkgrid::GridCtrl, public vkui::QtMessageTarget {
  Q_OBJECT

 public:
  explicit MyCug(QWidget* parent = nullptr);
  ~MyCug() override;

  // The extra cell types; a dialog adds the ones it uses with AddCellType and
  // stores the returned id in the matching member.
  vkgrid::ButtonType m_buttonType;
  vkgrid::SliderType m_sliderType;
  vkgrid::SpinButtonType m_spinButtonType;
  vkgrid::RadioType m_radioType;
  int m_nButtonIndex = -1;
  int m_nSpinButtonIndex = -1;
  int m_nSliderIndex = -1;
  int m_nRadioIndex = -1;

  int SetCellReadOnly(int col, long row, bool readOnly);
  // Takes effect from the next row change or setting of the number of rows.
  void SetRowHighlight(int value) { m_nRowHighlight = value; }
  int GetRowHighlight() const { return m_nRowHighlight; }
  void SetLockColumns(int value) { m_nLockColumns = value; }
  int IsLockColumns() const { return m_nLockColumns; }
  // Other names the dialogs use for the same two settings.
  void SetCurrentRowHighlight(int value) { SetRowHighlight(value); }
  int GetColumnsLocked() const { return IsLockColumns(); }
  void SetColumnsLocked(int value) { SetLockColumns(value); }

  long GetCellParam(int col, long row) const;
  int SetCellParam(int col, long row, long value);
  int GetCellNumber(int col, long row) const;
  int SelectDropListItem(int col, long row, int index);
  int ClearCell(int col, long row);
  // Ends a cell edit the dialog refused: the cell shows what is stored
  // again (the dialog has put it back, or these put the text or number),
  // is redrawn and becomes the current cell; then the reason, unless empty,
  // goes to the user in an OK box over the grid.
  void RefuseEdit(int col, long row, const QString& reason);
  void RefuseEdit(int col, long row, const QString& reason, const QString& stored);
  void RefuseEdit(int col, long row, const QString& reason, double stored);
  int ClearCellRange(int startCol, long startRow, int endCol, long endRow);
  void ClearAllCells();
  int SetColumnBackColor(int col, COLORREF color);
  void ClearCellBackColors();
  void ResetAllBackColors() { ClearCellBackColors(); }
  long GetLastUsedRow() const;
  int GetSelectedBlockCount() const { return SelectedBlockCount(); }
  bool IsRowVisible(long row) const;
  int SortByColumn(int col, long rows, int flags);
  int GetTotalRowsHeight() const;
  int GetTotalColsWidth() const;
  int GetFullHeight() const;
  int GetFullWidth() const;
  int FitHeightToRows(int limit) const;
  int FitWidthToCols(int limit) const;

  // The message layer's target: WM_MYCUG_ENABLE colours every cell.
  platform::LRESULT HandleMessage(platform::Message& m) override;

 protected:
  void OnCellChange(int oldCol, int newCol, long oldRow, long newRow) override;
  void OnRowChange(long oldRow, long newRow) override;
  void OnSetFocus(int section) override;
  void OnKillFocus(int section) override;
  void OnLClicked(int col, long row, int updn, const QRect& rect, const QPoint& point) override;
  void OnRClicked(int col, long row, int updn, const QRect& rect, const QPoint& point) override;
  void OnDClicked(int col, long row, const QRect& rect, const QPoint& point) override;
  void OnTopHeadingClicked(int col, long row, int updn) override;
  void OnTopHeadingDClicked(int col, long row, const QRect& rect, const QPoint& point) override;
  void OnSideHeadingClicked(int col, long row, int updn) override;
  void OnCornerClicked(int updn) override;
  bool OnKeyDown(int* vk, Qt::KeyboardModifiers mods, bool processed) override;
  void OnKeyUp(int* vk, Qt::KeyboardModifiers mods, bool processed) override;
  void OnCharDown(int32_t* ch, bool processed) override;
  bool OnEditStart(int col, long row, QWidget* edit) override;
  bool OnEditVerify(int col, long row, QWidget* edit, int32_t* ch) override;
  bool OnEditFinish(int col, long row, QWidget* edit, const QString& text, bool cancelled) override;
  bool OnEditContinue(int oldCol, long oldRow, int* newCol, long* newRow) override;
  bool OnCellTypeNotify(int typeId, int col, long row, int msg, intptr_t param) override;
  void OnHitBottom(long numRows, long rowsPast, long rowsFound) override;
  bool OnMenuStart(int col, long row, int section) override;
  void OnMenuCommand(int col, long row, int section, int item) override;
  void OnSetCell(int col, long row, vkgrid::GridCell* cell) override;
  COLORREF OnGetDefBackColor(int section) override;
  void DrawFocusRect(QPainter& p, const QRect& cellRect) const override;

  // What the old row's cell gets when the current row moves on with the
  // highlight on: its own back colour removed, button cells left alone.
  virtual void UnhighlightCell(int col, long row);
  bool IsButtonCell(int col, long row) const;

  // Sends a notification to the parent dialog; its answer (0 without one).
  platform::LRESULT Notify(int code, intptr_t w1 = 0, intptr_t w2 = 0, intptr_t w3 = 0, intptr_t w4 = 0,
                           intptr_t w5 = 0);
  QWidget* NotifyReceiver() const;

  int m_nRowHighlight = 0;
  int m_nLockColumns = 0;

 private:
  bool GoToTarget(int col, long row);
  int m_nPrevCol = -1;
  long m_nPrevRow = -1;
};
