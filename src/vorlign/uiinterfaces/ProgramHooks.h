#pragma once
// Every hook through which code below the user interface reaches it, in one
// place. The program installs them all once at start-up, from one function,
// before discovery starts: InstallProgramHooks. A member left null keeps the
// default noted beside it, which is what runs headless (tests, tools).
// Each hook is also installable alone (its own Set... function) for tests.
#include <functional>
#include <memory>

#include "corvane/model/ITextBitmapRenderer.h"
#include "corvane/model/SystemCtrlConfig_V3.h"
#include "vorlign/communication/VkDiscoveryServices.h"
#include "vorlign/core/UiExecutor.h"
#include "vorlign/core/VkAuthorityInterface.h"
#include "vorlign/core/UiServices.h"
#include "vorlign/devices/DeviceServices.h"
#include "vorlign/devices/DeviceUiCalls.h"
#include "vorlign/uiinterfaces/MainFrameOperations.h"

struct ProgramHooks {
  // Message boxes, file dialogs, progress. Default: logs the request,
  // answers the default button, no file chosen, progress not shown.
  IUiServices* ui = nullptr;
  // Runs work on the UI thread, the model's owner. Default: runs it at
  // once on the calling thread.
  IUiExecutor* uiExecutor = nullptr;
  // The main frame's tree, panes and child frames. Default: no windows.
  IMainFrameOperations* mainFrame = nullptr;
  // Description panes, the alarm pane's window, type descriptions, the
  // registry's ping thread, firmware and revert dialogs, flash replies,
  // rediscovery, configuration text files. Default: no panes or dialogs, the
  // registry's type texts, the ping thread left running, replies dropped,
  // rediscovery through the program's P2 discovery, text files refused.
  IDeviceServices* devices = nullptr;
  // The alarm pane and alarm catalogue of discovery. Default: no pane,
  // texts from the event catalogue.
  VkDiscovery::IDiscoveryAlarms* discoveryAlarms = nullptr;
  // Device and registry calls into the device UI interfaces. Default: the
  // program's UI interfaces (CUiInterfaceCalls over the manager).
  IDeviceUiCalls* deviceUi = nullptr;
  // The controller device's address for the configuration model. Default:
  // the system controller's own address texts.
  CSystemCtrlConfig_V3::IControllerNetworkReader* controllerNetwork = nullptr;
  // Where the configuration model's log lines go. Default: the program's
  // log (CConfigModelLog); removed, standard error.
  IConfigLog* configLog = nullptr;
  // The key-picture renderer of the model. Default: none (no pictures drawn).
  std::shared_ptr<corvane::ITextBitmapRenderer> textBitmaps;
  // Whether the P2 discovery hands its announcements to the device builder
  // (CVkP2AnnounceProcessor). Default: yes.
  bool announceSink = true;
  // Builds the authority (password mode) when the workspace first asks for
  // it. Default: none, so the password mode is off.
  std::function<IVkAuthority*()> authority;
};

// Installs every hook; call once at start-up on the UI thread.
void InstallProgramHooks(const ProgramHooks& hooks);
// Restores every default and removes the announce sink; call at exit after
// the threads that use the hooks have ended.
void RemoveProgramHooks();
