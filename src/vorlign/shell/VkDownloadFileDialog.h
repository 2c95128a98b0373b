#pragma once
// The open-file dialog for firmware images: a detail list with two columns
// after the name, "Version" and "Device Type", read from the header of every
// .kbn file of the folder shown and refreshed on every selection change.
#include <QFileDialog>
#include <QHash>
#include <QIdentityProxyModel>
#include <QString>

// Inserts the two columns after the name; the file model's other columns
// move two places right.
class CVkDownloadColumnsModel : public QIdentityProxyModel {
  Q_OBJECT

 public:
  static constexpr int kVersionColumn = 1;
  static constexpr int kTypeColumn = 2;
  static constexpr int kExtra = 2;

  explicit CVkDownloadColumnsModel(QObject* parent = nullptr);

  // The column step: re-reads the header of every .kbn file of the folder.
  void RefreshFolder(const QString& folder);
  // The two texts of one file name in the current folder (empty when none).
  QString VersionText(const QString& name) const;
  QString TypeText(const QString& name) const;

  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex sibling(int row, int column, const QModelIndex& idx) const override;
  QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
  QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;

  // The two texts of one header file; empty when it cannot be read or its
  // magic is wrong.
  static void ReadTexts(const QString& path, QString& version, QString& type);

 private:
  struct Texts {
    QString version;
    QString type;
  };
  QString folder_;
  QHash<QString, Texts> texts_;  // by file name
};

class CVkDownloadFileDialog : public QFileDialog {
  Q_OBJECT

 public:
  // openFile: open (true) or save; the file name may hold a folder.
  CVkDownloadFileDialog(bool openFile, const QString& defaultExt, const QString& fileName, const QString& filter,
                        QWidget* parent = nullptr);

  CVkDownloadColumnsModel* GetColumnsModel() const { return columns_; }
  // The column step for the folder shown.
  void RefreshColumns();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  // "Version" keeps at least 70 pixels and "Device Type" 250.
  void KeepColumnWidths();

  CVkDownloadColumnsModel* columns_;
  bool keepingWidths_ = false;
};
