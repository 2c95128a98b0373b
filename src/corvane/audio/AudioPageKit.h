#pragma once
// What the audio frame's module pages share: their alarm colours, grids set
// up over placeholders and sized to their cells, and read-only edits painted
// red while their text reports an error.
#include <QLineEdit>
#include <QString>

#include "corvane/status/StatusPageKit.h"
#include "vkdialog/MyCug.h"
#include "vkshared/ColorRef.h"

namespace audiokit {

// Fault cells of the status grids, link states and the detected port types.
inline constexpr COLORREF kFaultCell = RGB(255, 80, 80);
inline constexpr COLORREF kLinkUp = RGB(0, 254, 0);
inline constexpr COLORREF kNotInstalled = RGB(254, 254, 0);
inline constexpr COLORREF kDetectedMatch = RGB(80, 255, 80);
inline constexpr COLORREF kDetectedReserved = RGB(255, 255, 80);
inline constexpr COLORREF kWhite = RGB(255, 255, 255);
inline constexpr COLORREF kErrorEdit = RGB(255, 0, 0);

// The temperature unit: U+02DA RING ABOVE, then C.
inline QString Degrees() { return QStringLiteral("\u02DAC"); }

// A grid in place of the placeholder: centred read-only cells by default.
void AttachStatusGrid(VkControl::CDialogEx* dlg, MyCug* grid, int placeholder);
// Resizes the grid's window to its headings, columns and rows.
void FitGridToCells(MyCug* grid);

// Paints the read-only edit red while its text contains "Error" (case
// matters), else leaves the dialog's own colours.
void PaintRedOnError(QLineEdit* edit);
// Every read-only edit of the dialog.
void PaintRedOnErrorAll(VkControl::CDialogEx* dlg);

}  // namespace audiokit
