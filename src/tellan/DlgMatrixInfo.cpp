/*
 * Builds two side-by-side zones of four read-only fields from one table and fills or hides them
 * per card. The table row is the side, 0 for primary and 1 for redundant. The two Init methods
 * pass their side to InitZone, which first switches the zone between its fields and its not-found
 * label and writes the texts only for a card that was found. SetSingleStatus takes the second zone
 * away altogether.
 */
#include "tellan/DlgMatrixInfo.h"

#include <QGroupBox>
#include <QLabel>

#include "tellan/FcDialogSupport.h"
#include "vkdialog/DialogLayout.h"

namespace VkControl {

namespace {

// One zone: group box, the four edits and labels (type, mode, port,
// revision) and the not-found label.
struct MatrixInfoZone {
  int group;
  const char* caption;
  int edits[4];
  int labels[4];
  int notFound;
};
constexpr MatrixInfoZone kMatrixInfoZones[2] = {
    {6082, "Primary", {6087, 6088, 6089, 6090}, {6083, 6084, 6085, 6086}, 6057},
    {6091, "Redundant", {6096, 6097, 6098, 6099}, {6092, 6093, 6094, 6095}, 6058},
};
constexpr const char* kMatrixInfoLabels[4] = {"Type", "Mode", "Port", "Revision"};

}  // namespace

CDlgMatrixInfo::CDlgMatrixInfo(QWidget* parent) : CDialogEx(IDD, parent) {
  setFixedSize(MapDialogSize(QSize(308, 148)));
  for (int side = 0; side < 2; ++side) {
    const MatrixInfoZone& z = kMatrixInfoZones[side];
    // The second zone starts at 7 + 150 = 157 and ends at 157 + 144 = 301, which leaves the same
    // margin of 7 in the width of 308 as on the left.
    const int x = 7 + 150 * side;
    vkui::AddGroup(*this, z.group, QString::fromLatin1(z.caption), QRect(x, 7, 144, 134));
    for (int i = 0; i < 4; ++i) {
      vkui::AddLabel(*this, z.labels[i], QString::fromLatin1(kMatrixInfoLabels[i]), QRect(x + 8, 24 + 28 * i, 40, 10));
      vkui::AddReadOnlyEdit(*this, z.edits[i], QRect(x + 50, 22 + 28 * i, 86, 14));
    }
    // This label spans y 68 to 80 and the third edit starts at 22 + 28 * 2 = 78, so the two
    // overlap and must not be visible together. It starts hidden, with the empty fields showing.
    QLabel* notFound = vkui::AddLabel(*this, z.notFound, tellan::kMatrixNotFound, QRect(x + 4, 68, 136, 12));
    notFound->setAlignment(Qt::AlignCenter);
    notFound->hide();
  }
}

CDlgMatrixInfo::~CDlgMatrixInfo() = default;

void CDlgMatrixInfo::InitPrimaryData(const QString& type, const QString& mode, const QString& port,
                                     const QString& revision, bool found) {
  InitZone(0, type, mode, port, revision, found);
}

void CDlgMatrixInfo::InitRedundantData(const QString& type, const QString& mode, const QString& port,
                                       const QString& revision, bool found) {
  InitZone(1, type, mode, port, revision, found);
}

void CDlgMatrixInfo::InitZone(int side, const QString& type, const QString& mode, const QString& port,
                              const QString& revision, bool found) {
  if (side == 0) {
    SetPriZoneStatus(found);
  } else {
    SetRedZoneStatus(found);
  }
  // A missing card's fields keep what they showed.
  if (!found) return;
  const QString texts[4] = {type, mode, port, revision};
  for (int i = 0; i < 4; ++i) vkui::SetControlText(*this, kMatrixInfoZones[side].edits[i], texts[i]);
}

namespace {

// Fields and not-found label are switched in opposite directions, so one call leaves just one of
// them visible. The group box is not touched.
void ShowMatrixInfoZone(CDialogEx& dlg, const MatrixInfoZone& z, bool visible) {
  for (int i = 0; i < 4; ++i) vkui::ShowControls(dlg, {z.edits[i], z.labels[i]}, visible);
  vkui::ShowControls(dlg, {z.notFound}, !visible);
}

}  // namespace

void CDlgMatrixInfo::SetPriZoneStatus(bool visible) { ShowMatrixInfoZone(*this, kMatrixInfoZones[0], visible); }
void CDlgMatrixInfo::SetRedZoneStatus(bool visible) { ShowMatrixInfoZone(*this, kMatrixInfoZones[1], visible); }

void CDlgMatrixInfo::SetSingleStatus() {
  if (auto* group = findControl<QGroupBox>(6082)) group->setTitle(QStringLiteral("Information"));
  SetRedZoneStatus(false);
  vkui::ShowControls(*this, {6091}, false);
  // SetRedZoneStatus(false) has just shown this label, so it must be hidden after that call; in
  // the other order "not found" would remain without its group box.
  vkui::ShowControls(*this, {6058}, false);
}

}  // namespace VkControl
