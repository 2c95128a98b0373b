#pragma once
// Items of the property grid: text items edited in place, boolean items with
// a check box and their own true and false texts, categories that open and
// close, and button items whose push button follows its row.
#include <QFont>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidgetItem>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "vkdialog/ColorConvert.h"

namespace vkprop {

class PropertyGrid;
class PropertyGridItemCategory;

inline constexpr COLORREF kReadOnlyBack = 0xE6E6E6;
inline constexpr COLORREF kEditableBack = 0xFFFFFF;

class PropertyGridItem : public QTreeWidgetItem {
 public:
  enum Kind { kText = QTreeWidgetItem::UserType + 1, kCategory, kBool, kButton };

  explicit PropertyGridItem(const QString& caption, const QString& value = QString(), int kind = kText);
  ~PropertyGridItem() override;

  PropertyGrid* GetGrid() const;
  bool IsCategory() const { return type() == kCategory; }

  QString GetCaption() const { return text(0); }
  void SetCaption(const QString& caption) { setText(0, caption); }
  QString GetValue() const { return value_; }
  // Sets the value shown; nobody is told.
  virtual void SetValue(const QString& value);
  // The user's new value: stored, then the grid tells its receiver.
  virtual void OnValueChanged(const QString& value);
  // Whether the value differs from what the item was made with (button
  // items: whether the button is unchecked).
  virtual bool IsValueChanged() const { return false; }

  void SetReadOnly(bool readOnly);
  bool GetReadOnly() const { return readOnly_; }
  // Value background: 0xE6E6E6 for read-only items and white otherwise, unless set.
  void SetBackColor(COLORREF color);
  COLORREF GetBackColor() const;
  void SetTextColor(COLORREF color);
  COLORREF GetTextColor() const { return textColor_; }
  void SetItemData(intptr_t data) { itemData_ = data; }
  intptr_t GetItemData() const { return itemData_; }

  // Adds a child item (owned by the grid's tree); returns it.
  template <class T>
  T* AddChildItem(std::unique_ptr<T> item) {
    T* raw = item.get();
    AdoptChild(item.release());
    return raw;
  }
  // The item this one was added to (its category also in alphabetical order).
  PropertyGridItem* GetParentItem() const;

  void Expand();
  void Collapse();
  bool IsExpanded() const;
  // In the grid, not hidden, and every parent open (or shown on purpose
  // by SetVisible since the parents last opened or closed).
  bool IsVisible() const;
  // Nesting depth: 0 for a category, 1 for its items.
  int GetIndent() const;

  // Whether the user may edit the value in place.
  virtual bool CanEdit() const { return !readOnly_ && type() == kText; }

 protected:
  friend class PropertyGrid;
  friend class PropertyGridItemCategory;
  // The grid moved, opened, closed or scrolled rows.
  virtual void OnLayoutChanged() {}
  void ApplyLook();
  virtual QString ShownValue() const { return value_; }

 private:
  void AdoptChild(PropertyGridItem* item);

  QString value_;
  bool readOnly_ = false;
  std::optional<COLORREF> backColor_;
  COLORREF textColor_ = 0x000000;
  intptr_t itemData_ = 0;
  PropertyGridItemCategory* category_ = nullptr;

 protected:
  bool visibleForced_ = false;
};

class PropertyGridItemCategory : public PropertyGridItem {
 public:
  explicit PropertyGridItemCategory(const QString& caption);
  ~PropertyGridItemCategory() override;
  // Items added to the category, in order, wherever the sort order shows them.
  const std::vector<PropertyGridItem*>& Members() const { return members_; }

 private:
  friend class PropertyGridItem;
  friend class PropertyGrid;
  std::vector<PropertyGridItem*> members_;
  bool expandedWhenCategorized_ = true;
};

class PropertyGridItemBool : public PropertyGridItem {
 public:
  PropertyGridItemBool(const QString& caption, bool value);

  bool GetBool() const { return bool_; }
  void SetBool(bool value);
  void SetTrueFalseText(const QString& trueText, const QString& falseText);
  const QString& GetTrueText() const { return trueText_; }
  const QString& GetFalseText() const { return falseText_; }

  // The value text is the true or the false text.
  void SetValue(const QString& value) override;
  // The user flipped the box.
  void Toggle();

 protected:
  QString ShownValue() const override;

 private:
  void ApplyBool();

  bool bool_;
  QString trueText_ = QStringLiteral("True");
  QString falseText_ = QStringLiteral("False");
};

// A push button over its row: over the whole row (indented 14 pixels per
// level) or 50 pixels wide at the right end of the value column. The button
// exists only while the item is visible; a read-only item's button is
// disabled each time it is shown.
class PropertyGridItemButton : public PropertyGridItem {
 public:
  static constexpr int kButtonId = 1035;

  PropertyGridItemButton(const QString& caption, bool wholeRow, bool checked);
  ~PropertyGridItemButton() override;

  // Creates, places or removes the button as the item's visibility says.
  void UpdateButton();
  // Shows the item (making its button) first when the button is missing.
  void EnableButton(bool enable);
  void SetVisible(bool visible);
  void SetCheck(bool checked) { checked_ = checked; }
  bool GetCheck() const { return checked_; }
  bool IsValueChanged() const override { return !checked_; }
  bool IsWholeRow() const { return wholeRow_; }
  const QString& GetButtonCaption() const { return caption_; }
  QPushButton* GetButton() const { return button_; }
  // Where the button goes, viewport coordinates.
  QRect ButtonRect() const;

  // The button was clicked; by default the grid tells its receiver.
  virtual void OnButtonClicked();

 protected:
  void OnLayoutChanged() override { UpdateButton(); }

 private:
  void DestroyButton();

  QPointer<QPushButton> button_;
  bool checked_;
  QFont font_;
  QString caption_;
  bool wholeRow_;
};

}  // namespace vkprop
