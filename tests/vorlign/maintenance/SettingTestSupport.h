#pragma once
// Save and restore tests: real description panes from a table, a frame on the
// scripted Wen device, and the dialog's window as a recorder.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "WenTestPeer.h"
#include "platform/Messages.h"
#include "vorlign/bdx/VkBDXContent.h"
#include "vorlign/bdx/VkBDXPane.h"
#include "vorlign/communication/VkComEthernet.h"
#include "vorlign/communication/VkProtocolWen.h"
#include "vorlign/devices/DeviceServices.h"
#include "vorlign/devices/VkFrame.h"
#include "vorlign/devices/VkSlot.h"
#include "vorlign/maintenance/VkSettingData.h"

namespace vktest {

// The time-out of a platform wait that never gives up: for an end the test
// counts on (a hang is ended by the test's CTest time-out).
constexpr int64_t kForever = -1;

struct ContentSpec {
  ContentSpec(std::string w, std::string l, bool s = true, bool sp = false, std::string p = {})
      : wen(std::move(w)), label(std::move(l)), settable(s), special(sp), parameter(std::move(p)) {}
  std::string wen;
  std::string label;
  bool settable;
  bool special;
  std::string parameter;
};

// Real description panes built from a table by BDX type.
class PaneServices : public HeadlessDeviceServices {
 public:
  std::map<std::string, std::vector<ContentSpec>> panes;
  std::map<std::string, std::string> aliases;  // the pane's alias parameter by BDX type

  std::shared_ptr<VkBDXData::CVkBDXPane> CreateBDXPane(const std::string& bdxType) override {
    auto pane = std::make_shared<VkBDXData::CVkBDXPane>(bdxType);
    if (auto alias = aliases.find(bdxType); alias != aliases.end()) pane->SetWenName(alias->second);
    auto it = panes.find(bdxType);
    if (it == panes.end()) return pane;
    for (const auto& row : it->second) {
      auto content = std::make_unique<VkBDXData::CVkBDXContent>();
      content->SetWenName(row.wen);
      content->SetLabel(row.label);
      content->SetSettable(row.settable);
      content->SetSpecial(row.special);
      content->SetParameter(row.parameter);
      pane->AddContent(std::move(content));
    }
    return pane;
  }
  bool LoadBDXControl(const std::filesystem::path&, VkBDXData::CVkBDXPane& pane) override {
    return panes.count(pane.GetBDXType()) > 0;
  }
  platform::HWND GetAlarmPaneWindow() override { return 0; }
  platform::HWND GetDeviceViewPaneWindow() override { return 0; }
};

class ScopedServices {
 public:
  explicit ScopedServices(IDeviceServices& s) { SetDeviceServices(&s); }
  ~ScopedServices() { SetDeviceServices(nullptr); }
};

// The dialog's window: keeps what the worker posts.
class RecordingDialog {
 public:
  struct Posted {
    uint32_t msg;
    platform::WPARAM wParam;
  };
  RecordingDialog()
      : target_([this](platform::Message& m) -> platform::LRESULT {
          posted_.push_back({m.msg, m.wParam});
          return 0;
        }) {
    target_.TakeOwnership();
  }
  platform::HWND Hwnd() const { return target_.GetSafeHwnd(); }
  std::vector<Posted> Take() {
    target_.PumpAll();
    std::vector<Posted> out;
    out.swap(posted_);
    return out;
  }

 private:
  std::vector<Posted> posted_;
  platform::QueueTarget target_;
};

inline size_t CountOf(const std::vector<RecordingDialog::Posted>& posted, uint32_t msg) {
  size_t n = 0;
  for (const auto& p : posted)
    if (p.msg == msg) ++n;
  return n;
}

inline std::vector<std::pair<std::string, std::string>> Entries(const VkSetting::CVkSettingList& list) {
  std::vector<std::pair<std::string, std::string>> out;
  for (int i = 0; i < list.GetSettingCount(); ++i)
    out.emplace_back(list.GetSetting(i)->GetParaName(), list.GetSetting(i)->GetValue());
  return out;
}

// A frame of slots 3 and 5 (cards) and 7 (offline) with a frame-controller
// card in slot 21, connected to the scripted device.
struct ScriptedFrame {
  PaneServices services;
  ScopedServices scope{services};
  vktest::WenTestPeer peer;
  std::shared_ptr<CVkFrame> frame = std::make_shared<CVkFrame>();
  std::shared_ptr<VkProtocol::CVkProtocolWen> protocol = std::make_shared<VkProtocol::CVkProtocolWen>();
  std::map<std::string, std::string> values;  // "3.GAIN" -> "12"; missing: no answer
  std::mutex valuesLock;

  ScriptedFrame() {
    services.panes["SDI-IN_1.0"] = {
        {"GAIN", "Gain"},
        {"MODE", "", true},
        {"STATUS", "Status", false},       // shown read-only only
        {"LOCALVIEW", "View"},             // local
        {"SECRET", "Secret", true, true},  // "Special"
        {"GAIN", "Gain again"},            // shown twice
        {"", "Unnamed"},
    };
    services.panes["SDI-OUT_1.0"] = {{"LEVEL", "Level"}};
    services.panes["HFC-600_2.0"] = {{"NAME", "Frame name"}};
    frame->SetGUID("{FRAME-9}");
    frame->SetIPAddress("127.0.0.1");
    frame->SetTotalSlots(4);
    frame->SetIncludedSlots(21);
    AddSlot(3, "SDI-IN", true);
    AddSlot(5, "SDI-OUT", true);
    AddSlot(7, "SDI-IN", false);
    AddSlot(21, "HFC-600", true, "2.0");
    frame->CheckLastSlotEmpty();
    auto transport = std::make_unique<VkCommunication::CVkComEthernet>();
    transport->SetHostAndPort("127.0.0.1", peer.Port());
    protocol->AttachCommunication(std::move(transport));
    frame->WireProtocol(*protocol);
    frame->SetProtocol(protocol);
    EXPECT_EQ(frame->Connect(), S_OK);
    EXPECT_TRUE(peer.Accept());
    frame->SetActive(true);
    peer.StartServing([this](const std::string& line) -> std::vector<std::string> {
      // "get <slot>.<name>\r\n"
      if (line.rfind("get ", 0) != 0) return {};
      const std::string key = line.substr(4, line.size() - 6);
      std::lock_guard<std::mutex> g(valuesLock);
      auto it = values.find(key);
      if (it == values.end()) return {};
      return {"[get " + key + " = " + it->second + "]\n"};
    });
  }
  ~ScriptedFrame() {
    peer.StopServing();
    frame->Disconnect();
  }
  void AddSlot(int n, const std::string& model, bool online, const std::string& version = "1.0") {
    auto slot = std::make_shared<CVkSlot>();
    slot->SetSlotNumber(n);
    slot->SetModel(model);
    slot->SetVersion(version);
    slot->SetActive(online);
    frame->AddChildDevice(slot);
  }
  void Answer(const std::string& key, const std::string& value) {
    std::lock_guard<std::mutex> g(valuesLock);
    values[key] = value;
  }
  CVkDevicePtr Slot(int n) { return frame->GetSlot(n); }
  // For a test whose frame leaves reads unanswered: those end after a short
  // wait rather than the program's own. The answered reads of the same batch
  // then race that wait, so a test whose reads are all answered keeps the
  // program's.
  void ShortenTheReadWait() { protocol->SetValueTimeout(300); }
};

}  // namespace vktest
