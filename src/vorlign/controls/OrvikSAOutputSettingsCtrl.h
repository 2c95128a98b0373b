#pragma once
// The Output Settings page of a standalone router's I/O board (control type 82).
#include "corvane/audio/DlgOrvikOutputSettings.h"
#include "vorlign/controls/OrvikSASubBoardControl.h"
#include "vorlign/controls/OrvikSettingsHost.h"

namespace VkControl {

class COrvikSAOutputSettingsCtrl
    : public COrvikSettingsHost<CDlgOrvikOutputSettings, COrvikSASubBoardControl, COrvikStandaloneEdit> {
 public:
  explicit COrvikSAOutputSettingsCtrl(QWidget* parent = nullptr);
  ~COrvikSAOutputSettingsCtrl() override;
};

}  // namespace VkControl
