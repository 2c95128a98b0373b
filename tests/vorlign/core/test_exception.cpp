/*
 * Checks what becomes of an exception that reaches a guarded operation: a location line in the
 * log, a message box and, for a structured fault, a dump and a crash log. Guarded raises each kind
 * of exception inside the VK_TRY macros, while other tests call the report functions directly.
 * ExceptionTest puts scripted UI services in place of real boxes, so answers are queued before a
 * report and the shown texts are read after it. The log and the workspace are singletons shared by
 * these tests, so each test searches the log for function names of its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "CrashFiles.h"
#include "LogText.h"
#include "ScriptedUiServices.h"
#include "TestSupport.h"
#include "platform/Messages.h"
#include "platform/Sync.h"
#include "vorlign/core/CheckpointTrace.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkWorkSpace.h"

namespace {

namespace fs = std::filesystem;

const std::string kReportBoxText =
    "An unknown error has occurred in Vorlign. Help the development team correct this problem by sending them a log "
    "file.\n   1. Select Ok to save log file now.\n   2. Select Cancel and save the file later from the menu item "
    "Help -> Diagnostic Information.\n   3. Save the file to a convenient location such as the Desktop.\n   4. Email "
    "the file "
    "to support@kova-applications.com.";

using vktest::LogFolder;
using vktest::RemoveCrashFiles;

using vktest::LogText;

// Builds a fault record by hand, so no real fault has to happen. For an access violation p0 tells
// a write (1) from a read (0) and p1 is the location: the parameters 1 and 0 end up as "Unable to
// write location: 0x00000000".
VK_EXCEPTION_POINTERS Fault(uint32_t code, uintptr_t address, uint32_t nParams = 0, uintptr_t p0 = 0,
                            uintptr_t p1 = 0) {
  VK_EXCEPTION_POINTERS p;
  p.code = code;
  p.address = address;
  p.numberParameters = nParams;
  p.parameters[0] = p0;
  p.parameters[1] = p1;
  return p;
}

// Guarded operations as the program writes them.
class Guarded {
 public:
  // Nothing is returned after the translation call, so that call has to throw; the last argument
  // of the catch macro, -7, then becomes the result.
  int DivideFault() {
    VK_TRY
      VK_EXCEPTION_POINTERS p = Fault(0xC0000094, 0x401000);
      TranslateStructuredException(p.code, &p);
    VK_CATCH_RETURN("Guarded::DivideFault()", -7)
  }
  bool StdFault() {
    VK_TRY
      throw std::runtime_error("bad thing");
    VK_CATCH_RETURN("Guarded::StdFault()", false)
  }
  // Throws something that is no std::exception, so there is no what() text to add to the log line.
  void OtherFault() {
    VK_TRY
      throw 42;
    VK_CATCH_VOID("Guarded::OtherFault()")
  }
  // The trace is declared before VK_TRY because the catch part still reads it, after the variables
  // of the guarded block are gone.
  int TracedFault() {
    CCheckpointTrace trace;
    VK_TRY
      trace.AddCheckpoint(841, " pController=%p", static_cast<void*>(nullptr));
      trace.AddCheckpoint(849, " IP=%s", "10.0.0.1");
      throw std::runtime_error("ignored: the trace is the text");
    VK_CATCH_RETURN_TRACE("Guarded::TracedFault()", trace, 0)
  }
  int Fine() {
    VK_TRY
      return 5;
    VK_CATCH_RETURN("Guarded::Fine()", 0)
  }
};

class ExceptionTest : public ::testing::Test {
 protected:
  // Each test starts from the same state: without old crash files numbering begins again at 00,
  // and the reset brings back information boxes that an earlier test switched off with Cancel. The
  // first line makes sure a log file is open before anything is reported.
  void SetUp() override {
    RemoveCrashFiles();
    ResetInformationReports();
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "test start");
  }
  // Must stay declared before scope_, which is built with a reference to it and, as the later
  // member, is destroyed first.
  vktest::ScriptedUiServices ui_;
  vktest::ScopedUiServices scope_{ui_};
};

TEST(VkExceptionText, KnownAndUnknownCodes) {
  struct Case {
    VK_EXCEPTION_POINTERS p;
    bool known;
    std::string text;
  };
  // Addresses are padded to eight hex digits, so 0x10 reads 0x00000010. Only the access violation
  // adds a second sentence, and an unlisted code gives "Unknown exception." with a result of
  // false.
  const Case cases[] = {
      {Fault(0xC0000094, 0x401000), true, "Exception INT_DIVIDE_BY_ZERO (0xC0000094) at address 0x00401000."},
      {Fault(0xC000008E, 0x10), true, "Exception FLT_DIVIDE_BY_ZERO (0xC000008E) at address 0x00000010."},
      {Fault(0xC00000FD, 0x0), true, "Exception STACK_OVERFLOW (0xC00000FD) at address 0x00000000."},
      {Fault(0xC0000005, 0x401234, 2, 1, 0), true,
       "Exception ACCESS_VIOLATION (0xC0000005) at address 0x00401234. \r\nUnable to write location: 0x00000000"},
      {Fault(0xC0000005, 0x401234, 2, 0, 0xBEEF), true,
       "Exception ACCESS_VIOLATION (0xC0000005) at address 0x00401234. \r\nUnable to read location: 0x0000BEEF"},
      {Fault(0xE06D7363, 0x1), false, "Unknown exception."},
  };
  for (const Case& c : cases) {
    CVkException e(c.p.code, &c.p);
    std::string text;
    // Starts at a value the call must overwrite: the help context has to come back as 0 for known
    // and unknown codes alike.
    unsigned help = 99;
    EXPECT_EQ(e.GetErrorText(text, &help), c.known);
    EXPECT_EQ(help, 0u);
    EXPECT_EQ(text, c.text);
  }
  // 64-bit addresses are shown whole.
  VK_EXCEPTION_POINTERS high = Fault(0xC0000094, 0x7F0012345678);
  std::string text;
  CVkException(high.code, &high).GetErrorText(text);
  EXPECT_EQ(text, "Exception INT_DIVIDE_BY_ZERO (0xC0000094) at address 0x7F0012345678.");
}

// The size passed in counts the terminating zero. With exactly text.size() bytes the call fails
// and leaves an empty string, not a cut one; one byte more is enough.
TEST(VkExceptionText, GetErrorMessageNeedsRoomForTheTerminator) {
  VK_EXCEPTION_POINTERS p = Fault(0xC0000094, 0x401000);
  CVkException e(p.code, &p);
  std::string text;
  e.GetErrorText(text);
  // Filled with z so that the zero found after the failed call must have been written by it.
  std::vector<char> buffer(text.size() + 1, 'z');
  EXPECT_FALSE(e.GetErrorMessage(buffer.data(), static_cast<unsigned>(text.size())));
  EXPECT_EQ(buffer[0], '\0');
  EXPECT_TRUE(e.GetErrorMessage(buffer.data(), static_cast<unsigned>(buffer.size())));
  EXPECT_EQ(std::string(buffer.data()), text);
}

TEST(VkExceptionText, KeepsItsOwnCopyOfTheFault) {
  CVkException* e = nullptr;
  {
    VK_EXCEPTION_POINTERS p = Fault(0xC0000005, 0x1234, 2, 1, 0x10);
    e = new CVkException(p.code, &p);
    // Wipes the source record before its scope ends, so the values checked below can come only
    // from the copy inside the exception.
    p = VK_EXCEPTION_POINTERS{};
  }
  ASSERT_NE(e->GetExceptionPointers(), nullptr);
  EXPECT_EQ(e->GetExceptionAddress(), 0x1234u);
  EXPECT_EQ(e->GetExceptionPointers()->parameters[1], 0x10u);
  // Releases the exception made with new above; a null pointer is accepted as well.
  CVkException::Delete(e);
  CVkException::Delete(nullptr);
  CVkException bare(0xC0000094, nullptr);
  EXPECT_EQ(bare.GetExceptionPointers(), nullptr);
  EXPECT_EQ(bare.GetExceptionAddress(), 0u);
}

// The folder and the extension are dropped and ".\" is put in front, which is why the log lines of
// this test program name .\test_exception.
TEST(VkExceptionText, SourceFileText) {
  EXPECT_EQ(VkSourceFileText("/work/src/vorlign/core/VkWorkSpace.cpp"), ".\\VkWorkSpace");
  EXPECT_EQ(VkSourceFileText("VkTool.cpp"), ".\\VkTool");
}

TEST_F(ExceptionTest, FaultInAGuardedOperationIsLoggedReportedAndDumped) {
  Guarded g;
  EXPECT_EQ(g.DivideFault(), -7);
  // The location line in the log, followed by an empty line.
  std::string log = LogText();
  // The line number is left out of the search because it moves with every edit of this source.
  size_t at = log.find("] Exception at FileName:.\\test_exception, FunctionName:Guarded::DivideFault(), Line:");
  ASSERT_NE(at, std::string::npos) << log;
  // The location text ends in "\r\n" itself and the log adds its own, which makes the empty line.
  size_t eol = log.find("\r\n", at);
  EXPECT_NE(log.substr(at, eol - at).find(", LastErrorCode:"), std::string::npos);
  EXPECT_EQ(log.substr(eol, 4), "\r\n\r\n");
  // Two boxes: the report, then the exception's own text.
  std::vector<std::string> boxes = ui_.BoxTexts();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0], kReportBoxText);
  EXPECT_EQ(boxes[1], "Exception INT_DIVIDE_BY_ZERO (0xC0000094) at address 0x00401000.");
  // The low four bits of a box type hold its set of buttons; the mask drops icon and other flags.
  EXPECT_EQ(ui_.Boxes()[0].type & 0xF, MB_OKCANCEL);
  // The dump and the crash log in the log folder.
  EXPECT_TRUE(fs::exists(LogFolder() / "VorlignDump00.dmp"));
  ASSERT_TRUE(fs::exists(LogFolder() / "excptn00.log"));
  std::string crash = vktest::ReadAll(LogFolder() / "excptn00.log");
  // rfind with position 0 succeeds only at the very start, so this is a test for the first line of
  // the crash log.
  EXPECT_EQ(crash.rfind("Kova Exception Handler Ver 1.0\r\n", 0), 0u) << crash;
  EXPECT_NE(crash.find("Product Name          : " + CVkWorkSpace::GetInstance()->GetProgramName() + "\r\n"),
            std::string::npos);
  EXPECT_NE(crash.find("File Version          : " + CVkWorkSpace::GetInstance()->GetFileVersion() + "\r\n"),
            std::string::npos);
  EXPECT_NE(crash.find("Exception Cause       : EXCEPTION_INT_DEVIDE_BY_ZERO\r\n"), std::string::npos);
  EXPECT_NE(crash.find("Exception Flags       : Continuable exception\r\n"), std::string::npos);
  EXPECT_NE(crash.find("Exception Address     : 00401000h\r\n"), std::string::npos);
  EXPECT_NE(crash.find("                     M E M O R Y   M A P\r\n"), std::string::npos);
  EXPECT_NE(crash.find("BASEADDR MODULENAME\r\n"), std::string::npos);
  EXPECT_NE(crash.find("              S T A C K   &  R E G I S T E R   D U M P \r\n"), std::string::npos);
  // A second report starts a new crash log and a new dump.
  EXPECT_EQ(g.DivideFault(), -7);
  EXPECT_TRUE(fs::exists(LogFolder() / "VorlignDump01.dmp"));
  EXPECT_TRUE(fs::exists(LogFolder() / "excptn01.log"));
}

// Standard and other exceptions carry no fault record, so no dump or crash log is made. Three
// calls give two boxes because Fine() returns its value without reporting.
TEST_F(ExceptionTest, OtherExceptionsOnlyLogAndShowTheReportBox) {
  Guarded g;
  EXPECT_FALSE(g.StdFault());
  g.OtherFault();
  EXPECT_EQ(g.Fine(), 5);
  std::string log = LogText();
  EXPECT_NE(log.find("Exception at FileName:.\\test_exception, FunctionName:Guarded::StdFault(), Line:"),
            std::string::npos);
  EXPECT_NE(log.find(" : bad thing\r\n"), std::string::npos);
  EXPECT_NE(log.find("FunctionName:Guarded::OtherFault()"), std::string::npos);
  EXPECT_EQ(log.find("Guarded::Fine()"), std::string::npos);
  EXPECT_EQ(ui_.BoxTexts(), std::vector<std::string>({kReportBoxText, kReportBoxText}));
  EXPECT_FALSE(fs::exists(LogFolder() / "VorlignDump00.dmp"));
  EXPECT_FALSE(fs::exists(LogFolder() / "excptn00.log"));
}

TEST_F(ExceptionTest, CheckpointTraceIsTheExtraText) {
  Guarded g;
  EXPECT_EQ(g.TracedFault(), 0);
  std::string log = LogText();
  EXPECT_NE(log.find("FunctionName:Guarded::TracedFault(), Line:"), std::string::npos);
  // The line holds the number of the last checkpoint, 849, followed by the texts of both
  // checkpoints in order; the what() text of the exception is not used. "(nil)" is how glibc
  // prints a null pointer.
  EXPECT_NE(log.find(" :  849  pController=(nil) IP=10.0.0.1\r\n"), std::string::npos) << log;
}

TEST_F(ExceptionTest, OkOnTheReportBoxAsksTheMainFrameForTheDiagnostics) {
  std::vector<std::pair<uint32_t, platform::WPARAM>> seen;
  // Stands in for the main window and notes what it is sent. The test runs no message loop, so the
  // command must have been handled by the time ReportException returns.
  platform::QueueTarget frame([&](platform::Message& m) {
    seen.emplace_back(m.msg, m.wParam);
    return platform::LRESULT(0);
  });
  CVkWorkSpace::GetInstance()->SetMainFrame(frame.GetSafeHwnd());
  ui_.QueueAnswer(IDCANCEL);
  ReportException(".\\Here", 10, "C::M()", nullptr);
  EXPECT_TRUE(seen.empty());
  ui_.QueueAnswer(IDOK);
  ReportException(".\\Here", 11, "C::M()", nullptr);
  // The workspace keeps the handle beyond this test, so it is cleared before the frame goes out of
  // scope.
  CVkWorkSpace::GetInstance()->SetMainFrame(0);
  ASSERT_EQ(seen.size(), 1u);
  // 0x0111 is WM_COMMAND, with the menu command in wParam: the same message that choosing the menu
  // item sends.
  EXPECT_EQ(seen[0].first, 0x0111u);
  EXPECT_EQ(seen[0].second, ID_FILE_ZIP);
  // Without a main frame nothing is sent.
  ui_.QueueAnswer(IDOK);
  ReportException(".\\Here", 12, "C::M()", nullptr);
  EXPECT_EQ(seen.size(), 1u);
}

// A box that stays open until the test lets it close.
class BlockingUi : public vktest::ScriptedUiServices {
 public:
  // The base class records the box and picks the answer first; only then is opened set, so a test
  // that waited for it already finds the box recorded.
  int MessageBox(const std::string& text, const std::string& caption, unsigned type) override {
    int r = ScriptedUiServices::MessageBox(text, caption, type);
    opened.Set();
    release.Wait();
    return r;
  }
  // Both events are manual-reset and start unset. Once release is set it stays set, so later boxes
  // close at once.
  platform::Event opened{true, false};
  platform::Event release{true, false};
};

// The first report holds its box open on another thread while this thread reports again. If the
// second report opened a box too, it would wait here for release, which is set only on the next
// line, and the test would hang.
TEST(ExceptionReportBox, OnlyOneBoxAtATime) {
  BlockingUi ui;
  vktest::ScopedUiServices scope(ui);
  std::thread first([] { ReportException(".\\First", 1, "A::First()", nullptr); });
  // Without this wait the second report could run before the first box is open and take the place
  // of the first.
  ASSERT_TRUE(ui.opened.Wait());
  ReportException(".\\Second", 2, "B::Second()", nullptr);  // logged, no box
  ui.release.Set();
  first.join();
  EXPECT_EQ(ui.BoxTexts().size(), 1u);
  std::string log = LogText();
  EXPECT_NE(log.find("FunctionName:A::First()"), std::string::npos);
  EXPECT_NE(log.find("FunctionName:B::Second()"), std::string::npos);
  // The box is free again.
  ui.opened.Reset();
  ReportException(".\\Third", 3, "C::Third()", nullptr);
  EXPECT_EQ(ui.BoxTexts().size(), 2u);
}

// OK keeps the boxes coming and Cancel silences them for the session. Three reports therefore give
// two boxes, yet the third still reaches the log.
TEST_F(ExceptionTest, InformationAsksUntilCancelled) {
  const std::string text =
      "An event caused debugging information to be logged. Help the development team by sending them a log "
      "file.\n   1. At the end of your session, save the file from the menu item Help -> Diagnostic Information.\n   "
      "2. Save "
      "the file to a convenient location such as the Desktop.\n   3. Email the file to "
      "support@kova-applications.com.\n\n   To suppress this message for the rest of this session, select Cancel.";
  ui_.QueueAnswer(IDOK);
  ReportInformation(".\\Info", 1, "I::One()", "detail");
  ui_.QueueAnswer(IDCANCEL);
  ReportInformation(".\\Info", 2, "I::Two()", nullptr);
  ReportInformation(".\\Info", 3, "I::Three()", nullptr);
  EXPECT_EQ(ui_.BoxTexts(), std::vector<std::string>({text, text}));
  std::string log = LogText();
  EXPECT_NE(log.find("Information at FileName:.\\Info, FunctionName:I::One(), Line:1, LastErrorCode:"),
            std::string::npos);
  EXPECT_NE(log.find(" : detail\r\n"), std::string::npos);
  EXPECT_NE(log.find("FunctionName:I::Three()"), std::string::npos);
}

// The name given to StartThread takes the place of the function name in the log line, and the file
// is the one that holds the reporter, not the one that threw.
TEST_F(ExceptionTest, ExceptionEscapingAThreadIsReported) {
  InstallThreadExceptionReporter();
  std::thread t = platform::StartThread("CPingThread", [] { throw std::runtime_error("socket gone"); });
  t.join();
  // The reporter is set for the whole process; taking it out again keeps it from acting in later
  // tests.
  platform::SetThreadExceptionReporter(nullptr);
  EXPECT_EQ(ui_.BoxTexts(), std::vector<std::string>({kReportBoxText}));
  std::string log = LogText();
  EXPECT_NE(log.find("Exception at FileName:.\\ExceptionReport, FunctionName:CPingThread, Line:"), std::string::npos)
      << log;
  EXPECT_NE(log.find(" : socket gone\r\n"), std::string::npos);
}

// This report shows a single box with its own text and just an OK button, so it never asks for the
// diagnostics.
TEST_F(ExceptionTest, UnknownErrorShowsItsOwnBox) {
  ReportUnknownError(".\\Unknown", 5, "U::Op()", nullptr);
  ASSERT_EQ(ui_.Boxes().size(), 1u);
  EXPECT_EQ(ui_.Boxes()[0].text, "An unknown error has occurred in Vorlign.\nPlease contact Kova Customer Service.");
  EXPECT_EQ(ui_.Boxes()[0].type & 0xF, MB_OK);
  EXPECT_NE(LogText().find("Exception at FileName:.\\Unknown, FunctionName:U::Op(), Line:5"), std::string::npos);
}

}  // namespace
