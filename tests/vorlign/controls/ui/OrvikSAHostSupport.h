#pragma once
// A standalone audio router for the host tests: the box with its two
// controllers on scripted devices on 127.0.0.1, scanned and online. The
// scripts answer with records written from the record tables: the
// sub-entity status (supplies: count at 3, status words from 5 in 5-byte
// entries; fans: count at 148, words from 151 in 6-byte entries; rails:
// count at 2, 8-byte entries from 84 with the state word at +4; the
// temperature word at 221) and the boards' data (header at block 0x500: the
// temperature at +5, the rail word at +6, the fan controllers' byte at +0xA).
#include <QtTest>
#include <memory>

#include "../../devices/OrvikSATestSupport.h"
#include "FrameHostSupport.h"
#include "platform/ByteOrder.h"

namespace orviksahost {

using vktest::PeerBytes;
using vktest::ScriptedP2Peer;

inline constexpr uint8_t kBoardTemperature = 45;
inline constexpr uint16_t kBoardRails = 0x06D3;  // VIO1 Low, VIO2 Good, 1.2 V -, 3.3 V Good, 24 V High, 2.5 V Good
inline constexpr uint8_t kBoardFans = 0x0E;      // PS1, fan 1, PS2 on; fan 2 failed

// Two supplies (the first good), one good fan, two good rails, 0xA8 degrees
// (40 in the low 7 bits); an unhealthy controller's supply and fan are bad.
inline PeerBytes SAStatus(bool healthy) {
  PeerBytes s(259, 0);
  s[1] = 1;
  s[2] = 2;
  platform::PutBE32(&s[88], 0x80000000u);
  platform::PutBE32(&s[96], 0x80000000u);
  s[3] = 2;
  s[148] = 1;
  if (healthy) {
    platform::PutBE32(&s[5], 0x80000000u);
    platform::PutBE32(&s[151], 0x80000000u);
  }
  platform::PutBE16(&s[221], 0x00A8);
  return s;
}

// The audio tests' standalone controller with these records in its answers.
inline ScriptedP2Peer::Script SAHostDevice(bool healthy) {
  auto base = vktest::SADevice(2);
  return [base, healthy](const ScriptedP2Peer::Frame& f) {
    auto replies = base(f);
    for (PeerBytes& reply : replies) {
      const uint32_t type = platform::GetBE32(reply.data());
      if (type == P2Msg::PresentSubentityStat) {
        reply = vktest::PeerFrame(type, SAStatus(healthy));
      } else if (type == P2Msg::PresentBoardData && reply.size() > 9 && reply[9] >= 2) {
        PeerBytes payload(reply.begin() + 8, reply.end());
        const size_t header = 20 + 0x500;
        payload[header + 5] = kBoardTemperature;
        platform::PutBE16(&payload[header + 6], kBoardRails);
        payload[header + 0xA] = kBoardFans;
        reply = vktest::PeerFrame(type, payload);
      }
    }
    return replies;
  };
}

struct HostSABox {
  vktest::Panes panes;
  // The standby controller reports a failed supply and fan.
  vktest::ScannedBox box{false, SAHostDevice(true), SAHostDevice(false)};

  // The pair worker's scan, then both controllers online.
  bool Start() {
    if (!box.Scan(panes)) return false;
    box.active.peer->AwaitFrames(P2Msg::RegStatNotify, 2);
    box.standby.zarn->SetActive(true);
    return box.matrix->IsActive() && box.pair->GetActiveZarn() == box.active.zarn;
  }

  ScriptedP2Peer& ActivePeer() { return *box.active.peer; }
  size_t Settled(uint32_t type) { return vktest::SettledCount(ActivePeer(), *box.active.zarn, type); }
};

}  // namespace orviksahost
