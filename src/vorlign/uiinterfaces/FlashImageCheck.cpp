/*
 * Reads a firmware image into the caller's record and reduces the detailed result to true, or to
 * false after one message box.
 */
#include "vorlign/uiinterfaces/FlashImageCheck.h"

#include "platform/DialogResults.h"
#include "vorlign/core/UiServices.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/FlashImageFile.h"

bool ReadFlashImageInfo(const std::string& path, FLASH_IMAGE_INFO& info) {
  int error = 0;
  const auto result = VkFlashImage::ReadFile(path, info, &error);
  if (result == VkFlashImage::Result::Ok) return true;
  UiServices().MessageBox(VkFlashImage::MainFrameMessage(result, path, error), kProgramTitle, MB_OK);
  return false;
}
