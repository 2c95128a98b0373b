// Vorlign's entry point. For now the program starts its core services (crash
// reporting, log, workspace) and reports what it found; the main window comes
// with the application shell.
#include <cstdio>

#include "vorlign/core/CrashLog.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkWorkSpace.h"

int main(int, char**) {
  InstallExceptionFilter();
  CVkWorkSpace* ws = CVkWorkSpace::GetInstance();
  CLogFile::GetInstance()->SetLogFile(ws->GetLogPath(), "VlgLog");
  HRESULT hr = ws->LoadWorkSpace();
  if (hr == E_ABORT) return 1;
  CLogFile::GetInstance()->WriteLog(LOG_TYPE_INFO, "Vorlign core services started.");
  std::printf("Vorlign %s (build %s)\n", ws->GetFileVersion().c_str(), ws->GetBuildNumber().c_str());
  std::printf("Work mode:        %s\n", ws->GetWorkMode() == 1 ? "demonstration" : "normal");
  std::printf("Workspace folder: %s\n", ws->GetWorkSpaceFolder().c_str());
  std::printf("Log folder:       %s\n", ws->GetLogPath().c_str());
  std::printf("The main window is not built yet; core services only.\n");
  return 0;
}
