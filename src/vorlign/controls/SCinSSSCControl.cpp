/*
 * Defines the defaulted constructor and destructor; behaviour comes from the base.
 */
#include "vorlign/controls/SCinSSSCControl.h"

namespace VkControl {

CSCinSSSCControl::CSCinSSSCControl() = default;
CSCinSSSCControl::~CSCinSSSCControl() = default;

}  // namespace VkControl
