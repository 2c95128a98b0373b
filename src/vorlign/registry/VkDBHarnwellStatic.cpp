// The registry's static services: the USB bridge ports and the description
// texts of device types, entity classes, models and I/O boards.
#include <algorithm>
#include <mutex>

#include "platform/Ansi.h"
#include "platform/Text.h"
#include "platform/usb/UsbDevices.h"
#include "vorlign/core/DeviceDescriptions.h"
#include "vorlign/core/DeviceVocabulary.h"
#include "vorlign/core/ProcessGlobals.h"
#include "vorlign/core/VkException.h"
#include "vorlign/registry/UsbBridgePorts.h"
#include "vorlign/registry/VkDBHarnwell.h"

namespace {

// Guards KnownUSBXPressPorts from an enumeration to the list's replacement.
std::mutex& UsbPortLock() {
  // A local static is built on first use, and C++ makes that construction thread-safe, so the lock
  // is ready however early a caller needs it.
  static std::mutex lock;
  return lock;
}

// The indices of the attached bridges that report our vendor and product ids,
// in increasing order. A bridge whose ids cannot be read is not listed.
std::vector<uint32_t> EnumerateBridges() {
  std::vector<uint32_t> present;
  platform::usb::IUsbBackend& usb = platform::usb::Backend();
  uint32_t count = 0;
  // A failed count gives an empty list, the same result as no attached bridge.
  if (usb.GetNumDevices(count) != platform::usb::kSuccess) return present;
  for (uint32_t index = 0; index < count; ++index) {
    std::string vendor, product;
    // Skipping a device does not renumber the others, because the loop index itself is stored.
    // With three devices of which the middle one does not match, the result is 0 and 2.
    if (usb.GetProductString(index, platform::usb::kVendorIdOption, vendor) != platform::usb::kSuccess) continue;
    if (usb.GetProductString(index, platform::usb::kProductIdOption, product) != platform::usb::kSuccess) continue;
    if (platform::EqualsNoCase(platform::ansi::ToUtf8(vendor), USBXPressVendorId) &&
        platform::EqualsNoCase(platform::ansi::ToUtf8(product), USBXPressProductId))
      present.push_back(index);
  }
  return present;
}

bool Holds(const std::vector<uint32_t>& list, uint32_t value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

void CVkDBHarnwell::GetAllUSBXPressPorts(std::vector<uint32_t>& ports) {
  VK_TRY
    std::lock_guard<std::mutex> guard(UsbPortLock());
    ports = EnumerateBridges();
    // This list is the baseline that GetChangedUSBXPressPorts compares with, so a full listing
    // also marks the present ports as already reported.
    KnownUSBXPressPorts() = ports;
  VK_CATCH_VOID("CVkDBHarnwell::GetAllUSBXPressPorts()")
}

// Enumerates like GetAllUSBXPressPorts but leaves the known list alone, so a call here does not
// hide a change from the next GetChangedUSBXPressPorts.
void ListUSBXPressPorts(std::vector<uint32_t>& ports) {
  VK_TRY
    std::lock_guard<std::mutex> guard(UsbPortLock());
    ports = EnumerateBridges();
  VK_CATCH_VOID("ListUSBXPressPorts()")
}

// Compares a new enumeration with the known list in both directions, then makes it the known list.
// With 0 and 1 known and 1 and 2 present, removed gets 0, added gets 2, and a second call without
// a change gives two empty lists.
void CVkDBHarnwell::GetChangedUSBXPressPorts(std::vector<uint32_t>& added, std::vector<uint32_t>& removed) {
  VK_TRY
    added.clear();
    removed.clear();
    std::lock_guard<std::mutex> guard(UsbPortLock());
    const std::vector<uint32_t> present = EnumerateBridges();
    // A reference to the shared list, not a copy, which is why the lock must be held until the
    // end.
    std::vector<uint32_t>& known = KnownUSBXPressPorts();
    for (uint32_t port : known)
      if (!Holds(present, port)) removed.push_back(port);
    for (uint32_t port : present)
      if (!Holds(known, port)) added.push_back(port);
    // This must follow both loops: replaced earlier, the list would equal the present one and no
    // difference would be found.
    known = present;
  VK_CATCH_VOID("CVkDBHarnwell::GetChangedUSBXPressPorts()")
}

std::string CVkDBHarnwell::GetEntityTypeDescription(int32_t deviceType) {
  return std::string(EntityTypeDescription(deviceType));
}

std::string CVkDBHarnwell::GetEntityClassDescription(int32_t entityClass) {
  return std::string(EntityClassDescription(entityClass));
}

std::string CVkDBHarnwell::GetEntitySubTypeDescription(int32_t entityClass, int32_t subType) {
  VK_TRY
    return std::string(EntitySubTypeDescription(entityClass, subType));
  VK_CATCH_RETURN("CVkDBHarnwell::GetEntitySubTypeDescription()", std::string())
}

std::string CVkDBHarnwell::GetBoardEntityTypeDescription(int32_t boardType) {
  VK_TRY
    return std::string(BoardEntityTypeDescription(boardType));
  VK_CATCH_RETURN("CVkDBHarnwell::GetBoardEntityTypeDescription()", std::string())
}
