#pragma once
// What the status hosts of a system-controller pair share, the stand-alone
// pair's and the small-scale chassis's: the take, lock and unlock messages
// of the matrix dialogs and the salvo dialogs' fire and fetch messages
// carried out on the pair's active controller, the pair's model kept alive
// while the dialog points into it, and the codes of a notification table.
#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/Messages.h"
#include "vorlign/devices/VkSystemController.h"

class CSCCommonCfg;
class CVkHASystemcontroller;
class QObject;

namespace VkControl {

class CDlgMatrixStatus;

// The pair's active controller; without one, one Event log line naming the
// command and null.
std::shared_ptr<CVkSystemController> ActiveControllerFor(CVkHASystemcontroller* pair, const char* command);

// 0x2B11 to 0x2B13 on the active controller; false for any other message.
bool RunMatrixCommand(CVkHASystemcontroller* pair, platform::Message& m);

// 0x2B15 (fire salvo: four 0xFF bytes and the group, the name for the log)
// and 0x2B18 (fetch a group's entries) on the active controller; false for
// any other message.
bool RunSalvoCommand(CVkHASystemcontroller* pair, platform::Message& m);

// A Saltor 1500 pair: the pair's entity type is 13.
bool IsSaltor1500Pair(const CVkHASystemcontroller& pair);

// The matrix status dialog filled from the pair: told the pair's entity
// class (9 and 13 take 8 levels and hide "Refresh"), then its maps and model,
// which the dialog keeps alive.
void FillMatrixStatus(CDlgMatrixStatus& dialog, CVkHASystemcontroller& pair);

// Keeps the model alive as a child of the dialog (the one kept before goes).
void KeepShownModel(QObject* dialog, std::shared_ptr<CSCCommonCfg> model);

// One row of a host's notification table: the code and what the host does.
template <class Host>
struct ScNotifyRow {
  uint32_t code;
  void (*step)(Host& host, uint32_t value1, uint32_t value2);
};

template <class Host>
void RunScNotifySteps(Host& host, std::span<const ScNotifyRow<Host>> table, uint32_t code, uint32_t value1,
                      uint32_t value2) {
  for (const ScNotifyRow<Host>& row : table)
    if (row.code == code) row.step(host, value1, value2);
}

// A matrix status page: a destination's status refreshes its row (the
// destination id with bit 15 cleared); collections or the pair's roles: all.
template <class Host>
void RefreshDestinationRow(Host& host, uint32_t, uint32_t value2) {
  host.RefreshStatus(static_cast<uint16_t>(value2 & 0x7FFF));
}
template <class Host>
void RebuildPage(Host& host, uint32_t, uint32_t) {
  host.InitControl();
}
template <class Host>
inline constexpr std::array<ScNotifyRow<Host>, 4> kMatrixStatusSteps = {{
    {SC_REFRESH_DST_SRC_STATUS, &RefreshDestinationRow<Host>},
    {SC_REFRESH_DEST_STATUS, &RefreshDestinationRow<Host>},
    {SC_REFRESH_GENERAL, &RebuildPage<Host>},
    {P2_REFRESH_ROLE_CHANGE, &RebuildPage<Host>},
}};

// A salvo status page: the entries asked for arrived; collections or the
// pair's roles: all.
template <class Host>
void RefreshSalvoEntryRows(Host& host, uint32_t, uint32_t) {
  host.RefreshSalvoEntries();
}
template <class Host>
inline constexpr std::array<ScNotifyRow<Host>, 3> kSalvoStatusSteps = {{
    {SC_REFRESH_SALVO_ENTRIES, &RefreshSalvoEntryRows<Host>},
    {SC_REFRESH_GENERAL, &RebuildPage<Host>},
    {P2_REFRESH_ROLE_CHANGE, &RebuildPage<Host>},
}};

}  // namespace VkControl
