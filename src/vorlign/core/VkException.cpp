/*
 * Turns fault codes and their records into readable text, a message box and a crash log.
 * TranslateStructuredException throws the exception, and the catch macros call Report on it.
 * Report shows the box first, then gives the log its program details and passes the stored record
 * to the dump writer and the top-level filter. One table serves both the names in the box and the
 * causes in the log.
 */
#include "vorlign/core/VkException.h"

#include <cstdio>
#include <cstring>

#include "platform/Ansi.h"
#include "vorlign/core/CrashLog.h"
#include "vorlign/core/UiServices.h"
#include "vorlign/core/VkWorkSpace.h"

namespace {

// The known fault codes: the name the report box shows and the cause text of
// the crash log (null: the crash log shows it as an unknown code).
struct CodeText {
  uint32_t code;
  const char* name;
  const char* cause;
};

constexpr CodeText kCodeTexts[] = {
    {0x80000001, "GUARD_PAGE", nullptr},
    {0x80000002, "DATATYPE_MISALIGNMENT", "EXCEPTION_DATATYPE_MISALIGNMENT"},
    {0x80000003, "BREAKPOINT", "EXCEPTION_BREAKPOINT"},
    {0x80000004, "SINGLE_STEP", "EXCEPTION_SINGLE_STEP"},
    {0xC0000005, "ACCESS_VIOLATION", "EXCEPTION_ACCESS_VIOLATION"},
    {0xC0000006, "IN_PAGE_ERROR", nullptr},
    {0xC0000008, "INVALID_HANDLE", nullptr},
    {0xC000001D, "ILLEGAL_INSTRUCTION", nullptr},
    {0xC0000025, "NONCONTINUABLE_EXCEPTION", nullptr},
    {0xC0000026, "INVALID_DISPOSITION", nullptr},
    {0xC000008C, "ARRAY_BOUNDS_EXCEEDED", "EXCEPTION_ARRAY_BOUNDS_EXCEEDED"},
    {0xC000008D, "FLT_DENORMAL_OPERAND", "EXCEPTION_FLT_DENORMAL_OPERAND"},
    {0xC000008E, "FLT_DIVIDE_BY_ZERO", "EXCEPTION_FLT_DEVIDE_BY_ZERO"},
    {0xC000008F, "FLT_INEXACT_RESULT", "EXCEPTION_FLT_INEXACT_RESULT"},
    {0xC0000090, "FLT_INVALID_OPERATION", "EXCEPTION_FLT_INVALID_OPERATION"},
    {0xC0000091, "FLT_OVERFLOW", "EXCEPTION_FLT_OVERFLOW"},
    {0xC0000092, "FLT_STACK_CHECK", "EXCEPTION_FLT_STACK_CHECK"},
    {0xC0000093, "FLT_UNDERFLOW", "EXCEPTION_FLT_UNDERFLOW"},
    {0xC0000094, "INT_DIVIDE_BY_ZERO", "EXCEPTION_INT_DEVIDE_BY_ZERO"},
    {0xC0000095, "INT_OVERFLOW", "EXCEPTION_INT_OVERFLOW"},
    {0xC0000096, "PRIV_INSTRUCTION", "EXCEPTION_PREV_INSTRUCTION"},
    {0xC00000FD, "STACK_OVERFLOW", nullptr},
};

// The result points into the constant table, so the texts taken from it stay valid for the whole
// run.
const CodeText* Find(uint32_t code) {
  for (const auto& c : kCodeTexts)
    if (c.code == code) return &c;
  return nullptr;
}

}  // namespace

const char* ExceptionCodeName(uint32_t code) {
  const CodeText* c = Find(code);
  return c ? c->name : nullptr;
}

const char* ExceptionCodeCause(uint32_t code) {
  const CodeText* c = Find(code);
  // Null has two sources here: an unlisted code, or a listed one without a cause. 0xC0000006 has
  // the name IN_PAGE_ERROR but still gives null.
  return c ? c->cause : nullptr;
}

// Without a record the copy is all zeros; hasPointers_ tells that apart from a real record whose
// address is 0.
CVkException::CVkException(uint32_t code, const VK_EXCEPTION_POINTERS* pointers)
    : code_(code), hasPointers_(pointers != nullptr), pointers_(pointers ? *pointers : VK_EXCEPTION_POINTERS{}) {}

CVkException::~CVkException() = default;

uintptr_t CVkException::GetExceptionAddress() const { return hasPointers_ ? pointers_.address : 0; }

void CVkException::Delete(CVkException* e) {
  if (e) delete e;
}

// The text is set in either case; false only says that the code is not in the table.
bool CVkException::GetErrorText(std::string& text, unsigned* helpContext) const {
  if (helpContext) *helpContext = 0;
  const char* name = ExceptionCodeName(code_);
  if (!name) {
    text = "Unknown exception.";
    return false;
  }
  // Addresses are shown with at least eight digits, all of them on 64 bits.
  char buf[256];
  unsigned long address = static_cast<unsigned long>(GetExceptionAddress());
  // Parameter 0 is the write flag, any non-zero value counting as a write, and parameter 1 is the
  // target. With address 0x1000 and parameters {1, 0} the text ends in "at address 0x00001000.", a
  // line break and "Unable to write location: 0x00000000".
  if (code_ == 0xC0000005) {
    bool write = hasPointers_ && pointers_.parameters[0] != 0;
    unsigned long target = hasPointers_ ? static_cast<unsigned long>(pointers_.parameters[1]) : 0;
    std::snprintf(buf, sizeof(buf), "Exception %s (0x%.8X) at address 0x%.8lX. %s 0x%.8lX", name, code_, address,
                  write ? "\r\nUnable to write location:" : "\r\nUnable to read location:", target);
  } else {
    std::snprintf(buf, sizeof(buf), "Exception %s (0x%.8X) at address 0x%.8lX.", name, code_, address);
  }
  text = buf;
  return true;
}

bool CVkException::GetErrorMessage(char* buffer, unsigned size, unsigned* helpContext) const {
  std::string text;
  GetErrorText(text, helpContext);
  if (!buffer || size == 0) return false;
  // The size must include the terminator: "Unknown exception." has 18 characters and needs a
  // buffer of 19. A text that does not fit is dropped whole, not cut short.
  if (text.size() >= size) {
    buffer[0] = '\0';
    return false;
  }
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return true;
}

int CVkException::ReportError(unsigned type, unsigned) const {
  std::string text;
  GetErrorText(text);
  return UiServices().MessageBox(text, "Vorlign", type);
}

int CVkException::Report() {
  ReportError(MB_OK, 0);
  ResetExceptionLog();
  CVkWorkSpace* ws = CVkWorkSpace::GetInstance();
  std::string folder = ws->GetLogPath().string();
  // "/var/log" becomes "/var/log/", while an empty path stays empty, since a lone slash would name
  // the root.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  // These pointers come from temporaries and are valid only until the call returns.
  SetExceptionLogInfo(platform::ansi::FromUtf8(ws->GetProgramName()).c_str(), ws->GetFileVersion().c_str(),
                      ws->GetBuildNumber().c_str(), platform::ansi::FromUtf8(folder).c_str());
  WriteMiniDump(GetExceptionPointers());
  return TopLevelExceptionFilter(GetExceptionPointers());
}

// The class does not derive from std::exception, so handlers need a separate clause for it, as the
// catch macros have.
void TranslateStructuredException(uint32_t code, const VK_EXCEPTION_POINTERS* pointers) {
  throw CVkException(code, pointers);
}
