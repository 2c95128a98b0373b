#pragma once
// A static text of the device panes: painted on white, like the views.
#include <QLabel>

namespace VkControl {

class CVkStaticEx : public QLabel {
  Q_OBJECT

 public:
  explicit CVkStaticEx(QWidget* parent = nullptr);
  ~CVkStaticEx() override;
};

// Gives a widget the panes' white background.
void PaintOnWhite(QWidget* widget);

}  // namespace VkControl
