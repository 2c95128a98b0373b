#pragma once
// The record with which a library grid reports an event to its parent dialog,
// and the parent's side of it.
#include <QString>
#include <cstdint>

#include "platform/Messages.h"

class MyCug;
class QPoint;
class QRect;
class QWidget;
namespace vkgrid {
class GridCell;
}

// Codes of MyCugNotify::hdr.code.
enum MyCugNotifyCode : int {
  MYCUG_CELLCHANGE = 1,  // old column, old row, new column, new row
  MYCUG_SETFOCUS = 2,
  MYCUG_KILLFOCUS = 3,
  MYCUG_DELETEKEY = 4,
  MYCUG_EDITSTART = 5,     // column, row, editor; answer 1 refuses
  MYCUG_EDITVERIFY = 6,    // column, row, editor, pointer to the character; answer 1 rejects
  MYCUG_EDITFINISH = 7,    // column, row, editor, 0, 0; posted
  MYCUG_SETCELL = 8,       // column, row, pointer to the new cell
  MYCUG_CELLTYPE = 9,      // cell-type id, column, row, message, parameter; answer 1 refuses
  MYCUG_DCLICK = 10,       // column, row, 0, pointer to the cell rectangle, pointer to the point
  MYCUG_LCLICK = 11,       // column, row, 1 pressed / 0 released, rectangle, point
  MYCUG_RCLICK = 12,       // the same for the right button
  MYCUG_MENUSTART = 13,    // column, row, section, 0
  MYCUG_MENUCOMMAND = 14,  // column, row, section, command id
  MYCUG_THDCLICK = 15,     // column, row (-1), 0, rectangle, point
};

struct MyCugNotify {
  struct Header {
    platform::HWND hwndFrom = 0;  // the grid's handle
    int idFrom = 0;               // the grid's control id
    int code = 0;
  } hdr;
  // The words of the code (see MyCugNotifyCode); pointer words hold an address.
  intptr_t word1 = 0;
  intptr_t word2 = 0;
  intptr_t word3 = 0;
  intptr_t word4 = 0;
  intptr_t word5 = 0;
  MyCug* grid = nullptr;  // the grid itself, for the parent's convenience

  // Typed views of the pointer words.
  QWidget* EditWindow() const { return reinterpret_cast<QWidget*>(word3); }              // codes 5, 6, 7
  int32_t* CharCode() const { return reinterpret_cast<int32_t*>(word4); }                // code 6
  vkgrid::GridCell* Cell() const { return reinterpret_cast<vkgrid::GridCell*>(word3); }  // code 8
  const QRect* CellRect() const { return reinterpret_cast<const QRect*>(word4); }        // codes 10, 11, 12, 15
  const QPoint* Point() const { return reinterpret_cast<const QPoint*>(word5); }         // codes 10, 11, 12, 15
};

// A window that receives grid notifications (the library dialogs). The result
// is the answer; 0 allows everything.
class MyCugNotifyReceiver {
 public:
  virtual ~MyCugNotifyReceiver() = default;
  virtual platform::LRESULT OnGridNotify(MyCugNotify& notify) = 0;
};
