/*
 * Lays out three columns under a picture and fills them with texts the host has already worded.
 * The outer two are built by BuildColumn and updated through UpdateController, which shows either
 * a side's three edits or its not-found label. The middle column has captions of its own, is
 * fitted to their width in the constructor, and is filled by UpdateCtrlData. Controls are looked
 * up by id on each update, so no pointers to them are kept.
 */
#include "corvane/audio/DlgOrvikSAStatus.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <algorithm>

#include "vkdialog/DialogLayout.h"

namespace VkControl {

namespace dlgorviksastatus {

constexpr int kPicture = 921;

// One column of the template: group caption, edits and their not-found text.
void BuildColumn(CDialogEx* dlg, int groupId, const QString& caption, int left, const int (&edits)[3]) {
  // Only the group and its edits are made here; the constructor adds the not-found labels. The
  // edits stand at y 88, 106 and 124, with 7 units free on either side: 7 + 104 + 7 = 118.
  vkui::AddGroup(*dlg, groupId, caption, QRect(left, 72, 118, 76));
  for (int i = 0; i < 3; ++i)
    vkui::AddReadOnlyEdit(*dlg, edits[i], QRect(left + 7, 88 + i * 18, 104, 12))->setAlignment(Qt::AlignCenter);
}

}  // namespace dlgorviksastatus

CDlgOrvikSAStatus::CDlgOrvikSAStatus(QWidget* parent) : CDialogEx(IDD, parent) {
  setFixedSize(MapDialogSize(QSize(378, 154)));
  // A pixmap is measured in pixels, not dialog units, so the label is placed without a size, takes
  // the pixmap's, and the page then grows to hold it.
  auto* picture = vkui::PlaceAt(*this, new QLabel(this), -1, QRect(7, 4, 0, 0));
  const QPixmap pixmap(QStringLiteral(":/corvane/bitmaps/%1.png").arg(dlgorviksastatus::kPicture));
  picture->setPixmap(pixmap);
  picture->resize(pixmap.size());
  vkui::GrowToHold(*this, *picture);

  dlgorviksastatus::BuildColumn(this, -1, QStringLiteral("Orvik PRIMARY"), 7, kPrimaryEdits);
  vkui::AddGroup(*this, IDC_SYSTEM_GROUP, QStringLiteral("Orvik Standalone"), QRect(130, 72, 118, 76));
  const char* const captions[3] = {"I/O SIZE", "POWER", "TEMPERATURE"};
  const int edits[3] = {IDC_IO_SIZE, IDC_POWER, IDC_TEMPERATURE};
  QLabel* labels[3] = {};
  QLineEdit* fields[3] = {};
  int labelWidth = 0;
  for (int i = 0; i < 3; ++i) {
    labels[i] = vkui::AddLabel(*this, -1, QString::fromLatin1(captions[i]), QRect(136, 90 + i * 18, 50, 8));
    fields[i] = vkui::AddReadOnlyEdit(*this, edits[i], QRect(188, 88 + i * 18, 54, 12));
    fields[i]->setAlignment(Qt::AlignCenter);
    // One width serves all three labels, the largest of their laid-out and hinted widths, so that
    // the edits still line up.
    labelWidth = std::max({labelWidth, labels[i]->width(), labels[i]->sizeHint().width()});
  }
  // The labels take what their texts need; the edits give it up and keep their right edges.
  for (int i = 0; i < 3; ++i) {
    // QRect::right() is x + width - 1, hence the ones here and below. With a label at 200 of width
    // 80 and an edit at 290 of width 90, gap is 10 and right is 379; a labelWidth of 100 moves the
    // edit to 310 with width 70. The gap must be taken before the label is resized.
    const int gap = fields[i]->x() - labels[i]->geometry().right() - 1;
    const int right = fields[i]->geometry().right();
    labels[i]->resize(labelWidth, labels[i]->height());
    const int left = labels[i]->geometry().right() + 1 + gap;
    fields[i]->setGeometry(left, fields[i]->y(), right - left + 1, fields[i]->height());
  }
  dlgorviksastatus::BuildColumn(this, -1, QStringLiteral("Orvik REDUNDANT"), 253, kRedundantEdits);
  // This label lies over the middle edit's row at y 106, which is why UpdateController shows one
  // and hides the other.
  vkui::AddLabel(*this, IDC_PRI_NOT_FOUND, QStringLiteral("Primary Controller not found"), QRect(14, 106, 104, 10))
      ->setAlignment(Qt::AlignCenter);
  vkui::AddLabel(*this, IDC_RED_NOT_FOUND, QStringLiteral("Redundant Controller not found"), QRect(260, 106, 104, 10))
      ->setAlignment(Qt::AlignCenter);
}

CDlgOrvikSAStatus::~CDlgOrvikSAStatus() = default;

void CDlgOrvikSAStatus::UpdateCtrlData(const QString& name, const QString& ioSize, const QString& power,
                                       const QString& temperature) {
  if (auto* group = findControl<QGroupBox>(IDC_SYSTEM_GROUP)) group->setTitle(name);
  vkui::SetControlText(*this, IDC_IO_SIZE, ioSize);
  vkui::SetControlText(*this, IDC_POWER, power);
  vkui::SetControlText(*this, IDC_TEMPERATURE, temperature);
}

// Edits and texts are paired by index, so callers must pass the texts in the order of the edit
// ids. When found is false the texts passed in are dropped.
void CDlgOrvikSAStatus::UpdateController(const int (&edits)[3], int notFound, const QString (&texts)[3], bool found) {
  for (int i = 0; i < 3; ++i) {
    vkui::ShowControls(*this, {edits[i]}, found);
    // A controller that is gone keeps its last texts under the label.
    if (found) vkui::SetControlText(*this, edits[i], texts[i]);
  }
  vkui::ShowControls(*this, {notFound}, !found);
}

void CDlgOrvikSAStatus::UpdatePrimaryData(const QString& state, const QString& power, const QString& fan, bool found) {
  const QString texts[3] = {state, power, fan};
  UpdateController(kPrimaryEdits, IDC_PRI_NOT_FOUND, texts, found);
}

void CDlgOrvikSAStatus::UpdateRedundantData(const QString& state, const QString& power, const QString& fan,
                                            bool found) {
  const QString texts[3] = {state, power, fan};
  UpdateController(kRedundantEdits, IDC_RED_NOT_FOUND, texts, found);
}

}  // namespace VkControl
