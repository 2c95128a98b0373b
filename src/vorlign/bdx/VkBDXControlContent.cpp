#include "vorlign/bdx/VkBDXControlContent.h"

#include <algorithm>
#include <cmath>

#include "platform/Text.h"

namespace VkBDXData {

namespace {

constexpr int32_t kMaxDisplayDecimals = 3;

double Clamp(double v, double low, double high) {
  if (v < low) return low;
  if (v > high) return high;
  return v;
}

// (v - from) / fromStep * toStep + to, clamped to [low, high]. A step of 0
// (or a result that is no number) gives the other scale's reference point.
double MapScale(double v, double from, double fromStep, double toStep, double to, double low, double high) {
  double r = to;
  if (fromStep != 0 && toStep != 0) {
    r = (v - from) / fromStep * toStep + to;
    if (std::isnan(r)) r = to;
  }
  return Clamp(r, low, high);
}

}  // namespace

CVkBDXControlContent::CVkBDXControlContent() : CVkBDXContent(BDX_CONTENT_CONTROL) {}

CVkBDXControlContent::~CVkBDXControlContent() = default;

void CVkBDXControlContent::SetDefault(const std::string& text) {
  m_dDefaultNumber = platform::ReadReal(text);
  StoreDefault(text);
}

double CVkBDXControlContent::ToDisplayValue(double x) const {
  return MapScale(Clamp(x, m_dValueMin, m_dValueMax), m_dRefValue, m_dValueStep, m_dDisplayStep, m_dRefDisplay,
                  m_dDisplayMin, m_dDisplayMax);
}

double CVkBDXControlContent::FromDisplayValue(double y) const {
  return MapScale(Clamp(y, m_dDisplayMin, m_dDisplayMax), m_dRefDisplay, m_dDisplayStep, m_dValueStep, m_dRefValue,
                  m_dValueMin, m_dValueMax);
}

std::string CVkBDXControlContent::GetDefaultValue() const { return GetDefault(); }

double CVkBDXControlContent::ReadValueSide(const std::string& text) {
  m_nValueDecimals = std::max(m_nValueDecimals, CountDecimals(text));
  return platform::ReadReal(text);
}

double CVkBDXControlContent::ReadDisplaySide(const std::string& text) {
  m_nDisplayDecimals = std::max(m_nDisplayDecimals, std::min(CountDecimals(text), kMaxDisplayDecimals));
  return platform::ReadReal(text);
}

void CVkBDXControlContent::SetValueMin(const std::string& text) { m_dValueMin = ReadValueSide(text); }
void CVkBDXControlContent::SetValueMax(const std::string& text) { m_dValueMax = ReadValueSide(text); }
void CVkBDXControlContent::SetRefValue(const std::string& text) { m_dRefValue = ReadValueSide(text); }
void CVkBDXControlContent::SetValueStep(const std::string& text) { m_dValueStep = ReadValueSide(text); }
void CVkBDXControlContent::SetDisplayMin(const std::string& text) { m_dDisplayMin = ReadDisplaySide(text); }
void CVkBDXControlContent::SetDisplayMax(const std::string& text) { m_dDisplayMax = ReadDisplaySide(text); }
void CVkBDXControlContent::SetRefDisplay(const std::string& text) { m_dRefDisplay = ReadDisplaySide(text); }
void CVkBDXControlContent::SetDisplayStep(const std::string& text) { m_dDisplayStep = ReadDisplaySide(text); }

void CVkBDXControlContent::SetDisplayDecimals(int32_t decimals) {
  m_nDisplayDecimals = std::min(decimals, kMaxDisplayDecimals);
}

void CVkBDXControlContent::SetFormat(const std::string& format) {
  if (!format.empty()) m_strFormat = format;
}

}  // namespace VkBDXData
