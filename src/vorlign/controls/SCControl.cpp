#include "vorlign/controls/SCControl.h"

#include "vorlign/devices/VkHASystemcontroller.h"

namespace VkControl {

CSCControl::CSCControl() = default;
CSCControl::~CSCControl() = default;

void CSCControl::SetDevice(const CVkDevicePtr& device) {
  m_pDevice = std::dynamic_pointer_cast<CVkHASystemcontroller>(device);
}

}  // namespace VkControl
