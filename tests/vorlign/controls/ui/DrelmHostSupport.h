/*
 * Stands in for a panel network at the far end of a real connection. Connect builds a device with
 * its transport and protocol and points it at the scripted peer, whose script passes each frame to
 * Answer. Most replies are fixed byte layouts; the user information and the panel collection come
 * from fields that Answer and SetPanelStatus share under one mutex. After an action on the page,
 * Payloads gives what the device sent.
 */
#pragma once
// A panel network for the Information page's tests: a scripted unit on
// 127.0.0.1 that answers the fetch (sub info, connected controller, user
// information, LED levels) and keeps the user information it is sent, and
// the page with its fields readable and typed into like a user.
#include <QApplication>
#include <QLineEdit>
#include <QtTest>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "../../devices/ScriptedP2Peer.h"
#include "../../devices/SystemControllerTestSupport.h"
#include "vorlign/communication/VkComEthernet.h"
#include "vorlign/communication/VkProtocolP2.h"
#include "vorlign/controls/DrelmInfoCtrl.h"
#include "vorlign/devices/VkDrelm.h"
#include "QtWait.h"

namespace drelmhost {

using vktest::PeerBytes;
using vktest::PeerFrame;
using vktest::ScriptedP2Peer;

// A user information record: Location 0, Station 64, Room 128, User 192.
inline PeerBytes UserRecord(const char* location, const char* station, const char* room, const char* user) {
  // The zero fill ends each text, since the copy leaves out the terminator: "St 4" takes bytes 64
  // to 67 and byte 68 stays 0. A text must fit its 64 bytes, as nothing here checks the length.
  PeerBytes u(256, 0);
  const char* texts[4] = {location, station, room, user};
  for (int f = 0; f < 4; ++f) std::memcpy(u.data() + 64 * f, texts[f], std::strlen(texts[f]));
  return u;
}

// The length stops at 64, so a text that fills its slot without a terminator does not run into the
// next one. The record must hold 64 bytes from that offset.
inline std::string Field(const PeerBytes& record, size_t at) {
  return std::string(reinterpret_cast<const char*>(record.data() + at),
                     strnlen(reinterpret_cast<const char*>(record.data() + at), 64));
}

// A panel network that answers its fetch; its user information is what it
// was last set to.
class Unit {
 public:
  // The script captures this, which stays valid because the mutex member keeps a Unit from being
  // copied or moved. The record is filled first, so the first answer already has it.
  Unit() {
    user_ = UserRecord("Desk", "St 4", "Room 2", "Anna");
    peer_.SetScript([this](const ScriptedP2Peer::Frame& f) -> std::vector<PeerBytes> { return Answer(f); });
  }
  ScriptedP2Peer& Peer() { return peer_; }
  // The panel status collection it answers with (a Nak while empty).
  void SetPanelStatus(PeerBytes collection) {
    std::lock_guard<std::mutex> g(m_);
    panels_ = std::move(collection);
  }

  // Each call makes a new device; the result is null when the connect request returns a negative
  // value.
  std::shared_ptr<CVkDrelm> Connect(uint32_t model = 5) {
    auto drelm = std::make_shared<CVkDrelm>();
    p2_announce_data a = vktest::AnnounceRecord(3, model, "DRELM-9", 0);
    platform::PutBE16(a.bytes + 60, 258);
    const uint8_t mac[6] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
    std::memcpy(a.bytes + 40, mac, 6);
    drelm->SetEntityRecord(a);
    drelm->SetIPAddress("127.0.0.1");
    auto tcp = std::make_unique<VkCommunication::CVkComEthernet>();
    tcp->SetHostAndPort("127.0.0.1", peer_.Port());
    auto protocol = std::make_shared<VkProtocol::CVkProtocolP2>();
    protocol->AttachCommunication(std::move(tcp));
    // The device is wired to the protocol before the connect below, so it is attached by the time
    // frames can arrive.
    drelm->WireProtocol(*protocol);
    drelm->SetProtocol(protocol);
    VkProtocol::P2_CONNECT_PARAM param;
    param.address = "127.0.0.1";
    if (protocol->DevIoctrl(VkProtocol::P2_IOCTRL_CONNECT, &param) < 0) return nullptr;
    return drelm;
  }

  // Payloads of that type in the order of the peer's frame list, empty when none came.
  std::vector<PeerBytes> Payloads(uint32_t type) const {
    std::vector<PeerBytes> out;
    for (const auto& f : peer_.Frames())
      if (f.type == type) out.push_back(f.payload);
    return out;
  }

 private:
  // An empty list means no reply is sent; a type without a case gets a Nak.
  std::vector<PeerBytes> Answer(const ScriptedP2Peer::Frame& f) {
    std::lock_guard<std::mutex> g(m_);
    switch (f.type) {
      case P2Msg::RegStatNotifEx:
      case P2Msg::SetButtonLedLevels:
        return {};
      case P2Msg::SetUserInfo:
        // Kept whole, so the next RequestUserInfo returns these same bytes.
        user_ = f.payload;
        return {};
      case P2Msg::RequestPing:
        return {PeerFrame(P2Msg::PresentPing)};
      case P2Msg::RequestSubInfo: {
        PeerBytes info(128, 0);
        platform::PutBE16(info.data() + 38, 3);
        const uint16_t entries[3][2] = {{37, 0x0102}, {39, 0x0203}, {40, 0x0204}};
        for (int i = 0; i < 3; ++i) {
          // Entries are four bytes each from offset 40: the third (i = 2) puts 40 at offset 48 and
          // 0x0204 at offset 50.
          platform::PutBE16(info.data() + 40 + 4 * i, entries[i][0]);
          platform::PutBE16(info.data() + 42 + 4 * i, entries[i][1]);
        }
        return {PeerFrame(P2Msg::PresentSubInfo, info)};
      }
      case P2Msg::RequestConnectedSc: {
        PeerBytes sc(82, 0);
        sc[0] = 1;
        sc[2] = 10, sc[3] = 1, sc[4] = 2, sc[5] = 3;
        std::memcpy(sc.data() + 18, "SC North", 8);
        return {PeerFrame(P2Msg::PresentConnectedSc, sc)};
      }
      case P2Msg::RequestUserInfo:
        return {PeerFrame(P2Msg::PresentUserInfo, user_)};
      case P2Msg::RequestButtonLedLevels:
        return {PeerFrame(P2Msg::PresentButtonLedLevels, {0x08, 0x00, 0x00, 0x64})};
      case P2Msg::RequestPanelStatColl:
        if (panels_.empty()) return {sctest::Nak(f.type)};
        return {PeerFrame(P2Msg::PresentPanelStatColl, panels_)};
      case P2Msg::ResetPanel:
      case P2Msg::ResetAllPanels:
        return {};
      default:
        return {sctest::Nak(f.type)};
    }
  }

  std::mutex m_;
  PeerBytes user_;
  PeerBytes panels_;
  // Declared last and so destroyed first: its script uses the fields above.
  ScriptedP2Peer peer_;
};

// Focuses the page's edit, replaces its text and presses Enter.
inline void TypeAndEnterIn(VkControl::CDlgDrelmInfo& page, int id, const QString& text) {
  page.window()->activateWindow();
  QApplication::setActiveWindow(page.window());
  // A failed check returns from this function only, so the caller carries on. Without an active
  // window the edit would not become the focus widget compared below.
  QVERIFY(vktest::WaitForWindowActive(page.window()));
  auto* e = page.findControl<QLineEdit>(id);
  e->setFocus();
  QCOMPARE(QApplication::focusWidget(), e);
  e->clear();
  QTest::keyClicks(e, text);
  QTest::keyClick(e, Qt::Key_Return);
}

class Page : public VkControl::CDrelmInfoCtrl {
 public:
  QString Text(int id) const {
    auto* e = findControl<QLineEdit>(id);
    return e ? e->text() : QString();
  }
  void TypeAndEnter(int id, const QString& text) {
    // A hidden page cannot take the keyboard focus that typing needs.
    if (!isVisible()) show();
    TypeAndEnterIn(*this, id, text);
  }
  void Notify(uint32_t code) {
    P2_STATUS_NOTIFY n;
    n.code = code;
    RefreshNotify(&n);
  }
};

}  // namespace drelmhost
