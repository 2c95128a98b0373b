#pragma once
// Firmware image files (.kbn): a 1024-byte big-endian header, then the image.
// One reader for the main frame's check, the firmware file dialog and the
// converter boxes; it shows nothing, the callers word their own messages.
#include <cstdint>
#include <string>

#include "vorlign/devices/DownloadRecords.h"

namespace VkFlashImage {

constexpr size_t kHeaderSize = 1024;

enum class Result {
  Ok,
  OpenFailed,  // errorCode holds errno
  NoMemory,
  BadMagic,
  BadSize,
  BadCrc,
};

// The version text of the four version numbers for a board type.
std::string FormatVersion(uint32_t boardType, uint16_t v1, uint16_t v2, uint16_t v3, uint16_t v4);

// Fills info from a whole header when its magic matches; false (info
// unchanged) otherwise.
bool ParseHeader(const uint8_t* header, FLASH_IMAGE_INFO& info);

// Reads and parses the first 1024 bytes; false when the file does not open,
// is shorter than a header or the magic does not match.
bool ReadHeader(const std::string& path, FLASH_IMAGE_INFO& info);

// The whole check: magic, size (header length + image length) and the CRC-32
// of the image, read in blocks. info is filled once the magic matched.
Result ReadFile(const std::string& path, FLASH_IMAGE_INFO& info, int* errorCode = nullptr);

// The main frame's message for a failed check ("" for Ok).
std::string MainFrameMessage(Result result, const std::string& path, int errorCode);

}  // namespace VkFlashImage
