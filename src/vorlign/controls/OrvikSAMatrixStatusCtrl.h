#pragma once
// The standalone audio router's Status page (control type 74): each
// controller's role, supply and fan state, and the router's name, size,
// power and temperature from the active controller; the tick fetches the
// router board's parameters and data.
#include "corvane/audio/DlgOrvikSAStatus.h"
#include "vorlign/controls/OrvikHost.h"
#include "vorlign/controls/OrvikSAControl.h"
#include "vkshared/P2BoardRecords.h"

namespace VkControl {

class COrvikSAMatrixStatusCtrl : public COrvikHost<CDlgOrvikSAStatus, COrvikSAControl> {
 public:
  explicit COrvikSAMatrixStatusCtrl(QWidget* parent = nullptr);
  ~COrvikSAMatrixStatusCtrl() override;

  void InitControl() override;
  void RefreshNotify(const P2_STATUS_NOTIFY* notify) override;
  void RefreshOnTimer() override;
  // The page stays with the view.
  void DoDestroy() override {}

  // "ERROR" when an entry of the status's rail list that lies wholly inside
  // the record has bit 31 of its state word clear, else "OK".
  static QString PowerTextOf(const p2_present_subentity_status_data& status);
  // "%d ˚C" of the low 7 bits of the status's temperature.
  static QString TemperatureTextOf(const p2_present_subentity_status_data& status);

 private:
  void FillController(bool primary);
};

}  // namespace VkControl
