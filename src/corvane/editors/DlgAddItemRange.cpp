/*
 * Asks how many items to add in a row, which base name they start from and which number each level
 * starts at, and keeps the answers in public members for the caller. DoModal sets the page up
 * before each run. The grid is attached and filled on the first run only, so its rows reflect the
 * configuration and item kind of that moment. OnGridNotify screens typing as it happens, while
 * OnOK makes the final checks and copies the grid into the members before it closes the dialog.
 */
#include "corvane/editors/DlgAddItemRange.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QResizeEvent>
#include <algorithm>

#include "corvane/controls/NameHelpers.h"
#include "corvane/controls/RecordEditorFields.h"
#include "corvane/model/CfgFieldText.h"
#include "corvane/model/SCCommonCfg.h"
#include "vkdialog/DialogLayout.h"
#include "vkdialog/MyCug.h"

namespace VkControl {

CDlgAddItemRange::CDlgAddItemRange(QWidget* parent) : CDialogEx(IDD, parent) {
  setWindowTitle(QStringLiteral("Add a Range of"));
  resize(MapDialogSize(QSize(275, 233)));

  m_btnOK = vkui::PlaceAt(*this, new QPushButton(QStringLiteral("OK"), this), IDOK, QRect(89, 195, 50, 14));
  m_btnOK->setDefault(true);
  vkui::PlaceAt(*this, new QPushButton(QStringLiteral("Cancel"), this), IDCANCEL, QRect(162, 195, 50, 14));

  vkui::AddLabel(*this, IDC_ITEM_GRID, QStringLiteral("Item Definition"), QRect(73, 41, 127, 144));
  vkui::AddLabel(*this, IDC_COUNT_LABEL, QStringLiteral("How Many?:"), QRect(86, 14, 60, 12))
      ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  m_editCount = vkui::AddEdit(*this, IDC_COUNT, QRect(154, 14, 60, 12));
  m_editCount->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
  // The grid has no parent until InitItemGrid attaches it, and the missing parent is how
  // OnInitDialog, OnSize and the destructor tell that this has not happened yet.
  m_pGrid = new MyCug;
}

CDlgAddItemRange::~CDlgAddItemRange() {
  // The grid may still be a child of the dialog; Qt deletes it then.
  if (m_pGrid && !m_pGrid->parent()) delete m_pGrid;
}

void CDlgAddItemRange::DoDataExchange(bool save) {
  if (save) {
    bool ok = false;
    const qulonglong value = m_editCount->text().toULongLong(&ok);
    // Empty text or a number beyond 64 bits fails to parse and counts as 0. A number beyond 32
    // bits is capped rather than cut: 5000000000 becomes 4294967295, not 705032704.
    m_nItemCount = ok ? static_cast<uint32_t>(std::min<qulonglong>(value, 0xFFFFFFFFull)) : 0;
  } else {
    m_editCount->setText(QString::number(m_nItemCount));
  }
}

int CDlgAddItemRange::DoModal() {
  OnInitDialog();
  return CDialogEx::DoModal();
}

void CDlgAddItemRange::OnInitDialog() {
  DoDataExchange(false);
  if (!m_pGrid->parent()) InitItemGrid();
  m_strCaption = QStringLiteral("Add A Range Of %1").arg(m_strItemKind);
  setWindowTitle(m_strCaption);
  m_editCount->setFocus();
}

void CDlgAddItemRange::InitItemGrid() {
  MyCug& grid = *m_pGrid;
  grid.AttachGrid(this, IDC_ITEM_GRID);
  vkgrid::GridCell def;
  def.SetAlignment(vkgrid::kAlignCenter | vkgrid::kAlignVCenter);
  grid.SetGridDefault(def);
  grid.SetDefColWidth(130);
  grid.SetColCount(1);
  const bool small = m_pConfig && (m_pConfig->GetConfigureVersion() == SC_CONFIGURE_TARVO ||
                                   m_pConfig->GetConfigureVersion() == SC_CONFIGURE_MELKO);
  grid.SetRowCount(small ? 8 : 17);
  grid.SetSideHeadingCols(1);
  grid.SetSideHeadingWidth(100);
  grid.SetTopHeadingHeight(0);
  long rows = 0;
  if (m_strItemKind == QLatin1String("Sources") || m_strItemKind == QLatin1String("Destinations")) {
    grid.QuickSetText(-1, 0, QStringLiteral("Name"));
    grid.QuickSetParam(-1, 0, 0);
    rows = 1;
    if (m_pConfig) {
      p2_com_level_data level{};
      for (int ok = m_pConfig->Get_First_Level_Data(&level); ok; ok = m_pConfig->Get_Next_Level_Data(&level)) {
        if (rows >= grid.RowCount()) grid.SetRowCount(rows + 1);
        grid.QuickSetText(-1, rows, QString::fromStdString(CStringFromCharBuf(level.nickName, sizeof level.nickName)));
        // The heading cell carries the level id as its parameter. OnOK reads it back to know which
        // level a row's number belongs to, so the row order need not follow the ids.
        grid.QuickSetParam(-1, rows, level.id);
        grid.QuickSetNumber(0, rows, 0);
        ++rows;
      }
    }
  }
  // Drops the rows that were not filled, but keeps two so that row 1, visited just below, exists.
  grid.SetRowCount(std::max(rows, 2L));
  grid.SetCurrentRowHighlight(1);
  grid.RedrawAll();
  grid.GotoCell(-1, 1);
  grid.GotoCell(0, 0);
  OnSize();
}

void CDlgAddItemRange::resizeEvent(QResizeEvent* e) {
  CDialogEx::resizeEvent(e);
  OnSize();
}

void CDlgAddItemRange::OnSize() {
  // Resizing in the constructor can bring a size event before the grid is attached; there is
  // nothing to place then.
  if (!m_pGrid || !m_pGrid->parent()) return;
  const QRect edit = m_editCount->geometry();
  const QRect ok = m_btnOK->geometry();
  // The 40 pixels are a gap of 20 below the count box and 20 above the OK button; the 60 in the
  // width leaves 30 on either side of the centred grid.
  const int availableH = ok.top() - (edit.bottom() + 1) - 40;
  const int availableW = width() - 60;
  const int top = edit.bottom() + 1 + 20;
  int h = m_pGrid->GetTotalRowsHeight();
  if (h > availableH) h = m_pGrid->FitHeightToRows(availableH);
  int w = m_pGrid->GetFullWidth();
  if (w > availableW) w = m_pGrid->FitWidthToCols(availableW);
  m_pGrid->setGeometry(width() / 2 - w / 2, top, w, std::max(h, 0));
}

platform::LRESULT CDlgAddItemRange::OnGridNotify(MyCugNotify& n) {
  if (n.hdr.idFrom != IDC_ITEM_GRID || !m_pGrid) return 0;
  if (n.hdr.code == MYCUG_EDITVERIFY) {
    // Row 0 holds the base name and takes any character. The level rows answer 0 for digits and
    // 0x7F and 1 for other characters.
    if (n.word2 == 0 || !n.CharCode()) return 0;
    const int32_t ch = *n.CharCode();
    return (ch >= '0' && ch <= '9') || ch == 0x7F ? 0 : 1;
  }
  if (n.hdr.code == MYCUG_EDITFINISH && n.word1 == 0 && n.word2 == 0) {
    if (!IsIncrementableName(m_pGrid->QuickGetText(0, 0).toStdString())) {
      m_pGrid->GotoCell(0, 0);
      MessageBox(QStringLiteral("The name entered is not valid for incrementing."), QString(), MB_OK);
    }
  }
  return 0;
}

// Splits the trailing digits off the base name, adds the count to them and measures the result.
// "CAM7" with a count of 5 gives "CAM12", 5 characters, which fits; "CAMERA99" with 1 gives
// "CAMERA100", 9 characters, which does not. A base without trailing digits, or whose digits come
// to 0, returns false, and OnOK then asks the user.
bool CDlgAddItemRange::CheckLastNameLength() const {
  const std::string base = m_strBaseName.toStdString();
  if (base.empty()) return std::to_string(m_nItemCount).size() <= 8;
  size_t digits = base.size();
  while (digits > 0 && base[digits - 1] >= '0' && base[digits - 1] <= '9') --digits;
  const std::string prefix = base.substr(0, digits);
  // The trailing number taken as 16 bits.
  uint16_t value = 0;
  for (size_t i = digits; i < base.size(); ++i) value = static_cast<uint16_t>(value * 10 + (base[i] - '0'));
  if (value == 0) return false;
  const uint16_t last = static_cast<uint16_t>(value + m_nItemCount);
  return corvane::cfgtext::WideLength(prefix + std::to_string(last)) <= 8;
}

void CDlgAddItemRange::OnOK() {
  DoDataExchange(true);
  // Without a configuration the capacity is 0, so a count above 0 is refused.
  const int capacity = m_pConfig ? m_pConfig->GetMaxSrcCount() - m_pConfig->Config_Get_Current_Source_Count() : 0;
  // The source section's capacity serves both kinds; compared unsigned.
  if (m_nItemCount > static_cast<uint32_t>(capacity)) {
    MessageBox(QStringLiteral("Only %1 source items may be added now.").arg(capacity), QString(), MB_OK);
    return;
  }
  if (m_nItemCount == 0) {
    MessageBox(QStringLiteral("The source item count must be more than 0."), QString(), MB_OK);
    return;
  }
  m_strBaseName = m_pGrid->QuickGetText(0, 0);
  // Names the records could not hold are not made.
  if (const QString unheld = UnheldCharacterMessage(m_strBaseName); !unheld.isEmpty()) {
    m_pGrid->RefuseEdit(0, 0, unheld);
    return;
  }
  // A name that grows too long is only a warning: OK goes on, and another answer leaves the dialog
  // open with its entries.
  if (!CheckLastNameLength() &&
      MessageBox(QStringLiteral("Add %1 sources, the length of the name will over 8. Chick OK, Vorlign will create "
                                "sources that the length is within 8.")
                     .arg(m_nItemCount),
                 QString(), MB_OKCANCEL | MB_ICONWARNING) != IDOK)
    return;
  for (long row = 1; row < m_pGrid->RowCount(); ++row) {
    const int number = m_pGrid->GetCellNumber(0, row);
    const long levelId = m_pGrid->GetCellParam(-1, row);
    // Level ids start at 1 and the array at 0, so level 3 goes to index 2. The range check keeps a
    // row without a usable id from writing outside the array; a number of 0 leaves the entry as it
    // was.
    if (number > 0 && levelId >= 1 && levelId <= static_cast<long>(P2_MAX_LEVELS))
      m_nStartNumber[levelId - 1] = static_cast<uint16_t>(number);
  }
  EndDialog(IDOK);
}

}  // namespace VkControl
