/*
 * Lays out two identical panels, one per controller, and fills them in two stages. Each public
 * Init method packs its arguments into an array and hands it, with kPrimary or kRedundant, to a
 * shared private method, so the id table is what tells the sides apart. InitData has to come
 * first, because it shows or hides the whole side; InitVersionData follows, because it may hide
 * the last row again.
 */
#include "corvane/audio/DlgOrvikZarnInfo.h"

#include <QLabel>

#include "corvane/audio/AudioPageKit.h"
#include "vkdialog/DialogLayout.h"

namespace VkControl {

namespace dlgorvikzarninfo {

// The position in this list is the row number that indexes labels and edits of a Side, so moving a
// caption needs the same move in both id tables.
constexpr std::array<const char*, 10> kCaptions = {"Type", "Serial Number", "IP Address", "MAC Address", "Power Supply",
                                                   "Fan",  "Boot",          "APP",        "CPLD",        "Redboot"};
// Rows of the version fields within a side (Boot, APP, CPLD, Redboot).
constexpr int kBoot = 6, kApp = 7, kCpld = 8, kRedboot = 9;

}  // namespace dlgorvikzarninfo

using namespace dlgorvikzarninfo;

const CDlgOrvikZarnInfo::Side CDlgOrvikZarnInfo::kPrimary = {
    {1733, 1735, 1737, 1739, 1958, 1959, 1741, 1743, 1745, 1968},
    {1734, 1736, 1738, 1740, 1962, 1963, 1742, 1744, 1746, 1970},
    IDC_PRI_NOT_FOUND};
// Ids stand in caption order, not numeric order: labels[2] is 1754 here and gets the caption "IP
// Address".
const CDlgOrvikZarnInfo::Side CDlgOrvikZarnInfo::kRedundant = {
    {1755, 1757, 1754, 1756, 1960, 1961, 1758, 1759, 1760, 1972},
    {1747, 1748, 1749, 1750, 1964, 1966, 1751, 1752, 1753, 1974},
    IDC_RED_NOT_FOUND};

CDlgOrvikZarnInfo::CDlgOrvikZarnInfo(QWidget* parent) : CDialogEx(IDD, parent) {
  setFixedSize(MapDialogSize(QSize(403, 278)));
  BuildSide(kPrimary, QStringLiteral("Primary"), 4);
  BuildSide(kRedundant, QStringLiteral("Redundant"), 142);
  audiokit::PaintRedOnErrorAll(this);
}

CDlgOrvikZarnInfo::~CDlgOrvikZarnInfo() = default;

void CDlgOrvikZarnInfo::BuildSide(const Side& side, const QString& caption, int top) {
  vkui::AddGroup(*this, -1, caption, QRect(7, top, 389, 132));
  for (int i = 0; i < 10; ++i) {
    // Identity on the left, versions on the right.
    const bool right = i >= kBoot;
    // The right column restarts at row 0: with top 4, i = 8 gives row 2, x = 204 and y = 4 + 16 +
    // 36 = 56, level with i = 2 on the left.
    const int row = right ? i - kBoot : i;
    const int x = right ? 204 : 14;
    const int y = top + 16 + 18 * row;
    auto* label = vkui::AddLabel(*this, side.labels[i], QString::fromLatin1(kCaptions[i]), QRect(x, y + 2, 62, 8));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* edit = vkui::AddReadOnlyEdit(*this, side.edits[i], QRect(x + 66, y, 112, 12));
    edit->setAlignment(Qt::AlignCenter);
  }
  vkui::AddLabel(*this, side.notFound, QStringLiteral("Controller Not Found"), QRect(14, top + 60, 375, 10))
      ->setAlignment(Qt::AlignCenter);
  vkui::ShowControls(*this, {side.notFound}, false);
}

// A side shows either its rows or the notice. When found is false the edits keep their earlier
// texts, hidden, until a call with found true rewrites the first six.
void CDlgOrvikZarnInfo::InitData(const Side& side, const std::array<QString, 6>& texts, bool found) {
  // All ten rows are switched, including a Redboot row that InitVersionData hid earlier.
  for (int i = 0; i < 10; ++i) {
    vkui::ShowControls(*this, {side.labels[i]}, found);
    vkui::ShowControls(*this, {side.edits[i]}, found);
  }
  vkui::ShowControls(*this, {side.notFound}, !found);
  if (!found) return;
  for (int i = 0; i < 6; ++i) vkui::SetControlText(*this, side.edits[i], texts[i]);
}

void CDlgOrvikZarnInfo::InitVersionData(const Side& side, const std::array<QString, 4>& texts, bool present,
                                        bool newLayout) {
  if (!present) return;
  // The texts do not arrive in row order: the first goes to row 8, the second to row 6, the third
  // to row 7, and the fourth to row 9 in the new layout only.
  vkui::SetControlText(*this, side.edits[kCpld], texts[0]);
  vkui::SetControlText(*this, side.edits[kBoot], texts[1]);
  vkui::SetControlText(*this, side.edits[kApp], texts[2]);
  if (newLayout) {
    vkui::SetControlText(*this, side.edits[kRedboot], texts[3]);
    if (auto* l = findControl<QLabel>(side.labels[kCpld])) l->setText(QStringLiteral("Factory APP"));
    if (auto* l = findControl<QLabel>(side.labels[kApp])) l->setText(QStringLiteral("Main APP"));
    if (auto* l = findControl<QLabel>(side.labels[kBoot])) l->setText(QStringLiteral("Bootstrap"));
  } else {
    vkui::ShowControls(*this, {side.labels[kRedboot]}, false);
    vkui::ShowControls(*this, {side.edits[kRedboot]}, false);
  }
}

void CDlgOrvikZarnInfo::InitPrimaryData(const QString& type, const QString& serial, const QString& ip,
                                        const QString& mac, const QString& powerSupply, const QString& fan,
                                        bool found) {
  // The list must follow the first six captions; all six are QString, so a swapped pair would
  // still compile.
  InitData(kPrimary, {type, serial, ip, mac, powerSupply, fan}, found);
}

void CDlgOrvikZarnInfo::InitRedundantData(const QString& type, const QString& serial, const QString& ip,
                                          const QString& mac, const QString& powerSupply, const QString& fan,
                                          bool found) {
  InitData(kRedundant, {type, serial, ip, mac, powerSupply, fan}, found);
}

void CDlgOrvikZarnInfo::InitPriVersionData(const QString& first, const QString& second, const QString& third,
                                           const QString& fourth, bool present, bool newLayout) {
  InitVersionData(kPrimary, {first, second, third, fourth}, present, newLayout);
}

void CDlgOrvikZarnInfo::InitRedVersionData(const QString& first, const QString& second, const QString& third,
                                           const QString& fourth, bool present, bool newLayout) {
  InitVersionData(kRedundant, {first, second, third, fourth}, present, newLayout);
}

}  // namespace VkControl
