#pragma once
// The edit of a text parameter. Once the user has focused it, device values
// no longer overwrite what is typed (until "&Reset"); leaving it sends a
// changed text.
#include <QLineEdit>
#include <vector>

#include "vkdialog/ModalSeam.h"

#include "vorlign/bdx/ui/WenPControl.h"

namespace VkControl {

class CWenPEditEx : public QLineEdit, public IWenPControl {
  Q_OBJECT

 public:
  // Commands of the context menu.
  static constexpr int kUndo = 199;
  static constexpr int kCut = 768;
  static constexpr int kCopy = 769;
  static constexpr int kPaste = 770;
  static constexpr int kDelete = 771;
  static constexpr int kSelectAll = 1225;

  explicit CWenPEditEx(QWidget* parent = nullptr);
  ~CWenPEditEx() override;

  void InitControl() override;
  void RefreshControl() override;
  QString GetValue() override;

  bool ShouldRefresh();
  // Read-only edits sit on light grey, editable ones on white.
  void SetReadOnly(bool readOnly);
  // The context menu's entries as they stand now.
  std::vector<vkui::MenuItem> ContextMenuItems() const;
  void OnContextMenu(const QPoint& globalPos);
  bool OnCommand(int id);
  void OnSetfocus();
  void OnKillfocus();
  bool HasBeenFocused() const { return focused_; }

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  // Enter and Escape hand the focus to the host; true when consumed.
  bool PreTranslateKey(int key);

  bool focused_ = false;
  bool refreshOnce_ = false;
};

}  // namespace VkControl
