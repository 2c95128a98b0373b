/*
 * Keeps shared ownership of the pair that a system-controller page works on.
 */
#include "vorlign/controls/SCControl.h"

#include "vorlign/devices/VkHASystemcontroller.h"

namespace VkControl {

CSCPairControl::CSCPairControl() = default;
CSCPairControl::~CSCPairControl() = default;

void CSCPairControl::SetDevice(const CVkDevicePtr& device) {
  // A failed cast yields null, so passing another kind of device also drops a pair bound earlier.
  m_pDevice = std::dynamic_pointer_cast<CVkHASystemcontroller>(device);
}

CSCControl::CSCControl() = default;
CSCControl::~CSCControl() = default;

}  // namespace VkControl
