/*
 * Builds the category grid page by passing true to CCategoryGridEditor's constructor.
 */
#include "corvane/editors/DlgSSSCCatEditor.h"

namespace VkControl {

CDlgSSSCCatEditor::CDlgSSSCCatEditor(QWidget* parent) : CCategoryGridEditor(parent, true) {}
CDlgSSSCCatEditor::~CDlgSSSCCatEditor() = default;

}  // namespace VkControl
