#pragma once
// The push button of a switch parameter: with one item it sends that item,
// with two it shows the present state and sends the other one.
#include "vorlign/bdx/ui/VkButtonEx.h"
#include "vorlign/bdx/ui/WenPControl.h"

namespace VkControl {

class CWenPButtonEx : public CVkButtonEx, public IWenPControl {
  Q_OBJECT

 public:
  explicit CWenPButtonEx(QWidget* parent = nullptr);
  ~CWenPButtonEx() override;

  void InitControl() override;
  void RefreshControl() override;
  QString GetValue() override;
  void OnClicked();

 private:
  // The display of the first of items 0 and 1 whose value is the text.
  bool ShowItemOf(const std::string& value);
};

}  // namespace VkControl
