/*
 * Shows the consoles as tabs and switches between the tabs and a bold notice. Adding, activating,
 * removing and resizing all end in UpdateLayout, which alone decides which of the two is visible
 * and gives it the pane's area. The pane only borrows the consoles, so each has to be taken out of
 * the tabs before its owner deletes it.
 */
#include "vorlign/shell/VkConsoleViewPane.h"

#include <QDockWidget>
#include <algorithm>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include "vorlign/registry/UsbBridgePorts.h"
#include "vorlign/shell/VkConsoleTab.h"
#include "vorlign/shell/VkDlgConsole.h"

CVkConsoleViewPane::CVkConsoleViewPane(QWidget* parent, PortsAttached portsAttached)
    : QWidget(parent), portsAttached_(std::move(portsAttached)) {
  setObjectName("ConsoleViewPane");
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
  if (!portsAttached_) {
    portsAttached_ = [] {
      std::vector<uint32_t> ports;
      ListUSBXPressPorts(ports);
      return !ports.empty();
    };
  }
  tab_ = new CVkConsoleTab(this);
  text_ = new QLabel("No console window has been opened.", this);
  text_->setObjectName("NoConsoleText");
  text_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  QFont bold = text_->font();
  bold.setBold(true);
  bold.setPixelSize(20);
  text_->setFont(bold);
  connect(tab_, &QTabWidget::tabCloseRequested, this, &CVkConsoleViewPane::OnCloseTab);
  UpdateLayout();
}

void CVkConsoleViewPane::AddConsole(CVkDlgConsole* console) {
  if (console == nullptr) return;
  // Read before addTab, after which the count is no longer zero.
  const bool first = tab_->count() == 0;
  tab_->show();
  text_->hide();
  const int index = tab_->addTab(console, console->GetCaption());
  last_ = console;
  ActivateConsole(index);
  // The first console: a floating pane is fitted around it and centred.
  auto* dock = qobject_cast<QDockWidget*>(parentWidget());
  if (first && dock && dock->isFloating()) {
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
      QRect r = dock->geometry();
      r.moveCenter(screen->geometry().center());
      dock->setGeometry(r);
    }
  }
}

void CVkConsoleViewPane::ActivateConsole(int index) {
  if (index < 0 || index >= tab_->count()) return;
  tab_->setCurrentIndex(index);
  if (QWidget* console = tab_->widget(index)) {
    console->show();
    console->raise();
    console->setFocus();
  }
  UpdateLayout();
}

void CVkConsoleViewPane::ActivateConsoleDialog(CVkDlgConsole* console) {
  if (console == nullptr || tab_->count() == 0) return;
  const int index = tab_->indexOf(console);
  if (index >= 0) ActivateConsole(index);
}

void CVkConsoleViewPane::SetConsoleCaption(CVkDlgConsole* console, const QString& text) {
  const int index = tab_->indexOf(console);
  if (index >= 0) tab_->setTabText(index, text);
}

void CVkConsoleViewPane::UpdateLayout() {
  const QRect client = rect();
  // The ports are asked for only when there is a tab. Without a bridge the tabs are hidden, not
  // removed, so a later call can show them again.
  if (tab_->count() == 0 || !portsAttached_()) {
    tab_->hide();
    text_->show();
    QRect r = client;
    // Moves the top edge down by a twentieth and leaves the bottom in place: a height of 400
    // starts the text 20 pixels down.
    if (r.height() > 30) r.setTop(r.top() + r.height() / 20);
    text_->setGeometry(r);
    return;
  }
  tab_->setGeometry(client);
  tab_->show();
  text_->hide();
}

void CVkConsoleViewPane::RemoveConsole(CVkDlgConsole* console) {
  const int index = tab_->indexOf(console);
  if (index < 0) return;
  // Has to be read before removeTab, which changes the current index itself.
  const bool wasCurrent = tab_->currentIndex() == index;
  tab_->removeTab(index);
  // removeTab does not delete the page. Clearing its parent keeps Qt from deleting a console that
  // the console list owns.
  console->setParent(nullptr);
  if (last_ == console) last_ = nullptr;
  // The tab that moved into the gap is selected, or the new last one: of three tabs, closing index
  // 1 selects 1, and closing index 2 selects min(2, 1) = 1.
  if (wasCurrent && tab_->count() > 0) tab_->setCurrentIndex(std::min(index, tab_->count() - 1));
  UpdateLayout();
}

void CVkConsoleViewPane::OnCloseTab(int index) {
  auto* console = qobject_cast<CVkDlgConsole*>(tab_->widget(index));
  if (console == nullptr) return;
  // Comes before Close, since the console may be gone afterwards and the tabs must not still point
  // to it.
  RemoveConsole(console);
  console->Close();  // the main frame removes and deletes it
  UpdateLayout();
}

void CVkConsoleViewPane::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  UpdateLayout();
}
