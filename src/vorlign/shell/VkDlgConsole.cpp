/*
 * Runs a text session with a device inside a widget that also receives window messages.
 * HandleMessage is the entry for received text, port closing and changes of device or transport,
 * while typed and pasted characters leave through transport_. Connecting or reconnecting takes the
 * transport from the device's protocol and chooses a title from the device type. Received bytes
 * are converted, appended to the edit and trimmed to a fixed number of lines. The owner removes
 * the console through the callback that Close runs.
 */
#include "vorlign/shell/VkDlgConsole.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include "platform/Ansi.h"
#include "vkshared/messages.h"
#include "vorlign/communication/VkSerialPortHooks.h"
#include "vorlign/communication/VkCommunication.h"
#include "vorlign/communication/VkProtocol.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkDeviceType.h"
#include "vorlign/shell/VkConsoleRichEdit.h"
#include "vorlign/shell/VkConsoleViewPane.h"

namespace {

// The box's line breaks as the text control shows them: CR LF and a lone CR
// each end a line.
QString DisplayText(std::string text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      // The CR of a CR LF pair is dropped and its LF copied on the next pass, so "a\r\nb\rc"
      // becomes "a\nb\nc".
      if (i + 1 < text.size() && text[i + 1] == '\n') continue;
      out += '\n';
    } else {
      out += text[i];
    }
  }
  return QString::fromStdString(out);
}

}  // namespace

CVkDlgConsole::CVkDlgConsole(CVkConsoleViewPane* pane, std::function<void(CVkDlgConsole*)> closed)
    : QWidget(nullptr), pane_(pane), closed_(std::move(closed)) {
  setObjectName("DlgConsole");
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
  resize(542, 372);  // 271 x 186 dialog units
  const platform::HWND self = GetSafeHwnd();
  // Menu commands of the edit come back through this callback, so OnCommand handles them in one
  // place.
  edit_ = new CVkConsoleRichEdit(
      self, [this](int id) { OnCommand(id); }, this);
  download_ = new QPushButton("Download Software", this);
  download_->setObjectName("DownloadSoftware");
  download_->hide();  // the template leaves it without the visible style
}

CVkDlgConsole::~CVkDlgConsole() { DetachHandle(); }

void CVkDlgConsole::OnInitDialog() {
  FormatEditTextFont();
  if (buttonRow_ == 0) download_->hide();
}

int CVkDlgConsole::SetCommunication(VkCommunication::CVkCommunication* transport) {
  transport_ = transport;
  return 1;
}

bool CVkDlgConsole::IsConsoleReady() { return true; }

std::string CVkDlgConsole::TitleFor(const CVkDevicePtr& device) const {
  if (!device) return title_;
  if (device->GetDeviceType() == DeviceType::Dorrin) return "Dorrin Console";
  if (device->GetDeviceType() == DeviceType::USBPalvey) return "Palvey Console";
  return title_;
}

// A null device only clears device_. Without a protocol the transport and title also stay as they
// were.
void CVkDlgConsole::DoConnectedDevice(const CVkDevicePtr& device) {
  device_ = device;
  if (!device) return;
  if (auto protocol = device->GetProtocol()) {
    transport_ = protocol->GetCommunication();
    if (pane_) SetTitle(TitleFor(device));
  }
}

void CVkDlgConsole::SetTitle(const std::string& title) {
  title_ = title;
  SetCaption(QString::fromStdString(title));
}

// Changes only what is shown. title_ is left alone, so a suffix added here disappears at the next
// SetTitle.
void CVkDlgConsole::SetCaption(const QString& caption) {
  setWindowTitle(caption);
  if (pane_) pane_->SetConsoleCaption(this, caption);
}

QString CVkDlgConsole::GetCaption() const { return windowTitle(); }

void CVkDlgConsole::Close() {
  if (closing_) return;
  // Set before the callback, so that a second Close reached while the owner removes the console
  // returns at once.
  closing_ = true;
  // The owner deletes this console; nothing of it is used afterwards.
  if (closed_) closed_(this);
}

void CVkDlgConsole::closeEvent(QCloseEvent* e) {
  // Ignoring the event keeps Qt from closing the window by itself; removal goes through the
  // owner's callback instead.
  e->ignore();
  Close();
}

void CVkDlgConsole::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // edit_ is null until the constructor has created it, and before that there is nothing to lay
  // out.
  if (!edit_) return;
  const QRect r = rect();
  // With a button row the bottom margin is 10 instead of 5: a 542 x 372 window gives an edit of
  // 532 x 357.
  edit_->setGeometry(r.adjusted(5, 5, -5, buttonRow_ ? -10 : -5));
}

// An exception in a handler ends here and gives 0. A null payload pointer skips the work, except
// for a reconnect, where it is passed on as a null device.
platform::LRESULT CVkDlgConsole::HandleMessage(platform::Message& m) {
  VK_TRY
    switch (m.msg) {
      case vkmsg::UM_CONSOLE_INPUT_CHAR:
        return OnEditInputChar(static_cast<int>(m.wParam));
      case vkmsg::UM_CONSOLE_RECV_CHAR:
        if (auto* text = m.PayloadAs<std::string>()) OnConsoleRecvChar(static_cast<int>(m.wParam), *text);
        return 0;
      case vkmsg::UM_CONSOLE_PORT_CLOSE:
        OnConsolePortClose();
        return 0;
      case vkmsg::UM_CONSOLE_CONNECT_DEV:
        if (auto* ref = m.PayloadAs<DeviceRef>(); ref && ref->device) DoConnectedDevice(ref->device);
        return 0;
      case vkmsg::UM_CONSOLE_RECONNECT: {
        auto* ref = m.PayloadAs<DeviceRef>();
        return OnReconnectConsole(ref ? ref->device : nullptr);
      }
      case vkmsg::UM_CONSOLE_ATTACH_COMM:
        SetCommunication(reinterpret_cast<VkCommunication::CVkCommunication*>(m.wParam));
        return 0;
      default:
        return 0;
    }
  VK_CATCH_RETURN("CVkDlgConsole::HandleMessage()", 0)
}

int CVkDlgConsole::OnEditInputChar(int ch) {
  if (transport_ == nullptr) return 1;
  // Only the low byte is sent: 0x141 goes out as 0x41.
  const char byte = static_cast<char>(ch & 0xFF);
  transport_->Write(&byte, 1);  // the box echoes it
  return 0;
}

void CVkDlgConsole::OnConsoletextPaste() {
  if (transport_ == nullptr) return;
  const QString text = QApplication::clipboard()->text();
  if (text.isEmpty()) return;
  // The whole block with its terminating zero byte, as the clipboard holds it.
  const std::string bytes = platform::ansi::FromUtf8(text.toStdString());
  // c_str() guarantees a zero at index size(), so the extra byte may be read; "ls" goes out as
  // three bytes.
  transport_->Write(bytes.c_str(), static_cast<int>(bytes.size() + 1));
}

void CVkDlgConsole::OnCommand(int id) {
  VK_TRY
    switch (id) {
      case CVkConsoleRichEdit::ID_COPY:
        edit_->copy();
        break;
      case CVkConsoleRichEdit::ID_PASTE_TO_HOST:
        OnConsoletextPaste();
        break;
      case CVkConsoleRichEdit::ID_SELECT_ALL:
        edit_->selectAll();
        break;
      default:
        break;  // the download button does nothing
    }
  VK_CATCH_VOID("CVkDlgConsole::OnCommand()")
}

void CVkDlgConsole::FormatEditTextFont() {
  QFont font("Terminal");
  font.setStyleHint(QFont::TypeWriter);
  // A twip is a twentieth of a point, so this is 11.65 points.
  font.setPointSizeF(233 / 20.0);  // twips
  edit_->setFont(font);
}

void CVkDlgConsole::OnConsoleRecvChar(int count, const std::string& bytes) {
  VK_TRY
    if (!IsConsoleReady() || bytes.empty() || count <= 0) return;
    // The smaller of count and the real size wins: a count of 10 with 4 bytes takes 4.
    const std::string block = bytes.substr(0, std::min(bytes.size(), static_cast<size_t>(count)));
    // Runs of non-zero bytes, converted from the code page.
    std::string text;
    size_t at = 0;
    // Zero bytes are skipped and the runs between them joined, so "AB\0\0CD" gives "ABCD". Each
    // run holds at least one byte, so the loop moves on at every pass.
    while (at < block.size()) {
      if (block[at] == '\0') {
        ++at;
        continue;
      }
      size_t end = block.find('\0', at);
      if (end == std::string::npos) end = block.size();
      text += platform::ansi::ToUtf8(std::string_view(block).substr(at, end - at));
      at = end;
    }
    QTextCursor cursor(edit_->document());
    cursor.movePosition(QTextCursor::End);
    const std::string head = block.substr(0, block.find('\0'));
    if (head.find('\b') != std::string::npos) {
      size_t start = 0;
      // Each backspace ends a piece: the piece is inserted, then the document's last character is
      // deleted. "abc\b\bd" leaves "ad". The character removed may come from an earlier block of
      // text.
      for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\b') continue;
        cursor.insertText(DisplayText(text.substr(start, i - start)));
        cursor.movePosition(QTextCursor::End);
        cursor.deletePreviousChar();
        start = i + 1;
      }
      cursor.insertText(DisplayText(text.substr(start)));
    } else {
      // Since a lone CR ends a line, "\r\r\n" would show two line ends; it is cut to "\r\n". The
      // search resumes at the same place, so a longer run also shrinks to one CR.
      for (size_t p = text.find("\r\r"); p != std::string::npos; p = text.find("\r\r", p)) text.erase(p, 1);
      cursor.insertText(DisplayText(text));
    }
    QTextDocument* doc = edit_->document();
    // Each pass selects the oldest line together with its line break and removes it; 502 lines
    // take three passes to reach 499.
    while (doc->blockCount() > kMaxLines) {
      QTextCursor first(doc);
      first.movePosition(QTextCursor::Start);
      first.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
      first.removeSelectedText();
    }
    edit_->moveCursor(QTextCursor::End);
    FormatEditTextFont();
    edit_->verticalScrollBar()->setValue(edit_->verticalScrollBar()->maximum());
  VK_CATCH_VOID("CVkDlgConsole::OnConsoleRecvChar()")
}

void CVkDlgConsole::OnConsolePortClose() {
  if (title_.find(" -- Disconnected") != std::string::npos) return;
  // Built from title_ and not from the caption, so a repeated close message shows the same text
  // and does not add the suffix twice.
  SetCaption(QString::fromStdString(title_ + " -- Disconnected"));
}

int CVkDlgConsole::OnReconnectConsole(const CVkDevicePtr& device) {
  if (!device) return 0;
  device_ = device;
  auto protocol = device->GetProtocol();
  if (!protocol) return 1;
  transport_ = protocol->GetCommunication();
  // This also replaces a caption that still says the port is disconnected.
  SetTitle(TitleFor(device));
  return 0;
}
