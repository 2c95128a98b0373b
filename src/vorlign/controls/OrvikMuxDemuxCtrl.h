#pragma once
// The Mux/Demux page of an embedder or de-embedder board, its audio groups (control type 85).
#include "vorlign/controls/OrvikMuxDemuxHost.h"

namespace VkControl {

class COrvikMuxDemuxCtrl : public COrvikMuxDemuxHost<0> {
 public:
  explicit COrvikMuxDemuxCtrl(QWidget* parent = nullptr);
  ~COrvikMuxDemuxCtrl() override;
};

}  // namespace VkControl
