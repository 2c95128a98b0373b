/*
 * Shows the colours dialog as an embedded child widget and answers the control interface's three
 * hooks with empty bodies.
 */
#include "vorlign/controls/ButtonColorsCtrl.h"

namespace VkControl {

CButtonColorsCtrl::CButtonColorsCtrl(QWidget* parent) : CDlgButtonColors(parent) { setWindowFlags(Qt::Widget); }
CButtonColorsCtrl::~CButtonColorsCtrl() = default;

void CButtonColorsCtrl::InitControl() {}

void CButtonColorsCtrl::RefreshNotify(const P2_STATUS_NOTIFY*) {}

void CButtonColorsCtrl::MoveControl(const VkBDXData::BDX_RECT&) {}

}  // namespace VkControl
