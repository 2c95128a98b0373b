#pragma once
// The host of an audio I/O board's Delay page, framed or standalone: the
// page opens with the board's delay units, writes its units to the profile
// when it closes, and after an apply the board keeps the units chosen, so
// that its next Delay or settings page opens with them.
#include "corvane/audio/DlgOrvikIOBrdDelay.h"
#include "vorlign/controls/OrvikEditHost.h"

namespace VkControl {

template <class Interface, class Rules>
class COrvikDelayHost : public COrvikEditHost<CDlgOrvikIOBrdDelay, Interface, Rules> {
 public:
  COrvikDelayHost(QWidget* parent, const char* name)
      : COrvikEditHost<CDlgOrvikIOBrdDelay, Interface, Rules>(parent, name) {}

 protected:
  void LoadDialog(const p2_present_board_data* data, const p2_present_board_parameter_data* params, int enhanced,
                  int delayUnit) override {
    this->SetUnitsSel(delayUnit);
    this->UpdateCtrlData(data, params, enhanced, 0);
  }
  bool SavesDelayUnits(int& units) override {
    units = this->GetUnitsSel();
    return true;
  }

  unsigned GetMtxOffset() override { return this->BoardMtxOffset(); }
  void DoAudioDataChange(p2_present_board_data* board, p2_present_board_parameter_data* params) override {
    // The units go back to the board once its pair (or the board itself) exists.
    if (this->ApplyRecords(board, params)) Rules::SetDelayUnit(*this->m_pDevice, this->GetUnitsSel());
  }
};

}  // namespace VkControl
