#pragma once
// The Input Settings page of an audio I/O board: the input boards and the
// input half of the two-sided ones.
#include "corvane/audio/DlgOrvikIOBoardSettings.h"

namespace VkControl {

class CDlgOrvikInputSettings : public CDlgOrvikIOBoardSettings {
  Q_OBJECT

 public:
  explicit CDlgOrvikInputSettings(QWidget* parent = nullptr);
  ~CDlgOrvikInputSettings() override;

 protected:
  bool InitParameters() override;
};

}  // namespace VkControl
