/*
 * Ties the shared I/O board settings page to the input side by accepting boards with kInputPage.
 */
#include "corvane/audio/DlgOrvikInputSettings.h"

namespace VkControl {

CDlgOrvikInputSettings::CDlgOrvikInputSettings(QWidget* parent) : CDlgOrvikIOBoardSettings(IDD, parent) {}

CDlgOrvikInputSettings::~CDlgOrvikInputSettings() = default;

bool CDlgOrvikInputSettings::InitParameters() { return AcceptBoard(kInputPage); }

}  // namespace VkControl
