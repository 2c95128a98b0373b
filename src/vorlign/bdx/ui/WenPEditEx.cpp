/*
 * Edits a parameter as text and sends it when the field loses the focus, not at each key. Enter
 * and Escape only move the focus away, which leads through focusOutEvent to OnKillfocus, where the
 * text is compared and sent. Refreshes from the device pass through ShouldRefresh, so that they do
 * not overwrite what the user is typing. The context menu builds its entries from the field's
 * state and runs them through OnCommand.
 */
#include "vorlign/bdx/ui/WenPEditEx.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMimeData>

#include "vkdialog/ModalSeam.h"
#include "vorlign/bdx/VkBDXContent.h"
#include "vorlign/bdx/VkControlDefine.h"
#include "vorlign/bdx/ui/VkControlView.h"
#include "vorlign/core/VkException.h"

namespace VkControl {

CWenPEditEx::CWenPEditEx(QWidget* parent) : QLineEdit(parent) { SetReadOnly(false); }
CWenPEditEx::~CWenPEditEx() = default;

// Changes the background along with the flag: grey for read-only, white for editable. Calling Qt's
// setReadOnly directly would leave the old colour.
void CWenPEditEx::SetReadOnly(bool readOnly) {
  setReadOnly(readOnly);
  QPalette p = palette();
  p.setColor(QPalette::Base, readOnly ? QColor(230, 230, 230) : QColor(255, 255, 255));
  setPalette(p);
}

void CWenPEditEx::InitControl() {
  VK_TRY
    if (VkBDXData::CVkBDXContent* content = Content()) setText(ToQ(content->GetDisplayText(DefaultText())));
  VK_CATCH_VOID_IN(IWenPControl::kLogSource, "CWenPEditEx::InitControl()")
}

bool CWenPEditEx::ShouldRefresh() {
  // A reset from the menu lets exactly one refresh through, whatever the focus state; the flag is
  // used up here, so ask only when a refresh will follow.
  if (refreshOnce_) {
    refreshOnce_ = false;
    return true;
  }
  // Nobody can be typing in a read-only field, so it takes each refresh.
  if (isReadOnly()) return true;
  return !focused_;
}

void CWenPEditEx::RefreshControl() {
  VK_TRY
    if (!ShouldRefresh()) return;
    if (VkBDXData::CVkBDXContent* content = Content()) setText(ToQ(content->GetDisplayText(CurrentValue())));
  VK_CATCH_VOID_IN(IWenPControl::kLogSource, "CWenPEditEx::RefreshControl()")
}

QString CWenPEditEx::GetValue() {
  VK_TRY
    if (!m_pControlDefine) return {};
    return text();
  VK_CATCH_RETURN_IN(IWenPControl::kLogSource, "CWenPEditEx::GetValue()", QString())
}

void CWenPEditEx::OnSetfocus() { focused_ = true; }

void CWenPEditEx::OnKillfocus() {
  if (isReadOnly() || !m_pControlDefine) return;
  const QString value = GetValue();
  // Compares with the definition's current value text and sends only a difference. The typed text
  // serves as both the value and the display text for the log.
  if (FromQ(value) != CurrentValue()) OnValueChanged(host_, value, value);
}

std::vector<vkui::MenuItem> CWenPEditEx::ContextMenuItems() const {
  const bool ro = isReadOnly();
  const bool selection = hasSelectedText();
  const QMimeData* mime = QApplication::clipboard()->mimeData();
  const bool clipText = mime && mime->hasText();
  // Select All is greyed when the selection already covers the text: for "12.5" that is start 0
  // and length 4.
  const bool allSelected = selection && selectionStart() == 0 && selectionLength() == text().length();
  return {
      {kResetCommand, QStringLiteral("&Reset"), !ro},
      {kUndo, QStringLiteral("&Undo"), isUndoAvailable() && !ro},
      {},
      {kCut, QStringLiteral("Cu&t"), selection && !ro},
      {kCopy, QStringLiteral("&Copy"), selection},
      {kPaste, QStringLiteral("&Paste"), clipText && !ro},
      {kDelete, QStringLiteral("&Delete"), selection && !ro},
      {},
      {kSelectAll, QStringLiteral("Select &All"), !text().isEmpty() && !allSelected},
  };
}

void CWenPEditEx::OnContextMenu(const QPoint& globalPos) {
  setFocus(Qt::OtherFocusReason);
  const int chosen = vkui::Modal().TrackPopupMenu(this, ContextMenuItems(), globalPos);
  // 0 means that no entry was chosen.
  if (chosen != 0) OnCommand(chosen);
}

bool CWenPEditEx::OnCommand(int id) {
  switch (id) {
    case kUndo:
      undo();
      return true;
    case kCut:
      cut();
      return true;
    case kCopy:
      copy();
      return true;
    case kPaste:
      paste();
      return true;
    case kDelete:
      del();
      return true;
    case kResetCommand:
      // Set before the default is sent, so that a refresh caused by the send already finds it and
      // shows the default although the user has been in the field.
      refreshOnce_ = true;
      ResetToDefault(host_);
      return true;
    case kSelectAll:
      selectAll();
      return true;
    default:
      return false;
  }
}

bool CWenPEditEx::PreTranslateKey(int key) {
  // Escape takes the same path as Enter, so it does not restore the old text. The focus goes to
  // the host view, or to the parent widget when no host is set.
  VK_TRY
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Escape) return false;
    if (QWidget* target = host_ ? static_cast<QWidget*>(host_) : parentWidget()) target->setFocus(Qt::OtherFocusReason);
    return true;
  VK_CATCH_RETURN_IN(IWenPControl::kLogSource, "CWenPEditEx::PreTranslateMessage()", false)
}

void CWenPEditEx::keyPressEvent(QKeyEvent* e) {
  // A handled key stops here and does not reach QLineEdit, so its own Return handling does not
  // run.
  if (PreTranslateKey(e->key())) {
    e->accept();
    return;
  }
  QLineEdit::keyPressEvent(e);
}

void CWenPEditEx::focusInEvent(QFocusEvent* e) {
  QLineEdit::focusInEvent(e);
  OnSetfocus();
}

void CWenPEditEx::focusOutEvent(QFocusEvent* e) {
  // Qt finishes its own focus handling before the value is compared and sent.
  QLineEdit::focusOutEvent(e);
  OnKillfocus();
}

void CWenPEditEx::contextMenuEvent(QContextMenuEvent* e) {
  OnContextMenu(e->globalPos());
  e->accept();
}

}  // namespace VkControl
