#pragma once
// A video matrix frame for the frame-controller host tests: the primary
// frame controller (active) and the redundant one (standby) each talk to a
// scripted frame controller on 127.0.0.1; the primary has done its start-up
// fetch: three output cards of 16 ports, two input cards, two matrix cards,
// one power supply, two fans.
#include <QAbstractButton>
#include <QCoreApplication>
#include <QLineEdit>
#include <chrono>
#include <string>
#include <vector>

#include "../../devices/FrameControllerTestSupport.h"
#include "WindowRecorder.h"
#include "platform/Messages.h"
#include "vorlign/shell/ChildFrame.h"

namespace fchost {

using fctest::Card;
using fctest::FrameScript;
using fctest::PeerBytes;
using fctest::Put16;
using fctest::Put32;
using vktest::ScriptedP2Peer;

inline constexpr uint16_t kPorts = 16;

inline FrameScript HostFrameScript(const std::string& serial) {
  FrameScript s;
  s.own.serial = serial;
  s.own.versions = {{21, 0x0102}, {22, 0x0203}, {23, 0x0401}};
  s.own.outputs = 3;
  s.own.inputs = 2;
  s.own.matrices = 2;
  s.own.portsPerOutput = kPorts;
  s.own.fans = {0x80000000, 0x40000003};
  s.own.sync1 = 0x01;
  s.own.sync2 = 0x00;
  for (uint16_t b = 1; b <= 3; ++b) {
    Card out;
    out.kind = 2, out.board = b, out.outputOffset = static_cast<uint16_t>(kPorts * (b - 1)), out.outputCount = kPorts;
    out.words = {{36, 0x3000}};
    s.cards[2].push_back(fctest::CardRecord(out));
  }
  for (uint16_t b = 1; b <= 2; ++b) {
    Card in;
    in.kind = 1, in.board = b, in.inputOffset = static_cast<uint16_t>(kPorts * (b - 1)), in.inputCount = kPorts;
    s.cards[1].push_back(fctest::CardRecord(in));
    Card m;
    m.kind = 3, m.board = b, m.flags = 0x40009100;
    m.words = {{36, 0x0070}};  // the three rails of its type normal
    s.cards[3].push_back(fctest::CardRecord(m));
  }
  Card p;
  p.kind = 5, p.words = {{38, 0x0001}};
  s.cards[5].push_back(fctest::CardRecord(p));
  return s;
}

// The same frame with its own frame type, and its matrix card 2 the standby
// card in the redundant position.
inline FrameScript MatrixPairScript(const std::string& serial, uint32_t frameType) {
  FrameScript s = HostFrameScript(serial);
  s.own.frameType = frameType;
  Card m;
  m.kind = 3, m.board = 2, m.flags = 0x40006100;
  m.words = {{36, 0x0070}};
  s.cards[3][1] = fctest::CardRecord(m);
  return s;
}

struct HostFrame : fctest::FrameTree {
  vktest::MainFrameRecorder mainFrame;
  vktest::FakeDeviceServices services;
  vktest::ScopedDeviceServices scope{services};
  FrameScript primaryScript = HostFrameScript("FC-P");
  FrameScript redundantScript = HostFrameScript("FC-R");
  ScriptedP2Peer primary{primaryScript.Script()};
  ScriptedP2Peer redundant{redundantScript.Script()};

  HostFrame() : HostFrame(HostFrameScript("FC-P"), HostFrameScript("FC-R")) {}
  HostFrame(FrameScript primaryFrame, FrameScript redundantFrame)
      : primaryScript(std::move(primaryFrame)), redundantScript(std::move(redundantFrame)) {
    // The frame's 48 outputs, three cards of 16.
    member->SetEntityRecord(fctest::FrameAnnounce("FC-P", fctest::kActivePrimary, fctest::kRedundantMatrices, 48));
    member->AttachProtocol(nullptr, "10.0.0.21");
    vktest::RedirectTransport(*member, primary.Port());
    partner->SetEntityRecord(fctest::FrameAnnounce("FC-R", fctest::kStandbyRedundant, fctest::kRedundantMatrices));
    partner->AttachProtocol(nullptr, "10.0.0.22");
    vktest::RedirectTransport(*partner, redundant.Port());
    partner->SetDiscovered(true);
  }
  ~HostFrame() { pair->Disconnect(); }

  // The primary's start-up fetch, then both members online.
  bool Start() {
    if (member->Connect() < 0 || !member->InitializeController()) return false;
    member->SetActive(true);
    primary.AwaitFrames(P2Msg::RegStatNotify, 2);
    if (partner->Connect() < 0) return false;
    partner->SetActive(true);
    pair->SetActive(true);
    return true;
  }

  static std::vector<PeerBytes> Payloads(const ScriptedP2Peer& peer, uint32_t type) {
    std::vector<PeerBytes> out;
    for (const auto& f : peer.Frames())
      if (f.type == type) out.push_back(f.payload);
    return out;
  }
  // The frames a peer got after the first `from`.
  static std::vector<ScriptedP2Peer::Frame> After(const ScriptedP2Peer& peer, size_t from) {
    const auto frames = peer.Frames();
    return std::vector<ScriptedP2Peer::Frame>(frames.begin() + static_cast<long>(std::min(from, frames.size())),
                                              frames.end());
  }
  // Whether no frame of the type arrives after a marker frame did: the
  // marker is a ping sent after the action, so every frame sent before it
  // is there when it is.
  static bool NoneAfter(ScriptedP2Peer& peer, CVkFrameController& via, uint32_t type, size_t countBefore) {
    const size_t pings = peer.Count(P2Msg::RequestPing);
    via.RequestPing();
    peer.AwaitFrames(P2Msg::RequestPing, pings + 1);
    return peer.Count(type) == countBefore;
  }
};

// A host bound to a device as the factory binds it, with its dialog's
// texts, clicks and notifications at hand.
template <class Host>
struct Bound {
  Host host;
  explicit Bound(const CVkDevicePtr& device) {
    host.SetDevice(device);
    host.InitControl();
    host.EnableControl(true);
  }
  platform::LRESULT Send(uint32_t msg, platform::WPARAM w = 0, platform::LPARAM l = 0) {
    return platform::SendMessage(host.GetSafeHwnd(), msg, w, l);
  }
  QString Text(int id) const {
    auto* edit = host.template findControl<QLineEdit>(id);
    return edit ? edit->text() : QString();
  }
  void SetText(int id, const QString& text) { host.template findControl<QLineEdit>(id)->setText(text); }
  bool Shown(int id) const { return !host.findControl(id)->isHidden(); }
  void Click(int id) {
    if (!host.isVisible()) host.show();
    host.template findControl<QAbstractButton>(id)->click();
  }
  void Notify(uint32_t code, uint32_t a = 0, uint32_t b = 0, int32_t port = -1) {
    P2_STATUS_NOTIFY n;
    n.code = code;
    n.value1 = a;
    n.value2 = b;
    n.port = port;
    host.RefreshNotify(&n);
  }
};

}  // namespace fchost
