/*
 * Carries out dialog messages on whichever controller of a pair is active, and fills the matrix
 * status dialog from the pair. A command runner returns true once it recognises a message, even if
 * nothing could be sent, so that the calling page stops there; false leaves the message to the
 * page's base class. Each command looks up the active controller anew, so a role change takes
 * effect with the next message.
 */
#include "vorlign/controls/SCMatrixCommands.h"

#include <string>
#include <vector>

#include "corvane/status/DlgMatrixStatus.h"
#include "vkshared/MatrixTakeRequest.h"
#include "vkshared/messages.h"
#include "vorlign/controls/SCEditorHost.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkHASystemcontroller.h"

namespace VkControl {

// A null pair is treated like a pair with no active member: the log line is written and null
// returned, so callers test only the result. The shared pointer keeps the controller alive while
// the command runs.
std::shared_ptr<CVkSystemController> ActiveControllerFor(CVkHASystemcontroller* pair, const char* command) {
  std::shared_ptr<CVkSystemController> active = pair ? pair->GetActiveSystemController() : nullptr;
  if (!active) CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "No active system controller: %s not sent\n", command);
  return active;
}

bool RunMatrixCommand(CVkHASystemcontroller* pair, platform::Message& m) {
  VK_TRY
    switch (m.msg) {
      case vkmsg::WM_SC_TAKE_SWITCH: {
        const auto* bytes = m.PayloadAs<std::vector<uint8_t>>();
        // A message without a payload is still read, as an empty buffer, and goes on to the
        // controller lookup, so a missing controller is logged in that case too. Nothing is sent
        // without a payload.
        const MatrixTakeRequest take =
            bytes ? ReadMatrixTake(bytes->data(), bytes->size()) : ReadMatrixTake(nullptr, 0);
        auto active = ActiveControllerFor(pair, "Take switch");
        if (!active || !bytes) return true;
        P2TakeRequest request;
        for (size_t i = 0; i < request.head.size(); ++i) request.head[i] = take.head[i];
        request.destination = take.destId;
        for (int level = 0; level < MatrixTakeRequest::kFullLevels; ++level)
          request.sources[level] = take.sources[level];
        active->TakeSwitch(request);
        return true;
      }
      case vkmsg::WM_SC_LOCK_DEST:
        if (auto active = ActiveControllerFor(pair, "Lock dest"))
          active->LockDestination(static_cast<uint16_t>(m.wParam), static_cast<uint32_t>(m.lParam));
        return true;
      case vkmsg::WM_SC_UNLOCK_DEST:
        if (auto active = ActiveControllerFor(pair, "Unlock dest"))
          active->UnlockDestination(static_cast<uint16_t>(m.wParam), static_cast<uint32_t>(m.lParam));
        return true;
      default:
        return false;
    }
  // An exception also yields true, so a command that failed halfway is not handed to the base
  // class as an unknown message.
  VK_CATCH_RETURN("RunMatrixCommand()", true)
}

bool RunSalvoCommand(CVkHASystemcontroller* pair, platform::Message& m) {
  VK_TRY
    switch (m.msg) {
      case vkmsg::WM_SC_FIRE_SALVO: {
        const auto* name = m.PayloadAs<std::string>();
        // The name is optional: without a payload the salvo is still fired by its number from
        // wParam, with an empty name.
        if (auto active = ActiveControllerFor(pair, "Take salvo")) {
          P2SalvoRequest request;
          request.head = {0xFF, 0xFF, 0xFF, 0xFF};
          request.salvo = static_cast<uint16_t>(m.wParam);
          active->TakeSalvo(request, name ? *name : std::string());
        }
        return true;
      }
      case vkmsg::WM_SC_FETCH_SALVO_ENTRIES:
        if (auto active = ActiveControllerFor(pair, "Request salvo entries"))
          active->RequestSalvoEntries(static_cast<uint16_t>(m.wParam));
        return true;
      default:
        return false;
    }
  VK_CATCH_RETURN("RunSalvoCommand()", true)
}

bool IsSaltor1500Pair(const CVkHASystemcontroller& pair) { return pair.GetEntityClass() == 13; }

void FillMatrixStatus(CDlgMatrixStatus& dialog, CVkHASystemcontroller& pair) {
  dialog.SetBoardType(pair.GetEntityClass());
  std::shared_ptr<CSCCommonCfg> model = pair.GetConfiguration();
  // The dialog receives only a raw model pointer below, so the keeper must own a reference that
  // outlasts the local one.
  KeepShownModel(&dialog, model);
  dialog.InitData(&pair.GetLevelMap(), &pair.GetDestinationMap(), &pair.GetSourceMap(), &pair.GetDestStatusMap(),
                  model.get());
}

void KeepShownModel(QObject* dialog, std::shared_ptr<CSCCommonCfg> model) {
  // The keeper has no meta-object of its own: found by its C++ type.
  std::vector<QObject*> kept;
  // The old keepers are collected before the new one is created, so the new one is not among them.
  // Deleting them inside this loop would change the child list while it is being walked, because a
  // QObject removes itself from its parent when destroyed.
  for (QObject* child : dialog->children())
    if (dynamic_cast<CSCShownModelKeeper*>(child)) kept.push_back(child);
  // The new keeper comes first: if both hold the same model, its reference count never reaches
  // zero in between.
  new CSCShownModelKeeper(dialog, std::move(model));
  for (QObject* old : kept) delete old;
}

}  // namespace VkControl
