// Devices.xml: any file read into devices, written, read and written again
// to the same text. A matrix frame whose file held two frame-controller pairs
// keeps only the first when written, and the next load may drop the frame
// on its card counts: such files settle one round later.
// Reaches: CVkDBDeviceLoader::LoadDevices CVkDBDeviceLoader::LoadDorrin CVkDBDeviceLoader::ReadFrameRecord
// Reaches: CVkDBDeviceLoader::LoadPanel CVkDBDeviceLoader::LoadHADorrin CVkDBDeviceLoader::LoadHAPalvey
// Reaches: CVkDBDeviceLoader::LoadHASysCtrl CVkDBDeviceLoader::ReadMatrixFrameRecord
// Reaches: CVkDBDeviceLoader::ReadOrvikMatrixRecord CVkDBDeviceLoader::ReadOrvikSAMatrixRecord
// Reaches: CVkDBDeviceLoader::ReadSSSCRecord CVkDBDeviceLoader::LoadDrelm CVkDBDeviceLoader::LoadCommonFields
// Reaches: CVkDBDeviceLoader::SaveDevicesToString CVkDBDeviceLoader::BuildDocument
// Reaches: CVkDBDeviceLoader::WriteFrameRecord CVkDBDeviceLoader::WriteMatrixFrameRecord
// Reaches: CVkDBDeviceLoader::WriteOrvikMatrixRecord CVkDBDeviceLoader::WriteSSSCRecord
// Reaches: CVkDBDeviceLoader::SaveHASysCtrl
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "vorlign/registry/VkDBDeviceLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vkfuzz::Init();
  // A well-formed file whose root is not the device list is refused by the
  // loader's own throw (reported, and nothing loaded).
  vkfuzz::ExpectRejection("CVkDBDeviceLoader::LoadDevices()", "no devicelist element");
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
  std::string second;
  {
    CVkDBDeviceLoader loader;
    second = loader.SaveDevicesToString(again);
  }
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  if (input.find("MatrixFrame") == std::string_view::npos) {
    if (second != first) __builtin_trap();
    return 0;
  }
  CVkDeviceList third;
  {
    CVkDBDeviceLoader loader;
    const auto path = vkfuzz::WriteScratch("Third.xml", reinterpret_cast<const uint8_t*>(second.data()), second.size());
    if (!loader.LoadDevices(path, third)) __builtin_trap();
  }
  CVkDBDeviceLoader loader;
  if (loader.SaveDevicesToString(third) != second) __builtin_trap();
  return 0;
}
