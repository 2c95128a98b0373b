#include "vorlign/uiinterfaces/MainFrameOperations.h"

#include <atomic>

#include "vorlign/core/UiServices.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/FlashImageFile.h"

namespace {

HeadlessMainFrameOperations g_headless;
std::atomic<IMainFrameOperations*> g_operations{nullptr};

}  // namespace

IMainFrameOperations& MainFrameOperations() {
  IMainFrameOperations* o = g_operations.load();
  return o ? *o : g_headless;
}

void SetMainFrameOperations(IMainFrameOperations* operations) { g_operations = operations; }

bool IMainFrameOperations::ReadFlashImageInfo(const std::string& path, FLASH_IMAGE_INFO& info) {
  int error = 0;
  const auto result = VkFlashImage::ReadFile(path, info, &error);
  if (result == VkFlashImage::Result::Ok) return true;
  UiServices().MessageBox(VkFlashImage::MainFrameMessage(result, path, error),
                          CVkWorkSpace::GetInstance()->GetProgramName(), MB_OK);
  return false;
}
