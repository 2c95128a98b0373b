// The audio matrix configuration over any record: the first byte picks the
// matrix and the port id, the rest is laid over the record's start (system
// count, system 0 with its address, port entries and name tables) and over
// the end of the record; every lookup runs with the address of system 0.
// Reaches: COrvikMatrixCfgData::InitOrvikMatrixConfigData COrvikMatrixCfgData::MatchingSystems
// Reaches: COrvikMatrixCfgData::GetOrvikMatrixConfigurationPtr COrvikMatrixCfgData::GetOrvikConfigurationDataPtr
// Reaches: COrvikMatrixCfgData::GetMuxDemuxNamesArray COrvikMatrixCfgData::SetMuxDemuxNamesArray
// Reaches: COrvikMatrixCfgData::VideoNamesStringToArray
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "corvane/model/OrvikMatrixCfgData.h"
#include "platform/Net.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vkfuzz::Input in(data, size);
  const uint8_t pick = in.Byte();
  const int matrix = pick & 3;
  const uint16_t port = static_cast<uint16_t>(pick >> 2);
  static auto holder = std::make_unique<COrvikMatrixCfgData>();
  holder->InitOrvikMatrixConfigData();
  uint8_t* record = holder->GetBulkSystemOrvikMatrixConfigDataPtr()->bytes;
  constexpr size_t kSize = sizeof(p2_com_present_bulk_system_orvik_matrix_configuration);
  const size_t head = std::min(in.Size(), kSize);
  std::memcpy(record, in.Data(), head);
  // What is left past the head goes to the record's last bytes.
  const size_t tail = std::min(in.Size() - head, kSize);
  std::memcpy(record + kSize - tail, in.Data() + head, tail);
  const std::string ip =
      platform::net::AddressTextAt(record + COrvikMatrixCfgData::kSystemBase + COrvikMatrixCfgData::kSystemIP);
  unsigned sink = 0;
  if (auto* m = holder->GetOrvikMatrixConfigurationPtr(ip, matrix)) sink += m->bytes[0];
  if (auto* e = holder->GetOrvikConfigurationDataPtr(ip, matrix, port)) sink += e->bytes[14];
  std::vector<std::string> names;
  holder->GetMuxDemuxNamesArray(ip, matrix, port, names);
  for (const std::string& n : names) sink += static_cast<unsigned>(n.size());
  holder->SetMuxDemuxNamesArray(ip, matrix, port, names);
  holder->GetMuxDemuxNamesArray(ip, matrix, port, names);
  return static_cast<int>(sink & 0);
}
