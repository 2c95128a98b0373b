// The data-key list editor's context menus and block operations: copy, cut
// and paste through the clipboard, fill down and up, delete, and the soft
// source and soft destination definitions of a key.
#include <algorithm>
#include <functional>
#include <cstring>
#include <memory>
#include <set>

#include "corvane/listeditors/DKPasteText.h"
#include "corvane/listeditors/DlgDKListEditor.h"
#include "corvane/listeditors/SoftKeyDialogs.h"
#include "corvane/model/SCCommonCfg.h"
#include "vkdialog/MySourceCug.h"

namespace VkControl {

namespace dlgdklisteditorblocks {

// The grid hands these ids back as the item of OnGridMenuCommand. The copy id also serves the
// menus of the pickers, so OnPickerMenuCommand depends on it as well.
enum : int {
  kDKMenuSoftDest = 1000,
  kDKMenuSoftSource = 1001,
  kDKMenuFillDown = 2003,
  kDKMenuFillUp = 2004,
  kDKMenuCopy = 2007,
  kDKMenuCut = 2008,
  kDKMenuPaste = 2009,
  kDKMenuDelete = 2010,
};

const char* const kDKOneBlock = "The selected area must be one contiguous block.\n";
const char* const kDKNoClipboard = "Unable to get data from clipboard.";
const char* const kDKPageGoes = "The whole page will be deleted after this key deleted, continue?";

QString DKBlockText(const char* text) { return QString::fromLatin1(text); }

// A separator is an entry with id -1 and no text. No command case uses -1, so it falls to the
// default branch if it ever comes back.
void DKSeparator(MyCug& grid) { grid.AddMenuItem(-1, QString()); }

}  // namespace dlgdklisteditorblocks

using namespace dlgdklisteditorblocks;

// The record kind and the operation are joined in one mask, and any non-zero answer counts as
// permission.
bool CDlgDKListEditor::CanModifyKeys() { return IsCanUpdate(SCCFG_DATA_KEY | SCCFG_MODIFY) != 0; }

bool CDlgDKListEditor::CanDeleteKeys() { return IsCanUpdate(SCCFG_DATA_KEY | SCCFG_DELETE) != 0; }

// --- menus ----------------------------------------------------------------------------------------

void CDlgDKListEditor::OnGridMenuStart(int col, long row, int section) {
  if (!m_pCfg || !m_pDKListGrid) return;
  MySourceCug& grid = *m_pDKListGrid;
  // The old entries go before the section is tested, so a menu opened over a heading stays empty
  // instead of showing the entries of the last cell.
  grid.EmptyMenu();
  if (section != vkgrid::kSectionGrid) return;
  const bool modify = CanModifyKeys();
  const bool remove = CanDeleteKeys();
  if (modify) {
    grid.AddMenuItem(kDKMenuFillDown, QStringLiteral("Fill Down"));
    grid.AddMenuItem(kDKMenuFillUp, QStringLiteral("Fill Up"));
    DKSeparator(grid);
  }
  // Copy is offered without any right because it leaves the configuration as it is. Cut and Delete
  // depend on the delete right, Paste and the fills on the modify right.
  grid.AddMenuItem(kDKMenuCopy, QStringLiteral("Copy"));
  if (remove) grid.AddMenuItem(kDKMenuCut, QStringLiteral("Cut"));
  if (modify) grid.AddMenuItem(kDKMenuPaste, QStringLiteral("Paste"));
  if (remove) grid.AddMenuItem(kDKMenuDelete, QStringLiteral("Delete"));
  // A soft definition belongs to one key and is offered on its type cell, so other columns,
  // heading rows (negative) and the small-scale editor stop here with the block commands alone.
  if (IsSmallScale() || col != 0 || row < 0) return;
  // The type is taken from the cell's text, so the extra entry follows what the row shows. The
  // configuration must also have the matching soft feature enabled.
  const QString type = grid.QuickGetText(0, row);
  if (type == KeyTypeText(P2_KEY_SOFT_DESTINATION) && m_pCfg->IsEnableSoftDests()) {
    DKSeparator(grid);
    grid.AddMenuItem(kDKMenuSoftDest, QStringLiteral("Soft Dest Definition"));
  } else if (type == KeyTypeText(P2_KEY_SOFT_SOURCE) && m_pCfg->IsEnableSoftSrcs()) {
    DKSeparator(grid);
    grid.AddMenuItem(kDKMenuSoftSource, QStringLiteral("Soft Source Definition"));
  }
}

void CDlgDKListEditor::OnGridMenuCommand(int col, long row, int section, int item) {
  if (section != vkgrid::kSectionGrid) return;
  switch (item) {
    case kDKMenuSoftDest:
      // The soft definition commands and Paste are given the clicked cell. The fills, cut and
      // delete work on the selection instead and take no position.
      if (!IsSmallScale()) OnSelSoftDest(col, row);
      break;
    case kDKMenuSoftSource:
      if (!IsSmallScale()) OnSelSoftSource(col, row);
      break;
    case kDKMenuFillDown:
      OnFillDown();
      break;
    case kDKMenuFillUp:
      OnFillUp();
      break;
    case kDKMenuCopy:
      OnCopySelected(m_pDKListGrid);
      break;
    case kDKMenuCut:
      OnCutSelected();
      break;
    case kDKMenuPaste:
      OnPasteSelected(col, row);
      break;
    case kDKMenuDelete:
      OnDeleteSelected();
      break;
    default:
      break;
  }
}

void CDlgDKListEditor::OnPickerMenuStart(MyCug* picker, int section) {
  if (!picker) return;
  picker->EmptyMenu();
  if (section == vkgrid::kSectionGrid) picker->AddMenuItem(kDKMenuCopy, QStringLiteral("Copy"));
}

void CDlgDKListEditor::OnPickerMenuCommand(MyCug* picker, int section, int item) {
  if (section == vkgrid::kSectionGrid && item == kDKMenuCopy) OnCopySelected(picker);
}

void CDlgDKListEditor::OnGridDeleteKeyPressed() { OnDeleteSelected(); }

// --- copy, cut, paste ---------------------------------------------------------------------------------

void CDlgDKListEditor::SelectWholeRows(const vkgrid::Block& block) {
  // Replaces the selection with the same rows at full width, column 0 to the last. Copied text
  // then starts with the key type, which is where OnPasteSelected starts writing. With rows 3 to 5
  // selected in column 1 alone, rows 3 to 5 are copied complete.
  MySourceCug& grid = *m_pDKListGrid;
  grid.ClearSelections();
  grid.SelectRange(0, block.startRow, grid.ColCount() - 1, block.endRow);
  grid.RedrawAll();
}

// One line per picker row with a selected cell: the key type's text, a tab,
// the name, CR LF.
QString CDlgDKListEditor::PickerCopyText(MyCug* grid) const {
  // The picker is recognised by its pointer, which decides the type text put before each name. The
  // result has the layout of the first two key columns, so it can be pasted straight into the key
  // grid: type into column 0, name into column 1.
  QString type;
  int nameCol = 0;
  bool control = false;
  if (grid == m_pSrcListGrid) {
    type = KeyTypeText(P2_KEY_SOURCE);
    // Column 0 of the source and destination pickers holds the number, so the name comes from
    // column 1. The other pickers keep their text in column 0.
    nameCol = 1;
  } else if (grid == m_pDstListGrid) {
    type = KeyTypeText(P2_KEY_DESTINATION);
    nameCol = 1;
  } else if (grid == m_pLevListGrid) {
    type = KeyTypeText(P2_KEY_LEVEL);
  } else if (grid == m_pCatListGrid) {
    type = KeyTypeText(P2_KEY_CATEGORY);
  } else if (grid == m_pSvgListGrid) {
    type = KeyTypeText(P2_KEY_SALVO);
  } else if (grid == m_pPageListGrid) {
    type = KeyTypeText(P2_KEY_PAGE);
  } else if (grid == m_pCtrlListGrid) {
    control = true;
  } else {
    // A grid that is none of the pickers yields empty text, and OnCopySelected then leaves the
    // clipboard untouched.
    return QString();
  }
  // The set drops rows that occur twice and puts them in ascending order, so the lines follow the
  // picker from top to bottom whatever the order of the blocks.
  std::set<long> rows;
  for (const vkgrid::Block& b : grid->SelectedBlocks())
    for (long r = b.startRow; r <= b.endRow; ++r) rows.insert(r);
  QString text;
  for (long r : rows) {
    if (r < 0 || r >= grid->RowCount()) continue;
    // A control key has no name apart from its type, so its upper-case caption fills both fields:
    // "Take" is copied as TAKE, tab, TAKE. OnCtrlGridCellDClick writes the same pair into the
    // grid.
    const QString name = control ? grid->QuickGetText(0, r).toUpper() : grid->QuickGetText(nameCol, r);
    text += (control ? name : type) + QLatin1Char('\t') + name + QStringLiteral("\r\n");
  }
  return text;
}

void CDlgDKListEditor::OnCopySelected(MyCug* grid) {
  if (!grid) return;
  if (grid->GetSelectedBlockCount() >= 2) {
    MessageBox(DKBlockText(kDKOneBlock));
    return;
  }
  // The key grid copies its own cells after the block is widened to whole rows. The pickers build
  // their text from type and name, because their columns do not match those of the key grid.
  if (grid == m_pDKListGrid) {
    const auto blocks = grid->SelectedBlocks();
    if (blocks.empty()) return;
    SelectWholeRows(blocks.front());
    grid->CopySelected();
    return;
  }
  const QString text = PickerCopyText(grid);
  if (!text.isEmpty()) vkgrid::GridCtrl::SetClipboardText(text);
}

void CDlgDKListEditor::OnCutSelected() {
  if (!m_pDKListGrid || !CanDeleteKeys()) return;
  MySourceCug& grid = *m_pDKListGrid;
  if (grid.GetSelectedBlockCount() >= 2) {
    MessageBox(DKBlockText(kDKOneBlock));
    return;
  }
  const auto blocks = grid.SelectedBlocks();
  if (blocks.empty()) return;
  SelectWholeRows(blocks.front());
  // The block is read again after the widening, so the rows deleted below are exactly the rows
  // copied.
  const vkgrid::Block rows = grid.SelectedBlocks().front();
  // The keys go only once they are safe on the clipboard.
  if (grid.CopySelected() != vkgrid::kSuccess) return;
  // This calls DeleteSelected directly: the page question of OnDeleteSelected and its page
  // deletion do not take part in a cut.
  DeleteSelected(0, rows.startRow, grid.ColCount() - 1, rows.endRow);
}

void CDlgDKListEditor::OnPasteSelected(int, long) {
  if (!m_pCfg || !m_pDKListGrid) return;
  bool hasText = false;
  const QString text = vkgrid::GridCtrl::ClipboardText(&hasText);
  if (!hasText || text.isEmpty()) {
    MessageBox(DKBlockText(kDKNoClipboard));
    return;
  }
  const auto blocks = m_pDKListGrid->SelectedBlocks();
  if (blocks.empty()) return;
  // The paste starts at the top row of the selection, not at the clicked cell, and its height
  // comes from the clipboard: three lines pasted with row 5 selected go to rows 5, 6 and 7.
  const long first = blocks.front().startRow;
  const auto lines = SplitDKPasteText(text.toStdString(), static_cast<size_t>(m_pDKListGrid->ColCount()));
  for (size_t i = 0; i < lines.size(); ++i) PasteGridRow(0, first + static_cast<long>(i), lines[i]);
}

// Each written cell is applied at once, as a typed one is when left.
void CDlgDKListEditor::PasteGridRow(int col, long row, const std::vector<std::string>& fields) {
  MySourceCug& grid = *m_pDKListGrid;
  // Lines that run past the last row of the grid are dropped; the paste does not continue on the
  // next page.
  if (row < 0 || row >= grid.RowCount()) return;
  int c = col;
  // Fields must be applied one by one from left to right. A new type in column 0 makes
  // OnDKListGridDataChange clear the value columns, and the name in column 1 is looked up
  // according to that type. Writing all texts first would lose the names.
  for (const std::string& field : fields) {
    if (c >= grid.ColCount()) break;
    grid.QuickSetText(c, row, QString::fromStdString(field));
    OnDKListGridDataChange(c, row);
    ++c;
  }
  grid.RedrawRow(row);
}

// --- fills ------------------------------------------------------------------------------------------------

void CDlgDKListEditor::OnFillDown() { FillBlocks(true); }

// Filling up takes the bottom row of each block as its source, filling down the top row.
void CDlgDKListEditor::OnFillUp() { FillBlocks(false); }

// A block change: a copy of the working record and one change record per
// item that changes, in the order the keys are visited.
struct CDlgDKListEditor::DKBlockEdit {
  // The edit works on its own copy, so the working record keeps its old values until StoreBlock
  // has succeeded.
  explicit DKBlockEdit(const p2_com_data_key_list_data& working)
      : copy(std::make_unique<p2_com_data_key_list_data>(working)) {}
  std::unique_ptr<p2_com_data_key_list_data> copy;
  DKListKeyTypeChanges types;
  DKListKeyVal1Changes values1;
  DKListKeyVal2Changes values2;

  // The old value comes from the copy, not from the working record, so a second write of the same
  // value adds no second change record. The setters do not check k; callers must keep it below
  // P2_MAX_DATA_KEYS.
  void SetType(int k, uint32_t value) {
    if (copy->keyType[k] != value) types.push_back({static_cast<int>(copy->keyType[k]), static_cast<int>(value), k});
    copy->keyType[k] = value;
  }
  void SetValue1(int k, uint16_t value) {
    if (copy->value1[k] != value) values1.push_back({copy->value1[k], value, k});
    copy->value1[k] = value;
  }
  void SetValue2(int k, uint16_t value) {
    if (copy->value2[k] != value) values2.push_back({copy->value2[k], value, k});
    copy->value2[k] = value;
  }
};

// One store for the whole block; the copy becomes the working record, the
// page shows it (shown), then one report, also of three empty arrays.
bool CDlgDKListEditor::StoreBlock(DKBlockEdit& edit, const std::function<void()>& shown) {
  // When the configuration refuses the record, neither the working record nor the reports are
  // touched. On success the assignment must come before shown, because the page is redrawn from
  // the new values.
  if (!StoreList(*edit.copy)) return false;
  m_DKListData = *edit.copy;
  if (shown) shown();
  DoUpdateMultipleData(&m_DKListData, edit.types, edit.values1, edit.values2);
  return true;
}

void CDlgDKListEditor::FillBlocks(bool down) {
  if (!m_pCfg || !m_pDKListGrid) return;
  MySourceCug& grid = *m_pDKListGrid;
  DKBlockEdit edit(m_DKListData);
  const bool categories = IsHaveCatgaries() != 0;
  // Grid rows count from 0 on each page, while the record counts keys through all pages, so base
  // turns a row into a key index.
  const int base = m_nCurPage * kKeysPerPage;
  for (const vkgrid::Block& b : grid.SelectedBlocks()) {
    if (b.startRow == b.endRow) return;
    const long from = down ? b.startRow : b.endRow;
    const int ks = base + static_cast<int>(from);
    QStringList texts;
    for (int j = b.startCol; j <= b.endCol; ++j) texts << grid.QuickGetText(j, from);
    // The hidden parameter of column 0 holds the numeric type. IsKeyAssigned compares this number,
    // so it has to be filled along with the text.
    const long typeParam = grid.GetCellParam(0, from);
    for (long r = b.startRow; r <= b.endRow; ++r) {
      if (r == from) continue;
      const int k = base + static_cast<int>(r);
      // The cast to an unsigned type turns a negative index into a huge one, so a single
      // comparison covers both ends of the arrays.
      const bool inRecord = static_cast<size_t>(k) < P2_MAX_DATA_KEYS && static_cast<size_t>(ks) < P2_MAX_DATA_KEYS;
      for (int j = b.startCol; j <= b.endCol; ++j) {
        if (inRecord && j == 0) {
          // Values are read from the unchanged working record at the source row and written to the
          // copy. Just the selected columns are filled: a block over column 1 alone passes on the
          // first value and leaves the types.
          edit.SetType(k, m_DKListData.keyType[ks]);
        } else if (inRecord && j == 1) {
          edit.SetValue1(k, m_DKListData.value1[ks]);
        } else if (inRecord && j == 2 && categories) {
          edit.SetValue2(k, m_DKListData.value2[ks]);
        }
        // The texts were collected from startCol on, hence the offset: in a block that starts at
        // column 1, column 2 uses texts[1].
        grid.QuickSetText(j, r, texts[j - b.startCol]);
        if (j == 0) grid.SetCellParam(0, r, typeParam);
      }
      if (grid.IsRowVisible(r)) grid.RedrawRow(r);
    }
  }
  StoreBlock(edit);
}

// --- deleting ---------------------------------------------------------------------------------------------

void CDlgDKListEditor::DeleteSelected(int startCol, long startRow, int endCol, long endRow) {
  if (!m_pCfg || !m_pDKListGrid) return;
  MySourceCug& grid = *m_pDKListGrid;
  DKBlockEdit edit(m_DKListData);
  const bool categories = IsHaveCatgaries() != 0;
  for (long r = startRow; r <= endRow; ++r) {
    const int k = m_nCurPage * kKeysPerPage + static_cast<int>(r);
    if (k < 0 || static_cast<size_t>(k) >= P2_MAX_DATA_KEYS) continue;
    for (int j = startCol; j <= endCol; ++j) {
      // Clearing the type clears both values too, since they are read according to the type. When
      // columns 1 and 2 are also in the block they find zeros already and add no further change
      // records.
      if (j == 0) {
        edit.SetType(k, 0);
        edit.SetValue1(k, 0);
        edit.SetValue2(k, 0);
      } else if (j == 1) {
        edit.SetValue1(k, 0);
      } else if (j == 2 && categories) {
        edit.SetValue2(k, 0);
      } else if (j == 3 && static_cast<size_t>(k) < P2_MAX_PANEL_KEYS) {
        // Only the editor's salvo-key list: it reaches the configuration
        // with the next salvo picked for this list.
        m_SKListData.salvoGroupId[k] = 0;
      }
    }
  }
  // The cells are emptied and rebuilt from the record that was just stored, then the cursor
  // returns to the start of the block. The lambda may capture by reference because StoreBlock
  // calls it before returning.
  StoreBlock(edit, [&] {
    grid.ClearAllCells();
    UpdateDKListGrid(grid.RowCount());
    grid.GotoCell(startCol, startRow);
  });
}

void CDlgDKListEditor::OnDeleteSelected() {
  // The right is tested here as well because the Delete key arrives through OnGridDeleteKeyPressed
  // without passing the menu.
  if (!m_pCfg || !m_pDKListGrid || !CanDeleteKeys()) return;
  // The question matters just where the page itself can go: with one key left and three pages in
  // the list it is asked, with a single page it is not. Any answer but Yes leaves everything
  // unchanged.
  const bool pages = m_DKListData.pageLimit > 1;
  if (GetPageKeysNumber() <= 1 && pages &&
      MessageBox(DKBlockText(kDKPageGoes), QString(), MB_YESNO | MB_ICONWARNING) != IDYES)
    return;
  const auto blocks = m_pDKListGrid->SelectedBlocks();
  if (blocks.empty()) return;
  const vkgrid::Block& b = blocks.front();
  DeleteSelected(b.startCol, b.startRow, b.endCol, b.endRow);
  // The keys are counted again after the deletion, so the page goes when it has really become
  // empty and another page remains.
  if (GetPageKeysNumber() == 0 && m_DKListData.pageLimit > 1) OnBnClickedDeletePage();
}

// --- soft sources and soft destinations -------------------------------------------------------------------

void CDlgDKListEditor::OnSelSoftSource(int, long row) {
  if (!m_pCfg) return;
  CSoftSourceDlg dlg;
  dlg.m_pConfig = m_pCfg;
  // Key numbers start at 1, grid rows at 0: row 0 opens the dialog for key 1.
  dlg.m_nKeyNumber = static_cast<uint16_t>(row + 1);
  dlg.m_nPanelType = static_cast<uint32_t>(m_DKListData.panelType);
  if (dlg.DoModal() != IDOK) return;
  // The configured level count is capped at P2_MAX_LEVELS, which limits how far the source array
  // is scanned below.
  const int levels = std::min<int>(m_pCfg->GetMaxLevelCount(), static_cast<int>(P2_MAX_LEVELS));
  for (p2_com_softsource_data record : dlg.m_Records) {
    // A record is empty when no level has a source. A negative level count is raised to 0, which
    // keeps the end of the range from falling before its start; with no levels every record counts
    // as empty.
    const bool empty =
        std::none_of(record.source, record.source + std::max(levels, 0), [](uint16_t s) { return s > 0; });
    // Id 0 marks a definition that is not stored yet. An empty one is dropped, any other gets a
    // new id first; without a free id it is skipped.
    if (record.id == 0) {
      uint16_t id = 0;
      if (empty || !m_pCfg->Config_GetNewSoftSourceID(id)) continue;
      record.id = id;
      if (!m_pCfg->Config_Set_SoftSourceData(&record)) {
        MessageBox(QStringLiteral("Unable to add soft source."));
        continue;
      }
      // The model stores soft sources without marking itself changed.
      m_pCfg->SetModified(1);
      continue;
    }
    // For a definition with an id, the stored record is looked up by panel and key, and the
    // dialog's record is skipped when there is none. Emptying all levels in the dialog means
    // deletion.
    p2_com_softsource_data stored{};
    if (!m_pCfg->Config_Get_SoftSource_ByPanelID_and_Key(record.panelId, record.key, &stored)) continue;
    if (empty) {
      if (!m_pCfg->Config_Delete_SoftSource(stored.id)) MessageBox(QStringLiteral("Unable to delete soft source."));
      continue;
    }
    // The id of the record found replaces the one from the dialog, so the write goes to that
    // stored record.
    record.id = stored.id;
    if (!m_pCfg->Config_Set_SoftSourceData(&record)) {
      MessageBox(QStringLiteral("Unable to add soft source."));
      continue;
    }
    // The ids are equal by now, so the comparison is about the remaining contents. Confirming the
    // dialog without a change does not mark the configuration as modified.
    if (std::memcmp(&stored, &record, sizeof record) != 0) m_pCfg->SetModified(1);
  }
}

void CDlgDKListEditor::OnSelSoftDest(int, long row) {
  if (!m_pCfg) return;
  CSoftDestDlg dlg;
  dlg.m_pConfig = m_pCfg;
  dlg.m_nKeyNumber = static_cast<uint16_t>(row + 1);
  dlg.m_nPanelType = static_cast<uint32_t>(m_DKListData.panelType);
  if (dlg.DoModal() != IDOK) return;
  for (p2_softdest_data record : dlg.m_Records) {
    // The steps are those of the soft sources, but a soft destination has a single destId instead
    // of a source per level, and 0 there means empty: a new record is dropped, a stored one
    // deleted.
    if (record.id == 0) {
      uint16_t id = 0;
      if (record.destId == 0 || !m_pCfg->Config_GetNewSoftDestID(id)) continue;
      record.id = id;
      if (!m_pCfg->Config_Set_SoftDestData(&record)) MessageBox(QStringLiteral("Unable to add soft destination."));
      continue;
    }
    p2_softdest_data stored{};
    if (!m_pCfg->Config_Get_SoftDest_ByPanelID_and_Key(record.panelId, record.key, &stored)) continue;
    if (record.destId == 0) {
      if (!m_pCfg->Config_Delete_SoftDest(stored.id)) MessageBox(QStringLiteral("Unable to delete soft destination."));
      continue;
    }
    // Just the destination is taken over from the dialog. The stored record keeps its other fields
    // and is written back.
    stored.destId = record.destId;
    if (!m_pCfg->Config_Set_SoftDestData(&stored)) MessageBox(QStringLiteral("Unable to add soft destination."));
  }
}

}  // namespace VkControl
