#pragma once
// What the audio frame's hosts share: the Corvane page as a child of the
// view joined with its control interface (the page's window goes with
// DoDestroy), the notification codes that rebuild a page, and the test for a
// member that is present and active, and how a board's serial is shown.
#include <QString>
#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>

#include "vorlign/controls/P2Control.h"

namespace VkControl {

// A board's serial as the pages show it: the 32-character field up to its
// first zero.
inline QString OrvikSerialText(const std::string& serial) {
  const size_t end = std::min(serial.find('\0'), serial.size());
  return QString::fromUtf8(serial.data(), static_cast<qsizetype>(end));
}

template <class Device>
bool IsOrvikMemberOnline(const std::shared_ptr<Device>& member) {
  return member && member->IsActive();
}

template <class Dialog, class Interface>
class COrvikHost : public Dialog, public Interface {
 public:
  explicit COrvikHost(QWidget* parent) : Dialog(parent) { Dialog::setWindowFlags(Qt::Widget); }
  // No message reaches a host that is going.
  ~COrvikHost() override { this->DetachHandle(); }

  void DoDestroy() override { Dialog::close(); }

 protected:
  // Whether the notification is one of the page's rebuild codes.
  static bool IsRebuildCode(const P2_STATUS_NOTIFY* notify, std::initializer_list<uint32_t> codes) {
    return notify && std::find(codes.begin(), codes.end(), notify->code) != codes.end();
  }
};

}  // namespace VkControl
