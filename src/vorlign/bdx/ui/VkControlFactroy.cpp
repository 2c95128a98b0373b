/*
 * Makes and updates the group boxes that frame zones without owning a list of them: the caller's
 * map, keyed by zone id, records each frame. RefreshZone falls back on CreateZone when a zone to
 * be shown has no entry yet. The id counter is shared by all callers, so frames on different pages
 * get different ids.
 */
#include "vorlign/bdx/ui/VkControlFactroy.h"

#include <QGroupBox>

#include "vorlign/bdx/VkBDXZone.h"
#include "vorlign/core/VkException.h"

namespace {
// One below the first id because CreateZone increments before use: 20000 becomes 20001.
int g_nextFrameId = CVkControlFactroy::kFirstFrameId - 1;
}  // namespace

QString CVkControlFactroy::Caption(const VkBDXData::CVkBDXZone& zone, bool enabled) {
  QString caption = QString::fromStdString(zone.GetName());
  if (!enabled) caption += "(*)";
  return caption;
}

bool CVkControlFactroy::CreateZone(QWidget* parent, const VkBDXData::BDX_RECT& rect, const QFont& font, bool enabled,
                                   const VkBDXData::CVkBDXZone& zone, ZoneBoxMap& boxes) {
  VK_TRY
    auto* frame = new QGroupBox(Caption(zone, enabled), parent);
    frame->setProperty("ctrlId", ++g_nextFrameId);
    frame->setFont(font);
    frame->setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    // Behind the controls it frames, so they keep their clicks.
    frame->lower();
    frame->show();
    auto [it, added] = boxes.emplace(zone.GetId(), frame);
    // The zone id was already in the map: the old frame is deleted, and pointers to it kept
    // elsewhere go stale.
    if (!added) {
      delete it->second;
      it->second = frame;
    }
    return true;
  VK_CATCH_RETURN_IN(kLogSource, "CVkControlFactroy::CreateZone()", false)
}

bool CVkControlFactroy::RefreshZone(QWidget* parent, const VkBDXData::BDX_RECT& rect, const QFont& font, bool enabled,
                                    bool show, const VkBDXData::CVkBDXZone& zone, ZoneBoxMap& boxes) {
  VK_TRY
    auto it = boxes.find(zone.GetId());
    if (it == boxes.end()) return show ? CreateZone(parent, rect, font, enabled, zone, boxes) : false;
    QGroupBox* frame = it->second;
    frame->setTitle(Caption(zone, enabled));
    frame->update();
    frame->setVisible(show);
    return true;
  VK_CATCH_RETURN_IN(kLogSource, "CVkControlFactroy::RefreshZone()", false)
}
