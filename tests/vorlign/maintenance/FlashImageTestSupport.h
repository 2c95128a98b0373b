#pragma once
// Firmware image files for the download tests, written byte by byte from the
// header layout (big-endian words, the body's CRC-32 from zlib), and a device
// with a fixed description and version.
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "vorlign/devices/DownloadRecords.h"
#include "vorlign/devices/VkDevice.h"

namespace flashtest {

struct ImageLayout {
  uint32_t board = 3;
  uint32_t type = 5;
  uint16_t date[5] = {2024, 3, 15, 10, 45};  // year, month, day, hour, minute
  uint16_t version[4] = {2, 10, 0, 0};
  std::vector<uint8_t> body;
};

inline void PutBE(std::vector<uint8_t>& b, size_t at, uint64_t v, int width) {
  for (int i = 0; i < width; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * (width - 1 - i)));
}

// A body whose bytes tell their own position.
inline std::vector<uint8_t> Body(size_t n) {
  std::vector<uint8_t> b(n);
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>((i * 7 + i / 256) & 0xFF);
  return b;
}

inline uint32_t Crc(const std::vector<uint8_t>& body) {
  return static_cast<uint32_t>(crc32(0L, body.data(), static_cast<uInt>(body.size())));
}

inline std::vector<uint8_t> FileBytes(const ImageLayout& im) {
  std::vector<uint8_t> b(1024, 0);
  const char magic[8] = {'R', 'E', 'V', 'I', 'V', 'I', 'R', '\0'};
  for (int i = 0; i < 8; ++i) b[i] = static_cast<uint8_t>(magic[i]);
  PutBE(b, 8, im.board, 4);
  PutBE(b, 12, im.type, 4);
  for (int i = 0; i < 5; ++i) PutBE(b, 16 + 2 * i, im.date[i], 2);
  PutBE(b, 26, im.body.size(), 4);
  PutBE(b, 30, Crc(im.body), 4);
  for (int i = 0; i < 4; ++i) PutBE(b, 290 + 2 * i, im.version[i], 2);
  b.insert(b.end(), im.body.begin(), im.body.end());
  return b;
}

inline void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The header record as the image check fills it, for tests that skip it.
inline FLASH_IMAGE_INFO Info(const ImageLayout& im, const std::string& version = "2.10") {
  FLASH_IMAGE_INFO info;
  info.boardType = im.board;
  info.imageType = im.type;
  info.year = im.date[0];
  info.month = im.date[1];
  info.day = im.date[2];
  info.hour = im.date[3];
  info.minute = im.date[4];
  info.crc32 = Crc(im.body);
  info.imageLength = static_cast<uint32_t>(im.body.size());
  info.version = version;
  return info;
}

// An active device with a fixed description and version (of every kind).
class VersionedDevice : public CVkDevice {
 public:
  VersionedDevice(std::string description, std::string version, std::string ip)
      : description_(std::move(description)), version_(std::move(version)) {
    SetIPAddress(ip);
    SetActive(true);
  }
  std::string GetDescriptionInfo() const override { return description_; }
  bool GetVersionInfo(std::string& text, int) const override {
    text = version_;
    return true;
  }

 private:
  std::string description_, version_;
};

}  // namespace flashtest
