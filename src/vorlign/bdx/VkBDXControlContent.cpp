/*
 * Converts a number between the raw scale and the shown scale by counting steps from a reference
 * point on each side. The setters read limits, steps and reference points from text and record how
 * many decimals those texts use. Both directions go through one mapping with the sides exchanged,
 * and clamp before and after it.
 */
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
    // With v 30, from 10, fromStep 2, toStep 5 and to 100 this is 20 / 2 * 5 + 100 = 150, before
    // clamping.
    r = (v - from) / fromStep * toStep + to;
    // Both comparisons in Clamp are false for NaN, so it would otherwise pass through the limits.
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
  const Scale& s = m_Scale.Get();
  return MapScale(Clamp(x, s.valueMin, s.valueMax), s.refValue, s.valueStep, s.displayStep, s.refDisplay, s.displayMin,
                  s.displayMax);
}

// It undoes ToDisplayValue only inside the limits: a number that was clamped there comes back as
// the limit.
double CVkBDXControlContent::FromDisplayValue(double y) const {
  const Scale& s = m_Scale.Get();
  return MapScale(Clamp(y, s.displayMin, s.displayMax), s.refDisplay, s.displayStep, s.valueStep, s.refValue,
                  s.valueMin, s.valueMax);
}

std::string CVkBDXControlContent::GetDefaultValue() const { return GetDefault(); }

double CVkBDXControlContent::ReadValueSide(const std::string& text) {
  Scale& s = m_Scale.Edit();
  // Keeps the largest count seen, so "0.5" followed by "0.25" gives 2, and the order of the
  // setters does not matter.
  s.valueDecimals = std::max(s.valueDecimals, CountDecimals(text));
  return platform::ReadReal(text);
}

double CVkBDXControlContent::ReadDisplaySide(const std::string& text) {
  Scale& s = m_Scale.Edit();
  // The cap applies to the count alone: "0.12345" counts 5 and is stored as 3, while the number
  // itself is read in full.
  s.displayDecimals = std::max(s.displayDecimals, std::min(CountDecimals(text), kMaxDisplayDecimals));
  return platform::ReadReal(text);
}

void CVkBDXControlContent::SetValueMin(const std::string& text) { m_Scale.Edit().valueMin = ReadValueSide(text); }
void CVkBDXControlContent::SetValueMax(const std::string& text) { m_Scale.Edit().valueMax = ReadValueSide(text); }
void CVkBDXControlContent::SetRefValue(const std::string& text) { m_Scale.Edit().refValue = ReadValueSide(text); }
void CVkBDXControlContent::SetValueStep(const std::string& text) { m_Scale.Edit().valueStep = ReadValueSide(text); }
void CVkBDXControlContent::SetDisplayMin(const std::string& text) { m_Scale.Edit().displayMin = ReadDisplaySide(text); }
void CVkBDXControlContent::SetDisplayMax(const std::string& text) { m_Scale.Edit().displayMax = ReadDisplaySide(text); }
void CVkBDXControlContent::SetRefDisplay(const std::string& text) { m_Scale.Edit().refDisplay = ReadDisplaySide(text); }
void CVkBDXControlContent::SetDisplayStep(const std::string& text) {
  m_Scale.Edit().displayStep = ReadDisplaySide(text);
}

// Replaces the counted decimals, even with a smaller number. A shown limit or step read afterwards
// can raise it again: 1 set here becomes 2 after "0.25".
void CVkBDXControlContent::SetDisplayDecimals(int32_t decimals) {
  m_Scale.Edit().displayDecimals = std::min(decimals, kMaxDisplayDecimals);
}

void CVkBDXControlContent::SetFormat(const std::string& format) {
  if (!format.empty()) m_Scale.Edit().format = format;
}

}  // namespace VkBDXData
