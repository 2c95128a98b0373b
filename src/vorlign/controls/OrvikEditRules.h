#pragma once
// Where an audio I/O board's records come from and where its edits go, once
// for every page that edits them (settings, delays, mux/demux): a framed
// board's records are copies out of its Pelto pair and an apply goes through
// each active Pelto; a standalone board keeps its own records and an apply
// goes through its one active controller.
#include <cstdint>
#include <memory>
#include <string>

#include "vkshared/P2BoardRecords.h"

class COrvikMatrixCfgData;
class CVkOrvikSASubBoard;
class CVkOrvikSubBoard;

namespace VkControl {

namespace orvikedit {
// The notifications that reload an edit page.
inline constexpr uint32_t kBoardDataArrived = 0x11111112;
inline constexpr uint32_t kParametersArrived = 0x11111118;
// The main frame's audio matrix configuration; null without a main frame.
COrvikMatrixCfgData* MainFrameMatrixCfgData();
}  // namespace orvikedit

// A board of a framed audio system.
struct COrvikFramedEdit {
  using Board = CVkOrvikSubBoard;
  // Zeroed records filled from the pair's maps (a record not yet arrived
  // stays zero); true: the board record is handed over.
  static bool Records(const Board& board, p2_present_board_data& data, p2_present_board_parameter_data& params);
  static int Enhanced(const Board& board);
  static int DelayUnit(const Board& board);
  static void SetDelayUnit(Board& board, int unit);
  static uint16_t MtxOffset(const Board& board);
  static std::string BaseIP(const Board& board);
  // Board data, then parameters, asked of the active controller.
  static void Fetch(Board& board);
  // An active pair sends the parameters through each active Pelto and both
  // Peltos store the records; otherwise nothing. True when the pair exists.
  static bool Apply(Board& board, const p2_present_board_data& data, const p2_present_board_parameter_data& params);
};

// A board of a standalone audio router.
struct COrvikStandaloneEdit {
  using Board = CVkOrvikSASubBoard;
  // The board's own records; false until its board record has arrived.
  static bool Records(const Board& board, p2_present_board_data& data, p2_present_board_parameter_data& params);
  static int Enhanced(const Board&) { return 0; }
  static int DelayUnit(const Board& board);
  static void SetDelayUnit(Board& board, int unit);
  static uint16_t MtxOffset(const Board& board);
  static std::string BaseIP(const Board& board);
  static void Fetch(Board& board);
  // The active controller sends the parameters and the board stores both
  // records; nothing without one. True when the board exists.
  static bool Apply(Board& board, const p2_present_board_data& data, const p2_present_board_parameter_data& params);
};

}  // namespace VkControl
