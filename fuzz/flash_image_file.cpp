// Firmware image files: the header reader and the whole check (magic, size,
// CRC of the image).
// Reaches: VkFlashImage::ReadHeader ParseHeader VkFlashImage::ReadFile FormatVersion VkFlashImage::MainFrameMessage
#include <cstdint>

#include "FuzzSupport.h"
#include "vorlign/devices/FlashImageFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto path = vkfuzz::WriteScratch("image.kbn", data, size);
  FLASH_IMAGE_INFO info;
  VkFlashImage::ReadHeader(path.string(), info);
  int error = 0;
  const auto result = VkFlashImage::ReadFile(path.string(), info, &error);
  (void)VkFlashImage::MainFrameMessage(result, path.string(), error);
  return 0;
}
