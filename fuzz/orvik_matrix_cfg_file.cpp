// The audio matrix configuration file: any file content. A file of exactly
// one record loads as it is, any other gives the defaults and is never
// written over; a record that loaded and is changed comes back as saved.
// Reaches: COrvikMatrixCfgFile::Load COrvikMatrixCfgFile::Save COrvikMatrixCfgData::SetMuxDemuxNamesArray
// Reaches: COrvikMatrixCfgData::InitOrvikMatrixConfigData
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "corvane/model/OrvikMatrixCfgData.h"
#include "platform/Net.h"
#include "vorlign/core/OrvikMatrixCfgFile.h"

namespace {

using Load = COrvikMatrixCfgFile::LoadResult;
using Save = COrvikMatrixCfgFile::SaveResult;

std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Holds(COrvikMatrixCfgData& config, const void* bytes) {
  return std::memcmp(config.GetBulkSystemOrvikMatrixConfigDataPtr()->bytes, bytes, COrvikMatrixCfgFile::kRecordSize) ==
         0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vkfuzz::Init();
  const auto path = vkfuzz::WriteScratch("AudioMatrixCfg.dat", data, size);
  static auto defaults = std::make_unique<COrvikMatrixCfgData>();
  auto config = std::make_unique<COrvikMatrixCfgData>();
  COrvikMatrixCfgFile file(path);
  const Load loaded = file.Load(*config);
  if (loaded == Load::kMissing) __builtin_trap();
  if ((loaded == Load::kLoaded) != (size == COrvikMatrixCfgFile::kRecordSize)) __builtin_trap();
  if (!Holds(*config, loaded == Load::kLoaded ? data : defaults->GetBulkSystemOrvikMatrixConfigDataPtr()->bytes))
    __builtin_trap();

  // A change through the lookups of system 0, as the pages make one.
  uint8_t* record = config->GetBulkSystemOrvikMatrixConfigDataPtr()->bytes;
  const std::string ip =
      platform::net::AddressTextAt(record + COrvikMatrixCfgData::kSystemBase + COrvikMatrixCfgData::kSystemIP);
  config->SetMuxDemuxNamesArray(ip, size % 4, static_cast<uint16_t>(2 + size % 8), {"FUZZ", "X"});
  const Save saved = file.Save(*config);
  if (loaded != Load::kLoaded) {
    if (saved != Save::kKeptFile) __builtin_trap();
    if (FileText(path) != std::string(reinterpret_cast<const char*>(data), size)) __builtin_trap();
    return 0;
  }
  if (saved != Save::kWritten) __builtin_trap();
  auto again = std::make_unique<COrvikMatrixCfgData>();
  COrvikMatrixCfgFile reread(path);
  if (reread.Load(*again) != Load::kLoaded || !Holds(*again, record)) __builtin_trap();
  return 0;
}
