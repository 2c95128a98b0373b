#pragma once
// A static text: a parameter's value, or a row's title or unit when unbound.
#include "vorlign/bdx/ui/VkStaticEx.h"
#include "vorlign/bdx/ui/WenPControl.h"

namespace VkControl {

class CWenPStaticEx : public CVkStaticEx, public IWenPControl {
  Q_OBJECT

 public:
  explicit CWenPStaticEx(QWidget* parent = nullptr);
  ~CWenPStaticEx() override;

  void InitControl() override;
  void RefreshControl() override;

 private:
  void Show(const std::string& text);
};

}  // namespace VkControl
