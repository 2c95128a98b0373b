#pragma once
// The Information page of a system-controller pair (control type 16): type,
// mode, addresses, serial number and versions of both units.
#include "corvane/status/DlgSystemInfo.h"
#include "vorlign/controls/SCConfigControl.h"

class CVkSystemController;

namespace VkControl {

class CSCSysInformationCtrl : public CDlgSystemInfo, public CSCConfigControl {
 public:
  explicit CSCSysInformationCtrl(QWidget* parent = nullptr);
  ~CSCSysInformationCtrl() override;

  void InitControl() override;
  void RefreshNotify(const P2_STATUS_NOTIFY* notify) override;

  // The texts of one controller as the page shows them.
  static UnitTexts TextsOf(const CVkSystemController& controller);
};

}  // namespace VkControl
