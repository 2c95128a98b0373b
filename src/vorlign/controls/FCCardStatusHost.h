#pragma once
// What the input and output card status hosts share: the status block and
// the power label from the card, the SFP cells of a channel, and the power
// command of the dialog's button.
#include <memory>

#include "tellan/DlgCardStatus.h"
#include "vkshared/FcDialogMessages.h"
#include "vorlign/controls/FCCardHost.h"
#include "vorlign/controls/FCPageRebuild.h"
#include "vorlign/controls/FCSfpDisplay.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkFrameControllerCard.h"

namespace VkControl {

// Temperature, rails, errors and card number; a card switched off shows
// "Power Off" on every rail and no rail alarm.
void FillCardStatusBlock(tellan::CardStatusDialog& dlg, const CVkFrameControllerSubBoard& card);
// "ON" or "OFF" for the power button.
void FillCardPowerLabel(tellan::CardStatusDialog& dlg, const CVkFrameControllerSubBoard& card);
// Whether the card's report has the SFP columns (the fiber variants).
bool HasSfpColumns(const CVkFrameControllerIOCard& card);

// The SFP cells of a channel, as the dialogs take them.
struct CardSfpCells {
  QString sfp;
  QString power;
  uint32_t colour = 0xFFFFFF;
};
CardSfpCells SfpCellsOf(const CVkFrameControllerSubbaordSFP* sfp, int port, bool poweredOn);

// "Set power management" of the dialog's button for the card, kind 1 for an
// input card and 2 for an output card.
void SendCardPower(CVkFrameControllerSubBoard& card, uint32_t kind, platform::LPARAM on);

// The status page of an input or output card: status block, power label,
// the 60-second request for the card's data, the power command of kind
// kPowerKind, and the page rebuilt after the power button.
template <class Dialog, class Interface, uint32_t kPowerKind>
class CFCCardStatusHost : public CFCCardHost<Dialog, Interface> {
 public:
  explicit CFCCardStatusHost(QWidget* parent) : CFCCardHost<Dialog, Interface>(parent) {}

  void RefreshOnTimer() override { RequestOwnCardData(this->m_pDevice); }

  void FillStatusBlock() {
    if (this->m_pDevice) FillCardStatusBlock(*this, *this->m_pDevice);
  }
  void FillPowerLabel() {
    if (this->m_pDevice) FillCardPowerLabel(*this, *this->m_pDevice);
  }

 protected:
  // The page is rebuilt once the power button's handler is done.
  void RefreshDialog() override { QueuePageRebuild(this->m_pDevice); }
  platform::LRESULT OnMessage(platform::Message& m) override {
    VK_TRY
      if (this->m_pDevice && m.msg == vkmsg::WM_FCDLG_CARD_POWER) SendCardPower(*this->m_pDevice, kPowerKind, m.lParam);
    VK_CATCH_VOID("CFCCardStatusHost::OnMessage()")
    return 0;
  }
  // The report's rows were made with the SFP columns.
  bool m_bSfpColumns = false;
};

}  // namespace VkControl
