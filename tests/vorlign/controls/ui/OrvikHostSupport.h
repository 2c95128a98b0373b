#pragma once
// An audio frame for the Pelto and controller host tests: the matrix, the
// Pelto pair with its primary Pelto, whose two Zarn controllers talk to
// scripted devices on 127.0.0.1 and have done their scan, and an inactive
// redundant Pelto. The scripts answer with records written from the record
// tables: the Pelto's own board data (block at 20, header at 0x500: the
// temperature at +5, the rail word at +6, the links in byte 0x509), the
// sub-entity status (supplies from 4, fans from 149), the SFP block (entries
// from 4) and the port configuration (entries of 15 bytes from 2).
#include <QtTest>
#include <memory>
#include <string>

#include "../../devices/OrvikTestSupport.h"
#include "FrameHostSupport.h"
#include "platform/ByteOrder.h"

namespace orvikhost {

using vktest::PeerBytes;
using vktest::ScriptedP2Peer;

inline PeerBytes OwnBoardRecord(bool enhanced) {
  PeerBytes r = vktest::BoardRecord(1, 27, 0, 0, 0, 0);
  const size_t header = 20 + (enhanced ? 0x100 : 0x500);
  r[header + 5] = 35;
  platform::PutBE16(&r[header + 6], 0x07FF);  // every rail good
  if (enhanced) {
    r[20 + 0x107] = 0x1F;
    r[20 + 0x10A] = 0xFF;
  } else {
    r[20 + 0x509] = 0x70;  // three links up
  }
  return r;
}

inline PeerBytes SubentityStatus() {
  PeerBytes s(259, 0);
  s[1] = 1;  // entity 1: the controller itself
  s[3] = 2;
  platform::PutBE32(&s[5], 0x80000000u);
  s[148] = 1;
  platform::PutBE32(&s[151], 0x80000000u);
  return s;
}

inline PeerBytes SfpBlock() {
  PeerBytes s(516, 0);
  s[3] = 3;
  platform::PutBE16(&s[4], 10000);
  platform::PutBE16(&s[6], 10000);
  platform::PutBE16(&s[8], 0x1900);
  platform::PutBE16(&s[10], 1310);
  return s;
}

// The 8 ports of a standard Pelto, 1 and 2 an AES input and an AES output board.
inline PeerBytes PortConfiguration() {
  PeerBytes c(362, 0);
  c[1] = 8;
  for (int k = 0; k < 8; ++k) platform::PutBE16(&c[2 + 15 * k], static_cast<uint16_t>(k + 2));
  c[2 + 5] = 28;
  c[2 + 15 + 5] = 29;
  return c;
}

// Replaces the payload of the script's answers of one type (the board data
// of one board when board is not 0).
inline ScriptedP2Peer::Script ReplaceAnswer(ScriptedP2Peer::Script base, uint32_t type, uint16_t board,
                                            PeerBytes payload) {
  return [base, type, board, payload](const ScriptedP2Peer::Frame& f) {
    auto replies = base(f);
    for (PeerBytes& reply : replies)
      if (reply.size() > 9 && platform::GetBE32(reply.data()) == type &&
          (board == 0 || platform::GetBE16(&reply[8]) == board))
        reply = vktest::PeerFrame(type, payload);
    return replies;
  };
}

// The audio tests' Zarn device with these records in its answers.
inline ScriptedP2Peer::Script HostZarn(bool enhanced) {
  auto base = vktest::ZarnDevice();
  return [base, enhanced](const ScriptedP2Peer::Frame& f) {
    auto replies = base(f);
    for (PeerBytes& reply : replies) {
      const uint32_t type = platform::GetBE32(reply.data());
      PeerBytes payload;
      if (type == P2Msg::PresentBoardData && reply.size() > 9 && reply[8] == 0 && reply[9] == 1)
        payload = OwnBoardRecord(enhanced);
      else if (type == P2Msg::PresentSubentityStat)
        payload = SubentityStatus();
      else if (type == P2Msg::PresentSfpStat)
        payload = SfpBlock();
      else if (type == P2Msg::PresentOrvikMatrixConfig)
        payload = PortConfiguration();
      if (!payload.empty()) reply = vktest::PeerFrame(type, payload);
    }
    return replies;
  };
}

struct HostAudioFrame {
  vktest::Panes panes;
  vktest::ScannedFrame frame;
  std::shared_ptr<CVkOrvikPelto> redundant;

  explicit HostAudioFrame(bool saltor = false) : HostAudioFrame(saltor, HostZarn(saltor)) {}
  // Both controllers answering from the test's own script.
  HostAudioFrame(bool saltor, const ScriptedP2Peer::Script& script) : frame(saltor, script, script) {
    redundant = saltor ? std::make_shared<CVkOrvikEPelto>() : std::make_shared<CVkOrvikPelto>();
    redundant->SetPositionBits(0x4000);
    redundant->SetIPAddress("10.1.1.18");
    frame.peltoPair->AddChildDevice(redundant);
    redundant->SetParent(frame.peltoPair);
  }

  // The pair worker's scan, then both controllers online.
  bool Start() {
    frame.zarnPair->QueuePairCheck(nullptr);
    if (!panes.WaitForDevice(vkmsg::UM_NEW_DEVICE_FOUND, frame.zarnPair)) return false;
    if (!panes.WaitForDevice(vkmsg::UM_P2_DISCOVER_STANDBY, frame.standby.zarn)) return false;
    frame.active.peer->AwaitFrames(P2Msg::RegStatNotify, 2);
    frame.standby.zarn->SetActive(true);
    return frame.pelto->IsActive() && frame.zarnPair->IsActive();
  }

  ScriptedP2Peer& ActivePeer() { return *frame.active.peer; }
  // Whether the active peer got a frame of the type after a ping that was
  // sent after the action: every frame sent before it has arrived with it.
  size_t Settled(uint32_t type) { return vktest::SettledCount(ActivePeer(), *frame.active.zarn, type); }
};

// The last frame of a type the peer received (an empty one when none).
inline ScriptedP2Peer::Frame LastFrame(ScriptedP2Peer& peer, uint32_t type) {
  const auto frames = peer.Frames();
  for (auto it = frames.rbegin(); it != frames.rend(); ++it)
    if (it->type == type) return *it;
  return {};
}

// A host bound to a device as the factory binds it.
template <class Host>
using BoundHost = fchost::Bound<Host>;

}  // namespace orvikhost
