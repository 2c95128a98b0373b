// A fault inside the tree is reported with the module and method and gives
// the operation's failure value.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "LogText.h"
#include "ScriptedUiServices.h"
#include "TestSupport.h"
#include "vorlign/bdx/VkBDXMenu.h"
#include "vorlign/bdx/VkBDXPane.h"
#include "vorlign/bdx/VkStringDefine.h"
#include "vorlign/core/LogFile.h"

using namespace VkBDXData;

namespace {

// A content whose value cannot be read.
class BrokenContent : public CVkBDXContent {
 public:
  // The fault is thrown from a virtual getter, so it surfaces inside whichever tree method happens
  // to read the value.
  std::string GetValue() const override { throw std::runtime_error("value lost"); }
};

using vktest::LogText;

TEST(BDXFailures, ReportedWithModuleAndMethod) {
  vktest::ScriptedUiServices ui;
  vktest::ScopedUiServices scope(ui);
  CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "bdx failures");

  CVkBDXPane pane("T");
  auto broken = std::make_unique<BrokenContent>();
  broken->SetParameter("P");
  broken->SetWenName("A001");
  pane.AddContent(std::move(broken));
  auto menu = std::make_unique<CVkBDXMenu>();
  menu->SetText("x $P$");
  pane.AddMenu(std::move(menu));
  // Binding connects $P$ to the broken content. Without it GetText would have no value to read and
  // no fault would occur.
  pane.AdjustControl();

  // Neither call lets the exception out: SetParaValue turns it into false, GetText into an empty
  // string.
  EXPECT_FALSE(pane.SetParaValue("A001", "1"));
  CVkBDXMenu* m = nullptr;
  ASSERT_TRUE(pane.GetMenu(0, m));
  EXPECT_EQ(m->GetText(), "");

  const std::string log = LogText();
  // The searched text stops before the line number, so edits to the sources do not break the test.
  // The menu's fault is logged under CVkStringDefine::GetValue, below GetText.
  EXPECT_NE(log.find("FileName:.\\VkBDXPane, FunctionName:CVkBDXPane::SetParaValue(), Line:"), std::string::npos)
      << log;
  EXPECT_NE(log.find("FileName:.\\VkControlDefine, FunctionName:CVkStringDefine::GetValue(), Line:"),
            std::string::npos);
  EXPECT_NE(log.find("value lost"), std::string::npos);
}

}  // namespace
