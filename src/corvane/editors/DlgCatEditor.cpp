/*
 * Sets up the shared category editor without its fixed small-scale grid.
 */
#include "corvane/editors/DlgCatEditor.h"

namespace VkControl {

CDlgCatEditor::CDlgCatEditor(QWidget* parent) : CCategoryGridEditor(parent, false) {}
CDlgCatEditor::~CDlgCatEditor() = default;

}  // namespace VkControl
