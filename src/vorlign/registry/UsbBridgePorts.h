#pragma once
// The attached USB bridges without remembering them: a look that must not
// hide a change from CVkDBHarnwell::GetChangedUSBXPressPorts.
#include <cstdint>
#include <vector>

void ListUSBXPressPorts(std::vector<uint32_t>& ports);
