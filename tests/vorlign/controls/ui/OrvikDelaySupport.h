#pragma once
// An audio frame for the delay and mux/demux page tests: the scripted Zarn
// controllers of OrvikHostSupport.h, whose board 2 is an AES I/O board
// (type 40, inputs and outputs 1 to 64, 8,192 delay units of 48 samples) and
// board 3 a 128-channel de-embedder (type 47, inputs 1 to 128, videos from
// 1), each with a complete, zero parameter block. Board records as the record tables give them: type (32-bit) at 2,
// first input at 6, first output at 8, counts at 10 and 12, block from 20
// with the header at 0x500 (first mux/demux I/O / 16 at +4, total delay
// units at +0x18, samples per unit at +0x1A); the port configuration's
// entries of 15 bytes from 2 with their board type at entry offset 2.
#include <QString>

#include "OrvikHostSupport.h"
#include "vorlign/controls/OrvikIOBoardDelayCtrl.h"

namespace orvikdelay {

using vktest::PeerBytes;

inline PeerBytes AesIoBoard() {
  PeerBytes r = vktest::BoardRecord(2, 40, 0, 0, 64, 64);
  platform::PutBE16(&r[20 + 0x518], 8192);
  platform::PutBE16(&r[20 + 0x51A], 48);
  return r;
}

inline PeerBytes DemuxBoard() {
  PeerBytes r = vktest::BoardRecord(3, 47, 0, 0, 128, 0);
  platform::PutBE16(&r[20 + 0x518], 8192);
  platform::PutBE16(&r[20 + 0x51A], 48);
  return r;
}

// A complete parameter record (2,048 valid bytes) of a board: number at 0,
// type at 2, length at 7, the block from 9 all zero.
inline PeerBytes Parameters(uint16_t board, uint32_t type) {
  PeerBytes p(2057, 0);
  platform::PutBE16(&p[0], board);
  platform::PutBE32(&p[2], type);
  platform::PutBE16(&p[7], 2048);
  return p;
}

inline PeerBytes Ports() {
  PeerBytes c = orvikhost::PortConfiguration();
  c[2 + 5] = 40;
  c[2 + 15 + 5] = 47;
  return c;
}

inline vktest::ScriptedP2Peer::Script DelayZarn() {
  auto script = orvikhost::HostZarn(false);
  script = orvikhost::ReplaceAnswer(script, P2Msg::PresentBoardData, 2, AesIoBoard());
  script = orvikhost::ReplaceAnswer(script, P2Msg::PresentBoardData, 3, DemuxBoard());
  script = orvikhost::ReplaceAnswer(script, P2Msg::PresentBoardParamData, 2, Parameters(2, 40));
  script = orvikhost::ReplaceAnswer(script, P2Msg::PresentBoardParamData, 3, Parameters(3, 47));
  return orvikhost::ReplaceAnswer(script, P2Msg::PresentOrvikMatrixConfig, 0, Ports());
}

struct DelayFrame : orvikhost::HostAudioFrame {
  DelayFrame() : HostAudioFrame(false, DelayZarn()) {}
};

// The AES board's Delay page, open in a shell's view of the frame; null when
// it is not showing.
template <class Shell>
VkControl::COrvikIOBoardDelayCtrl* OpenAesDelay(Shell& s) {
  auto aes = s.f.frame.peltoPair->GetSubBoards()->GetBoard(2);
  if (!aes || !s.Open(aes) || !s.Show(QStringLiteral("Delay"))) return nullptr;
  auto* delay = s.template Page<VkControl::COrvikIOBoardDelayCtrl>();
  return delay && delay->isVisible() ? delay : nullptr;
}

}  // namespace orvikdelay
