#pragma once
// A condition inside a zone: one zone is shown while the tested parameter's
// value satisfies the condition, the other otherwise.
#include <cstdint>
#include <memory>
#include <string>

#include "vorlign/bdx/VkBDXContent.h"

namespace VkBDXData {

class CVkBDXZone;

class CVkConditionDefine {
 public:
  CVkConditionDefine();
  // Copies the zones deep; the copy is unbound until AdjustControl.
  CVkConditionDefine(const CVkConditionDefine& other);
  CVkConditionDefine& operator=(const CVkConditionDefine& other);
  CVkConditionDefine(CVkConditionDefine&& other) noexcept;
  CVkConditionDefine& operator=(CVkConditionDefine&& other) noexcept;
  virtual ~CVkConditionDefine();

  const std::string& GetPName() const { return m_strPName; }
  void SetPName(const std::string& name) { m_strPName = name; }
  const std::string& GetCondition() const { return m_strCondition; }
  void SetCondition(const std::string& keyword) { m_strCondition = keyword; }
  const std::string& GetValue() const { return m_strValue; }
  void SetValue(const std::string& value) { m_strValue = value; }
  uint32_t GetOrder() const { return m_nOrder; }
  void SetOrder(uint32_t order) { m_nOrder = order; }
  CVkBDXContent* GetContent() const { return m_pContent; }

  // Takes ownership; the present zone is deleted.
  void SetIfZone(std::unique_ptr<CVkBDXZone> zone);
  void SetElseZone(std::unique_ptr<CVkBDXZone> zone);
  CVkBDXZone* GetIfZone() const { return m_pIfZone.get(); }
  CVkBDXZone* GetElseZone() const { return m_pElseZone.get(); }

  // The tested content's code; empty while unbound.
  std::string GetWenName() const;
  // Binds to the content named PName (an unknown name keeps the binding),
  // then the two zones.
  void AdjustControl(const CVkBDXContentIndex& contents);
  // True without a content or for a numeric content of no numeric class.
  bool Evaluate() const;

 private:
  void CopyFrom(const CVkConditionDefine& other);

  std::string m_strPName;
  std::string m_strCondition;
  std::string m_strValue;
  uint32_t m_nOrder = 0;
  CVkBDXContent* m_pContent = nullptr;
  std::unique_ptr<CVkBDXZone> m_pIfZone;
  std::unique_ptr<CVkBDXZone> m_pElseZone;
};

}  // namespace VkBDXData
