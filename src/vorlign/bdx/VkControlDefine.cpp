/*
 * Ties a control to the content that holds its parameter's value. The content pointer is not owned
 * and starts null; AdjustControl sets it by name, and the value, default, label and code calls
 * then read through it. Controls bound to the same content share its value.
 */
#include "vorlign/bdx/VkControlDefine.h"

#include "vorlign/bdx/BDXControlType.h"

namespace VkBDXData {

CVkControlDefine::CVkControlDefine() = default;

CVkControlDefine::~CVkControlDefine() = default;

void CVkControlDefine::SetValue(const std::string& text) {
  if (m_pContent != nullptr) m_pContent->SetValue(text);
}

std::string CVkControlDefine::GetValue() const {
  return m_pContent != nullptr ? m_pContent->GetValue() : std::string();
}

std::string CVkControlDefine::GetDefault() const {
  return m_pContent != nullptr ? m_pContent->GetDefault() : std::string();
}

void CVkControlDefine::AdjustControl(const CVkBDXContentIndex& contents) {
  CVkBDXContent* found = contents.Find(m_strPName);
  if (found == nullptr) return;
  m_pContent = found;
  // The flags are only ever set here, so one editable control is enough to make a shared content
  // settable. Only the value 1 counts as editable, not other non-zero values.
  if (m_nEditable == 1 && m_nType != BDX_CONTROL_BUTTON && m_nType != BDX_CONTROL_STATIC) found->SetSettable(true);
  if (m_nType == BDX_CONTROL_PASSWORDBOX) found->SetSecret(true);
}

// Turns position and size into edges: x 10 with width 80 gives edges at 10 and 90.
BDX_RECT CVkControlDefine::GetRect() const { return {m_nX, m_nY, m_nX + m_nWidth, m_nY + m_nHeight}; }

std::string CVkControlDefine::GetWenName() const {
  return m_pContent != nullptr ? m_pContent->GetWenName() : std::string();
}

std::string CVkControlDefine::GetLabel() const {
  if (!m_strLabel.empty()) return m_strLabel;
  return m_pContent != nullptr ? m_pContent->GetLabel() : std::string();
}

bool CVkControlDefine::IsLocalContent() const { return m_pContent == nullptr || m_pContent->IsLocal(); }

bool CVkControlDefine::IsContentReceived() const { return m_pContent == nullptr || m_pContent->IsReceived(); }

}  // namespace VkBDXData
