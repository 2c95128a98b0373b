#pragma once
// Message numbers of Tellan's frame-controller dialogs, each to its own
// window (the receivers' table of vkshared/messages.h, kept apart).
#include <cstdint>

namespace vkmsg {

// --- Tellan's frame-controller dialogs (each to its own window) ----------------
// Sent to the dialog's own window, which only its deriving host handles; one
// number means different things in different dialogs. 12026 and 12027 are
// sent by no dialog. WM_FCDLG_REPORT_DBLCLK is posted, the others sent.
inline constexpr uint32_t WM_FCDLG_CHANGE_MODE = 12025;     // lParam 1: primary active, 0: redundant active
inline constexpr uint32_t WM_FCDLG_SUMMARY_INPUT = 12028;   // wParam: row id
inline constexpr uint32_t WM_FCDLG_SUMMARY_OUTPUT = 12029;  // wParam: row id
inline constexpr uint32_t WM_FCDLG_SUMMARY_MATRIX = 12030;  // wParam: row id
inline constexpr uint32_t WM_FCDLG_SUMMARY_POWER = 12031;   // wParam: row id
inline constexpr uint32_t WM_FCDLG_ALL_CALL = 12032;        // crosspoint scratchpad
inline constexpr uint32_t WM_FCDLG_REPORT_DBLCLK = 12032;   // board and power-supply reports: wParam row id
inline constexpr uint32_t WM_FCDLG_DIAGONAL = 12033;        // crosspoint scratchpad
inline constexpr uint32_t WM_FCDLG_SNMP_APPLY = 12033;      // SNMP settings
inline constexpr uint32_t WM_FCDLG_TAKE_ALL = 12034;        // crosspoint scratchpad
inline constexpr uint32_t WM_FCDLG_SNMP_CANCEL = 12034;     // SNMP settings
inline constexpr uint32_t WM_FCDLG_TAKE_SELECTED = 12035;   // crosspoint scratchpad
inline constexpr uint32_t WM_FCDLG_SNMP_RESET = 12035;      // SNMP settings
inline constexpr uint32_t WM_FCDLG_EXECUTE = 12036;         // wParam: start output, lParam: end output
inline constexpr uint32_t WM_FCDLG_TAKE_OVER = 12037;       // take-over mode "Change Mode"
inline constexpr uint32_t WM_FCDLG_CARD_POWER = 12038;      // wParam: card, lParam 1 on, 0 off

}  // namespace vkmsg
