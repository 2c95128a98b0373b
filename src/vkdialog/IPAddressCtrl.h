#pragma once
// The four-field IP address control: fields of 0 to 255, blank until typed
// into. Reads as a 32-bit address (first field in the high byte) with the
// number of filled fields; a blank field reads 0. Digits, ".", space,
// Backspace and the arrow keys move between the fields as in the system
// control. A click into a field selects its number, so typed digits replace
// it; a pasted address fills the fields.
#include <QFrame>
#include <array>
#include <cstdint>

class QKeyEvent;
class QLineEdit;
class QMouseEvent;

namespace vkui {

class IPAddressCtrl : public QFrame {
  Q_OBJECT

 public:
  static constexpr int kFields = 4;

  explicit IPAddressCtrl(QWidget* parent = nullptr);
  ~IPAddressCtrl() override;

  // The number of filled fields (0 to 4).
  int GetAddress(uint32_t& address) const;
  int GetAddress(uint8_t& f0, uint8_t& f1, uint8_t& f2, uint8_t& f3) const;
  void SetAddress(uint32_t address);
  void SetAddress(uint8_t f0, uint8_t f1, uint8_t f2, uint8_t f3);
  void ClearAddress();
  bool IsBlank() const;
  // "%d.%d.%d.%d" of the four fields.
  QString AddressText() const;

  void SetFieldFocus(int field);
  // As if typed into the field, or the whole address when the text is one.
  void PasteText(int field, const QString& text);
  QLineEdit* Field(int field) const { return fields_[static_cast<size_t>(field)]; }

 signals:
  void addressChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  int IndexOf(QObject* field) const;
  // Each returns the field that has the focus afterwards.
  int OnTextEdited(int field);
  int Separate(int field);
  void MoveTo(int field, bool selectAll, bool atEnd);
  bool KeyPressed(int field, QKeyEvent* key);
  bool MouseButton(int field, QMouseEvent* mouse);
  void ShowFieldMenu(int field, const QPoint& globalPos);

  std::array<QLineEdit*, kFields> fields_{};
  // The field entered by typing its predecessor's third digit: a "." typed
  // right after belongs to that octet and does not skip this one.
  int autoEntered_ = -1;
  bool pasting_ = false;
};

}  // namespace vkui
