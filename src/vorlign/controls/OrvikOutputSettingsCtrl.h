#pragma once
// The Output Settings page of a framed audio I/O board (control type 71).
#include "corvane/audio/DlgOrvikOutputSettings.h"
#include "vorlign/controls/OrvikIOBoardControl.h"
#include "vorlign/controls/OrvikSettingsHost.h"

namespace VkControl {

class COrvikOutputSettingsCtrl
    : public COrvikSettingsHost<CDlgOrvikOutputSettings, COrvikIOBoardControl, COrvikFramedEdit> {
 public:
  explicit COrvikOutputSettingsCtrl(QWidget* parent = nullptr);
  ~COrvikOutputSettingsCtrl() override;
};

}  // namespace VkControl
