// The data-key list editor's pages: every list has at least one page; the
// 72-key touch panel's lists keep up to 16, each with a default button
// picture made from its short name.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cstring>

#include "corvane/controls/RecordEditorFields.h"
#include "corvane/listeditors/DlgDKListEditor.h"
#include "corvane/model/CfgFieldText.h"
#include "corvane/model/SCCommonCfg.h"
#include "corvane/model/SystemCtrlConfig_V3.h"
#include "vkdialog/MySourceCug.h"

namespace VkControl {

namespace dlgdklisteditorpages {

// Also the longest page name a user may type. Generated names such as "Page 10 (1)" may be longer,
// and then only their short form is cut.
constexpr size_t kDKShortName = 8;
constexpr int kDKPageGridMaxHeight = 150;
const char* const kDKNameTooLong = "The page name in this field is too long.";
const char* const kDKPageBlank = "The current page is blank, unable add another page now.";

// A page's picture is filed under the list id and, in value2, the page's one-based pageNumber, not
// its index in pages. When a page gets another number its picture has to move to another key.
_p2_data_key_com DKPageKey(int listId, uint16_t pageId) {
  return _p2_data_key_com{P2_KEY_PAGE, static_cast<uint16_t>(listId), pageId};
}

}  // namespace dlgdklisteditorpages

using namespace dlgdklisteditorpages;

// Clamped, so loops over the pages stop at P2_MAX_KEY_PAGES even where a loaded record carries a
// larger pageLimit.
int CDlgDKListEditor::PageCount() const {
  return std::min<int>(m_DKListData.pageLimit, static_cast<int>(P2_MAX_KEY_PAGES));
}

bool CDlgDKListEditor::StoreWorking() { return StoreList(m_DKListData); }

// Every edit of the working list is stored here; the first such store also
// keeps the first page it was shown with, and that page's picture.
bool CDlgDKListEditor::StoreList(p2_com_data_key_list_data& record) {
  // A failed store leaves m_bFirstPageShownOnly set, so the picture is made by the next store that
  // succeeds.
  if (!m_pCfg || !m_pCfg->Config_Set_DataKeyListData(&record)) return false;
  if (m_bFirstPageShownOnly && record.id == m_DKListData.id) {
    m_bFirstPageShownOnly = false;
    if (record.pageLimit > 0) UpdateDefaultPageImage(record.id, record.pages[0]);
  }
  return true;
}

void CDlgDKListEditor::PutPageNames(p2_data_key_list_page& page, const QString& name) {
  // Both fields are zeroed first so that no bytes of a longer earlier name remain. The short name
  // is the first 8 characters: "Page 3 (1)" is kept as "Page 3 (".
  std::memset(page.name, 0, sizeof page.name);
  std::memset(page.shortName, 0, sizeof page.shortName);
  PutRecordText(page.name, sizeof page.name, name);
  PutRecordText(page.shortName, sizeof page.shortName, name.left(static_cast<int>(kDKShortName)));
}

void CDlgDKListEditor::InitPageGroup() {
  if (m_DKListData.id == 0) return;
  // All three buttons are enabled first because the list shown before may have disabled some of
  // them; the page count below then decides again.
  for (int id : {IDC_ADD_PAGE, IDC_CLONE_PAGE, IDC_DEL_PAGE})
    if (QWidget* b = findControl(id)) b->setEnabled(true);
  // Looking at a list stores nothing: its first page is shown and stored
  // with the list's first edit.
  if (m_DKListData.pageLimit == 0) {
    // This changes the working copy only. The flag set below tells StoreList that the page has no
    // picture yet.
    m_DKListData.pageLimit = 1;
    p2_data_key_list_page& first = m_DKListData.pages[0];
    first.pageNumber = 1;
    first.value = 0;
    PutPageNames(first, QStringLiteral("Page 1"));
    m_bFirstPageShownOnly = true;
  }
  const int count = PageCount();
  if (count <= 1) findControl(IDC_DEL_PAGE)->setEnabled(false);
  if (m_DKListData.pageLimit >= kMaxPages) {
    findControl(IDC_ADD_PAGE)->setEnabled(false);
    findControl(IDC_CLONE_PAGE)->setEnabled(false);
  }
  m_ComboPage->clear();
  for (int p = 0; p < count; ++p) m_ComboPage->addItem(RecordFieldText(m_DKListData.pages[p].name, 32));
  // With m_nCurPage outside the list, as after an empty combo box gave -1, the name field keeps
  // its text.
  if (m_nCurPage >= 0 && m_nCurPage < m_ComboPage->count()) {
    m_ComboPage->setCurrentIndex(m_nCurPage);
    m_edPageName->setText(RecordFieldText(m_DKListData.pages[m_nCurPage].name, 32));
  }
}

void CDlgDKListEditor::OnCbnSelchangePage() {
  if (m_DKListData.id == 0) return;
  m_nCurPage = m_ComboPage->currentIndex();
  if (m_nCurPage < 0 || m_nCurPage >= PageCount()) return;
  m_edPageName->setText(RecordFieldText(m_DKListData.pages[m_nCurPage].name, 32));
  UpdateValToCtrl();
}

void CDlgDKListEditor::OnEnKillfocusPageName() {
  if (!m_pCfg || m_DKListData.id == 0 || m_nCurPage < 0 || m_nCurPage >= PageCount()) return;
  // When this check returns false, neither the record nor the picture is touched.
  if (!EditCharactersHeld(m_edPageName, RecordFieldText(m_DKListData.pages[m_nCurPage].name, 32))) return;
  QString text = m_edPageName->text();
  // A name that is too long is cut rather than refused: after the message the first 8 characters
  // go on to be stored, and the edit field shows the same text.
  if (text.size() > static_cast<int>(kDKShortName)) {
    MessageBox(QString::fromLatin1(kDKNameTooLong));
    text = text.left(static_cast<int>(kDKShortName));
    m_edPageName->setText(text);
  }
  p2_data_key_list_page& page = m_DKListData.pages[m_nCurPage];
  PutPageNames(page, text);
  StoreWorking();
  UpdateValToCtrl();
  UpdateDefaultPageImage(m_DKListData.id, m_DKListData.pages[m_nCurPage]);
}

bool CDlgDKListEditor::IsNameInPageList(const char* name) const {
  // Compares the encoded bytes, so the caller passes the name through ToAnsi first. The lengths
  // must match too, which keeps "Page 1" from matching "Page 10".
  const size_t length = std::strlen(name);
  for (int p = 0; p < PageCount(); ++p) {
    const auto field = corvane::cfgtext::Field(m_DKListData.pages[p].name);
    if (field.size() == length && std::memcmp(field.data(), name, length) == 0) return true;
  }
  return false;
}

void CDlgDKListEditor::OnBnClickedAddPage() {
  if (!m_pCfg) return;
  if (GetPageKeysNumber() == 0) {
    MessageBox(QString::fromLatin1(kDKPageBlank));
    return;
  }
  // A list read from elsewhere may have more pages than this editor makes.
  if (m_DKListData.pageLimit >= kMaxPages) return;
  // The old count is also the index of the new slot: with 3 pages n is 3, and pages[3] gets
  // pageNumber 4, value 3 and the name "Page 4".
  const int n = m_DKListData.pageLimit;
  m_nCurPage = n;
  m_DKListData.pageLimit = static_cast<uint16_t>(n + 1);
  QString name = QString::asprintf("Page %d", n + 1);
  // The name can be in use already, since deleting a page renumbers the others but keeps their
  // names. After "Page 2" of three is deleted, "Page 1" and "Page 3" are left; the next add has n
  // = 2, finds "Page 3" taken and uses "Page 3 (1)".
  if (IsNameInPageList(corvane::cfgtext::ToAnsi(name.toStdString()).c_str())) {
    for (int k = 1; k <= 15; ++k) {
      name = QString::asprintf("Page %d (%d)", n + 1, k);
      if (!IsNameInPageList(corvane::cfgtext::ToAnsi(name.toStdString()).c_str())) break;
    }
  }
  p2_data_key_list_page& page = m_DKListData.pages[n];
  page.pageNumber = static_cast<uint16_t>(n + 1);
  page.value = static_cast<uint16_t>(n);
  PutPageNames(page, name.left(32));
  StoreWorking();
  UpdateDefaultPageImage(m_DKListData.id, page);
  UpdateValToCtrl();
}

void CDlgDKListEditor::OnBnClickedClonePage() {
  if (!m_pCfg || m_DKListData.pageLimit >= kMaxPages) return;
  const int n = m_DKListData.pageLimit;
  if (m_nCurPage < 0 || m_nCurPage >= PageCount()) return;
  // The keys of all pages lie in flat arrays, page p starting at p * kKeysPerPage. The source
  // offset has to be taken before m_nCurPage moves to the new page.
  const size_t from = static_cast<size_t>(m_nCurPage) * kKeysPerPage;
  const size_t to = static_cast<size_t>(n) * kKeysPerPage;
  std::copy_n(m_DKListData.keyType + from, kKeysPerPage, m_DKListData.keyType + to);
  std::copy_n(m_DKListData.value1 + from, kKeysPerPage, m_DKListData.value1 + to);
  std::copy_n(m_DKListData.value2 + from, kKeysPerPage, m_DKListData.value2 + to);
  m_nCurPage = n;
  m_DKListData.pageLimit = static_cast<uint16_t>(n + 1);
  p2_data_key_list_page& page = m_DKListData.pages[n];
  page.pageNumber = static_cast<uint16_t>(n + 1);
  page.value = static_cast<uint16_t>(n);
  PutPageNames(page, QString::asprintf("Page %d", n + 1));
  StoreWorking();
  UpdateDefaultPageImage(m_DKListData.id, page);
  UpdateValToCtrl();
}

void CDlgDKListEditor::OnBnClickedDeletePage() {
  if (!m_pCfg || m_nCurPage < 0 || m_nCurPage > kMaxPages) return;
  const int count = PageCount();
  if (m_nCurPage >= count) return;
  p2_com_data_key_list_data& list = m_DKListData;
  // Kept in a local because the loop below overwrites this slot with the next page.
  const uint16_t deleted = list.pages[m_nCurPage].pageNumber;
  const size_t bound = std::min<size_t>((static_cast<size_t>(list.pageLimit) + 1) * kKeysPerPage, P2_MAX_DATA_KEYS);
  // Redirects the keys that jump to page "from", on whichever page of the list they sit, so that
  // they follow a page to its new number.
  auto renumberPageKeys = [&](uint16_t from, uint16_t to, uint32_t type) {
    for (size_t k = 0; k < bound; ++k) {
      if (list.keyType[k] != P2_KEY_PAGE || list.value1[k] != from) continue;
      list.keyType[k] = type;
      list.value1[k] = to;
    }
  };
  // Must come before the loop. When page 2 of 4 is deleted, keys to 2 are emptied, then 3 becomes
  // 2 and 4 becomes 3; emptied later, the keys that had just followed page 3 to number 2 would be
  // lost as well. Going upwards matters for the same reason: each number is vacated before the
  // next page takes it.
  renumberPageKeys(deleted, 0, P2_KEY_NONE);
  // Only the slots the record has move down.
  for (int j = m_nCurPage; j + 1 < count; ++j) {
    // This slot still has its old pageNumber, as it is overwritten only in the next round, so its
    // picture is found under the old key and stored again under the number j + 1.
    p2_data_key_list_page& next = list.pages[j + 1];
    p2_button_image image{};
    image.key = DKPageKey(list.id, next.pageNumber);
    if (m_pCfg->GetImage(image)) {
      image.key.value2 = static_cast<uint16_t>(j + 1);
      m_pCfg->UpdateImage(image);
    }
    renumberPageKeys(next.pageNumber, static_cast<uint16_t>(j + 1), P2_KEY_PAGE);
    p2_data_key_list_page& page = list.pages[j];
    // The whole page is copied, names included, so the number and the value have to be set again
    // for the slot it now fills.
    page = next;
    page.pageNumber = static_cast<uint16_t>(j + 1);
    page.value = static_cast<uint16_t>(j);
    const size_t to = static_cast<size_t>(j) * kKeysPerPage;
    const size_t from = to + kKeysPerPage;
    std::copy_n(list.keyType + from, kKeysPerPage, list.keyType + to);
    std::copy_n(list.value1 + from, kKeysPerPage, list.value1 + to);
    std::copy_n(list.value2 + from, kKeysPerPage, list.value2 + to);
  }
  if (count > 0) {
    const int last = count - 1;
    // The last slot was never renumbered, so this key is the one its picture had before the move.
    // After deleting page 2 of 4 it is the key of page 4, whose picture has been stored under 3.
    _p2_data_key_com key = DKPageKey(list.id, list.pages[last].pageNumber);
    m_pCfg->DeleteImage(key);
    std::memset(static_cast<void*>(&list.pages[last]), 0, sizeof list.pages[last]);
    const size_t first = static_cast<size_t>(last) * kKeysPerPage;
    std::fill_n(list.keyType + first, kKeysPerPage, 0U);
    std::fill_n(list.value1 + first, kKeysPerPage, uint16_t{0});
    std::fill_n(list.value2 + first, kKeysPerPage, uint16_t{0});
    list.pageLimit = static_cast<uint16_t>(last);
  }
  // PageCount already gives the reduced count. Deleting a middle page keeps the index, which now
  // shows the page that followed; deleting the last one steps back by one.
  if (m_nCurPage > PageCount() - 1) m_nCurPage = std::max(PageCount() - 1, 0);
  StoreWorking();
  UpdateValToCtrl();
}

void CDlgDKListEditor::UpdateDefaultPageImage(int listId, const p2_data_key_list_page& page) {
  if (!m_pCfg) return;
  p2_button_image image{};
  image.key = DKPageKey(listId, page.pageNumber);
  const bool stored = m_pCfg->GetImage(image);
  // A picture the user chose stays.
  if (stored && image.customFlag != 0) return;
  // Cleared again so that nothing a failed GetImage may have left in the struct gets stored; that
  // wipes the key, which is then set anew.
  if (!stored) {
    std::memset(static_cast<void*>(&image), 0, sizeof image);
    image.key = DKPageKey(listId, page.pageNumber);
  }
  image.customFlag = 0;
  const std::string_view shortName = corvane::cfgtext::Field(page.shortName);
  std::memset(image.text, 0, sizeof image.text);
  // The short name is copied without a terminator and is cut to 8 bytes.
  std::memcpy(image.text, shortName.data(), std::min(shortName.size(), kDKShortName));
  std::memset(image.picture, 0, sizeof image.picture);
  CSystemCtrlConfig_V3::Create72p(corvane::cfgtext::Text(page.shortName), image.picture);
  m_pCfg->UpdateImage(image);
}

void CDlgDKListEditor::InitPageListGrid() {
  if (!m_pCfg) return;
  // The grid object must exist before this call; only the configuration is checked.
  MySourceCug& grid = *m_pPageListGrid;
  grid.AttachGrid(this, IDC_PAGE_GRID);
  vkgrid::GridCell def = grid.GridDefault();
  def.SetAlignment(vkgrid::kAlignCenter | vkgrid::kAlignVCenter);
  def.SetReadOnly(true);
  grid.SetGridDefault(def);
  grid.SetDefColWidth(130);
  grid.SetColCount(1);
  grid.SetSideHeadingWidth(0);
  grid.SetTopHeadingRows(1);
  grid.QuickSetText(0, -1, QStringLiteral("Avail. Page List"));
  grid.SetMultiSelect(true);
  grid.EnableMenu(true);
  grid.resize(grid.GetFullWidth(), grid.FitHeightToRows(kDKPageGridMaxHeight));
}

void CDlgDKListEditor::UpdatePageGrid() {
  if (!m_pCfg || !m_pPageListGrid) return;
  MySourceCug& grid = *m_pPageListGrid;
  const int count = PageCount();
  grid.SetRowCount(count);
  // Row p shows page p, so a row number can be used as an index into pages.
  for (int p = 0; p < count; ++p) grid.QuickSetText(0, p, RecordFieldText(m_DKListData.pages[p].name, 32));
  grid.RedrawAll();
}

}  // namespace VkControl
