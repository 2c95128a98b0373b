#pragma once
// A tree control that gives single items their own text colour and font and
// paints selected items white on 0xC56A31 while it does not have the focus
// (with the focus the standard highlight shows).
#include <QFont>
#include <QTreeWidget>
#include <cstdint>
#include <unordered_map>

#include "vkdialog/ColorConvert.h"

class CTreeCtrlEx : public QTreeWidget {
  Q_OBJECT

 public:
  using HTREEITEM = QTreeWidgetItem*;

  // -1 as colour: the system window-text colour; an empty family: the tree's font.
  struct Color_Font {
    int32_t color = -1;
    QFont font = QFont(QString());
  };

  static constexpr COLORREF kSelectedBack = 0xC56A31;  // red 0x31, green 0x6A, blue 0xC5
  static constexpr COLORREF kSelectedText = 0xFFFFFF;
  static constexpr unsigned TVIS_BOLD = 0x0010;

  explicit CTreeCtrlEx(QWidget* parent = nullptr);
  ~CTreeCtrlEx() override;

  void SetItemColor(HTREEITEM item, COLORREF color);
  int32_t GetItemColor(HTREEITEM item) const;
  void SetItemFont(HTREEITEM item, const QFont& font);
  bool GetItemFont(HTREEITEM item, QFont* font) const;
  void SetItemBold(HTREEITEM item, bool bold);
  bool GetItemBold(HTREEITEM item) const;

  bool HasEntry(HTREEITEM item) const { return map_.count(item) != 0; }
  // Drops the item's colour and font entry; call before the item is deleted,
  // as a new item may get the same address.
  void ForgetItem(HTREEITEM item) { map_.erase(item); }

 private:
  class Delegate;
  friend class Delegate;

  // Entries stay until the control is destroyed or ForgetItem drops them.
  std::unordered_map<HTREEITEM, Color_Font> map_;
};
