#pragma once
// Helpers of the audio system tests: entity records and board records
// written byte by byte from the record tables, and the branch of one frame
// as the Zarn pair's UI object builds it (matrix, Pelto pair, Pelto, Zarn
// pair, two Zarn controllers, board container and boards), and a scripted
// Zarn controller for 127.0.0.1.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FakeDeviceServices.h"
#include "P2PairTestSupport.h"
#include "ScriptedP2Peer.h"
#include "platform/ByteOrder.h"
#include "vorlign/devices/DeviceUiCalls.h"
#include "vorlign/devices/VkOrvikHAPelto.h"
#include "vorlign/devices/VkOrvikHAZarn.h"
#include "vorlign/devices/VkOrvikMatrix.h"
#include "vorlign/devices/VkOrvikPelto.h"
#include "vorlign/devices/VkOrvikSaltor1500.h"
#include "vorlign/devices/VkOrvikSubBoard.h"
#include "vorlign/devices/VkOrvikSubBoards.h"
#include "vorlign/devices/VkOrvikZarn.h"

namespace vktest {

inline constexpr uint32_t kZarnPrimaryActive = 0x8000 | 0x1000 | 0x0100;
inline constexpr uint32_t kZarnRedundantStandby = 0x4000 | 0x2000 | 0x0100;

// Entity record of a Zarn: class 2, subtype 7 (9 for a Saltor1500), status
// word, outputs (68), strobe (70), output offset (74), capability (76; 0x20:
// below the redundant Pelto).
inline p2_announce_data ZarnRecord(uint32_t status, uint16_t outputOffset, bool redundantPelto, uint32_t subtype = 7,
                                   const std::string& serial = "ZARN", uint16_t outputs = 512,
                                   uint16_t strobe = 0x0103) {
  p2_announce_data r = AnnounceRecord(2, subtype, serial, status, 0, outputs);
  r.bytes[70] = static_cast<uint8_t>(strobe >> 8);
  r.bytes[71] = static_cast<uint8_t>(strobe);
  r.bytes[74] = static_cast<uint8_t>(outputOffset >> 8);
  r.bytes[75] = static_cast<uint8_t>(outputOffset);
  r.bytes[76] = r.bytes[77] = r.bytes[78] = 0;
  r.bytes[79] = redundantPelto ? 0x20 : 0x00;
  return r;
}

// A "Present board data" payload: board, type, input start (6), output start
// (8), input count (10), output count (12), flags (14); data block from 20.
inline std::vector<uint8_t> BoardRecord(uint16_t board, uint32_t type, uint16_t inStart, uint16_t outStart,
                                        uint16_t inCount, uint16_t outCount, uint32_t flags = 0x40000000) {
  std::vector<uint8_t> r(2068, 0);
  r[0] = static_cast<uint8_t>(board >> 8);
  r[1] = static_cast<uint8_t>(board);
  for (int i = 0; i < 4; ++i) r[2 + i] = static_cast<uint8_t>(type >> (24 - 8 * i));
  auto put16 = [&r](size_t at, uint16_t v) {
    r[at] = static_cast<uint8_t>(v >> 8);
    r[at + 1] = static_cast<uint8_t>(v);
  };
  put16(6, inStart);
  put16(8, outStart);
  put16(10, inCount);
  put16(12, outCount);
  for (int i = 0; i < 4; ++i) r[14 + i] = static_cast<uint8_t>(flags >> (24 - 8 * i));
  return r;
}

template <class Record>
Record AsRecord(const std::vector<uint8_t>& bytes) {
  Record r{};
  std::memcpy(r.bytes, bytes.data(), std::min(bytes.size(), sizeof(r.bytes)));
  return r;
}

// Device UI calls that note the discovery packets asked for.
class RecordingUiCalls : public HeadlessDeviceUiCalls {
 public:
  RecordingUiCalls() { SetDeviceUiCalls(this); }
  ~RecordingUiCalls() override { SetDeviceUiCalls(nullptr); }
  void SendDiscoveryPackge(const CVkDevicePtr& device) override {
    std::lock_guard<std::mutex> g(m);
    discovery.push_back(device);
  }
  std::vector<CVkDevicePtr> Discovery() {
    std::lock_guard<std::mutex> g(m);
    return discovery;
  }
  std::mutex m;
  std::vector<CVkDevicePtr> discovery;
};

// One side (primary or redundant Pelto) of a frame.
struct OrvikSide {
  std::shared_ptr<CVkOrvikPelto> pelto;
  std::shared_ptr<CVkOrvikHAZarn> zarnPair;
  std::shared_ptr<CVkOrvikZarn> active, standby;
  std::shared_ptr<RecordingP2Protocol> activeProtocol, standbyProtocol;
};

// The branch of one frame; Zarn controllers at base + position.
struct OrvikBranch {
  std::shared_ptr<CVkOrvikMatrix> matrix;
  std::shared_ptr<CVkOrvikHAPelto> peltoPair;
  OrvikSide primary, redundant;
  bool saltor = false;

  std::shared_ptr<CVkOrvikZarn> MakeZarn() const {
    return saltor ? std::make_shared<CVkOrvikSaltor1500>() : std::make_shared<CVkOrvikZarn>();
  }

  // Builds the matrix, the pair and the primary side, as the pair's UI object does.
  OrvikBranch(const std::string& baseIp = "10.1.1.10", uint16_t outputOffset = 0, bool saltor1500 = false)
      : saltor(saltor1500) {
    matrix = std::make_shared<CVkOrvikMatrix>();
    matrix->SetEnhanced(saltor ? 1 : 0);
    matrix->SetIPAddress(baseIp);
    peltoPair = std::make_shared<CVkOrvikHAPelto>();
    peltoPair->SetBoardCount(saltor ? 24 : 8);
    matrix->AddChildDevice(peltoPair);
    peltoPair->SetParent(matrix);
    const int block = saltor ? 1536 : 512;
    const int frame = outputOffset / block;
    peltoPair->SetIPAddress(orvikShift(baseIp, 2 * frame));
    primary = AddSide(baseIp, outputOffset, false);
    peltoPair->InitSubBoards();
  }

  static std::string orvikShift(const std::string& ip, int d) {
    const size_t dot = ip.rfind('.');
    return ip.substr(0, dot) + "." + std::to_string(std::stoi(ip.substr(dot + 1)) + d);
  }

  OrvikSide AddSide(const std::string& baseIp, uint16_t outputOffset, bool redundantPelto) {
    OrvikSide side;
    const int block = saltor ? 1536 : 512;
    const int max = saltor ? 20 : 16;
    const int position = 2 * (outputOffset / block) + (redundantPelto ? max / 2 : 0);
    const uint32_t subtype = saltor ? 9 : 7;
    side.pelto = saltor ? std::make_shared<CVkOrvikEPelto>() : std::make_shared<CVkOrvikPelto>();
    side.pelto->SetPositionBits(redundantPelto ? 0x4000 : 0x8000);
    side.zarnPair = std::make_shared<CVkOrvikHAZarn>();
    auto member = [&](uint32_t status, int offset, std::shared_ptr<RecordingP2Protocol>& protocol) {
      auto z = MakeZarn();
      z->SetEntityRecord(ZarnRecord(status, outputOffset, redundantPelto, subtype));
      z->SetIPAddress(orvikShift(baseIp, position + offset));
      z->SetDiscovered(true);
      protocol = std::make_shared<RecordingP2Protocol>();
      protocol->connected = true;
      z->WireProtocol(*protocol);
      z->SetProtocol(protocol);
      side.zarnPair->AddChildDevice(z);
      z->SetParent(side.zarnPair);
      return z;
    };
    side.active = member(kZarnPrimaryActive, 0, side.activeProtocol);
    side.standby = member(kZarnRedundantStandby, 1, side.standbyProtocol);
    side.pelto->AddChildDevice(side.zarnPair);
    side.zarnPair->SetParent(side.pelto);
    side.pelto->SetIPAddress(side.zarnPair->GetBaseIP());
    peltoPair->AddChildDevice(side.pelto);
    side.pelto->SetParent(peltoPair);
    return side;
  }

  void AddRedundantSide(const std::string& baseIp = "10.1.1.10", uint16_t outputOffset = 0) {
    redundant = AddSide(baseIp, outputOffset, true);
  }

  // Everything online, as after a fetch.
  void AllOnline() {
    for (CVkDevicePtr d : {CVkDevicePtr(matrix), CVkDevicePtr(peltoPair)}) d->SetActive(true);
    for (OrvikSide* s : {&primary, &redundant}) {
      if (!s->pelto) continue;
      s->pelto->SetActive(true);
      s->zarnPair->SetActive(true);
      s->active->SetActive(true);
      s->standby->SetActive(true);
    }
  }

  std::shared_ptr<CVkOrvikSubBoard> Board(uint16_t n) const { return peltoPair->GetSubBoards()->GetBoard(n); }
};

// An alarm pane and a main frame that record what arrives.
struct Panes {
  MainFrameRecorder frame;
  WindowRecorder pane;
  FakeDeviceServices services;
  std::unique_ptr<ScopedDeviceServices> scope;
  Panes() {
    services.alarmPane = pane.Hwnd();
    scope = std::make_unique<ScopedDeviceServices>(services);
  }
  std::vector<std::string> Alarms() {
    pane.PumpAll();
    std::vector<std::string> texts;
    for (const auto& p : pane.Posted_())
      if (p.msg == vkmsg::UM_INSERT_ALARM) texts.push_back(p.text);
    pane.Clear();
    return texts;
  }
  // Waits until the main frame got the message for the device.
  bool WaitForDevice(uint32_t msg, const CVkDevicePtr& device) {
    return frame.WaitUntil([&] {
      for (const auto& p : frame.Posted_())
        if (p.msg == msg && p.device == device) return true;
      return false;
    });
  }
  std::vector<uint32_t> Refresh(const CVkDevicePtr& device) {
    frame.PumpAll();
    std::vector<uint32_t> codes;
    for (const auto& p : frame.Posted_())
      if (p.msg == vkmsg::UM_P2_REFRESH && p.device == device) codes.push_back(p.code);
    return codes;
  }
};

// What a scripted audio controller answers with: board records 1 ..
// lastBoard (a framed Zarn's inputs start 16 apart, a standalone
// controller's all at 0), its own status block, and for a framed Zarn its
// matrix configuration; requests of the types in refused get a Nak.
struct OrvikControllerScript {
  bool framed = true;
  uint16_t lastBoard = 3;
  std::vector<uint32_t> refused;
};

inline ScriptedP2Peer::Script OrvikController(OrvikControllerScript script) {
  return [script](const ScriptedP2Peer::Frame& f) -> std::vector<PeerBytes> {
    for (uint32_t t : script.refused)
      if (t == f.type) return {PeerFrame(P2Msg::Nak, PeerBE32(t))};
    const uint16_t id = PeerWord(f.payload, 0);
    switch (f.type) {
      case P2Msg::RequestNetParams:
        return {PeerFrame(P2Msg::PresentNetParams, PeerBytes(59, 0))};
      case P2Msg::RequestSubInfo: {
        PeerBytes info(128, 0);
        info[1] = 1;
        return {PeerFrame(P2Msg::PresentSubInfo, info)};
      }
      case P2Msg::RequestSubentityStat: {
        PeerBytes block(259, 0);
        block[1] = 1;
        if (script.framed) {
          block[3] = 1;
          block[5] = 0x80;  // supply good
        } else {
          block[7] = 0x33;
        }
        return {PeerFrame(P2Msg::PresentSubentityStat, block)};
      }
      case P2Msg::RequestAlias:
        return {PeerFrame(P2Msg::PresentAlias, {'S', 't', 'u', 'd', 'i', 'o', 0})};
      case P2Msg::RequestBoardData: {
        const uint16_t board = PeerLong(f.payload, 4) == 2 ? id + 1 : id;
        if (board > script.lastBoard) return {PeerFrame(P2Msg::Nak, PeerBE32(P2Msg::RequestBoardData))};
        const uint32_t type = board == 1 ? 27 : 26 + board;  // 28, 29
        const uint16_t inStart = script.framed ? 16 * (board - 2) : 0;
        return {PeerFrame(P2Msg::PresentBoardData, BoardRecord(board, type, inStart, 0, 16, 16))};
      }
      case P2Msg::RequestBoardParamData: {
        const uint16_t board = PeerLong(f.payload, 4) == 2 ? id + 1 : id;
        if (board > script.lastBoard) return {PeerFrame(P2Msg::Nak, PeerBE32(P2Msg::RequestBoardParamData))};
        PeerBytes params(2057, 0);
        params[1] = static_cast<uint8_t>(board);
        params[9] = static_cast<uint8_t>(0x60 + board);
        return {PeerFrame(P2Msg::PresentBoardParamData, params)};
      }
      case P2Msg::RequestMultiPhysicalRouterStat:
        return {PeerFrame(P2Msg::PresentMultiPhysicalRouterStat, {3, 0, 2, 0, 1, 0, 5, 0, 6})};
      case P2Msg::RequestSfpStat: {
        PeerBytes sfp(516, 0);
        if (script.framed) sfp[3] = 1;
        sfp[4] = 0x12;
        return {PeerFrame(P2Msg::PresentSfpStat, sfp)};
      }
      case P2Msg::RequestOrvikMatrixConfig: {
        if (!script.framed) return {};
        PeerBytes config(362, 0);
        config[1] = 2;
        config[7] = 28;
        return {PeerFrame(P2Msg::PresentOrvikMatrixConfig, config)};
      }
      default:
        return {};
    }
  };
}

// A Zarn device with boards 2 and 3 present.
inline ScriptedP2Peer::Script ZarnDevice() { return OrvikController({}); }

// The count of frames of the type the peer got, once a ping the controller
// sends after the action has arrived (every frame this thread sent before it
// has too). A wait that gave up would count short: this one does not.
inline size_t SettledCount(ScriptedP2Peer& peer, CVkP2Controller& controller, uint32_t type) {
  const size_t pings = peer.Count(P2Msg::RequestPing);
  controller.RequestPing();
  peer.AwaitFrames(P2Msg::RequestPing, pings + 1);
  return peer.Count(type);
}

// A controller discovered at its address, talking to a scripted peer on
// 127.0.0.1, a child of its pair.
template <class Controller>
struct ScannedController {
  std::shared_ptr<Controller> zarn;
  std::unique_ptr<ScriptedP2Peer> peer;

  static ScannedController Make(std::shared_ptr<Controller> controller, const p2_announce_data& record,
                                const std::string& ip, ScriptedP2Peer::Script script, CVkDevice& pair) {
    ScannedController m;
    m.zarn = std::move(controller);
    m.zarn->SetEntityRecord(record);
    m.zarn->SetIPAddress(ip);
    m.zarn->SetDiscovered(true);
    m.peer = std::make_unique<ScriptedP2Peer>(std::move(script));
    m.zarn->AttachProtocol(nullptr, ip);
    RedirectTransport(*m.zarn, m.peer->Port());
    pair.AddChildDevice(m.zarn);
    return m;
  }
};
using ScannedZarn = ScannedController<CVkOrvikZarn>;

// The branch as the Zarn pair's UI object builds it, with its two Zarn
// controllers on scripted peers on 127.0.0.1 (active, then standby).
struct ScannedFrame {
  std::shared_ptr<CVkOrvikMatrix> matrix = std::make_shared<CVkOrvikMatrix>();
  std::shared_ptr<CVkOrvikHAPelto> peltoPair = std::make_shared<CVkOrvikHAPelto>();
  std::shared_ptr<CVkOrvikPelto> pelto;
  std::shared_ptr<CVkOrvikHAZarn> zarnPair = std::make_shared<CVkOrvikHAZarn>();
  ScannedZarn active, standby;

  explicit ScannedFrame(bool saltor, ScriptedP2Peer::Script activeScript, ScriptedP2Peer::Script standbyScript) {
    auto make = [&](uint32_t status, const std::string& ip, ScriptedP2Peer::Script script) {
      std::shared_ptr<CVkOrvikZarn> zarn =
          saltor ? std::make_shared<CVkOrvikSaltor1500>() : std::make_shared<CVkOrvikZarn>();
      return ScannedZarn::Make(std::move(zarn), ZarnRecord(status, 0, false, saltor ? 9 : 7), ip, std::move(script),
                               *zarnPair);
    };
    active = make(kZarnPrimaryActive, "10.1.1.10", std::move(activeScript));
    standby = make(kZarnRedundantStandby, "10.1.1.11", std::move(standbyScript));
    matrix->SetEnhanced(saltor);
    matrix->SetIPAddress(zarnPair->GetOrvikBaseIP());
    peltoPair->SetIPAddress(zarnPair->GetPeltoBaseIP());
    matrix->AddChildDevice(peltoPair);
    pelto = saltor ? std::make_shared<CVkOrvikEPelto>() : std::make_shared<CVkOrvikPelto>();
    peltoPair->SetBoardCount(saltor ? 24 : 8);
    pelto->SetIPAddress(zarnPair->GetBaseIP());
    pelto->SetPositionBits(zarnPair->IsRedundantPelto() ? 0x4000 : 0x8000);
    pelto->AddChildDevice(zarnPair);
    peltoPair->AddChildDevice(pelto);
    peltoPair->InitSubBoards();
    for (CVkDevicePtr d : {CVkDevicePtr(zarnPair), CVkDevicePtr(pelto), CVkDevicePtr(peltoPair), CVkDevicePtr(matrix)})
      d->SetDiscovered(true);
  }
  ~ScannedFrame() { matrix->Disconnect(); }
};

}  // namespace vktest
