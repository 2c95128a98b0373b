#pragma once
// The one place where the program installs every interface that non-UI code
// reaches the user interface through, and removes them again when the main
// frame goes.
class CMainFrame;

void InstallShellServices(CMainFrame& frame);
void UninstallShellServices(CMainFrame& frame);

// Qt's debug, info, warning and critical messages go into the application log.
void InstallQtMessageLog();
