#pragma once
// Helpers of the video matrix frame tests: board records and frame
// controller replies written byte by byte from the record layouts, a frame
// with its pair and members, and a scripted frame controller for 127.0.0.1.
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "FakeDeviceServices.h"
#include "P2PairTestSupport.h"
#include "platform/ByteOrder.h"
#include "vorlign/devices/VkFrameController.h"
#include "vorlign/devices/VkFrameControllerCard.h"
#include "vorlign/devices/VkHAFramecontroller.h"
#include "vorlign/devices/VkMatrixFrame.h"

namespace fctest {

using vktest::PeerBytes;
using vktest::PeerFrame;

inline constexpr uint32_t kActivePrimary = 0x0100 | 0x1000 | 0x8000;
inline constexpr uint32_t kStandbyRedundant = 0x0100 | 0x2000 | 0x4000;
inline constexpr uint32_t kRedundantMatrices = 0x40000;

inline void Put16(PeerBytes& b, size_t at, uint16_t v) {
  if (b.size() < at + 2) b.resize(at + 2, 0);
  b[at] = static_cast<uint8_t>(v >> 8);
  b[at + 1] = static_cast<uint8_t>(v);
}
inline void Put32(PeerBytes& b, size_t at, uint32_t v) {
  if (b.size() < at + 4) b.resize(at + 4, 0);
  b[at] = static_cast<uint8_t>(v >> 24);
  b[at + 1] = static_cast<uint8_t>(v >> 16);
  b[at + 2] = static_cast<uint8_t>(v >> 8);
  b[at + 3] = static_cast<uint8_t>(v);
}

// A card's 2,068-byte "Present board data": board number, kind, offsets,
// counts, flags (valid unless said), model code; words of the data block
// are given as {record offset, value}.
struct Card {
  uint16_t board = 1;
  uint32_t kind = 1;
  uint16_t inputOffset = 0, outputOffset = 0, inputCount = 0, outputCount = 0;
  uint32_t flags = 0x40000000;
  uint16_t model = 0;
  std::vector<std::pair<size_t, uint16_t>> words;
};
inline PeerBytes CardRecord(const Card& c) {
  PeerBytes b(2068, 0);
  Put16(b, 0, c.board);
  Put32(b, 2, c.kind);
  Put16(b, 6, c.inputOffset);
  Put16(b, 8, c.outputOffset);
  Put16(b, 10, c.inputCount);
  Put16(b, 12, c.outputCount);
  Put32(b, 14, c.flags);
  Put16(b, 18, c.model);
  for (const auto& [at, v] : c.words) Put16(b, at, v);
  return b;
}
inline p2_present_board_data AsRecord(const PeerBytes& b) {
  p2_present_board_data r{};
  std::memcpy(r.bytes, b.data(), std::min(b.size(), sizeof(r.bytes)));
  return r;
}

// The frame controller's own "Present board data" (class 46): offsets of
// its record are from payload byte 20.
struct Own {
  std::string serial = "FC-P";
  std::vector<std::pair<uint16_t, uint16_t>> versions;
  uint16_t inputs = 2, outputs = 2, matrices = 8, portsPerOutput = 2;
  uint8_t powers = 1;
  std::vector<uint32_t> fans;
  uint32_t frameType = 7;
  uint32_t sync1 = 0x01, sync2 = 0x11;
  uint32_t format1 = 0, format2 = 0;
  std::string alias;
  // SFP limits: temperature high, voltage high and low, receive power low
  // and high, transmit power low and high.
  uint16_t sfpThresholds[7] = {};
};
inline PeerBytes OwnRecord(const Own& o) {
  PeerBytes b(20 + 533, 0);
  Put16(b, 0, 1);
  Put32(b, 2, 46);
  Put32(b, 14, 0x40000000);
  const size_t r = 20;
  std::memcpy(b.data() + r + 6, o.serial.data(), std::min<size_t>(o.serial.size(), 31));
  Put16(b, r + 38, static_cast<uint16_t>(o.versions.size()));
  for (size_t i = 0; i < o.versions.size(); ++i) {
    Put16(b, r + 40 + 4 * i, o.versions[i].first);
    Put16(b, r + 42 + 4 * i, o.versions[i].second);
  }
  b[r + 131] = o.powers;
  b[r + 276] = static_cast<uint8_t>(o.fans.size());
  for (size_t i = 0; i < o.fans.size(); ++i) Put32(b, r + 277 + 6 * i + 2, o.fans[i]);
  Put32(b, r + 387, o.frameType);
  Put32(b, r + 423, o.sync1);
  Put32(b, r + 427, o.sync2);
  Put32(b, r + 431, o.format1);
  Put32(b, r + 435, o.format2);
  Put16(b, r + 453, o.inputs);
  Put16(b, r + 455, o.outputs);
  Put16(b, r + 459, o.portsPerOutput);
  Put16(b, r + 461, o.matrices);
  std::memcpy(b.data() + r + 469, o.alias.data(), std::min<size_t>(o.alias.size(), 62));
  for (size_t i = 0; i < 7; ++i) Put16(b, r + 439 + 2 * i, o.sfpThresholds[i]);
  return b;
}

// "Present video data" of one output card: ports of {word 1, word 2}.
inline PeerBytes VideoData(uint16_t card, const std::vector<std::pair<uint32_t, uint32_t>>& ports) {
  PeerBytes b(2060, 0);
  Put16(b, 0, card);
  Put16(b, 2, 2);
  Put16(b, 6, static_cast<uint16_t>(ports.size()));
  Put32(b, 8, 1);
  for (size_t k = 0; k < ports.size(); ++k) {
    Put32(b, 12 + 8 * k, ports[k].first);
    Put32(b, 16 + 8 * k, ports[k].second);
  }
  return b;
}

inline PeerBytes NakOf(uint32_t refused) {
  PeerBytes p;
  Put32(p, 0, refused);
  Put32(p, 4, 0);
  return PeerFrame(P2Msg::Nak, p);
}

// An announce record of a frame controller: class 2, subtype 2, with the
// entity's output count at 68, strobe at 70 and capability word at 76.
inline p2_announce_data FrameAnnounce(const std::string& serial, uint32_t status, uint32_t capability,
                                      uint16_t outputs = 4, uint16_t strobe = 0x0107) {
  p2_announce_data r = vktest::AnnounceRecord(2, 2, serial, status, 4, outputs);
  platform::PutBE16(r.bytes + 70, strobe);
  platform::PutBE32(r.bytes + 76, capability);
  return r;
}

// A frame with its pair, an active primary member and a placeholder.
struct FrameTree {
  std::shared_ptr<CVkMatrixFrame> frame = std::make_shared<CVkMatrixFrame>();
  std::shared_ptr<CVkHAFrameController> pair = std::make_shared<CVkHAFrameController>();
  std::shared_ptr<CVkFrameController> member = std::make_shared<CVkFrameController>();
  std::shared_ptr<CVkFrameController> partner = std::make_shared<CVkFrameController>();
  explicit FrameTree(uint32_t capability = kRedundantMatrices, uint32_t status = kActivePrimary,
                     const std::string& serial = "FC-P") {
    member->SetEntityRecord(FrameAnnounce(serial, status, capability));
    member->SetIPAddress("10.0.0.21");
    member->SetDiscovered(true);
    partner->AddStatusBits(0x4000);
    pair->AddChildDevice(member);
    pair->AddChildDevice(partner);
    frame->AddChildDevice(pair);
  }
  // Builds the card tree of the own record.
  void Build(const Own& own) {
    p2_frame_controller_board_data r{};
    const PeerBytes b = OwnRecord(own);
    std::memcpy(r.bytes, b.data() + 20, sizeof(r.bytes));
    frame->BuildCardTree(r);
  }
};

// A frame whose active member records what it sends and is fed frame by frame.
struct Fed : FrameTree {
  std::shared_ptr<vktest::RecordingP2Protocol> protocol = std::make_shared<vktest::RecordingP2Protocol>();
  explicit Fed(uint32_t capability = kRedundantMatrices) : FrameTree(capability) { member->SetProtocol(protocol); }
  void Deliver(uint32_t type, const PeerBytes& payload) {
    const PeerBytes f = PeerFrame(type, payload);
    member->HandleRecvMsg(reinterpret_cast<const P2MessageHeader*>(f.data()));
  }
  void Deliver(const PeerBytes& frame) {
    member->HandleRecvMsg(reinterpret_cast<const P2MessageHeader*>(frame.data()));
  }
  // The sent types, with {class, board, mode} for board-data and video-data requests.
  std::vector<std::string> Sent() {
    std::vector<std::string> out;
    std::lock_guard<std::mutex> g(protocol->m);
    for (const auto& [type, p] : protocol->sent) {
      std::string s = std::to_string(type);
      if ((type == P2Msg::RequestBoardData || type == P2Msg::RequestVideoData) && p.size() >= 8)
        s += " " + std::to_string(platform::GetBE16(p.data() + 2)) + "/" + std::to_string(platform::GetBE16(p.data())) +
             "/" + std::to_string(platform::GetBE32(p.data() + 4));
      out.push_back(s);
    }
    protocol->sent.clear();
    return out;
  }
};

// A scripted frame controller: answers the start-up fetch from a table of
// card records per board class.
class FrameScript {
 public:
  Own own;
  std::map<uint32_t, std::vector<PeerBytes>> cards;  // class -> records of boards 1..n
  std::vector<uint16_t> crosspoints = {3, 1, 4, 2};
  PeerBytes confidence;
  std::vector<PeerBytes> video;
  bool answerSnmp = true;
  bool refuseChangeover = false;

  vktest::ScriptedP2Peer::Script Script() {
    return [this](const vktest::ScriptedP2Peer::Frame& f) -> std::vector<PeerBytes> {
      const auto& p = f.payload;
      auto word = [&](size_t at) -> uint16_t {
        return at + 2 <= p.size() ? static_cast<uint16_t>(p[at] << 8 | p[at + 1]) : 0;
      };
      auto mode = [&]() -> uint32_t { return p.size() >= 8 ? platform::GetBE32(p.data() + 4) : 0; };
      switch (f.type) {
        case P2Msg::RequestNetParams:
          return {PeerFrame(P2Msg::PresentNetParams, PeerBytes(59, 0))};
        case P2Msg::RequestPing:
          return {PeerFrame(P2Msg::PresentPing)};
        case P2Msg::RequestBoardData: {
          const uint16_t board = word(0), cls = word(2);
          if (cls == 46) return {PeerFrame(P2Msg::PresentBoardData, OwnRecord(own))};
          const size_t index = mode() == 1 ? 0 : board;  // mode 2: the board after
          auto it = cards.find(cls);
          if (it == cards.end() || index >= it->second.size()) return {NakOf(P2Msg::RequestBoardData)};
          return {PeerFrame(P2Msg::PresentBoardData, it->second[index])};
        }
        case P2Msg::RequestChangeoverMode: {
          if (refuseChangeover) return {NakOf(P2Msg::RequestChangeoverMode)};
          PeerBytes w;
          Put32(w, 0, 0x80000000);
          return {PeerFrame(P2Msg::PresentChangeoverMode, w)};
        }
        case P2Msg::RequestMultiPhysicalRouterStat: {
          PeerBytes x(5, 0);
          Put16(x, 1, static_cast<uint16_t>(crosspoints.size()));
          Put16(x, 3, 1);
          for (size_t i = 0; i < crosspoints.size(); ++i) Put16(x, 5 + 2 * i, crosspoints[i]);
          return {PeerFrame(P2Msg::PresentMultiPhysicalRouterStat, x)};
        }
        case P2Msg::RequestConfidence:
          return {PeerFrame(P2Msg::PresentConfidence, confidence)};
        case P2Msg::RequestVideoData: {
          const size_t index = mode() == 1 ? 0 : word(0);
          if (index >= video.size()) return {NakOf(P2Msg::RequestVideoData)};
          return {PeerFrame(P2Msg::PresentVideoData, video[index])};
        }
        case P2Msg::RequestSnmpData: {
          if (!answerSnmp) return {NakOf(P2Msg::RequestSnmpData)};
          PeerBytes s(266, 0);
          std::memcpy(s.data() + 8, "public", 6);
          Put16(s, 264, 0x0A0B);
          return {PeerFrame(P2Msg::PresentSnmpData, s)};
        }
        default:
          return {};
      }
    };
  }
};

// A frame of two input, two output and eight matrix slots with redundant
// matrices, one power supply, an output option card, fans and sync words.
inline FrameScript ScriptedFrame(const std::string& serial) {
  FrameScript s;
  s.own.serial = serial;
  s.own.versions = {{21, 0x0102}, {22, 0x0203}, {23, 0x0501}};
  s.own.fans = {0x80000000, 0x40000001};
  s.own.alias = "Studio A";
  for (uint16_t b = 1; b <= 2; ++b) {
    Card in;
    in.kind = 1, in.board = b, in.inputOffset = static_cast<uint16_t>(16 * (b - 1)), in.inputCount = 16;
    s.cards[1].push_back(CardRecord(in));
    Card out;
    out.kind = 2, out.board = b, out.outputOffset = static_cast<uint16_t>(2 * (b - 1)), out.outputCount = 2;
    s.cards[2].push_back(CardRecord(out));
  }
  for (uint16_t b = 1; b <= 8; ++b) {
    Card m;
    m.kind = 3, m.board = b, m.flags = b <= 4 ? 0x40009100 : 0x40006100;
    m.words = {{36, 0x0072}, {38, 0x0520}};
    s.cards[3].push_back(CardRecord(m));
  }
  Card p;
  p.kind = 5, p.words = {{38, 0x0001}};
  s.cards[5].push_back(CardRecord(p));
  Card o;
  o.kind = 51;
  s.cards[51].push_back(CardRecord(o));
  Put16(s.confidence, 2, 7);  // one group of four ids
  Put16(s.confidence, 4, 1);
  Put32(s.confidence, 6, 0x00000001);
  s.video = {VideoData(1, {{3, 0x40000000}, {1, 0}}), VideoData(2, {{10, 0}, {11, 0}})};
  return s;
}

// The request types of the fetch, with {class, board, mode} for board-data
// and video-data requests, as "276 46/1/1".
inline std::vector<std::string> FetchRequests(const vktest::ScriptedP2Peer& peer) {
  std::vector<std::string> out;
  for (const auto& f : peer.Frames()) {
    std::string s = std::to_string(f.type);
    if ((f.type == P2Msg::RequestBoardData || f.type == P2Msg::RequestVideoData) && f.payload.size() >= 8)
      s += " " + std::to_string(platform::GetBE16(f.payload.data() + 2)) + "/" +
           std::to_string(platform::GetBE16(f.payload.data())) + "/" +
           std::to_string(platform::GetBE32(f.payload.data() + 4));
    if (f.type == P2Msg::RegStatNotify || f.type == P2Msg::SetAlias) continue;
    out.push_back(s);
  }
  return out;
}

}  // namespace fctest
