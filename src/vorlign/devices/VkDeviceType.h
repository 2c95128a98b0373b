#pragma once
// Device type codes: fixed numbers that key the device classes, their UI
// interfaces, the device database and DeviceTypeNameTable. Never renumber.
// Codes 35, 36 and 39 have names but no class builds them.
#include <cstdint>

namespace DeviceType {

inline constexpr int32_t None = 0;                           // plain CVkDevice
inline constexpr int32_t Frame = 1;                          // CVkFrame
inline constexpr int32_t Slot = 2;                           // CVkSlot
inline constexpr int32_t Panel = 3;                          // CVkPanel
inline constexpr int32_t Dorrin = 4;                         // CVkDorrin (USB)
inline constexpr int32_t EthernetDorrin = 5;                 // CVkEthernetDorrin
inline constexpr int32_t HASystemController = 6;             // CVkHASystemcontroller
inline constexpr int32_t SystemController = 7;               // CVkSystemController
inline constexpr int32_t MatrixFrame = 8;                    // CVkMatrixFrame
inline constexpr int32_t HAFrameController = 9;              // CVkHAFrameController
inline constexpr int32_t FrameController = 10;               // CVkFrameController
inline constexpr int32_t HAFrameControllerMatrix = 11;       // CVkHAFrameControllerMatrix
inline constexpr int32_t FrameControllerMatrix = 12;         // CVkFrameControllerMatrix
inline constexpr int32_t FrameControllerSubBoards = 13;      // CVkFrameControllerSubBoards
inline constexpr int32_t FrameControllerInput = 14;          // CVkFrameControllerInput
inline constexpr int32_t FrameControllerOutput = 15;         // CVkFrameControllerOutput
inline constexpr int32_t FrameControllerOutputOption = 16;   // CVkFrameControllerOutputOption
inline constexpr int32_t FrameControllerOutputMonitor = 17;  // CVkFrameControllerOutputMonitor
inline constexpr int32_t FrameControllerPower = 18;          // CVkFrameControllerPower
inline constexpr int32_t USBPalvey = 19;                     // CVkUSBPalvey
inline constexpr int32_t EthernetPalvey = 20;                // CVkEthernetPalvey
inline constexpr int32_t HADorrin = 21;                      // CVkHADorrin
inline constexpr int32_t HAPalvey = 22;                      // CVkHAPalvey
inline constexpr int32_t OrvikMatrix = 23;                   // CVkOrvikMatrix
inline constexpr int32_t OrvikHAPelto = 24;                  // CVkOrvikHAPelto
inline constexpr int32_t OrvikPelto = 25;                    // CVkOrvikPelto
inline constexpr int32_t OrvikHAZarn = 26;                   // CVkOrvikHAZarn
inline constexpr int32_t OrvikZarn = 27;                     // CVkOrvikZarn
inline constexpr int32_t OrvikSubBoards = 28;                // CVkOrvikSubBoards
inline constexpr int32_t OrvikSubBoard = 29;                 // CVkOrvikSubBoard
inline constexpr int32_t OrvikSAMatrix = 30;                 // CVkOrvikSAMatrix
inline constexpr int32_t OrvikSAHAZarn = 31;                 // CVkOrvikSAHAZarn
inline constexpr int32_t OrvikSAZarn = 32;                   // CVkOrvikSAZarn
inline constexpr int32_t OrvikSASubBoard = 33;               // CVkOrvikSASubBoard
inline constexpr int32_t SSSC = 34;                          // CVkSSSC
inline constexpr int32_t SCinSSSC = 35;                      // no class
inline constexpr int32_t SCinSSSC2 = 36;                     // no class
inline constexpr int32_t SSSCSubBoard = 37;                  // CVkSSSCSubBoard
inline constexpr int32_t Drelm = 38;                         // CVkDrelm
inline constexpr int32_t SSSC2 = 39;                         // no class
inline constexpr int32_t HASystemControllerVT = 40;          // CVkHASystemControllerVT
inline constexpr int32_t OrvikEPelto = 41;                   // CVkOrvikEPelto
inline constexpr int32_t OrvikSaltor1500 = 42;               // CVkOrvikSaltor1500

inline constexpr int32_t First = Frame;
inline constexpr int32_t Last = OrvikSaltor1500;

}  // namespace DeviceType
