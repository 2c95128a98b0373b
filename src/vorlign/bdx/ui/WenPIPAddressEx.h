#pragma once
// The IP address of a parameter: four fields of 0-255. It shows the device's
// value again when the user leaves it; only "&Reset" sends (the default).
#include <QWidget>
#include <string>

#include "vorlign/bdx/ui/WenPControl.h"

class QLineEdit;

namespace vkui {
class IPAddressCtrl;
}

namespace VkControl {

class CWenPIPAddressEx : public QWidget, public IWenPControl {
  Q_OBJECT

 public:
  explicit CWenPIPAddressEx(QWidget* parent = nullptr);
  ~CWenPIPAddressEx() override;

  void InitControl() override;
  void RefreshControl() override;
  void OnKillfocus();

  // Shows the four numbers of the text, whatever single character separates
  // them; fields the text does not fill stay empty.
  void SetWindowText(const QString& text);
  // The four fields joined with ".".
  QString GetWindowText() const;
  QLineEdit* Field(int index) const;
  vkui::IPAddressCtrl* Address() const { return address_; }
  const std::string& GetSeparator() const { return separator_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;

 private:
  // The fields are the program's one address control, so typing works as
  // in every other address field.
  vkui::IPAddressCtrl* address_ = nullptr;
  std::string separator_;
};

}  // namespace VkControl
