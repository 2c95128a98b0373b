#pragma once
// The main frame's consoles pane (dock 53) and the USB serial consoles
// opened in it.
#include "vorlign/devices/VkDevice.h"

class CMainFrame;
class CVkConsoleViewPane;

namespace VkCommunication {
class CVkCommunication;
}

// Puts the pane into dock 53 once; the pane.
CVkConsoleViewPane* AttachConsolePane(CMainFrame& frame);
// The pane, or null before it is attached.
CVkConsoleViewPane* ConsolePaneOf(CMainFrame& frame);
// A new console on the transport (for the box when given), shown as a tab;
// false without a pane.
bool OpenSerialConsole(CMainFrame& frame, const CVkDevicePtr& box, VkCommunication::CVkCommunication* transport);
