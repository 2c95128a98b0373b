/*
 * Shows temperatures, thresholds and fan states that the caller pushes in, and sends no commands
 * of its own. The constructor lays out hidden placeholder controls first and then creates the
 * gauges and the fan report from them, so the display methods can use those pointers without
 * checks. Each controller side shows either its gauge or a "not found" label. Fan rows are added
 * once and later looked up by fan id to be updated.
 */
#include "tellan/DlgFrameControllerStatus.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "tellan/FanStatusRecord.h"
#include "tellan/FcDialogSupport.h"
#include "vkdialog/DialogLayout.h"
#include "vkdialog/ReportControl.h"
#include "vkdialog/SliderCtrlEx.h"

namespace VkControl {

namespace {

// A missing reading clears the gauge instead of setting 0, so it cannot be mistaken for a measured
// temperature of 0.
void ShowTemperature(CSliderCtrlEx& gauge, std::optional<int> temperature) {
  if (temperature)
    gauge.SetPosValue(static_cast<float>(*temperature));
  else
    gauge.ClearValue();
}

}  // namespace

CDlgFrameControllerStatus::CDlgFrameControllerStatus(QWidget* parent) : CDialogEx(IDD, parent) {
  setFixedSize(MapDialogSize(QSize(385, 272)));
  const char* captions[2] = {"Primary", "Redundant"};
  const int placeholders[2] = {6071, 6072};
  const int notFound[2] = {6057, 6058};
  for (int side = 0; side < 2; ++side) {
    QGroupBox* group =
        vkui::AddGroup(*this, -1, QString::fromLatin1(captions[side]), QRect(7 + 188 * side, 7, 181, 92));
    // These hidden edits only mark where the gauges go. They must exist before MakeGauge is called
    // with their ids further down.
    vkui::AddReadOnlyEdit(*this, placeholders[side], QRect(8, 14, 165, 70), group)->hide();
    QLabel* label = vkui::AddLabel(*this, notFound[side], tellan::kNotFound, QRect(8, 42, 165, 12), group);
    label->setAlignment(Qt::AlignCenter);
    // Both labels start hidden, so no side is reported as missing before InitDataFrameController
    // has run.
    label->hide();
  }
  QGroupBox* threshold = vkui::AddGroup(*this, -1, QStringLiteral("Threshold"), QRect(7, 104, 370, 72));
  // The ids run from 6075 to 6081 without a gap, because InitThreshold reaches the edits by adding
  // an index to 6075.
  const struct {
    int id;
    const char* label;
    int x, y;
  } fields[7] = {{6075, "High Temperature", 8, 14}, {6076, "High Voltage", 8, 34},  {6077, "Low Voltage", 8, 54},
                 {6078, "High RxPower", 130, 34},   {6079, "Low RxPower", 130, 54}, {6080, "High TxPower", 252, 34},
                 {6081, "Low TxPower", 252, 54}};
  for (const auto& f : fields) {
    vkui::AddLabel(*this, -1, QString::fromLatin1(f.label), QRect(f.x, f.y + 2, 64, 10), threshold);
    vkui::AddReadOnlyEdit(*this, f.id, QRect(f.x + 66, f.y, 48, 14), threshold);
  }
  QGroupBox* fanPlace = vkui::AddGroup(*this, 6220, QString(), QRect(7, 182, 370, 84));

  // What the dialog's initialisation creates over the placeholders.
  m_pPrimaryGauge = tellan::MakeGauge(*this, 6071, kPrimaryGaugeId);
  m_pRedundantGauge = tellan::MakeGauge(*this, 6072, kRedundantGaugeId);
  m_pFanReport = new vkreport::ReportControl(this);
  vkui::SetCtrlId(m_pFanReport, kFanReportId);
  // The report is a child of the dialog and not of the group, and it covers the group's rectangle.
  m_pFanReport->setGeometry(fanPlace->geometry());
  const struct {
    const char* caption;
    int width;
  } columns[3] = {{"Fan", 50}, {"Status", 50}, {"Error Powers", 100}};
  for (int i = 0; i < 3; ++i) {
    auto* column = m_pFanReport->AddColumn(
        std::make_unique<vkreport::ReportColumn>(i, QString::fromLatin1(columns[i].caption), columns[i].width));
    column->SetHeaderAlignment(Qt::AlignCenter);
    column->SetAlignment(Qt::AlignCenter);
    // With sorting off, a click on a header does not reorder the fans.
    column->SetSortable(false);
  }
  m_pFanReport->Populate();
}

CDlgFrameControllerStatus::~CDlgFrameControllerStatus() = default;

void CDlgFrameControllerStatus::InitThreshold(const QString& highTemperature, const QString& highVoltage,
                                              const QString& lowVoltage, const QString& highRxPower,
                                              const QString& lowRxPower, const QString& highTxPower,
                                              const QString& lowTxPower) {
  // The order must match the ids in the constructor's table: index 3, the high RxPower text, goes
  // to 6078.
  const QString texts[7] = {highTemperature, highVoltage, lowVoltage, highRxPower, lowRxPower, highTxPower, lowTxPower};
  for (int i = 0; i < 7; ++i) vkui::SetControlText(*this, 6075 + i, texts[i]);
}

// Visibility is set for each side first, and a reading is written only to a side that was found. A
// side that is not found keeps its last value on the hidden gauge; the next call that finds it
// overwrites or clears that value.
void CDlgFrameControllerStatus::InitDataFrameController(std::optional<int> primaryTemperature, bool primaryFound,
                                                        std::optional<int> redundantTemperature, bool redundantFound) {
  SetPriZoneStatus(primaryFound);
  if (primaryFound) ShowTemperature(*m_pPrimaryGauge, primaryTemperature);
  SetRedZoneStatus(redundantFound);
  if (redundantFound) ShowTemperature(*m_pRedundantGauge, redundantTemperature);
}

// The gauge and label 6057 take opposite states from one flag, so they are not shown together.
// SetRedZoneStatus does the same with 6058.
void CDlgFrameControllerStatus::SetPriZoneStatus(bool show) {
  m_pPrimaryGauge->setVisible(show);
  vkui::ShowControls(*this, {6057}, !show);
}

void CDlgFrameControllerStatus::SetRedZoneStatus(bool show) {
  m_pRedundantGauge->setVisible(show);
  vkui::ShowControls(*this, {6058}, !show);
}

// Does not look for an existing row with the same id. Adding a fan twice gives two rows, and
// RefreshFanRecord would then update only the first.
void CDlgFrameControllerStatus::AddFanRecord(uint16_t fanId, bool on, const QString& errorText) {
  m_pFanReport->AddRecord(std::make_unique<CFanStatusRecord>(fanId, on, errorText));
  m_pFanReport->Populate();
}

// Searches the rows from the top and stops at the first match. An unknown fan id changes no row
// and adds none.
void CDlgFrameControllerStatus::RefreshFanRecord(uint16_t fanId, bool on, const QString& errorText) {
  for (int i = 0; i < m_pFanReport->GetRecordCount(); ++i) {
    auto* fan = dynamic_cast<CFanStatusRecord*>(m_pFanReport->GetRecord(i));
    if (fan && fan->GetFanId() == fanId) {
      fan->Update(on, errorText);
      break;
    }
  }
  m_pFanReport->Populate();
}

}  // namespace VkControl
