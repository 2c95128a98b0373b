/*
 * Implements the two sets of static functions that board edit pages are built on, one for a framed
 * board and one for a standalone board. What both kinds answer alike goes through the shared
 * templates, which look up the active controller on each call and keep nothing. The kinds differ
 * in Records and Apply: a framed edit is sent and stored through the board's pair, while a
 * standalone edit is sent by the controller and stored in the board itself.
 */
#include "vorlign/controls/OrvikEditRules.h"

#include "platform/ByteOrder.h"
#include "vorlign/devices/VkOrvikHAPelto.h"
#include "vorlign/devices/VkOrvikSASubBoard.h"
#include "vorlign/devices/VkOrvikSAZarn.h"
#include "vorlign/devices/VkOrvikSubBoard.h"
#include "vorlign/devices/VkOrvikZarn.h"
#include "vorlign/uiinterfaces/MainFrameOperations.h"

namespace VkControl {

namespace orvikedit {

COrvikMatrixCfgData* MainFrameMatrixCfgData() { return MainFrameOperations().GetOrvikMatrixCfgData(); }

}  // namespace orvikedit

namespace orvikeditrules {

// What both kinds of board answer alike, through their active controller.
template <class Board>
uint16_t ActiveOffset(const Board& board) {
  // Without an active controller the result is 0, so an offset of 0 does not prove that a
  // controller is there.
  auto zarn = board.GetActiveZarn();
  return zarn ? zarn->GetOutputOffset() : 0;
}

template <class Board>
std::string ActiveBaseIP(const Board& board) {
  auto zarn = board.GetActiveZarn();
  return zarn ? zarn->GetBaseIP() : std::string();
}

template <class Board>
void FetchBoth(Board& board) {
  board.FetchBoardData();
  board.FetchBoardParamData();
}

}  // namespace orvikeditrules

using namespace orvikeditrules;

// --- framed ----------------------------------------------------------------------------

bool COrvikFramedEdit::Records(const Board& board, p2_present_board_data& data,
                               p2_present_board_parameter_data& params) {
  // Whether the getters found a record is not looked at here, so clearing first keeps a caller's
  // old bytes from passing as this board's data.
  data = {};
  params = {};
  board.GetBoardData(&data);
  board.GetBoardParamData(&params);
  return true;
}

int COrvikFramedEdit::Enhanced(const Board& board) { return board.IsEnhanced() ? 1 : 0; }

int COrvikFramedEdit::DelayUnit(const Board& board) { return board.GetDelayUnit(); }

void COrvikFramedEdit::SetDelayUnit(Board& board, int unit) { board.SetDelayUnit(unit); }

uint16_t COrvikFramedEdit::MtxOffset(const Board& board) { return ActiveOffset(board); }

std::string COrvikFramedEdit::BaseIP(const Board& board) { return ActiveBaseIP(board); }

void COrvikFramedEdit::Fetch(Board& board) { FetchBoth(board); }

bool COrvikFramedEdit::Apply(Board& board, const p2_present_board_data& data,
                             const p2_present_board_parameter_data& params) {
  auto pair = board.GetHAPelto();
  // An inactive pair skips the block below and still gives true, so true does not tell the caller
  // that anything was sent.
  if (!pair) return false;
  if (pair->IsActive()) {
    // The board number comes out of the parameter record, not from the board, and files both
    // records; params must therefore carry it even when only data was edited. Bytes 00 05 there
    // give board 5.
    const uint16_t number = platform::PayloadReader(params.bytes).BE16(P2BoardRecord::kBoardNumber);
    pair->SendSetBoardParameterData(params);
    pair->SetAllPeltoBoardData(number, data);
    pair->SetAllPeltoBoardParamData(number, params);
  }
  return true;
}

// --- standalone -----------------------------------------------------------------------------

bool COrvikStandaloneEdit::Records(const Board& board, p2_present_board_data& data,
                                   p2_present_board_parameter_data& params) {
  // The parameters are copied before the board record is tested, so params is overwritten even
  // when the result is false.
  params = board.GetBoardParamData();
  return board.GetBoardDataRecord(&data);
}

int COrvikStandaloneEdit::DelayUnit(const Board& board) { return board.GetDelayUnit(); }

void COrvikStandaloneEdit::SetDelayUnit(Board& board, int unit) { board.SetDelayUnit(unit); }

uint16_t COrvikStandaloneEdit::MtxOffset(const Board& board) { return ActiveOffset(board); }

std::string COrvikStandaloneEdit::BaseIP(const Board& board) { return ActiveBaseIP(board); }

void COrvikStandaloneEdit::Fetch(Board& board) { FetchBoth(board); }

bool COrvikStandaloneEdit::Apply(Board& board, const p2_present_board_data& data,
                                 const p2_present_board_parameter_data& params) {
  if (auto zarn = board.GetActiveZarn()) {
    zarn->PresentBoardParameterData(params);
    board.SetBoardData(data);
    board.SetBoardParamData(params);
  }
  return true;
}

}  // namespace VkControl
