/*
 * Ties the shared I/O board page to kAnalogIOPage, so AcceptBoard takes types 44 and 45 on grid
 * page 0.
 */
#include "corvane/audio/DlgOrvikAnalogIOSettings.h"

namespace VkControl {

CDlgOrvikAnalogIOSettings::CDlgOrvikAnalogIOSettings(QWidget* parent) : CDlgOrvikIOBoardSettings(IDD, parent) {}

CDlgOrvikAnalogIOSettings::~CDlgOrvikAnalogIOSettings() = default;

bool CDlgOrvikAnalogIOSettings::InitParameters() { return AcceptBoard(kAnalogIOPage); }

}  // namespace VkControl
