#pragma once
// Helpers of the system-controller tests: announce and sub-information
// records, members on recording protocols, a scripted system controller for
// 127.0.0.1, an alarm pane and a UI thread that the test pumps.
#include <atomic>
#include <cstring>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "FakeDeviceServices.h"
#include "P2PairTestSupport.h"
#include "ScriptedUiServices.h"
#include "corvane/model/SCCommonCfg.h"
#include "platform/ByteOrder.h"
#include "vorlign/core/UiExecutor.h"
#include "vorlign/communication/VkDiscoveryServices.h"
#include "vorlign/devices/VkHASystemcontroller.h"
#include "vorlign/devices/VkSystemController.h"

namespace sctest {

using vktest::PeerBytes;
using vktest::PeerFrame;

inline constexpr uint32_t kPrimary = 0x8000 | 0x0100;
inline constexpr uint32_t kRedundant = 0x4000 | 0x0100;
inline constexpr uint32_t kActive = 0x1000;
inline constexpr uint32_t kStandby = 0x2000;

struct Limits {
  uint16_t levels = 0, sources = 0, destinations = 0, panels = 0;
};

// An announce record of a system controller with its own limits.
inline p2_announce_data ScRecord(uint32_t entityClass, const std::string& serial, uint32_t status, Limits limits = {}) {
  p2_announce_data r = vktest::AnnounceRecord(entityClass, 1, serial, status);
  platform::PutBE16(r.bytes + 70, limits.levels);
  platform::PutBE16(r.bytes + 72, limits.sources);
  platform::PutBE16(r.bytes + 74, limits.destinations);
  platform::PutBE16(r.bytes + 76, limits.panels);
  return r;
}

// A 128-byte sub-information record: entity type, model name, version table.
inline PeerBytes SubInfo(const std::string& name, std::initializer_list<std::pair<uint16_t, uint16_t>> versions = {},
                         uint32_t entityType = 0) {
  PeerBytes p(128, 0);
  platform::PutBE32(p.data() + 2, entityType);
  std::memcpy(p.data() + 6, name.data(), std::min<size_t>(name.size(), 31));
  platform::PutBE16(p.data() + 38, static_cast<uint16_t>(versions.size()));
  size_t i = 0;
  for (const auto& [id, value] : versions) {
    platform::PutBE16(p.data() + 40 + 4 * i, id);
    platform::PutBE16(p.data() + 42 + 4 * i, value);
    ++i;
  }
  return p;
}

inline PeerBytes Words(std::initializer_list<uint32_t> words) {
  PeerBytes p;
  for (uint32_t w : words) {
    uint8_t b[4];
    platform::PutBE32(b, w);
    p.insert(p.end(), b, b + 4);
  }
  return p;
}

inline PeerBytes Nak(uint32_t type, uint32_t cause = 0) { return PeerFrame(SCMsg::Nak, Words({type, cause})); }

// A frame as the protocol hands it to the device.
inline PeerBytes Frame(uint32_t type, const PeerBytes& payload = {}) { return PeerFrame(type, payload); }

// A Set or Del message of the configuration (Set sys parms to Del softdest),
// or Commit config.
inline bool IsConfigChange(uint32_t type) {
  return type == 22 || type == 25 || (type >= 28 && type <= 113 && (type - 26) % 4 >= 2);
}

// A system controller on 127.0.0.1 as far as the start-up needs it: network
// parameters, its sub information, its alias and sort-names state; it
// acknowledges every configuration change and the commit; every other
// request is refused with a Nak.
inline vktest::ScriptedP2Peer::Script SystemControllerScript(PeerBytes subInfo, std::string alias = "Router") {
  return [subInfo = std::move(subInfo), alias](const vktest::ScriptedP2Peer::Frame& f) -> std::vector<PeerBytes> {
    if (IsConfigChange(f.type)) return {PeerFrame(SCMsg::Ack, Words({f.type, 0}))};
    switch (f.type) {
      case SCMsg::RequestNetParams:
        return {PeerFrame(SCMsg::PresentNetParams, PeerBytes(59, 0))};
      case SCMsg::RequestSubInfo:
        return {PeerFrame(SCMsg::PresentSubInfo, subInfo)};
      case SCMsg::RequestAlias: {
        PeerBytes text(64, 0);
        std::memcpy(text.data(), alias.data(), std::min<size_t>(alias.size(), 63));
        return {PeerFrame(SCMsg::PresentAlias, text)};
      }
      case SCMsg::RequestSortNamesState:
        return {PeerFrame(SCMsg::PresentSortNamesState, PeerBytes(4, 0))};
      case SCMsg::RequestPing:  // answered in turn, as a controller does
        return {PeerFrame(SCMsg::PresentPing)};
      case SCMsg::RegStatNotify:
      case SCMsg::PresentPing:
      case SCMsg::PresentAnnounce:
        return {};
      default:
        return {Nak(f.type)};
    }
  };
}

// A system controller member on a recording protocol (connected).
struct RecordedMember {
  std::shared_ptr<CVkSystemController> controller;
  std::shared_ptr<vktest::RecordingP2Protocol> protocol;
};

template <class Controller = CVkSystemController>
RecordedMember AddMember(const std::shared_ptr<CVkHASystemcontroller>& pair, const p2_announce_data& record,
                         const std::string& ip, bool online = true) {
  auto c = std::make_shared<Controller>();
  c->SetEntityRecord(record);
  c->SetIPAddress(ip);
  c->SetDiscovered(true);
  auto protocol = std::make_shared<vktest::RecordingP2Protocol>();
  protocol->connected = true;
  c->WireProtocol(*protocol);
  c->SetProtocol(protocol);
  if (pair) pair->AddChildDevice(c);
  if (online) c->SetActive(true);
  return {c, protocol};
}

// A pair of the entity class with an active primary member (online).
struct UnitPair {
  std::shared_ptr<CVkHASystemcontroller> pair = std::make_shared<CVkHASystemcontroller>();
  RecordedMember primary;
  explicit UnitPair(uint32_t entityClass = 4, Limits limits = {}, uint32_t role = kActive) {
    pair->SetEntityClass(static_cast<int32_t>(entityClass));
    primary = AddMember(pair, ScRecord(entityClass, "SC-P", kPrimary | role, limits), "10.0.0.21");
    pair->SetActive(true);
  }
  std::vector<uint32_t> Sent() { return primary.protocol->SentTypes(); }
  void Deliver(uint32_t type, const PeerBytes& payload = {}) { primary.protocol->Deliver(Frame(type, payload)); }
};

// The alarm pane of a test: device services whose alarm pane is a recorder.
struct AlarmPane {
  vktest::WindowRecorder window;
  vktest::FakeDeviceServices services;
  vktest::ScopedDeviceServices scope{services};
  AlarmPane() { services.alarmPane = window.Hwnd(); }
};

// A user-interface thread the test pumps: work handed to the pair's UI
// thread executor waits here until Pump.
class PumpedUiThread : public IUiExecutor {
 public:
  PumpedUiThread() { SetUiExecutor(this); }
  ~PumpedUiThread() override {
    SetUiExecutor(nullptr);
    Pump();
  }
  void Post(std::function<void()> work) override {
    std::lock_guard<std::mutex> g(m_);
    queued_.push_back(std::move(work));
  }
  size_t Pending() {
    std::lock_guard<std::mutex> g(m_);
    return queued_.size();
  }
  void Pump() {
    std::deque<std::function<void()>> work;
    {
      std::lock_guard<std::mutex> g(m_);
      work.swap(queued_);
    }
    for (auto& w : work) w();
  }

 private:
  std::mutex m_;
  std::deque<std::function<void()>> queued_;
};

// UI services that record the thread of each box.
class ThreadNotingUi : public vktest::ScriptedUiServices {
 public:
  int MessageBox(const std::string& text, const std::string& caption, unsigned type) override {
    {
      std::lock_guard<std::mutex> g(m_);
      threads_.push_back(std::this_thread::get_id());
    }
    return ScriptedUiServices::MessageBox(text, caption, type);
  }
  std::vector<std::thread::id> Threads() {
    std::lock_guard<std::mutex> g(m_);
    return threads_;
  }

 private:
  std::mutex m_;
  std::vector<std::thread::id> threads_;
};

// An audio component (type 5) whose address block is stored as the
// component page writes it: a kind byte 0, then the IPv4 address in network
// byte order.
inline p2_com_component_data AudioComponent(const uint8_t (&address)[4]) {
  p2_com_component_data c{};
  c.id = 1;
  c.compType = 5;
  const uint8_t block[5] = {0, address[0], address[1], address[2], address[3]};
  std::memcpy(c.net.address, block, sizeof block);
  std::memcpy(c.nickName, "AUDIO", 5);
  std::memcpy(c.name, "AUDIO ROUTER", 12);
  c.levelId = 1;
  c.inputOffset = 1;
  c.outputOffset = 1;
  c.strobe = 1;
  return c;
}

// One level and, in it, that audio component; false when the model refused.
inline bool FillAudioRouterDatabase(CSCCommonCfg& model, const uint8_t (&address)[4]) {
  p2_com_level_data level{};
  level.id = 1;
  level.levelNumber = 1;
  std::memcpy(level.nickName, "AUD", 3);
  std::memcpy(level.name, "AUD level", 9);
  level.numInputs = 64;
  level.numOutputs = 64;
  if (model.Config_Set_LevelData(&level) != 0) return false;
  p2_com_component_data c = AudioComponent(address);
  if (model.Config_Set_ComponentData(&c) != 0) return false;
  level.compCount = 1;
  level.compIds[0] = 1;
  return model.Config_Set_LevelData(&level) == 0;
}

}  // namespace sctest
