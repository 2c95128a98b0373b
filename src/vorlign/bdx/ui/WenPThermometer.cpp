#include "vorlign/bdx/ui/WenPThermometer.h"

#include "platform/NumberFormat.h"
#include "vorlign/bdx/VkBDXControlContent.h"
#include "vorlign/bdx/ui/WenPBarmeter.h"
#include "vorlign/core/VkException.h"

namespace VkControl {

namespace {
constexpr const char* kSource = "VkWenPControl";
}

CWenPThermometer::CWenPThermometer(QWidget* parent) : CThermometer(parent) {}
CWenPThermometer::~CWenPThermometer() = default;

void CWenPThermometer::InitControl() {
  VK_TRY
  double s[4];
  if (!MeterScale(m_pControlDefine, s)) return;
  const auto* c = NumericContent();
  if (!c) return;
  const QString unit = ToQ(c->GetUnit());
  const QString title = ToQ(c->GetLabel());
  if (c->GetDisplayDecimals() == 0)
    SetScaleInt(platform::TruncToInt32(s[0]), platform::TruncToInt32(s[1]), platform::TruncToInt32(s[2]),
                platform::TruncToInt32(s[3]), unit, title);
  else
    SetScale(float(s[0]), float(s[1]), float(s[2]), float(s[3]), unit, title);
  RefreshControl();
  VK_CATCH_VOID_IN(kSource, "CWenPThermometer::InitControl()")
}

void CWenPThermometer::RefreshControl() {
  VK_TRY
  if (!Content()) return;
  SetValue(static_cast<float>(MeterValue(m_pControlDefine)));
  VK_CATCH_VOID_IN(kSource, "CWenPThermometer::RefreshControl()")
}

}  // namespace VkControl
