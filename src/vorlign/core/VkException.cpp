#include "vorlign/core/VkException.h"

#include <cstdio>
#include <cstring>

#include "platform/Ansi.h"
#include "vorlign/core/CrashLog.h"
#include "vorlign/core/UiServices.h"
#include "vorlign/core/VkWorkSpace.h"

namespace {

struct CodeName {
  uint32_t code;
  const char* name;
};

constexpr CodeName kCodeNames[] = {
    {0x80000001, "GUARD_PAGE"},           {0x80000002, "DATATYPE_MISALIGNMENT"},
    {0x80000003, "BREAKPOINT"},           {0x80000004, "SINGLE_STEP"},
    {0xC0000005, "ACCESS_VIOLATION"},     {0xC0000006, "IN_PAGE_ERROR"},
    {0xC0000008, "INVALID_HANDLE"},       {0xC000001D, "ILLEGAL_INSTRUCTION"},
    {0xC0000025, "NONCONTINUABLE_EXCEPTION"}, {0xC0000026, "INVALID_DISPOSITION"},
    {0xC000008C, "ARRAY_BOUNDS_EXCEEDED"}, {0xC000008D, "FLT_DENORMAL_OPERAND"},
    {0xC000008E, "FLT_DIVIDE_BY_ZERO"},   {0xC000008F, "FLT_INEXACT_RESULT"},
    {0xC0000090, "FLT_INVALID_OPERATION"}, {0xC0000091, "FLT_OVERFLOW"},
    {0xC0000092, "FLT_STACK_CHECK"},      {0xC0000093, "FLT_UNDERFLOW"},
    {0xC0000094, "INT_DIVIDE_BY_ZERO"},   {0xC0000095, "INT_OVERFLOW"},
    {0xC0000096, "PRIV_INSTRUCTION"},     {0xC00000FD, "STACK_OVERFLOW"},
};

const char* CodeNameOf(uint32_t code) {
  for (const auto& c : kCodeNames)
    if (c.code == code) return c.name;
  return nullptr;
}

}  // namespace

CVkException::CVkException(uint32_t code, const VK_EXCEPTION_POINTERS* pointers) : code_(code), pointers_(pointers) {}

CVkException::~CVkException() = default;

uintptr_t CVkException::GetExceptionAddress() const { return pointers_ ? pointers_->address : 0; }

void CVkException::Delete(CVkException* e) { delete e; }

bool CVkException::GetErrorText(std::string& text, unsigned* helpContext) const {
  if (helpContext) *helpContext = 0;
  const char* name = CodeNameOf(code_);
  if (!name) {
    text = "Unknown exception.";
    return false;
  }
  char buf[256];
  unsigned address = static_cast<unsigned>(GetExceptionAddress());
  if (code_ == 0xC0000005) {
    bool write = pointers_ && pointers_->parameters[0] != 0;
    unsigned target = pointers_ ? static_cast<unsigned>(pointers_->parameters[1]) : 0;
    std::snprintf(buf, sizeof(buf), "Exception %s (0x%.8X) at address 0x%.8X. %s 0x%.8X", name, code_, address,
                  write ? "\r\nUnable to write location:" : "\r\nUnable to read location:", target);
  } else {
    std::snprintf(buf, sizeof(buf), "Exception %s (0x%.8X) at address 0x%.8X.", name, code_, address);
  }
  text = buf;
  return true;
}

bool CVkException::GetErrorMessage(char* buffer, unsigned size, unsigned* helpContext) const {
  std::string text;
  GetErrorText(text, helpContext);
  if (!buffer || size == 0) return false;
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
  if (!folder.empty() && folder.back() != '/') folder += '/';
  SetExceptionLogInfo(platform::ansi::FromUtf8(ws->GetProgramName()).c_str(), ws->GetFileVersion().c_str(),
                      ws->GetBuildNumber().c_str(), platform::ansi::FromUtf8(folder).c_str());
  WriteMiniDump(pointers_);
  return TopLevelExceptionFilter(pointers_);
}

void TranslateStructuredException(uint32_t code, const VK_EXCEPTION_POINTERS* pointers) {
  throw CVkException(code, pointers);
}
