// Discovery datagrams into the announcement processor: a run of datagrams
// from senders the input picks, as P2 discovery hands them over. The device
// kinds start-up registers are registered (frame controllers, the audio
// system, Bremt boxes, chassis and panel networks), so every announcement
// reaches its reader. The devices go to the registry through the program's
// UI interfaces, which merge them with the devices listed before (an input's
// later datagrams meet its earlier ones); nothing connects: every transport
// refuses to open, and what is posted to the main frame is dropped. The
// registry is emptied after each input, and the input ends only when every
// thread it started (a pair's worker) has ended.
// Reaches: CVkDiscoveryP2Ethernet::ProcessDiscoveryMessage CVkP2AnnounceProcessor::AddEntityToMap
// Reaches: CVkP2AnnounceProcessor::AddController CVkP2AnnounceProcessor::CreateController
// Reaches: CVkP2AnnounceProcessor::CreateDevice CVkP2AnnounceProcessor::CreatePairDevice
// Reaches: CVkP2AnnounceProcessor::CreatePartnerPlaceholder CVkP2AnnounceProcessor::AddPairToRegistry
// Reaches: CVkP2AnnounceProcessor::AddPanelNetwork CVkP2AnnounceProcessor::ReadBremtAnnounce
// Reaches: CVkP2AnnounceProcessor::AddBremtBox
#include <arpa/inet.h>
#include <netinet/in.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <thread>

#include "FuzzP2Protocol.h"
#include "FuzzSupport.h"
#include "vorlign/communication/VkCommunication.h"
#include "vorlign/communication/VkDiscoveryP2Ethernet.h"
#include "vorlign/registry/BremtAnnounceKind.h"
#include "vorlign/registry/OrvikDeviceKinds.h"
#include "vorlign/registry/VkChassisAnnounceKinds.h"
#include "vorlign/registry/VkFrameControllerKinds.h"
#include "vorlign/registry/VkDBHarnwell.h"
#include "vorlign/registry/VkP2AnnounceProcessor.h"
#include "vorlign/uiinterfaces/UiInterfaceCalls.h"

namespace {

// The process's threads. A pair whose worker held it last is destroyed on
// that worker, which then runs out on its own; until it has, libFuzzer's
// leak check after the input would take the worker's objects for leaks.
int ThreadCount() {
  int count = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator it("/proc/self/task", ec), end; !ec && it != end; it.increment(ec)) ++count;
  return count;
}

// Discovery without its socket or threads: only the datagram path.
class Discovery : public VkDiscovery::CVkDiscoveryP2Ethernet {
 public:
  using CVkDiscoveryP2Ethernet::CVkDiscoveryP2Ethernet;
};

// A transport that never opens: no announced address is ever reached.
class ClosedTransport : public VkCommunication::CVkCommunication {
 public:
  HRESULT CreateHandle() override { return E_FAIL; }
  HRESULT CloseHandle() override { return S_OK; }
  bool IsOpen() override { return false; }
  bool IsSendPending() override { return false; }
  bool IsReceivePending() override { return false; }
  bool IsReady() override { return false; }
  HRESULT Write(const char*, int) override { return E_FAIL; }
  int Read(char*, int) override { return -1; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vkfuzz::Init();
  // As start-up registers them, before any processor is made.
  platform::QueueTarget& mainFrame = vkfuzz::DroppingMainFrame();
  static const bool registered = [] {
    static CUiInterfaceCalls calls;
    SetDeviceUiCalls(&calls);
    RegisterFrameControllerKinds();
    RegisterOrvikDeviceKinds();
    // A Bremt box's own Wen connection would reach the announced address.
    VkDiscovery::RegisterBremtAnnounceKind(
        [](const std::string&, int32_t) -> std::unique_ptr<VkCommunication::CVkCommunication> {
          return std::make_unique<ClosedTransport>();
        });
    VkDiscovery::RegisterChassisAndPanelKinds([](int32_t) { return true; });
    return true;
  }();
  (void)registered;
  static Discovery discovery;
  // The registry's own ping thread lives as long as the process: made first.
  CVkDBHarnwell* registry = CVkDBHarnwell::GetInstance();
  const int threadsBefore = ThreadCount();
  vkfuzz::Input in(data, size);
  auto processor = std::make_shared<VkDiscovery::CVkP2AnnounceProcessor>(
      [](const std::string&, int32_t) -> std::unique_ptr<VkCommunication::CVkCommunication> {
        return std::make_unique<ClosedTransport>();
      });
  discovery.SetAnnounceSink(processor);
  // Each datagram: the sender's last address byte, a 16-bit length, the bytes.
  // Senders share 10.0.0.x so pair members meet.
  while (in.Size() > 0) {
    const uint8_t host = in.Byte();
    const size_t length = in.Word();
    const std::string_view bytes = in.Take(length);
    sockaddr_in sender{};
    sender.sin_family = AF_INET;
    sender.sin_addr.s_addr = htonl((10u << 24) | host);
    discovery.ProcessDiscoveryMessage(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int>(bytes.size()),
                                      sender);
  }
  discovery.SetAnnounceSink(nullptr);
  processor->ClearPendingPairs();
  for (const CVkDevicePtr& device : registry->GetDeviceList()) registry->RemoveDevice(device);
  mainFrame.PumpAll();
  // Not bounded: a thread that never ends is a hang, which -timeout reports.
  while (ThreadCount() > threadsBefore) std::this_thread::sleep_for(std::chrono::microseconds(100));
  return 0;
}
