#pragma once
// The category page of a small-scale system controller: a grid of 32 fixed
// rows, made with the window.
#include "corvane/editors/CategoryGridEditor.h"

namespace VkControl {

class CDlgSSSCCatEditor : public CCategoryGridEditor {
  Q_OBJECT

 public:
  explicit CDlgSSSCCatEditor(QWidget* parent = nullptr);
  ~CDlgSSSCCatEditor() override;
};

}  // namespace VkControl
