// Devices.xml: any file read into devices, written, read and written again
// to the same text.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "vorlign/registry/VkDBDeviceLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vkfuzz::Init();
  CVkDeviceList devices;
  {
    CVkDBDeviceLoader loader;
    loader.LoadDevices(vkfuzz::WriteScratch("Devices.xml", data, size), devices);
  }
  std::string first;
  {
    CVkDBDeviceLoader loader;
    first = loader.SaveDevicesToString(devices);
  }
  if (first.empty()) __builtin_trap();
  CVkDeviceList again;
  {
    CVkDBDeviceLoader loader;
    const auto path = vkfuzz::WriteScratch("Again.xml", reinterpret_cast<const uint8_t*>(first.data()), first.size());
    if (!loader.LoadDevices(path, again)) __builtin_trap();
  }
  CVkDBDeviceLoader loader;
  if (loader.SaveDevicesToString(again) != first) __builtin_trap();
  return 0;
}
