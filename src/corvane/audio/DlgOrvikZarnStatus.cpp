/*
 * Shows two grids per controller, with one column per status entry and its result in row 0. The
 * constructor places labels as placeholders and then calls OnInitDialog, which sets up a grid for
 * each. Afterwards the zone methods switch a side between its grids and the notice, and the Update
 * methods fill the grids through UpdateSide and FillList. Zone status goes first, since both kinds
 * of call change the fan grid's visibility and the last one wins.
 */
#include "corvane/audio/DlgOrvikZarnStatus.h"

#include <QLabel>
#include <QStyle>
#include <algorithm>

#include "corvane/audio/AudioPageKit.h"
#include "vkdialog/DialogLayout.h"
#include "vkdialog/MyCug.h"
#include "vkshared/SubEntityStatus.h"

namespace VkControl {

namespace dlgorvikzarnstatus {

void SetupGrid(CDialogEx* dlg, MyCug* grid, int placeholder, const QString& corner) {
  audiokit::SetupStatusGrid(dlg, grid, placeholder, corner, 1, 100);
}

// One column per entry the record holds, "Active"/"Good" for bit 31 of the
// entry's status word, else "Error" on the fault colour.
void FillList(MyCug* grid, const p2_present_subentity_status_data& status, p2subentity::List list, const char* heading,
              const QString& good, int widthLimit) {
  const size_t count = p2subentity::EntryCount(status, list);
  // The column count is set before cells are emptied and written, so both steps work on the new
  // columns; a count of zero skips the loop.
  grid->SetColCount(static_cast<int>(count));
  sssckit::EmptyCells(grid);
  for (size_t i = 0; i < count; ++i) {
    const int col = static_cast<int>(i);
    // Row -1 takes the heading, numbered from 1: entry 0 with "PS #%d" becomes "PS #1".
    grid->QuickSetText(col, -1, QString::asprintf(heading, col + 1));
    uint32_t word = 0;
    // A word that cannot be read counts as an error, just like one that is not good.
    if (p2subentity::GetStatusWord(status, list, i, &word) && p2subentity::IsGood(word)) {
      grid->QuickSetText(col, 0, good);
    } else {
      grid->QuickSetText(col, 0, QStringLiteral("Error"));
      grid->QuickSetBackColor(col, 0, audiokit::kFaultCell);
    }
  }
  // Beyond the side's room the grid scrolls sideways, under its row.
  const int total = grid->GetTotalColsWidth();
  int height = grid->GetTotalRowsHeight();
  // With a limit of 300 pixels, columns totalling 350 give a grid 300 wide with the scroll bar's
  // thickness added to its height, while 250 keeps its own width and height.
  if (total > widthLimit) height += grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  grid->resize(std::min(total, widthLimit), height);
  grid->RedrawAll();
}

}  // namespace dlgorvikzarnstatus

using namespace dlgorvikzarnstatus;

CDlgOrvikZarnStatus::CDlgOrvikZarnStatus(QWidget* parent) : CDialogEx(IDD, parent) {
  setFixedSize(MapDialogSize(QSize(351, 133)));
  vkui::AddGroup(*this, -1, QStringLiteral("Primary"), QRect(7, 4, 337, 60));
  vkui::AddLabel(*this, IDC_PRI_POWER, QStringLiteral("Power Supply Status Data"), QRect(14, 16, 160, 40));
  vkui::AddLabel(*this, IDC_PRI_FAN, QStringLiteral("Fan Status Data"), QRect(180, 16, 160, 40));
  vkui::AddLabel(*this, IDC_PRI_NOT_FOUND, QStringLiteral("Controller Not Found"), QRect(14, 30, 320, 10))->hide();
  vkui::AddGroup(*this, -1, QStringLiteral("Redundant"), QRect(7, 68, 337, 60));
  vkui::AddLabel(*this, IDC_RED_POWER, QStringLiteral("Power Supply Status Data"), QRect(14, 80, 160, 40));
  vkui::AddLabel(*this, IDC_RED_FAN, QStringLiteral("Fan Status Data"), QRect(180, 80, 160, 40));
  vkui::AddLabel(*this, IDC_RED_NOT_FOUND, QStringLiteral("Controller Not Found"), QRect(14, 94, 320, 10))->hide();
  // This is the placeholders' width of 160 dialog units turned into pixels, the unit in which
  // FillList measures the grids.
  m_nGridWidthLimit = MapDialogRect(QRect(0, 0, 160, 40)).width();
  OnInitDialog();
}

CDlgOrvikZarnStatus::~CDlgOrvikZarnStatus() = default;

bool CDlgOrvikZarnStatus::OnInitDialog() {
  m_pPriPowerGrid = new MyCug;
  m_pPriFanGrid = new MyCug;
  m_pRedPowerGrid = new MyCug;
  m_pRedFanGrid = new MyCug;
  SetupGrid(this, m_pPriPowerGrid, IDC_PRI_POWER, QStringLiteral("Power Supply"));
  SetupGrid(this, m_pPriFanGrid, IDC_PRI_FAN, QStringLiteral("Fan"));
  SetupGrid(this, m_pRedPowerGrid, IDC_RED_POWER, QStringLiteral("Power Supply"));
  SetupGrid(this, m_pRedFanGrid, IDC_RED_FAN, QStringLiteral("Fan"));
  return true;
}

MyCug* CDlgOrvikZarnStatus::GetGrid(int placeholder) const {
  switch (placeholder) {
    case IDC_PRI_POWER:
      return m_pPriPowerGrid;
    case IDC_PRI_FAN:
      return m_pPriFanGrid;
    case IDC_RED_POWER:
      return m_pRedPowerGrid;
    case IDC_RED_FAN:
      return m_pRedFanGrid;
    default:
      return nullptr;
  }
}

void CDlgOrvikZarnStatus::UpdateSide(const p2_present_subentity_status_data* status, MyCug* power, MyCug* fans,
                                     int subEntityType) {
  // Without a record the grids keep what they showed last.
  if (!status || !power || !fans) return;
  FillList(power, *status, p2subentity::List::PowerSupplies, "PS #%d", QStringLiteral("Active"), m_nGridWidthLimit);
  // The power grid is already filled here, so only the fans are skipped; the show() below brings
  // them back when another type follows.
  if (subEntityType == 37 || subEntityType == 38) {
    fans->hide();
    return;
  }
  fans->show();
  FillList(fans, *status, p2subentity::List::Fans, "Fan #%d", QStringLiteral("Good"), m_nGridWidthLimit);
}

void CDlgOrvikZarnStatus::UpdatePrimaryData(p2_present_subentity_status_data* status) {
  // The type is asked for only when there is a record; the 0 has no effect, since UpdateSide
  // returns at once on null.
  UpdateSide(status, m_pPriPowerGrid, m_pPriFanGrid, status ? GetPriSubEntityType() : 0);
}

void CDlgOrvikZarnStatus::UpdateRedundantData(p2_present_subentity_status_data* status) {
  UpdateSide(status, m_pRedPowerGrid, m_pRedFanGrid, status ? GetRedSubEntityType() : 0);
}

void CDlgOrvikZarnStatus::SetPriZoneStatus(bool found) {
  // Showing the side shows the fan grid too, even for types 37 and 38, until the next
  // UpdatePrimaryData with a record hides it.
  m_pPriPowerGrid->setVisible(found);
  m_pPriFanGrid->setVisible(found);
  vkui::ShowControls(*this, {IDC_PRI_NOT_FOUND}, !found);
}

void CDlgOrvikZarnStatus::SetRedZoneStatus(bool found) {
  m_pRedPowerGrid->setVisible(found);
  m_pRedFanGrid->setVisible(found);
  vkui::ShowControls(*this, {IDC_RED_NOT_FOUND}, !found);
}

}  // namespace VkControl
