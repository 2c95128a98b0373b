#pragma once
// The edit of a numeric parameter: shows the shown value, sends the raw one,
// clamping what is typed to the shown range.
#include "vorlign/bdx/ui/WenPEditEx.h"

namespace VkControl {

class CVkEditNumberEx : public CWenPEditEx {
  Q_OBJECT

 public:
  explicit CVkEditNumberEx(QWidget* parent = nullptr);
  ~CVkEditNumberEx() override;

  void InitControl() override;
  void RefreshControl() override;
  QString GetValue() override;
};

}  // namespace VkControl
