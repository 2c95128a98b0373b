/*
 * Lays out the details of two frame controllers side by side, with the sync fields below, and
 * fills them on request. A table of nine rows holds the label and field ids for both sides; the
 * constructor, InitZone and SetInfoZone all walk it, so a row's position links its caption, its
 * controls and its text. The Init methods for the two sides pack their arguments into an array in
 * that row order. InitZone then sets the visibility and, if the controller was found, writes the
 * texts.
 */
#include "tellan/DlgFrameControllerInfo.h"

#include <QGroupBox>
#include <QLabel>

#include "tellan/FcDialogSupport.h"
#include "vkdialog/DialogLayout.h"

namespace VkControl {

namespace {

// One row of a zone: its label and the field ids of both sides.
struct InfoRow {
  // In both id pairs, index 0 is the primary side and index 1 the redundant one. The ids count
  // within this dialog only: 6024 is the primary strobe field here and a label in the frame
  // controller control dialog.
  const char* label;
  int labelId[2];
  int fieldId[2];
};
// In the order of the texts InitPrimaryData takes.
constexpr InfoRow kInfoRows[9] = {
    {"Frame Type", {6021, 6031}, {6001, 6009}},
    {"Mode", {6025, 6035}, {6004, 6012}},
    {"IP Address", {6022, 6032}, {6002, 6010}},
    {"Serial Number", {6026, 6036}, {6005, 6013}},
    {"MAC Address", {6023, 6033}, {6003, 6011}},
    {"Boot Version", {6027, 6037}, {6006, 6014}},
    {"Installer Version", {6028, 6038}, {6007, 6015}},
    {"Application Version", {6029, 6039}, {6008, 6016}},
    {"Strobe", {6030, 6044}, {6024, 6043}},
};
constexpr int kNotFoundId[2] = {6057, 6058};

}  // namespace

CDlgFrameControllerInfo::CDlgFrameControllerInfo(QWidget* parent) : CDialogEx(IDD, parent) {
  setFixedSize(MapDialogSize(QSize(483, 349)));
  const char* captions[2] = {"Primary", "Redundant"};
  for (int side = 0; side < 2; ++side) {
    // The groups start at x = 7 and x = 245, and the second ends at 476 of the dialog's 483 units.
    const int x = 7 + 238 * side;
    QGroupBox* group = vkui::AddGroup(*this, -1, QString::fromLatin1(captions[side]), QRect(x, 7, 231, 236));
    // The rows are 24 units apart, so the ninth field starts at 14 + 24 * 8 = 206 and ends at 220,
    // inside the group's height of 236. A tenth row would not fit.
    for (int i = 0; i < 9; ++i) {
      const InfoRow& row = kInfoRows[i];
      vkui::AddLabel(*this, row.labelId[side], QString::fromLatin1(row.label), QRect(8, 16 + 24 * i, 80, 10), group);
      vkui::AddReadOnlyEdit(*this, row.fieldId[side], QRect(90, 14 + 24 * i, 132, 14), group);
    }
    QLabel* notFound = vkui::AddLabel(*this, kNotFoundId[side], tellan::kNotFound, QRect(8, 110, 215, 12), group);
    notFound->setAlignment(Qt::AlignCenter);
    notFound->hide();
  }
  QGroupBox* sync = vkui::AddGroup(*this, -1, QStringLiteral("Sync"), QRect(7, 250, 469, 92));
  const struct {
    const char* label;
    int field;
    int x;
    int y;
  } syncRows[4] = {{"Sync1 Status", 6017, 8, 18},
                   {"Sync1 Reference", 6018, 240, 18},
                   {"Sync2 Status", 6019, 8, 50},
                   {"Sync2 Reference", 6020, 240, 50}};
  for (const auto& row : syncRows) {
    // These labels get -1 as their id because no code here looks them up again; the sync part is
    // never hidden.
    vkui::AddLabel(*this, -1, QString::fromLatin1(row.label), QRect(row.x, row.y + 2, 80, 10), sync);
    vkui::AddReadOnlyEdit(*this, row.field, QRect(row.x + 84, row.y, 130, 14), sync);
  }
}

CDlgFrameControllerInfo::~CDlgFrameControllerInfo() = default;

void CDlgFrameControllerInfo::InitPrimaryData(const QString& frameType, const QString& mode, const QString& ip,
                                              const QString& serial, const QString& mac, const QString& bootVersion,
                                              const QString& installerVersion, const QString& applicationVersion,
                                              bool found, const QString& strobe) {
  // The strobe comes after the found flag in the parameters but is the ninth text here, matching
  // the last table row. A new row needs its text at the same index in this array and in the one of
  // InitRedundantData.
  const QString texts[9] = {frameType,          mode,  ip, serial, mac, bootVersion, installerVersion,
                            applicationVersion, strobe};
  InitZone(0, texts, found);
}

void CDlgFrameControllerInfo::InitRedundantData(const QString& frameType, const QString& mode, const QString& ip,
                                                const QString& serial, const QString& mac, const QString& bootVersion,
                                                const QString& installerVersion, const QString& applicationVersion,
                                                bool found, const QString& strobe) {
  const QString texts[9] = {frameType,          mode,  ip, serial, mac, bootVersion, installerVersion,
                            applicationVersion, strobe};
  InitZone(1, texts, found);
}

// The visibility is set even when the controller is missing, so that its rows give way to the
// not-found label before the early return.
void CDlgFrameControllerInfo::InitZone(int side, const QString (&texts)[9], bool found) {
  if (side == 0) {
    SetPriZoneStatus(found);
  } else {
    SetRedZoneStatus(found);
  }
  // A missing controller's fields keep what they showed.
  if (!found) return;
  for (int i = 0; i < 9; ++i) vkui::SetControlText(*this, kInfoRows[i].fieldId[side], texts[i]);
}

// The sync fields belong to the frame and not to one controller, so they are written whatever the
// found flags of the two sides were.
void CDlgFrameControllerInfo::InitSyncData(const QString& sync1Status, const QString& sync1Reference,
                                           const QString& sync2Status, const QString& sync2Reference) {
  vkui::SetControlText(*this, 6017, sync1Status);
  vkui::SetControlText(*this, 6018, sync1Reference);
  vkui::SetControlText(*this, 6019, sync2Status);
  vkui::SetControlText(*this, 6020, sync2Reference);
}

namespace {

// The rows and the not-found label get opposite states, so one of the two is always showing. The
// group box is left alone and frames whichever it is. Controls that cannot be found are skipped.
void SetInfoZone(CDialogEx& dlg, int side, bool show) {
  for (const InfoRow& row : kInfoRows) {
    if (QWidget* w = dlg.findControl(row.labelId[side])) w->setVisible(show);
    if (QWidget* w = dlg.findControl(row.fieldId[side])) w->setVisible(show);
  }
  if (QWidget* w = dlg.findControl(kNotFoundId[side])) w->setVisible(!show);
}

}  // namespace

void CDlgFrameControllerInfo::SetPriZoneStatus(bool show) { SetInfoZone(*this, 0, show); }
void CDlgFrameControllerInfo::SetRedZoneStatus(bool show) { SetInfoZone(*this, 1, show); }

}  // namespace VkControl
