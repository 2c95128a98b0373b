#pragma once
// The Salvo Status page of a small-scale chassis's controller pair (control
// type 92): the small-scale salvo dialog on the pair's maps; a group's
// entries are asked of the active controller, "Fire Salvo" has it take the
// salvo. The page keeps its place.
#include "corvane/status/DlgSalvoStatus.h"
#include "vorlign/controls/SCinSSSCControl.h"

namespace VkControl {

class CSCinSSSCSalvoStatusCtrl : public CDlgSSSCSalvoStatus, public CSCinSSSCControl {
 public:
  explicit CSCinSSSCSalvoStatusCtrl(QWidget* parent = nullptr);
  ~CSCinSSSCSalvoStatusCtrl() override;

  void InitControl() override;
  void RefreshNotify(const P2_STATUS_NOTIFY* notify) override;

 protected:
  platform::LRESULT OnMessage(platform::Message& m) override;
};

}  // namespace VkControl
