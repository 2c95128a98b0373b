#pragma once
// Wen frames and slots for the tests: a protocol that records what the
// devices ask of it, a window that keeps the parameter reports posted to it,
// and a frame built with its slots as discovery builds it.
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "FakeDeviceServices.h"
#include "TestSupport.h"
#include "platform/Messages.h"
#include "vkshared/messages.h"
#include "vorlign/communication/VkProtocolWen.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/VkFrame.h"
#include "vorlign/devices/VkSlot.h"

namespace vktest {

// Keeps each DevIoctrl call with a copy of its record.
class RecordingProtocol : public VkProtocol::CVkProtocol {
 public:
  struct Call {
    uint32_t code = 0;
    std::string prefix, name, value, host, deviceId;
    int32_t port = 0;
    uint8_t flag = 0;
    VkProtocol::StringVec names;
    VkProtocol::WenValueMap values;
    VkProtocol::WenValueMap sets;
    CHANGE_IP_PARAM changeIP;
  };

  int32_t DevIoctrl(uint32_t code, void* argument) override {
    namespace P = VkProtocol;
    Call c;
    c.code = code;
    switch (code) {
      case P::WEN_IOCTRL_CONNECT: {
        auto* p = static_cast<P::WEN_CONNECT_PARAM*>(argument);
        c.host = p->host;
        c.deviceId = p->deviceId;
        c.port = p->port;
        connected = true;
        break;
      }
      case P::WEN_IOCTRL_DISCONNECT:
        connected = false;
        break;
      case P::WEN_IOCTRL_IS_CONNECTED:
        *static_cast<int32_t*>(argument) = connected ? 1 : 0;
        break;
      case P::WEN_IOCTRL_CONNECTION_CHECK: {
        auto* p = static_cast<P::WEN_CHECK_PARAM*>(argument);
        c.host = p->host;
        c.port = p->port;
        p->result = checkAnswer;
        break;
      }
      case P::WEN_IOCTRL_REQUEST_NOTIFY:
      case P::WEN_IOCTRL_CANCEL_NOTIFY: {
        auto* p = static_cast<P::WEN_PARA_PARAM*>(argument);
        c.prefix = p->prefix;
        c.name = p->name;
        break;
      }
      case P::WEN_IOCTRL_REQUEST_NOTIFY_LIST:
      case P::WEN_IOCTRL_CANCEL_NOTIFY_LIST: {
        auto* p = static_cast<P::WEN_PARA_LIST_PARAM*>(argument);
        c.prefix = p->prefix;
        c.names = p->names;
        break;
      }
      case P::WEN_IOCTRL_SET_VALUE: {
        auto* p = static_cast<P::WEN_SET_PARAM*>(argument);
        c.prefix = p->prefix;
        c.name = p->name;
        c.value = p->value;
        c.flag = p->replyFlag;
        break;
      }
      case P::WEN_IOCTRL_SET_VALUES: {
        auto* p = static_cast<P::WEN_SET_LIST_PARAM*>(argument);
        c.prefix = p->prefix;
        c.values = p->values;
        c.flag = p->replyFlag;
        break;
      }
      case P::WEN_IOCTRL_GET_VALUE: {
        auto* p = static_cast<P::WEN_GET_PARAM*>(argument);
        c.prefix = p->prefix;
        c.name = p->name;
        p->value = getAnswer;
        break;
      }
      case P::WEN_IOCTRL_GET_VALUES: {
        auto* p = static_cast<P::WEN_GET_LIST_PARAM*>(argument);
        c.prefix = p->prefix;
        c.values = p->values;
        c.sets = p->sets;
        for (auto& entry : p->values) entry.second = entry.first + "=" + getAnswer;
        // A set awaited in the read is answered as a box that takes it does,
        // with the value without its quotes.
        for (const auto& [name, value] : p->sets) {
          auto asked = p->values.find(name);
          if (asked == p->values.end()) continue;
          std::string taken;
          for (char ch : value)
            if (ch != '"') taken += ch;
          asked->second = takeSets ? taken : std::string(VkProtocol::WEN_ERROR_VALUE);
        }
        break;
      }
      case P::WEN_IOCTRL_CHANGE_IP:
        c.changeIP = *static_cast<CHANGE_IP_PARAM*>(argument);
        break;
      default:
        break;
    }
    std::lock_guard<std::mutex> g(m_);
    calls_.push_back(c);
    return result;
  }
  int32_t ReceiveBuff(void*) override { return 0; }

  std::vector<Call> Calls() {
    std::lock_guard<std::mutex> g(m_);
    return calls_;
  }
  // The calls other than the connection-state questions.
  std::vector<Call> Commands() {
    std::vector<Call> out;
    for (auto& c : Calls())
      if (c.code != VkProtocol::WEN_IOCTRL_IS_CONNECTED) out.push_back(c);
    return out;
  }
  void Clear() {
    std::lock_guard<std::mutex> g(m_);
    calls_.clear();
  }

  bool connected = false;
  int32_t result = 0;
  int32_t checkAnswer = 1;
  std::string getAnswer = "v";
  bool takeSets = true;

 private:
  std::mutex m_;
  std::vector<Call> calls_;
};

// A window keeping the parameter reports posted to it, pumped by the test.
class ParaWindow {
 public:
  struct Posted {
    uint32_t msg = 0;
    platform::WPARAM wParam = 0;
    CVkDevicePtr device;
    std::string name, value;
  };

  ParaWindow()
      : target_([this](platform::Message& m) -> platform::LRESULT {
          Posted p;
          p.msg = m.msg;
          p.wParam = m.wParam;
          if (auto* notice = m.PayloadAs<WenParaNotice>()) {
            p.device = notice->device;
            p.name = notice->name;
            p.value = notice->value;
          }
          posted_.push_back(p);
          return 0;
        }) {
    target_.TakeOwnership();
  }
  platform::HWND Hwnd() const { return target_.GetSafeHwnd(); }
  // Pumps until n messages arrived; never gives up.
  bool WaitForCount(size_t n) {
    return Eventually([&] {
      while (posted_.size() < n && target_.PumpOne(0)) {
      }
      return posted_.size() >= n;
    });
  }
  size_t PumpAll() { return target_.PumpAll(); }
  const std::vector<Posted>& Posted_() const { return posted_; }
  void Clear() { posted_.clear(); }

 private:
  std::vector<Posted> posted_;
  platform::QueueTarget target_;
};

// The three receivers of a Wen parameter report, with the services that name
// two of them and the workspace that names the main frame.
struct ParaReceivers {
  ParaWindow mainFrame, alarmPane, viewPane;
  FakeDeviceServices services;
  ScopedDeviceServices scope{services};
  ParaReceivers() {
    services.alarmPane = alarmPane.Hwnd();
    services.deviceViewPane = viewPane.Hwnd();
    CVkWorkSpace::GetInstance()->SetMainFrame(mainFrame.Hwnd());
  }
  ~ParaReceivers() { CVkWorkSpace::GetInstance()->SetMainFrame(0); }
};

// Work mode and tiled views for one test.
class WorkModeScope {
 public:
  WorkModeScope(int workMode, int tiled = 0) {
    auto* ws = CVkWorkSpace::GetInstance();
    oldMode_ = ws->GetWorkMode();
    oldTiled_ = ws->GetTiledViews();
    ws->SetWorkMode(workMode);
    ws->SetTiledViews(tiled);
  }
  ~WorkModeScope() {
    auto* ws = CVkWorkSpace::GetInstance();
    ws->SetWorkMode(oldMode_);
    ws->SetTiledViews(oldTiled_);
  }

 private:
  int oldMode_ = 0;
  int oldTiled_ = 0;
};

struct SlotSpec {
  SlotSpec(int32_t n, std::string m = {}, std::string v = {}, bool on = true)
      : number(n), model(std::move(m)), version(std::move(v)), online(on) {}
  int32_t number = 0;
  std::string model;
  std::string version;
  bool online = true;
};

// A frame with its slots added in order, then CheckLastSlotEmpty, as
// discovery and the device database build it.
inline std::shared_ptr<CVkFrame> MakeFrame(const std::vector<SlotSpec>& slots, int32_t included,
                                           const std::string& guid = "FRAME-1", const std::string& ip = "10.1.2.3") {
  auto frame = std::make_shared<CVkFrame>();
  frame->SetGUID(guid);
  frame->SetIPAddress(ip);
  frame->SetTotalSlots(static_cast<int32_t>(slots.size()));
  frame->SetIncludedSlots(included);
  for (const auto& slotDef : slots) {
    auto slot = std::make_shared<CVkSlot>();
    slot->SetSlotNumber(slotDef.number);
    slot->SetModel(slotDef.model);
    slot->SetVersion(slotDef.version);
    slot->SetActive(slotDef.online);
    frame->AddChildDevice(slot);
  }
  frame->CheckLastSlotEmpty();
  return frame;
}

}  // namespace vktest
