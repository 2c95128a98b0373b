#pragma once
// A numeric parameter: limits, step and reference point of the raw value the
// device speaks and of the number the user sees, with the linear mapping
// between the two.
#include "vorlign/bdx/VkBDXContent.h"

namespace VkBDXData {

class CVkBDXControlContent : public CVkBDXContent {
 public:
  CVkBDXControlContent();
  CVkBDXControlContent(const CVkBDXControlContent& other) = default;
  CVkBDXControlContent& operator=(const CVkBDXControlContent& other) = default;
  ~CVkBDXControlContent() override;

  // Stores the default and its number; the value is left alone.
  void SetDefault(const std::string& text) override;
  // Raw to shown, each side clamped to its limits.
  double ToDisplayValue(double x) const override;
  virtual std::string GetDefaultValue() const;
  // Shown to raw, the inverse of ToDisplayValue.
  double FromDisplayValue(double y) const;

  void SetValueMin(const std::string& text);
  void SetValueMax(const std::string& text);
  void SetRefValue(const std::string& text);
  void SetValueStep(const std::string& text);
  void SetDisplayMin(const std::string& text);
  void SetDisplayMax(const std::string& text);
  void SetRefDisplay(const std::string& text);
  void SetDisplayStep(const std::string& text);
  void SetDisplayDecimals(int32_t decimals);
  // An empty format keeps the present one.
  void SetFormat(const std::string& format);

  int32_t GetValueDecimals() const { return m_nValueDecimals; }
  int32_t GetDisplayDecimals() const { return m_nDisplayDecimals; }
  const std::string& GetFormat() const { return m_strFormat; }
  double GetValueMin() const { return m_dValueMin; }
  double GetValueMax() const { return m_dValueMax; }
  double GetRefValue() const { return m_dRefValue; }
  double GetValueStep() const { return m_dValueStep; }
  double GetDisplayMin() const { return m_dDisplayMin; }
  double GetDisplayMax() const { return m_dDisplayMax; }
  double GetRefDisplay() const { return m_dRefDisplay; }
  double GetDisplayStep() const { return m_dDisplayStep; }
  double GetDefaultNumber() const { return m_dDefaultNumber; }

 private:
  double ReadValueSide(const std::string& text);
  double ReadDisplaySide(const std::string& text);

  int32_t m_nValueDecimals = 0;
  int32_t m_nDisplayDecimals = 0;
  std::string m_strFormat = "%.3lf";
  double m_dValueMin = 0;
  double m_dValueMax = 0;
  double m_dRefValue = 0;
  double m_dValueStep = 0;
  double m_dDisplayMin = 0;
  double m_dDisplayMax = 0;
  double m_dRefDisplay = 0;
  double m_dDisplayStep = 0;
  double m_dDefaultNumber = 0;
};

}  // namespace VkBDXData
