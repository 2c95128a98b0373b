#pragma once
// The tree of an online-update pane over its queue: columns "Object Type",
// "Operation" and "Description" under the view's own header, the row images,
// red superseding rows, texts cut with "..." to their column, the context
// menu (Delete, Undo, Redo) and the Delete key. Expanding is done on the
// first column only: a click to its right never toggles a row.
#include <QTreeView>
#include <memory>

#include "vorlign/onlineupdate/OnlineUpdateQueueView.h"

class COnlineUpdateQueue;
class COnlineUPDTreeListModel;
class COnlineUPDTreeListRow;

class COnlineUPDTreeListCtrl : public QTreeView, public IOnlineUpdateQueueView {
  Q_OBJECT

 public:
  enum { IDC_HEADER = 60010, IDC_TREE = 60011, IDC_HSCROLL = 600014 };
  static constexpr int kLineStep = 6;  // pixels per scroll line

  COnlineUPDTreeListCtrl(COnlineUpdateQueue& queue, QWidget* parent = nullptr);
  ~COnlineUPDTreeListCtrl() override;

  COnlineUpdateQueue& Queue() { return queue_; }
  COnlineUPDTreeListModel& Model() { return *model_; }
  // The column text as drawn in the width: characters come off until it fits
  // in the width - 8 pixels, then one more, and "..." is appended.
  static QString CutColumnText(const QString& text, int width, const QFontMetrics& metrics);

  // IOnlineUpdateQueueView
  void BeginChange() override;
  void EndChange() override;
  int MessageBox(const std::string& text, const std::string& caption, unsigned type) override;

 protected:
  void contextMenuEvent(QContextMenuEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

 private:
  class Delegate;
  void ApplyQueueState();
  void ApplyExpansion(const COnlineUPDTreeListRow& parent);

  COnlineUpdateQueue& queue_;
  COnlineUPDTreeListModel* model_;
  int changeDepth_ = 0;
  bool applying_ = false;
};
