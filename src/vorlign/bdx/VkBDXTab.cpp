/*
 * Implements a tab control as the owner of its pages. Copying goes through CopyFrom(), which
 * duplicates the pages but leaves out the position, while moving takes over both. AdjustControl()
 * passes the contents on to each page, which passes them to its zones.
 */
#include "vorlign/bdx/VkBDXTab.h"

#include "vorlign/bdx/VkBDXTabPage.h"
#include "vorlign/core/VkException.h"

namespace VkBDXData {

CVkBDXTab::CVkBDXTab() = default;

CVkBDXTab::CVkBDXTab(const CVkBDXTab& other) {
  VK_TRY
    CopyFrom(other);
  VK_CATCH_VOID_IN(kBDXPaneModule, "CVkBDXTab::CVkBDXTab()")
}

CVkBDXTab& CVkBDXTab::operator=(const CVkBDXTab& other) {
  if (this == &other) return *this;
  VK_TRY
    // Built aside first: the source may lie inside this object. The position
    // stays where this tab control was placed.
    CVkBDXTab copy(other);
    copy.m_nX = m_nX;
    copy.m_nY = m_nY;
    *this = std::move(copy);
  VK_CATCH_VOID_IN(kBDXPaneModule, "CVkBDXTab::operator =()")
  return *this;
}

CVkBDXTab::CVkBDXTab(CVkBDXTab&& other) noexcept = default;

// The position moves along with the rest, which is why the copy assignment puts this object's own
// position into its temporary before moving from it.
CVkBDXTab& CVkBDXTab::operator=(CVkBDXTab&& other) noexcept = default;

CVkBDXTab::~CVkBDXTab() { Clear(); }

void CVkBDXTab::CopyFrom(const CVkBDXTab& other) {
  m_strId = other.m_strId;
  m_strFont = other.m_strFont;
  m_strSize = other.m_strSize;
  m_strColor = other.m_strColor;
  m_nWidth = other.m_nWidth;
  m_nHeight = other.m_nHeight;
  m_nHorizontal = other.m_nHorizontal;
  m_bVisible = other.m_bVisible;
  m_nOrder = other.m_nOrder;
  // Pages are added to the list, not exchanged for it. That is enough because CopyFrom() is called
  // only by the copy constructor, where m_Pages is still empty.
  AppendCopies(m_Pages, other.m_Pages);
}

// The last two values are the position plus the size: at 10,20 with a size of 200 by 100 the
// result is 10, 20, 210, 120. Width and height must have been set, as they start at -1.
BDX_RECT CVkBDXTab::GetRect() const { return {m_nX, m_nY, m_nX + m_nWidth, m_nY + m_nHeight}; }

int CVkBDXTab::GetPageCount() const { return ListCount(m_Pages); }

bool CVkBDXTab::GetPage(int index, CVkBDXTabPage*& page) const {
  VK_TRY
    return GetListItem(m_Pages, index, page);
  VK_CATCH_RETURN_IN(kBDXPaneModule, "CVkBDXTab::GetPage()", false)
}

void CVkBDXTab::AddPage(std::unique_ptr<CVkBDXTabPage> page) { AppendItem(m_Pages, std::move(page)); }

void CVkBDXTab::AdjustControl(const CVkBDXContentIndex& contents) {
  VK_TRY
    for (auto& page : m_Pages) page->AdjustControl(contents);
  VK_CATCH_VOID_IN(kBDXPaneModule, "CVkBDXTab::AdjustControl()")
}

void CVkBDXTab::ClearPage() { m_Pages.clear(); }

void CVkBDXTab::Clear() { ClearPage(); }

}  // namespace VkBDXData
