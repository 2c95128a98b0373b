/*
 * Four digit-only line edits act together as one IPv4 address entry. Each field's keys, clicks and
 * context menu pass through eventFilter first, which either handles them or lets the line edit
 * act; edits that get through come back via textEdited to OnTextEdited, which caps the value and
 * moves on after a third digit. Pasted text takes its own route through PasteText, which fills all
 * the fields or replays the characters. autoEntered_ links one key to the next: it remembers a
 * field entered automatically, so that a "." typed straight after does not skip it.
 */
#include "vkdialog/IPAddressCtrl.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPalette>
#include <QStringList>
#include <algorithm>
#include <memory>

#include "platform/Net.h"

namespace vkui {

IPAddressCtrl::IPAddressCtrl(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Base);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(2, 0, 2, 0);
  layout->setSpacing(0);
  for (int i = 0; i < kFields; ++i) {
    auto* field = new QLineEdit(this);
    field->setObjectName(QString("field%1").arg(i));
    field->setFrame(false);
    // Three characters at most also keeps every toInt() on a field far from overflow.
    field->setMaxLength(3);
    field->setAlignment(Qt::AlignCenter);
    // The filter sees a key before the line edit does, so KeyPressed can swallow it or move the
    // focus.
    field->installEventFilter(this);
    // Dropped text would arrive without key events and so get past the digit check in KeyPressed.
    field->setAcceptDrops(false);
    // textEdited is not emitted by setText, so SetAddress and the 255 correction do not come back
    // here. insert() does emit it, and PasteText calls OnTextEdited itself, hence the pasting_
    // test.
    connect(field, &QLineEdit::textEdited, this, [this, i] {
      if (!pasting_) OnTextEdited(i);
    });
    fields_[static_cast<size_t>(i)] = field;
    layout->addWidget(field, 1);
    if (i + 1 < kFields) {
      auto* dot = new QLabel(".", this);
      dot->setAlignment(Qt::AlignCenter);
      layout->addWidget(dot);
    }
  }
  // Giving the focus to the control as a whole puts it in the first field.
  setFocusProxy(fields_[0]);
}

IPAddressCtrl::~IPAddressCtrl() = default;

int IPAddressCtrl::GetAddress(uint32_t& address) const {
  address = 0;
  int filled = 0;
  for (QLineEdit* field : fields_) {
    const QString text = field->text();
    // The shift comes before the blank test so that a blank field still takes up its byte. "10",
    // "", "0", "5" gives 0x0A000005 and returns 3.
    address <<= 8;
    if (text.isEmpty()) continue;
    ++filled;
    address |= static_cast<uint32_t>(std::min(text.toInt(), 255));
  }
  return filled;
}

int IPAddressCtrl::GetAddress(uint8_t& f0, uint8_t& f1, uint8_t& f2, uint8_t& f3) const {
  uint32_t a = 0;
  const int filled = GetAddress(a);
  f0 = static_cast<uint8_t>(a >> 24);
  f1 = static_cast<uint8_t>(a >> 16);
  f2 = static_cast<uint8_t>(a >> 8);
  f3 = static_cast<uint8_t>(a);
  return filled;
}

void IPAddressCtrl::SetAddress(uint32_t address) {
  // The shifts run 24, 16, 8, 0, so the high byte lands in the first field. Listeners get one
  // addressChanged after all four fields are set, not one for each.
  for (int i = 0; i < kFields; ++i)
    fields_[static_cast<size_t>(i)]->setText(QString::number((address >> (24 - 8 * i)) & 0xFF));
  emit addressChanged();
}

void IPAddressCtrl::SetAddress(uint8_t f0, uint8_t f1, uint8_t f2, uint8_t f3) {
  SetAddress((uint32_t(f0) << 24) | (uint32_t(f1) << 16) | (uint32_t(f2) << 8) | f3);
}

void IPAddressCtrl::ClearAddress() {
  for (QLineEdit* field : fields_) field->clear();
  emit addressChanged();
}

bool IPAddressCtrl::IsBlank() const {
  uint32_t a = 0;
  return GetAddress(a) == 0;
}

QString IPAddressCtrl::AddressText() const {
  uint32_t address = 0;
  GetAddress(address);
  return QString::fromStdString(platform::net::HostOrderAddressText(address));
}

void IPAddressCtrl::SetFieldFocus(int field) {
  // An index out of range falls back to the first field.
  if (field < 0 || field >= kFields) field = 0;
  MoveTo(field, true, false);
}

// Returns -1 for an object that is not one of the fields; eventFilter uses that to pass the event
// on.
int IPAddressCtrl::IndexOf(QObject* field) const {
  for (int i = 0; i < kFields; ++i)
    if (fields_[static_cast<size_t>(i)] == field) return i;
  return -1;
}

// selectAll makes the next digit replace the value and takes precedence over atEnd. The field
// index is not checked, so callers must keep it within 0 to kFields - 1.
void IPAddressCtrl::MoveTo(int field, bool selectAll, bool atEnd) {
  QLineEdit* edit = fields_[static_cast<size_t>(field)];
  edit->setFocus(Qt::OtherFocusReason);
  if (selectAll) {
    edit->selectAll();
  } else {
    edit->setCursorPosition(atEnd ? static_cast<int>(edit->text().size()) : 0);
  }
}

int IPAddressCtrl::OnTextEdited(int field) {
  QLineEdit* edit = fields_[static_cast<size_t>(field)];
  // A value above 255 becomes 255, as the system control corrects it.
  if (edit->text().toInt() > 255) edit->setText("255");
  emit addressChanged();
  // The cursor must stand behind the third digit. Typing 1 in front of "12" gives "112" with the
  // cursor at 1, so the focus stays. "300" has just become "255", and setText left the cursor at
  // the end, so it does move on.
  if (edit->text().size() == 3 && edit->cursorPosition() == 3 && field + 1 < kFields) {
    MoveTo(field + 1, true, false);
    autoEntered_ = field + 1;
    return field + 1;
  }
  return field;
}

namespace {
// A "0" the field was given, not typed, is no digit of what the user types
// now: the next digit replaces it, wherever the cursor stands.
void ReplaceShownZero(QLineEdit* edit) {
  // setText clears the modified flag and typing sets it, which is how a given 0 is told from a
  // typed one.
  if (edit->text() == QLatin1String("0") && !edit->isModified() && !edit->hasSelectedText()) edit->selectAll();
}
}  // namespace

int IPAddressCtrl::Separate(int field) {
  QLineEdit* edit = fields_[static_cast<size_t>(field)];
  // The next field, once this one holds a value.
  if (edit->text().isEmpty() || field + 1 >= kFields) return field;
  MoveTo(field + 1, true, false);
  return field + 1;
}

void IPAddressCtrl::PasteText(int field, const QString& text) {
  if (field < 0 || field >= kFields) return;
  const QString trimmed = text.trimmed();
  // A whole address replaces the four fields.
  const QStringList parts = trimmed.split(QLatin1Char('.'));
  bool whole = parts.size() == kFields;
  for (const QString& part : parts) {
    whole = whole && !part.isEmpty() && part.size() <= 3 &&
            std::all_of(part.begin(), part.end(), [](QChar c) { return c.isDigit(); });
  }
  if (whole) {
    autoEntered_ = -1;
    for (int i = 0; i < kFields; ++i)
      fields_[static_cast<size_t>(i)]->setText(QString::number(std::min(parts.at(i).toInt(), 255)));
    emit addressChanged();
    MoveTo(kFields - 1, false, true);
    return;
  }
  // Anything else goes in as typed, key by key.
  pasting_ = true;
  for (QChar c : trimmed) {
    // Mirrors KeyPressed. Pasting "192.168.1" into blank fields, the 2 moves on to field 1 and
    // sets autoEntered_, so the "." is absorbed and 168 lands there rather than one field further.
    const bool entered = autoEntered_ == field;
    autoEntered_ = -1;
    QLineEdit* edit = fields_[static_cast<size_t>(field)];
    if (c == QLatin1Char('.') || c == QLatin1Char(' ')) {
      if (!entered) field = Separate(field);
    } else if (c.isDigit() && (edit->hasSelectedText() || edit->text().size() < edit->maxLength())) {
      ReplaceShownZero(edit);
      edit->insert(QString(c));
      field = OnTextEdited(field);
    }
  }
  pasting_ = false;
}

void IPAddressCtrl::ShowFieldMenu(int field, const QPoint& globalPos) {
  QLineEdit* edit = fields_[static_cast<size_t>(field)];
  // The caller owns the menu createStandardContextMenu returns; exec() blocks until it closes, so
  // it can be freed at the end of this scope.
  const std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
  // The menu's Paste goes the way of a typed paste.
  for (QAction* action : menu->actions()) {
    if (action->objectName() != QLatin1String("edit-paste")) continue;
    // Without this the line edit's own paste would run as well and insert the text a second time.
    disconnect(action, &QAction::triggered, edit, nullptr);
    connect(action, &QAction::triggered, this,
            [this, field] { PasteText(field, QGuiApplication::clipboard()->text()); });
  }
  menu->exec(globalPos);
}

bool IPAddressCtrl::eventFilter(QObject* watched, QEvent* event) {
  const int field = IndexOf(watched);
  if (field >= 0) {
    switch (event->type()) {
      case QEvent::KeyPress:
        return KeyPressed(field, static_cast<QKeyEvent*>(event));
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
        return MouseButton(field, static_cast<QMouseEvent*>(event));
      case QEvent::ContextMenu:
        ShowFieldMenu(field, static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
      default:
        break;
    }
  }
  return QFrame::eventFilter(watched, event);
}

bool IPAddressCtrl::MouseButton(int field, QMouseEvent* mouse) {
  // A click ends the run of typing, so a "." after it counts as a separator again.
  autoEntered_ = -1;
  QLineEdit* edit = fields_[static_cast<size_t>(field)];
  if (mouse->button() == Qt::MiddleButton) {
    // The selection paste of X11, through the same path as a typed paste.
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (mouse->type() == QEvent::MouseButtonRelease && clipboard->supportsSelection()) {
      MoveTo(field, false, true);
      PasteText(field, clipboard->text(QClipboard::Selection));
    }
    // Press and release are both swallowed, so the line edit does not add a selection paste of its
    // own.
    return true;
  }
  // A click that enters a field, or one into a number the user has not typed
  // yet, selects the number, so digits typed next replace it instead of
  // joining it. Once typed into, a click places the cursor.
  if (mouse->type() != QEvent::MouseButtonPress || mouse->button() != Qt::LeftButton) return false;
  if (edit->hasFocus() && (edit->isModified() || edit->hasSelectedText())) return false;
  MoveTo(field, true, false);
  // The press must not reach the line edit, which would place the cursor and drop the selection
  // just made.
  return true;
}

bool IPAddressCtrl::KeyPressed(int field, QKeyEvent* key) {
  QLineEdit* edit = fields_[static_cast<size_t>(field)];
  const bool entered = autoEntered_ == field;
  // The mark lasts for one key only, so it is read and then cleared before any key is handled.
  autoEntered_ = -1;
  if (key->matches(QKeySequence::Paste)) {
    PasteText(field, QGuiApplication::clipboard()->text());
    return true;
  }
  const QString text = key->text();
  switch (key->key()) {
    case Qt::Key_Period:
    case Qt::Key_Space:
      // Right after a third digit moved on, the "." ends that octet.
      if (!entered) Separate(field);
      return true;
    case Qt::Key_Backspace:
      // Moves to the end of the previous field without deleting there; the next Backspace does
      // that.
      if (edit->cursorPosition() == 0 && !edit->hasSelectedText() && field > 0) {
        MoveTo(field - 1, false, true);
        return true;
      }
      return false;
    case Qt::Key_Left:
      if (edit->cursorPosition() == 0 && field > 0) {
        MoveTo(field - 1, false, true);
        return true;
      }
      return false;
    case Qt::Key_Right:
      // A field entered with its number selected has the cursor at the end, so Right leaves it at
      // once.
      if (edit->cursorPosition() == edit->text().size() && field + 1 < kFields) {
        MoveTo(field + 1, false, false);
        return true;
      }
      return false;
    case Qt::Key_Home:
      MoveTo(0, false, false);
      return true;
    case Qt::Key_End:
      MoveTo(kFields - 1, false, true);
      return true;
    default:
      break;
  }
  // Only digits reach a field; keys without text (Tab, Enter, Delete...)
  // keep their usual meaning.
  if (!text.isEmpty() && text.at(0).isPrint() && !text.at(0).isDigit()) return true;
  // Selects a given 0 first; the line edit then inserts the digit over it, because the event is
  // let through.
  if (!text.isEmpty() && text.at(0).isDigit()) ReplaceShownZero(edit);
  return false;
}

void IPAddressCtrl::changeEvent(QEvent* event) {
  // The fields have no frame of their own, so the background of the surrounding frame is switched
  // along with the enabled state.
  if (event->type() == QEvent::EnabledChange) setBackgroundRole(isEnabled() ? QPalette::Base : QPalette::Window);
  QFrame::changeEvent(event);
}

}  // namespace vkui
