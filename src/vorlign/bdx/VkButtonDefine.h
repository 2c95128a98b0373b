#pragma once
// A button: right-aligned unless the description says otherwise, and it may
// ask a question before it acts.
#include "vorlign/bdx/VkControlDefine.h"

namespace VkBDXData {

class CVkButtonDefine : public CVkControlDefine {
 public:
  CVkButtonDefine();
  CVkButtonDefine(const CVkButtonDefine& other) = default;
  CVkButtonDefine& operator=(const CVkButtonDefine& other) = default;
  ~CVkButtonDefine() override;

  bool GetClickConfirm() const { return m_bClickConfirm; }
  void SetClickConfirm(bool confirm) { m_bClickConfirm = confirm; }
  const std::string& GetConfirmMsg() const { return m_strConfirmMsg; }
  void SetConfirmMsg(const std::string& message) { m_strConfirmMsg = message; }

 private:
  bool m_bClickConfirm = false;
  std::string m_strConfirmMsg;
};

}  // namespace VkBDXData
