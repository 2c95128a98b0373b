#pragma once
// The Input Settings page of a standalone router's I/O board (control type 81).
#include "corvane/audio/DlgOrvikInputSettings.h"
#include "vorlign/controls/OrvikSASubBoardControl.h"
#include "vorlign/controls/OrvikSettingsHost.h"

namespace VkControl {

class COrvikSAInputSettingsCtrl
    : public COrvikSettingsHost<CDlgOrvikInputSettings, COrvikSASubBoardControl, COrvikStandaloneEdit> {
 public:
  explicit COrvikSAInputSettingsCtrl(QWidget* parent = nullptr);
  ~COrvikSAInputSettingsCtrl() override;

 protected:
  // Closing writes the page's units to the profile.
  bool SavesDelayUnits(int& units) override;
};

}  // namespace VkControl
