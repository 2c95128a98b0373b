#pragma once
// What the settings workers post to the save/restore dialog's window.
#include <cstdint>

namespace vkmsg {

inline constexpr uint32_t UM_SETTING_PROGRESS = 0x3439;      // wParam: the progress bar position
inline constexpr uint32_t UM_SETTING_FETCH_FAILED = 0x343A;  // a save stopped after failed reads
inline constexpr uint32_t WM_CLOSE = 0x0010;                 // the worker is done: close

}  // namespace vkmsg
