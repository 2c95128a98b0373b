/*
 * Shows a tree of records under fixed columns, with its own model, painting, sorting, sizing and
 * editing. Records live in records_ and their children_; Rebuild wraps a change in a model reset
 * and refills shownTop_, shownChildren_ and shown_, the sorted lists the view reads. Adopting a
 * record only stores it, and the next Rebuild, for example through Populate, makes it appear.
 * Model indexes carry a record's serial, which RecordOf and IndexOf translate through shown_.
 * Clicks and edits enter through the delegate, alter the item and end in Notify. LayoutCell gives
 * painting, clicks and editors the same geometry.
 */
#include "vkdialog/ReportControl.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cmath>

#include "vkdialog/DialogBase.h"

namespace vkreport {

// --- paint manager ------------------------------------------------------------

QFont ReportPaintManager::GetTextFont(const ReportDrawArgs& args) const {
  return args.control ? args.control->font() : QApplication::font();
}

QFont ReportPaintManager::GetBoldTextFont(const ReportDrawArgs& args) const {
  QFont f = GetTextFont(args);
  f.setBold(true);
  return f;
}

void ReportPaintManager::DrawItemCaption(QPainter& painter, const ReportDrawArgs& args, const QString& caption,
                                         const ReportItemMetrics& metrics) {
  // The text is inset by two pixels on each side below, so a rectangle of four pixels or less has
  // no room left.
  if (caption.isEmpty() || args.captionRect.width() <= 4) return;
  painter.save();
  painter.setFont(metrics.bold ? GetBoldTextFont(args) : GetTextFont(args));
  // The metrics' colour beats the palette. The delegate relies on this for selected rows: it
  // writes the highlight text colour into the metrics, which replaces the item's own colour.
  QColor color = args.control ? args.control->palette().color(QPalette::Text) : QColor(Qt::black);
  if (metrics.textColor) color = vkui::ToQColor(*metrics.textColor);
  painter.setPen(color);
  // The item's alignment beats the column's, which beats plain left. Only the horizontal part is
  // used, because the text is centred vertically in every case.
  Qt::Alignment align = args.column ? args.column->GetAlignment() : (Qt::AlignLeft | Qt::AlignVCenter);
  if (args.item && args.item->GetAlignment()) align = *args.item->GetAlignment();
  const QRect r = args.captionRect.adjusted(2, 0, -2, 0);
  const QString shown = painter.fontMetrics().elidedText(caption, Qt::ElideRight, r.width());
  painter.drawText(r, (align & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter | Qt::TextSingleLine, shown);
  painter.restore();
}

// --- model ------------------------------------------------------------------------

class ReportControl::Model : public QAbstractItemModel {
 public:
  explicit Model(ReportControl* control) : QAbstractItemModel(control), c_(control) {}

  // These wrappers open the protected reset calls and signals of QAbstractItemModel to the
  // control. The lists in shownTop_ and shown_ may only be replaced between BeginReset and
  // EndReset, or the view would work with rows that no longer match.
  void BeginReset() { beginResetModel(); }
  void EndReset() { endResetModel(); }
  void RowChanged(const QModelIndex& first, const QModelIndex& last) { emit dataChanged(first, last); }
  void HeaderChanged() {
    // Without columns the last section would be -1, which is no valid range to announce.
    if (columnCount(QModelIndex()) > 0) emit headerDataChanged(Qt::Horizontal, 0, columnCount(QModelIndex()) - 1);
  }

  QModelIndex index(int row, int column, const QModelIndex& parent) const override {
    if (row < 0 || column < 0 || column >= c_->GetColumnCount()) return {};
    const std::vector<ReportRecord*>* rows = &c_->shownTop_;
    if (parent.isValid()) {
      ReportRecord* p = c_->RecordOf(parent);
      if (!p) return {};
      rows = &p->shownChildren_;
    }
    if (row >= static_cast<int>(rows->size())) return {};
    // The id is the record's serial, not its address: an index that outlives its record finds no
    // entry in shown_, while a stored pointer would dangle.
    return createIndex(row, column, static_cast<quintptr>((*rows)[row]->serial_));
  }

  QModelIndex parent(const QModelIndex& child) const override {
    ReportRecord* r = c_->RecordOf(child);
    if (!r || !r->parent_) return {};
    ReportRecord* p = r->parent_;
    // shownIndex_ is only current for records in shown_, so a parent missing there must not be
    // turned into an index.
    if (!c_->shown_.count(p->serial_)) return {};
    return createIndex(p->shownIndex_, 0, static_cast<quintptr>(p->serial_));
  }

  int rowCount(const QModelIndex& parent) const override {
    if (!parent.isValid()) return static_cast<int>(c_->shownTop_.size());
    // By Qt's convention children hang from column 0 only; the other cells of a row report none.
    // parent() matches this by giving its index column 0.
    if (parent.column() != 0) return 0;
    ReportRecord* p = c_->RecordOf(parent);
    return p ? static_cast<int>(p->shownChildren_.size()) : 0;
  }

  int columnCount(const QModelIndex&) const override { return c_->GetColumnCount(); }

  QVariant data(const QModelIndex& index, int role) const override {
    // Only the caption is offered through the model. Colours, fonts, check boxes and buttons are
    // taken from the item by the delegate, so a change to them needs a repaint but no further role
    // here.
    if (role != Qt::DisplayRole) return {};
    ReportRecord* r = c_->RecordOf(index);
    ReportColumn* col = c_->GetColumn(index.column());
    ReportRecordItem* item = r ? r->GetItem(col) : nullptr;
    return item ? QVariant(item->GetCaption(col)) : QVariant();
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    ReportColumn* col = orientation == Qt::Horizontal ? c_->GetColumn(section) : nullptr;
    if (!col) return {};
    if (role == Qt::DisplayRole) return col->GetCaption();
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(col->GetHeaderAlignment());
    if (role == Qt::DecorationRole && !col->GetHeaderIcon().isNull()) return col->GetHeaderIcon();
    return {};
  }

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    ReportRecord* r = c_->RecordOf(index);
    if (!r) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    ReportColumn* col = c_->GetColumn(index.column());
    ReportRecordItem* item = r->GetItem(col);
    // Editing needs the consent of the control, the column and the item. A check box item is never
    // editable in place, since a click on the box changes it instead; its IsEditable still decides
    // whether that click counts.
    if (c_->allowEdit_ && col && col->IsEditable() && item && item->IsEditable() && !item->GetHasCheckbox())
      f |= Qt::ItemIsEditable;
    return f;
  }

 private:
  ReportControl* c_;
};

// --- delegate ---------------------------------------------------------------------

class ReportControl::Delegate : public QStyledItemDelegate {
 public:
  explicit Delegate(ReportControl* control) : QStyledItemDelegate(control), c_(control) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Row heights are uniform in this view, so the minimum has to be part of every hint and not
    // just of some rows.
    size.setHeight(std::max(size.height(), c_->minimumRowHeight_));
    return size;
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    ReportRecord* record = c_->RecordOf(index);
    ReportColumn* column = c_->GetColumn(index.column());
    if (!record || !column) return;
    ReportRecordItem* item = record->GetItem(column);
    // The same layout call serves editorEvent, which keeps the drawn box and buttons exactly under
    // their click areas.
    const CellParts parts = c_->LayoutCell(option.rect, item, column);
    ReportDrawArgs args;
    args.control = c_;
    args.record = record;
    args.item = item;
    args.column = column;
    args.cellRect = option.rect;
    args.captionRect = parts.caption;
    args.selected = (option.state & QStyle::State_Selected) != 0;
    // The arguments must be complete by now: they are passed on to the record's GetItemMetrics,
    // which may change the metrics according to them.
    ReportItemMetrics metrics = c_->GetItemMetrics(args);

    const QPalette& pal = c_->palette();
    const QPalette::ColorGroup group = c_->hasFocus() ? QPalette::Active : QPalette::Inactive;
    QColor back = metrics.backColor ? vkui::ToQColor(*metrics.backColor) : pal.color(QPalette::Base);
    // Selection overrides both colours of the item. The text colour goes into the metrics because
    // DrawItemCaption reads it from there.
    if (args.selected) {
      back = pal.color(group, QPalette::Highlight);
      metrics.textColor = vkui::FromQColor(pal.color(group, QPalette::HighlightedText));
    }
    painter->save();
    // The fill covers the whole cell, so it has to come before the lines, the box, the buttons and
    // the caption. Lines are drawn at the bottom and right edges only; the neighbours above and to
    // the left supply the other two.
    painter->fillRect(option.rect, back);
    painter->setPen(QColor(0xE0, 0xE0, 0xE0));
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
    painter->restore();

    if (item && item->GetHasCheckbox()) {
      QStyleOptionButton box;
      box.rect = parts.check;
      box.state = QStyle::State_Enabled | (item->IsChecked() ? QStyle::State_On : QStyle::State_Off);
      c_->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, c_);
    }
    if (item) {
      const auto& buttons = item->GetButtons();
      for (size_t i = 0; i < buttons.size() && i < parts.buttons.size(); ++i) {
        QStyleOptionButton b;
        b.rect = parts.buttons[i];
        b.text = buttons[i].caption;
        b.state = QStyle::State_Enabled | QStyle::State_Raised;
        b.palette = pal;
        b.fontMetrics = c_->fontMetrics();
        c_->style()->drawControl(QStyle::CE_PushButton, &b, painter, c_);
      }
      c_->GetPaintManager().DrawItemCaption(*painter, args, item->GetCaption(column), metrics);
    }
  }

  bool editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
      return false;
    const auto* me = static_cast<QMouseEvent*>(event);
    if (me->button() != Qt::LeftButton) return false;
    ReportRecord* record = c_->RecordOf(index);
    ReportColumn* column = c_->GetColumn(index.column());
    ReportRecordItem* item = record ? record->GetItem(column) : nullptr;
    if (!item) return false;
    const CellParts parts = c_->LayoutCell(option.rect, item, column);
    const QPoint pos = me->position().toPoint();
    const bool onCheck = item->GetHasCheckbox() && parts.check.contains(pos);
    int button = -1;
    for (size_t i = 0; i < parts.buttons.size(); ++i)
      if (parts.buttons[i].contains(pos)) button = static_cast<int>(i);
    // A click beside the box and the buttons is left to the view, which handles selection and the
    // edit triggers.
    if (!onCheck && button < 0) return false;
    if (type == QEvent::MouseButtonRelease) {
      // The record may be gone when this returns: nothing of it is used after.
      if (onCheck) {
        // Neither AllowEdit nor the column's editable setting is asked here. When the toggle is
        // not permitted, the release is still consumed and nothing is sent.
        if (c_->autoCheckItems_ && item->IsEditable()) c_->ToggleCheck(record, item, column);
      } else {
        c_->Notify(REPORT_NM_ITEMBUTTONCLICK, record, item, column, button, me->globalPosition().toPoint());
      }
    }
    // The press still selects the row.
    return type != QEvent::MouseButtonPress;
  }

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
    ReportRecord* record = c_->RecordOf(index);
    ReportColumn* column = c_->GetColumn(index.column());
    ReportRecordItem* item = record ? record->GetItem(column) : nullptr;
    if (!item) return nullptr;
    const ReportEditOptions* options = item->GetEditOptions(column);
    // A list of constraints gives a combo box, otherwise a plain line edit is used. With
    // constraintEdit set, the user can only pick from the list; without it other text may be typed
    // as well.
    if (options && options->HasConstraints()) {
      auto* combo = new QComboBox(parent);
      combo->setEditable(!options->constraintEdit);
      for (const auto& c : options->Constraints()) combo->addItem(c.caption);
      // createEditor is const but the two signals are not, hence the cast. Picking an entry
      // commits and closes at once instead of waiting for the editor to lose focus; commitData
      // leads through setModelData to CommitEdit.
      auto* self = const_cast<Delegate*>(this);
      connect(combo, &QComboBox::activated, self, [self, combo](int) {
        emit self->commitData(combo);
        emit self->closeEditor(combo);
      });
      return combo;
    }
    return new QLineEdit(parent);
  }

  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    ReportRecord* record = c_->RecordOf(index);
    ReportColumn* column = c_->GetColumn(index.column());
    ReportRecordItem* item = record ? record->GetItem(column) : nullptr;
    if (!item) return;
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
      const ReportEditOptions* options = item->GetEditOptions(column);
      const QString caption = item->GetCaption(column);
      // Index -1 selects nothing and also clears the edit field, so the caption of an editable
      // combo box has to be set after this line. That way a value outside the list is still shown.
      combo->setCurrentIndex(options ? options->IndexOfCaption(caption) : -1);
      if (combo->isEditable()) combo->setEditText(caption);
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
      line->setText(item->GetEditText(column));
      line->selectAll();
    }
  }

  void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
      // currentIndex can still name the old entry after the user typed something else. With "Low"
      // selected and "Lo" typed, the texts differ, so "Lo" is committed as free text with
      // constraint -1. A fixed list with nothing selected commits nothing.
      const int i = combo->currentIndex();
      if (i >= 0 && (!combo->isEditable() || combo->currentText() == combo->itemText(i)))
        c_->CommitEdit(index, combo->itemText(i), i);
      else if (combo->isEditable())
        c_->CommitEdit(index, combo->currentText(), -1);
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
      c_->CommitEdit(index, line->text(), -1);
    }
  }

  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const override {
    ReportRecord* record = c_->RecordOf(index);
    ReportColumn* column = c_->GetColumn(index.column());
    ReportRecordItem* item = record ? record->GetItem(column) : nullptr;
    // The editor covers the caption part only, so the cell's check box and buttons stay in view
    // beside it.
    editor->setGeometry(item ? c_->LayoutCell(option.rect, item, column).caption : option.rect);
  }

 private:
  ReportControl* c_;
};

// --- control ------------------------------------------------------------------------

ReportControl::ReportControl(QWidget* parent)
    : QTreeView(parent), model_(new Model(this)), paintManager_(std::make_unique<ReportPaintManager>()) {
  setModel(model_);
  setItemDelegate(new Delegate(this));
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setRootIsDecorated(false);
  // Lets the tree measure one row and use its height for all, which holds only while no row needs
  // a height of its own.
  setUniformRowHeights(true);
  setAllColumnsShowFocus(true);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setExpandsOnDoubleClick(true);
  header()->setSectionsMovable(false);
  header()->setStretchLastSection(false);
  header()->setSectionsClickable(true);
  header()->setSectionResizeMode(QHeaderView::Interactive);
  connect(header(), &QHeaderView::sectionClicked, this, &ReportControl::OnHeaderClicked);
  // A drag by the user is stored straight into width_, because SetWidth would lay out all columns
  // again in the middle of the drag. Sizes set by ApplyColumns and ApplyAutoSizing are ignored
  // through applyingColumns_: width_ is the weight for sharing the space and must not be replaced
  // by the share.
  connect(header(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
    if (!applyingColumns_ && section >= 0 && section < GetColumnCount()) columns_[section]->width_ = size;
  });
  auto onExpand = [this](const QModelIndex& index, bool expanded) {
    ReportRecord* record = RecordOf(index);
    // Code that set expanded_ before opening the row ends here, since nothing is left to record. A
    // real difference is stored in either case, but only one made by the user is reported.
    if (!record || record->expanded_ == expanded) return;
    record->expanded_ = expanded;
    if (!expandingByCode_) Notify(REPORT_NM_ROWEXPANDED, record, nullptr, nullptr);
  };
  connect(this, &QTreeView::expanded, this, [onExpand](const QModelIndex& i) { onExpand(i, true); });
  connect(this, &QTreeView::collapsed, this, [onExpand](const QModelIndex& i) { onExpand(i, false); });
}

ReportControl::~ReportControl() {
  // Records tell the control when they go: let them go while it is whole.
  model_->BeginReset();
  // From here on ForgetRecord returns at once, so records on their way out leave shown_ alone.
  destroying_ = true;
  shownTop_.clear();
  shown_.clear();
  records_.clear();
  model_->EndReset();
  // The view lets go of the model before the members it reads are gone.
  setModel(nullptr);
  // Left to QObject's clean-up of children, the model would be deleted only after the members it
  // refers to.
  delete model_;
}

ReportColumn* ReportControl::AddColumn(std::unique_ptr<ReportColumn> column) {
  if (!column) return nullptr;
  ReportColumn* raw = column.get();
  // A new column changes the model's shape and so needs a full reset. index_ takes the count
  // before the insertion, which is the new position: 0 for the first column. The header has its
  // section only after the reset, so ApplyColumns follows.
  Rebuild([&] {
    raw->index_ = GetColumnCount();
    raw->control_ = this;
    columns_.push_back(std::move(column));
  });
  ApplyColumns();
  return raw;
}

ReportColumn* ReportControl::GetColumn(int index) const {
  return index >= 0 && index < GetColumnCount() ? columns_[index].get() : nullptr;
}

ReportRecord* ReportControl::GetRecord(int index) const {
  return index >= 0 && index < GetRecordCount() ? records_[index].get() : nullptr;
}

void ReportControl::AdoptRecord(int index, std::unique_ptr<ReportRecord> record) {
  if (!record) return;
  record->Attach(this, nullptr);
  // Positions out of range are moved to the nearest end: with three records, 99 becomes 3 (append)
  // and -1 becomes 0 (front). The view learns of the record only at the next Rebuild.
  index = std::clamp(index, 0, GetRecordCount());
  records_.insert(records_.begin() + index, std::move(record));
}

void ReportControl::RemoveRecord(ReportRecord* record) {
  if (!record || record->control_ != this) return;
  Rebuild([&] {
    // A child is owned by its parent's list, a top record by the control's. Erasing the entry
    // destroys the record with everything below it, so the caller's pointer is dead afterwards.
    auto& owner = record->parent_ ? record->parent_->children_ : records_;
    auto it = std::find_if(owner.begin(), owner.end(), [&](const auto& r) { return r.get() == record; });
    if (it != owner.end()) owner.erase(it);
  });
}

void ReportControl::RemoveChildrenOf(ReportRecord* record) {
  Rebuild([&] { record->children_.clear(); });
}

void ReportControl::ResetContent() {
  Rebuild([&] { records_.clear(); });
}

ReportRecord* ReportControl::FindRecord(int64_t id) const {
  // Searches depth first in stored order, ignoring sorting: a record comes before its children,
  // and they come before its next sibling. If an id occurs twice, the first in that order is
  // returned.
  std::function<ReportRecord*(const std::vector<std::unique_ptr<ReportRecord>>&)> find =
      [&](const std::vector<std::unique_ptr<ReportRecord>>& list) -> ReportRecord* {
    for (const auto& r : list) {
      if (r->id_ == id) return r.get();
      if (ReportRecord* child = find(r->children_)) return child;
    }
    return nullptr;
  };
  return find(records_);
}

void ReportControl::ForgetRecord(ReportRecord* record) {
  if (destroying_) return;
  // Once the entry is gone, RecordOf gives null for any index that still carries this serial.
  shown_.erase(record->serial_);
}

void ReportControl::Populate() {
  Rebuild([] {});
}

void ReportControl::Rebuild(const std::function<void()>& change) {
  // The reset drops selection and focus, and the change may free records, so both are remembered
  // by serial and looked up again afterwards. A serial that is no longer shown is skipped. Serial
  // 0 stands for no focus.
  std::vector<uint64_t> selected;
  for (ReportRecord* r : GetSelectedRecords()) selected.push_back(r->serial_);
  const ReportRecord* focused = GetFocusedRecord();
  const uint64_t focusedSerial = focused ? focused->serial_ : 0;

  model_->BeginReset();
  // Nothing shown may point at a record the change frees.
  shownTop_.clear();
  shown_.clear();
  change();
  BuildShown(shownTop_, records_);
  model_->EndReset();

  bool tree = false;
  for (const ReportRecord* r : shownTop_) tree = tree || !r->shownChildren_.empty();
  // The space for the branch arrows is taken only if at least one top record has children; a flat
  // list starts at the left edge.
  setRootIsDecorated(tree);
  // The reset closes every row in the view, so the open state kept in the records has to be
  // applied again.
  ApplyExpansion(shownTop_);
  QItemSelection selection;
  for (uint64_t serial : selected) {
    auto it = shown_.find(serial);
    if (it == shown_.end()) continue;
    const QModelIndex index = IndexOf(it->second, 0);
    // The range runs from the first to the last column, because rows are selected whole.
    selection.select(index, index.sibling(index.row(), GetColumnCount() - 1));
  }
  if (!selection.isEmpty()) selectionModel()->select(selection, QItemSelectionModel::Select);
  if (auto it = shown_.find(focusedSerial); focusedSerial && it != shown_.end())
    selectionModel()->setCurrentIndex(IndexOf(it->second, 0), QItemSelectionModel::NoUpdate);
}

void ReportControl::BuildShown(std::vector<ReportRecord*>& shown,
                               const std::vector<std::unique_ptr<ReportRecord>>& records) {
  // Fills one level in stored order, sorts it, then numbers and registers its records and descends
  // into their children. Each level is sorted by itself, so a child stays under its parent.
  shown.clear();
  shown.reserve(records.size());
  for (const auto& r : records) shown.push_back(r.get());
  // With no sort column sortColumn_ is -1, GetColumn gives null and the stored order stays.
  if (ReportColumn* column = GetColumn(sortColumn_)) {
    auto compare = [column](const ReportRecord* a, const ReportRecord* b) {
      const ReportRecordItem* ia = a->GetItem(column);
      const ReportRecordItem* ib = b->GetItem(column);
      // A record without an item for the column counts as smaller: missing against present is 0 -
      // 1 = -1. It comes first in ascending and last in descending order, and two missing items
      // are equal.
      if (!ia || !ib) return (ia ? 1 : 0) - (ib ? 1 : 0);
      return ia->Compare(column, ib);
    };
    const bool ascending = sortAscending_;
    // Stable, so records with equal values keep their stored order in both directions. Descending
    // tests c > 0 and not the negation of c < 0, which would be true for equal records and break
    // the strict ordering std::stable_sort requires.
    std::stable_sort(shown.begin(), shown.end(), [&](const ReportRecord* a, const ReportRecord* b) {
      const int c = compare(a, b);
      return ascending ? c < 0 : c > 0;
    });
  }
  for (size_t i = 0; i < shown.size(); ++i) {
    ReportRecord* r = shown[i];
    // Both entries are what IndexOf and the model's parent() rely on: the row within its level,
    // and the way from serial to record.
    r->shownIndex_ = static_cast<int>(i);
    shown_[r->serial_] = r;
    BuildShown(r->shownChildren_, r->children_);
  }
}

void ReportControl::ApplyExpansion(const std::vector<ReportRecord*>& rows) {
  expandingByCode_ = true;
  for (ReportRecord* r : rows) {
    // A record without children is passed over, but its expanded_ is kept and takes effect once a
    // rebuild finds children.
    if (r->shownChildren_.empty()) continue;
    setExpanded(IndexOf(r, 0), r->expanded_);
    ApplyExpansion(r->shownChildren_);
  }
  expandingByCode_ = false;
}

void ReportControl::OnRecordExpandedChanged(ReportRecord* record) {
  const QModelIndex index = IndexOf(record, 0);
  // A record not shown yet needs nothing more: expanded_ is already stored, and the next Rebuild
  // applies it.
  if (!index.isValid()) return;
  // Remembered because opening or closing the row can run the handler that writes expanded_; the
  // value asked for is put back at the end.
  const bool wanted = record->expanded_;
  expandingByCode_ = true;
  setExpanded(index, wanted);
  expandingByCode_ = false;
  record->expanded_ = wanted;
}

void ReportControl::RedrawControl() { viewport()->update(); }

void ReportControl::UpdateRecord(ReportRecord* record) {
  const QModelIndex first = IndexOf(record, 0);
  if (!first.isValid()) return;
  // Announces the whole row as changed but does not sort: after an edit in the sort column the
  // record stays in place until the next Populate.
  model_->RowChanged(first, IndexOf(record, GetColumnCount() - 1));
}

void ReportControl::BeginUpdate() {
  // Calls may nest. Only the outermost pair turns updates off and on, and an EndUpdate without its
  // BeginUpdate is ignored.
  if (updateDepth_++ == 0) setUpdatesEnabled(false);
}

void ReportControl::EndUpdate() {
  if (updateDepth_ > 0 && --updateDepth_ == 0) setUpdatesEnabled(true);
}

void ReportControl::CollectVisible(std::vector<ReportRecord*>& out, const std::vector<ReportRecord*>& rows) const {
  // Row numbers count what is open at the moment. If A has the children A1 and A2 and is followed
  // by B, B is row 3 while A is open and row 1 once it is closed. The list is gathered anew for
  // each query, so a loop over GetRowRecord walks the rows again at every step.
  for (ReportRecord* r : rows) {
    out.push_back(r);
    if (r->expanded_) CollectVisible(out, r->shownChildren_);
  }
}

int ReportControl::GetRowCount() const {
  std::vector<ReportRecord*> rows;
  CollectVisible(rows, shownTop_);
  return static_cast<int>(rows.size());
}

ReportRecord* ReportControl::GetRowRecord(int row) const {
  std::vector<ReportRecord*> rows;
  CollectVisible(rows, shownTop_);
  return row >= 0 && row < static_cast<int>(rows.size()) ? rows[row] : nullptr;
}

int ReportControl::GetRowIndex(const ReportRecord* record) const {
  std::vector<ReportRecord*> rows;
  CollectVisible(rows, shownTop_);
  auto it = std::find(rows.begin(), rows.end(), record);
  return it == rows.end() ? -1 : static_cast<int>(it - rows.begin());
}

std::vector<ReportRecord*> ReportControl::GetSelectedRecords() const {
  std::vector<ReportRecord*> rows;
  std::vector<ReportRecord*> selected;
  if (!selectionModel()) return selected;
  // The result is in display order, not in the order of selecting, and lacks records below a
  // closed parent.
  CollectVisible(rows, shownTop_);
  for (ReportRecord* r : rows)
    if (selectionModel()->isSelected(IndexOf(r, 0))) selected.push_back(r);
  return selected;
}

void ReportControl::SelectRecord(ReportRecord* record, bool addToSelection) {
  const QModelIndex index = IndexOf(record, 0);
  if (!index.isValid()) return;
  selectionModel()->select(index, (addToSelection ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect) |
                                      QItemSelectionModel::Rows);
}

void ReportControl::ClearSelection() { selectionModel()->clearSelection(); }

ReportRecord* ReportControl::GetFocusedRecord() const { return RecordOf(currentIndex()); }

void ReportControl::SetFocusedRecord(ReportRecord* record) {
  const QModelIndex index = IndexOf(record, 0);
  // Unlike the restoring of focus in Rebuild, this call also changes the selection as the
  // selection mode prescribes.
  if (index.isValid()) setCurrentIndex(index);
}

int ReportControl::GetTopRowIndex() const {
  // A hidden view lays out nothing: what lies under its corner is not what
  // the user saw.
  if (hiddenTop_ >= 0) return hiddenTop_;
  // The point lies just inside the first row on screen. With no record there, as in an empty
  // report, the answer is 0.
  const ReportRecord* top = RecordOf(indexAt(QPoint(1, 1)));
  return top ? std::max(GetRowIndex(top), 0) : 0;
}

void ReportControl::SetTopRow(int row) {
  // While the view is hidden the request is only noted; showEvent carries it out.
  if (hiddenTop_ >= 0) {
    hiddenTop_ = std::max(row, 0);
    return;
  }
  if (ReportRecord* record = GetRowRecord(row)) scrollTo(IndexOf(record, 0), QAbstractItemView::PositionAtTop);
}

void ReportControl::hideEvent(QHideEvent* e) {
  // Still laid out as the user last saw it.
  if (hiddenTop_ < 0) hiddenTop_ = GetTopRowIndex();
  QTreeView::hideEvent(e);
}

void ReportControl::showEvent(QShowEvent* e) {
  // After the view's own scroll to its current row on showing.
  QTreeView::showEvent(e);
  const int top = hiddenTop_;
  // Cleared before SetTopRow is called, which would otherwise take the view for hidden and only
  // note the row again.
  hiddenTop_ = -1;
  if (top < 0) return;
  if (top == 0)
    scrollToTop();
  else
    SetTopRow(top);
}

bool ReportControl::EditItem(ReportRecord* record, int columnIndex) {
  const QModelIndex index = IndexOf(record, columnIndex);
  // Code is bound by the same permissions as the user. Given those, AllEditTriggers opens the
  // editor whatever triggers are currently set.
  if (!index.isValid() || !(model_->flags(index) & Qt::ItemIsEditable)) return false;
  setCurrentIndex(index);
  return edit(index, QAbstractItemView::AllEditTriggers, nullptr);
}

void ReportControl::AllowEdit(bool allow) {
  allowEdit_ = allow;
  // With editing allowed, an editor opens on a click on a row that is already selected or on the
  // platform's edit key.
  setEditTriggers(allow ? (QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed)
                        : QAbstractItemView::NoEditTriggers);
}

void ReportControl::SetMultipleSelection(bool multiple) {
  multipleSelection_ = multiple;
  setSelectionMode(multiple ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void ReportControl::SetAutoColumnSizing(bool autoSizing) {
  autoColumnSizing_ = autoSizing;
  ApplyColumns();
}

void ReportControl::SetSortColumn(int columnIndex, bool ascending) {
  // An unknown column means unsorted. Only the header changes here: the rows take the new order at
  // the next Populate.
  sortColumn_ = GetColumn(columnIndex) ? columnIndex : -1;
  sortAscending_ = ascending;
  ApplyColumns();
}

void ReportControl::SetPaintManager(std::unique_ptr<ReportPaintManager> manager) {
  // Null brings back the standard manager, so paintManager_ is never empty and painting need not
  // test it.
  paintManager_ = manager ? std::move(manager) : std::make_unique<ReportPaintManager>();
  viewport()->update();
}

void ReportControl::OnColumnChanged(ReportColumn*) {
  model_->HeaderChanged();
  ApplyColumns();
  viewport()->update();
}

void ReportControl::ApplyColumns() {
  applyingColumns_ = true;
  for (int i = 0; i < GetColumnCount(); ++i) {
    setColumnHidden(i, !columns_[i]->IsVisible());
    // Starts from the stored widths. With automatic sizing on, ApplyAutoSizing then replaces those
    // of the auto-sized columns by their shares.
    header()->resizeSection(i, columns_[i]->GetWidth());
  }
  header()->setSortIndicatorShown(sortColumn_ >= 0);
  if (sortColumn_ >= 0)
    header()->setSortIndicator(sortColumn_, sortAscending_ ? Qt::AscendingOrder : Qt::DescendingOrder);
  applyingColumns_ = false;
  ApplyAutoSizing();
}

int ReportControl::GetColumnTextWidth(int index) const {
  ReportColumn* column = GetColumn(index);
  if (!column) return 0;
  // The header's own need is the least result. Captions of all open rows can raise it, including
  // rows scrolled out of sight, but not those below closed records.
  int need = header()->sectionSizeHint(index);
  std::vector<ReportRecord*> rows;
  CollectVisible(rows, shownTop_);
  for (ReportRecord* record : rows) {
    ReportDrawArgs args;
    args.control = const_cast<ReportControl*>(this);
    args.record = record;
    args.column = column;
    args.item = record->GetItem(column);
    if (!args.item) continue;
    const ReportItemMetrics metrics = GetItemMetrics(args);
    const QFont font = metrics.bold ? paintManager_->GetBoldTextFont(args) : paintManager_->GetTextFont(args);
    // The caption is drawn 4 pixels in from each side of the cell, and cut
    // when its exact width, not the rounded one, is more than that leaves.
    const qreal text = QFontMetricsF(font).horizontalAdvance(args.item->GetCaption(column));
    // The four pixels on each side are two from LayoutCell and two from DrawItemCaption. A caption
    // 50.2 pixels wide needs 51 + 8 = 59; rounding down would get it cut.
    need = std::max(need, static_cast<int>(std::ceil(text)) + 8);
  }
  return need;
}

void ReportControl::ApplyAutoSizing() {
  if (!autoColumnSizing_) return;
  // fixed adds up the columns that keep their width, and base the stored widths of the auto-sized
  // ones, which act as weights for sharing what is left.
  int fixed = 0;
  int base = 0;
  std::vector<int> autos;
  for (int i = 0; i < GetColumnCount(); ++i) {
    const ReportColumn& c = *columns_[i];
    if (!c.IsVisible()) continue;
    if (c.IsAutoSize()) {
      base += std::max(c.GetWidth(), 0);
      autos.push_back(i);
    } else {
      fixed += c.GetWidth();
    }
  }
  // A base of zero would be divided by below.
  if (autos.empty() || base <= 0) return;
  int available = std::max(viewport()->width() - fixed, 0);
  // A column whose share would fall below its least width keeps that width
  // and the others share the rest (holding a column only shrinks the
  // others' shares).
  std::vector<int> held(autos.size(), -1);
  // Each further pass follows the holding of at least one more column, so the loop ends. Take 300
  // pixels for three columns of weight 100, the third with a minimum of 150. Its share of 100 is
  // too small, so it is held, leaving 150 pixels and a base of 200. The next pass gives the others
  // 100 * 150 / 200 = 75 each, and nothing more is held.
  for (bool again = true; again && base > 0;) {
    again = false;
    for (size_t k = 0; k < autos.size(); ++k) {
      const ReportColumn& c = *columns_[autos[k]];
      if (held[k] >= 0 || base <= 0) continue;
      // Multiplied in 64 bits, since the product of two pixel widths may exceed an int.
      const int share = static_cast<int>(static_cast<int64_t>(std::max(c.GetWidth(), 0)) * available / base);
      if (share >= c.GetMinWidth()) continue;
      held[k] = c.GetMinWidth();
      available = std::max(available - held[k], 0);
      base -= std::max(c.GetWidth(), 0);
      again = true;
    }
  }
  // The last column not held takes the remainder, so that rounding leaves no gap: 100 pixels over
  // three equal weights give 33, 33 and 34. If all are held, last stays past the end and matches
  // none.
  size_t last = autos.size();
  for (size_t k = 0; k < autos.size(); ++k)
    if (held[k] < 0) last = k;
  applyingColumns_ = true;
  int used = 0;
  for (size_t k = 0; k < autos.size(); ++k) {
    const ReportColumn& c = *columns_[autos[k]];
    int width = held[k];
    if (width < 0) {
      width = k == last || base <= 0
                  ? available - used
                  : static_cast<int>(static_cast<int64_t>(std::max(c.GetWidth(), 0)) * available / base);
      width = std::max(width, c.GetMinWidth());
      used += width;
    }
    header()->resizeSection(autos[k], width);
  }
  applyingColumns_ = false;
}

void ReportControl::resizeEvent(QResizeEvent* e) {
  QTreeView::resizeEvent(e);
  // Runs after the base class, so that the shares are worked out for the new size.
  ApplyAutoSizing();
}

void ReportControl::OnHeaderClicked(int section) {
  ReportColumn* column = GetColumn(section);
  if (column && column->IsSortable()) {
    // A second click on the sort column reverses the order; another column starts ascending. A
    // column that is not sortable changes nothing and only gets the indicator put right below.
    if (sortColumn_ == section) {
      sortAscending_ = !sortAscending_;
    } else {
      sortColumn_ = section;
      sortAscending_ = true;
    }
    Populate();
  }
  // The header flips its indicator on any click; put back the real one.
  applyingColumns_ = true;
  header()->setSortIndicatorShown(sortColumn_ >= 0);
  if (sortColumn_ >= 0)
    header()->setSortIndicator(sortColumn_, sortAscending_ ? Qt::AscendingOrder : Qt::DescendingOrder);
  applyingColumns_ = false;
}

// Divides a cell from left to right into check box, buttons and caption, each part taking its room
// from what the previous one left. In a cell at 0, 100 wide and 20 high, the box is 13 pixels
// square at x 2 to 14 and y 3, and the rest begins at 19.
ReportControl::CellParts ReportControl::LayoutCell(const QRect& cell, const ReportRecordItem* item,
                                                   const ReportColumn* column) const {
  CellParts parts;
  QRect rest = cell.adjusted(2, 0, -2, 0);
  if (!item) {
    parts.caption = rest;
    return parts;
  }
  if (item->GetHasCheckbox()) {
    const int side = std::max(std::min(13, cell.height() - 2), 0);
    int left = rest.left();
    const Qt::Alignment align =
        item->GetAlignment() ? *item->GetAlignment() : (column ? column->GetAlignment() : Qt::AlignLeft);
    // The box is centred only if it is alone in the cell, since otherwise it would cover the
    // caption or the buttons. In a cell 100 wide it then starts at (100 - 13) / 2 = 43.
    if (item->GetCaption(column).isEmpty() && item->GetButtons().empty() && (align & Qt::AlignHCenter))
      left = cell.left() + (cell.width() - side) / 2;
    parts.check = QRect(left, cell.top() + (cell.height() - side) / 2, side, side);
    rest.setLeft(parts.check.right() + 5);
  }
  for (const ReportItemButton& b : item->GetButtons()) {
    // A button is cut to the room left, and the gap after it can make that room negative: a 60
    // pixel button in 50 pixels becomes 50 wide and leaves -2. The next one then gets width 0 but
    // keeps its entry, so positions still match those in GetButtons.
    const int width = std::max(std::min(b.width, rest.width()), 0);
    parts.buttons.emplace_back(rest.left(), cell.top() + 1, width, std::max(cell.height() - 2, 0));
    rest.setLeft(rest.left() + width + 2);
  }
  parts.caption = rest;
  return parts;
}

QModelIndex ReportControl::IndexOf(const ReportRecord* record, int columnIndex) const {
  if (!record || columnIndex < 0 || columnIndex >= GetColumnCount()) return {};
  auto it = shown_.find(record->serial_);
  // The record itself is read for its serial, so it must still exist. One that is stored but not
  // shown yet gives an invalid index, which callers take as nothing to do.
  if (it == shown_.end() || it->second != record) return {};
  const QModelIndex parent = record->parent_ ? IndexOf(record->parent_, 0) : QModelIndex();
  return model_->index(record->shownIndex_, columnIndex, parent);
}

ReportRecord* ReportControl::RecordOf(const QModelIndex& index) const {
  // An index of another model could carry an id that happens to equal a serial here, hence the
  // test of its origin.
  if (!index.isValid() || index.model() != model_) return nullptr;
  auto it = shown_.find(static_cast<uint64_t>(index.internalId()));
  return it == shown_.end() ? nullptr : it->second;
}

ReportHitTest ReportControl::HitTest(const QPoint& viewportPoint) const {
  ReportHitTest hit;
  const QModelIndex index = indexAt(viewportPoint);
  hit.record = RecordOf(index);
  // Over empty space the result keeps its initial state, with no record, column or item.
  if (!hit.record) return hit;
  hit.column = GetColumn(index.column());
  hit.item = hit.record->GetItem(hit.column);
  hit.cellRect = visualRect(index);
  return hit;
}

QRect ReportControl::GetCellRect(const ReportRecord* record, int columnIndex) const {
  const QModelIndex index = IndexOf(record, columnIndex);
  return index.isValid() ? visualRect(index) : QRect();
}

QRect ReportControl::GetCheckboxRect(const ReportRecord* record, int columnIndex) const {
  const QRect cell = GetCellRect(record, columnIndex);
  ReportColumn* column = GetColumn(columnIndex);
  ReportRecordItem* item = record ? record->GetItem(column) : nullptr;
  return cell.isValid() && item ? LayoutCell(cell, item, column).check : QRect();
}

QRect ReportControl::GetButtonRect(const ReportRecord* record, int columnIndex, int button) const {
  const QRect cell = GetCellRect(record, columnIndex);
  ReportColumn* column = GetColumn(columnIndex);
  ReportRecordItem* item = record ? record->GetItem(column) : nullptr;
  if (!cell.isValid() || !item) return QRect();
  const CellParts parts = LayoutCell(cell, item, column);
  return button >= 0 && button < static_cast<int>(parts.buttons.size()) ? parts.buttons[button] : QRect();
}

ReportItemMetrics ReportControl::GetItemMetrics(const ReportDrawArgs& args) const {
  // The item's metrics come first and the record then adjusts them, so the record has the last
  // word. Painting and GetColumnTextWidth both come through here and therefore agree on bold text.
  ReportItemMetrics metrics = args.item ? args.item->GetMetrics() : ReportItemMetrics();
  if (args.record) args.record->GetItemMetrics(args, metrics);
  return metrics;
}

void ReportControl::ToggleCheck(ReportRecord* record, ReportRecordItem* item, ReportColumn* column) {
  item->SetChecked(!item->IsChecked());
  // The repaint comes before the notification, because the receiver may remove the record; nothing
  // may use it after Notify.
  UpdateRecord(record);
  Notify(REPORT_NM_CHECKED, record, item, column);
}

void ReportControl::CommitEdit(const QModelIndex& index, const QString& text, int constraint) {
  ReportRecord* record = RecordOf(index);
  ReportColumn* column = GetColumn(index.column());
  ReportRecordItem* item = record ? record->GetItem(column) : nullptr;
  if (!item) return;
  const ReportEditOptions* options = item->GetEditOptions(column);
  // A pick from the list goes to the item as the constraint itself, other input as text. The
  // position is checked against the options as they are now, and one outside them falls back to
  // the text.
  if (options && constraint >= 0 && constraint < static_cast<int>(options->Constraints().size()))
    item->OnConstraintChanged(options->Constraints()[constraint]);
  else
    item->OnEditChanged(text);
  UpdateRecord(record);
  Notify(REPORT_NM_VALUECHANGED, record, item, column);
}

ReportNotifyReceiver* ReportControl::Receiver() const {
  // A receiver set explicitly wins. Otherwise the ancestors are searched anew for each
  // notification, so moving the control to another parent needs no registration.
  if (receiver_) return receiver_;
  for (QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (auto* r = dynamic_cast<ReportNotifyReceiver*>(w)) return r;
  return nullptr;
}

platform::LRESULT ReportControl::Notify(int code, ReportRecord* record, ReportRecordItem* item, ReportColumn* column,
                                        int button, const QPoint& point) {
  ReportNotifyReceiver* receiver = Receiver();
  // With nobody listening the result is 0, the same as a receiver that returns 0.
  if (!receiver) return 0;
  ReportNotify n;
  n.report = this;
  n.idFrom = vkui::CtrlId(this);
  n.code = code;
  n.record = record;
  n.item = item;
  n.column = column;
  n.button = button;
  n.point = point;
  return receiver->OnReportNotify(n);
}

void ReportControl::mouseDoubleClickEvent(QMouseEvent* e) {
  const QPoint pos = e->position().toPoint();
  const QPoint global = e->globalPosition().toPoint();
  const bool left = e->button() == Qt::LeftButton;
  // The base class may open or close the row and so notify the receiver, which can change the
  // records. The hit test therefore runs afterwards, on the position copied beforehand.
  QTreeView::mouseDoubleClickEvent(e);
  if (!left) return;
  const ReportHitTest hit = HitTest(pos);
  if (hit.record) Notify(REPORT_NM_DBLCLK, hit.record, hit.item, hit.column, -1, global);
}

void ReportControl::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint pos = e->position().toPoint();
  const QPoint global = e->globalPosition().toPoint();
  const bool right = e->button() == Qt::RightButton;
  QTreeView::mouseReleaseEvent(e);
  if (!right) return;
  const ReportHitTest hit = HitTest(pos);
  // Unlike a double click, a right click on empty space is reported too, with a null record, so a
  // receiver must test for it.
  Notify(REPORT_NM_RCLICK, hit.record, hit.item, hit.column, -1, global);
}

}  // namespace vkreport
