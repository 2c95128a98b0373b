/*
 * Holds what the Wen controls share: access to the bound definition and its content, and the way
 * out for changes. A control calls OnValueChanged with the value and its display text; the change
 * is logged and then passed to the host view under the definition's Wen name. The accessors give
 * null, zero, false or an empty text when no definition or fitting content is there, so controls
 * can call them unbound.
 */
#include "vorlign/bdx/ui/WenPControl.h"

#include <QWidget>

#include "vkdialog/ModalSeam.h"
#include "vorlign/bdx/VkBDXControlContent.h"
#include "vorlign/bdx/VkBDXSwitcheContent.h"
#include "vorlign/bdx/VkControlDefine.h"
#include "vorlign/bdx/ui/VkControlView.h"
#include "vorlign/core/LogFile.h"

namespace VkControl {

namespace {
constexpr int kLogInfo = 3;
}

QString ToQ(const std::string& text) { return QString::fromStdString(text); }
std::string FromQ(const QString& text) { return text.toStdString(); }

QString IWenPControl::GetValue() { return {}; }

void IWenPControl::OnValueChanged(CVkControlView* parent, const QString& value, const QString& display) {
  if (!m_pControlDefine) return;
  // The content supplies only the label for the log, so a change without one is still sent, just
  // not logged.
  if (VkBDXData::CVkBDXContent* content = Content()) {
    const std::string device = parent ? parent->GetDeviceText() : std::string();
    // A typed password never reaches the log.
    const std::string shown = m_pControlDefine->GetType() == kPasswordType ? "********" : FromQ(display);
    CLogFile::GetInstance()->WriteLog(kLogInfo, "Set device[%s]'s [%s] to [%s]\r\n", device.c_str(),
                                      content->GetLabel().c_str(), shown.c_str());
  }
  // The host gets the value, not the display text: a combo row shown as "On" with the value "1" is
  // logged as "On" and sent as "1".
  if (parent) parent->SetPara(m_pControlDefine->GetWenName(), FromQ(value));
}

void IWenPControl::ResetToDefault(CVkControlView* parent) {
  if (!m_pControlDefine || !parent) return;
  // The default goes straight to the host, without the log entry that OnValueChanged writes.
  parent->SetPara(m_pControlDefine->GetWenName(), m_pControlDefine->GetDefault());
}

VkBDXData::CVkBDXContent* IWenPControl::Content() const {
  return m_pControlDefine ? m_pControlDefine->GetContent() : nullptr;
}

VkBDXData::CVkBDXControlContent* IWenPControl::NumericContent() const {
  VkBDXData::CVkBDXContent* content = Content();
  // The type is checked as well as the class, so a content that reports another type is refused
  // before the cast.
  if (!content || content->GetType() != VkBDXData::BDX_CONTENT_CONTROL) return nullptr;
  return dynamic_cast<VkBDXData::CVkBDXControlContent*>(content);
}

VkBDXData::CVkBDXSwitcheContent* IWenPControl::SwitchContent() const {
  VkBDXData::CVkBDXContent* content = Content();
  if (!content || content->GetType() != VkBDXData::BDX_CONTENT_SWITCH) return nullptr;
  return dynamic_cast<VkBDXData::CVkBDXSwitcheContent*>(content);
}

int IWenPControl::SwitchItemCount() const {
  const VkBDXData::CVkBDXSwitcheContent* content = SwitchContent();
  return content ? content->GetSwitchItemCount() : 0;
}

bool IWenPControl::SwitchItem(int index, VkBDXData::SWITCH_ITEM& item) const {
  const VkBDXData::CVkBDXSwitcheContent* content = SwitchContent();
  // Returns false without a switch content, which lets callers loop over the indexes until the
  // first false without asking for the count.
  return content && content->GetSwitchItem(index, item);
}

std::string IWenPControl::CurrentValue() const {
  // Without a content the result is empty even if the definition holds a value.
  return m_pControlDefine && Content() ? m_pControlDefine->GetValue() : std::string();
}

std::string IWenPControl::DefaultText() const {
  return m_pControlDefine && Content() ? m_pControlDefine->GetDefault() : std::string();
}

void IWenPControl::ShowResetMenu(QWidget* window, const QPoint& globalPos) {
  window->setFocus(Qt::OtherFocusReason);
  const int chosen = vkui::Modal().TrackPopupMenu(window, {{kResetCommand, QStringLiteral("&Reset"), true}}, globalPos);
  // Closing the menu without choosing Reset sends nothing. The host must have been set, or
  // ResetToDefault returns at once.
  if (chosen == kResetCommand) ResetToDefault(host_);
}

}  // namespace VkControl
