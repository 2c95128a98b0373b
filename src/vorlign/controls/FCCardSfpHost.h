#pragma once
// What the input and output SFP pages share: the five thresholds of the
// active frame controller, read once; one row per SFP module of a fiber
// card, refreshed with the card's board data; and the ignore hooks, which
// read and change the card's set of ports whose power alarms are ignored
// (kept with the card in the device database; nothing is sent).
#include <QString>

#include "vorlign/controls/FCCardHost.h"
#include "vorlign/controls/FCSfpDisplay.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkFrameController.h"

namespace VkControl {

// The thresholds an SFP page of an input (receive power) or output
// (transmit power) card tests against.
FcSfpThresholds FcSfpPageThresholds(const CVkFrameController& controller, bool input);

template <class Dialog, class Interface, bool kInput>
class CFCCardSfpHost : public CFCCardHost<Dialog, Interface> {
 public:
  static constexpr uint32_t kBoardData = 0x11111112;

  explicit CFCCardSfpHost(QWidget* parent) : CFCCardHost<Dialog, Interface>(parent) {}

  void InitControl() override {
    VK_TRY
      if (!this->m_pDevice) return;
      const auto controller = this->m_pDevice->GetActiveFrameController();
      if (!controller) return;
      m_thresholds = FcSfpPageThresholds(*controller, kInput);
      ShowModules(FcSfpFill::kAdd);
    VK_CATCH_VOID("CFCCardSfpHost::InitControl()")
  }
  void RefreshNotify(const P2_STATUS_NOTIFY* notify) override {
    VK_TRY
      if (notify && this->m_pDevice && notify->code == kBoardData) ShowModules(FcSfpFill::kRefresh);
    VK_CATCH_VOID("CFCCardSfpHost::RefreshNotify()")
  }
  void RefreshOnTimer() override { RequestOwnCardData(this->m_pDevice); }

  const FcSfpThresholds& GetThresholds() const { return m_thresholds; }

 protected:
  bool IsIgnoreAlarm(uint16_t port) override { return this->m_pDevice && this->m_pDevice->IsIgnorePower(port); }
  void SetIgnoreAlarm(uint16_t port, bool ignore) override {
    if (!this->m_pDevice) return;
    if (ignore) {
      this->m_pDevice->SetIgnorePower(port);
    } else {
      this->m_pDevice->RemoveIgnorePower(port);
    }
  }

 private:
  void ShowModules(FcSfpFill fill) {
    const auto sfp = FcCardSfp(*this->m_pDevice);
    if (!sfp) return;
    for (int m = 0; m < sfp->GetModuleCount(); ++m) {
      const FcSfpModuleRow r = FcSfpModule(*this->m_pDevice, *sfp, m, m_thresholds, FcSfpVenders(), kInput, fill);
      auto text = [](const std::string& s) { return QString::fromStdString(s); };
      auto show = [&](auto&&... more) {
        const auto id = static_cast<uint16_t>(m);
        if (fill == FcSfpFill::kAdd) {
          this->AddRecord(id, r.installed ? 1 : 0, r.partFlag, text(r.vendor), text(r.part), r.temperatureFlag,
                          text(r.temperature), r.voltageFlag, text(r.voltage), r.powerFlag[0], text(r.power[0]),
                          r.colour[0], r.ignore[0] ? 1 : 0, r.powerFlag[1], text(r.power[1]), r.colour[1],
                          r.ignore[1] ? 1 : 0, more...);
        } else {
          this->RefreshRecord(id, r.installed ? 1 : 0, r.partFlag, text(r.vendor), text(r.part), r.temperatureFlag,
                              text(r.temperature), r.voltageFlag, text(r.voltage), r.powerFlag[0], text(r.power[0]),
                              r.colour[0], r.ignore[0] ? 1 : 0, r.powerFlag[1], text(r.power[1]), r.colour[1],
                              r.ignore[1] ? 1 : 0, more...);
        }
      };
      if constexpr (kInput) {
        show(r.signal[0], r.signal[1]);
      } else {
        show();
      }
    }
  }

  FcSfpThresholds m_thresholds;
};

}  // namespace VkControl
