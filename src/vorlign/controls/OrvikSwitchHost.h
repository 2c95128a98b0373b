#pragma once
// What the Crosspoints pages of the framed and the standalone controller
// pair share: Tellan's scratchpad without its Sync2 column, one row per
// output of the pair's range with the input its crosspoint map routes there
// (0 without an entry); every take goes to the active controller as one
// "Take physical switch", also an empty one, and "Get Status" asks it for the
// whole map. Rows change only when the controller reports. Without a pair or
// an active controller nothing is filled or sent, but a single crosspoint
// report still reaches its row.
#include <cstdint>
#include <vector>

#include "tellan/DlgFrameControllerSwitch.h"
#include "vkshared/FcDialogMessages.h"
#include "vorlign/controls/OrvikHost.h"

namespace VkControl {

// Traits: Controller(pair) gives the active controller, FirstOutput(c) and
// LastOutput(c) the range, Take(c, list) the take.
template <class Interface, class Traits>
class COrvikSwitchHost : public COrvikHost<CDlgFrameControllerSwitch, Interface> {
 public:
  static constexpr int kGetStatus = 6192;
  static constexpr uint32_t kCrosspointChanged = 0x4000000;
  static constexpr uint32_t kCrosspointMapRefreshed = 0x11111116;

  explicit COrvikSwitchHost(QWidget* parent) : COrvikHost<CDlgFrameControllerSwitch, Interface>(parent) {
    this->m_bShowSync2Column = false;
  }

  void InitControl() override {
    auto c = Active();
    if (!c) return;
    const int first = Traits::FirstOutput(*c), last = Traits::LastOutput(*c);
    this->InitMatrixPara(1, c->GetInputCount(), static_cast<uint16_t>(first), static_cast<uint16_t>(last));
    const auto map = this->m_pDevice->GetSwitchMap();
    for (int output = first; output <= last; ++output)
      this->AddRecord(static_cast<uint16_t>(output), InputOf(map, output));
  }

  void RefreshNotify(const P2_STATUS_NOTIFY* notify) override {
    if (!notify || !this->m_pDevice) return;
    if (notify->code == kCrosspointChanged) {
      this->RefreshRecord(static_cast<uint16_t>(notify->value1), static_cast<uint16_t>(notify->value2));
    } else if (notify->code == kCrosspointMapRefreshed) {
      auto c = Active();
      if (!c) return;
      const auto map = this->m_pDevice->GetSwitchMap();
      for (int output = Traits::FirstOutput(*c); output <= Traits::LastOutput(*c); ++output)
        this->RefreshRecord(static_cast<uint16_t>(output), InputOf(map, output));
    }
  }

  void EnableControl(bool enable) override { CDlgFrameControllerSwitch::EnableControl(enable); }

 protected:
  platform::LRESULT OnMessage(platform::Message& m) override {
    void (CDlgFrameControllerSwitch::*fill)(std::vector<FcTakeSwitchData>&) = nullptr;
    switch (m.msg) {
      case vkmsg::WM_FCDLG_ALL_CALL:
        fill = &COrvikSwitchHost::GetCallAllSwitchData;
        break;
      case vkmsg::WM_FCDLG_DIAGONAL:
        fill = &COrvikSwitchHost::GetDiangonalSwitchData;
        break;
      case vkmsg::WM_FCDLG_TAKE_ALL:
        fill = &COrvikSwitchHost::GetTakeAllSwitchData;
        break;
      case vkmsg::WM_FCDLG_TAKE_SELECTED:
        fill = &COrvikSwitchHost::GetTakeSelSwitchData;
        break;
      default:
        return CDlgFrameControllerSwitch::OnMessage(m);
    }
    if (auto c = Active()) {
      std::vector<FcTakeSwitchData> list;
      (this->*fill)(list);
      Traits::Take(*c, list);
    }
    return 0;
  }

  bool OnCommand(int id) override {
    if (id != kGetStatus) return CDlgFrameControllerSwitch::OnCommand(id);
    if (auto c = Active()) c->RequestAllPhysicalRouterStatus();
    return true;
  }

 private:
  auto Active() const { return this->m_pDevice ? this->m_pDevice->GetActiveZarn() : nullptr; }

  template <class Map>
  static uint16_t InputOf(const Map& map, int output) {
    const auto it = map.find(static_cast<uint16_t>(output));
    return it == map.end() ? 0 : it->second;
  }
};

}  // namespace VkControl
