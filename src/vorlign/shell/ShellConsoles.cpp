/*
 * Connects the main frame's console dock with the consoles shown in it. The pane must be attached
 * once before a console can be opened, and each finished console is handed to the frame, which
 * owns it from then on.
 */
#include "vorlign/shell/ShellConsoles.h"

#include "vorlign/core/VkException.h"
#include "vorlign/shell/MainFrame.h"
#include "vorlign/shell/VkConsoleViewPane.h"
#include "vorlign/shell/VkDlgConsoleDnSerialPort.h"

// Null covers both a missing dock and a dock that holds some other widget.
CVkConsoleViewPane* ConsolePaneOf(CMainFrame& frame) {
  CDockingPane* dock = frame.GetSpecificPane(CMainFrame::kPaneConsole);
  return dock ? qobject_cast<CVkConsoleViewPane*>(dock->widget()) : nullptr;
}

CVkConsoleViewPane* AttachConsolePane(CMainFrame& frame) {
  if (CVkConsoleViewPane* pane = ConsolePaneOf(frame)) return pane;
  CDockingPane* dock = frame.GetSpecificPane(CMainFrame::kPaneConsole);
  if (!dock) return nullptr;
  auto* pane = new CVkConsoleViewPane(dock);
  dock->setWidget(pane);
  return pane;
}

bool OpenSerialConsole(CMainFrame& frame, const CVkDevicePtr& box, VkCommunication::CVkCommunication* transport) {
  VK_TRY
    CVkConsoleViewPane* pane = ConsolePaneOf(frame);
    if (!pane) return false;
    // The closing callback keeps a reference to the frame, so the frame must outlive the console.
    auto console = std::make_unique<CVkDlgConsoleDnSerialPort>(
        pane, [&frame](CVkDlgConsole* closing) { frame.RemoveConsoleWnd(closing); });
    // Transport and device are set before OnInitDialog, so that they are in place when it runs.
    console->SetCommunication(transport);
    console->SetDevice(box);
    console->OnInitDialog();
    frame.AddConsoleDlg(std::move(console));
    return true;
  VK_CATCH_RETURN("CMainFrame::OpenSerialConsole()", false)
}
