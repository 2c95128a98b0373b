// The packed description archive: any bytes as the archive, a member name
// from the input's head looked up and extracted.
// Reaches: CVkZip::GetRealPathName ReadCurrentMember ReadOpenedMember
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "vorlign/core/VkZip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vkfuzz::Init();
  vkfuzz::Input in(data, size);
  // Head: a length byte and the member name.
  const std::string member(in.Take(in.Byte()));
  const auto archive = vkfuzz::WriteScratch("BDXFiles.z__", in.Data(), in.Size());
  const std::filesystem::path temp = vkfuzz::Home::Root() / "scratch" / "extracted";
  std::filesystem::create_directories(temp);
  {
    VkZIP::CVkZip zip(archive, temp);
    (void)zip.GetRealPathName(member);
    (void)zip.GetRealPathName("SystemController_1.0.0.xml");
  }
  // The extracted files go with the object.
  std::error_code ec;
  if (!std::filesystem::is_empty(temp, ec) && !ec) __builtin_trap();
  return 0;
}
