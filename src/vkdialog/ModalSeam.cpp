/*
 * Shows boxes, dialogs, menus and file choosers with Qt and can end them from outside their loops.
 * Requests go to the installed seam, or to the static Qt one when none is installed. The Qt seam
 * answers at once when the ended flag is set; otherwise it holds a ModalLoopScope around exec,
 * which puts the widget on a stack of running loops. EndModalsThen closes the top of that stack,
 * and each scope's destructor queues the next step, until the stack is empty and the stored
 * function runs.
 */
#include "vkdialog/ModalSeam.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <atomic>
#include <map>
#include <utility>
#include <vector>

#include "vkdialog/ThreadHandover.h"

namespace vkui {

namespace {

QtModalSeam& QtSeam() {
  static QtModalSeam seam;
  return seam;
}

ModalSeam*& Installed() {
  static ModalSeam* seam = nullptr;
  return seam;
}

// A box type packs its button set in the lowest four bits and its icon in the next four: 0x34
// splits into 4 for the buttons and 0x30 for the icon.
constexpr unsigned kButtonMask = 0xF;
constexpr unsigned kIconMask = 0xF0;

std::atomic<bool>& Ended() {
  static std::atomic<bool> ended{false};
  return ended;
}
// Ended by a signal: what is asked for takes its escape answer.
std::atomic<bool>& Escaping() {
  static std::atomic<bool> escaping{false};
  return escaping;
}

// The modal loops that run, innermost last, and what runs once they are
// ended (window thread only).
std::vector<QPointer<QWidget>>& Loops() {
  static std::vector<QPointer<QWidget>> loops;
  return loops;
}
std::function<void()>& AfterLoops() {
  static std::function<void()> after;
  return after;
}
// Dynamic property that marks a widget already asked to end, so that it is not asked twice.
constexpr const char* kEnding = "vkModalEnding";

void EndWidget(QWidget& w) {
  if (auto* box = qobject_cast<QMessageBox*>(&w)) {
    // The escape answer: a question is not taken as a yes.
    box->close();
    // QMessageBox ignores close() when it has no button it can take for Escape; clicking the
    // default button then ends its loop.
    if (box->isVisible() && box->defaultButton()) box->defaultButton()->click();
  } else if (auto* dialog = qobject_cast<QDialog*>(&w)) {
    dialog->reject();
  } else {
    w.close();
  }
}

void ContinueEnding() {
  // Several scope ends may each queue a call; those that arrive after the function has run find
  // none and do nothing.
  if (!AfterLoops()) return;
  std::vector<QPointer<QWidget>>& loops = Loops();
  if (!loops.empty()) {
    QWidget* top = loops.back();
    // Gone or asked already: its loop is returning, and its scope's end
    // comes back here.
    if (!top || top->property(kEnding).toBool()) return;
    // Marked before the widget is ended, because closing it can run code that comes back here.
    top->setProperty(kEnding, true);
    QPointer<QWidget> ended = top;
    EndWidget(*top);
    // Once it is hidden or deleted, its exec returns and its scope queues the next step. Only a
    // widget that refused to close falls through.
    if (!ended || !ended->isVisible()) return;
  }
  std::function<void()> then;
  // Swapped out before the call, so the function runs once and may itself store a new one through
  // EndModalsThen.
  then.swap(AfterLoops());
  if (then) then();
}

}  // namespace

ModalLoopScope::ModalLoopScope(QWidget& widget) : widget_(&widget) { Loops().emplace_back(&widget); }

ModalLoopScope::~ModalLoopScope() {
  std::vector<QPointer<QWidget>>& loops = Loops();
  // Searched from the innermost end, as loops return in that order. Each scope removes one entry,
  // which keeps the stack as deep as the loops still running.
  for (auto it = loops.end(); it != loops.begin();) {
    --it;
    // A widget deleted inside its loop leaves a null entry where it was.
    if (it->data() == widget_ || it->isNull()) {
      loops.erase(it);
      break;
    }
  }
  // From the loop below, once this one has returned.
  if (AfterLoops()) InvokeQueued(qApp, &ContinueEnding);
}

void EndModalsThen(std::function<void()> then) {
  // Both flags are set before anything closes, so code that reacts to the closing by asking for
  // another box gets an answer instead of a new loop. Escaping comes first: a thread that sees
  // Ended set also sees which answer applies. A second call replaces a function that has not run
  // yet.
  Escaping() = true;
  Ended() = true;
  AfterLoops() = std::move(then);
  ContinueEnding();
}

bool ModalLoopRuns() { return !Loops().empty(); }

ModalSeam& Modal() { return Installed() ? *Installed() : QtSeam(); }

void SetModalSeam(ModalSeam* seam) { Installed() = seam; }

int DefaultAnswer(unsigned type) {
  // Picks the second button of the set: MB_YESNOCANCEL with MB_DEFBUTTON2 gives IDNO, without it
  // IDYES. A box with only OK ignores the flag.
  const bool second = (type & MB_DEFBUTTON2) != 0;
  switch (type & kButtonMask) {
    case MB_OKCANCEL:
      return second ? IDCANCEL : IDOK;
    case MB_YESNO:
    case MB_YESNOCANCEL:
      return second ? IDNO : IDYES;
    default:
      return IDOK;
  }
}

int EscapeAnswer(unsigned type) {
  switch (type & kButtonMask) {
    case MB_YESNO:
      return IDNO;
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
      return IDCANCEL;
    default:
      return IDOK;
  }
}

void EndModals() {
  // Later boxes take their default answer, not the escape answer that EndModalsThen gives them.
  Escaping() = false;
  Ended() = true;
  // Collected first, as guarded pointers, because ending one window can hide or delete others;
  // each is checked again before its turn.
  std::vector<QPointer<QWidget>> open;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) open.emplace_back(w);
  for (const QPointer<QWidget>& w : open) {
    if (!w || !w->isVisible()) continue;
    if (auto* box = qobject_cast<QMessageBox*>(w.data())) {
      // Its default button gives the answer the box returns; a box without
      // one closes as by Escape.
      if (QPushButton* button = box->defaultButton())
        button->click();
      else
        box->close();
    } else if (auto* dialog = qobject_cast<QDialog*>(w.data()); dialog && dialog->isModal()) {
      // Dialogs that are not modal stay open.
      dialog->reject();
    }
  }
  while (QWidget* popup = QApplication::activePopupWidget()) {
    popup->close();
    if (QApplication::activePopupWidget() == popup) break;  // refused: nothing more to do
  }
}

void ResumeModals() {
  Ended() = false;
  Escaping() = false;
}

bool ModalsEnded() { return Ended().load(); }

int QtModalSeam::MessageBox(QWidget* parent, const QString& text, const QString& caption, unsigned type) {
  if (ModalsEnded()) return Escaping() ? EscapeAnswer(type) : DefaultAnswer(type);
  QMessageBox box(parent);
  box.setText(text);
  box.setWindowTitle(caption.isEmpty() ? QApplication::applicationDisplayName() : caption);
  switch (type & kIconMask) {
    case MB_ICONERROR:
      box.setIcon(QMessageBox::Critical);
      break;
    case MB_ICONQUESTION:
      box.setIcon(QMessageBox::Question);
      break;
    case MB_ICONWARNING:
      box.setIcon(QMessageBox::Warning);
      break;
    case MB_ICONINFORMATION:
      box.setIcon(QMessageBox::Information);
      break;
    default:
      break;
  }
  std::map<QAbstractButton*, int> answers;
  std::map<QPushButton*, int> pushes;
  auto add = [&](QMessageBox::StandardButton b, int answer) {
    QPushButton* button = box.addButton(b);
    answers[button] = answer;
    pushes[button] = answer;
  };
  switch (type & kButtonMask) {
    case MB_OKCANCEL:
      add(QMessageBox::Ok, IDOK);
      add(QMessageBox::Cancel, IDCANCEL);
      break;
    case MB_YESNO:
      add(QMessageBox::Yes, IDYES);
      add(QMessageBox::No, IDNO);
      break;
    case MB_YESNOCANCEL:
      add(QMessageBox::Yes, IDYES);
      add(QMessageBox::No, IDNO);
      add(QMessageBox::Cancel, IDCANCEL);
      break;
    default:
      add(QMessageBox::Ok, IDOK);
      break;
  }
  // The button shown as default is the one whose answer DefaultAnswer gives, so confirming the box
  // and ending it through EndModals yield the same code.
  const int def = DefaultAnswer(type);
  for (auto& [button, answer] : pushes)
    if (answer == def) box.setDefaultButton(button);
  {
    ModalLoopScope loop(box);
    box.exec();
  }
  auto it = answers.find(box.clickedButton());
  if (it != answers.end()) return it->second;
  // Closed without a button: the box's escape answer.
  return EscapeAnswer(type);
}

int QtModalSeam::RunModal(QDialog& dialog) {
  if (ModalsEnded()) return IDCANCEL;
  // Rejected is 0 in Qt, so reject() and done(0) both come out as IDCANCEL, while done(5) returns
  // 5.
  int result = 0;
  {
    ModalLoopScope loop(dialog);
    result = dialog.exec();
  }
  // A dialog closed by other means than its own end code counts as cancelled.
  return result == QDialog::Rejected ? IDCANCEL : result;
}

int QtModalSeam::TrackPopupMenu(QWidget* parent, const std::vector<MenuItem>& items, const QPoint& globalPos) {
  if (ModalsEnded()) return 0;
  QMenu menu(parent);
  std::map<QAction*, int> ids;
  for (const MenuItem& item : items) {
    if (item.IsSeparator()) {
      menu.addSeparator();
    } else {
      QAction* action = menu.addAction(item.text);
      action->setEnabled(item.enabled);
      ids[action] = item.id;
    }
  }
  // Stays null when the menu is dismissed; null is not in the map, so the answer is 0. An item
  // must therefore not use 0 as its own id.
  QAction* chosen = nullptr;
  {
    ModalLoopScope loop(menu);
    chosen = menu.exec(globalPos);
  }
  auto it = ids.find(chosen);
  return it == ids.end() ? 0 : it->second;
}

QString QtNameFilters(const QString& filter) {
  // "Text|*.txt;*.log||" splits into "Text", "*.txt;*.log" and two empty parts. The first pair
  // becomes "Text (*.txt *.log)"; the empty pair is skipped.
  const QStringList parts = filter.split('|');
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString description = parts[i];
    const QString patterns = parts[i + 1];
    if (description.isEmpty()) continue;
    // Qt reads the patterns from the parentheses, so a description that already has some must name
    // its patterns there; the separate pattern part is then dropped.
    if (!description.contains('(')) description += " (" + QString(patterns).replace(';', ' ') + ")";
    out << description;
  }
  return out.join(";;");
}

namespace {

QString RunQtFileDialog(QWidget* parent, const FileChoice& choice, bool open) {
  if (ModalsEnded()) return QString();
  QFileDialog dialog(parent, choice.title);
  dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  dialog.setNameFilters(QtNameFilters(choice.filter).split(";;", Qt::SkipEmptyParts));
  dialog.setDefaultSuffix(choice.defaultExtension);
  dialog.setViewMode(QFileDialog::Detail);
  if (!open && !choice.askOverwrite) dialog.setOption(QFileDialog::DontConfirmOverwrite);
  // A folder that does not exist is passed over and Qt's own starting directory stays.
  if (!choice.startFolder.isEmpty() && QDir(choice.startFolder).exists()) dialog.setDirectory(choice.startFolder);
  // Comes after the folder, because a suggested name with an absolute path moves the dialog to
  // that path's folder.
  if (!choice.fileName.isEmpty()) dialog.selectFile(choice.fileName);
  int result = 0;
  {
    ModalLoopScope loop(dialog);
    result = dialog.exec();
  }
  if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().first();
}

}  // namespace

QString QtModalSeam::ChooseOpenFile(QWidget* parent, const FileChoice& choice) {
  return RunQtFileDialog(parent, choice, true);
}

QString QtModalSeam::ChooseSaveFile(QWidget* parent, const FileChoice& choice) {
  return RunQtFileDialog(parent, choice, false);
}

int MessageBox(QWidget* parent, const QString& text, const QString& caption, unsigned type) {
  return Modal().MessageBox(parent, text, caption, type);
}

// The empty caption makes the Qt seam use the application's display name as the title.
int AfxMessageBox(const QString& text, unsigned type) { return Modal().MessageBox(nullptr, text, QString(), type); }

}  // namespace vkui
