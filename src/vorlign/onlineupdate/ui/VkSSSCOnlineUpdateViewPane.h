#pragma once
// The "Online Update" pane of the small-scale controllers (dock 55), for the
// pairs of entity class 9 and 13: its Send Update commits even an empty
// queue, and Redo gives items back to this pane.
#include "vorlign/onlineupdate/ui/VkOnlineUpdateViewPane.h"

class CVkSSSCOnlineUpdateViewPane : public CVkOnlineUpdateViewPane {
  Q_OBJECT

 public:
  explicit CVkSSSCOnlineUpdateViewPane(QWidget* parent = nullptr) : CVkOnlineUpdateViewPane(parent, true) {}
};
