// Firmware image files offered to a USB Bremt box: the header, the size and
// CRC checks and the texts of the confirmation.
// Reaches: CVkUSBBremtUIInterface::CheckFlashImageFile VkFlashImage::ReadFile ParseHeader GetImageTypeName
#include <cstdint>

#include "FuzzP2Protocol.h"
#include "FuzzSupport.h"
#include "vorlign/uiinterfaces/VkDorrinUIInterface.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vkfuzz::Init();
  vkfuzz::DroppingMainFrame();
  static CVkDorrinUIInterface ui;
  const auto path = vkfuzz::WriteScratch("image.kbn", data, size);
  FlashImageCheck check;
  ui.CheckFlashImageFile(path.string(), check, nullptr);
  return 0;
}
