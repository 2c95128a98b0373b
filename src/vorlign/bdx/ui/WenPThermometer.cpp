/*
 * Shows a numeric parameter on a dial. InitControl has SetMeterScale choose between an integer and
 * a float scale and draws the first value only if a scale was set; RefreshControl then just moves
 * the reading.
 */
#include "vorlign/bdx/ui/WenPThermometer.h"

#include "vorlign/bdx/ui/WenPBarmeter.h"
#include "vorlign/core/VkException.h"

namespace VkControl {

CWenPThermometer::CWenPThermometer(QWidget* parent) : CThermometer(parent) {}
CWenPThermometer::~CWenPThermometer() = default;

void CWenPThermometer::InitControl() {
  VK_TRY
    const bool scaled = SetMeterScale(
        m_pControlDefine,
        [this](const int32_t v[4], const QString& unit, const QString& title) {
          SetScaleInt(v[0], v[1], v[2], v[3], unit, title);
        },
        [this](const float v[4], const QString& unit, const QString& title) {
          SetScale(v[0], v[1], v[2], v[3], unit, title);
        });
    // Without a scale there is nothing to place the value on, so the first refresh is skipped.
    if (scaled) RefreshControl();
  VK_CATCH_VOID_IN(IWenPControl::kLogSource, "CWenPThermometer::InitControl()")
}

void CWenPThermometer::RefreshControl() {
  VK_TRY
    if (!Content()) return;
    // The cast to float keeps about seven digits: 16777217 is passed on as 16777216.
    SetValue(static_cast<float>(MeterValue(m_pControlDefine)));
  VK_CATCH_VOID_IN(IWenPControl::kLogSource, "CWenPThermometer::RefreshControl()")
}

}  // namespace VkControl
