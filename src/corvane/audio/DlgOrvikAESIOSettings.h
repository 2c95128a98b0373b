#pragma once
// The AES I/O Settings page: the AES half of the boards that carry analog
// and AES channels on one side.
#include "corvane/audio/DlgOrvikIOBoardSettings.h"

namespace VkControl {

class CDlgOrvikAESIOSettings : public CDlgOrvikIOBoardSettings {
  Q_OBJECT

 public:
  explicit CDlgOrvikAESIOSettings(QWidget* parent = nullptr);
  ~CDlgOrvikAESIOSettings() override;

 protected:
  bool InitParameters() override;
};

}  // namespace VkControl
