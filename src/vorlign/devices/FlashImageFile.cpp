/*
 * Reads firmware image files and tells whether one is whole. The quick path parses the header
 * alone; the full check goes on to compare the file size and the CRC-32 with what that header
 * says. Both use the same parser, which rejects a wrong magic before it touches the caller's
 * record. Failures come back as result codes, which a separate function turns into message text.
 */
#include "vorlign/devices/FlashImageFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <new>
#include <vector>

#include "platform/ByteOrder.h"
#include "vorlign/core/KovaCrc32.h"

namespace VkFlashImage {
namespace {

constexpr char kMagic[] = "REVIVIR";
constexpr size_t kBlock = 64 * 1024;

bool IsBremtBoard(uint32_t boardType) { return boardType == 49 || boardType == 50 || boardType == 52; }

// Reads up to size bytes; returns the count read.
size_t ReadSome(std::ifstream& file, uint8_t* data, size_t size) {
  file.read(reinterpret_cast<char*>(data), static_cast<std::streamsize>(size));
  return static_cast<size_t>(file.gcount());
}

}  // namespace

std::string FormatVersion(uint32_t boardType, uint16_t v1, uint16_t v2, uint16_t v3, uint16_t v4) {
  char text[64];
  if (IsBremtBoard(boardType) || v4 != 0)
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", v1, v2, v3, v4);
  else if (v3 != 0)
    std::snprintf(text, sizeof text, "%d.%d.%d", v1, v2, v3);
  else
    std::snprintf(text, sizeof text, "%d.%d", v1, v2);
  return text;
}

bool ParseHeader(const uint8_t* h, FLASH_IMAGE_INFO& info) {
  // The magic is the text up to the first NUL, so "REVIVIR" must end there.
  if (std::memcmp(h, kMagic, sizeof kMagic) != 0) return false;
  const platform::PayloadReader r(h, kHeaderSize);
  info.boardType = r.BE32(8);
  info.imageType = r.BE32(12);
  info.year = r.BE16(16);
  info.month = r.BE16(18);
  info.day = r.BE16(20);
  info.hour = r.BE16(22);
  info.minute = r.BE16(24);
  // The length follows five 16-bit words that start at 16, so it lies at 26, off a 4-byte
  // boundary; fields are read by offset, not through a struct laid over the bytes.
  info.imageLength = r.BE32(26);
  info.crc32 = r.BE32(30);
  info.version = FormatVersion(info.boardType, r.BE16(290), r.BE16(292), r.BE16(294), r.BE16(296));
  return true;
}

bool ReadHeader(const std::string& path, FLASH_IMAGE_INFO& info) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  uint8_t header[kHeaderSize] = {};
  if (ReadSome(file, header, kHeaderSize) != kHeaderSize) return false;
  return ParseHeader(header, info);
}

Result ReadFile(const std::string& path, FLASH_IMAGE_INFO& info, int* errorCode) {
  // Cleared so that a code left by an earlier call is not reported for this open.
  errno = 0;
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    if (errorCode) *errorCode = errno;
    return Result::OpenFailed;
  }
  std::vector<uint8_t> header;
  std::vector<uint8_t> block;
  try {
    header.assign(kHeaderSize, 0);
    block.resize(kBlock);
  } catch (const std::bad_alloc&) {
    return Result::NoMemory;
  }
  // The count is not checked here: the buffer was zeroed, and a file shorter than a header cannot
  // pass the size comparison below.
  ReadSome(file, header.data(), kHeaderSize);
  if (!ParseHeader(header.data(), info)) return Result::BadMagic;

  // A short header read leaves the stream in a failed state, in which the seek to the end would
  // not work.
  file.clear();
  file.seekg(0, std::ios::end);
  const auto end = file.tellg();
  if (end < 0) return Result::BadSize;
  // The sum is made in 64 bits, as a length near the 32-bit limit would wrap when the header size
  // is added.
  if (static_cast<uint64_t>(end) != uint64_t{info.imageLength} + kHeaderSize) return Result::BadSize;

  file.seekg(static_cast<std::streamoff>(kHeaderSize));
  CKovaCrc32 crc;
  crc.Reset();
  uint32_t value = 0;  // the CRC-32 of no bytes
  uint64_t left = info.imageLength;
  while (left > 0) {
    // An image of 150000 bytes is read as 65536, 65536 and 18928.
    const size_t want = left < kBlock ? static_cast<size_t>(left) : kBlock;
    const size_t got = ReadSome(file, block.data(), want);
    if (got == 0) return Result::BadSize;  // shrank while read
    value = crc.Update(block.data(), got);
    left -= got;
  }
  return value == info.crc32 ? Result::Ok : Result::BadCrc;
}

std::string MainFrameMessage(Result result, const std::string& path, int errorCode) {
  switch (result) {
    case Result::Ok:
      return {};
    case Result::OpenFailed: {
      std::string text =
          "Unable to open file " + path + ", error = " + std::to_string(static_cast<unsigned>(errorCode));
      // Only this message carries the error code, and only this one ends in a line feed.
      return text + "\n";
    }
    case Result::NoMemory:
      return "Error during memory allocation.";
    case Result::BadMagic:
      return "Invalid KOVA flash image file.";
    case Result::BadSize:
      return "Incorrect file size.";
    case Result::BadCrc:
      return "Incorrect file CRC.";
  }
  return {};
}

}  // namespace VkFlashImage
