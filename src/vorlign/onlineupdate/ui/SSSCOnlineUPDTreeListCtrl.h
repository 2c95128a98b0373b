#pragma once
// The tree of the small-scale online-update pane: over a small-scale queue,
// whose Redo gives the item back to the small-scale pane.
#include "vorlign/onlineupdate/ui/OnlineUPDTreeListCtrl.h"

class CSSSCOnlineUPDTreeListCtrl : public COnlineUPDTreeListCtrl {
  Q_OBJECT

 public:
  using COnlineUPDTreeListCtrl::COnlineUPDTreeListCtrl;
};
