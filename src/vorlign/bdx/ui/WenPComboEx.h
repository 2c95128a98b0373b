#pragma once
// The drop-down list of a switch parameter; it cannot be typed in.
#include <QComboBox>

#include "vorlign/bdx/ui/WenPControl.h"

namespace VkControl {

class CWenPComboEx : public QComboBox, public IWenPControl {
  Q_OBJECT

 public:
  explicit CWenPComboEx(QWidget* parent = nullptr);
  ~CWenPComboEx() override;

  void InitControl() override;
  void RefreshControl() override;
  QString GetValue() override;
  void OnSelchange();

 protected:
  void contextMenuEvent(QContextMenuEvent* e) override;
};

}  // namespace VkControl
