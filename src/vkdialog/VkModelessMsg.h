#pragma once
// A modeless "Prompt" box with a text and an OK button; it frees itself when
// closed (OK, Escape or the close box). Any number can be open. A text longer
// than one line wraps and the box grows to show all of it.
#include <QString>

class QLabel;
class QWidget;

#include "vkdialog/DialogBase.h"

class CVkModelessMsg : public vkui::DialogBase {
  Q_OBJECT

 public:
  static constexpr unsigned kTemplateId = 274;
  static constexpr int kTextId = 1113;

  // Shows a new box without owner; a null text opens nothing, a null caption
  // keeps "Prompt". The caller does not keep the box (returned for tests).
  static CVkModelessMsg* ShowModelessMessage(const QString& text, const QString& caption = QString());
  // Shows a new box above the owner (null: none). While a modal window is
  // open the box is modal too, on top of all of them, so that the user can
  // answer it at once; the caller still does not wait for the answer.
  static CVkModelessMsg* ShowMessageOver(QWidget* owner, const QString& text, const QString& caption = QString());

 protected:
  void OnOK() override;
  void OnCancel() override;

 private:
  CVkModelessMsg(QWidget* owner, const QString& message, const QString& caption);
  ~CVkModelessMsg() override;
  void FitText(QLabel& label);
};
