#pragma once
// The controls of Wen devices: each shows one parameter and hands a user's
// change to the view that hosts it, which sends it to the device.
#include <QString>
#include <string>

#include "vorlign/controls/VkControl.h"

class CVkControlView;
class QPoint;
class QWidget;

namespace VkBDXData {
class CVkBDXContent;
class CVkBDXControlContent;
class CVkBDXSwitcheContent;
struct SWITCH_ITEM;
}  // namespace VkBDXData

namespace VkControl {

class IWenPControl : public IVkControl {
 public:
  // The "&Reset" command of every Wen control's context menu.
  static constexpr int kResetCommand = 1224;
  static constexpr int kPasswordType = 5;
  // The source the Wen controls log their failures under.
  static constexpr const char* kLogSource = "VkWenPControl";

  // The value text the control would send now.
  virtual QString GetValue();

  // Logs the change (when bound to a content) and sends it through the host.
  void OnValueChanged(CVkControlView* parent, const QString& value, const QString& display);
  // Sends the definition's default.
  void ResetToDefault(CVkControlView* parent);

  // The view the factory made the control for; the one that sends.
  void SetHost(CVkControlView* host) { host_ = host; }
  CVkControlView* GetHost() const { return host_; }

 protected:
  VkBDXData::CVkBDXContent* Content() const;
  // The content when it is numeric, respectively a switch content; else null.
  VkBDXData::CVkBDXControlContent* NumericContent() const;
  VkBDXData::CVkBDXSwitcheContent* SwitchContent() const;
  int SwitchItemCount() const;
  bool SwitchItem(int index, VkBDXData::SWITCH_ITEM& item) const;
  // The current value and default texts; empty without a content.
  std::string CurrentValue() const;
  std::string DefaultText() const;
  // Shows "&Reset" at the point and runs it when chosen.
  void ShowResetMenu(QWidget* window, const QPoint& globalPos);

  CVkControlView* host_ = nullptr;
};

// Qt text of a UTF-8 string, and back.
QString ToQ(const std::string& text);
std::string FromQ(const QString& text);

}  // namespace VkControl
