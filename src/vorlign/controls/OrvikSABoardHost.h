#pragma once
// What the standalone I/O board's Information and Status pages share: the
// page is rebuilt when the board's data arrives, and the tick has the board
// fetch its data.
#include "vorlign/controls/OrvikHost.h"
#include "vorlign/controls/OrvikSASubBoardControl.h"

namespace VkControl {

template <class Dialog>
class COrvikSABoardHost : public COrvikHost<Dialog, COrvikSASubBoardControl> {
 public:
  explicit COrvikSABoardHost(QWidget* parent) : COrvikHost<Dialog, COrvikSASubBoardControl>(parent) {}

  void RefreshNotify(const P2_STATUS_NOTIFY* notify) override {
    if (this->IsRebuildCode(notify, {0x11111112})) this->InitControl();
  }
  void RefreshOnTimer() override {
    if (this->m_pDevice) this->m_pDevice->FetchBoardData();
  }
};

}  // namespace VkControl
