#pragma once
// A second-version system controller scripted on 127.0.0.1 that takes
// change messages and commits silently and answers every ping, as a pair
// whose model is in place. Once the model is in place the test is the UI
// thread: what the devices hand over waits until it is pumped.
#include <optional>
#include <thread>

#include "../devices/ScTransferTestSupport.h"
#include "vorlign/onlineupdate/OnlineUpdateQueue.h"

namespace outest {

inline constexpr uint32_t kCommitConfig = 22;

inline bool IsChangeOrCommit(uint32_t type) { return type == kCommitConfig || (type >= 28 && type <= 53); }
// The configuration messages, from Commit config to the last list message:
// the controller takes them without a word (a Nak would refuse the change).
inline bool IsConfigMessage(uint32_t type) { return type >= kCommitConfig && type <= 105; }

inline vktest::ScriptedP2Peer::Script TakingChanges() {
  auto base = sctest::SystemControllerScript(sctest::SubInfo("SC-1", {{45, 0x0200}}));
  return [base](const vktest::ScriptedP2Peer::Frame& f) -> std::vector<vktest::PeerBytes> {
    if (IsConfigMessage(f.type)) return {};
    if (f.type == SCMsg::RequestPing) return {vktest::PeerFrame(SCMsg::PresentPing)};
    return base(f);
  };
}

struct Controller {
  vktest::ScriptedUiServices ui;
  vktest::ScopedUiServices uiScope{ui};
  vktest::MainFrameRecorder frame;
  vktest::ScriptedP2Peer device{TakingChanges()};
  sctx::NetworkPair n{device, 4, "SC-1", "10.0.0.21"};
  std::shared_ptr<CSCCommonCfg> model;
  std::optional<sctest::PumpedUiThread> uiThread;
  Controller() {
    n.pair->QueuePairCheck(nullptr);
    if (frame.WaitFor(vkmsg::UM_NEW_DEVICE_FOUND)) model = n.pair->GetConfiguration();
    uiThread.emplace();
  }
  // Runs what was handed to the UI thread until the queue's send has its outcome.
  void Settle(COnlineUpdateQueue& q) {
    while (q.IsAwaitingDelivery()) {
      uiThread->Pump();
      std::this_thread::yield();
    }
  }
};

}  // namespace outest
