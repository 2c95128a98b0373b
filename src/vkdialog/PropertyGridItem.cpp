/*
 * Implements the rows of the property grid as tree widget items whose type() decides their look.
 * The value, colour and read-only setters store a field and then have ApplyLook rewrite the cells
 * from the stored state, while the paths for user changes (OnValueChanged, Toggle,
 * OnButtonClicked) go on to the grid's Notify. A category and its members point at each other, and
 * each destructor cuts the link from its side, so either may go first. A button row keeps a real
 * push button on the grid's viewport, which UpdateButton makes, moves or drops as the row's
 * visibility changes.
 */
#include "vkdialog/PropertyGridItem.h"

#include <QPushButton>
#include <algorithm>

#include "vkdialog/DialogBase.h"
#include "vkdialog/PropertyGrid.h"

namespace vkprop {

namespace {
const QColor kCategoryBack(0xF0, 0xF0, 0xF0);
}

PropertyGridItem::PropertyGridItem(const QString& caption, const QString& value, int kind)
    : QTreeWidgetItem(kind), value_(value) {
  setText(0, caption);
  // Virtual calls made from here still reach the base class, so ShownValue gives value_ even for a
  // boolean item, whose own constructor applies the real text afterwards.
  ApplyLook();
}

PropertyGridItem::~PropertyGridItem() {
  if (category_) {
    auto& members = category_->members_;
    members.erase(std::remove(members.begin(), members.end(), this), members.end());
  }
}

PropertyGrid* PropertyGridItem::GetGrid() const { return qobject_cast<PropertyGrid*>(treeWidget()); }

void PropertyGridItem::SetValue(const QString& value) {
  value_ = value;
  ApplyLook();
}

void PropertyGridItem::OnValueChanged(const QString& value) {
  SetValue(value);
  if (PropertyGrid* grid = GetGrid()) grid->Notify(PGN_ITEMVALUE_CHANGED, this);
}

void PropertyGridItem::SetReadOnly(bool readOnly) {
  readOnly_ = readOnly;
  ApplyLook();
}

void PropertyGridItem::SetBackColor(COLORREF color) {
  backColor_ = color;
  ApplyLook();
}

COLORREF PropertyGridItem::GetBackColor() const {
  // A colour that was set wins even over the read-only grey.
  return backColor_ ? *backColor_ : (readOnly_ ? kReadOnlyBack : kEditableBack);
}

void PropertyGridItem::SetTextColor(COLORREF color) {
  textColor_ = color;
  ApplyLook();
}

void PropertyGridItem::ApplyLook() {
  switch (type()) {
    case kCategory: {
      QFont bold = font(0);
      bold.setBold(true);
      setFont(0, bold);
      setBackground(0, kCategoryBack);
      setBackground(1, kCategoryBack);
      setFlags(Qt::ItemIsEnabled);
      return;
    }
    case kButton:
      setFlags(Qt::ItemIsEnabled);
      return;
    default:
      break;
  }
  setText(1, ShownValue());
  setBackground(1, vkui::ToQColor(GetBackColor()));
  setForeground(1, vkui::ToQColor(textColor_));
  // Replaces Qt's default flags, which include user-checkable: the tree never flips a boolean
  // item's box by itself, and Toggle stays the way to do it.
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (CanEdit()) f |= Qt::ItemIsEditable;
  setFlags(f);
}

void PropertyGridItem::AdoptChild(PropertyGridItem* item) {
  if (!item) return;
  if (IsCategory()) {
    auto* category = static_cast<PropertyGridItemCategory*>(this);
    item->category_ = category;
    category->members_.push_back(item);
  }
  addChild(item);
  item->ApplyLook();
  // A parent that is not in a grid yet has nobody to tell, so its children join without
  // OnItemAdded.
  if (PropertyGrid* grid = GetGrid()) grid->OnItemAdded(item);
}

PropertyGridItem* PropertyGridItem::GetParentItem() const {
  if (category_) return category_;
  return dynamic_cast<PropertyGridItem*>(parent());
}

// Opened or closed by code: nobody is told.
void PropertyGridItem::Expand() {
  PropertyGrid* grid = GetGrid();
  // A counter rather than a flag, so that nested calls keep the grid silent until the outermost
  // one ends.
  if (grid) ++grid->silent_;
  setExpanded(true);
  if (grid) --grid->silent_;
}

void PropertyGridItem::Collapse() {
  PropertyGrid* grid = GetGrid();
  if (grid) ++grid->silent_;
  setExpanded(false);
  if (grid) --grid->silent_;
}

bool PropertyGridItem::IsExpanded() const { return isExpanded(); }

bool PropertyGridItem::IsVisible() const {
  if (!treeWidget() || isHidden()) return false;
  // A forced item skips the test of its parents, but not the hidden test above.
  if (visibleForced_) return true;
  for (const QTreeWidgetItem* p = parent(); p; p = p->parent())
    if (p->isHidden() || !p->isExpanded()) return false;
  return true;
}

int PropertyGridItem::GetIndent() const {
  int indent = 0;
  // Counts through GetParentItem, not the tree's parent(), so an item keeps its category's indent
  // wherever the sort order places it.
  for (const PropertyGridItem* p = GetParentItem(); p; p = p->GetParentItem()) ++indent;
  return indent;
}

// --- category -----------------------------------------------------------------

PropertyGridItemCategory::PropertyGridItemCategory(const QString& caption)
    : PropertyGridItem(caption, QString(), kCategory) {}

PropertyGridItemCategory::~PropertyGridItemCategory() {
  // The tree item base deletes the children after members_ is gone; a child still pointing here
  // would then erase itself from a dead vector.
  for (PropertyGridItem* m : members_) m->category_ = nullptr;
}

// --- boolean ------------------------------------------------------------------

PropertyGridItemBool::PropertyGridItemBool(const QString& caption, bool value)
    : PropertyGridItem(caption, QString(), kBool), bool_(value) {
  ApplyBool();
}

void PropertyGridItemBool::SetBool(bool value) {
  bool_ = value;
  ApplyBool();
}

void PropertyGridItemBool::SetTrueFalseText(const QString& trueText, const QString& falseText) {
  trueText_ = trueText;
  falseText_ = falseText;
  ApplyBool();
}

void PropertyGridItemBool::SetValue(const QString& value) {
  // Any text other than the current true text counts as false.
  bool_ = value == trueText_;
  ApplyBool();
}

void PropertyGridItemBool::Toggle() {
  bool_ = !bool_;
  ApplyBool();
  if (PropertyGrid* grid = GetGrid()) grid->Notify(PGN_ITEMVALUE_CHANGED, this);
}

QString PropertyGridItemBool::ShownValue() const { return bool_ ? trueText_ : falseText_; }

void PropertyGridItemBool::ApplyBool() {
  // The qualified call matters: the overridden SetValue calls ApplyBool and would recurse without
  // end.
  PropertyGridItem::SetValue(ShownValue());
  setData(1, Qt::CheckStateRole, bool_ ? Qt::Checked : Qt::Unchecked);
}

// --- button -------------------------------------------------------------------

PropertyGridItemButton::PropertyGridItemButton(const QString& caption, bool wholeRow, bool checked)
    : PropertyGridItem(QString(), QString(), kButton), checked_(checked), caption_(caption), wholeRow_(wholeRow) {
  font_.setFamily(QStringLiteral("Tahoma"));
  font_.setPixelSize(12);
}

PropertyGridItemButton::~PropertyGridItemButton() { DestroyButton(); }

void PropertyGridItemButton::DestroyButton() {
  if (!button_) return;
  // Later: the button may be the sender of the click being handled.
  button_->hide();
  button_->deleteLater();
  button_ = nullptr;
}

QRect PropertyGridItemButton::ButtonRect() const {
  const PropertyGrid* grid = GetGrid();
  if (!grid) return QRect();
  if (wholeRow_) {
    QRect r = grid->GetItemRect(this);
    r.setLeft(r.left() + GetIndent() * PropertyGrid::kIndentPerLevel);
    r.setHeight(r.height() - 1);
    return r;
  }
  // With a value cell at 100 and 200 wide, right is 300 and the button covers 248 to 297, leaving
  // two pixels free.
  const QRect v = grid->GetValueRect(this);
  const int right = v.left() + v.width();
  return QRect(right - 52, v.top(), 50, v.height());
}

void PropertyGridItemButton::UpdateButton() {
  PropertyGrid* grid = GetGrid();
  if (!grid || !IsVisible()) {
    DestroyButton();
    return;
  }
  const QRect r = ButtonRect();
  if (!button_) {
    button_ = new QPushButton(caption_, grid->viewport());
    vkui::SetCtrlId(button_, kButtonId);
    button_->setFont(font_);
    button_->setCursor(Qt::PointingHandCursor);
    // Set at creation only; later moves keep what EnableButton chose.
    button_->setEnabled(!GetReadOnly());
    QObject::connect(button_, &QPushButton::clicked, grid, [this] { OnButtonClicked(); });
    button_->setGeometry(r);
    button_->show();
  }
  button_->setGeometry(r);
  button_->update();
}

void PropertyGridItemButton::SetVisible(bool visible) {
  setHidden(!visible);
  // Must precede UpdateButton, which asks IsVisible.
  visibleForced_ = visible;
  UpdateButton();
  if (button_) button_->setEnabled(!GetReadOnly());
}

void PropertyGridItemButton::EnableButton(bool enable) {
  // Outside a grid this still makes no button, hence the second test.
  if (!button_) SetVisible(true);
  if (button_) button_->setEnabled(enable);
}

void PropertyGridItemButton::OnButtonClicked() {
  if (PropertyGrid* grid = GetGrid()) grid->Notify(PGN_BUTTON_CLICKED, this);
}

}  // namespace vkprop
