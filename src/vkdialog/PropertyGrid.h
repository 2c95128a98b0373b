#pragma once
// The property grid: categories with titles that open and close, text items
// edited in place, boolean items and button items; read-only values on
// 0xE6E6E6; per-item value colours. Categorized or alphabetical order.
//
// The receiver (the nearest ancestor implementing PropertyGridNotifyReceiver,
// or the one set) hears of changed values, items the user opened or closed,
// and button clicks. Changes made by the user through the grid reach it from the event
// loop right after the click or edit, so a receiver may refill the grid.
#include <QTreeWidget>
#include <memory>
#include <vector>

#include "platform/Messages.h"
#include "vkdialog/PropertyGridItem.h"

namespace vkprop {

enum PropertyGridNotifyCode : int {
  PGN_ITEMVALUE_CHANGED = 3,
  PGN_ITEMEXPAND_CHANGED = 7,
  PGN_BUTTON_CLICKED = 100,
};

enum PropertyGridSort : int {
  kSortCategorized = 0,
  kSortAlphabetical = 1,
};

class PropertyGridNotifyReceiver {
 public:
  virtual ~PropertyGridNotifyReceiver() = default;
  virtual platform::LRESULT OnPropertyGridNotify(int code, PropertyGridItem* item) = 0;
};

class PropertyGrid : public QTreeWidget {
  Q_OBJECT

 public:
  static constexpr int kIndentPerLevel = 14;

  explicit PropertyGrid(QWidget* parent = nullptr);
  ~PropertyGrid() override;

  PropertyGridItemCategory* AddCategory(const QString& caption);
  // Removes every category and item.
  void ResetContent();
  void BeginUpdate();
  void EndUpdate();

  // The first item with that caption (categories first, then their items).
  PropertyGridItem* FindItem(const QString& caption) const;
  // Every category and item, categories each followed by their items.
  std::vector<PropertyGridItem*> GetItems() const;

  void SetPropertySort(int sort);
  int GetPropertySort() const { return sort_; }

  void SetNotifyReceiver(PropertyGridNotifyReceiver* receiver) { receiver_ = receiver; }
  platform::LRESULT Notify(int code, PropertyGridItem* item);

  // The item's whole row and its value cell, viewport coordinates.
  QRect GetItemRect(const PropertyGridItem* item) const;
  QRect GetValueRect(const PropertyGridItem* item) const;
  // Places, creates or removes the buttons of the button items.
  void UpdateButtons();

  // Internal to the items.
  void OnItemAdded(PropertyGridItem* item);

 protected:
  void updateGeometries() override;
  void scrollContentsBy(int dx, int dy) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  class Delegate;
  friend class Delegate;
  friend class PropertyGridItem;

  // Runs a change the user made through the view once the view is done with the event.
  void Defer(const QModelIndex& index, void (*action)(PropertyGridItem*, const QString&), const QString& arg);
  void ApplySort();
  PropertyGridNotifyReceiver* Receiver() const;

  int sort_ = kSortCategorized;
  int updateDepth_ = 0;
  int silent_ = 0;
  bool updatingButtons_ = false;
  PropertyGridNotifyReceiver* receiver_ = nullptr;
};

}  // namespace vkprop
