#pragma once
// The interface of the small-scale chassis's hosts: the view's device, bound
// when it is a chassis (any other kind binds none, and the host then does
// nothing).
#include <cstdint>
#include <span>
#include <string>

#include "vorlign/controls/FCDeviceControl.h"
#include "vorlign/devices/VkSSSC.h"

namespace VkControl {

class CSSSCControl : public CFCDeviceControl<CVkSSSC> {
 public:
  CSSSCControl();
  ~CSSSCControl() override;

  // The name of the board type of a chassis's board 1 (zeros, "Unknown
  // Matrix", when the chassis has no such record).
  static std::string BoardOneTypeName(const CVkSSSC& chassis);
};

// True when the notification's code is one of the codes.
bool NotifyCodeIn(const P2_STATUS_NOTIFY* notify, std::span<const uint32_t> codes);

}  // namespace VkControl
