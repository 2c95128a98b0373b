/*
 * Turns one IOBoardRow into ten report cells and later styles them. The constructor creates the
 * cells and calls Refresh, which writes captions and flags and can be called again with new
 * values. GetItemMetrics works from that stored state: the flag for the temperature, the caption
 * itself for supplies and fans.
 */
#include "corvane/audio/IOBoardRecord.h"

#include "corvane/audio/AudioPageKit.h"
#include "vkdialog/DialogLayout.h"
#include "vkdialog/ReportColumn.h"

namespace VkControl {

namespace ioboardrecord {

constexpr int kTemperatureColumn = 5;
constexpr int kFirstSupplyColumn = 6;

bool IsMadi(unsigned type) { return type >= 37 && type <= 39; }
bool IsEmbedder(unsigned type) {
  for (unsigned t : {47u, 48u, 59u, 60u, 63u, 64u, 65u, 66u})
    if (t == type) return true;
  return false;
}

}  // namespace ioboardrecord

CIOBoardRecord::CIOBoardRecord(uint16_t portId, const IOBoardRow& row) : m_nPortId(portId) {
  SetId(portId);
  // Ports are shown counting from zero: id 1 appears as "0".
  AddItem(std::make_unique<vkreport::ReportRecordItemText>(QString::number(static_cast<int>(portId) - 1)));
  // The items must exist before Refresh runs, as it looks them up by index.
  for (int i = 1; i < kColumns; ++i) AddItem(std::make_unique<vkreport::ReportRecordItemText>(QString()));
  Refresh(row, false);
}

void CIOBoardRecord::Refresh(const IOBoardRow& row, bool refresh) {
  m_nBoardType = static_cast<uint16_t>(row.boardType);
  QString texts[kColumns];
  if (!row.present) {
    m_bTemperatureGood = true;
    if (refresh) m_bSupply1[0] = m_bSupply1[1] = m_bSupply2[0] = m_bSupply2[1] = true;
    // The dash also lands in texts[0], but the loop at the end starts at 1, so the port number
    // stays.
    for (QString& t : texts) t = QStringLiteral("-");
    texts[1] = QStringLiteral("No");
  } else {
    m_bTemperatureGood = row.temperatureGood;
    m_bSupply1[0] = row.supply1[0];
    m_bSupply1[1] = row.supply1[1];
    m_bSupply2[0] = row.supply2[0];
    m_bSupply2[1] = row.supply2[1];
    texts[1] = QStringLiteral("Yes");
    texts[2] = row.type;
    texts[3] = row.range;
    texts[4] = row.sync;
    texts[5] = QString::number(row.temperature) + QLatin1Char(' ') + vkui::DegreesCelsius();
    const QString dash = QStringLiteral("-");
    const QString good = QStringLiteral("Good");
    // Two type groups blank some columns: type 47 gets dashes in 6 to 9, type 38 only in the fan
    // columns 7 and 9, while type 40 is in neither group and has all four worked out from its
    // supply flags.
    if (ioboardrecord::IsEmbedder(row.boardType)) {
      texts[6] = texts[7] = texts[8] = texts[9] = dash;
    } else {
      const bool madi = ioboardrecord::IsMadi(row.boardType);
      texts[6] = audiokit::SupplyPowerText(row.supply1[0], row.supply1[1]);
      texts[7] = madi ? dash : audiokit::SupplyFanText(row.supply1[0], row.supply1[1], good);
      texts[8] = audiokit::SupplyPowerText(row.supply2[0], row.supply2[1]);
      texts[9] = madi ? dash : audiokit::SupplyFanText(row.supply2[0], row.supply2[1], good);
    }
  }
  for (int i = 1; i < kColumns; ++i) GetItem(i)->SetCaption(texts[i]);
}

void CIOBoardRecord::GetItemMetrics(const vkreport::ReportDrawArgs& args, vkreport::ReportItemMetrics& metrics) {
  if (!args.column) return;
  const int index = args.column->GetItemIndex();
  if (index == ioboardrecord::kTemperatureColumn) {
    if (!m_bTemperatureGood) {
      metrics.bold = true;
      metrics.textColor = audiokit::kErrorEdit;
    }
  } else if (index >= ioboardrecord::kFirstSupplyColumn && index < kColumns) {
    // The styling follows the caption, so rewording a supply or fan text can change how it is
    // drawn.
    audiokit::StateCellMetrics(GetItem(index)->GetCaption(args.column), metrics);
  }
}

}  // namespace VkControl
