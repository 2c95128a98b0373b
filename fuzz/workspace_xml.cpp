// WorkSpace.xml: any file read into the settings, written back, and read again
// until the file stays the same.
// Reaches: CVkWorkSpace::LoadWorkSpace CVkWorkSpace::ReadWorkSpaceFile CVkWorkSpace::ReadElement
// Reaches: CVkWorkSpace::SaveWorkSpace
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "FuzzSupport.h"
#include "vorlign/core/VkWorkSpace.h"

namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vkfuzz::Init();
  // A workspace holding text or a comment beside its elements is refused by
  // the reader's own throw (reported, and the defaults kept).
  vkfuzz::ExpectRejection("CVkWorkSpace::LoadWorkSpace()", "a child of workspace is no element");
  CVkWorkSpace* ws = CVkWorkSpace::GetInstance();
  const std::filesystem::path file = ws->GetWorkSpacePath();
  std::filesystem::create_directories(file.parent_path());
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  if (ws->LoadWorkSpace() != S_OK) return 0;
  if (ws->SaveWorkSpace() != S_OK) __builtin_trap();
  // A parameter package size of 0 or less reads as 20: while the workspace
  // holds its first 0 (no input named a size yet), the first save writes 0
  // and the next ones 20, so the file settles one round later.
  if (ws->LoadWorkSpace() != S_OK || ws->SaveWorkSpace() != S_OK) __builtin_trap();
  const std::string first = ReadFile(file);
  if (ws->LoadWorkSpace() != S_OK || ws->SaveWorkSpace() != S_OK) __builtin_trap();
  if (ReadFile(file) != first) __builtin_trap();
  return 0;
}
