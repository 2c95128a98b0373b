#pragma once
// The base of every library dialog. Dialogs embedded in device views behave
// like panes: Escape is swallowed before any control sees it and Enter never
// closes them; they are white with light grey read-only fields, and the host
// enables or locks all their controls at once.
#include "vkdialog/ColorConvert.h"
#include "vkdialog/DialogBase.h"

namespace VkControl {

// Shared colours of the dialog base.
inline constexpr COLORREF kDialogWhite = 0xFFFFFF;
inline constexpr COLORREF kReadOnlyGrey = 0xE6E6E6;

class CDialogEx : public vkui::DialogBase {
  Q_OBJECT

 public:
  explicit CDialogEx(unsigned templateId, QWidget* parent = nullptr);
  ~CDialogEx() override;

  // Enables or disables every control of the dialog: labels and other static
  // controls stay as they are, a MyCug grid stays enabled and recolours its
  // cells white or light grey.
  virtual void EnableChildControl(bool enable);

  // Escape key-downs are consumed; everything else goes on.
  bool PreTranslateMessage(QKeyEvent* key) override;

 protected:
  bool event(QEvent* e) override;
  // Enter and IDOK never close a library dialog.
  void OnOK() override;
};

}  // namespace VkControl
