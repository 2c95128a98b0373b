/*
 * Drives a bar meter from a numeric definition with four parameters. InitControl reads the scale
 * through MeterScale, sets it as integers or floats through SetMeterScale, and then calls
 * RefreshControl, which shows the current value by way of MeterValue. Later value changes need
 * only RefreshControl, since the scale is set in InitControl alone.
 */
#include "vorlign/bdx/ui/WenPBarmeter.h"

#include "platform/NumberFormat.h"
#include "vorlign/bdx/VkBDXControlContent.h"
#include "vorlign/bdx/VkConditionTool.h"
#include "vorlign/bdx/VkMultiParaDefine.h"
#include "vorlign/core/VkException.h"

namespace VkControl {

bool MeterScale(VkBDXData::CVkControlDefine* define, double scale[4]) {
  const auto* multi = dynamic_cast<VkBDXData::CVkMultiParaDefine*>(define);
  // A null definition ends here too, because dynamic_cast of null gives null, so define is not
  // dereferenced below.
  if (!multi || multi->GetParameterCount() != 4) return false;
  const VkBDXData::CVkBDXContent* content = define->GetContent();
  if (!content || content->GetType() != VkBDXData::BDX_CONTENT_CONTROL) return false;
  for (int i = 0; i < 4; ++i) scale[i] = multi->GetParameterDisplayNumber(i);
  return true;
}

bool SetMeterScale(VkBDXData::CVkControlDefine* define, const IntScaleSetter& integer, const RealScaleSetter& real) {
  double s[4];
  if (!MeterScale(define, s)) return false;
  const auto* c = dynamic_cast<const VkBDXData::CVkBDXControlContent*>(define->GetContent());
  if (!c) return false;
  const QString unit = QString::fromStdString(c->GetUnit());
  const QString title = QString::fromStdString(c->GetLabel());
  // With 0 display decimals the scale goes out as whole numbers; with any other count it goes as
  // floats, so that a limit such as 2.5 keeps its fraction.
  if (c->GetDisplayDecimals() == 0) {
    const int32_t v[4] = {platform::TruncToInt32(s[0]), platform::TruncToInt32(s[1]), platform::TruncToInt32(s[2]),
                          platform::TruncToInt32(s[3])};
    integer(v, unit, title);
  } else {
    const float v[4] = {float(s[0]), float(s[1]), float(s[2]), float(s[3])};
    real(v, unit, title);
  }
  return true;
}

double MeterValue(VkBDXData::CVkControlDefine* define) {
  // The content is used without a check, so a caller must first make sure that there is one, as
  // RefreshControl does with Content().
  const VkBDXData::CVkBDXContent* content = define->GetContent();
  return content->ToDisplayValue(VkBDXData::CVkConditionTool::StringToDouble(define->GetValue()));
}

CWenPBarmeter::CWenPBarmeter(QWidget* parent) : CSliderCtrlEx(parent) {}
CWenPBarmeter::~CWenPBarmeter() = default;

void CWenPBarmeter::InitControl() {
  VK_TRY
    const bool scaled = SetMeterScale(
        m_pControlDefine,
        [this](const int32_t v[4], const QString& unit, const QString& title) {
          SetScale(v[0], v[1], v[2], v[3], unit, title);
        },
        [this](const float v[4], const QString& unit, const QString& title) {
          SetRange(v[0], v[1], v[2], v[3], unit, title, true, 1);
        });
    // The value is set only after the scale; a definition that MeterScale refuses gets neither
    // from here.
    if (scaled) RefreshControl();
  VK_CATCH_VOID_IN(IWenPControl::kLogSource, "CWenPBarmeter::InitControl()")
}

void CWenPBarmeter::RefreshControl() {
  VK_TRY
    if (!Content()) return;
    SetPosValue(static_cast<float>(MeterValue(m_pControlDefine)));
  VK_CATCH_VOID_IN(IWenPControl::kLogSource, "CWenPBarmeter::RefreshControl()")
}

}  // namespace VkControl
