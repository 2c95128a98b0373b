#pragma once
// The exception of a translated fault, and the catch convention every
// non-trivial operation follows.
#include <cstdint>
#include <exception>
#include <string>

// What the fault handler knows of a fault: its code, address and the first
// two parameters (for an access violation: write flag and the address), and
// the signal that reported it (0 for an exception raised by the program).
struct VK_EXCEPTION_POINTERS {
  uint32_t code = 0;
  uint32_t flags = 0;
  uintptr_t address = 0;
  uint32_t numberParameters = 0;
  uintptr_t parameters[2] = {0, 0};
  int signal = 0;
};

// The exception keeps its own copy of the fault record: a handler runs after
// the stack of the fault is unwound.
class CVkException {
 public:
  CVkException(uint32_t code, const VK_EXCEPTION_POINTERS* pointers);
  virtual ~CVkException();

  bool GetErrorText(std::string& text, unsigned* helpContext = nullptr) const;
  bool GetErrorMessage(char* buffer, unsigned size, unsigned* helpContext = nullptr) const;
  int ReportError(unsigned type = 0, unsigned helpId = 0) const;
  uint32_t GetExceptionCode() const { return code_; }
  // Null when the exception was built without a fault record.
  const VK_EXCEPTION_POINTERS* GetExceptionPointers() const { return hasPointers_ ? &pointers_ : nullptr; }
  uintptr_t GetExceptionAddress() const;
  static void Delete(CVkException* e);
  int Report();

 private:
  uint32_t code_;
  bool hasPointers_;
  VK_EXCEPTION_POINTERS pointers_;
};

// The name of a fault code in the report box ("ACCESS_VIOLATION"), null for
// an unknown code.
const char* ExceptionCodeName(uint32_t code);
// Its cause text in the crash log ("EXCEPTION_..."), null when the crash log
// treats it as an unknown code.
const char* ExceptionCodeCause(uint32_t code);

// Turns a fault record into a thrown CVkException.
[[noreturn]] void TranslateStructuredException(uint32_t code, const VK_EXCEPTION_POINTERS* pointers);

// Logs the location of a caught exception and offers to save the log.
void ReportException(const std::string& sourceFile, unsigned line, const std::string& operation,
                     const char* extra = nullptr);
void ReportUnknownError(const std::string& sourceFile, unsigned line, const std::string& operation,
                        const char* extra = nullptr);
void ReportInformation(const std::string& sourceFile, unsigned line, const std::string& operation,
                       const char* extra = nullptr);
// A new session: ReportInformation asks again after an earlier Cancel.
void ResetInformationReports();
void LogErrorLocation(const char* kind, const std::string& sourceFile, unsigned line, const std::string& operation,
                      const char* extra);
void LogExceptionLocation(const std::string& sourceFile, unsigned line, const std::string& operation,
                          const char* extra);
void LogInformationLocation(const std::string& sourceFile, unsigned line, const std::string& operation,
                            const char* extra);

// Makes the guard of every thread started through platform::StartThread
// report an escaping exception like a guarded operation (thread name as the
// operation, the exception's text as the extra text). InstallExceptionFilter
// calls it.
void InstallThreadExceptionReporter();

// ".\\" and the source file's name without folder or extension, as the
// location lines show it.
std::string VkSourceFileText(const char* file);

// The command the main frame answers by offering to save the diagnostics.
inline constexpr unsigned ID_FILE_ZIP = 109;

// The catch convention: wrap the body of an operation in VK_TRY ... VK_CATCH_*;
// a fault is logged with its location, reported, and the failure value returned.
// A standard exception's own text goes into the log line as the extra text.
#define VK_TRY try {
#define VK_CATCH_REPORT_(method, extra) VK_CATCH_REPORT_AT_(::VkSourceFileText(__FILE__), method, extra)
#define VK_CATCH_REPORT_AT_(source, method, extra)                                          \
  }                                                                                         \
  catch (CVkException & vkException) {                                                      \
    ::ReportException(source, __LINE__, method, (extra));                                   \
    vkException.Report();                                                                   \
  }                                                                                         \
  catch (const std::exception& vkStdException) {                                            \
    const char* vkExtra = (extra);                                                          \
    ::ReportException(source, __LINE__, method, vkExtra ? vkExtra : vkStdException.what()); \
  }                                                                                         \
  catch (...) {                                                                             \
    ::ReportException(source, __LINE__, method, (extra));                                   \
  }
// Returns failValue after a caught exception.
#define VK_CATCH_RETURN(method, failValue) VK_CATCH_REPORT_(method, nullptr) return failValue;
// For operations without a result.
#define VK_CATCH_VOID(method) VK_CATCH_REPORT_(method, nullptr)
// The same for classes whose reports name the module they belong to rather
// than their own source file ("VkBDXPane" for every class of the pane tree).
#define VK_CATCH_RETURN_IN(module, method, failValue) \
  VK_CATCH_REPORT_AT_(::VkSourceFileText(module), method, nullptr) return failValue;
#define VK_CATCH_VOID_IN(module, method) VK_CATCH_REPORT_AT_(::VkSourceFileText(module), method, nullptr)
// The same for an operation that keeps a checkpoint trace: the trace's text
// (a CCheckpointTrace declared before VK_TRY) goes with the report.
#define VK_CATCH_RETURN_TRACE(method, trace, failValue) \
  VK_CATCH_REPORT_(method, (trace).FormatLastCheckpoint()) return failValue;
#define VK_CATCH_VOID_TRACE(method, trace) VK_CATCH_REPORT_(method, (trace).FormatLastCheckpoint())
