/*
 * Paints single tree items in their own colour and font through an item delegate. Colours and
 * fonts lie in map_, keyed by the item's address, while the bold flag lies in the item's own data.
 * The delegate looks both up at each paint and falls back to Qt's standard drawing for items that
 * need nothing special.
 */
#include "vkdialog/TreeCtrlEx.h"

#include <QPainter>
#include <QStyledItemDelegate>

namespace {
// Lies above Qt::UserRole, clear of the roles Qt uses itself.
constexpr int kStateRole = Qt::UserRole + 0x10;
}

class CTreeCtrlEx::Delegate : public QStyledItemDelegate {
 public:
  explicit Delegate(CTreeCtrlEx* tree) : QStyledItemDelegate(tree), tree_(tree) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const QTreeWidgetItem* item = tree_->itemFromIndex(index);
    const bool bold = item && tree_->GetItemBold(const_cast<QTreeWidgetItem*>(item));
    const bool selected = (opt.state & QStyle::State_Selected) != 0;
    const bool focus = tree_->hasFocus();
    // With the focus, selected items keep the standard drawing.
    if (selected && focus) {
      QStyledItemDelegate::paint(painter, opt, index);
      return;
    }
    // An item that is neither selected nor in map_ goes to the standard drawing; the rest are
    // drawn by hand below, as a strip of background with the text on it.
    auto it = item ? tree_->map_.find(const_cast<QTreeWidgetItem*>(item)) : tree_->map_.end();
    const bool entry = it != tree_->map_.end();
    if (!entry && !selected) {
      QStyledItemDelegate::paint(painter, opt, index);
      return;
    }
    QFont font = tree_->font();
    if (entry && !it->second.font.family().isEmpty()) font = it->second.font;
    // The font here comes from the tree or the entry, not from the item, so the bold flag has to
    // be added again.
    if (bold) font.setBold(true);
    QColor text = opt.palette.color(QPalette::Active, QPalette::Text);
    QColor back = opt.palette.color(QPalette::Active, QPalette::Base);
    if (entry && it->second.color != -1) text = vkui::ToQColor(static_cast<COLORREF>(it->second.color));
    // The selection colours replace the entry's text colour, but its font stays in use.
    if (selected) {
      text = vkui::ToQColor(kSelectedText);
      back = vkui::ToQColor(kSelectedBack);
    }
    painter->save();
    const QRect r = opt.rect;
    const QFontMetrics fm(font);
    // Two pixels of margin on each side: a text 50 pixels wide gets a strip of 54, or less if the
    // item's rectangle is narrower.
    const int textWidth = fm.horizontalAdvance(opt.text) + 4;
    painter->fillRect(QRect(r.left(), r.top(), std::min(textWidth, r.width()), r.height()), back);
    painter->setFont(font);
    painter->setPen(text);
    painter->drawText(r.adjusted(2, 1, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, opt.text);
    painter->restore();
  }

 private:
  CTreeCtrlEx* tree_;
};

CTreeCtrlEx::CTreeCtrlEx(QWidget* parent) : QTreeWidget(parent) {
  setHeaderHidden(true);
  setColumnCount(1);
  // The delegate is a child of the tree and is deleted with it; setItemDelegate itself takes no
  // ownership.
  setItemDelegate(new Delegate(this));
}

CTreeCtrlEx::~CTreeCtrlEx() = default;

void CTreeCtrlEx::SetItemColor(HTREEITEM item, COLORREF color) {
  map_[item].color = static_cast<int32_t>(color);
  // map_ is not part of the model, so Qt does not notice the change and the repaint has to be
  // asked for.
  viewport()->update();
}

int32_t CTreeCtrlEx::GetItemColor(HTREEITEM item) const {
  auto it = map_.find(item);
  return it == map_.end() ? -1 : it->second.color;
}

void CTreeCtrlEx::SetItemFont(HTREEITEM item, const QFont& font) {
  map_[item].font = font;
  viewport()->update();
}

bool CTreeCtrlEx::GetItemFont(HTREEITEM item, QFont* font) const {
  auto it = map_.find(item);
  // An entry made by SetItemColor alone has an empty family and counts as having no font; the
  // caller's font is then left untouched.
  if (it == map_.end() || it->second.font.family().isEmpty()) return false;
  if (font) *font = it->second.font;
  return true;
}

void CTreeCtrlEx::SetItemBold(HTREEITEM item, bool bold) {
  if (!item) return;
  // The flag serves GetItemBold and the hand drawing, the item font the standard drawing; both
  // have to change together.
  unsigned state = item->data(0, kStateRole).toUInt();
  state = bold ? (state | TVIS_BOLD) : (state & ~TVIS_BOLD);
  item->setData(0, kStateRole, state);
  QFont f = item->font(0);
  f.setBold(bold);
  item->setFont(0, f);
}

bool CTreeCtrlEx::GetItemBold(HTREEITEM item) const {
  return item && (item->data(0, kStateRole).toUInt() & TVIS_BOLD) != 0;
}
