/*
 * Lists firmware images in Qt's own file dialog with two extra columns whose texts come from the
 * image headers. CVkDownloadColumnsModel sits between the file model and the view: it shifts the
 * column numbers and answers for the added columns from texts_, a cache for one folder. The dialog
 * refills that cache through RefreshColumns when the selection or folder changes or a folder has
 * been loaded. It also restores the minimum widths of the two columns after each event that may
 * reset them.
 */
#include "vorlign/shell/VkDownloadFileDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QTreeView>
#include <algorithm>

#include "vorlign/core/VkTool.h"
#include "vorlign/devices/FlashImageFile.h"
#include "vorlign/shell/ShellDialogLayout.h"

namespace {

// Only the part after the last dot counts: "a.b.kbn" passes, while "kbn" without a dot does not.
bool IsImageName(const QString& name) {
  const int dot = name.lastIndexOf('.');
  return dot >= 0 && name.mid(dot + 1).compare("KBN", Qt::CaseInsensitive) == 0;
}

}  // namespace

CVkDownloadColumnsModel::CVkDownloadColumnsModel(QObject* parent) : QIdentityProxyModel(parent) {}

// Both texts are cleared first, so a header that cannot be read leaves them empty and not at the
// caller's old values.
void CVkDownloadColumnsModel::ReadTexts(const QString& path, QString& version, QString& type) {
  version.clear();
  type.clear();
  FLASH_IMAGE_INFO info;
  if (!VkFlashImage::ReadHeader(path.toStdString(), info)) return;
  version = QString::fromStdString(info.version);
  const QString board = QString::fromStdString(GetBoardTypeName(info.boardType));
  const QString image = QString::fromStdString(GetImageTypeName(static_cast<int>(info.imageType)));
  // The type reads "board : image", or the board name alone when the image type has no name.
  type = image.isEmpty() ? board : QString("%1 : %2").arg(board, image);
}

void CVkDownloadColumnsModel::RefreshFolder(const QString& folder) {
  folder_ = folder;
  texts_.clear();
  const QDir dir(folder);
  // Hidden and system files are read as well, so they have texts if the dialog lists them.
  for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
    if (!IsImageName(name)) continue;
    Texts t;
    ReadTexts(dir.filePath(name), t.version, t.type);
    texts_.insert(name, t);
  }
  if (const int rows = rowCount(); rows > 0 && sourceModel()) {
    // Every shown level may hold the folder's files.
    emit dataChanged(index(0, kVersionColumn), index(rows - 1, kTypeColumn));
  }
  emit headerDataChanged(Qt::Horizontal, kVersionColumn, kTypeColumn);
}

QString CVkDownloadColumnsModel::VersionText(const QString& name) const {
  auto it = texts_.find(name);
  return it == texts_.end() ? QString() : it->version;
}

QString CVkDownloadColumnsModel::TypeText(const QString& name) const {
  auto it = texts_.find(name);
  return it == texts_.end() ? QString() : it->type;
}

// A file model with four columns is shown with six; without a source there are none.
int CVkDownloadColumnsModel::columnCount(const QModelIndex& parent) const {
  if (!sourceModel()) return 0;
  return sourceModel()->columnCount(mapToSource(parent)) + kExtra;
}

// Each column of a row carries the internal pointer of the source's column 0. mapToSource relies
// on this, because it rebuilds the source index from the row and that pointer alone.
QModelIndex CVkDownloadColumnsModel::index(int row, int column, const QModelIndex& parent) const {
  if (row < 0 || column < 0 || column >= columnCount(parent) || !sourceModel()) return {};
  const QModelIndex source = sourceModel()->index(row, 0, mapToSource(parent));
  if (!source.isValid()) return {};
  return createIndex(row, column, source.internalPointer());
}

// Goes through index() so that cells in the added columns can be reached and get the row's
// pointer.
QModelIndex CVkDownloadColumnsModel::sibling(int row, int column, const QModelIndex& idx) const {
  return index(row, column, parent(idx));
}

// Columns 0, 1 and 2 all map to the source's name column, and column 3 maps to 1, 4 to 2 and so
// on. The mapping is therefore not reversible for the added columns.
QModelIndex CVkDownloadColumnsModel::mapToSource(const QModelIndex& proxyIndex) const {
  if (!proxyIndex.isValid() || !sourceModel()) return {};
  // The base class sees column 0 only, since the proxy's column number may not exist in the
  // source.
  const QModelIndex first =
      QIdentityProxyModel::mapToSource(createIndex(proxyIndex.row(), 0, proxyIndex.internalPointer()));
  const int c = proxyIndex.column();
  if (c == 0 || c == kVersionColumn || c == kTypeColumn) return first;  // the added columns stand on the name
  return first.sibling(first.row(), c - kExtra);
}

// The reverse shift: source column 0 stays 0 and 1 becomes 3, so the result is never an added
// column.
QModelIndex CVkDownloadColumnsModel::mapFromSource(const QModelIndex& sourceIndex) const {
  if (!sourceIndex.isValid()) return {};
  const QModelIndex first = QIdentityProxyModel::mapFromSource(sourceIndex.sibling(sourceIndex.row(), 0));
  const int c = sourceIndex.column() == 0 ? 0 : sourceIndex.column() + kExtra;
  return createIndex(first.row(), c, first.internalPointer());
}

// Columns other than the two added ones go to the base class, which reaches the right source
// column through mapToSource.
QVariant CVkDownloadColumnsModel::data(const QModelIndex& idx, int role) const {
  const int c = idx.column();
  if (c != kVersionColumn && c != kTypeColumn) return QIdentityProxyModel::data(idx, role);
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue(c == kVersionColumn ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
  // Other roles stay empty here. The added columns map to the name, so passing the role on would
  // repeat the file's icon in them.
  if (role != Qt::DisplayRole) return {};
  // The name shown in column 0 is the key into texts_, so the lookup depends on the view showing
  // full file names.
  const QString name = QIdentityProxyModel::data(idx.sibling(idx.row(), 0), Qt::DisplayRole).toString();
  if (!IsImageName(name)) return QString();
  return c == kVersionColumn ? VersionText(name) : TypeText(name);
}

QVariant CVkDownloadColumnsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || !sourceModel())
    return QIdentityProxyModel::headerData(section, orientation, role);
  if (section == kVersionColumn || section == kTypeColumn) {
    if (role == Qt::DisplayRole) return section == kVersionColumn ? QString("Version") : QString("Device Type");
    if (role == Qt::TextAlignmentRole)
      return QVariant::fromValue(section == kVersionColumn ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
    return {};
  }
  // The same shift as in mapToSource: section 3 takes the title of source section 1.
  return sourceModel()->headerData(section == 0 ? 0 : section - kExtra, orientation, role);
}

// Every cell takes the flags of its row's name, so a click in an added column selects like one on
// the name. Without the editable flag no file can be renamed in place.
Qt::ItemFlags CVkDownloadColumnsModel::flags(const QModelIndex& idx) const {
  if (!idx.isValid()) return Qt::NoItemFlags;
  return QIdentityProxyModel::flags(idx.sibling(idx.row(), 0)) & ~Qt::ItemIsEditable;
}

// Only column 0 may have children. The added columns map to the name and would otherwise report a
// folder's children as their own.
bool CVkDownloadColumnsModel::hasChildren(const QModelIndex& parent) const {
  if (parent.isValid() && parent.column() != 0) return false;
  return QIdentityProxyModel::hasChildren(parent);
}

CVkDownloadFileDialog::CVkDownloadFileDialog(bool openFile, const QString& defaultExt, const QString& fileName,
                                             const QString& filter, QWidget* parent)
    : QFileDialog(parent), columns_(new CVkDownloadColumnsModel(this)) {
  // The proxy model and the tree view used below exist only in Qt's own dialog, so the native one
  // must be off before they are set.
  setOption(QFileDialog::DontUseNativeDialog, true);
  setAcceptMode(openFile ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  setFileMode(openFile ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  setDefaultSuffix(defaultExt);
  setNameFilter(filter);
  // This also makes the dialog's file model the source of columns_, which the sourceModel() call
  // below needs.
  setProxyModel(columns_);
  setViewMode(QFileDialog::Detail);
  if (!fileName.isEmpty()) {
    const QFileInfo file(fileName);
    // A folder is simply opened. For a file path the folder is opened if it exists, and the name
    // is preselected either way.
    if (file.isDir()) {
      setDirectory(file.absoluteFilePath());
    } else {
      if (file.dir().exists()) setDirectory(file.absolutePath());
      selectFile(file.fileName());
    }
  }
  // Comes after the directory is set, because the cache is filled from directory().
  RefreshColumns();
  connect(this, &QFileDialog::currentChanged, this, [this](const QString&) { RefreshColumns(); });
  connect(this, &QFileDialog::directoryEntered, this, [this](const QString&) { RefreshColumns(); });
  // A folder read after the dialog moved to it gets its texts too.
  if (auto* files = qobject_cast<QFileSystemModel*>(columns_->sourceModel()))
    connect(files, &QFileSystemModel::directoryLoaded, this, [this](const QString&) { RefreshColumns(); });
  shellui::FitFileDialogColumns(*this);
  if (auto* view = findChild<QTreeView*>("treeView")) {
    // The view gives new sections its default width when it lays a folder
    // out again: the two columns get theirs back each time.
    QHeaderView* header = view->header();
    connect(header, &QHeaderView::sectionCountChanged, this, [this] { KeepColumnWidths(); });
    // KeepColumnWidths resizes sections itself and so triggers this signal; keepingWidths_ stops
    // the recursion.
    connect(header, &QHeaderView::sectionResized, this, [this] { KeepColumnWidths(); });
    if (QAbstractItemModel* shown = view->model()) {
      connect(shown, &QAbstractItemModel::layoutChanged, this, [this] { KeepColumnWidths(); });
      connect(shown, &QAbstractItemModel::modelReset, this, [this] { KeepColumnWidths(); });
      connect(shown, &QAbstractItemModel::rowsInserted, this, [this] { KeepColumnWidths(); });
    }
  }
  KeepColumnWidths();
}

void CVkDownloadFileDialog::RefreshColumns() {
  columns_->RefreshFolder(directory().absolutePath());
  KeepColumnWidths();
}

void CVkDownloadFileDialog::showEvent(QShowEvent* e) {
  // The base class goes first, so that widths it changes while showing are corrected afterwards.
  QFileDialog::showEvent(e);
  KeepColumnWidths();
}

void CVkDownloadFileDialog::KeepColumnWidths() {
  auto* view = findChild<QTreeView*>("treeView");
  // resizeSection emits sectionResized at once, which leads back here; the flag ends that inner
  // call.
  if (!view || keepingWidths_) return;
  keepingWidths_ = true;
  QHeaderView* header = view->header();
  if (header->count() > CVkDownloadColumnsModel::kTypeColumn) {
    // The widths are lower limits only: 40 pixels become 70, while a column the user widened to
    // 120 keeps its width.
    header->resizeSection(CVkDownloadColumnsModel::kVersionColumn,
                          std::max(70, header->sectionSize(CVkDownloadColumnsModel::kVersionColumn)));
    header->resizeSection(CVkDownloadColumnsModel::kTypeColumn,
                          std::max(250, header->sectionSize(CVkDownloadColumnsModel::kTypeColumn)));
  }
  keepingWidths_ = false;
}
