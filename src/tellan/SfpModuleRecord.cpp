/*
 * Shows one SFP module as a report row whose cell positions come from a layout, so input and
 * output rows share the code. The constructor creates the cells in column order, then Fill writes
 * texts, colours and flags, as it does again for Refresh. GetItemMetrics combines the stored flags
 * with the ignore values to decide which cells stand out.
 */
#include "tellan/SfpModuleRecord.h"

#include "vkdialog/MessageRecordItemCheck.h"
#include "vkdialog/ReportColumn.h"

namespace tellan {

namespace {

constexpr uint32_t kSfpWhite = 0xFFFFFF;
const QString kSfpNA = QStringLiteral("N/A");

}  // namespace

// The layout is held by reference and must outlive the record, as the two constant layouts in the
// header do.
SfpModuleRecord::SfpModuleRecord(const SfpRowLayout& layout, const SfpModuleValues& values)
    : m_layout(layout), m_nId(values.id) {
  SetId(values.id);
  for (int i = 0; i < layout.columns; ++i) {
    if (i == kSfpIgnore1Column || i == layout.ignore2) {
      auto check = std::make_unique<CMessageRecordItemCheck>(false);
      // The raw pointer is taken before the move below empties the unique_ptr. On an input row,
      // column 7 becomes channel 0 and column 10 channel 1.
      m_pIgnore[i == kSfpIgnore1Column ? 0 : 1] = check.get();
      AddItem(std::move(check));
    } else {
      AddItem(std::make_unique<vkreport::ReportRecordItemText>());
    }
  }
  GetItem(0)->SetCaption(QString::number(values.id + 1));
  Fill(values);
}

SfpModuleRecord::~SfpModuleRecord() = default;

void SfpModuleRecord::Refresh(const SfpModuleValues& values) { Fill(values); }

void SfpModuleRecord::Fill(const SfpModuleValues& v) {
  m_bPartFlag = v.partFlag;
  m_bTemperatureFlag = v.temperatureFlag;
  m_bVoltageFlag = v.voltageFlag;
  m_bPowerFlag[0] = v.power1Flag;
  m_bPowerFlag[1] = v.power2Flag;
  // Kept apart from the cells, which show a dash for an absent module, because GetItemMetrics
  // compares the given texts.
  m_strVendor = v.vendor;
  m_strPart = v.part;
  const QString dash = QStringLiteral("-");
  const bool in = v.installed != 0;
  GetItem(1)->SetCaption(in ? QStringLiteral("Yes") : QStringLiteral("No"));
  GetItem(2)->SetCaption(in ? v.vendor : dash);
  GetItem(3)->SetCaption(in ? v.part : dash);
  GetItem(4)->SetCaption(in ? v.temperature : dash);
  GetItem(5)->SetCaption(in ? v.voltage : dash);
  GetItem(kSfpPower1Column)->SetCaption(in ? v.power1 : dash);
  GetItem(kSfpPower1Column)->SetBackgroundColor(in ? v.colour1 : kSfpWhite);
  GetItem(m_layout.power2)->SetCaption(in ? v.power2 : dash);
  GetItem(m_layout.power2)->SetBackgroundColor(in ? v.colour2 : kSfpWhite);
  // Output rows have -1 here and no signal cells to look up.
  if (m_layout.signal1 >= 0) {
    auto yesNo = [&](bool signal) { return in ? (signal ? QStringLiteral("Y") : QStringLiteral("N")) : dash; };
    GetItem(m_layout.signal1)->SetCaption(yesNo(v.signal1));
    GetItem(m_layout.signal2)->SetCaption(yesNo(v.signal2));
  }
  SetIgnore(0, v.ignore1);
  SetIgnore(1, v.ignore2);
}

void SfpModuleRecord::SetIgnore(int channel, int ignore) {
  m_nIgnore[channel] = ignore;
  m_pIgnore[channel]->SetChecked(ignore != 0);
}

void SfpModuleRecord::GetItemMetrics(const vkreport::ReportDrawArgs& args, vkreport::ReportItemMetrics& metrics) {
  if (!args.column) return;
  const int column = args.column->GetItemIndex();
  // A module whose vendor is not known never shows a power alarm.
  const bool known = m_strVendor != kSfpNA && m_strPart != kSfpNA;
  // Part, temperature and voltage follow their flags alone. A power alarm also needs an ignore
  // value of 0 and a vendor and part other than "N/A": on an input row with ignore2 at 1, column 9
  // raises no alarm despite its flag.
  const bool alarm = (m_bPartFlag && column == 3) || (m_bTemperatureFlag && column == 4) ||
                     (m_bVoltageFlag && column == 5) ||
                     (m_nIgnore[0] == 0 && m_bPowerFlag[0] && column == kSfpPower1Column && known) ||
                     (m_nIgnore[1] == 0 && m_bPowerFlag[1] && column == m_layout.power2 && known);
  if (alarm) {
    metrics.bold = true;
    metrics.backColor = kAlarmBack;
  }
}

}  // namespace tellan

namespace VkControl {

CInputSFPRecord::CInputSFPRecord(const tellan::SfpModuleValues& values)
    : SfpModuleRecord(tellan::kInputSfpRow, values) {}
CInputSFPRecord::~CInputSFPRecord() = default;

COutputSFPRecord::COutputSFPRecord(const tellan::SfpModuleValues& values)
    : SfpModuleRecord(tellan::kOutputSfpRow, values) {}
COutputSFPRecord::~COutputSFPRecord() = default;

}  // namespace VkControl
