/*
 * Turns errors and notable events into log lines and, in the Report functions, message boxes. Each
 * report writes its line first, so the record does not depend on a box appearing. ReportException
 * and ReportInformation try one shared mutex and skip their box while it is held; information
 * boxes also depend on a flag the user can clear. The reporter installed for threads leads into
 * ReportException.
 */
#include <cerrno>
#include <cstring>
#include <mutex>

#include "platform/Messages.h"
#include "platform/Sync.h"
#include "vkshared/messages.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/UiServices.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkWorkSpace.h"

namespace {

// At most one report box at a time; taken without waiting.
std::mutex g_reportBoxMutex;
// Stays true until the user selects Cancel in an information box; it gates the box, not the log
// line.
std::atomic<bool> g_reportOnce{true};

constexpr const char* kSupportAddress = "support@kova-applications.com";

}  // namespace

// While a caller holds this mutex, ReportException and ReportInformation on other threads log
// without showing their box.
std::mutex& ReportBoxMutex() { return g_reportBoxMutex; }

std::string VkSourceFileText(const char* file) {
  std::string f = file ? file : "";
  size_t slash = f.find_last_of("/\\");
  // The folder goes first, so a dot in a folder name is not taken for the extension:
  // "a.b/LogFile.cpp" becomes ".\LogFile". A null file gives just ".\".
  if (slash != std::string::npos) f.erase(0, slash + 1);
  size_t dot = f.find_last_of('.');
  if (dot != std::string::npos) f.erase(dot);
  return ".\\" + f;
}

void LogErrorLocation(const char* kind, const std::string& sourceFile, unsigned line, const std::string& operation,
                      const char* extra) {
  // Read errno before the log calls, which may open or write files and overwrite it.
  int lastError = errno;
  // "Information" lines also go out as LOG_TYPE_EVENT, the highest type, so no level set through
  // SetLogLevel, which caps at 5, filters them out.
  CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT,
                                    "%s at FileName:%s, FunctionName:%s, Line:%u, LastErrorCode:%d : %s\r\n", kind,
                                    sourceFile.c_str(), operation.c_str(), line, lastError, extra ? extra : "");
}

void LogExceptionLocation(const std::string& sourceFile, unsigned line, const std::string& operation,
                          const char* extra) {
  LogErrorLocation("Exception", sourceFile, line, operation, extra);
}

void LogInformationLocation(const std::string& sourceFile, unsigned line, const std::string& operation,
                            const char* extra) {
  LogErrorLocation("Information", sourceFile, line, operation, extra);
}

void ReportException(const std::string& sourceFile, unsigned line, const std::string& operation, const char* extra) {
  LogExceptionLocation(sourceFile, line, operation, extra);
  std::unique_lock<std::mutex> box(g_reportBoxMutex, std::try_to_lock);
  // Return at once instead of queueing a second box behind the open one; the log line is already
  // written.
  if (!box.owns_lock()) return;
  std::string text =
      "An unknown error has occurred in Vorlign. Help the development team correct this problem by sending them a "
      "log file.\n   1. Select Ok to save log file now.\n   2. Select Cancel and save the file later from the menu "
      "item Help -> Diagnostic Information.\n   3. Save the file to a convenient location such as the Desktop.\n   4. "
      "Email "
      "the file to ";
  text += kSupportAddress;
  text += ".";
  if (UiServices().MessageBox(text, "Vorlign", MB_OKCANCEL | MB_ICONERROR) == IDOK) {
    platform::HWND frame = CVkWorkSpace::GetInstance()->GetMainFrame();
    if (frame != 0) platform::SendMessage(frame, vkmsg::WM_COMMAND, ID_FILE_ZIP, 0);
  }
}

void ReportUnknownError(const std::string& sourceFile, unsigned line, const std::string& operation, const char* extra) {
  LogExceptionLocation(sourceFile, line, operation, extra);
  UiServices().MessageBox("An unknown error has occurred in Vorlign.\nPlease contact Kova Customer Service.", "Vorlign",
                          MB_OK | MB_ICONERROR);
}

void ReportInformation(const std::string& sourceFile, unsigned line, const std::string& operation, const char* extra) {
  LogInformationLocation(sourceFile, line, operation, extra);
  if (!g_reportOnce.load()) return;
  std::unique_lock<std::mutex> box(g_reportBoxMutex, std::try_to_lock);
  if (!box.owns_lock()) return;
  std::string text =
      "An event caused debugging information to be logged. Help the development team by sending them a log "
      "file.\n   1. At the end of your session, save the file from the menu item Help -> Diagnostic Information.\n   "
      "2. Save "
      "the file to a convenient location such as the Desktop.\n   3. Email the file to ";
  text += kSupportAddress;
  text += ".\n\n   To suppress this message for the rest of this session, select Cancel.";
  // Only Cancel silences later information boxes; they come back after ResetInformationReports.
  if (UiServices().MessageBox(text, "Vorlign", MB_OKCANCEL | MB_ICONINFORMATION) == IDCANCEL) {
    g_reportOnce = false;
  }
}

void ResetInformationReports() { g_reportOnce = true; }

void InstallThreadExceptionReporter() {
  // The thread name fills the operation field, and the file and line logged are those of this
  // lambda, not of the throw.
  platform::SetThreadExceptionReporter([](const std::string& threadName, const std::string& what) {
    ReportException(VkSourceFileText(__FILE__), __LINE__, threadName, what.c_str());
  });
}
