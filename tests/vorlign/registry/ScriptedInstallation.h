#pragma once
// An installation of three P2 families, every controller talking to a
// scripted device on 127.0.0.1: a framed audio system (matrix, Pelto pair,
// Pelto, Zarn pair, two Zarn controllers), a video matrix frame with its
// frame-controller pair and a redundant system-controller pair. What the
// program's shut-down must close; and a watch on the completion pool's
// workers.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../devices/FrameControllerTestSupport.h"
#include "../devices/OrvikTestSupport.h"
#include "../devices/SystemControllerTestSupport.h"
#include "vorlign/communication/VkIOCP.h"

namespace vktest {

struct ScriptedInstallation {
  ScannedFrame audio{false, ZarnDevice(), ZarnDevice()};

  fctest::FrameScript fcPrimaryScript = fctest::ScriptedFrame("FC-P");
  fctest::FrameScript fcRedundantScript = fctest::ScriptedFrame("FC-R");
  ScriptedP2Peer fcPrimary{fcPrimaryScript.Script()};
  ScriptedP2Peer fcRedundant{fcRedundantScript.Script()};
  fctest::FrameTree video;

  ScriptedP2Peer scPrimary{sctest::SystemControllerScript(sctest::SubInfo("SC-1"))};
  ScriptedP2Peer scRedundant{sctest::SystemControllerScript(sctest::SubInfo("SC-1"))};
  std::shared_ptr<CVkHASystemcontroller> router = std::make_shared<CVkHASystemcontroller>();
  std::shared_ptr<CVkSystemController> scMember = std::make_shared<CVkSystemController>();
  std::shared_ptr<CVkSystemController> scPartner = std::make_shared<CVkSystemController>();

  ScriptedInstallation() {
    video.member->AttachProtocol(nullptr, "10.0.0.21");
    RedirectTransport(*video.member, fcPrimary.Port());
    video.partner->SetEntityRecord(fctest::FrameAnnounce("FC-R", fctest::kStandbyRedundant, 0));
    video.partner->AttachProtocol(nullptr, "10.0.0.22");
    RedirectTransport(*video.partner, fcRedundant.Port());

    router->SetEntityClass(4);
    auto member = [this](const std::shared_ptr<CVkSystemController>& c, uint32_t status, const char* ip,
                         ScriptedP2Peer& peer) {
      c->SetEntityRecord(sctest::ScRecord(4, "SC-1", status));
      c->AttachProtocol(nullptr, ip);
      RedirectTransport(*c, peer.Port());
      c->SetDiscovered(true);
      router->AddChildDevice(c);
    };
    member(scMember, sctest::kPrimary | sctest::kActive, "10.0.1.21", scPrimary);
    member(scPartner, sctest::kRedundant | sctest::kStandby, "10.0.1.22", scRedundant);
  }

  // Every controller with its device, in the order of Peers().
  std::vector<std::shared_ptr<CVkP2Controller>> Controllers() const {
    return {audio.active.zarn, audio.standby.zarn, video.member, video.partner, scMember, scPartner};
  }
  std::vector<ScriptedP2Peer*> Peers() {
    return {audio.active.peer.get(), audio.standby.peer.get(), &fcPrimary, &fcRedundant, &scPrimary, &scRedundant};
  }
  // The top-level devices as the registry lists them.
  CVkDeviceList TopLevel() const { return {audio.matrix, video.frame, router}; }

  // Connects every controller; true once each device has had a ping over its
  // connection.
  bool ConnectAll() {
    const auto controllers = Controllers();
    const auto peers = Peers();
    for (size_t i = 0; i < controllers.size(); ++i) {
      if (!controllers[i]->IsConnectionValid() && controllers[i]->Connect() < 0) return false;
      const size_t pings = peers[i]->Count(P2Msg::RequestPing);
      controllers[i]->RequestPing();
      if (!peers[i]->WaitForFrames(P2Msg::RequestPing, pings + 1)) return false;
    }
    return true;
  }
  // True when every device has seen its connection closed.
  bool AllClosed() {
    for (ScriptedP2Peer* peer : Peers())
      if (!peer->WaitForClientClose()) return false;
    return true;
  }
};

// The completion pool restarted with its workers counted while they run;
// each notes, as it ends, how many transports were still registered.
class PoolWatch {
 public:
  PoolWatch() {
    Pool()->Shutdown();
    Pool()->SetThreadStarter([this](std::string, std::function<void()> body) {
      ++running_;
      return std::thread([this, body = std::move(body)] {
        body();
        const size_t left = Pool()->RegisteredCount();
        size_t seen = registeredAtEnd_.load();
        while (left > seen && !registeredAtEnd_.compare_exchange_weak(seen, left)) {
        }
        --running_;
      });
    });
  }
  ~PoolWatch() { Pool()->SetThreadStarter({}); }
  PoolWatch(const PoolWatch&) = delete;
  PoolWatch& operator=(const PoolWatch&) = delete;

  static VkCommunication::CVkIOCP* Pool() { return VkCommunication::CVkIOCP::GetInstance(); }
  int Running() const { return running_.load(); }
  size_t RegisteredAtEnd() const { return registeredAtEnd_.load(); }

 private:
  std::atomic<int> running_{0};
  std::atomic<size_t> registeredAtEnd_{0};
};

}  // namespace vktest
