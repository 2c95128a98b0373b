#pragma once
// The category page of a system controller: a list grid with 20 spare rows
// below the categories, growing as the cursor passes its last row.
#include "corvane/editors/CategoryGridEditor.h"

namespace VkControl {

class CDlgCatEditor : public CCategoryGridEditor {
  Q_OBJECT

 public:
  explicit CDlgCatEditor(QWidget* parent = nullptr);
  ~CDlgCatEditor() override;
};

}  // namespace VkControl
