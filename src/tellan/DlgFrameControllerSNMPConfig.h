#pragma once
// A frame controller's SNMP agent settings: read, write and trap community,
// traps and authentication traps on or off, and the trap target address.
// "Apply" and "Cancel" are offered only after a change; Apply copies the
// controls into the public members and hands them to the host.
#include <QString>
#include <cstdint>

#include "vkdialog/DialogEx.h"

class QLineEdit;
namespace vkui {
class IPAddressCtrl;
}

namespace VkControl {

class CDlgFrameControllerSNMPConfig : public CDialogEx {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 1825;
  static constexpr int kCommunityLimit = 16;
  // The most characters of a community the controller takes.
  static constexpr int kSentCommunityLimit = 31;

  explicit CDlgFrameControllerSNMPConfig(QWidget* parent = nullptr);
  ~CDlgFrameControllerSNMPConfig() override;

  void InitData(const QString& readCommunity, const QString& writeCommunity, const QString& trapCommunity,
                bool trapEnabled, bool authTrapEnabled, const QString& trapTarget);
  void InitStringsData(const QString& readCommunity, const QString& writeCommunity, const QString& trapCommunity);

  // Valid after an Apply: the values it read from the controls.
  QString m_strReadCommunity;
  QString m_strWriteCommunity;
  QString m_strTrapCommunity;
  bool m_bTrapEnabled = false;
  bool m_bAuthTrapEnabled = false;
  uint32_t m_dwTrapTargetIP = 0;  // first field in the most significant byte
  bool m_bChanged = false;

  vkui::IPAddressCtrl* GetAddressControl() const { return m_ctrlIP; }

 protected:
  void EnableControl(bool enable);
  void SetChangeState(bool changed);
  bool OnCommand(int id) override;

  // Texts of the community edits (6235, 6236, 6237).
  QString EditText(int id) const;
  void SetEditText(int id, const QString& text);

 private:
  void OnApply();
  vkui::IPAddressCtrl* m_ctrlIP = nullptr;
};

}  // namespace VkControl
