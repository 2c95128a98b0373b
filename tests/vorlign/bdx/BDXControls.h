/*
 * Gathers raw pointers to control definitions by walking a pane depth first. The Collect overloads
 * call each other as menus, menu conditions and zones nest, and all of them append to the one
 * vector passed down by reference. All starts that walk from the top-level menus and conditions,
 * and OfTypes filters its result. The pointers own nothing, so they are usable only while the
 * pane's definitions live.
 */
#pragma once
// The control definitions of a loaded description, wherever they sit: in
// zones, sub-zones, condition branches, tab pages, sub-menus and menu
// conditions.
#include <initializer_list>
#include <vector>

#include "vorlign/bdx/VkBDXMenu.h"
#include "vorlign/bdx/VkBDXPane.h"
#include "vorlign/bdx/VkBDXTab.h"
#include "vorlign/bdx/VkBDXTabPage.h"
#include "vorlign/bdx/VkBDXZone.h"
#include "vorlign/bdx/VkConditionDefine.h"
#include "vorlign/bdx/VkControlDefine.h"
#include "vorlign/bdx/VkMenuCondition.h"

namespace bdxcontrols {

using Found = std::vector<VkBDXData::CVkControlDefine*>;

// Declared ahead because the menu overload calls both before their bodies appear.
inline void Collect(const VkBDXData::CVkBDXZone& zone, Found& found);
inline void Collect(const VkBDXData::CVkMenuCondition& condition, Found& found);

inline void Collect(const VkBDXData::CVkBDXMenu& menu, Found& found) {
  VkBDXData::CVkBDXZone* zone = nullptr;
  for (int i = 0; menu.GetZone(i, zone); ++i) Collect(*zone, found);
  VkBDXData::CVkBDXMenu* sub = nullptr;
  for (int i = 0; menu.GetMenu(i, sub); ++i) Collect(*sub, found);
  VkBDXData::CVkMenuCondition* condition = nullptr;
  for (int i = 0; menu.GetMenuCondition(i, condition); ++i) Collect(*condition, found);
}

// Takes both branches without evaluating the condition, so controls that could never show together
// still land in the same result.
inline void Collect(const VkBDXData::CVkMenuCondition& condition, Found& found) {
  VkBDXData::CVkBDXMenu* menu = nullptr;
  for (int i = 0; condition.GetIfMenu(i, menu); ++i) Collect(*menu, found);
  for (int i = 0; condition.GetElseMenu(i, menu); ++i) Collect(*menu, found);
  VkBDXData::CVkMenuCondition* sub = nullptr;
  for (int i = 0; condition.GetIfCondition(i, sub); ++i) Collect(*sub, found);
  for (int i = 0; condition.GetElseCondition(i, sub); ++i) Collect(*sub, found);
}

inline void Collect(const VkBDXData::CVkBDXZone& zone, Found& found) {
  VkBDXData::CVkControlDefine* control = nullptr;
  for (int i = 0; zone.GetControl(i, control); ++i) found.push_back(control);
  VkBDXData::CVkConditionDefine* condition = nullptr;
  for (int i = 0; zone.GetCondition(i, condition); ++i) {
    // Either branch may be absent, so each pointer is tested before it is dereferenced.
    if (condition->GetIfZone()) Collect(*condition->GetIfZone(), found);
    if (condition->GetElseZone()) Collect(*condition->GetElseZone(), found);
  }
  VkBDXData::CVkBDXZone* sub = nullptr;
  for (int i = 0; zone.GetZone(i, sub); ++i) Collect(*sub, found);
  // Pages hold zones rather than controls, so each page zone goes back through this overload.
  VkBDXData::CVkBDXTab* tab = nullptr;
  for (int i = 0; zone.GetTab(i, tab); ++i) {
    VkBDXData::CVkBDXTabPage* page = nullptr;
    for (int p = 0; tab->GetPage(p, page); ++p) {
      VkBDXData::CVkBDXZone* pageZone = nullptr;
      for (int z = 0; page->GetZone(z, pageZone); ++z) Collect(*pageZone, found);
    }
  }
}

// Every control definition of the pane.
inline Found All(const VkBDXData::CVkBDXPane& pane) {
  Found all;
  VkBDXData::CVkBDXMenu* menu = nullptr;
  for (int i = 0; pane.GetMenu(i, menu); ++i) Collect(*menu, all);
  VkBDXData::CVkMenuCondition* condition = nullptr;
  for (int i = 0; pane.GetMenuCondition(i, condition); ++i) Collect(*condition, all);
  return all;
}

// Every control definition of the pane whose type is one of `types`.
inline Found OfTypes(const VkBDXData::CVkBDXPane& pane, std::initializer_list<int> types) {
  // Keeps the order of All. A control is pushed once for each matching entry, so the listed types
  // should be distinct.
  Found found;
  for (VkBDXData::CVkControlDefine* control : All(pane))
    for (int type : types)
      if (static_cast<int>(control->GetType()) == type) found.push_back(control);
  return found;
}

}  // namespace bdxcontrols
