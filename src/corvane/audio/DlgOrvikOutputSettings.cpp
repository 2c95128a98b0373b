/*
 * Adapts the shared I/O board settings page to outputs, with AcceptBoard's answer for kOutputPage
 * becoming the result of InitParameters.
 */
#include "corvane/audio/DlgOrvikOutputSettings.h"

namespace VkControl {

CDlgOrvikOutputSettings::CDlgOrvikOutputSettings(QWidget* parent) : CDlgOrvikIOBoardSettings(IDD, parent) {}

CDlgOrvikOutputSettings::~CDlgOrvikOutputSettings() = default;

bool CDlgOrvikOutputSettings::InitParameters() { return AcceptBoard(kOutputPage); }

}  // namespace VkControl
