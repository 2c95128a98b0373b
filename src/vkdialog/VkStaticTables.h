#pragma once
// Colours, texts and tables the library's dialogs share: the audio-router
// board types, the port areas of the frame-controller module's rear panel and
// the rail names of its status grid.
#include <array>
#include <cstdint>

#include "vkdialog/ColorConvert.h"

namespace VkControl {

// Shared brushes' colours.
inline constexpr COLORREF kBrushWhite = 0xFFFFFF;
inline constexpr COLORREF kBrushLightGrey = 0xE6E6E6;
inline constexpr COLORREF kBrushRed = 0x0000FF;
inline constexpr COLORREF kBrushYellow = 0x00FFFF;
inline constexpr COLORREF kBrushGreen = 0x00FF00;
inline constexpr COLORREF kBrushPanelGrey = 0xEDEDED;

// Constant texts.
inline constexpr const char kTextError[] = "Error";
inline constexpr const char kTextLow[] = "Low";
inline constexpr const char kTextHigh[] = "High";
inline constexpr const char kTextNotAvailable[] = "=N/A";
inline constexpr const char kTextSingle[] = "Single";
inline constexpr const char kTextActive[] = "Active";
inline constexpr const char kTextStandby[] = "Standby";

struct AudioBoardType {
  int32_t type;
  uint16_t inputs;
  uint16_t outputs;
  const char* name;
};

inline constexpr std::array<AudioBoardType, 23> kAudioBoardTypes = {{
    {28, 128, 0, "Orvik AES Input Board"},
    {29, 0, 128, "Orvik AES Output Board"},
    {30, 128, 0, "Orvik Analog Input Board"},
    {31, 0, 128, "Orvik Analog Output Board"},
    {32, 64, 0, "Orvik Time Code Input Board"},
    {33, 0, 64, "Orvik Time Code Output Board"},
    {37, 128, 0, "Orvik MADI Input Board"},
    {38, 0, 128, "Orvik MADI Output Board"},
    {39, 64, 64, "Orvik MADI I/O Board"},
    {40, 64, 64, "Orvik AES I/O Board"},
    {41, 64, 64, "Orvik Analog I/O Board"},
    {42, 64, 64, "Orvik Analog In - AES Out Board"},
    {43, 64, 64, "Orvik AES In - Analog Out Board"},
    {44, 128, 0, "Orvik Analog In - AES In Board"},
    {45, 0, 128, "Orvik Analog Out - AES Out Board"},
    {47, 128, 0, "128 Ch. Deembedder"},
    {48, 0, 128, "128 Ch. Embedder"},
    {59, 256, 0, "256 Ch. Deembedder"},
    {60, 0, 256, "256 Ch. Embedder"},
    {63, 128, 0, "128 Ch. Deembedder II"},
    {64, 0, 128, "128 Ch. Embedder II"},
    {65, 256, 0, "256 Ch. Deembedder II"},
    {66, 0, 256, "256 Ch. Embedder II"},
}};

// The drop-list index of a board type: its row + 1, 0 for a type not in the table.
int AudioBoardDropListIndex(int32_t type);

struct PortRect {
  int left, top, right, bottom;
};

// 72 rectangles: area 2p (upper) and 2p + 1 (lower) of port p have the
// rectangles 3a to 3a + 2.
inline constexpr int kPortCount = 12;
inline constexpr std::array<int, kPortCount> kPortLeft = {181, 227, 272, 318, 362, 409, 621, 667, 712, 758, 803, 849};
std::array<PortRect, 72> BuildPortAreaRects();
extern const std::array<PortRect, 72> kPortAreaRects;

// Column headings of the rails grid: standard and enhanced module.
inline constexpr std::array<const char*, 6> kRailNamesStandard = {"VIO1", "VIO2", "1.2V", "2.5V", "3.3V", "24V"};
inline constexpr std::array<const char*, 5> kRailNamesEnhanced = {"1.0V", "2.5V", "3.3V", "SERDES 1.0V", "SERDES 1.2V"};

}  // namespace VkControl
