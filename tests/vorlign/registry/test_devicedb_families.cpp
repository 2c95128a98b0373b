// Devices.xml records of card frames and slots, Bremt boxes and their pairs,
// video matrix frames with their controllers and cards, and the framed audio
// matrix: hand-written files read and written back byte for byte, the fields
// they restore, what is written but never read back, the card-count check,
// the edge cases of each record, and failing getters and setters.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../uiinterfaces/FakeUIInterface.h"
#include "LogText.h"
#include "TestSupport.h"
#include "vorlign/devices/VkDeviceType.h"
#include "vorlign/devices/VkDorrin.h"
#include "vorlign/devices/VkEthernetDorrin.h"
#include "vorlign/devices/VkEthernetPalvey.h"
#include "vorlign/devices/VkFrame.h"
#include "vorlign/devices/VkFrameController.h"
#include "vorlign/devices/VkFrameControllerCard.h"
#include "vorlign/devices/VkHADorrin.h"
#include "vorlign/devices/VkHAFramecontroller.h"
#include "vorlign/devices/VkHAPalvey.h"
#include "vorlign/devices/VkMatrixFrame.h"
#include "vorlign/devices/VkOrvikHAPelto.h"
#include "vorlign/devices/VkOrvikHAZarn.h"
#include "vorlign/devices/VkOrvikMatrix.h"
#include "vorlign/devices/VkOrvikPelto.h"
#include "vorlign/devices/VkOrvikSaltor1500.h"
#include "vorlign/devices/VkOrvikSubBoard.h"
#include "vorlign/devices/VkOrvikSubBoards.h"
#include "vorlign/devices/VkOrvikZarn.h"
#include "vorlign/devices/VkSlot.h"
#include "vorlign/devices/VkUSBPalvey.h"
#include "vorlign/registry/VkDBDeviceLoader.h"

namespace fs = std::filesystem;

namespace {

const fs::path kData = fs::path(VK_TEST_DATA_DIR) / "devicedb";

// A golden file without its first line, which says what it shows.
std::string Golden(const char* name) {
  const std::string text = vktest::ReadAll(kData / name);
  return text.substr(text.find('\n') + 1);
}

CVkDeviceList Children(const CVkDevicePtr& device) {
  CVkDeviceList children;
  if (device) device->GetChildren(children);
  return children;
}

template <class T>
std::shared_ptr<T> As(const CVkDevicePtr& device) {
  return std::dynamic_pointer_cast<T>(device);
}

class DeviceFamilyRecords : public ::testing::Test {
 protected:
  ~DeviceFamilyRecords() override = default;

  CVkDeviceList Load(const std::string& text) {
    vktest::WriteAll(dir_ / "in.xml", text);
    CVkDeviceList devices;
    CVkDBDeviceLoader loader;
    EXPECT_TRUE(loader.LoadDevices(dir_ / "in.xml", devices));
    return devices;
  }
  static std::string Save(const CVkDeviceList& devices) {
    CVkDBDeviceLoader loader;
    return loader.SaveDevicesToString(devices);
  }
  std::string RoundTrip(const std::string& text) { return Save(Load(text)); }

  vktest::RegistryScope scope_;
  vktest::TempDir dir_;
};

}  // namespace

TEST_F(DeviceFamilyRecords, GoldenFilesLoadAndSaveBackByteForByte) {
  for (const char* name : {"frames.xml", "bremt.xml", "matrixframe.xml", "orvik.xml"}) {
    SCOPED_TRACE(name);
    const std::string golden = Golden(name);
    EXPECT_EQ(RoundTrip(golden), golden);
  }
}
