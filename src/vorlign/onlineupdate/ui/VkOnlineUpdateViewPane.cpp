/*
 * Joins the update queue to its widgets and passes the pane's operations straight on to that
 * queue, which the pane owns. The tree shows the same queue through a reference, so the queue is
 * made before the tree and must outlive it. Clicks go through OnCommand, which gives a button and
 * a command sent by id the same path.
 */
#include "vorlign/onlineupdate/ui/VkOnlineUpdateViewPane.h"

#include <QApplication>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>

#include "vorlign/onlineupdate/ui/OnlineUPDTreeListCtrl.h"
#include "vorlign/onlineupdate/ui/SSSCOnlineUPDTreeListCtrl.h"

CVkOnlineUpdateViewPane::CVkOnlineUpdateViewPane(QWidget* parent) : CVkOnlineUpdateViewPane(parent, false) {}

CVkOnlineUpdateViewPane::CVkOnlineUpdateViewPane(QWidget* parent, bool smallScale)
    : QWidget(parent), queue_(std::make_unique<COnlineUpdateQueue>(smallScale)) {
  // Control ids are kept as dynamic properties, which findControl compares.
  setProperty("ctrlId", IDD);
  tree_ = smallScale ? new CSSSCOnlineUPDTreeListCtrl(*queue_, this) : new COnlineUPDTreeListCtrl(*queue_, this);
  send_ = new QPushButton("Send Update", this);
  send_->setProperty("ctrlId", IDC_SEND_UPDATE);
  clearAll_ = new QPushButton("Clear All Items", this);
  clearAll_->setProperty("ctrlId", IDC_CLEAR_ALL);
  clearAll_->hide();
  const QFont font = QApplication::font();
  send_->setFont(font);
  clearAll_->setFont(font);
  connect(send_, &QPushButton::clicked, this, [this] { OnCommand(IDC_SEND_UPDATE); });
  connect(clearAll_, &QPushButton::clicked, this, [this] { OnCommand(IDC_CLEAR_ALL); });
  Layout();
}

CVkOnlineUpdateViewPane::~CVkOnlineUpdateViewPane() {
  // The tree goes first: it lets go of the queue it shows.
  delete tree_;
  // Members are destroyed before the QWidget base deletes its children, so a tree left to Qt would
  // outlive queue_.
  tree_ = nullptr;
}

QWidget* CVkOnlineUpdateViewPane::findControl(int id) const {
  // A widget without the property reads as 0, so an id must be nonzero to name a control.
  if (property("ctrlId").toInt() == id) return const_cast<CVkOnlineUpdateViewPane*>(this);
  for (QWidget* w : findChildren<QWidget*>())
    if (w->property("ctrlId").toInt() == id) return w;
  return nullptr;
}

void CVkOnlineUpdateViewPane::AddUpdateItem(const COnlineUpdateItem& item, int flag) {
  queue_->AddUpdateItem(item, flag);
}
void CVkOnlineUpdateViewPane::SetController(const CVkDevicePtr& controller) { queue_->SetController(controller); }
void CVkOnlineUpdateViewPane::ClearAllUpdates() { queue_->ClearAllUpdates(); }
bool CVkOnlineUpdateViewPane::ConfirmDiscardUpdates(const std::function<void()>& settled) {
  return queue_->ConfirmDiscardUpdates(settled);
}
bool CVkOnlineUpdateViewPane::AwaitSendAnswer(const CVkDevicePtr& controller) {
  return queue_->AwaitSendAnswer(controller);
}
void CVkOnlineUpdateViewPane::StoreUpdateStacks(ItemStack& redo, ItemStack& undo) {
  queue_->StoreUpdateStacks(redo, undo);
}
void CVkOnlineUpdateViewPane::RestoreRedoStack(const ItemStack& redo) { queue_->RestoreRedoStack(redo); }

// Tells whether the id is one of the pane's commands; any other gives false.
bool CVkOnlineUpdateViewPane::OnCommand(int id) {
  if (id == IDC_SEND_UPDATE) {
    OnSendUpdate();
    return true;
  }
  return id == IDC_CLEAR_ALL;  // created hidden and left without an action
}

void CVkOnlineUpdateViewPane::OnSendUpdate() { queue_->OnSendUpdate(); }

void CVkOnlineUpdateViewPane::OnClose() { queue_->OnClose(); }

void CVkOnlineUpdateViewPane::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  Layout();
}

void CVkOnlineUpdateViewPane::Layout() {
  const int w = width();
  // A pane lower than the margin gets a tree of height 0, not a negative one. At height 200 the
  // tree takes 170 and the buttons run from 175 to 195.
  const int treeHeight = std::max(0, height() - kBottomMargin);
  tree_->setGeometry(0, 0, w, treeHeight);
  send_->setGeometry(10, treeHeight + 5, 150, 20);
  clearAll_->setGeometry(165, treeHeight + 5, 150, 20);
}
