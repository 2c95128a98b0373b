/*
 * Passes the page's name to the mux/demux host, built here with property type 0.
 */
#include "vorlign/controls/OrvikMuxDemuxCtrl.h"

namespace VkControl {

COrvikMuxDemuxCtrl::COrvikMuxDemuxCtrl(QWidget* parent) : COrvikMuxDemuxHost(parent, "COrvikMuxDemuxCtrl") {}

COrvikMuxDemuxCtrl::~COrvikMuxDemuxCtrl() = default;

}  // namespace VkControl
