/*
 * Builds and fills a read-only status page with two identical halves, one for the primary module
 * and one for the redundant. A Half holds the control ids of one side, so the same private methods
 * lay out, show and fill either, and the public Pri and Red methods merely choose kPrimary or
 * kRedundant. The page keeps no readings of its own: callers push finished strings, which go
 * straight into the controls. For each half the module's status has to come first, because
 * SetZoneStatus resets the visibility that the controller and CPLD methods then refine.
 */
#include "corvane/audio/DlgOrvikPeltoInfo.h"

#include <QGroupBox>
#include <QLabel>
#include <QPixmap>

#include "corvane/audio/AudioPageKit.h"
#include "vkdialog/DialogLayout.h"

namespace VkControl {

// The values are matched to Half's fields by position alone. Nearly all are plain ints, so two
// swapped entries would still compile and send text or visibility changes to the wrong control.
// Keep the order equal to the declaration of Half, and keep both tables in step.
const CDlgOrvikPeltoInfo::Half CDlgOrvikPeltoInfo::kPrimary = {1994,
                                                               2003,
                                                               1996,
                                                               {1999, 2000, 2001},
                                                               2006,
                                                               1997,
                                                               {2002, 2004, 2005},
                                                               2007,
                                                               1998,
                                                               {2011, 2012, 2013},
                                                               {2008, 2009, 2010},
                                                               1691,
                                                               1692,
                                                               1693,
                                                               1688,
                                                               1689,
                                                               1696,
                                                               1697,
                                                               2038,
                                                               2036,
                                                               1694};
// No id here repeats one from kPrimary. Both halves live in the same dialog and controls are
// reached by id, so a shared number would make the two sides ambiguous.
const CDlgOrvikPeltoInfo::Half CDlgOrvikPeltoInfo::kRedundant = {1995,
                                                                 2032,
                                                                 2014,
                                                                 {2017, 2018, 2019},
                                                                 2023,
                                                                 2015,
                                                                 {2020, 2021, 2022},
                                                                 2024,
                                                                 2016,
                                                                 {2028, 2029, 2030},
                                                                 {2025, 2026, 2027},
                                                                 1712,
                                                                 1716,
                                                                 1724,
                                                                 1714,
                                                                 1703,
                                                                 1718,
                                                                 1704,
                                                                 2039,
                                                                 2037,
                                                                 1695};

// Lists what is visible only while the module is present: 28 ids, which is each id of the half
// except notFound, since that label is shown in the opposite case. A control added to Half must be
// added here too, with the array size raised, or it will stay on screen when the module is
// missing.
std::array<int, 28> CDlgOrvikPeltoInfo::Half::Zone() const {
  return {standardPicture, enhancedPicture, priGroup,      priEdits[0],   priEdits[1],   priEdits[2], priNotFound,
          redGroup,        redEdits[0],     redEdits[1],   redEdits[2],   redNotFound,   typeGroup,   rangeLabels[0],
          rangeLabels[1],  rangeLabels[2],  rangeEdits[0], rangeEdits[1], rangeEdits[2], infoGroup,   serialLabel,
          serialEdit,      syncLabel,       syncEdit,      cpldLabel,     cpldEdit,      fpgaLabel,   fpgaEdit};
}

namespace dlgorvikpeltoinfo {

// The rectangle is in dialog units and fixes the position, but its size holds only if the image
// cannot be loaded. Otherwise the label takes the pixmap's own pixel size, so the picture is
// neither cropped nor padded.
QLabel* Picture(CDialogEx* dlg, int id, int bitmap, const QRect& dlu) {
  auto* label = vkui::AddLabel(*dlg, id, QString(), dlu);
  const QPixmap pixmap(QStringLiteral(":/corvane/bitmaps/%1.png").arg(bitmap));
  label->setPixmap(pixmap);
  if (!pixmap.isNull()) label->resize(pixmap.size());
  return label;
}

QLineEdit* CentredEdit(CDialogEx* dlg, int id, const QRect& dlu) {
  auto* edit = vkui::AddReadOnlyEdit(*dlg, id, dlu);
  edit->setAlignment(Qt::AlignCenter);
  return edit;
}

QLabel* CentredLabel(CDialogEx* dlg, int id, const QString& text, const QRect& dlu) {
  auto* label = vkui::AddLabel(*dlg, id, text, dlu);
  label->setAlignment(Qt::AlignCenter);
  return label;
}

}  // namespace dlgorvikpeltoinfo

using namespace dlgorvikpeltoinfo;

CDlgOrvikPeltoInfo::CDlgOrvikPeltoInfo(QWidget* parent) : CDialogEx(IDD, parent) {
  // The height fits both halves: each is 260 units high, the first from 4 to 264 and the second
  // from 268 to 528, which leaves 5 units below.
  setFixedSize(MapDialogSize(QSize(416, 533)));
  BuildHalf(kPrimary, QStringLiteral("Primary Pelto/EPelto"), QStringLiteral("Primary Controller not found"),
            QStringLiteral("Redundant Controller not found"), 4);
  BuildHalf(kRedundant, QStringLiteral("Redundant Pelto/EPelto"), QStringLiteral("Primary Controller not found"),
            QStringLiteral("Redundant Controller not found"), 268);
  audiokit::PaintRedOnErrorAll(this);
}

CDlgOrvikPeltoInfo::~CDlgOrvikPeltoInfo() = default;

// Lays out one half, with vertical positions counted from top so that both halves look the same.
// Despite their names, priTitle and redTitle are the texts of the controllers' not-found labels;
// the frame captions are fixed below.
void CDlgOrvikPeltoInfo::BuildHalf(const Half& h, const QString& title, const QString& priTitle,
                                   const QString& redTitle, int top) {
  // The outer frame gets -1 instead of an id from Half, so SetZoneStatus does not touch it and the
  // half keeps its title even when its module is missing.
  vkui::AddGroup(*this, -1, title, QRect(7, top, 402, 260));
  // Both pictures occupy the same place. SetZoneStatus hides the one that does not match the
  // module.
  Picture(this, h.standardPicture, IDB_STANDARD, QRect(14, top + 12, 388, 46));
  Picture(this, h.enhancedPicture, IDB_ENHANCED, QRect(14, top + 12, 388, 46));
  // The two controllers below the module and its type box.
  const struct {
    int group;
    const char* caption;
    const int* edits;
    int notFound;
    // Points at the caller's string, which is enough because the table is used only within this
    // call.
    const QString* notFoundText;
    int x;
  } columns[2] = {{h.priGroup, "PRIMARY CONTROLLER", h.priEdits, h.priNotFound, &priTitle, 14},
                  {h.redGroup, "REDUNDANT CONTROLLER", h.redEdits, h.redNotFound, &redTitle, 142}};
  for (const auto& c : columns) {
    vkui::AddGroup(*this, c.group, QString::fromLatin1(c.caption), QRect(c.x, top + 64, 122, 72));
    // The three rows start at 78, 96 and 114 units below top. The not-found label also sits at 96,
    // over the second field, so InitZarnData shows either the fields or the label.
    for (int i = 0; i < 3; ++i) CentredEdit(this, c.edits[i], QRect(c.x + 8, top + 78 + 18 * i, 106, 12));
    CentredLabel(this, c.notFound, *c.notFoundText, QRect(c.x + 8, top + 96, 106, 10));
  }
  vkui::AddGroup(*this, h.typeGroup, QStringLiteral("Pelto Type"), QRect(270, top + 64, 132, 72));
  const char* const rangeCaptions[3] = {"Output Range", "POWER", "TEMPERATURE"};
  for (int i = 0; i < 3; ++i) {
    // Captions are 8 units high and fields 12, so starting a caption 2 units lower centres it on
    // its field. The information rows below use the same offset.
    vkui::AddLabel(*this, h.rangeLabels[i], QString::fromLatin1(rangeCaptions[i]),
                   QRect(276, top + 80 + 18 * i, 54, 8));
    CentredEdit(this, h.rangeEdits[i], QRect(332, top + 78 + 18 * i, 64, 12));
  }
  vkui::AddGroup(*this, h.infoGroup, QStringLiteral("Infomation"), QRect(14, top + 142, 388, 72));
  const struct {
    int label, edit;
    const char* caption;
    int x, y;
  } info[4] = {{h.serialLabel, h.serialEdit, "Serial Number", 22, 156},
               {h.syncLabel, h.syncEdit, "Sync Reference", 214, 156},
               {h.cpldLabel, h.cpldEdit, "CPLD", 22, 176},
               {h.fpgaLabel, h.fpgaEdit, "FPGA", 214, 176}};
  for (const auto& f : info) {
    vkui::AddLabel(*this, f.label, QString::fromLatin1(f.caption), QRect(f.x, top + f.y + 2, 56, 8));
    CentredEdit(this, f.edit, QRect(f.x + 60, top + f.y, 110, 12));
  }
  // This label lies across the controller and type frames, which works because SetZoneStatus shows
  // it only when those are hidden. It starts hidden, as no status is known yet.
  CentredLabel(this, h.notFound, QStringLiteral("Pelto/EPelto Not Found"), QRect(14, top + 120, 388, 10))->hide();
}

// Switches a whole half between its contents and the single not-found label. With found true and
// enhanced 1, all 28 zone controls are shown, then the standard picture is hidden again, leaving
// 27. Those include both controllers' not-found labels and the CPLD pair, so InitZarnData and
// HideCPLD must be applied after this, and again after each later call.
void CDlgOrvikPeltoInfo::SetZoneStatus(const Half& half, bool found, int enhanced) {
  for (int id : half.Zone()) vkui::ShowControls(*this, {id}, found);
  // Must follow the loop, which has just shown both pictures. Any nonzero enhanced selects the
  // enhanced one.
  if (found) vkui::ShowControls(*this, {enhanced ? half.standardPicture : half.enhancedPicture}, false);
  vkui::ShowControls(*this, {half.notFound}, !found);
}

void CDlgOrvikPeltoInfo::SetPriZoneStatus(bool found, int enhanced) { SetZoneStatus(kPrimary, found, enhanced); }
void CDlgOrvikPeltoInfo::SetRedZoneStatus(bool found, int enhanced) { SetZoneStatus(kRedundant, found, enhanced); }

// Sets the visibility first, then the texts. For a missing module it stops there: the fields keep
// their former texts but are hidden, and a later call with found true overwrites them.
void CDlgOrvikPeltoInfo::InitPeltoData(const Half& half, const QString& prefix, bool found, const QString& type,
                                       const QString& range, const QString& power, const QString& temperature,
                                       int enhanced) {
  SetZoneStatus(half, found, enhanced);
  if (!found) return;
  // Replaces the initial "Pelto Type" caption. The prefix brings its own trailing space, so the
  // type follows it directly.
  if (auto* group = findControl<QGroupBox>(half.typeGroup)) group->setTitle(prefix + type);
  vkui::SetControlText(*this, half.rangeEdits[0], range);
  vkui::SetControlText(*this, half.rangeEdits[1], power);
  vkui::SetControlText(*this, half.rangeEdits[2], temperature);
}

void CDlgOrvikPeltoInfo::InitPriPeltoData(bool found, const QString& type, const QString& range, const QString& power,
                                          const QString& temperature, int enhanced) {
  InitPeltoData(kPrimary, QStringLiteral("Primary "), found, type, range, power, temperature, enhanced);
}

void CDlgOrvikPeltoInfo::InitRedPeltoData(bool found, const QString& type, const QString& range, const QString& power,
                                          const QString& temperature, int enhanced) {
  InitPeltoData(kRedundant, QStringLiteral("Redundant "), found, type, range, power, temperature, enhanced);
}

// Writes texts only and leaves visibility alone, so it may run before or after the module status
// is set, and also while the half is hidden.
void CDlgOrvikPeltoInfo::InitInfoData(const Half& half, const QString& serial, const QString& sync, const QString& cpld,
                                      const QString& fpga) {
  vkui::SetControlText(*this, half.serialEdit, serial);
  vkui::SetControlText(*this, half.syncEdit, sync);
  vkui::SetControlText(*this, half.cpldEdit, cpld);
  vkui::SetControlText(*this, half.fpgaEdit, fpga);
}

void CDlgOrvikPeltoInfo::InitPriPeltoInfoData(const QString& serial, const QString& sync, const QString& cpld,
                                              const QString& fpga) {
  InitInfoData(kPrimary, serial, sync, cpld, fpga);
}

void CDlgOrvikPeltoInfo::InitRedPeltoInfoData(const QString& serial, const QString& sync, const QString& cpld,
                                              const QString& fpga) {
  InitInfoData(kRedundant, serial, sync, cpld, fpga);
}

// Shows either a controller's three fields or its not-found label; the frame around them stays as
// SetZoneStatus left it. The module's own status is not consulted here, so found should be true
// only when the half itself is shown, otherwise the fields would appear beneath the half's
// not-found label. The array reference makes the compiler insist on exactly three ids.
void CDlgOrvikPeltoInfo::InitZarnData(int notFound, const int (&edits)[3], bool found, const QString& state,
                                      const QString& power, const QString& fan) {
  vkui::ShowControls(*this, {notFound}, !found);
  for (int id : edits) vkui::ShowControls(*this, {id}, found);
  // The old texts stay in the hidden fields until the controller is reported as found again.
  if (!found) return;
  vkui::SetControlText(*this, edits[0], state);
  vkui::SetControlText(*this, edits[1], power);
  vkui::SetControlText(*this, edits[2], fan);
}

void CDlgOrvikPeltoInfo::InitPriPeltoPriZarnData(bool found, const QString& state, const QString& power,
                                                 const QString& fan) {
  InitZarnData(kPrimary.priNotFound, kPrimary.priEdits, found, state, power, fan);
}
// Pri and Red occur twice in these names: the first picks the half, the second the controller
// within it.
void CDlgOrvikPeltoInfo::InitPriPeltoRedZarnData(bool found, const QString& state, const QString& power,
                                                 const QString& fan) {
  InitZarnData(kPrimary.redNotFound, kPrimary.redEdits, found, state, power, fan);
}
void CDlgOrvikPeltoInfo::InitRedPeltoPriZarnData(bool found, const QString& state, const QString& power,
                                                 const QString& fan) {
  InitZarnData(kRedundant.priNotFound, kRedundant.priEdits, found, state, power, fan);
}
void CDlgOrvikPeltoInfo::InitRedPeltoRedZarnData(bool found, const QString& state, const QString& power,
                                                 const QString& fan) {
  InitZarnData(kRedundant.redNotFound, kRedundant.redEdits, found, state, power, fan);
}

// Removes the caption together with its field. Showing the half again through SetZoneStatus brings
// both back, because they belong to Zone, so this has to be repeated after each such call.
void CDlgOrvikPeltoInfo::HideCPLD(const Half& half) {
  vkui::ShowControls(*this, {half.cpldLabel}, false);
  vkui::ShowControls(*this, {half.cpldEdit}, false);
}

void CDlgOrvikPeltoInfo::HidePriCPLD() { HideCPLD(kPrimary); }
void CDlgOrvikPeltoInfo::HideRedCPLD() { HideCPLD(kRedundant); }

}  // namespace VkControl
