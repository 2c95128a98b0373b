#pragma once
// The host of an I/O board settings page, framed or standalone: the page
// gets the board's delay units and its records, and its hooks answer from
// the board's active controller, the main frame's matrix configuration and
// the apply rules of the board's kind.
#include <QString>

#include "vorlign/controls/OrvikEditHost.h"

namespace VkControl {

template <class Page, class Interface, class Rules>
class COrvikSettingsHost : public COrvikEditHost<Page, Interface, Rules> {
 public:
  COrvikSettingsHost(QWidget* parent, const char* name) : COrvikEditHost<Page, Interface, Rules>(parent, name) {}

 protected:
  void LoadDialog(const p2_present_board_data* data, const p2_present_board_parameter_data* params, int enhanced,
                  int delayUnit) override {
    this->SetUnitSel(delayUnit);
    this->UpdateCtrlData(data, params, enhanced);
  }

  unsigned GetMtxOffset() override { return this->BoardMtxOffset(); }
  QString GetOrvikBaseIP() override { return this->BoardBaseIP(); }
  COrvikMatrixCfgData* GetOrvikMatrixCfgDataPtr() override { return this->MatrixCfgData(); }
  void DoAudioDataChange(p2_present_board_data* board, p2_present_board_parameter_data* params) override {
    this->ApplyRecords(board, params);
  }
};

}  // namespace VkControl
