#pragma once
// A button of the device panes: painted on white, like the views.
#include <QPushButton>

namespace VkControl {

class CVkButtonEx : public QPushButton {
  Q_OBJECT

 public:
  explicit CVkButtonEx(QWidget* parent = nullptr);
  ~CVkButtonEx() override;
};

}  // namespace VkControl
