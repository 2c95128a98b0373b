#pragma once
// The IP address of a parameter: four fields of 0-255. It shows the device's
// value again when the user leaves it; only "&Reset" sends (the default).
#include <QWidget>
#include <array>

#include "vorlign/bdx/ui/WenPControl.h"

class QLineEdit;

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
  QLineEdit* Field(int index) const { return fields_[static_cast<size_t>(index)]; }
  const std::string& GetSeparator() const { return separator_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;

 private:
  std::array<QLineEdit*, 4> fields_{};
  std::string separator_;
};

}  // namespace VkControl
