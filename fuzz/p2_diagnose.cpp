// The network diagnosis's announcement reply: datagrams from the target as
// its discovery hands them over; the device kind, serial and record it keeps
// are read back as the dialog shows them.
// Reaches: CVkDiscoveryP2Diagnose::ProcessDiscoveryMessage CVkDiscoveryP2Diagnose::GetSerial
// Reaches: CVkDiscoveryP2Diagnose::GetResultText CVkDiscoveryP2Diagnose::GetAnnounceData
#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "vorlign/communication/VkDiscoveryP2Diagnose.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vkfuzz::Init();
  // A diagnosis of its own per input: nothing an earlier input left shows.
  VkDiscovery::CVkDiscoveryP2Diagnose diagnose;
  vkfuzz::Input in(data, size);
  diagnose.SetTargetAddress("10.0.0.7");
  sockaddr_in sender{};
  sender.sin_family = AF_INET;
  sender.sin_addr.s_addr = htonl((10u << 24) | 7u);
  // Each datagram: a 16-bit length and its bytes.
  while (in.Size() > 0) {
    const std::string_view bytes = in.Take(in.Word());
    diagnose.ProcessDiscoveryMessage(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int>(bytes.size()),
                                     sender);
  }
  std::string shown = diagnose.GetSerial();
  for (int i = 0; i < VkDiscovery::CVkDiscoveryP2Diagnose::kResultTexts; ++i) shown += diagnose.GetResultText(i);
  const p2_announce_data record = diagnose.GetAnnounceData();
  shown += record.Serial();
  if (shown.size() > (1u << 20)) __builtin_trap();
  return 0;
}
