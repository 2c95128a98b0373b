#pragma once
// The Output Settings page of an audio I/O board: the output boards and the
// output half of the two-sided ones.
#include "corvane/audio/DlgOrvikIOBoardSettings.h"

namespace VkControl {

class CDlgOrvikOutputSettings : public CDlgOrvikIOBoardSettings {
  Q_OBJECT

 public:
  explicit CDlgOrvikOutputSettings(QWidget* parent = nullptr);
  ~CDlgOrvikOutputSettings() override;

 protected:
  bool InitParameters() override;
};

}  // namespace VkControl
