#pragma once
// The AES I/O Settings page of a framed audio I/O board (control type 72).
#include "corvane/audio/DlgOrvikAESIOSettings.h"
#include "vorlign/controls/OrvikIOBoardControl.h"
#include "vorlign/controls/OrvikSettingsHost.h"

namespace VkControl {

class COrvikAESIOSettingsCtrl
    : public COrvikSettingsHost<CDlgOrvikAESIOSettings, COrvikIOBoardControl, COrvikFramedEdit> {
 public:
  explicit COrvikAESIOSettingsCtrl(QWidget* parent = nullptr);
  ~COrvikAESIOSettingsCtrl() override;
};

}  // namespace VkControl
