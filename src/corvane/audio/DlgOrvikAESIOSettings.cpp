/*
 * Accepts boards that GridPageOf lists for kAESIOPage, leaving records, grid and buttons to the
 * base class.
 */
#include "corvane/audio/DlgOrvikAESIOSettings.h"

namespace VkControl {

CDlgOrvikAESIOSettings::CDlgOrvikAESIOSettings(QWidget* parent) : CDlgOrvikIOBoardSettings(IDD, parent) {}

CDlgOrvikAESIOSettings::~CDlgOrvikAESIOSettings() = default;

bool CDlgOrvikAESIOSettings::InitParameters() { return AcceptBoard(kAESIOPage); }

}  // namespace VkControl
