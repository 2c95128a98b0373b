#pragma once
// A change of one control panel; identified by its name, keyed by its
// address. Its fields are the shared panel layout, which the configuration
// model reads to lay out the panel message.
#include <cstddef>
#include <optional>
#include <string>
#include <type_traits>

#include "corvane/model/P2ConfigRecords.h"
#include "vorlign/onlineupdate/OnlineUpdateEntityItem.h"

struct OnlineUpdatePanelTraits {
  using Values = OnlineUpdatePanelValues;
  using Record = p2_com_panel_data;
  static constexpr size_t kAttributes = PANEL_ATTR_COUNT;
  static const onlineupdate::EntityKind<Values, Record, kAttributes>& Kind();
};

static_assert(
    std::is_same_v<OnlineUpdateItemData<OnlineUpdatePanelValues, PANEL_ATTR_COUNT>, OnlineUpdatePanelItemData>);

class COnlineUpdatePanelItem : public onlineupdate::EntityItem<COnlineUpdatePanelItem, OnlineUpdatePanelTraits> {
 public:
  std::string GetDescription() const override;
  // A model that lays out no panel message sends nothing and fails.
  bool SendUpdate(CVkHASystemcontroller* controller) override;

  // The texts of a display type and of a justification; a value outside the
  // table shows as its number.
  static std::string DisplayTypeText(int32_t value);
  static std::string JustificationText(int32_t value);
  // How the description shows a display type, a justification or a custom
  // message (an empty one as "NULL"), by attribute; nothing for the others.
  static std::optional<std::string> TableValue(size_t attribute, const Values& v);
  // The description of an Added or Deleted panel.
  static std::string ListedText(int32_t address, const Values& v);

 protected:
  std::string ShowValue(size_t attribute, const Values& v) const override;
};
