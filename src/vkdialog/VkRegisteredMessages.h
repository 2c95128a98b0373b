#pragma once
// Registered window messages of the library's controls and dialogs. Each
// copy registers its name at load time; the message layer gives one number per
// name in the whole process, so every copy holds the same number.
#include <cstdint>

#include "platform/Messages.h"

inline constexpr const char kCellTypeButtonPressedName[] =
    "UWM_KOVA_CELLTYPE_BUTTON_PRESSED-{C97CBB04-FF48-41ef-BF45-03DC37EF076E}";
inline constexpr const char kPanelButtonPressName[] = "UWM_PANEL_BUTTON_PRESS-{93C30911-D020-4FDF-8E61-A6A64C0725E6}";
inline constexpr const char kUpdateViewDataName[] = "UWM_KOVA_UPDATE_VIEW_DATA-{D7BC8FFD-F7EF-4592-A96F-1228602FF772}";

// Posted by a grid to its parent when a button cell is clicked: wParam the
// column, lParam the row.
inline const uint32_t UWM_KOVA_CELLTYPE_BUTTON_PRESSED = platform::RegisterWindowMessage(kCellTypeButtonPressedName);
// Sent by the panel display to its parent when a key of the panel is clicked:
// wParam 0, lParam the key's index.
inline const uint32_t UWM_PANEL_BUTTON_PRESS = platform::RegisterWindowMessage(kPanelButtonPressName);
// Handled by the category editors; nothing sends it.
inline const uint32_t UWM_KOVA_UPDATE_VIEW_DATA = platform::RegisterWindowMessage(kUpdateViewDataName);
