#pragma once
// The AES I/O Settings page of a standalone router's I/O board (control type 83).
#include "corvane/audio/DlgOrvikAESIOSettings.h"
#include "vorlign/controls/OrvikSASubBoardControl.h"
#include "vorlign/controls/OrvikSettingsHost.h"

namespace VkControl {

class COrvikSAAESIOSettingsCtrl
    : public COrvikSettingsHost<CDlgOrvikAESIOSettings, COrvikSASubBoardControl, COrvikStandaloneEdit> {
 public:
  explicit COrvikSAAESIOSettingsCtrl(QWidget* parent = nullptr);
  ~COrvikSAAESIOSettingsCtrl() override;
};

}  // namespace VkControl
