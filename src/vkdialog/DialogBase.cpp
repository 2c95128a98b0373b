/*
 * Gives Qt dialogs a Windows-style command flow. Button clicks, Enter, Escape, QDialog's accept
 * and reject, and WM_COMMAND messages all converge on OnCommand, which passes IDOK and IDCANCEL to
 * OnOK and OnCancel, and these end the dialog through EndDialog. Control ids live as dynamic
 * properties on the widgets, and lookup, wiring and focus notifications all depend on them.
 * Dialogs can be nested, so wiring and focus handling first check that a control's nearest
 * enclosing dialog is this one.
 */
#include "vkdialog/DialogBase.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QStringList>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>

namespace vkui {

namespace {
const char* const kCtrlId = "ctrlId";
const char* const kWired = "vkCommandWired";
const char* const kDigitsOnly = "vkDigitsOnly";
const char* const kTextLimit = "vkTextLimit";

// The control a focus widget belongs to: itself or its nearest ancestor
// with an id (a combo box's line edit and list, a text edit's viewport),
// crossing pop-up windows.
QWidget* ControlOf(QWidget* w) {
  for (; w; w = w->parentWidget()) {
    // The walk ends at the dialog even if that carries an id itself, so focus on bare dialog space
    // belongs to no control.
    if (qobject_cast<DialogBase*>(w)) return nullptr;
    if (CtrlId(w) >= 0) return w;
  }
  return nullptr;
}

// The dialog a control belongs to.
DialogBase* OwnerDialog(QWidget* w) {
  // Starts at the parent, so a dialog passed in yields the one around it, not itself.
  for (w = w ? w->parentWidget() : nullptr; w; w = w->parentWidget())
    if (auto* d = qobject_cast<DialogBase*>(w)) return d;
  return nullptr;
}
}  // namespace

void SetDigitsOnly(QWidget* edit) {
  auto* line = qobject_cast<QLineEdit*>(edit);
  if (!line) return;
  // The pattern also matches empty text, so the field can be cleared. The edit owns the validator.
  line->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), line));
  line->setProperty(kDigitsOnly, true);
}

bool IsDigitsOnly(const QWidget* edit) { return edit && edit->property(kDigitsOnly).toBool(); }

void LimitText(QWidget* edit, int chars) {
  if (auto* line = qobject_cast<QLineEdit*>(edit)) {
    line->setMaxLength(chars);
    return;
  }
  auto* text = qobject_cast<QPlainTextEdit*>(edit);
  if (!text) return;
  // The property holds the limit and also marks the handler as connected. A later call only
  // changes the number, which the handler reads afresh on each change.
  const bool connected = text->property(kTextLimit).isValid();
  text->setProperty(kTextLimit, chars);
  if (connected) return;
  QObject::connect(text, &QPlainTextEdit::textChanged, text, [text] {
    const int limit = text->property(kTextLimit).toInt();
    const QString current = text->toPlainText();
    if (current.size() <= limit) return;
    QTextCursor cursor = text->textCursor();
    // setPlainText resets the cursor, so its place is saved first and capped to the shortened
    // text. With a limit of 10 and 13 characters pasted, a cursor at 13 returns to 10.
    const int position = std::min(cursor.position(), limit);
    // Without the block, setPlainText would emit textChanged and enter this handler again.
    const QSignalBlocker block(text);
    text->setPlainText(current.left(limit));
    cursor = text->textCursor();
    cursor.setPosition(position);
    text->setTextCursor(cursor);
  });
}

void SetCtrlId(QWidget* control, int id) {
  if (control) control->setProperty(kCtrlId, id);
}

int CtrlId(const QWidget* control) {
  if (!control) return -1;
  const QVariant v = control->property(kCtrlId);
  bool ok = false;
  const int id = v.toInt(&ok);
  // Zero is a valid id. Callers test for a negative result to recognise a widget without one.
  return v.isValid() && ok ? id : -1;
}

QWidget* FindControl(const QWidget* root, int id) {
  // Widgets without an id report -1, so a search for -1 would otherwise match the first of them.
  if (!root || id < 0) return nullptr;
  // The search is recursive and does not stop at embedded dialogs, unlike OwnControls, so an id
  // used in both can resolve to the inner control.
  const auto children = root->findChildren<QWidget*>();
  for (QWidget* w : children)
    if (CtrlId(w) == id) return w;
  return nullptr;
}

QString WindowClassName(const QWidget* w) {
  if (!w) return QString();
  // Grids are attached to static placeholders and keep their class.
  if (w->inherits("vkgrid::GridCtrl")) return QStringLiteral("Static");
  if (qobject_cast<const QLabel*>(w)) return QStringLiteral("Static");
  // Spin boxes count as edits too, so they also get EN_KILLFOCUS when they lose the focus.
  if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
      qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w))
    return QStringLiteral("Edit");
  if (qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QGroupBox*>(w)) return QStringLiteral("Button");
  if (qobject_cast<const QComboBox*>(w)) return QStringLiteral("ComboBox");
  if (qobject_cast<const QTableView*>(w) || qobject_cast<const QTreeView*>(w)) return QStringLiteral("SysListView32");
  if (qobject_cast<const QListView*>(w)) return QStringLiteral("ListBox");
  if (qobject_cast<const QTabWidget*>(w) || qobject_cast<const QTabBar*>(w)) return QStringLiteral("SysTabControl32");
  if (qobject_cast<const QScrollBar*>(w)) return QStringLiteral("ScrollBar");
  if (qobject_cast<const QSlider*>(w)) return QStringLiteral("msctls_trackbar32");
  if (qobject_cast<const QProgressBar*>(w)) return QStringLiteral("msctls_progress32");
  if (qobject_cast<const QDialog*>(w)) return QStringLiteral("#32770");
  return QString::fromLatin1(w->metaObject()->className());
}

void InstallFontSubstitutes() {
  // Arial's widths are Tahoma's within a few percent, and Liberation Sans and
  // Arimo carry them; the usual fallback face is a tenth wider, enough to cut
  // labels sized for Tahoma.
  static const bool installed = [] {
    const QStringList faces{QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("Arial"),
                            QStringLiteral("Nimbus Sans")};
    for (const char* family : {"Tahoma", "MS Shell Dlg", "MS Shell Dlg 2", "MS Sans Serif"})
      QFont::insertSubstitutions(QString::fromLatin1(family), faces);
    return true;
  }();
  (void)installed;
}

DialogBase::DialogBase(unsigned templateId, QWidget* parent) : QDialog(parent), templateId_(templateId) {
  // The templates' font: dialog units and control texts follow it.
  InstallFontSubstitutes();
  // Set before derived constructors run, so their unit conversions already measure this font.
  setFont(QFont(QStringLiteral("Tahoma"), 8));
  InstallPreTranslateFilter();
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
    focusConnection_ = connect(app, &QApplication::focusChanged, this,
                               [this](QWidget* old, QWidget* now) { OnFocusChanged(old, now); });
}

DialogBase::~DialogBase() {
  // No message may reach the half-destroyed dialog.
  QObject::disconnect(focusConnection_);
  DetachHandle();
}

void DialogBase::OnFocusChanged(QWidget* old, QWidget* now) {
  QWidget* control = ControlOf(old);
  // Every live dialog hears each focus change in the application, and only the owner of the
  // control reacts. Moves within one control, such as from a combo box to its list, are dropped.
  // When the focus leaves the application, now is null and the notification is still sent.
  if (!control || control == ControlOf(now) || OwnerDialog(control) != this) return;
  const QString windowClass = WindowClassName(control);
  if (windowClass == QLatin1String("Edit")) {
    OnCtrlNotify(CtrlId(control), EN_KILLFOCUS);
  } else if (windowClass == QLatin1String("ComboBox")) {
    OnCtrlNotify(CtrlId(control), CBN_KILLFOCUS);
  }
}

void DialogBase::OnCtrlNotify(int, int) {}

platform::LRESULT DialogBase::OnListNotify(NMLISTVIEW&) { return 0; }

int DialogBase::DluToPixelsX(int dlu) const {
  const QFontMetrics fm(font());
  static const QString kSample = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  // The sample has 52 letters. Dividing by 26 gives twice the average width, and adding 1 before
  // halving rounds it: 312 pixels give 12, then 13 / 2 = 6.
  const int baseX = (fm.horizontalAdvance(kSample) / 26 + 1) / 2;
  // A horizontal unit is a quarter of the base width. The added 2 rounds to nearest, away from
  // zero for negatives: 7 units at base 6 give (42 + 2) / 4 = 11, and -7 give -11.
  return (dlu * baseX + (dlu >= 0 ? 2 : -2)) / 4;
}

int DialogBase::DluToPixelsY(int dlu) const {
  const int baseY = QFontMetrics(font()).height();
  // A vertical unit is an eighth of the font height: 14 units at height 13 give (182 + 4) / 8 =
  // 23.
  return (dlu * baseY + (dlu >= 0 ? 4 : -4)) / 8;
}

QRect DialogBase::MapDialogRect(const QRect& dlu) const {
  const int left = DluToPixelsX(dlu.left());
  const int top = DluToPixelsY(dlu.top());
  // The size is converted by itself, not from the right and bottom edges, so controls of equal
  // unit width get equal pixel widths wherever they stand.
  return QRect(left, top, DluToPixelsX(dlu.width()), DluToPixelsY(dlu.height()));
}

QSize DialogBase::MapDialogSize(const QSize& dlu) const {
  return QSize(DluToPixelsX(dlu.width()), DluToPixelsY(dlu.height()));
}

int DialogBase::DoModal() {
  WireCommandButtons();
  return Modal().RunModal(*this);
}

// Calls done directly because accept and reject are overridden to issue commands, which would lead
// back here without end.
void DialogBase::EndDialog(int result) { QDialog::done(result); }

int DialogBase::MessageBox(const QString& text, const QString& caption, unsigned type) {
  return Modal().MessageBox(this, text, caption, type);
}

void DialogBase::SetTimer(int id, int intervalMs) {
  // The reference creates a null entry for a new id. For a known id the same timer restarts with
  // the new interval and is not connected twice.
  QTimer*& timer = timers_[id];
  if (!timer) {
    timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this, id] { OnTimer(id); });
  }
  timer->start(intervalMs);
}

void DialogBase::KillTimer(int id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  it->second->stop();
  // Deletion is deferred because OnTimer may kill the very timer whose signal is still being
  // delivered.
  it->second->deleteLater();
  timers_.erase(it);
}

void DialogBase::OnTimer(int) {}

QList<QWidget*> DialogBase::OwnControls() const {
  QList<QWidget*> own;
  const auto children = findChildren<QWidget*>();
  for (QWidget* w : children) {
    if (CtrlId(w) < 0) continue;
    QWidget* owner = w->parentWidget();
    while (owner && !qobject_cast<DialogBase*>(owner)) owner = owner->parentWidget();
    // An embedded dialog that carries an id is listed itself, but the controls inside it are not.
    if (owner == this) own << w;
  }
  return own;
}

void DialogBase::WireCommandButtons() {
  const auto buttons = findChildren<QAbstractButton*>();
  for (QAbstractButton* b : buttons) {
    const int id = CtrlId(b);
    // The mark makes repeated calls harmless: DoModal and every show run this, and a second
    // connection would fire the command twice per click.
    if (id < 0 || b->property(kWired).toBool()) continue;
    // A button of an embedded dialog belongs to that dialog's dispatch.
    QWidget* owner = b->parentWidget();
    while (owner && !qobject_cast<DialogBase*>(owner)) owner = owner->parentWidget();
    if (owner != this) continue;
    b->setProperty(kWired, true);
    // The id is captured here, so changing it on the button later does not change the command
    // sent.
    connect(b, &QAbstractButton::clicked, this, [this, id] { OnCommand(id); });
  }
}

platform::LRESULT DialogBase::HandleMessage(platform::Message& m) {
  if (m.msg == WM_NOTIFY) {
    // A WM_NOTIFY without a grid payload falls through to OnMessage.
    if (auto* notify = m.PayloadAs<MyCugNotify>()) return OnGridNotify(*notify);
  }
  if (m.msg == WM_COMMAND) {
    // The high word is the notification code and the low word the control id: 0x02000405 is
    // EN_KILLFOCUS from control 0x405. Codes other than the two focus ones are treated as
    // commands.
    const int code = static_cast<int>((m.wParam >> 16) & 0xFFFF);
    if (code == EN_KILLFOCUS || code == CBN_KILLFOCUS) {
      OnCtrlNotify(static_cast<int>(m.wParam & 0xFFFF), code);
    } else {
      OnCommand(static_cast<int>(m.wParam & 0xFFFF));
    }
    return 0;
  }
  return OnMessage(m);
}

platform::LRESULT DialogBase::OnGridNotify(MyCugNotify&) { return 0; }

bool DialogBase::PreTranslateMessage(QKeyEvent*) { return false; }

bool DialogBase::OnCommand(int id) {
  if (id == IDOK) {
    OnOK();
    return true;
  }
  if (id == IDCANCEL) {
    OnCancel();
    return true;
  }
  return false;
}

void DialogBase::OnOK() { EndDialog(IDOK); }

void DialogBase::OnCancel() { EndDialog(IDCANCEL); }

platform::LRESULT DialogBase::OnMessage(platform::Message&) { return 0; }

void DialogBase::keyPressEvent(QKeyEvent* e) {
  const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
  // Enter on the keypad carries KeypadModifier, so that one is ignored. With Ctrl, Shift or Alt,
  // Enter is not translated.
  if (enter && !(e->modifiers() & ~Qt::KeypadModifier)) {
    // Enter presses the focused push button, else the default button, else
    // it is the command IDOK.
    if (auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
        focused && isAncestorOf(focused) && focused->isEnabled()) {
      focused->click();
    } else {
      QPushButton* def = nullptr;
      // The loop does not stop at a match, so the last visible and enabled default button wins.
      for (QPushButton* b : findChildren<QPushButton*>())
        if (b->isDefault() && b->isVisible() && b->isEnabled()) def = b;
      if (def) {
        def->click();
      } else {
        OnCommand(IDOK);
      }
    }
    e->accept();
    return;
  }
  if (e->key() == Qt::Key_Escape && !e->modifiers()) {
    OnCommand(IDCANCEL);
    e->accept();
    return;
  }
  // Skips QDialog's handler, which has its own treatment of Enter and Escape.
  QWidget::keyPressEvent(e);
}

void DialogBase::showEvent(QShowEvent* e) {
  WireCommandButtons();
  QDialog::showEvent(e);
}

void DialogBase::accept() { OnCommand(IDOK); }

// OnCancel decides whether the dialog closes, so an override that does not call EndDialog keeps it
// open.
void DialogBase::reject() { OnCommand(IDCANCEL); }

}  // namespace vkui
