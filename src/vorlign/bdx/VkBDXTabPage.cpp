/*
 * Implements a page as a name and the zones it owns. Copies are deep: CopyFrom() duplicates each
 * zone, and with it whatever that zone holds, including further tab controls and their pages.
 */
#include "vorlign/bdx/VkBDXTabPage.h"

#include "vorlign/bdx/VkBDXZone.h"
#include "vorlign/core/VkException.h"

namespace VkBDXData {

CVkBDXTabPage::CVkBDXTabPage(const std::string& name) : m_strName(name) {}

CVkBDXTabPage::CVkBDXTabPage(const CVkBDXTabPage& other) {
  VK_TRY
    CopyFrom(other);
  VK_CATCH_VOID_IN(kBDXPaneModule, "CVkBDXTabPage::CVkBDXTabPage()")
}

CVkBDXTabPage& CVkBDXTabPage::operator=(const CVkBDXTabPage& other) {
  if (this == &other) return *this;
  VK_TRY
    // Built aside first: the source may lie inside this object.
    CVkBDXTabPage copy(other);
    *this = std::move(copy);
  VK_CATCH_VOID_IN(kBDXPaneModule, "CVkBDXTabPage::operator =()")
  return *this;
}

CVkBDXTabPage::CVkBDXTabPage(CVkBDXTabPage&& other) noexcept = default;

// Defaulted here rather than in the header, since replacing the zone list destroys zones and that
// needs the complete CVkBDXZone.
CVkBDXTabPage& CVkBDXTabPage::operator=(CVkBDXTabPage&& other) noexcept = default;

CVkBDXTabPage::~CVkBDXTabPage() { Clear(); }

void CVkBDXTabPage::CopyFrom(const CVkBDXTabPage& other) {
  m_strName = other.m_strName;
  // Relies on m_Zones being empty, which holds because only the copy constructor calls CopyFrom().
  AppendCopies(m_Zones, other.m_Zones);
}

int CVkBDXTabPage::GetZoneCount() const { return ListCount(m_Zones); }

bool CVkBDXTabPage::GetZone(int index, CVkBDXZone*& zone) const {
  VK_TRY
    return GetListItem(m_Zones, index, zone);
  VK_CATCH_RETURN_IN(kBDXPaneModule, "CVkBDXTabPage::GetZone()", false)
}

void CVkBDXTabPage::AddZone(std::unique_ptr<CVkBDXZone> zone) { AppendItem(m_Zones, std::move(zone)); }

void CVkBDXTabPage::AdjustControl(const CVkBDXContentIndex& contents) {
  VK_TRY
    for (auto& zone : m_Zones) zone->AdjustControl(contents);
  VK_CATCH_VOID_IN(kBDXPaneModule, "CVkBDXTabPage::AdjustControl()")
}

// Destroys the zones, so pointers obtained from GetZone() must not be used afterwards; the name is
// kept.
void CVkBDXTabPage::ClearZone() { m_Zones.clear(); }

void CVkBDXTabPage::Clear() { ClearZone(); }

}  // namespace VkBDXData
