// The system controller's message dispatch: a pair with one active member
// and a configuration model of the variant the input names receives the
// input's messages as its protocol would deliver them; with the first byte's
// high bit a configuration upload is requested first, so the transfer
// messages find one running; with bit 6 the pair sits in a small-scale
// chassis with four boards (keys 1 and 2 of plain boards and of subtype 57;
// plain board 1 and board 2 of subtype 57 online), so board records reach
// the chassis boards; with bit 5 the member starts up as the pair's worker
// starts it (the handshake waits on a thread of its own for the replies the
// messages bring).
// Work for the window thread runs between messages, as that thread would
// run it later. Message types from 0xFF00 on are the target's own steps:
//   0xFF01  the pair fetches its parameters (as after the start-up)
//   0xFF02  the delayed work queued so far runs (the sweep after a change)
//   0xFF03  a whole configuration upload: the payload is the image's length
//           (u32) and its first bytes (zeros follow); it arrives as Init and
//           Transmit bulk config, compressed with its CRC for a class-4 pair
// Reaches: CVkSystemController::InitializeController CVkSystemController::FetchParamData
// Reaches: CVkSystemController::RunRequestCode CVkSystemController::QueueStatusFetchSteps
// Reaches: CVkSystemController::FinishInitialization CVkSystemController::RunNextRequest
// Reaches: CVkSystemController::HandleInitBulkConfig CVkSystemController::HandleTransmitBulkConfig
// Reaches: CVkSystemController::HandlePresentSubInfo CVkHASystemcontroller::InstallConfiguration
// Reaches: CSCCommonCfg::SavetoFile
// Fuzz options: -max_len=16384
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "FuzzP2Protocol.h"
#include "FuzzSupport.h"
#include "platform/ByteOrder.h"
#include "platform/Messages.h"
#include "vkshared/P2MessageType.h"
#include "vorlign/core/UiExecutor.h"
#include "vkshared/P2Records.h"
#include "vorlign/communication/VkProtocol.h"
#include "vorlign/communication/VkProtocolP2.h"
#include "vorlign/devices/VkHASystemcontroller.h"
#include "vorlign/devices/VkSSSC.h"
#include "vorlign/devices/VkSSSCSubBoard.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/VkSystemController.h"

namespace {

// The window thread's queue: what is posted runs when the target pumps it.
class PumpedExecutor : public IUiExecutor {
 public:
  void Post(std::function<void()> work) override {
    std::lock_guard<std::mutex> g(lock_);
    queue_.push_back(std::move(work));
  }
  void Pump() {
    for (;;) {
      std::vector<std::function<void()>> work;
      {
        std::lock_guard<std::mutex> g(lock_);
        work.swap(queue_);
      }
      if (work.empty()) return;
      for (auto& w : work)
        if (w) w();
    }
  }

 private:
  std::mutex lock_;
  std::vector<std::function<void()>> queue_;
};

// Sends go nowhere, but are counted: the start-up's first request tells that
// the handshake is waiting for replies.
class CountingProtocol : public vkfuzz::SilentProtocol {
 public:
  int32_t DevIoctrl(uint32_t code, void* argument) override {
    if (code == VkProtocol::P2_IOCTRL_SEND) {
      std::lock_guard<std::mutex> g(lock_);
      ++sends_;
      sent_.notify_all();
    }
    return SilentProtocol::DevIoctrl(code, argument);
  }
  // Until n sends went out or the waiter is done.
  void WaitForSends(int n, const std::atomic<bool>& done) {
    std::unique_lock<std::mutex> g(lock_);
    sent_.wait(g, [&] { return sends_ >= n || done.load(); });
  }
  void Wake() {
    std::lock_guard<std::mutex> g(lock_);
    sent_.notify_all();
  }
  int Sends() {
    std::lock_guard<std::mutex> g(lock_);
    return sends_;
  }

 private:
  std::mutex lock_;
  std::condition_variable sent_;
  int sends_ = 0;
};

void DeliverFrame(CountingProtocol& protocol, uint32_t type, const uint8_t* payload, size_t size) {
  std::vector<uint8_t> frame(P2_HEADER_SIZE, 0);
  platform::PutBE32(frame.data(), type);
  platform::PutBE32(frame.data() + 4, static_cast<uint32_t>(size));
  frame.insert(frame.end(), payload, payload + size);
  protocol.Deliver(frame);
}

// Above any image a controller sends (third-variant images with touch
// panels pass the 4.9 MB of the older variants).
constexpr uint32_t kLargestImage = 16 * 1024 * 1024;

// A whole upload of the image (its length, then its first bytes) as the
// controller sends it: Init bulk config with the sizes and the CRC, then the
// block.
void DeliverUpload(CountingProtocol& protocol, bool compressed, std::string_view step) {
  vkfuzz::Input in(reinterpret_cast<const uint8_t*>(step.data()), step.size());
  const uint32_t length = (static_cast<uint32_t>(in.Word()) << 16 | in.Word()) % (kLargestImage + 1);
  std::vector<uint8_t> image(length, 0);
  const std::string_view start = in.Take(length);
  if (!start.empty()) std::memcpy(image.data(), start.data(), start.size());
  std::vector<uint8_t> block = image;
  if (compressed) {
    uLongf zipped = compressBound(static_cast<uLong>(image.size()));
    block.assign(zipped, 0);
    if (compress(block.data(), &zipped, image.data(), static_cast<uLong>(image.size())) != Z_OK) __builtin_trap();
    block.resize(zipped);
  }
  const uint32_t crc = static_cast<uint32_t>(crc32(0L, image.data(), static_cast<uInt>(image.size())));
  uint8_t init[12];
  platform::PutBE32(init, static_cast<uint32_t>(block.size()));
  platform::PutBE32(init + 4, length);
  platform::PutBE32(init + 8, crc);
  DeliverFrame(protocol, P2Msg::InitBulkConfig, init, sizeof init);
  DeliverFrame(protocol, P2Msg::TransmitBulkConfig, block.data(), block.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vkfuzz::Init();
  // The main frame: transfers run only with one; what is posted to it is
  // dropped after each input.
  platform::QueueTarget& mainFrame = vkfuzz::DroppingMainFrame();
  static PumpedExecutor windowThread;
  SetUiExecutor(&windowThread);
  vkfuzz::Input in(data, size);
  const uint8_t head = in.Byte();
  const int version = 1 + head % 5;
  static constexpr uint32_t kClasses[] = {4, 4, 4, 9, 13};

  auto pair = std::make_shared<CVkHASystemcontroller>();
  pair->SetEntityClass(static_cast<int32_t>(kClasses[version - 1]));
  auto member = std::make_shared<CVkSystemController>();
  member->SetEntityRecord(vkfuzz::ActiveControllerRecord(kClasses[version - 1]));
  member->SetIPAddress("10.0.0.21");
  member->SetDiscovered(true);
  // Delayed work waits for the target's step.
  std::vector<std::function<void()>> delayed;
  member->SetDelayRunner(
      [&delayed](std::chrono::milliseconds, std::function<void()> work) { delayed.push_back(std::move(work)); });
  auto protocol = std::make_shared<CountingProtocol>();
  member->WireProtocol(*protocol);
  member->SetProtocol(protocol);
  pair->AddChildDevice(member);
  member->SetActive(true);
  pair->SetActive(true);
  pair->CreateConfiguration(version);
  windowThread.Pump();
  std::shared_ptr<CVkSSSC> chassis;
  if (head & 0x40) {
    chassis = std::make_shared<CVkSSSC>();
    chassis->AddChildDevice(pair);
    for (int key : {1, 2, 57 * 256 + 1, 57 * 256 + 2}) {
      auto board = std::make_shared<CVkSSSCSubBoard>();
      board->SetBoardKey(key);
      board->SetActive(key == 1 || key == 57 * 256 + 2);
      chassis->AddChildDevice(board);
    }
  }
  if (head & 0x80) member->RequestConfigNoDlg();

  // The start-up: the handshake waits (without a time-out) on its worker
  // until the replies end it or the target stops it.
  std::atomic<bool> stop{false};
  std::atomic<bool> ended{false};
  std::thread worker;
  if (head & 0x20) {
    member->SetInitTimeout(std::chrono::milliseconds(-1));
    const int before = protocol->Sends();
    worker = std::thread([&] {
      CVkP2Controller::WaitStopScope scope(&stop);
      member->InitializeController();
      ended = true;
      protocol->Wake();
    });
    // Its first request is out: the handshake is under way.
    protocol->WaitForSends(before + 1, ended);
  }

  const bool compressed = kClasses[version - 1] == 4;
  vkfuzz::DeliverMessages(in, *protocol, [&](uint16_t type, std::string_view payload) {
    windowThread.Pump();
    switch (type) {
      case 0xFF01:
        pair->FetchParamData();
        return true;
      case 0xFF02: {
        std::vector<std::function<void()>> due;
        due.swap(delayed);
        for (auto& work : due) work();
        return true;
      }
      case 0xFF03:
        DeliverUpload(*protocol, compressed, payload);
        return true;
      default:
        return false;
    }
  });
  windowThread.Pump();
  if (worker.joinable()) {
    stop = true;
    member->WakeWaits();
    worker.join();
  }
  if (chassis)
    chassis->Disconnect();
  else
    pair->Disconnect();
  windowThread.Pump();
  mainFrame.PumpAll();
  return 0;
}
