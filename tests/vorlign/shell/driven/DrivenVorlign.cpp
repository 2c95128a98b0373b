// The program as a user drives it, for the tests that end it with a signal.
// Linked with the program's own main, it starts with the application and,
// from a timer of the window thread (which runs in every box's and dialog's
// loop), carries out the steps VK_DRIVE names: it gives each file dialog
// the file VK_DRIVE_FILE, presses OK in each dialog and box on the way, and
// stops at the last box of the steps, leaving it open, or once it has
// changed an offline configuration. It then writes one line to its standard
// output, "vorlign-driver: at <what>", and does nothing more: the test sends
// the signal.
//   VK_DRIVE=save     Save System; stops at "The file has been saved."
//   VK_DRIVE=restore  Save System, then Restore System of that file; stops
//                     at "The restore is complete."
//   VK_DRIVE=offline  Offline Configuration, the first model; renames its
//                     system (VK_DRIVE_NAME) and stops.
#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <deque>
#include <QMdiArea>
#include <memory>
#include <string>

#include "corvane/model/SCCommonCfg.h"
#include "vkdialog/DialogBase.h"
#include "vorlign/devices/VkHASystemControllerVT.h"
#include "vorlign/registry/VkDBHarnwell.h"
#include "vorlign/shell/MainFrame.h"

namespace {

constexpr int kSaveSystem = 84;
constexpr int kRestoreSystem = 85;
constexpr int kOfflineConfiguration = 108;
// Set on a box or dialog once answered.
constexpr const char* kHandled = "vkDriverHandled";
constexpr const char* kSeen = "vkDriverSeen";
constexpr const char* kTicks = "vkDriverTicks";

class Driver : public QObject {
 public:
  Driver() : QObject(qApp) {
    const std::string what = qEnvironmentVariable("VK_DRIVE").toStdString();
    file_ = qEnvironmentVariable("VK_DRIVE_FILE");
    name_ = qEnvironmentVariable("VK_DRIVE_NAME", "SIGNALLED").toStdString();
    if (what == "save") {
      commands_ = {kSaveSystem};
      stopAt_ = "The file has been saved.";
    } else if (what == "restore") {
      commands_ = {kSaveSystem, kRestoreSystem};
      stopAt_ = "The restore is complete.";
    } else if (what == "offline") {
      commands_ = {kOfflineConfiguration};
      offline_ = true;
    }
    Say("drives " + what);
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this] { Step(); });
    timer->start(20);
  }

 private:
  static void Say(const std::string& text) {
    std::printf("vorlign-driver: %s\n", text.c_str());
    std::fflush(stdout);
  }

  static CMainFrame* Frame() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* frame = qobject_cast<CMainFrame*>(w); frame && frame->isVisible() && !frame->IsClosed()) return frame;
    return nullptr;
  }

  static bool HasActiveDevice() {
    for (const CVkDevicePtr& d : CVkDBHarnwell::GetInstance()->GetDeviceList())
      if (d && d->IsActive() && !d->IsDeleted()) return true;
    return false;
  }

  // Every click is queued: a button that opens a box of its own would hold
  // this timer until that box ends.
  static void Click(QAbstractButton* button) {
    QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
  }

  void Step() {
    if (stopped_) return;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (!w->isVisible() || w->property(kHandled).toBool()) continue;
      if (auto* box = qobject_cast<QMessageBox*>(w)) {
        w->setProperty(kHandled, true);
        const std::string text = box->text().toStdString();
        if (!stopAt_.empty() && text == stopAt_ && commands_.empty()) {
          Stop("box " + text);
          return;
        }
        QAbstractButton* yes = box->button(QMessageBox::Yes);
        QAbstractButton* answer = yes ? yes : box->defaultButton();
        if (!answer) answer = box->button(QMessageBox::Ok);
        Say("answers box " + text);
        if (answer) Click(answer);
        return;
      }
      if (auto* files = qobject_cast<QFileDialog*>(w)) {
        // Chosen again while it stays open: the dialog may still be reading
        // its folder, which resets what was typed.
        const int tick = w->property(kTicks).toInt();
        w->setProperty(kTicks, tick + 1);
        if (tick % 10 != 0) return;
        if (tick == 0) Say("chooses " + file_.toStdString());
        files->selectFile(file_);
        // What a user types: the whole path in the name field.
        if (auto* name = files->findChild<QLineEdit*>("fileNameEdit")) name->setText(file_);
        QMetaObject::invokeMethod(files, &QDialog::accept, Qt::QueuedConnection);
        return;
      }
      if (auto* dialog = qobject_cast<vkui::DialogBase*>(w); dialog && dialog->isModal()) {
        // Its OK, else its default button.
        QPushButton* ok = nullptr;
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
          if (!button->isVisible() || !button->isEnabled()) continue;
          if (vkui::CtrlId(button) == IDOK) ok = button;
          if (!ok && button->isDefault()) ok = button;
        }
        if (ok) {
          w->setProperty(kHandled, true);
          Say("presses " + ok->text().toStdString() + " in " + dialog->windowTitle().toStdString());
          Click(ok);
          return;
        }
      }
    }
    if (QWidget* modal = QApplication::activeModalWidget()) {
      // Said once: a window the steps do not answer.
      if (!modal->property(kSeen).toBool()) {
        modal->setProperty(kSeen, true);
        Say(std::string("waits on ") + modal->metaObject()->className() + " " + modal->windowTitle().toStdString());
      }
      return;
    }
    CMainFrame* frame = Frame();
    if (frame == nullptr) return;
    if (!commands_.empty()) {
      if (commands_.front() != kOfflineConfiguration && !HasActiveDevice()) return;
      const int command = commands_.front();
      commands_.pop_front();
      Say("runs command " + std::to_string(command));
      QMetaObject::invokeMethod(
          frame, [frame, command] { frame->OnCommand(command); }, Qt::QueuedConnection);
      return;
    }
    if (offline_) ChangeOfflineConfiguration(*frame);
  }

  // Once its view is open.
  void ChangeOfflineConfiguration(CMainFrame& frame) {
    if (!frame.GetMdiArea() || frame.GetMdiArea()->subWindowList().isEmpty()) return;
    for (const CVkDevicePtr& d : CVkDBHarnwell::GetInstance()->GetDeviceList()) {
      auto pair = std::dynamic_pointer_cast<CVkHASystemControllerVT>(d);
      auto model = pair ? pair->GetConfiguration() : nullptr;
      if (!model) continue;
      char* field = model->GetSystemParamData()->name;
      std::memset(field, 0, 32);
      std::strncpy(field, name_.c_str(), 31);
      model->SetModified(1);
      Stop("changed " + pair->GetAlias());
      return;
    }
  }

  void Stop(const std::string& what) {
    stopped_ = true;
    Say("at " + what);
  }

  std::deque<int> commands_;
  std::string stopAt_;
  QString file_;
  std::string name_;
  bool offline_ = false;
  bool stopped_ = false;
};

void StartDriver() {
  if (!qEnvironmentVariableIsEmpty("VK_DRIVE")) new Driver;
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(StartDriver)
