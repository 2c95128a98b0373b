// Vorlign's entry point. For now the program starts its core services (log,
// workspace) and reports what it found; the main window comes with the shell.
#include <cstdio>

#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkWorkSpace.h"

int main(int, char**) {
  CVkWorkSpace* ws = CVkWorkSpace::GetInstance();
  CLogFile::GetInstance()->SetLogFile(ws->GetLogPath(), "VlgLog");
  CLogFile::GetInstance()->WriteLog(LOG_TYPE_INFO, "Vorlign core services started.");
  std::printf("Vorlign %s (build %s)\n", ws->GetFileVersion().c_str(), ws->GetBuildNumber().c_str());
  std::printf("Workspace folder: %s\n", ws->GetWorkSpaceFolder().c_str());
  std::printf("Log folder:       %s\n", ws->GetLogPath().c_str());
  std::printf("The main window is not built yet; core services only.\n");
  return 0;
}
