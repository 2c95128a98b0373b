#pragma once
// The Mux/Demux page of an embedder or de-embedder board, its time codes (control type 86).
#include "vorlign/controls/OrvikMuxDemuxHost.h"

namespace VkControl {

class COrvikMuxDemuxTimecodeCtrl : public COrvikMuxDemuxHost<1> {
 public:
  explicit COrvikMuxDemuxTimecodeCtrl(QWidget* parent = nullptr);
  ~COrvikMuxDemuxTimecodeCtrl() override;
};

}  // namespace VkControl
