// Parameter contents: decimals, the raw/display mapping, copies by type.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "vorlign/bdx/VkBDXControlContent.h"
#include "vorlign/bdx/VkBDXSwitcheContent.h"
#include "vorlign/bdx/VkControlDefineFactroy.h"

using namespace VkBDXData;

namespace {

// Limits given as the description writes them.
struct Scale {
  // The initialisers below are positional, so the order matters: minimum, maximum, step and
  // reference of the raw scale, then the same four for the display scale.
  const char* valueMin;
  const char* valueMax;
  const char* valueStep;
  const char* refValue;
  const char* displayMin;
  const char* displayMax;
  const char* displayStep;
  const char* refDisplay;
};

// Passes the limits on as text, because the setters also derive the number of decimals from how a
// limit is written.
CVkBDXControlContent MakeNumber(const Scale& s) {
  CVkBDXControlContent c;
  c.SetValueMin(s.valueMin);
  c.SetValueMax(s.valueMax);
  c.SetValueStep(s.valueStep);
  c.SetRefValue(s.refValue);
  c.SetDisplayMin(s.displayMin);
  c.SetDisplayMax(s.displayMax);
  c.SetDisplayStep(s.displayStep);
  c.SetRefDisplay(s.refDisplay);
  return c;
}

// One raw step of 1 equals 0.1 on the display, and raw 100 is shown as 0.0.
const Scale kGain = {"0", "200", "1", "100", "-10.0", "10.0", "0.1", "0.0"};

TEST(BDXContent, CountDecimals) {
  // Trailing zeros do not count: "2.50" has one decimal and "1.000" none. A bare point, as in
  // "5.", adds none either.
  const std::pair<const char*, int> cases[] = {
      {"2.50", 1}, {"10", 0}, {"1.000", 0}, {"-0.125", 3}, {"", 0}, {"100", 0}, {"0.05", 2}, {"5.", 0},
  };
  for (const auto& [text, count] : cases) EXPECT_EQ(CountDecimals(text), count) << text;
}

TEST(BDXContent, WorkedGainExample) {
  const CVkBDXControlContent gain = MakeNumber(kGain);
  // The distance from the reference is counted in steps: (150 - 100) / 1 * 0.1 + 0.0 = 5.0. Raw
  // 250 would give 15.0 and is clamped to 10.0, and raw -5 would give -10.5 and is clamped to
  // -10.0.
  const std::pair<double, double> toDisplay[] = {{150, 5.0}, {250, 10.0}, {100, 0.0}, {-5, -10.0}, {0, -10.0}};
  // A tolerance is needed because 0.1 has no exact binary form.
  for (const auto& [raw, shown] : toDisplay) EXPECT_NEAR(gain.ToDisplayValue(raw), shown, 1e-9) << raw;
  // The same mapping backwards: 12.0 / 0.1 + 100 = 220, clamped to the raw maximum of 200.
  const std::pair<double, double> fromDisplay[] = {{5.0, 150}, {12.0, 200}, {-20.0, 0}, {0.0, 100}};
  for (const auto& [shown, raw] : fromDisplay) EXPECT_NEAR(gain.FromDisplayValue(shown), raw, 1e-9) << shown;
}

TEST(BDXContent, DecimalsOfBothScales) {
  const CVkBDXControlContent c = MakeNumber({"0", "255", "1", "0", "-12.5", "12.5", "0.05", "0"});
  EXPECT_EQ(c.GetValueDecimals(), 0);
  // The finest text of a scale decides: -12.5 has one decimal, but the step 0.05 has two.
  EXPECT_EQ(c.GetDisplayDecimals(), 2);

  CVkBDXControlContent fine;
  fine.SetDisplayStep("0.00001");
  // Display decimals stop at 3, even when set directly as with the 7 below. Raw decimals have no
  // such cap here and reach 5.
  EXPECT_EQ(fine.GetDisplayDecimals(), 3);
  fine.SetValueStep("0.00001");
  EXPECT_EQ(fine.GetValueDecimals(), 5);
  fine.SetDisplayDecimals(7);
  EXPECT_EQ(fine.GetDisplayDecimals(), 3);
  // A coarser text never lowers the count.
  fine.SetValueMax("10");
  EXPECT_EQ(fine.GetValueDecimals(), 5);
}

TEST(BDXContent, FormatKeptWhenEmpty) {
  CVkBDXControlContent c;
  EXPECT_EQ(c.GetFormat(), "%.3lf");
  c.SetFormat("");
  EXPECT_EQ(c.GetFormat(), "%.3lf");
  c.SetFormat("%.1lf");
  EXPECT_EQ(c.GetFormat(), "%.1lf");
}

// A step of 0 gives the other scale's reference point, clamped.
TEST(BDXContent, ZeroStepsStayFinite) {
  // Raw should map to shown, and separately display should map to back. The two directions are
  // independent and not a round trip.
  struct Case {
    Scale scale;
    double raw;
    double shown;
    double display;
    double back;
  };
  // One zero step is enough to block both directions, so the first three rows agree: raw 150 shows
  // the reference 2, and display 5 returns the reference 100. In the last row both references lie
  // outside their limits, so 50 becomes 10 and 500 becomes 200.
  const Case cases[] = {
      {{"0", "200", "0", "100", "-10", "10", "0.1", "2"}, 150, 2, 5, 100},
      {{"0", "200", "1", "100", "-10", "10", "0", "2"}, 150, 2, 5, 100},
      {{"0", "200", "0", "100", "-10", "10", "0", "2"}, 150, 2, 5, 100},
      {{"0", "200", "0", "500", "-10", "10", "0", "50"}, 150, 10, 5, 200},
  };
  for (const auto& c : cases) {
    const CVkBDXControlContent content = MakeNumber(c.scale);
    const double shown = content.ToDisplayValue(c.raw);
    const double back = content.FromDisplayValue(c.display);
    EXPECT_TRUE(std::isfinite(shown));
    EXPECT_TRUE(std::isfinite(back));
    EXPECT_DOUBLE_EQ(shown, c.shown);
    EXPECT_DOUBLE_EQ(back, c.back);
  }
}

TEST(BDXContent, DefaultsAndValues) {
  CVkBDXContent text;
  // With no value set yet, the default also becomes the current value.
  text.SetDefault("abc");
  EXPECT_EQ(text.GetValue(), "abc");
  EXPECT_EQ(text.GetDefault(), "abc");

  CVkBDXControlContent number;
  // Set before the default, so the 7 has to survive it.
  number.SetValue("7");
  number.SetDefault("2.5 dB");
  EXPECT_EQ(number.GetValue(), "7");
  EXPECT_EQ(number.GetDefault(), "2.5 dB");
  EXPECT_EQ(number.GetDefaultValue(), "2.5 dB");
  // Only the leading number is parsed, while the full text "2.5 dB" stays available as the
  // default.
  EXPECT_DOUBLE_EQ(number.GetDefaultNumber(), 2.5);

  text.SetText2("dB");
  EXPECT_EQ(text.GetUnit(), "dB");
  // Flags of a content on which neither was set: received, but not settable.
  EXPECT_TRUE(text.IsReceived());
  EXPECT_FALSE(text.IsSettable());
}

TEST(BDXContent, LocalCodes) {
  // The code must start with the five letters in any case, and no dot has to follow. "LOCA" is too
  // short and "XLOCAL" has them in the wrong place.
  const std::pair<const char*, bool> cases[] = {
      {"LOCAL.ALIAS", true}, {"local.cardserno", true}, {"LoCaL", true},   {"LOCA", false},
      {"", false},           {"B001", false},           {"XLOCAL", false},
  };
  for (const auto& [code, local] : cases) {
    EXPECT_EQ(IsLocalPara(code), local) << code;
    CVkBDXContent c;
    c.SetWenName(code);
    EXPECT_EQ(c.IsLocal(), local) << code;
  }
  // A content whose code was never set counts as local, although setting an empty code makes it
  // non-local, as the "" row above expects.
  EXPECT_TRUE(CVkBDXContent().IsLocal());
}

TEST(BDXContent, SwitchDisplayTexts) {
  CVkBDXSwitcheContent s;
  s.AddSwitchItem("0", "Off");
  s.AddSwitchItem("1", "On");
  // A second item for the same value is kept in the list, but a lookup by value finds the first,
  // so "On" is shown.
  s.AddSwitchItem("1", "Again");
  s.SetValue("1");
  EXPECT_EQ(s.GetDisplayValue(), "On");
  // A value without an item is shown as it is stored.
  EXPECT_EQ(s.GetDisplayText("7"), "7");
  SWITCH_ITEM item;
  // Three items have indexes 0 to 2, so 3 is the first one past the end.
  EXPECT_FALSE(s.GetSwitchItem(3, item));
  EXPECT_FALSE(s.GetSwitchItem(-1, item));
  ASSERT_TRUE(s.GetSwitchItem(2, item));
  EXPECT_EQ(item.display, "Again");
  EXPECT_FALSE(s.FindSwitchItem("on", item));
}

TEST(BDXContent, FindByParameterIgnoresCase) {
  BDXContentList list;
  for (const char* name : {"Gain", "gain", "Mute"}) {
    auto c = std::make_unique<CVkBDXContent>();
    c->SetParameter(name);
    list.push_back(std::move(c));
  }
  CVkBDXContent* found = nullptr;
  ASSERT_TRUE(FindContentByParameter(list, "GAIN", found));
  // "Gain" and "gain" both match, and the earlier one wins.
  EXPECT_EQ(found, list[0].get());
  // Starts out non-null to show that a failed search leaves the caller's pointer alone.
  CVkBDXContent* untouched = list[2].get();
  EXPECT_FALSE(FindContentByParameter(list, "Level", untouched));
  EXPECT_EQ(untouched, list[2].get());
}

TEST(BDXContent, CreateContentCopiesByType) {
  CVkControlDefineFactroy* factory = CVkControlDefineFactroy::GetInstance();

  CVkBDXSwitcheContent s;
  s.SetParameter("Mode");
  s.SetWenName("3001");
  s.AddSwitchItem("0", "Off");
  s.AddSwitchItem("1", "On");
  // Moved away from its default of true, so the check on the copy shows that the flag was really
  // carried over.
  s.SetReceived(false);
  auto copy = factory->CreateContent(s);
  // CreateContent returns a base pointer, and the cast shows that the copy kept the class of its
  // source.
  auto* sc = dynamic_cast<CVkBDXSwitcheContent*>(copy.get());
  ASSERT_NE(sc, nullptr);
  EXPECT_EQ(sc->GetParameter(), "Mode");
  EXPECT_FALSE(sc->IsLocal());
  EXPECT_FALSE(sc->IsReceived());
  ASSERT_EQ(sc->GetSwitchItemCount(), 2);
  // Growing the source after the copy shows that the two item lists are separate.
  s.AddSwitchItem("2", "Auto");
  EXPECT_EQ(sc->GetSwitchItemCount(), 2);
  EXPECT_EQ(s.GetSwitchItemCount(), 3);

  CVkBDXControlContent n = MakeNumber(kGain);
  n.SetFormat("%.1lf");
  auto nc = factory->CreateContent(n);
  auto* ncc = dynamic_cast<CVkBDXControlContent*>(nc.get());
  ASSERT_NE(ncc, nullptr);
  EXPECT_EQ(ncc->GetFormat(), "%.1lf");
  // Repeats the worked gain value, which comes out right only if steps, references and limits were
  // all copied.
  EXPECT_NEAR(ncc->ToDisplayValue(150), 5.0, 1e-9);

  CVkBDXContent t;
  t.SetDefault("x");
  auto tc = factory->CreateContent(t);
  ASSERT_NE(tc, nullptr);
  EXPECT_EQ(tc->GetType(), BDX_CONTENT_TEXT);
  // Only the default was set on the source, so this is the value that SetDefault filled in.
  EXPECT_EQ(tc->GetValue(), "x");
}

}  // namespace
