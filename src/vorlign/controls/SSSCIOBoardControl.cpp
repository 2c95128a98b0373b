/*
 * Climbs from the bound I/O board to its chassis and on to the chassis's controller pair, then
 * hands board records to that pair. Each send looks the pair up again, so no pointer to it is kept
 * between calls.
 */
#include "vorlign/controls/SSSCIOBoardControl.h"

#include "vorlign/controls/SCMatrixCommands.h"
#include "vorlign/devices/VkHASystemcontroller.h"
#include "vorlign/devices/VkSSSC.h"

namespace VkControl {

CSSSCIOBoardControl::CSSSCIOBoardControl() = default;
CSSSCIOBoardControl::~CSSSCIOBoardControl() = default;

std::shared_ptr<CVkSSSC> CSSSCIOBoardControl::GetChassis() const {
  // The cast also gives null when the parent is some other kind of device.
  return m_pDevice ? std::dynamic_pointer_cast<CVkSSSC>(m_pDevice->GetParent()) : nullptr;
}

std::shared_ptr<CVkHASystemcontroller> CSSSCIOBoardControl::GetPair() const {
  const auto chassis = GetChassis();
  return chassis ? chassis->GetHASystemController() : nullptr;
}

void CSSSCIOBoardControl::SendBoardData(const p2_present_board_data& record) const {
  const auto pair = GetPair();
  if (ActiveControllerFor(pair.get(), "Present board data")) pair->SendBoardData(record);
}

void CSSSCIOBoardControl::SendBoardParameterData(const p2_present_board_parameter_data& record) const {
  const auto pair = GetPair();
  if (ActiveControllerFor(pair.get(), "Present board param data")) pair->SendBoardParameterData(record);
}

}  // namespace VkControl
