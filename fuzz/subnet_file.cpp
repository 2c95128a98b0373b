// Subnet.xml: read any file, write what was read, and read that back to the
// same values. Text the writer must make safe (bytes that are not UTF-8,
// characters XML forbids) comes back as written, not as read: from then on
// a save and a read change nothing.
// Reaches: CVkSubnetLoader::LoadSubnet CVkSubnetLoader::SaveSubnet CVkSubnetLoader::FormatSubnet
#include <algorithm>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "platform/XmlText.h"
#include "vorlign/communication/VkSubnetLoader.h"

namespace {

struct Read {
  std::string local;
  NetworkCfg::SubnetMap subnets;
  bool multicast = false;
  bool operator==(const Read&) const = default;
};

bool Writable(const Read& read) {
  const auto kept = [](const std::string& text) { return platform::xml::SafeOutput(text) == text; };
  return kept(read.local) &&
         std::all_of(read.subnets.begin(), read.subnets.end(), [&](const auto& entry) { return kept(entry.first); });
}

// Writes `read` to a scratch file and reads it back; a file just written
// must always read.
Read SaveAndReread(const Read& read) {
  const auto saved = vkfuzz::Home::Root() / "scratch" / "Subnet-saved.xml";
  if (!NetworkCfg::CVkSubnetLoader().SaveSubnet(saved, read.local, read.subnets, read.multicast)) __builtin_trap();
  Read again;
  if (!NetworkCfg::CVkSubnetLoader().LoadSubnet(saved, again.local, again.subnets, again.multicast)) __builtin_trap();
  return again;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vkfuzz::Init();
  const auto path = vkfuzz::WriteScratch("Subnet.xml", data, size);
  Read first;
  if (!NetworkCfg::CVkSubnetLoader().LoadSubnet(path, first.local, first.subnets, first.multicast)) return 0;
  const Read second = SaveAndReread(first);
  if (Writable(first) && second != first) __builtin_trap();
  if (SaveAndReread(second) != second) __builtin_trap();
  return 0;
}
