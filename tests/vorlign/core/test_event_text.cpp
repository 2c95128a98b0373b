// Event texts: every format of the event table filled from typed arguments
// in placeholder order, and arguments never read as formats.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vorlign/core/EventMessageTable.h"
#include "vorlign/core/EventText.h"

namespace {

// Walks each format twice: the first pass builds the expected text by hand, the second collects
// the arguments in the same order. For "Card [%s-%d] has been replaced by Card[%s-%d]." the
// arguments are T0, -7, T1, -6 and the result must be "Card [T0--7] has been replaced by
// Card[T1--6]."
TEST(EventText, EveryFormatOfTheTableIsFilledInOrder) {
  for (const EVENT_MESSAGE_ITEM& item : EventMessageTable) {
    SCOPED_TRACE(item.code);
    // The arguments each placeholder takes, and the text printf makes of them.
    std::vector<std::string> texts;
    std::string expected;
    int numbers = 0;
    const std::string format(item.format);
    for (size_t i = 0; i < format.size(); ++i) {
      if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's') {
        texts.push_back("T" + std::to_string(texts.size()));
        expected += texts.back();
        ++i;
      } else if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 'd') {
        expected += std::to_string(-7 + numbers++);
        ++i;
      } else {
        expected += format[i];
      }
    }
    // The switch below passes at most four arguments, so a fifth would be left out; stopping here
    // names that reason instead of showing a puzzling text mismatch.
    ASSERT_LE(texts.size() + static_cast<size_t>(numbers), 4u) << "a format with more placeholders than covered";
    // Up to four arguments of the right kinds, in the placeholders' order.
    std::vector<EventTextArgument> args;
    // texts is complete by now, so no later push_back can move a string that an argument was made
    // from.
    size_t t = 0;
    int n = 0;
    for (size_t i = 0; i + 1 < format.size(); ++i) {
      if (format[i] != '%') continue;
      if (format[i + 1] == 's') args.emplace_back(texts[t++]);
      if (format[i + 1] == 'd') args.emplace_back(-7 + n++);
    }
    std::string filled;
    // The length of a braced list is fixed in the source, so each argument count needs a call of
    // its own.
    switch (args.size()) {
      case 0:
        filled = FormatEventText(item.format, {});
        break;
      case 1:
        filled = FormatEventText(item.format, {args[0]});
        break;
      case 2:
        filled = FormatEventText(item.format, {args[0], args[1]});
        break;
      case 3:
        filled = FormatEventText(item.format, {args[0], args[1], args[2]});
        break;
      default:
        filled = FormatEventText(item.format, {args[0], args[1], args[2], args[3]});
        break;
    }
    EXPECT_EQ(filled, expected);
  }
}

// The kind of the argument decides how it prints, not the letter of the placeholder, so 42 fills a
// %s. A placeholder without an argument stays as written, and surplus arguments are dropped.
TEST(EventText, ArgumentsAndOddFormatsComeOutLiterally) {
  struct Case {
    const char* name;
    std::string result;
    const char* expected;
  };
  // Carries placeholders of its own: if the filled text were scanned again, they would be replaced
  // or eat up later arguments.
  const std::string device = "Dev %s %n %d 100%";
  const Case cases[] = {
      {"format signs in a text", FormatEventText("%s connected.", {device}), "Dev %s %n %d 100% connected."},
      {"text for %d", FormatEventText("Fan %d", {"%n"}), "Fan %n"},
      {"number for %s", FormatEventText("[%s]", {42}), "[42]"},
      {"missing arguments", FormatEventText("Card [%s-%d] by [%s-%d].", {"A", 3}), "Card [A-3] by [%s-%d]."},
      {"extra arguments", FormatEventText("Download OK.", {"x", 1}), "Download OK."},
      {"percent pairs and strays", FormatEventText("100%% %x %", {"unused"}), "100% %x %"},
      {"large numbers", FormatEventText("%d %d", {int64_t{-9000000000}, uint32_t{4000000000u}}),
       "-9000000000 4000000000"},
      {"null text", FormatEventText("[%s]", {static_cast<const char*>(nullptr)}), "[]"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.result, c.expected) << c.name;
}

}  // namespace
