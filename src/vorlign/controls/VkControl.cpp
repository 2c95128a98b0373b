/*
 * Supplies do-nothing defaults, so a control overrides just the calls it needs and otherwise
 * reports no unsent edits.
 */
#include "vorlign/controls/VkControl.h"

namespace VkControl {

IVkControl::IVkControl() = default;
IVkControl::~IVkControl() = default;
void IVkControl::DoDestroy() {}
void IVkControl::MoveControl(const VkBDXData::BDX_RECT&) {}
void IVkControl::SetDefaultFocus() {}
void IVkControl::Reserved(int32_t) {}
bool IVkControl::IsDataChanged() { return false; }

}  // namespace VkControl
