/*
 * A tree control that paints its own item texts and keeps an image number, a selected-image number
 * and a cut mark in each item's data. The setters store these values and then call ApplyImage,
 * which turns them into the icon the delegate's style draws. The picture list must be set before
 * the items get their images, because icons are looked up at that moment. Fonts, bold and text
 * colours come from the base class while painting.
 */
#include "vorlign/shell/VkTreeCtrl.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyledItemDelegate>

namespace {
constexpr int kImageRole = Qt::UserRole + 0x20;
constexpr int kSelectedImageRole = Qt::UserRole + 0x21;
constexpr int kCutRole = Qt::UserRole + 0x22;

QPixmap Dimmed(const QPixmap& source) {
  QPixmap dimmed(source.size());
  // A new pixmap has undefined content, so it is cleared before the half-transparent picture is
  // drawn on it.
  dimmed.fill(Qt::transparent);
  QPainter p(&dimmed);
  p.setOpacity(0.45);
  p.drawPixmap(0, 0, source);
  return dimmed;
}
// Selection is drawn behind the text only, never over the branch lines.
class TreeStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    if (hint == SH_ItemView_ShowDecorationSelected) return 0;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
};
}  // namespace

class CVkTreeCtrl::Delegate : public QStyledItemDelegate {
 public:
  explicit Delegate(CVkTreeCtrl* tree) : QStyledItemDelegate(tree), tree_(tree) {}

  // Paints in two passes: the style draws the background and icon without text or selection, then
  // the text is drawn by hand with the item's font and colours. The focused current item is left
  // to the style altogether.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    auto* item = tree_->itemFromIndex(index);
    const bool selected = (opt.state & QStyle::State_Selected) != 0;
    // The caret of a focused tree keeps the style's selection colours.
    if (selected && tree_->hasFocus() && item == tree_->currentItem()) {
      QStyledItemDelegate::paint(painter, opt, index);
      return;
    }
    const QString text = opt.text;
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    QStyleOptionViewItem plain(opt);
    plain.text.clear();
    plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    style->drawControl(QStyle::CE_ItemViewItem, &plain, painter, widget);
    // Measured with the full option and not with plain, whose empty text could give a different
    // rectangle.
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);

    QFont font = opt.font;
    QFont entryFont;
    if (item && tree_->GetItemFont(item, &entryFont)) font = entryFont;
    // Bold is added last, so it also applies to an item that has its own font.
    if (item && tree_->GetItemBold(item)) font.setBold(true);
    QColor color = opt.palette.color(QPalette::Active, QPalette::Text);
    const int32_t entry = item ? tree_->GetItemColor(item) : -1;
    // -1 means the item has no colour of its own and the palette's text colour stays.
    if (entry != -1) color = vkui::ToQColor(static_cast<COLORREF>(entry));
    painter->save();
    painter->setFont(font);
    // Right to left, the text starts at the rectangle's right edge.
    const bool mirrored = opt.direction == Qt::RightToLeft;
    if (selected) {
      const QFontMetrics fm(font);
      // The bar covers the text plus 2 pixels on each side, cut to the space available: a 60 pixel
      // text gets 64, or 50 in a rectangle of 50.
      const int width = std::min(fm.horizontalAdvance(text) + 4, textRect.width());
      // QRect::right() is the last pixel inside, hence the + 1: with right 109 and width 64 the
      // bar runs from 46 to 109.
      const QRect back(mirrored ? textRect.right() + 1 - width : textRect.left(), textRect.top(), width,
                       textRect.height());
      painter->fillRect(back, vkui::ToQColor(kSelectedBack));
      // While selected, an item's own colour gives way to the selection's.
      color = vkui::ToQColor(kSelectedText);
    }
    painter->setPen(color);
    const QRect inner = mirrored ? textRect.adjusted(0, 1, -2, 0) : textRect.adjusted(2, 1, 0, 0);
    painter->drawText(
        inner, QStyle::visualAlignment(opt.direction, Qt::AlignLeft) | Qt::AlignVCenter | Qt::TextSingleLine, text);
    painter->restore();
  }

 private:
  CVkTreeCtrl* tree_;
};

CVkTreeCtrl::CVkTreeCtrl(QWidget* parent) : CTreeCtrlEx(parent) {
  setItemDelegate(new Delegate(this));
  auto* style = new TreeStyle;
  // setStyle does not take ownership, so the tree becomes the style's parent and deletes it.
  style->setParent(this);
  setStyle(style);
  setIconSize(QSize(16, 16));
  setRootIsDecorated(true);
}

CVkTreeCtrl::~CVkTreeCtrl() = default;

// Items that already have an icon keep it until SetItemImage or SetItemCut runs for them again.
void CVkTreeCtrl::SetImageList(std::vector<QPixmap> images) { images_ = std::move(images); }

void CVkTreeCtrl::SetItemImage(HTREEITEM item, int image, int selectedImage) {
  if (!item) return;
  // Both numbers are stored before ApplyImage, which reads the image number back from the item.
  item->setData(0, kImageRole, image);
  item->setData(0, kSelectedImageRole, selectedImage);
  ApplyImage(item);
}

int CVkTreeCtrl::GetItemImage(HTREEITEM item) const {
  if (!item) return -1;
  const QVariant v = item->data(0, kImageRole);
  // -1 stands for "no image set", which ApplyImage turns into an empty icon.
  return v.isValid() ? v.toInt() : -1;
}

int CVkTreeCtrl::GetItemSelectedImage(HTREEITEM item) const {
  if (!item) return -1;
  const QVariant v = item->data(0, kSelectedImageRole);
  return v.isValid() ? v.toInt() : -1;
}

void CVkTreeCtrl::SetItemCut(HTREEITEM item, bool cut) {
  if (!item) return;
  item->setData(0, kCutRole, cut);
  ApplyImage(item);
}

bool CVkTreeCtrl::IsItemCut(HTREEITEM item) const { return item && item->data(0, kCutRole).toBool(); }

void CVkTreeCtrl::ClearItemState(HTREEITEM item) {
  if (!item) return;
  SetItemBold(item, false);
  SetItemCut(item, false);
}

// Callers make sure that item is not null. A number outside the list removes the icon.
void CVkTreeCtrl::ApplyImage(HTREEITEM item) {
  const int image = GetItemImage(item);
  if (image < 0 || static_cast<size_t>(image) >= images_.size()) {
    item->setData(0, Qt::DecorationRole, QVariant());
    return;
  }
  const QPixmap& picture = images_[static_cast<size_t>(image)];
  // The icon is always made from the untouched picture in images_, so cutting an item twice does
  // not dim it further and clearing the mark restores it fully.
  item->setData(0, Qt::DecorationRole, IsItemCut(item) ? Dimmed(picture) : picture);
}
