#pragma once
// The check box of a two-item switch parameter: checked sends item 1,
// unchecked item 0; it shows the device's state.
#include <QCheckBox>

#include "vorlign/bdx/ui/WenPControl.h"

namespace VkControl {

class CWenPCheckboxButtonEx : public QCheckBox, public IWenPControl {
  Q_OBJECT

 public:
  explicit CWenPCheckboxButtonEx(QWidget* parent = nullptr);
  ~CWenPCheckboxButtonEx() override;

  void InitControl() override;
  void RefreshControl() override;
  QString GetValue() override;
  void OnClicked();

 protected:
  void contextMenuEvent(QContextMenuEvent* e) override;

 private:
  // Checked when the value is switch item 1's.
  void ShowState(const std::string& value);
};

}  // namespace VkControl
