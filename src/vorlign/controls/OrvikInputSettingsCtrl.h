#pragma once
// The Input Settings page of a framed audio I/O board (control type 70).
#include "corvane/audio/DlgOrvikInputSettings.h"
#include "vorlign/controls/OrvikIOBoardControl.h"
#include "vorlign/controls/OrvikSettingsHost.h"

namespace VkControl {

class COrvikInputSettingsCtrl
    : public COrvikSettingsHost<CDlgOrvikInputSettings, COrvikIOBoardControl, COrvikFramedEdit> {
 public:
  explicit COrvikInputSettingsCtrl(QWidget* parent = nullptr);
  ~COrvikInputSettingsCtrl() override;

 protected:
  // Closing writes the page's units to the profile.
  bool SavesDelayUnits(int& units) override;
};

}  // namespace VkControl
