/*
 * Builds an input card's status page and keeps it current from notifications. InitControl settles
 * the column layout and adds one row per input, and later refreshes rewrite those rows through the
 * same loop in ShowSignalRows. A signal change that names its port touches one row, while the
 * other codes run the steps of a table.
 */
#include "vorlign/controls/FCInputStatusCtrl.h"

#include <array>

#include "vorlign/core/VkException.h"

namespace VkControl {

namespace {

using InputStatusStep = FcNotifyRow<CFCInputStatusCtrl>;
// A code is listed once for each step it needs: 0x11111112 redraws block, rows and power label,
// 0x40000 leaves the label alone.
constexpr std::array<InputStatusStep, 5> kInputStatusNotifySteps = {{
    {0x11111112, &CFCInputStatusCtrl::FillStatusBlock},
    {0x11111112, &CFCInputStatusCtrl::RefreshSignalRows},
    {0x11111112, &CFCInputStatusCtrl::FillPowerLabel},
    {0x40000, &CFCInputStatusCtrl::FillStatusBlock},
    {0x40000, &CFCInputStatusCtrl::RefreshSignalRows},
}};
constexpr uint32_t kInputSignalChange = 0x80;

}  // namespace

CFCInputStatusCtrl::CFCInputStatusCtrl(QWidget* parent) : CFCCardStatusHost(parent) {}
CFCInputStatusCtrl::~CFCInputStatusCtrl() = default;

void CFCInputStatusCtrl::InitControl() {
  VK_TRY
    if (!m_pDevice) return;
    FillStatusBlock();
    FillPowerLabel();
    // Must be set before the report is created and filled, because ShowSignalRows picks the record
    // type by this flag and a row has to match its columns.
    m_bSfpColumns = HasSfpColumns(*m_pDevice);
    InitSignalReport(m_bSfpColumns);
    AddSignalRows();
    InitData(CardText(m_pDevice->GetBoardTypeText()), CardPortText(*m_pDevice), CardText(m_pDevice->GetRevisionText()));
  VK_CATCH_VOID("CFCInputStatusCtrl::InitControl()")
}

void CFCInputStatusCtrl::AddSignalRows() { ShowSignalRows(true); }

void CFCInputStatusCtrl::RefreshSignalRows() { ShowSignalRows(false); }

void CFCInputStatusCtrl::ShowSignalRows(bool add) {
  if (!m_pDevice || !GetReport()) return;
  const CVkFrameControllerInput& card = *m_pDevice;
  const bool on = card.IsPowerOn();
  const auto sfp = FcCardSfp(card);
  for (int p = 0; p < card.GetInputCount(); ++p) {
    const auto id = static_cast<uint16_t>(p);
    // A card without power shows no signal, whatever its port flag says.
    const int signal = on && card.GetPortFlag(p) ? 1 : 0;
    if (!m_bSfpColumns) {
      if (add) {
        // The row id is the port counted from 0, the texts count from 1: with input offset 8, port
        // 2 has id 2 and shows 3 and 11.
        AddSignalRecord(id, QString::number(p + 1), QString::number(card.GetInputOffset() + p + 1), signal);
      } else {
        SetSignal(id, signal);
      }
      continue;
    }
    const CardSfpCells cells = SfpCellsOf(sfp.get(), p, on);
    if (add) {
      AddSFPSignalRecord(id, QString::number(p + 1), QString::number(card.GetInputOffset() + p + 1), signal,
                         cells.power, cells.colour, cells.sfp);
    } else {
      SetSFPSignal(id, signal, cells.power, cells.colour, cells.sfp);
    }
  }
}

void CFCInputStatusCtrl::RefreshPortSignal(int port) {
  if (!m_pDevice || !GetReport()) return;
  // Uses the same power rule and zero-based id as ShowSignalRows, and leaves the SFP cells as they
  // are.
  SetSignal(static_cast<uint16_t>(port), m_pDevice->IsPowerOn() && m_pDevice->GetPortFlag(port) ? 1 : 0);
}

void CFCInputStatusCtrl::RefreshNotify(const P2_STATUS_NOTIFY* notify) {
  VK_TRY
    if (!notify || !m_pDevice) return;
    // Handled ahead of the table because the table's steps take no argument and could not be told
    // the port.
    if (notify->code == kInputSignalChange) {
      // The arguments are the card's class and signal word; the port comes
      // apart. Without one every row is redrawn.
      if (notify->port >= 0) {
        RefreshPortSignal(notify->port);
      } else {
        RefreshSignalRows();
      }
      return;
    }
    RunNotify<CFCInputStatusCtrl>(*this, kInputStatusNotifySteps, notify);
  VK_CATCH_VOID("CFCInputStatusCtrl::RefreshNotify()")
}

}  // namespace VkControl
