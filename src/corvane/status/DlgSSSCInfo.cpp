/*
 * Lays out four display pages for a chassis and its controllers and fills them with texts the
 * caller has already formatted. Constructors place read-only edits under fixed ids, and the
 * setters find them again by those ids, so the id lists in both places must agree. Where a
 * controller may be absent, the present flag swaps its fields for a "not found" label, and the
 * setter then returns before writing any text. The system information page drives its two
 * controller zones through shared helpers and one id table per zone.
 */
#include "corvane/status/DlgSSSCInfo.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>

#include "vkdialog/DialogLayout.h"

namespace VkControl {

namespace dlgssscinfo {

// One unit zone of the system information page: label and edit ids of the
// eleven rows (the last three are the extended version rows), the not-found
// text, and the edits of the identity and version setters.
struct Zone {
  // Index i means the same row in labels, edits and kRowLabels, so a row can't be moved in one of
  // them alone.
  int labels[11];
  int edits[11];
  int notFound;
};
// Row 5 is the fan and row 6 the power supply, the reverse of the setters' argument order;
// SetIdentity corrects for that. Some ids, such as 1898 in the redundant table, are used again on
// the chassis status page, so a lookup must go through the right dialog.
constexpr Zone kPrimary = {{1872, 1874, 1876, 1878, 1880, 1904, 1883, 1896, 2066, 2067, 2068},
                           {1873, 1875, 1877, 1879, 1881, 1902, 1882, 1897, 2060, 2061, 2062},
                           1870};
constexpr Zone kRedundant = {{1884, 1886, 1888, 1890, 1892, 1908, 1895, 1899, 2069, 2070, 2071},
                             {1885, 1887, 1889, 1891, 1893, 1906, 1894, 1898, 2063, 2064, 2065},
                             1871};
const char* const kRowLabels[11] = {"Type",        "Mode",        "IP Address",   "Serial Number",
                                    "MAC Address", "Fan",         "Power Supply", "Main Application",
                                    "Bootstrap",   "Factory APP", "Redboot"};

void BuildZone(CDialogEx* dlg, const Zone& z, const QString& caption, int top) {
  auto* group = vkui::AddGroup(*dlg, -1, caption, QRect(7, top, 391, 155));
  // The decision rests on the caption text, so rewording "Primary" in the constructor would leave
  // this group enabled.
  if (caption == QLatin1String("Primary")) group->setEnabled(false);
  for (int i = 0; i < 11; ++i) {
    // Rows are 12 units apart. For the zone at top 7 the first row starts at 19 and the eleventh
    // at 139, inside the group, which ends at 162.
    const int y = top + 12 + i * 12;
    vkui::AddLabel(*dlg, z.labels[i], QString::fromLatin1(kRowLabels[i]), QRect(16, y + 2, 80, 8));
    vkui::AddReadOnlyEdit(*dlg, z.edits[i], QRect(100, y, 290, 11));
  }
  // Lies across the middle rows, so it starts hidden and SetZone shows it just when the rows are
  // hidden.
  auto* nf =
      vkui::AddLabel(*dlg, z.notFound, QStringLiteral("System Controller Not Found"), QRect(16, top + 70, 374, 10));
  nf->setAlignment(Qt::AlignCenter);
  nf->hide();
}

// Shows either the rows or the not-found text. The extended flag matters only for a present unit:
// present false with extended true still hides all eleven rows.
void SetZone(CDialogEx* dlg, const Zone& z, bool present, bool extended) {
  for (int i = 0; i < 8; ++i) {
    vkui::ShowControls(*dlg, {z.labels[i]}, present);
    vkui::ShowControls(*dlg, {z.edits[i]}, present);
  }
  // Rows 8 to 10 are Bootstrap, Factory APP and Redboot.
  for (int i = 8; i < 11; ++i) {
    vkui::ShowControls(*dlg, {z.labels[i]}, present && extended);
    vkui::ShowControls(*dlg, {z.edits[i]}, present && extended);
  }
  vkui::ShowControls(*dlg, {z.notFound}, !present);
}

}  // namespace dlgssscinfo

using namespace dlgssscinfo;

// --- system information --------------------------------------------------------------------------

CDlgSSSCSystemInfo::CDlgSSSCSystemInfo(QWidget* parent) : CDialogEx(IDD, parent) {
  resize(MapDialogSize(QSize(405, 329)));
  BuildZone(this, kPrimary, QStringLiteral("Primary"), 7);
  // The second zone starts at 167, five units below the end of the first (7 + 155 = 162).
  BuildZone(this, kRedundant, QStringLiteral("Redundant"), 167);
}

CDlgSSSCSystemInfo::~CDlgSSSCSystemInfo() = default;

void CDlgSSSCSystemInfo::SetPriZoneStatus(bool present, bool extended) { SetZone(this, kPrimary, present, extended); }
void CDlgSSSCSystemInfo::SetRedZoneStatus(bool present, bool extended) { SetZone(this, kRedundant, present, extended); }

namespace dlgssscinfo {
// The texts must come as exactly seven strings in the order named below, because the pointer
// carries no length.
void SetIdentity(CDialogEx* dlg, const Zone& z, const QString* texts) {
  // Type, mode, IP, serial, MAC, power supply, fan.
  const int order[7] = {0, 1, 2, 3, 4, 6, 5};
  for (int i = 0; i < 7; ++i) vkui::SetControlText(*dlg, z.edits[order[i]], texts[i]);
}
void SetVersions(CDialogEx* dlg, const Zone& z, const QString* texts) {
  // The four version texts fill rows 7 to 10. Row 7, the main application, belongs to the basic
  // rows, while the other three are visible just for an extended unit.
  for (int i = 0; i < 4; ++i) vkui::SetControlText(*dlg, z.edits[7 + i], texts[i]);
}
}  // namespace dlgssscinfo

void CDlgSSSCSystemInfo::InitPrimaryData(const QString& type, const QString& mode, const QString& ip,
                                         const QString& serial, const QString& mac, const QString& powerSupply,
                                         const QString& fan, bool present, bool extended) {
  SetPriZoneStatus(present, extended);
  // An absent unit keeps its former texts in the hidden edits; they are overwritten when it is
  // next reported present.
  if (!present) return;
  const QString texts[7] = {type, mode, ip, serial, mac, powerSupply, fan};
  SetIdentity(this, kPrimary, texts);
}

void CDlgSSSCSystemInfo::InitRedundantData(const QString& type, const QString& mode, const QString& ip,
                                           const QString& serial, const QString& mac, const QString& powerSupply,
                                           const QString& fan, bool present, bool extended) {
  SetRedZoneStatus(present, extended);
  if (!present) return;
  const QString texts[7] = {type, mode, ip, serial, mac, powerSupply, fan};
  SetIdentity(this, kRedundant, texts);
}

// Writes texts without touching visibility, which InitPrimaryData or SetPriZoneStatus decides. The
// three extended texts are stored even while their rows are hidden.
void CDlgSSSCSystemInfo::InitPriVersionData(const QString& mainApp, const QString& bootstrap, const QString& factoryApp,
                                            const QString& redboot, bool present) {
  if (!present) return;
  const QString texts[4] = {mainApp, bootstrap, factoryApp, redboot};
  SetVersions(this, kPrimary, texts);
}

void CDlgSSSCSystemInfo::InitRedVersionData(const QString& mainApp, const QString& bootstrap, const QString& factoryApp,
                                            const QString& redboot, bool present) {
  if (!present) return;
  const QString texts[4] = {mainApp, bootstrap, factoryApp, redboot};
  SetVersions(this, kRedundant, texts);
}

// --- chassis status ------------------------------------------------------------------------------

namespace dlgssscinfo {
// At the template's corner, as large as its picture.
QLabel* AddPicture(CDialogEx* dlg, int id, int bitmap) {
  // Placed with zero size first, since the size comes from the loaded picture in pixels and not
  // from dialog units. A picture that fails to load has size 0 by 0, so the label then takes up no
  // space.
  auto* pic = vkui::PlaceAt(*dlg, new QLabel(dlg), id, QRect(7, 4, 0, 0));
  const QPixmap pixmap(QStringLiteral(":/corvane/bitmaps/%1.png").arg(bitmap));
  pic->setPixmap(pixmap);
  pic->resize(pixmap.size());
  // Comes after the resize, because the dialog is to be fitted to the picture's final size.
  vkui::GrowToHold(*dlg, *pic);
  return pic;
}
}  // namespace dlgssscinfo

CDlgSSSCStatus::CDlgSSSCStatus(QWidget* parent) : CDialogEx(IDD, parent) {
  resize(MapDialogSize(QSize(378, 171)));
  // Both pictures occupy the same corner; InitDialogControl shows one and hides the other.
  AddPicture(this, 2051, 921);
  AddPicture(this, 2052, 933);
  vkui::AddGroup(*this, 2049, QStringLiteral("LUNET PRIMARY"), QRect(7, 72, 118, 92));
  vkui::AddReadOnlyEdit(*this, 1898, QRect(14, 88, 104, 12));
  vkui::AddReadOnlyEdit(*this, 1900, QRect(14, 106, 104, 12));
  vkui::AddReadOnlyEdit(*this, 1901, QRect(14, 124, 104, 12));
  // Overlaps the middle edit, which spans 106 to 118, and isn't hidden here as it is in BuildZone.
  // SetPriZoneStatus has to run to choose between the edits and this text.
  auto* priNf = vkui::AddLabel(*this, 1913, QStringLiteral("Primary Controller not found"), QRect(14, 112, 104, 10));
  priNf->setAlignment(Qt::AlignCenter);
  vkui::AddGroup(*this, 2050, QStringLiteral("LUNET REDUNDANT"), QRect(130, 72, 118, 92));
  vkui::AddReadOnlyEdit(*this, 1903, QRect(137, 88, 104, 12));
  vkui::AddReadOnlyEdit(*this, 1905, QRect(137, 106, 104, 12));
  vkui::AddReadOnlyEdit(*this, 1907, QRect(137, 124, 104, 12));
  auto* redNf = vkui::AddLabel(*this, 1914, QStringLiteral("Redundant Controller not found"), QRect(137, 112, 104, 10));
  redNf->setAlignment(Qt::AlignCenter);
  vkui::AddGroup(*this, 1912, QStringLiteral("TARVO 3"), QRect(253, 72, 118, 92));
  const char* const captions[3] = {"I/O SIZE", "POWER", "TEMPERATURE"};
  // Paired by position with the captions above: I/O SIZE is 1909, POWER is 1910 and TEMPERATURE is
  // 1911, the ids UpdateCtrlData writes to.
  const int edits[3] = {1909, 1910, 1911};
  for (int i = 0; i < 3; ++i) {
    // Wide enough for "TEMPERATURE" whole; the values are short.
    vkui::AddLabel(*this, -1, QString::fromLatin1(captions[i]), QRect(260, 90 + i * 18, 56, 8));
    vkui::AddReadOnlyEdit(*this, edits[i], QRect(317, 88 + i * 18, 47, 12))->setAlignment(Qt::AlignCenter);
  }
  OnInitDialog();
}

CDlgSSSCStatus::~CDlgSSSCStatus() = default;

bool CDlgSSSCStatus::OnInitDialog() { return true; }

void CDlgSSSCStatus::UpdateCtrlData(const QString& name, const QString& ioSize, const QString& power,
                                    const QString& temperature) {
  // The name replaces the group's title, so the caption given in the constructor is just a
  // starting value.
  if (auto* group = findControl<QGroupBox>(1912)) group->setTitle(name);
  vkui::SetControlText(*this, 1909, ioSize);
  vkui::SetControlText(*this, 1910, power);
  vkui::SetControlText(*this, 1911, temperature);
}

// Edits and not-found label get opposite visibility, since they share the same area of the group.
void CDlgSSSCStatus::SetPriZoneStatus(bool present) {
  for (int id : {1898, 1900, 1901}) vkui::ShowControls(*this, {id}, present);
  vkui::ShowControls(*this, {1913}, !present);
}

void CDlgSSSCStatus::SetRedZoneStatus(bool present) {
  for (int id : {1903, 1905, 1907}) vkui::ShowControls(*this, {id}, present);
  vkui::ShowControls(*this, {1914}, !present);
}

// Visibility is settled first; for an absent controller the old lines stay in the hidden edits.
// UpdateRedundantData follows the same steps with its own ids.
void CDlgSSSCStatus::UpdatePrimaryData(const QString& line1, const QString& line2, const QString& line3, bool present) {
  SetPriZoneStatus(present);
  if (!present) return;
  vkui::SetControlText(*this, 1898, line1);
  vkui::SetControlText(*this, 1900, line2);
  vkui::SetControlText(*this, 1901, line3);
}

void CDlgSSSCStatus::UpdateRedundantData(const QString& line1, const QString& line2, const QString& line3,
                                         bool present) {
  SetRedZoneStatus(present);
  if (!present) return;
  vkui::SetControlText(*this, 1903, line1);
  vkui::SetControlText(*this, 1905, line2);
  vkui::SetControlText(*this, 1907, line3);
}

void CDlgSSSCStatus::InitDialogControl(bool saltor1500) {
  // The constructor's titles serve the other case, so titles change just when the flag is set,
  // while the pictures below are switched either way.
  if (saltor1500) {
    if (auto* g = findControl<QGroupBox>(2049)) g->setTitle(QStringLiteral("SALTOR1500 PRIMARY"));
    if (auto* g = findControl<QGroupBox>(2050)) g->setTitle(QStringLiteral("SALTOR1500 REDUNDANT"));
  }
  vkui::ShowControls(*this, {2051}, !saltor1500);
  vkui::ShowControls(*this, {2052}, saltor1500);
}

// --- chassis and I/O board identity --------------------------------------------------------------

CDlgSSSCInfo::CDlgSSSCInfo(QWidget* parent) : CDialogEx(IDD, parent) {
  resize(MapDialogSize(QSize(386, 64)));
  const char* const captions[3] = {"Type", "Serial Number", "CPLD"};
  // Paired by position with the captions. InitData fills the first two and InitVersionData the
  // third, so the identity and the version can arrive separately and in either order.
  const int edits[3] = {1806, 1808, 1810};
  for (int i = 0; i < 3; ++i) {
    vkui::AddLabel(*this, -1, QString::fromLatin1(captions[i]), QRect(10, 12 + i * 16, 70, 8));
    vkui::AddReadOnlyEdit(*this, edits[i], QRect(84, 10 + i * 16, 290, 12));
  }
}

CDlgSSSCInfo::~CDlgSSSCInfo() = default;

void CDlgSSSCInfo::InitData(const QString& type, const QString& serial) {
  vkui::SetControlText(*this, 1806, type);
  vkui::SetControlText(*this, 1808, serial);
}

void CDlgSSSCInfo::InitVersionData(const QString& cpld) { vkui::SetControlText(*this, 1810, cpld); }

CDlgSSSCIOBrdInfo::CDlgSSSCIOBrdInfo(QWidget* parent) : CDialogEx(IDD, parent) {
  resize(MapDialogSize(QSize(467, 75)));
  vkui::AddGroup(*this, -1, QStringLiteral("Information"), QRect(7, 4, 453, 66));
  const char* const captions[3] = {"Type", "I/O Range", "FPGA Version"};
  // Paired by position with the captions: 1834 is the type, 1838 the I/O range and 1840 the FPGA
  // version, as InitData expects.
  const int edits[3] = {1834, 1838, 1840};
  for (int i = 0; i < 3; ++i) {
    vkui::AddLabel(*this, -1, QString::fromLatin1(captions[i]), QRect(16, 20 + i * 16, 70, 8));
    vkui::AddReadOnlyEdit(*this, edits[i], QRect(90, 18 + i * 16, 360, 12));
  }
}

CDlgSSSCIOBrdInfo::~CDlgSSSCIOBrdInfo() = default;

void CDlgSSSCIOBrdInfo::InitData(const QString& type, const QString& ioRange, const QString& fpgaVersion) {
  vkui::SetControlText(*this, 1834, type);
  vkui::SetControlText(*this, 1838, ioRange);
  vkui::SetControlText(*this, 1840, fpgaVersion);
}

}  // namespace VkControl
