/*
 * Moves SNMP settings between the pair's reported block and the dialog. InitControl decodes the
 * block into the dialog, at first display, on Cancel and when a new block is notified; Apply goes
 * the other way and sends through the active controller. Both need a reported block. Reset changes
 * dialog texts only, so the defaults go out only with a later Apply.
 */
#include "vorlign/controls/FCFrameSNMPConfigCtrl.h"

#include "platform/Net.h"
#include "platform/Settings.h"
#include "vkshared/FcDialogMessages.h"
#include "vorlign/controls/FCSnmpBlock.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkFrameController.h"

namespace VkControl {

namespace {

// Built-in credentials are settings, with the customary defaults.
constexpr const char* kSnmpSection = "SNMP";

}  // namespace

CFCFrameSNMPConfigCtrl::CFCFrameSNMPConfigCtrl(QWidget* parent) : CFCFrameHost(parent) {}
CFCFrameSNMPConfigCtrl::~CFCFrameSNMPConfigCtrl() = default;

std::string CFCFrameSNMPConfigCtrl::DefaultReadCommunity() {
  return platform::settings::GetString(kSnmpSection, "DefaultReadCommunity", "public");
}

std::string CFCFrameSNMPConfigCtrl::DefaultWriteCommunity() {
  return platform::settings::GetString(kSnmpSection, "DefaultWriteCommunity", "private");
}

void CFCFrameSNMPConfigCtrl::InitControl() {
  VK_TRY
    // Until the controller has reported a block there is nothing to show.
    if (!m_pDevice || !m_pDevice->HasSNMPConfig()) return;
    const FcSnmpSettings s = ReadSnmpSettings(m_pDevice->GetSNMPConfig());
    InitData(QString::fromStdString(s.readCommunity), QString::fromStdString(s.writeCommunity),
             QString::fromStdString(s.trapCommunity), s.trapEnabled, s.authTrapEnabled,
             QString::fromStdString(platform::net::HostOrderAddressText(s.trapTarget)));
  VK_CATCH_VOID("CFCFrameSNMPConfigCtrl::InitControl()")
}

// A notification with this code refills the whole dialog, so edits not yet applied are replaced by
// the reported values.
void CFCFrameSNMPConfigCtrl::RefreshNotify(const P2_STATUS_NOTIFY* notify) {
  VK_TRY
    if (notify && m_pDevice && notify->code == 0x1111111A) InitControl();
  VK_CATCH_VOID("CFCFrameSNMPConfigCtrl::RefreshNotify()")
}

// Relies on OnMessage having checked m_pDevice. Each community is cut before it goes into the
// settings, so the dialog and the sent block agree.
void CFCFrameSNMPConfigCtrl::Apply() {
  auto active = m_pDevice->GetActiveFrameController();
  if (!active || !m_pDevice->HasSNMPConfig()) return;
  FcSnmpSettings s;
  s.readCommunity = CutDialogText(6235, m_strReadCommunity);
  s.writeCommunity = CutDialogText(6236, m_strWriteCommunity);
  s.trapCommunity = CutDialogText(6237, m_strTrapCommunity);
  s.trapEnabled = m_bTrapEnabled;
  s.authTrapEnabled = m_bAuthTrapEnabled;
  s.trapTarget = m_dwTrapTargetIP;
  // The reported block is the base the edited settings are written into, which is why Apply stops
  // when none has been reported.
  active->SetSNMPData(WriteSnmpSettings(m_pDevice->GetSNMPConfig(), s));
}

// A community longer than the block holds is cut in the dialog too, so the
// page shows what was sent.
std::string CFCFrameSNMPConfigCtrl::CutDialogText(int editId, QString& member) {
  // The member is passed by reference and changed along with the edit field, so a second Apply
  // starts from the cut text. The field is written only when the cut changed something.
  const std::string cut = CutCommunity(member.toStdString());
  const QString shown = QString::fromStdString(cut);
  if (shown != member) {
    member = shown;
    SetEditText(editId, shown);
  }
  return cut;
}

platform::LRESULT CFCFrameSNMPConfigCtrl::OnMessage(platform::Message& m) {
  VK_TRY
    if (!m_pDevice) return 0;
    switch (m.msg) {
      case vkmsg::WM_FCDLG_SNMP_APPLY:
        Apply();
        break;
      case vkmsg::WM_FCDLG_SNMP_CANCEL:
        InitControl();
        break;
      case vkmsg::WM_FCDLG_SNMP_RESET: {
        const QString read = QString::fromStdString(DefaultReadCommunity());
        // The read default is used twice, as the first and the third text; the trap switches and
        // the target are not part of this call.
        InitStringsData(read, QString::fromStdString(DefaultWriteCommunity()), read);
        break;
      }
      default:
        break;
    }
  VK_CATCH_VOID("CFCFrameSNMPConfigCtrl::OnMessage()")
  return 0;
}

}  // namespace VkControl
