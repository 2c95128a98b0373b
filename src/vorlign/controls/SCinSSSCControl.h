#pragma once
// The interface of the pages of the system-controller pair a small-scale
// chassis carries: bound like a stand-alone pair's.
#include "vorlign/controls/SCControl.h"

namespace VkControl {

class CSCinSSSCControl : public CSCPairControl {
 public:
  CSCinSSSCControl();
  ~CSCinSSSCControl() override;
};

}  // namespace VkControl
