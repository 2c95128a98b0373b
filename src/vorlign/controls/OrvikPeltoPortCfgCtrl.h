#pragma once
// The Port Configuration page of an audio frame's Pelto pair (control type
// 63): the stored configuration in the grid, the modules' detected types
// beside it, the configuration sent through each active module and asked
// for on "Refresh Port Config Data" and on the 60-second tick.
#include "corvane/audio/DlgOrvikPeltoPortCfg.h"
#include "vorlign/controls/OrvikHost.h"
#include "vorlign/controls/OrvikPeltoControl.h"

namespace VkControl {

class COrvikPeltoPortCfgCtrl : public COrvikHost<CDlgOrvikPeltoPortCfg, COrvikPeltoControl> {
 public:
  explicit COrvikPeltoPortCfgCtrl(QWidget* parent = nullptr);
  ~COrvikPeltoPortCfgCtrl() override;

  void InitControl() override;
  bool IsDataChanged() override;
  void RefreshNotify(const P2_STATUS_NOTIFY* notify) override;
  void EnableControl(bool enable) override;
  void RefreshOnTimer() override;

  // Equal when the port counts and, for each counted entry, bytes 6 to 14
  // agree (port ids and board types are not compared).
  static bool SameConfiguration(const p2_present_orvik_matrix_configuration& a,
                                const p2_present_orvik_matrix_configuration& b);

 protected:
  void RefreshGrid() override;
  uint16_t GetIOOffset() override;
  void SetOrvikMatrixConfiguration(p2_present_orvik_matrix_configuration* configuration) override;
  bool OnCommand(int id) override;

 private:
  void RequestConfiguration();

  // The modules' configurations the page's detected pointers point at.
  p2_present_orvik_matrix_configuration m_priModuleConfig{};
  p2_present_orvik_matrix_configuration m_redModuleConfig{};
};

}  // namespace VkControl
