#pragma once
// The Analog I/O Settings page of a framed audio I/O board (control type 73).
#include "corvane/audio/DlgOrvikAnalogIOSettings.h"
#include "vorlign/controls/OrvikIOBoardControl.h"
#include "vorlign/controls/OrvikSettingsHost.h"

namespace VkControl {

class COrvikAnalogIOSettingsCtrl
    : public COrvikSettingsHost<CDlgOrvikAnalogIOSettings, COrvikIOBoardControl, COrvikFramedEdit> {
 public:
  explicit COrvikAnalogIOSettingsCtrl(QWidget* parent = nullptr);
  ~COrvikAnalogIOSettingsCtrl() override;
};

}  // namespace VkControl
