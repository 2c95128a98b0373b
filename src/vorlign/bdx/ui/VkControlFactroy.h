#pragma once
// Makes the captioned frames of the visible zones of a device page.
#include <QFont>
#include <map>
#include <string>

#include "vorlign/bdx/BDXRect.h"

class QGroupBox;
class QWidget;

namespace VkBDXData {
class CVkBDXZone;
}

class CVkControlFactroy {
 public:
  using ZoneBoxMap = std::map<std::string, QGroupBox*>;

  // Frame ids count up from 20001, one per frame made.
  static constexpr int kFirstFrameId = 20001;

  // A visible frame captioned with the zone's name ("(*)" after it when
  // disabled) on the rectangle, with the next frame id, under the zone's id.
  static bool CreateZone(QWidget* parent, const VkBDXData::BDX_RECT& rect, const QFont& font, bool enabled,
                         const VkBDXData::CVkBDXZone& zone, ZoneBoxMap& boxes);
  // Re-captions, shows or hides the zone's frame (its rectangle is left
  // alone); without a frame, makes one when it is to be shown.
  static bool RefreshZone(QWidget* parent, const VkBDXData::BDX_RECT& rect, const QFont& font, bool enabled, bool show,
                          const VkBDXData::CVkBDXZone& zone, ZoneBoxMap& boxes);

  static QString Caption(const VkBDXData::CVkBDXZone& zone, bool enabled);

 private:
  // The source its failures are logged under.
  static constexpr const char* kLogSource = "VkControlEx";
};
