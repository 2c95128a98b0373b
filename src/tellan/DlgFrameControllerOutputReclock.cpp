/*
 * Offers eight reclocking choices for a range of outputs and reports the ticked one as a number.
 * The base class handles the range part with the ids given to it, while one table supplies each
 * radio's id, caption and code to both the constructor and GetVideoClocking.
 */
#include "tellan/DlgFrameControllerOutputReclock.h"

#include <QGroupBox>
#include <QRadioButton>

#include "tellan/FcDialogSupport.h"
#include "vkdialog/DialogLayout.h"

namespace VkControl {

namespace {

struct ReclockRadio {
  int id;
  const char* caption;
  int code;
};
// The ids must stay consecutive from 6203 to 6210, as the radios are ticked and read as one id
// range. The codes follow neither the ids nor the captions.
constexpr ReclockRadio kReclockRadios[8] = {{6203, "143", 4}, {6204, "177", 6}, {6205, "270", 7},    {6206, "360", 8},
                                            {6207, "540", 9}, {6208, "HD", 10}, {6209, "BYPASS", 2}, {6210, "AUTO", 3}};
constexpr COutputRangeDialog::RangeIds kReclockIds = {6201, 6202, 6211,
                                                      "The start value cannot be greater than the end value."};

}  // namespace

CDlgFrameControllerOutputReclock::CDlgFrameControllerOutputReclock(QWidget* parent)
    : COutputRangeDialog(IDD, kReclockIds, parent) {
  setFixedSize(MapDialogSize(QSize(245, 228)));
  BuildRange(7, 206);
  QGroupBox* group = vkui::AddGroup(*this, -1, QStringLiteral("Reclock Selection"), QRect(7, 88, 200, 110));
  // Two columns of four: radio 5, "HD", lands at x = 12 + 96 = 108 and y = 16 + 22 = 38.
  for (int i = 0; i < 8; ++i)
    vkui::AddRadio(*this, kReclockRadios[i].id, QString::fromLatin1(kReclockRadios[i].caption),
                   QRect(12 + 96 * (i / 4), 16 + 22 * (i % 4), 80, 12), group);
  // The dialog's initialisation ticks "AUTO".
  tellan::TickRadio(*this, 6203, 6210, 6210);
}

CDlgFrameControllerOutputReclock::~CDlgFrameControllerOutputReclock() = default;

int CDlgFrameControllerOutputReclock::GetVideoClocking() const {
  const int ticked = tellan::CheckedRadio(*this, 6203, 6210);
  for (const ReclockRadio& r : kReclockRadios)
    if (r.id == ticked) return r.code;
  // No radio has the code 0, so it cannot be mistaken for a choice.
  return 0;
}

}  // namespace VkControl
