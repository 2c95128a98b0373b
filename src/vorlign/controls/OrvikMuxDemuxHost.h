#pragma once
// The host of an embedder or de-embedder board's Mux/Demux page (audio
// groups or time codes, by the property type it sets before the page is
// filled): the page gets the board's records and asks again for the board's
// current parameters while it saves; its hooks answer from the board's
// active controller and the main frame's matrix configuration. The page
// leaves the board's delay units alone.
#include "corvane/audio/DlgOrvikMuxDelay.h"
#include "vorlign/controls/OrvikEditHost.h"
#include "vorlign/controls/OrvikIOBoardControl.h"

namespace VkControl {

template <int PropertyType>
class COrvikMuxDemuxHost : public COrvikEditHost<CDlgOrvikMuxDelay, COrvikIOBoardControl, COrvikFramedEdit> {
 public:
  COrvikMuxDemuxHost(QWidget* parent, const char* name) : COrvikEditHost(parent, name) {
    SetPropertyType(PropertyType);
  }

 protected:
  void LoadDialog(const p2_present_board_data* data, const p2_present_board_parameter_data* params, int enhanced,
                  int /*delayUnit*/) override {
    UpdateCtrlData(data, params, enhanced);
  }

  int GetBoardParameterData(p2_present_board_parameter_data* out) override {
    VK_TRY
      if (!m_pDevice || !out) return 0;
      p2_present_board_data data;
      COrvikFramedEdit::Records(*m_pDevice, data, *out);
      return 1;
    VK_CATCH_RETURN(name_ + "::GetBoardParameterData()", 0)
  }
  unsigned GetMtxOffset() override { return BoardMtxOffset(); }
  QString GetOrvikBaseIP() override { return BoardBaseIP(); }
  COrvikMatrixCfgData* GetOrvikMatrixCfgDataPtr() override { return MatrixCfgData(); }
  void DoAudioDataChange(p2_present_board_data* board, p2_present_board_parameter_data* params) override {
    ApplyRecords(board, params);
  }
};

}  // namespace VkControl
