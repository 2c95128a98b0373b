// Wen replies as they arrive over TCP: the input is cut into receives of the
// sizes its bytes give, fed through the line ring, and every line is read and
// handed to the protocol as a reply.
#include <cstdint>
#include <cstring>
#include <memory>

#include "FuzzSupport.h"
#include "vorlign/communication/VkProtocolWen.h"
#include "vorlign/communication/VkWenLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vkfuzz::Init();
  auto protocol = std::make_unique<VkProtocol::CVkProtocolWen>();
  auto ring = std::make_unique<VkProtocol::CVkWenLineRing>();
  vkfuzz::Input in(data, size);
  while (in.Size() > 0) {
    // A receive: one length byte (scaled, so a few bytes can fill the ring),
    // then that many bytes.
    const size_t wanted = static_cast<size_t>(in.Byte()) * 67;
    const int32_t free = ring->FreeLength();
    const std::string_view chunk = in.Take(wanted < static_cast<size_t>(free) ? wanted : static_cast<size_t>(free));
    std::memcpy(ring->FreeStart(), chunk.data(), chunk.size());
    ring->Commit(static_cast<int32_t>(chunk.size()));
    size_t length = 0;
    while (std::unique_ptr<char[]> line = ring->ReadLine(&length)) {
      if (std::strlen(line.get()) > length) __builtin_trap();
      VkProtocol::WenReply reply;
      VkProtocol::ParseWenReply(std::string_view(line.get(), length), reply);
      protocol->HandleLine(line.get());
    }
    (void)ring->TakeOverflow();
  }
  return 0;
}
