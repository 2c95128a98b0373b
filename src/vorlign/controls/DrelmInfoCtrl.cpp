/*
 * Fills the panel information dialog from the device's records and passes the user's edits back.
 * InitControl reads all the records anew, and RefreshNotify simply runs it again for the codes
 * that concern the page, so there is no partial refresh to keep in step. In the other direction
 * the dialog's hooks pack the edited values into the device's byte layout and hand them over. The
 * timer only asks the device to refresh. Paths that use the device do nothing while none is bound.
 */
#include "vorlign/controls/DrelmInfoCtrl.h"

#include <cstring>

#include "platform/Ansi.h"
#include "platform/ByteOrder.h"
#include "platform/Net.h"
#include "vorlign/core/VkException.h"

namespace VkControl {

namespace {

// The connected system-controller record.
constexpr size_t kConnectedFlagAt = 0;
constexpr size_t kControllerAddressAt = 2;
// The name takes the rest of the record, so its length is the record's size less 18.
constexpr size_t kControllerNameAt = 18;

// The user fields in the order of the user information record.
constexpr size_t kUserFieldSize = 64;
// The enumerators double as field indexes: field n starts at byte 64 * n, so kRoom (2) lies at
// 128. Reordering them would move the texts within the record.
enum UserField { kLocation, kStation, kRoom, kUser };

}  // namespace

CDrelmInfoCtrl::CDrelmInfoCtrl(QWidget* parent) : CDlgDrelmInfo(parent) { setWindowFlags(Qt::Widget); }

// No message reaches a host that is going.
CDrelmInfoCtrl::~CDrelmInfoCtrl() { DetachHandle(); }

void CDrelmInfoCtrl::InitControl() {
  VK_TRY
    if (!m_pDevice) return;
    CVkDrelm::UserInfoRecord user{};
    m_pDevice->GetUserInfo(&user);
    const uint32_t levels = m_pDevice->GetLedLevels();
    uint8_t levelBytes[4];
    // Copied rather than shifted, so the dialog gets the bytes in the order they have in memory,
    // the same order DoSetBtnLedLevel writes.
    std::memcpy(levelBytes, &levels, sizeof levelBytes);
    P2EntityRecord announce{};
    m_pDevice->GetEntityRecord(announce);
    P2SubInfoRecord subInfo{};
    m_pDevice->GetSubInfo(&subInfo);
    InitParameters(m_pDevice->IsReducedView() ? 1 : 0, announce, subInfo, user, levelBytes);

    CVkDrelm::ConnectedControllerRecord controller{};
    m_pDevice->GetConnectedController(&controller);
    const QString address =
        QString::fromStdString(platform::net::AddressTextAt(controller.data() + kControllerAddressAt));
    const QString name = QString::fromStdString(
        platform::ansi::ReadField(controller.data() + kControllerNameAt, controller.size() - kControllerNameAt));
    // Only a flag of exactly 1 counts as connected; name and address are handed on either way.
    SetSystemCtrlName(controller[kConnectedFlagAt] == 1 ? 1 : 0, name, address);
  VK_CATCH_VOID("CDrelmInfoCtrl::InitControl()")
}

void CDrelmInfoCtrl::RefreshNotify(const P2_STATUS_NOTIFY* notify) {
  if (!notify) return;
  switch (notify->code) {
    case DRELM_REFRESH_ALIAS:
    case DRELM_REFRESH_CONNECTED_SC:
    case DRELM_REFRESH_LED_LEVELS:
    case DRELM_REFRESH_USER_INFO:
      InitControl();
      break;
    default:
      break;
  }
}

void CDrelmInfoCtrl::RefreshOnTimer() {
  if (m_pDevice) m_pDevice->RefreshPanelNetwork();
}

void CDrelmInfoCtrl::DoDestroy() {
  VK_TRY
    close();
  VK_CATCH_VOID("CDrelmInfoCtrl::DoDestroy()")
}

CVkDrelm::UserInfoRecord CDrelmInfoCtrl::BuildUserInfo(const QString& location, const QString& station,
                                                       const QString& room, const QString& user) {
  // Zeroed first, because filling uses at most 63 of a field's 64 bytes. The last byte, such as
  // 255 for the user field that starts at 192, therefore stays zero.
  CVkDrelm::UserInfoRecord record{};
  const QString* texts[4] = {};
  texts[kLocation] = &location;
  texts[kStation] = &station;
  texts[kRoom] = &room;
  texts[kUser] = &user;
  // A longer text is cut at a character boundary; the field keeps its NUL.
  for (int field = 0; field < 4; ++field)
    platform::ansi::FillField(record.data() + kUserFieldSize * field, kUserTextMax + 1, texts[field]->toStdString(),
                              true);
  return record;
}

void CDrelmInfoCtrl::DoSetDeviceUserInfo() {
  VK_TRY
    if (!m_pDevice) return;
    // The m_str members are read for the record right after this, so the controls must be stored
    // into them first.
    StoreFromControls();
    m_pDevice->SetUserInfo(BuildUserInfo(m_strLocation, m_strStation, m_strRoom, m_strUser));
  VK_CATCH_VOID("CDrelmInfoCtrl::DoSetDeviceUserInfo()")
}

void CDrelmInfoCtrl::DoSetBtnLedLevel(int buttonOnLevel, int backLightLevel) {
  VK_TRY
    if (!m_pDevice) return;
    uint8_t bytes[4];
    // Each level becomes a big-endian 16-bit half, the button level first: 5 and 3 give the bytes
    // 00 05 00 03. The copy into value keeps that order on any host, and the casts keep only the
    // low 16 bits of a level.
    platform::PutBE16(bytes, static_cast<uint16_t>(buttonOnLevel));
    platform::PutBE16(bytes + 2, static_cast<uint16_t>(backLightLevel));
    uint32_t value = 0;
    std::memcpy(&value, bytes, sizeof value);
    m_pDevice->SetLedLevels(value);
  VK_CATCH_VOID("CDrelmInfoCtrl::DoSetBtnLedLevel()")
}

}  // namespace VkControl
