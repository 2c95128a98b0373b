/*
 * Presents the queue's row tree to Qt without copying it. Each valid index carries a pointer to
 * its row, and the queue's root, which is not shown, stands for the invalid index. RowAt and
 * IndexOf translate between the two, and the other methods build on them. Indexes do not keep rows
 * alive, so rows may be removed only within a model reset.
 */
#include "vorlign/onlineupdate/ui/OnlineUPDTreeListModel.h"

#include <QColor>
#include <QIcon>

#include "vorlign/onlineupdate/ui/OnlineUpdatePictures.h"

namespace {

const char* const kHeaders[COnlineUPDTreeListModel::kColumns] = {"Object Type", "Operation", "Description"};

}  // namespace

COnlineUPDTreeListModel::COnlineUPDTreeListModel(COnlineUpdateQueue& queue, QObject* parent)
    : QAbstractItemModel(parent), queue_(queue) {}

// An invalid index gives the root, so callers can treat the top level like any other parent and
// need no null check. The index must come from this model, as its pointer is cast unchecked.
COnlineUPDTreeListRow* COnlineUPDTreeListModel::RowAt(const QModelIndex& index) const {
  if (!index.isValid()) return const_cast<COnlineUPDTreeListRow*>(&queue_.Root());
  return static_cast<COnlineUPDTreeListRow*>(index.internalPointer());
}

QModelIndex COnlineUPDTreeListModel::IndexOf(const COnlineUPDTreeListRow* row) const {
  if (!row || row == &queue_.Root()) return {};
  // GetIndex must equal the row's position among its parent's children, or this index would differ
  // from the one index() makes for the same row.
  return createIndex(static_cast<int>(row->GetIndex()), 0, const_cast<COnlineUPDTreeListRow*>(row));
}

QModelIndex COnlineUPDTreeListModel::index(int row, int column, const QModelIndex& parent) const {
  if (column < 0 || column >= kColumns || row < 0) return {};
  const COnlineUPDTreeListRow* p = RowAt(parent);
  // Checked before the child list is accessed, so a row past the end gives an invalid index.
  if (static_cast<size_t>(row) >= p->Children().size()) return {};
  return createIndex(row, column, p->Children()[static_cast<size_t>(row)].get());
}

QModelIndex COnlineUPDTreeListModel::parent(const QModelIndex& child) const {
  if (!child.isValid()) return {};
  // For a top-level row the parent is the root, which IndexOf turns into the invalid index Qt
  // expects there.
  return IndexOf(RowAt(child)->GetParent());
}

int COnlineUPDTreeListModel::rowCount(const QModelIndex& parent) const {
  // By Qt's convention only column 0 has children. The invalid parent has column -1, so validity
  // is tested too, or the top level would look empty.
  if (parent.isValid() && parent.column() != 0) return 0;
  return static_cast<int>(RowAt(parent)->Children().size());
}

int COnlineUPDTreeListModel::columnCount(const QModelIndex&) const { return kColumns; }

QVariant COnlineUPDTreeListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const COnlineUPDTreeListRow* row = RowAt(index);
  switch (role) {
    case Qt::DisplayRole:
      return QString::fromStdString(row->GetColumnText(index.column()));
    case Qt::DecorationRole:
      if (index.column() == 0) return QIcon(onlineupdate_ui::RowImage(row->GetImage()));
      return {};
    case Qt::ForegroundRole: {
      const uint32_t c = row->colour;  // COLORREF: 0x00BBGGRR
      // Red is the lowest byte: 0x000000FF gives QColor(255, 0, 0), while 0x00FF0000 gives blue.
      return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
    }
    default:
      return {};
  }
}

QVariant COnlineUPDTreeListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // The range check must come first, because the section indexes kHeaders below.
  if (orientation != Qt::Horizontal || section < 0 || section >= kColumns) return {};
  if (role == Qt::DisplayRole) return QString(kHeaders[section]);
  if (role == Qt::DecorationRole && section == 0) return onlineupdate_ui::HeaderUpTriangle();
  if (role == Qt::TextAlignmentRole) return int(Qt::AlignLeft | Qt::AlignVCenter);
  return {};
}
