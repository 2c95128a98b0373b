#pragma once
// The exception of a translated fault, and the catch convention every
// non-trivial operation follows.
#include <cstdint>
#include <string>

// What the fault handler knows of a fault: its code, address and the first
// two parameters (for an access violation: write flag and the address).
struct VK_EXCEPTION_POINTERS {
  uint32_t code = 0;
  uint32_t flags = 0;
  uintptr_t address = 0;
  uint32_t numberParameters = 0;
  uintptr_t parameters[2] = {0, 0};
};

class CVkException {
 public:
  CVkException(uint32_t code, const VK_EXCEPTION_POINTERS* pointers);
  virtual ~CVkException();

  bool GetErrorText(std::string& text, unsigned* helpContext = nullptr) const;
  bool GetErrorMessage(char* buffer, unsigned size, unsigned* helpContext = nullptr) const;
  int ReportError(unsigned type = 0, unsigned helpId = 0) const;
  uint32_t GetExceptionCode() const { return code_; }
  const VK_EXCEPTION_POINTERS* GetExceptionPointers() const { return pointers_; }
  uintptr_t GetExceptionAddress() const;
  static void Delete(CVkException* e);
  int Report();

 private:
  uint32_t code_;
  const VK_EXCEPTION_POINTERS* pointers_;
};

// Turns a fault record into a thrown CVkException.
[[noreturn]] void TranslateStructuredException(uint32_t code, const VK_EXCEPTION_POINTERS* pointers);

// Logs the location of a caught exception and offers to save the log.
void ReportException(const std::string& sourceFile, unsigned line, const std::string& operation,
                     const char* extra = nullptr);
void ReportUnknownError(const std::string& sourceFile, unsigned line, const std::string& operation,
                        const char* extra = nullptr);
void ReportInformation(const std::string& sourceFile, unsigned line, const std::string& operation,
                       const char* extra = nullptr);
void LogErrorLocation(const char* kind, const std::string& sourceFile, unsigned line,
                      const std::string& operation, const char* extra);
void LogExceptionLocation(const std::string& sourceFile, unsigned line, const std::string& operation,
                          const char* extra);
void LogInformationLocation(const std::string& sourceFile, unsigned line, const std::string& operation,
                            const char* extra);

// ".\\" and the source file's name without folder or extension, as the
// location lines show it.
std::string VkSourceFileText(const char* file);

// The command the main frame answers by offering to save the diagnostics.
inline constexpr unsigned ID_FILE_ZIP = 109;

// The catch convention: wrap the body of an operation in VK_TRY ... VK_CATCH_*;
// a fault is logged with its location, reported, and the failure value returned.
#define VK_TRY try {
#define VK_CATCH_REPORT_(method)                                                          \
  }                                                                                       \
  catch (CVkException & vkException) {                                                    \
    ::ReportException(::VkSourceFileText(__FILE__), __LINE__, method, nullptr);           \
    vkException.Report();                                                                 \
  }                                                                                       \
  catch (const std::exception& vkStdException) {                                         \
    ::ReportException(::VkSourceFileText(__FILE__), __LINE__, method, vkStdException.what()); \
  }                                                                                       \
  catch (...) {                                                                           \
    ::ReportException(::VkSourceFileText(__FILE__), __LINE__, method, nullptr);           \
  }
// Returns failValue after a caught exception.
#define VK_CATCH_RETURN(method, failValue) VK_CATCH_REPORT_(method) return failValue;
// For operations without a result.
#define VK_CATCH_VOID(method) VK_CATCH_REPORT_(method)
