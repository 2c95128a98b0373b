#pragma once
// The Analog I/O Settings page: the analog half of the boards that carry
// analog and AES channels on one side.
#include "corvane/audio/DlgOrvikIOBoardSettings.h"

namespace VkControl {

class CDlgOrvikAnalogIOSettings : public CDlgOrvikIOBoardSettings {
  Q_OBJECT

 public:
  explicit CDlgOrvikAnalogIOSettings(QWidget* parent = nullptr);
  ~CDlgOrvikAnalogIOSettings() override;

 protected:
  bool InitParameters() override;
};

}  // namespace VkControl
