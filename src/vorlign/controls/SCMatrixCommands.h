#pragma once
// What the matrix status and preset hosts share: the take, lock and unlock
// messages of their dialogs carried out on the pair's active controller, the
// pair's model kept alive while the dialog points into it, and the codes of
// a notification table.
#include <cstdint>
#include <memory>
#include <span>

#include "platform/Messages.h"

class CSCCommonCfg;
class CVkHASystemcontroller;
class CVkSystemController;
class QObject;

namespace VkControl {

// The pair's active controller; without one, one Event log line naming the
// command and null.
std::shared_ptr<CVkSystemController> ActiveControllerFor(CVkHASystemcontroller* pair, const char* command);

// 0x2B11 to 0x2B13 on the active controller; false for any other message.
bool RunMatrixCommand(CVkHASystemcontroller* pair, platform::Message& m);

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

}  // namespace VkControl
