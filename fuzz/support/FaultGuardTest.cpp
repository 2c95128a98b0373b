// The fuzz targets' stop on a caught fault: the catch convention's report and
// the unknown-error box end the process (the fuzzer keeps the input), every
// other box is answered as headless runs answer it.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "FuzzSupport.h"
#include "platform/DialogResults.h"
#include "platform/Sync.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/UiServices.h"
#include "vorlign/core/VkException.h"

namespace {

void CaughtFault() {
  VK_TRY
    throw std::runtime_error("bad state");
  VK_CATCH_VOID("Fuzzed::Operation()")
}

int CaughtFaultResult() {
  VK_TRY
    throw 7;
  VK_CATCH_RETURN("Fuzzed::Result()", -1)
}

TEST(FaultGuard, CaughtFaultsStopTheProcess) {
  vkfuzz::Init();
  struct Case {
    const char* what;
    void (*report)();
  };
  const Case cases[] = {
      {"a standard exception", [] { CaughtFault(); }},
      {"any other exception", [] { (void)CaughtFaultResult(); }},
      {"an unknown error", [] { ReportUnknownError(".\\Fuzzed", 3, "Fuzzed::Unknown()", nullptr); }},
  };
  for (const Case& c : cases) EXPECT_DEATH(c.report(), "vkfuzz: a caught fault was reported") << c.what;
}

void Refusal(const char* text) {
  VK_TRY
    throw std::runtime_error(text);
  VK_CATCH_VOID("Fuzzed::Read()")
}

TEST(FaultGuard, ExpectedRefusalIsAnsweredOtherFaultsStop) {
  vkfuzz::Init();
  vkfuzz::ExpectRejection("Fuzzed::Read()", "no element");
  Refusal("no element");
  EXPECT_DEATH(Refusal("bad state"), "a caught fault was reported");
  EXPECT_DEATH(CaughtFault(), "a caught fault was reported");
}

// The refusal's line that fills a log file is written to it before the log
// goes on in a new one; the refusal must still be known as expected.
TEST(FaultGuard, RefusalWhoseLineFillsTheLogFileIsAnswered) {
  vkfuzz::Init();
  vkfuzz::ExpectRejection("Fuzzed::Read()", "no element");
  Refusal("no element");
  const std::filesystem::path first = CLogFile::GetInstance()->CurrentFile();
  ASSERT_FALSE(first.empty());
  // Each input logs one line only, so the line that rolls the log over is a
  // refusal's.
  while (CLogFile::GetInstance()->CurrentFile() == first) {
    vkfuzz::Init();
    Refusal("no element");
  }
  vkfuzz::Init();
  EXPECT_DEATH(CaughtFault(), "a caught fault was reported: .*Fuzzed::Operation");
}

TEST(FaultGuard, ThreadEscapeStopsTheProcess) {
  vkfuzz::Init();
  EXPECT_DEATH(platform::ReportThreadException("CFuzzWorker", "socket gone"), "a caught fault was reported");
}

TEST(FaultGuard, RefusalsAndInformationAreAnswered) {
  vkfuzz::Init();
  struct Case {
    const char* text;
    unsigned type;
  };
  const Case cases[] = {
      {"The configuration file is damaged.", MB_OK | MB_ICONERROR},
      {"Failed to upload configuration from device.", MB_OK | MB_ICONERROR},
      {"An unknown device answered.", MB_OK | MB_ICONWARNING},
  };
  for (const Case& c : cases) EXPECT_EQ(UiServices().MessageBox(c.text, "Vorlign", c.type), IDOK) << c.text;
  // The information box asks to save the log at the end of the session.
  ReportInformation(".\\Fuzzed", 9, "Fuzzed::Note()", nullptr);
  SUCCEED();
}

}  // namespace
