#pragma once
// What the audio frame's hosts share: the Corvane page as a child of the
// view joined with its control interface (the page's window goes with
// DoDestroy), the notification codes that rebuild a page, and the test for a
// member that is present and active.
#include <algorithm>
#include <initializer_list>
#include <memory>

#include "vorlign/controls/P2Control.h"

namespace VkControl {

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
