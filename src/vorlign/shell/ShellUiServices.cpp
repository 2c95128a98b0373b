/*
 * Serves message boxes, dialogs and progress for callers on other threads by carrying their work
 * to the GUI thread. The calls that wait for an answer set a default first and let the work passed
 * to RunOnGuiThread overwrite it, so a dropped request returns that default. One lock guards the
 * state of every hand-over; EndHandOvers lets go the workers whose work has not begun, and
 * ResumeHandOvers must follow before workers are served again. Boxes that only inform can wait in
 * a single queue, which has no lock because it belongs to the GUI thread, and ShowHeldBoxes
 * empties it as open boxes close.
 */
#include "vorlign/shell/ShellUiServices.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>

#include "vkdialog/ModalSeam.h"
#include "vkdialog/ThreadHandover.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/devices/VkHASystemcontroller.h"
#include "vorlign/maintenance/ui/VkDlgDownloadCfgSelDev.h"
#include "vorlign/maintenance/ui/VkDlgDownloadDnSoftware.h"
#include "vorlign/shell/DlgSelectSerialPort.h"
#include "vorlign/shell/DlgYesNoPrompt.h"
#include "vorlign/shell/ShellDialogLayout.h"

namespace shelluiservices {

// The low four bits of a box type choose its buttons, and the icon flags lie above them. MB_OK is
// 0, so an OK box with MB_ICONINFORMATION (0x40) gives 0x40 & 0xF = 0 and still counts as OK-only.
constexpr unsigned kButtonMask = 0xF;

struct HeldBox {
  std::string text;
  std::string caption;
  unsigned type = 0;
};

// One queue for the program, whichever services object raised the box.
struct HeldBoxes {
  // Oldest first: boxes are added at the back and shown from the front.
  std::deque<HeldBox> boxes;
  bool showing = false;
};

HeldBoxes& Held() {
  static HeldBoxes held;
  return held;
}

// One worker's wait for its work on the GUI thread.
struct HandOver {
  // Once this is set the worker must stay until done, because the running work uses the worker's
  // stack.
  bool started = false;
  bool done = false;
  // Set by the worker as it leaves; the queued call must then not touch the work.
  bool dropped = false;
};

// Every hand-over's state is under the one lock.
struct HandOvers {
  std::mutex lock;
  // Shared by all waiting workers, each testing its own HandOver, so changes are announced with
  // notify_all: notify_one could wake the wrong worker.
  std::condition_variable changed;
  bool ended = false;
  size_t waiting = 0;
};

HandOvers& Waits() {
  static HandOvers waits;
  return waits;
}

}  // namespace shelluiservices

namespace {

// Progress shown in a dialog; updates from other threads are queued to the
// GUI thread. On the GUI thread, a loop that polls it keeps the dialog alive:
// each update and each question for cancellation handles pending events.
class ShellProgress : public IProgress {
 public:
  explicit ShellProgress(const std::string& title) {
    // Capturing this is possible because RunOnGuiThread does not return while the work runs. If
    // the request is dropped, dialog_ stays null and the later calls find no dialog to change.
    CShellUiServices::RunOnGuiThread([this, title] {
      dialog_ = new QProgressDialog(QString::fromStdString(title), "Cancel", 0, 100, QApplication::activeWindow());
      dialog_->setObjectName("ProgressDialog");
      dialog_->setWindowTitle(QString::fromStdString(title));
      dialog_->setMinimumDuration(0);
      // Without these two settings the dialog would reset and hide itself as soon as the position
      // reached the maximum, though the caller may go on to another range or text.
      dialog_->setAutoClose(false);
      dialog_->setAutoReset(false);
      QObject::connect(dialog_, &QProgressDialog::canceled, [this] { cancelled_ = true; });
      // The loop that polls it lets events through: nothing but the dialog takes input meanwhile.
      dialog_->setWindowModality(Qt::ApplicationModal);
      dialog_->show();
    });
  }
  ~ShellProgress() override {
    // The QPointer turns null if the parent window has already deleted the dialog, and deleting
    // null does nothing.
    QPointer<QProgressDialog> dialog = dialog_;
    CShellUiServices::RunOnGuiThread([dialog] { delete dialog.data(); });
  }
  void SetRange(int lower, int upper) override {
    Update([lower, upper](QProgressDialog& d) { d.setRange(lower, upper); });
  }
  void SetPos(int pos) override {
    Update([pos](QProgressDialog& d) { d.setValue(pos); });
  }
  void SetText(const std::string& text) override {
    Update([text](QProgressDialog& d) { d.setLabelText(QString::fromStdString(text)); });
  }
  bool IsCancelled() const override {
    // Only the GUI thread may handle events and ask the dialog. A worker reads just the atomic
    // flag, which the canceled signal sets.
    if (CShellUiServices::IsGuiThread()) {
      QCoreApplication::processEvents();
      if (dialog_ && dialog_->wasCanceled()) cancelled_ = true;
    }
    return cancelled_.load();
  }

 private:
  void Update(std::function<void(QProgressDialog&)> change) {
    // The change captures a guarded pointer and not this: a queued update can run after the
    // progress object and its dialog have gone, and then finds null.
    QPointer<QProgressDialog> dialog = dialog_;
    auto apply = [dialog, change] {
      if (dialog) change(*dialog);
    };
    if (CShellUiServices::IsGuiThread()) {
      apply();
      QCoreApplication::processEvents();
    } else {
      vkui::InvokeQueued(qApp, apply);
    }
  }

  QPointer<QProgressDialog> dialog_;
  // Atomic because the GUI thread writes it while a worker reads it; mutable because the const
  // IsCancelled records the answer here.
  mutable std::atomic<bool> cancelled_{false};
};

}  // namespace

CShellUiServices::CShellUiServices() = default;
CShellUiServices::~CShellUiServices() = default;

bool CShellUiServices::IsGuiThread() {
  return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

void CShellUiServices::RunOnGuiThread(const std::function<void()>& work) {
  // Without an application there is no event loop to serve a queued call, so the work runs in the
  // calling thread.
  if (IsGuiThread() || !QCoreApplication::instance()) {
    work();
    return;
  }
  shelluiservices::HandOvers& waits = shelluiservices::Waits();
  // Shared with the queued call, which can still run after a dropped worker has returned from
  // here.
  auto handOver = std::make_shared<shelluiservices::HandOver>();
  {
    // The test and the count are under one lock, so a shutdown is either seen here or finds this
    // worker already counted, and the wait below then ends by itself.
    std::lock_guard<std::mutex> g(waits.lock);
    if (waits.ended) {
      CLogFile::GetInstance()->WriteLog(LOG_TYPE_INFO,
                                        "The program is closing: a worker's request to the window is dropped.");
      return;
    }
    ++waits.waiting;
  }
  // Not a blocking queued call: a GUI thread that quits without serving it
  // must be able to let the worker go.
  vkui::InvokeQueued(qApp, [handOver, &work, &waits] {
    {
      std::lock_guard<std::mutex> g(waits.lock);
      if (handOver->dropped) return;  // the worker has gone on: work refers to its stack
      handOver->started = true;
    }
    // The destructor reports the end, so the worker is released even if the work throws. It is
    // declared before the work is called and takes the lock only afterwards, so the lock is not
    // held while the work runs.
    struct Done {
      shelluiservices::HandOvers& waits;
      shelluiservices::HandOver& handOver;
      ~Done() {
        std::lock_guard<std::mutex> g(waits.lock);
        handOver.done = true;
        waits.changed.notify_all();
      }
    } done{waits, *handOver};
    work();
  });
  std::unique_lock<std::mutex> lock(waits.lock);
  // Work the GUI thread has begun is waited for: that thread is running it.
  waits.changed.wait(lock, [&] { return handOver->done || (waits.ended && !handOver->started); });
  --waits.waiting;
  // The wait returns with the lock held, so the queued call cannot start between this test and the
  // mark. Either it has started and the worker waited for done, or it will see dropped and leave
  // the work alone.
  if (!handOver->done) {
    handOver->dropped = true;
    // Logging needs none of the guarded state, so other hand-overs are not held up by it.
    lock.unlock();
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_INFO,
                                      "The program is closing: a worker's request to the window is dropped.");
  }
}

void CShellUiServices::EndHandOvers() {
  shelluiservices::HandOvers& waits = shelluiservices::Waits();
  std::lock_guard<std::mutex> g(waits.lock);
  // Set before the notification and under the lock, so each woken worker sees it when it tests its
  // condition again.
  waits.ended = true;
  waits.changed.notify_all();
}

void CShellUiServices::ResumeHandOvers() {
  shelluiservices::HandOvers& waits = shelluiservices::Waits();
  std::lock_guard<std::mutex> g(waits.lock);
  waits.ended = false;
}

size_t CShellUiServices::GetWaitingHandOverCount() {
  shelluiservices::HandOvers& waits = shelluiservices::Waits();
  std::lock_guard<std::mutex> g(waits.lock);
  return waits.waiting;
}

QString CShellUiServices::ToQtFilter(const std::string& filter) {
  return vkui::QtNameFilters(QString::fromStdString(filter));
}

int CShellUiServices::MessageBox(const std::string& text, const std::string& caption, unsigned type) {
  // This answer stands if the request is dropped at shutdown.
  int answer = IDCANCEL;
  RunOnGuiThread([&] {
    // A box opened inside another box's event loop would lie on top of it:
    // the user would read what came later first. A box that only informs
    // waits its turn; a question cannot, its caller needs the answer.
    shelluiservices::HeldBoxes& held = shelluiservices::Held();
    // A waiting queue also holds back a new box, even when no box is open at the moment, to keep
    // the order. With A open, B and then C are queued; when A closes, B is shown and then C.
    if ((type & shelluiservices::kButtonMask) == MB_OK && (!held.boxes.empty() || OpenBox())) {
      held.boxes.push_back({text, caption, type});
      ShowHeldBoxes();
      answer = IDOK;
      return;
    }
    answer = ShowBox(text, caption, type);
  });
  return answer;
}

size_t CShellUiServices::GetHeldBoxCount() { return shelluiservices::Held().boxes.size(); }

// Only visible top-level boxes count, so one that was built but not shown, or is already hidden,
// holds nothing back. Other kinds of dialog are not considered.
QMessageBox* CShellUiServices::OpenBox() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) return box;
  return nullptr;
}

int CShellUiServices::ShowBox(const std::string& text, const std::string& caption, unsigned type) {
  return vkui::Modal().MessageBox(QApplication::activeWindow(), QString::fromStdString(text),
                                  QString::fromStdString(caption), type);
}

void CShellUiServices::ShowHeldBoxes() {
  shelluiservices::HeldBoxes& held = shelluiservices::Held();
  // Boxes held while a held box is shown follow it from this loop.
  if (held.showing) return;
  while (!held.boxes.empty()) {
    // Tested again on each pass, since another box may have opened while the last held one was
    // shown.
    if (QMessageBox* open = OpenBox()) {
      ShowHeldBoxesAfter(open);
      return;
    }
    // Copied and removed before it is shown: the box runs an event loop in which more boxes can be
    // added to the queue.
    const shelluiservices::HeldBox box = held.boxes.front();
    held.boxes.pop_front();
    held.showing = true;
    ShowBox(box.text, box.caption, box.type);
    held.showing = false;
  }
}

void CShellUiServices::ShowHeldBoxesAfter(QMessageBox* open) {
  // Once the open box's own event loop has ended.
  const auto next = [] { vkui::InvokeQueued(qApp, &CShellUiServices::ShowHeldBoxes); };
  // Both signals are needed, as a box can be deleted without finishing. If both arrive, or several
  // held boxes were connected to the same open one, the extra calls find the queue empty or a held
  // box showing and return.
  QObject::connect(open, &QDialog::finished, qApp, next);
  QObject::connect(open, &QObject::destroyed, qApp, next);
}

int CShellUiServices::YesNoPrompt(const std::string& question, const std::string& caption) {
  int answer = IDNO;
  RunOnGuiThread([&] {
    CDlgYesNoPrompt dialog(QApplication::activeWindow());
    dialog.m_strQuestion = question;
    dialog.m_strCaption = caption;
    // Anything but Yes, such as closing the dialog, counts as No.
    answer = dialog.DoModal() == IDYES ? IDYES : IDNO;
  });
  return answer;
}

bool CShellUiServices::SelectSerialPort(const std::vector<uint32_t>& ports, std::string& chosen) {
  bool picked = false;
  RunOnGuiThread([&] {
    CDlgSelectSerialPort dialog(ports, QApplication::activeWindow());
    picked = dialog.DoModal() == IDOK;
    // The caller's text is changed only on OK, so a cancelled choice leaves it as it was.
    if (picked) chosen = dialog.m_strSelectedPort;
  });
  return picked;
}

bool CShellUiServices::SelectConfigController(int32_t entityClass, int version, std::shared_ptr<CVkDevice>& chosen) {
  bool picked = false;
  RunOnGuiThread([&] {
    CVkDlgDownloadCfgSelDev dialog(QApplication::activeWindow());
    dialog.m_nKind = entityClass;
    dialog.m_nConfigVersion = version;
    // OK without a selected device counts as nothing picked, so a true result comes with a device.
    picked = dialog.DoModal() == IDOK && dialog.m_pDevice;
    if (picked) chosen = dialog.m_pDevice;
  });
  return picked;
}

std::unique_ptr<IDownloadDialog> CShellUiServices::CreateDownloadDialog() {
  std::unique_ptr<IDownloadDialog> dialog;
  // Widgets must be created on the GUI thread. The pointer stays null if the request is dropped,
  // so a caller on a worker thread must be ready for that.
  RunOnGuiThread([&] { dialog = std::make_unique<CVkDlgDownloadDnSoftware>(QApplication::activeWindow()); });
  return dialog;
}

std::unique_ptr<QFileDialog> CShellUiServices::MakeFileDialog(bool open, const std::string& title,
                                                              const std::string& initialPath, const QString& filters) {
  const QFileDialog::AcceptMode mode = open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave;
  auto dialog = std::make_unique<QFileDialog>(QApplication::activeWindow(), QString::fromStdString(title));
  dialog->setAcceptMode(mode);
  // Opening demands a file that exists; saving must also accept a new name.
  dialog->setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  dialog->setNameFilters(filters.split(";;", Qt::SkipEmptyParts));
  dialog->setViewMode(QFileDialog::Detail);
  // A directory is simply entered. For a file such as /data/a.cfg the dialog enters /data if it
  // exists and preselects a.cfg; if /data is missing, only the name is filled in.
  if (!initialPath.empty()) {
    const QFileInfo file(QString::fromStdString(initialPath));
    if (file.isDir()) {
      dialog->setDirectory(file.absoluteFilePath());
    } else {
      if (file.dir().exists()) dialog->setDirectory(file.absolutePath());
      dialog->selectFile(file.fileName());
    }
  }
  shellui::FitFileDialogColumns(*dialog);
  return dialog;
}

namespace {
// The chosen path; empty when cancelled.
QString RunFileDialog(QFileDialog::AcceptMode mode, const std::string& title, const std::string& initialPath,
                      const QString& filters, QString* selectedFilter) {
  std::unique_ptr<QFileDialog> dialog =
      CShellUiServices::MakeFileDialog(mode == QFileDialog::AcceptOpen, title, initialPath, filters);
  int result = 0;
  {
    // The scope covers just the dialog's own event loop and ends before the result is read.
    vkui::ModalLoopScope loop(*dialog);
    result = dialog->exec();
  }
  if (result != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return QString();
  if (selectedFilter) *selectedFilter = dialog->selectedNameFilter();
  return dialog->selectedFiles().first();
}
}  // namespace

bool CShellUiServices::OpenFileDialog(const std::string& title, const std::string& filter,
                                      const std::string& initialPath, std::string& chosen) {
  QString path;
  RunOnGuiThread(
      [&] { path = RunFileDialog(QFileDialog::AcceptOpen, title, initialPath, ToQtFilter(filter), nullptr); });
  // Cancelled and dropped requests both leave the path empty, and the caller's chosen is then not
  // touched.
  if (path.isEmpty()) return false;
  chosen = path.toStdString();
  return true;
}

bool CShellUiServices::SaveFileDialog(const std::string& title, const std::string& filter,
                                      const std::string& initialPath, std::string& chosen) {
  QString path;
  RunOnGuiThread(
      [&] { path = RunFileDialog(QFileDialog::AcceptSave, title, initialPath, ToQtFilter(filter), nullptr); });
  if (path.isEmpty()) return false;
  chosen = path.toStdString();
  return true;
}

bool CShellUiServices::SaveFileDialogWithFilter(const std::string& title, const std::string& filter,
                                                const std::string& initialPath, std::string& chosen, int& filterIndex) {
  QString path;
  const QString filters = ToQtFilter(filter);
  QString selected;
  RunOnGuiThread([&] { path = RunFileDialog(QFileDialog::AcceptSave, title, initialPath, filters, &selected); });
  if (path.isEmpty()) return false;
  // The index counts from 1 in the order of the filter list: the second of two filters is found at
  // 1 and returned as 2. A selection that is not in the list gives -1 and falls back to 1.
  const int index = filters.split(";;").indexOf(selected);
  filterIndex = index < 0 ? 1 : index + 1;
  chosen = path.toStdString();
  return true;
}

std::unique_ptr<IProgress> CShellUiServices::BeginProgress(const std::string& title) {
  // The progress object may be created and used on a worker thread, as it carries its own dialog
  // calls to the GUI thread.
  return std::make_unique<ShellProgress>(title);
}
