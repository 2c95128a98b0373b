#pragma once
// The "Online Update" pane of the system controllers (dock 54): the queue's
// tree above "Send Update". The main frame and the controllers' UI
// interfaces reach it through IVkOnlineUpdatePaneOperations.
#include <QWidget>
#include <memory>

#include "vorlign/onlineupdate/OnlineUpdatePaneOperations.h"
#include "vorlign/onlineupdate/OnlineUpdateQueue.h"

class COnlineUPDTreeListCtrl;
class QPushButton;

class CVkOnlineUpdateViewPane : public QWidget, public IVkOnlineUpdatePaneOperations {
  Q_OBJECT

 public:
  enum { IDD = 264, IDC_SEND_UPDATE = 60012, IDC_CLEAR_ALL = 60013 };
  static constexpr int kBottomMargin = 30;  // below the tree, for the buttons

  explicit CVkOnlineUpdateViewPane(QWidget* parent = nullptr);
  ~CVkOnlineUpdateViewPane() override;

  COnlineUpdateQueue& Queue() { return *queue_; }
  COnlineUPDTreeListCtrl& Tree() { return *tree_; }
  QWidget* findControl(int id) const;

  // IVkOnlineUpdatePaneOperations
  void AddUpdateItem(const COnlineUpdateItem& item, int flag) override;
  void SetController(const CVkDevicePtr& controller) override;
  void ClearAllUpdates() override;
  bool ConfirmDiscardUpdates(const std::function<void()>& settled = {}) override;
  bool AwaitSendAnswer(const CVkDevicePtr& controller) override;
  void StoreUpdateStacks(ItemStack& redo, ItemStack& undo) override;
  void RestoreRedoStack(const ItemStack& redo) override;

  // Commands 60012 ("Send Update") and 60013 (does nothing).
  bool OnCommand(int id);
  void OnSendUpdate();
  // Drops the queue without undo.
  void OnClose();

 protected:
  // The small-scale pane's queue and tree.
  CVkOnlineUpdateViewPane(QWidget* parent, bool smallScale);
  void resizeEvent(QResizeEvent* e) override;

 private:
  void Layout();

  std::unique_ptr<COnlineUpdateQueue> queue_;
  COnlineUPDTreeListCtrl* tree_;
  QPushButton* send_;
  QPushButton* clearAll_;
};
