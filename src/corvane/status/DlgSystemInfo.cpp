/*
 * Lays out two identical zones, one per unit, each with thirteen label and edit pairs and a hidden
 * "not found" line. One field order runs through the control id tables, the captions and the value
 * list in InitUnit, and a shared index ties them together. InitPrimaryData and InitRedundantData
 * pick a zone; InitUnit then switches it between fields and message and writes the texts only if
 * the unit was found.
 */
#include "corvane/status/DlgSystemInfo.h"

#include <QLabel>
#include <QLineEdit>

#include "vkdialog/DialogLayout.h"

namespace VkControl {

// Rows in the setters' order: type, mode, IP, serial, MAC, main boot, main
// CPLD, main application, main debug, RT CPU boot, copy, burn, application.
const CDlgSystemInfo::Zone CDlgSystemInfo::kPrimaryZone = {
    {1277, 1280, 1278, 1281, 1279, 1282, 1283, 1284, 1286, 1287, 1289, 1288, 1290},
    {1251, 1254, 1252, 1255, 1253, 1256, 1257, 1258, 1259, 1260, 1261, 1262, 1263},
    1285};
const CDlgSystemInfo::Zone CDlgSystemInfo::kRedundantZone = {
    {1291, 1294, 1292, 1295, 1293, 1296, 1297, 1298, 1300, 1301, 1303, 1302, 1304},
    {1264, 1267, 1265, 1268, 1266, 1269, 1270, 1271, 1272, 1273, 1274, 1275, 1276},
    1299};

namespace dlgsysteminfo {

// Indexed like the id tables, not by position on the page; kRowOf does the mapping to rows.
const char* const kRowLabels[13] = {"Type",        "Mode",        "IP Address",        "Serial Number", "MAC Address",
                                    "Main Boot",   "Main CPLD",   "Main Application",  "Main Debug",    "RT CPU Boot",
                                    "RT CPU Copy", "RT CPU Burn", "RT CPU Application"};
// The template's row of each field, top to bottom: Type, IP, MAC, Mode, Serial, then the versions.
constexpr int kRowOf[13] = {0, 3, 1, 4, 2, 5, 6, 7, 8, 9, 10, 11, 12};

void BuildZone(CDialogEx* dlg, const CDlgSystemInfo::Zone& z, int groupId, const QString& caption, int top) {
  vkui::AddGroup(*dlg, groupId, caption, QRect(7, top, 395, 184));
  for (int i = 0; i < 13; ++i) {
    // Rows are 13 units apart. In the primary zone, with top 7, Mode has index 1 and row 3 and so
    // gets y = 7 + 12 + 39 = 58.
    const int y = top + 12 + kRowOf[i] * 13;
    vkui::AddLabel(*dlg, z.labels[i], QString::fromLatin1(kRowLabels[i]), QRect(16, y + 2, 80, 8));
    vkui::AddReadOnlyEdit(*dlg, z.edits[i], QRect(100, y, 290, 11));
  }
  // Lies in the same area as the rows, so it starts hidden and ShowZone shows either it or the
  // fields.
  auto* nf =
      vkui::AddLabel(*dlg, z.notFound, QStringLiteral("System Controller Not Found"), QRect(16, top + 85, 378, 10));
  nf->setAlignment(Qt::AlignCenter);
  nf->hide();
}

void ShowZone(CDialogEx* dlg, const CDlgSystemInfo::Zone& z, bool show) {
  for (int i = 0; i < 13; ++i) {
    vkui::ShowControls(*dlg, {z.labels[i]}, show);
    vkui::ShowControls(*dlg, {z.edits[i]}, show);
  }
  vkui::ShowControls(*dlg, {z.notFound}, !show);
}

}  // namespace dlgsysteminfo

CDlgSystemInfo::CDlgSystemInfo(QWidget* parent) : CDialogEx(IDD, parent) {
  if (parent) setWindowFlags(Qt::Widget);
  resize(MapDialogSize(QSize(409, 387)));
  dlgsysteminfo::BuildZone(this, kPrimaryZone, IDC_PRIMARY_GROUP, QStringLiteral("Primary"), 7);
  dlgsysteminfo::BuildZone(this, kRedundantZone, IDC_REDUNDANT_GROUP, QStringLiteral("Redundant"), 196);
}

CDlgSystemInfo::~CDlgSystemInfo() = default;

void CDlgSystemInfo::SetPriZoneStatus(bool show) { dlgsysteminfo::ShowZone(this, kPrimaryZone, show); }
void CDlgSystemInfo::SetRedZoneStatus(bool show) { dlgsysteminfo::ShowZone(this, kRedundantZone, show); }

void CDlgSystemInfo::InitPrimaryData(const UnitTexts& texts, bool found) { InitUnit(kPrimaryZone, texts, found); }
void CDlgSystemInfo::InitRedundantData(const UnitTexts& texts, bool found) { InitUnit(kRedundantZone, texts, found); }

// For a unit not found the edits are hidden but keep their earlier texts, which the next call with
// found set overwrites.
void CDlgSystemInfo::InitUnit(const Zone& zone, const UnitTexts& t, bool found) {
  dlgsysteminfo::ShowZone(this, zone, found);
  if (!found) return;
  // Must stay in the order of the zone tables: a new or moved field has to change in the ids, the
  // captions, kRowOf and here together, or texts land in the wrong edit.
  const QString* values[13] = {&t.type,      &t.mode,      &t.ipAddress,       &t.serialNumber, &t.macAddress,
                               &t.mainBoot,  &t.mainCpld,  &t.mainApplication, &t.mainDebug,    &t.rtCpuBoot,
                               &t.rtCpuCopy, &t.rtCpuBurn, &t.rtCpuApplication};
  for (int i = 0; i < 13; ++i) vkui::SetControlText(*this, zone.edits[i], *values[i]);
}

}  // namespace VkControl
