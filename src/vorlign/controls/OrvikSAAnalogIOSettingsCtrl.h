#pragma once
// The Analog I/O Settings page of a standalone router's I/O board (control type 84).
#include "corvane/audio/DlgOrvikAnalogIOSettings.h"
#include "vorlign/controls/OrvikSASubBoardControl.h"
#include "vorlign/controls/OrvikSettingsHost.h"

namespace VkControl {

class COrvikSAAnalogIOSettingsCtrl
    : public COrvikSettingsHost<CDlgOrvikAnalogIOSettings, COrvikSASubBoardControl, COrvikStandaloneEdit> {
 public:
  explicit COrvikSAAnalogIOSettingsCtrl(QWidget* parent = nullptr);
  ~COrvikSAAnalogIOSettingsCtrl() override;
};

}  // namespace VkControl
