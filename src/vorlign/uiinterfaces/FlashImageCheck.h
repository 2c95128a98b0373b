#pragma once
// The main frame's firmware image check for every caller (the Update Firmware
// command, the revert dialogs): reads and checks the file and tells the user
// what is wrong in one message box.
#include <string>

#include "vorlign/devices/DownloadRecords.h"

// True for a complete, undamaged image; info is filled once the magic matched.
bool ReadFlashImageInfo(const std::string& path, FLASH_IMAGE_INFO& info);
