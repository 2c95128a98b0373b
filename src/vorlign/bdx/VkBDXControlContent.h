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

  int32_t GetValueDecimals() const { return m_Scale.Get().valueDecimals; }
  int32_t GetDisplayDecimals() const { return m_Scale.Get().displayDecimals; }
  const std::string& GetFormat() const { return m_Scale.Get().format; }
  double GetValueMin() const { return m_Scale.Get().valueMin; }
  double GetValueMax() const { return m_Scale.Get().valueMax; }
  double GetRefValue() const { return m_Scale.Get().refValue; }
  double GetValueStep() const { return m_Scale.Get().valueStep; }
  double GetDisplayMin() const { return m_Scale.Get().displayMin; }
  double GetDisplayMax() const { return m_Scale.Get().displayMax; }
  double GetRefDisplay() const { return m_Scale.Get().refDisplay; }
  double GetDisplayStep() const { return m_Scale.Get().displayStep; }
  double GetDefaultNumber() const { return m_dDefaultNumber; }

 private:
  // The limits and steps of both sides, fixed once loaded.
  struct Scale {
    int32_t valueDecimals = 0;
    int32_t displayDecimals = 0;
    std::string format = "%.3lf";
    double valueMin = 0;
    double valueMax = 0;
    double refValue = 0;
    double valueStep = 0;
    double displayMin = 0;
    double displayMax = 0;
    double refDisplay = 0;
    double displayStep = 0;
  };

  double ReadValueSide(const std::string& text);
  double ReadDisplaySide(const std::string& text);

  CVkSharedFields<Scale> m_Scale;
  double m_dDefaultNumber = 0;
};

}  // namespace VkBDXData
