#pragma once
// What the frame-level hosts share: the Tellan dialog as a child page of the
// view bound to the frame-controller pair, the family's member table (what
// the 60-second tick asks for, whether the view's editing permission reaches
// the dialog), and each host's notification table (code -> its step). Without
// a bound pair a host does nothing.
#include <cstdint>
#include <span>

#include "vorlign/controls/FCControl.h"

namespace VkControl {

// What a member's RefreshOnTimer asks for.
enum class FcTimerRequest { kNone, kFrameBoardData, kEveryCard };

struct FcFrameMember {
  uint32_t code;
  FcTimerRequest timer;
  bool forwardsEnable;  // EnableControl reaches the dialog's own EnableControl
};

// The member table of the frame-level hosts, by control type.
inline constexpr FcFrameMember kFcFrameMembers[] = {
    {39, FcTimerRequest::kFrameBoardData, false},  // CFCFrameInfoCtrl
    {40, FcTimerRequest::kNone, true},             // CFCFrameControlCtrl
    {41, FcTimerRequest::kFrameBoardData, false},  // CFCFrameStatusCtrl
    {42, FcTimerRequest::kEveryCard, false},       // CFCFrameSummaryCtrl
    {43, FcTimerRequest::kNone, true},             // CFCFrameSwitchCtrl
    {44, FcTimerRequest::kNone, true},             // CFCFrameOutputReclockCtrl
    {45, FcTimerRequest::kNone, true},             // CFCFrameHDToSDConverterCtrl
    {46, FcTimerRequest::kNone, true},             // CFCFrameSNMPConfigCtrl
};

constexpr const FcFrameMember& FcFrameMemberOf(uint32_t code) {
  for (const FcFrameMember& m : kFcFrameMembers)
    if (m.code == code) return m;
  throw "not a frame-level host";  // a compile-time error where it is used
}

// Asks every card of the frame for its board data.
void RequestEveryCardData(const CVkHAFrameController& pair);

// One row of a host's notification table: the code and the host's step.
template <class Host>
struct FcNotifyRow {
  uint32_t code;
  void (Host::*step)();
};

// Runs every step the table gives for the code.
template <class Host>
void RunFcNotifySteps(Host& host, std::span<const FcNotifyRow<Host>> table, uint32_t code) {
  for (const FcNotifyRow<Host>& row : table)
    if (row.code == code) (host.*row.step)();
}

template <class Dialog, uint32_t Code>
class CFCFrameHost : public Dialog, public CFCControl {
 public:
  static constexpr FcFrameMember kMember = FcFrameMemberOf(Code);

  explicit CFCFrameHost(QWidget* parent) : Dialog(parent) { Dialog::setWindowFlags(Qt::Widget); }
  // No message reaches a host that is going.
  ~CFCFrameHost() override { this->DetachHandle(); }

  void EnableControl(bool enable) override {
    if constexpr (kMember.forwardsEnable) Dialog::EnableControl(enable);
  }
  void RefreshOnTimer() override {
    if (!m_pDevice) return;
    if constexpr (kMember.timer == FcTimerRequest::kFrameBoardData) m_pDevice->FetchFrameBoardData();
    if constexpr (kMember.timer == FcTimerRequest::kEveryCard) RequestEveryCardData(*m_pDevice);
  }

 protected:
  // Runs the step the host's table gives for the notification's code.
  template <class Host>
  void RunNotify(Host& host, std::span<const FcNotifyRow<Host>> table, const P2_STATUS_NOTIFY* notify) {
    if (!notify || !m_pDevice) return;
    RunFcNotifySteps(host, table, notify->code);
  }
};

}  // namespace VkControl
