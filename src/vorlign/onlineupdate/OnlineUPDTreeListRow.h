#pragma once
// One row of the online-update queue: the tree's own copy of a change item,
// the column texts it showed when it was queued (one string, the columns
// divided by the separator) and how it is drawn. Rows own their children.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class COnlineUpdateItem;

class COnlineUPDTreeListRow {
 public:
  static constexpr uint32_t kWindowTextColour = 0x000000;  // COLORREF

  COnlineUPDTreeListRow();
  ~COnlineUPDTreeListRow();
  COnlineUPDTreeListRow(const COnlineUPDTreeListRow&) = delete;
  COnlineUPDTreeListRow& operator=(const COnlineUPDTreeListRow&) = delete;

  // Column k: the characters between the k-th and the (k+1)-th separator;
  // "" when the text has fewer separators.
  std::string GetColumnText(int column) const;
  // Replaces column k, keeping its neighbours; a missing column is appended
  // after as many separators as it needs.
  void SetColumnText(int column, const std::string& text);

  // 1 while the item is superseded, else 0.
  int GetImage() const;
  COnlineUPDTreeListRow* GetParent() const { return parent_; }
  // The row's place among its parent's rows.
  size_t GetIndex() const;
  const std::vector<std::unique_ptr<COnlineUPDTreeListRow>>& Children() const { return children_; }
  bool HasChildren() const { return !children_.empty(); }

  std::string text;
  std::unique_ptr<COnlineUpdateItem> item;  // the owned copy; null when detached
  char separator = '?';
  bool bold = false;
  uint32_t colour = kWindowTextColour;
  bool expanded = false;

 private:
  friend class COnlineUpdateQueue;
  COnlineUPDTreeListRow* parent_ = nullptr;
  std::vector<std::unique_ptr<COnlineUPDTreeListRow>> children_;
};
