#pragma once
// The report-style list control the library's lists derive from: columns with
// a heading, a format and a width; rows of texts with one item-data value
// each; selection states; sub-item rectangles and hit tests; sorting by a
// comparison of item data. Built on QTreeWidget without tree decoration.
// Like the system control it tells its dialog, synchronously, when a row is
// about to change its selection state, when it has changed it (whether the
// user or code changed it) and when a key goes down in it.
#include <QIcon>
#include <QItemSelectionModel>
#include <QPointer>
#include <QTreeWidget>
#include <cstdint>
#include <vector>

#include "platform/Messages.h"

class QStyleOptionViewItem;

namespace vkui {

// Column formats.
inline constexpr int LVCFMT_LEFT = 0x0000;
inline constexpr int LVCFMT_RIGHT = 0x0001;
inline constexpr int LVCFMT_CENTER = 0x0002;
inline constexpr int LVCFMT_JUSTIFYMASK = 0x0003;

// Window styles and extended styles.
inline constexpr unsigned LVS_SINGLESEL = 0x0004;
inline constexpr unsigned LVS_SHOWSELALWAYS = 0x0008;
inline constexpr unsigned LVS_EX_GRIDLINES = 0x0001;
inline constexpr unsigned LVS_EX_FULLROWSELECT = 0x0020;

// Item description masks and states.
inline constexpr unsigned LVIF_TEXT = 0x0001;
inline constexpr unsigned LVIF_IMAGE = 0x0002;
inline constexpr unsigned LVIF_PARAM = 0x0004;
inline constexpr unsigned LVIF_STATE = 0x0008;
inline constexpr unsigned LVIS_FOCUSED = 0x0001;
inline constexpr unsigned LVIS_SELECTED = 0x0002;

// Hit-test flags and rectangle kinds.
inline constexpr unsigned LVHT_NOWHERE = 0x0001;
inline constexpr unsigned LVHT_ONITEMICON = 0x0002;
inline constexpr unsigned LVHT_ONITEMLABEL = 0x0004;
inline constexpr int LVIR_BOUNDS = 0;
inline constexpr int LVIR_ICON = 1;
inline constexpr int LVIR_LABEL = 2;

struct LVITEM {
  unsigned mask = 0;
  int iItem = 0;
  int iSubItem = 0;
  unsigned state = 0;
  unsigned stateMask = 0;
  QString pszText;
  int iImage = 0;  // index into the small-icon list (with LVIF_IMAGE)
  intptr_t lParam = 0;
};

// Notification codes of a list control to its dialog.
inline constexpr int LVN_ITEMCHANGING = -100;
inline constexpr int LVN_ITEMCHANGED = -101;
inline constexpr int LVN_KEYDOWN = -155;

class ListCtrl;

// One notification of a list control. Item changes carry the row, its
// selection state before and after (LVIS_SELECTED) and the row's item data;
// a key-down carries the virtual-key code.
struct NMLISTVIEW {
  int idFrom = -1;  // the list's control id
  int code = 0;
  int iItem = -1;
  int iSubItem = 0;
  unsigned uNewState = 0;
  unsigned uOldState = 0;
  unsigned uChanged = 0;  // LVIF_STATE for item changes
  intptr_t lParam = 0;
  int wVKey = 0;  // LVN_KEYDOWN
  ListCtrl* list = nullptr;

  bool Gains(unsigned state) const { return (uNewState & state) && !(uOldState & state); }
  bool Loses(unsigned state) const { return (uOldState & state) && !(uNewState & state); }
};

// The window a list control reports to (the nearest one among its parents).
class ListNotifyReceiver {
 public:
  virtual ~ListNotifyReceiver() = default;
  // A non-zero answer to LVN_ITEMCHANGING keeps every row as it was.
  virtual platform::LRESULT OnListNotify(NMLISTVIEW& notify) = 0;
};

struct LVCOLUMN {
  int fmt = LVCFMT_LEFT;
  int cx = -1;  // -1: the default width
  QString pszText;
  int iSubItem = -1;
};

struct LVHITTESTINFO {
  QPoint pt;  // viewport coordinates
  unsigned flags = 0;
  int iItem = -1;
  int iSubItem = -1;
};

class ListCtrl : public QTreeWidget {
  Q_OBJECT

 public:
  explicit ListCtrl(QWidget* parent = nullptr);
  ~ListCtrl() override;

  // Columns: the index of the new column, -1 on failure.
  virtual int InsertColumn(int col, const LVCOLUMN& column);
  virtual int InsertColumn(int col, const QString& heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
  virtual bool DeleteColumn(int col);
  int GetColumnCount() const { return columnCount(); }
  int GetColumnFormat(int col) const;
  int GetColumnWidth(int col) const { return columnWidth(col); }
  void SetColumnWidth(int col, int width) { setColumnWidth(col, width); }

  // Rows: the index of the new row, -1 on failure.
  virtual int InsertItem(const LVITEM& item);
  virtual int InsertItem(int index, const QString& text);
  virtual int InsertItem(int index, const QString& text, int image);
  virtual int InsertItem(unsigned mask, int index, const QString& text, unsigned state, unsigned stateMask, int image,
                         intptr_t param);
  virtual bool DeleteItem(int row);
  virtual bool DeleteAllItems();
  int GetItemCount() const { return topLevelItemCount(); }

  bool SetItemText(int row, int col, const QString& text);
  QString GetItemText(int row, int col) const;
  bool SetItemData(int row, intptr_t value);
  intptr_t GetItemData(int row) const;
  unsigned GetItemState(int row, unsigned mask) const;
  bool SetItemState(int row, unsigned state, unsigned mask);

  // LVIR_BOUNDS of sub-item 0 is the whole row, as the system control gives it.
  bool GetSubItemRect(int row, int col, int area, QRect& rect) const;
  // Fills the row, column and flags of the point; returns the row or -1.
  int SubItemHitTest(LVHITTESTINFO* info) const;

  // The small-icon list: row images are indexes into it, drawn before the
  // first column's text. An index without an icon draws nothing.
  void SetSmallImageList(std::vector<QIcon> icons);
  const std::vector<QIcon>& GetSmallImageList() const { return smallIcons_; }
  // The row's image index, -1 for a row without one.
  int GetItemImage(int row) const;
  bool SetItemImage(int row, int image);

  unsigned GetStyle() const { return style_; }
  void ModifyStyle(unsigned remove, unsigned add);
  unsigned GetExtendedStyle() const { return exStyle_; }
  void SetExtendedStyle(unsigned exStyle);

  // Sorts the rows by a comparison of two rows' item data (negative, 0,
  // positive); rows that compare equal keep their order. Tells no one.
  using CompareFunc = int (*)(intptr_t data1, intptr_t data2, intptr_t sortData);
  bool SortItems(CompareFunc compare, intptr_t sortData);

  QModelIndex IndexOf(int row, int col) const;

 protected:
  // Tells the dialog of LVN_KEYDOWN before the list handles the key.
  void keyPressEvent(QKeyEvent* e) override;
  // Draws one cell itself; false leaves it to the standard drawing.
  virtual bool DrawSubItem(QPainter& painter, const QStyleOptionViewItem& option, int row, int col);
  // The user clicked a column heading.
  virtual void OnColumnClick(int col);

 private:
  class Delegate;
  friend class Delegate;
  class SelectionModel;
  friend class SelectionModel;

  platform::LRESULT Notify(NMLISTVIEW& notify);
  NMLISTVIEW ItemNotify(int code, int row, bool wasSelected, bool selected) const;
  bool RowSelected(int row) const;
  // Every selection change goes through here: LVN_ITEMCHANGING for each row
  // the command would change (any answer but 0 drops the command), then the
  // change, then LVN_ITEMCHANGED for each row that changed (losers first).
  void ChangeSelection(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command);

  bool quiet_ = false;  // while sorting
  QPointer<SelectionModel> selection_;

  std::vector<int> formats_;
  std::vector<QIcon> smallIcons_;
  unsigned style_ = 0;
  unsigned exStyle_ = 0;
};

// Qt alignment of a column format.
Qt::Alignment AlignmentOfFormat(int format);

}  // namespace vkui
