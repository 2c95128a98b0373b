/*
 * Lets the user choose picture format options for a range of outputs. The base class gets the ids
 * and the error text for the range part, and the constructor adds the aspect radios and three
 * check boxes below it. The query methods read the controls at the time of the call, so they must
 * be called while the dialog exists.
 */
#include "tellan/DlgFrameControllerHDtoSDConverter.h"

#include <QCheckBox>
#include <QGroupBox>

#include "tellan/FcDialogSupport.h"
#include "vkdialog/DialogLayout.h"

namespace VkControl {

namespace {

constexpr COutputRangeDialog::RangeIds kConverterIds = {6212, 6213, 6219,
                                                        "The start value cannot be larger than the end value."};

// A control that is not found counts as not ticked.
bool Ticked(const CDialogEx& dlg, int id) {
  auto* box = dlg.findControl<QCheckBox>(id);
  return box && box->isChecked();
}

}  // namespace

CDlgFrameControllerHDtoSDConverter::CDlgFrameControllerHDtoSDConverter(QWidget* parent)
    : COutputRangeDialog(IDD, kConverterIds, parent) {
  setFixedSize(MapDialogSize(QSize(229, 246)));
  BuildRange(7, 224);
  QGroupBox* aspect = vkui::AddGroup(*this, -1, QStringLiteral("Aspect Ratio"), QRect(7, 88, 200, 40));
  vkui::AddRadio(*this, 6214, QStringLiteral("4:3"), QRect(12, 18, 60, 12), aspect);
  vkui::AddRadio(*this, 6215, QStringLiteral("16:9"), QRect(90, 18, 60, 12), aspect);
  QGroupBox* options = vkui::AddGroup(*this, -1, QStringLiteral("Options"), QRect(7, 134, 200, 82));
  const struct {
    int id;
    const char* caption;
  } boxes[3] = {{6216, "Safe Graticule"}, {6217, "Side Crop"}, {6218, "Focus Mode"}};
  for (int i = 0; i < 3; ++i) {
    // The group is the box's Qt parent and so deletes it; the rows lie at y = 16, 36 and 56.
    vkui::PlaceAt(*this, new QCheckBox(QString::fromLatin1(boxes[i].caption), options), boxes[i].id,
                  QRect(12, 16 + 20 * i, 120, 12));
  }
  // The dialog's initialisation ticks "4:3".
  tellan::TickRadio(*this, 6214, 6215, 6214);
}

CDlgFrameControllerHDtoSDConverter::~CDlgFrameControllerHDtoSDConverter() = default;

// False stands for 16:9, but would also be the answer if neither radio were ticked.
bool CDlgFrameControllerHDtoSDConverter::IsAspect4X3() const { return tellan::CheckedRadio(*this, 6214, 6215) == 6214; }
bool CDlgFrameControllerHDtoSDConverter::IsSafeGraticule() const { return Ticked(*this, 6216); }
bool CDlgFrameControllerHDtoSDConverter::IsSideCrop() const { return Ticked(*this, 6217); }
bool CDlgFrameControllerHDtoSDConverter::IsFocusMode() const { return Ticked(*this, 6218); }

}  // namespace VkControl
