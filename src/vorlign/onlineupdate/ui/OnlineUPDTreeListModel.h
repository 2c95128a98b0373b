#pragma once
// The online-update queue as an item model: three columns split from each
// row's one text, the row image, the row's colour. The queue keeps the rows;
// the tree resets the model around every change of the queue.
#include <QAbstractItemModel>

#include "vorlign/onlineupdate/OnlineUpdateQueue.h"

class COnlineUPDTreeListModel : public QAbstractItemModel {
  Q_OBJECT

 public:
  static constexpr int kColumns = 3;

  COnlineUPDTreeListModel(COnlineUpdateQueue& queue, QObject* parent = nullptr);

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  COnlineUPDTreeListRow* RowAt(const QModelIndex& index) const;
  QModelIndex IndexOf(const COnlineUPDTreeListRow* row) const;

  void BeginReset() { beginResetModel(); }
  void EndReset() { endResetModel(); }

 private:
  COnlineUpdateQueue& queue_;
};
