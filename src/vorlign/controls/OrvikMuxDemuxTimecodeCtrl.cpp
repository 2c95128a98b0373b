/*
 * Passes the page's name to the mux/demux host, built here with property type 1 instead of 0.
 */
#include "vorlign/controls/OrvikMuxDemuxTimecodeCtrl.h"

namespace VkControl {

COrvikMuxDemuxTimecodeCtrl::COrvikMuxDemuxTimecodeCtrl(QWidget* parent)
    : COrvikMuxDemuxHost(parent, "COrvikMuxDemuxTimecodeCtrl") {}

COrvikMuxDemuxTimecodeCtrl::~COrvikMuxDemuxTimecodeCtrl() = default;

}  // namespace VkControl
