#pragma once
// How a report tells its parent what the user did: a record handed to the
// nearest ancestor that receives report notifications, called at once.
#include <QPoint>

#include "platform/Messages.h"

namespace vkreport {

class ReportColumn;
class ReportControl;
class ReportRecord;
class ReportRecordItem;

enum ReportNotifyCode : int {
  REPORT_NM_DBLCLK = -3,              // a row was double-clicked (item and column when over one)
  REPORT_NM_RCLICK = -5,              // right click: point is where to show a pop-up (global)
  REPORT_NM_CHECKED = -53,            // the user ticked or cleared an item's check box
  REPORT_NM_VALUECHANGED = -1001,     // an in-place edit ended and was stored in the item
  REPORT_NM_ITEMBUTTONCLICK = -1002,  // a push button of an item was clicked: button is its index
  REPORT_NM_ROWEXPANDED = -1003,      // a row was opened or closed by the user
};

struct ReportNotify {
  ReportControl* report = nullptr;
  int idFrom = -1;  // the report's control id
  int code = 0;
  ReportRecord* record = nullptr;
  ReportRecordItem* item = nullptr;
  ReportColumn* column = nullptr;
  int button = -1;
  QPoint point;  // global position of the click, for pop-up menus
};

class ReportNotifyReceiver {
 public:
  virtual ~ReportNotifyReceiver() = default;
  virtual platform::LRESULT OnReportNotify(ReportNotify& notify) = 0;
};

}  // namespace vkreport
