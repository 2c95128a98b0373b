#pragma once
// Every message box, modal dialog and pop-up menu a dialog opens goes through
// one seam: the program shows them with Qt, tests install a recorder that
// answers them (ModalRecorder.h).
#include <QPoint>
#include <QString>
#include <functional>
#include <vector>

// Message-box buttons, icons and answers (the values every dialog uses).
#include "platform/DialogResults.h"

class QDialog;
class QWidget;

namespace vkui {

// One item of a pop-up menu; id -1 or an empty text is a separator.
struct MenuItem {
  int id = -1;
  QString text;
  bool enabled = true;  // false: shown greyed
  bool IsSeparator() const { return id == -1 || text.isEmpty(); }
};

// What a file dialog asks. The filter is in the templates' form, pairs of a
// description and its patterns ending in "||" ("Bitmap Files(*.bmp)|*.bmp|All
// Files(*.*)|*.*||").
struct FileChoice {
  QString title;  // empty: the dialog's own ("Open", "Save As")
  QString filter;
  QString defaultExtension;  // without the dot, added to a name typed without one
  QString startFolder;
  QString fileName;          // suggested name, empty for none
  bool askOverwrite = true;  // save: asks before an existing file is replaced
};

// A filter in the templates' form as Qt's name filters ("Text (*.txt);;All
// Files (*.*)"); a description that names no pattern gets its patterns
// appended.
QString QtNameFilters(const QString& filter);

class ModalSeam {
 public:
  virtual ~ModalSeam() = default;
  // Shows a box with the MB_* type; returns IDOK, IDCANCEL, IDYES or IDNO.
  virtual int MessageBox(QWidget* parent, const QString& text, const QString& caption, unsigned type) = 0;
  // Runs the dialog modally; returns the code it ended with (IDOK, IDCANCEL...).
  virtual int RunModal(QDialog& dialog) = 0;
  // Shows a pop-up menu; returns the chosen item's id, 0 when none was chosen.
  virtual int TrackPopupMenu(QWidget* parent, const std::vector<MenuItem>& items, const QPoint& globalPos) = 0;
  // File dialogs: the chosen path, empty when cancelled.
  virtual QString ChooseOpenFile(QWidget* parent, const FileChoice& choice) = 0;
  virtual QString ChooseSaveFile(QWidget* parent, const FileChoice& choice) = 0;
};

// The real thing: QMessageBox, QDialog::exec and QMenu.
class QtModalSeam : public ModalSeam {
 public:
  int MessageBox(QWidget* parent, const QString& text, const QString& caption, unsigned type) override;
  int RunModal(QDialog& dialog) override;
  int TrackPopupMenu(QWidget* parent, const std::vector<MenuItem>& items, const QPoint& globalPos) override;
  QString ChooseOpenFile(QWidget* parent, const FileChoice& choice) override;
  QString ChooseSaveFile(QWidget* parent, const FileChoice& choice) override;
};

// The seam in force (Qt until another is installed).
ModalSeam& Modal();
// Installs a seam (not owned); null restores the Qt one.
void SetModalSeam(ModalSeam* seam);

// The answer a box gives when the user just confirms its default button.
int DefaultAnswer(unsigned type);
// The answer of a box closed without a button (Escape): No, Cancel, or OK
// for a box that has only OK.
int EscapeAnswer(unsigned type);

// The program is ending with nobody to answer (a signal while it starts): every
// box open now closes with its default answer, every modal dialog and menu as
// cancelled, and the Qt seam answers so at once those asked for later, without
// showing them. Window thread only.
void EndModals();
// The Qt seam shows its boxes again (the program goes on after all).
void ResumeModals();
bool ModalsEnded();

// The program is ending on a signal, whose handler may run inside a box's
// loop while a worker waits for that box: the box, dialog or menu whose
// loop runs innermost is ended first (a box with its escape answer, a
// dialog as cancelled), and the next only once that loop has returned,
// until none runs; then `then` runs, from the loop below them all. From the
// call on, boxes, dialogs and menus asked for are answered at once without
// being shown, as after EndModals, a box with its escape answer. One that will not end leaves `then` to
// run inside its loop. Window thread only.
void EndModalsThen(std::function<void()> then);
// Whether a box, dialog or menu of the seam's (or a ModalLoopScope) runs.
bool ModalLoopRuns();

// Marks the modal loop of a widget that a caller runs itself (exec) rather
// than through the seam, so that EndModalsThen ends it in its turn.
class ModalLoopScope {
 public:
  explicit ModalLoopScope(QWidget& widget);
  ~ModalLoopScope();
  ModalLoopScope(const ModalLoopScope&) = delete;
  ModalLoopScope& operator=(const ModalLoopScope&) = delete;

 private:
  QWidget* widget_;
};

// Shortcuts through the seam for code that is not a dialog.
int MessageBox(QWidget* parent, const QString& text, const QString& caption = QString(), unsigned type = MB_OK);
int AfxMessageBox(const QString& text, unsigned type = MB_OK);

}  // namespace vkui
