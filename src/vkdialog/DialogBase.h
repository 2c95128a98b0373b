#pragma once
// What every dialog needs of the Windows dialog machinery, once for all:
// controls found by id, sizes in dialog units, the command dispatch (IDOK,
// IDCANCEL and the controls' ids), Enter and Escape as the standard dialog
// translates them, modal runs and message boxes through the seam, timers by
// id, the message layer's target with the grid notifications, the list
// controls' notifications, and the focus leaving an edit or a combo box.
#include <QDialog>
#include <map>

#include "vkdialog/ListCtrl.h"
#include "vkdialog/ModalSeam.h"
#include "vkdialog/MyCugNotify.h"
#include "vkdialog/PreTranslate.h"
#include "vkdialog/QtMessageTarget.h"

class QTimer;

namespace vkui {

// The faces the templates and pages were laid out in ("Tahoma", "MS Shell
// Dlg"), where the system lacks them, stand for a face of their widths
// rather than whatever the font configuration picks. Idempotent; dialogs
// and the program's control font install it before they choose a font.
void InstallFontSubstitutes();

// Control ids of the dialog templates, kept on the widgets.
void SetCtrlId(QWidget* control, int id);
// The control's id, -1 when it has none.
int CtrlId(const QWidget* control);
// The first widget below root (in creation order) carrying the id, or null.
QWidget* FindControl(const QWidget* root, int id);

// The Windows window class a control stands for ("Edit", "Button", "Static",
// "ComboBox", "ListBox", "SysListView32", ...); grids count as "Static".
QString WindowClassName(const QWidget* control);

// Message number of notifications from controls to their parent.
inline constexpr uint32_t WM_NOTIFY = 0x004E;
inline constexpr uint32_t WM_COMMAND = 0x0111;

// Notification codes of WM_COMMAND (its high word) from edits and combo boxes.
inline constexpr int EN_KILLFOCUS = 0x0200;
inline constexpr int CBN_KILLFOCUS = 4;

// The templates' digits-only edit style: the edit takes digits only, typed
// or pasted (a paste with anything else is refused whole). Code may still
// put any text in.
void SetDigitsOnly(QWidget* edit);
bool IsDigitsOnly(const QWidget* edit);
// The most characters an edit takes (single- or multi-line).
void LimitText(QWidget* edit, int chars);

class DialogBase : public QDialog,
                   public QtMessageTarget,
                   public PreTranslateHandler,
                   public MyCugNotifyReceiver,
                   public ListNotifyReceiver {
  Q_OBJECT

 public:
  DialogBase(unsigned templateId, QWidget* parent = nullptr);
  ~DialogBase() override;

  unsigned TemplateId() const { return templateId_; }

  QWidget* findControl(int id) const { return FindControl(this, id); }
  template <class T>
  T* findControl(int id) const {
    return qobject_cast<T*>(FindControl(this, id));
  }

  // Dialog units of the dialog's font (8 points) to pixels.
  int DluToPixelsX(int dlu) const;
  int DluToPixelsY(int dlu) const;
  QRect MapDialogRect(const QRect& dlu) const;
  QSize MapDialogSize(const QSize& dlu) const;

  // Runs the dialog modally through the seam; returns IDOK, IDCANCEL or the
  // code given to EndDialog.
  int DoModal();
  void EndDialog(int result);

  // Fires a command as its control would (WM_COMMAND); hosts and tests use it.
  void FireCommand(int id) { OnCommand(id); }

  // Shows a box through the seam; caption empty = the application's name.
  int MessageBox(const QString& text, const QString& caption = QString(), unsigned type = MB_OK);

  // One QTimer per id; OnTimer(id) on each expiry.
  void SetTimer(int id, int intervalMs);
  void KillTimer(int id);

  // The controls carrying an id that belong to this dialog, not to a dialog
  // embedded in it, in creation order.
  QList<QWidget*> OwnControls() const;

  // Connects every button carrying a control id to OnCommand; runs on the
  // first show, and again for buttons added later.
  void WireCommandButtons();

  // The message layer's target: grid notifications go to OnGridNotify,
  // everything else to OnMessage.
  platform::LRESULT HandleMessage(platform::Message& m) override;

  platform::LRESULT OnGridNotify(MyCugNotify& notify) override;
  // List controls' notifications; 0 (allow) by default.
  platform::LRESULT OnListNotify(NMLISTVIEW& notify) override;
  bool PreTranslateMessage(QKeyEvent* key) override;

 protected:
  // Command dispatch by id; the bases map IDOK and IDCANCEL. True when handled.
  virtual bool OnCommand(int id);
  virtual void OnOK();
  virtual void OnCancel();
  // The window's own messages (registered and numbered); 0 by default.
  virtual platform::LRESULT OnMessage(platform::Message& m);
  virtual void OnTimer(int id);
  // A control's notification by id: EN_KILLFOCUS when an edit of this
  // dialog lost the focus, CBN_KILLFOCUS when a combo box did (opening and
  // closing its list keeps the focus in it); also WM_COMMAND with one of
  // these codes.
  // Nothing by default.
  virtual void OnCtrlNotify(int id, int code);

  // Enter and Escape as the standard dialog translation handles them.
  void keyPressEvent(QKeyEvent* e) override;
  void showEvent(QShowEvent* e) override;

 public slots:
  // QDialog's closing paths become the commands IDOK and IDCANCEL.
  void accept() override;
  void reject() override;

 private:
  void OnFocusChanged(QWidget* old, QWidget* now);

  unsigned templateId_;
  std::map<int, QTimer*> timers_;
  QMetaObject::Connection focusConnection_;
};

}  // namespace vkui
