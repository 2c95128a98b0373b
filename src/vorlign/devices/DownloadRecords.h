#pragma once
// Firmware image header and the download history records kept in
// "DownloadStatusRecord.ini".
#include <cstdint>
#include <string>
#include <vector>

// The parsed 1024-byte header of a firmware image. The device model calls
// boardType the image type and imageType the second header word.
struct FLASH_IMAGE_INFO {
  uint32_t boardType = 0;
  uint32_t imageType = 0;
  uint16_t year = 0;
  uint16_t month = 0;
  uint16_t day = 0;
  uint16_t hour = 0;
  uint16_t minute = 0;
  uint32_t crc32 = 0;
  uint32_t imageLength = 0;
  std::string version;
};

// One recorded download of a pair member (isActive 1: the active member).
struct DOWNLOAD_STATUS_INFO {
  int32_t imageType = 0;  // the second header word
  std::string version;
  std::string path;
  std::string date;
  int32_t isActive = 1;
};

// The last recorded update of one image type.
struct LAST_UPDATE_STATUS_INFO {
  int32_t imageType = 0;  // the second header word
  std::string version;
  std::string path;
  std::string date;
};

using DownloadStatusArray = std::vector<DOWNLOAD_STATUS_INFO>;
using LastUpdateStatusArray = std::vector<LAST_UPDATE_STATUS_INFO>;
