/*
 * Hands the parent widget to CFCCardSfpHost, which supplies the page's behaviour.
 */
#include "vorlign/controls/FCInputStatusSFPCtrl.h"

namespace VkControl {

CFCInputStatusSFPCtrl::CFCInputStatusSFPCtrl(QWidget* parent) : CFCCardSfpHost(parent) {}
CFCInputStatusSFPCtrl::~CFCInputStatusSFPCtrl() = default;

}  // namespace VkControl
