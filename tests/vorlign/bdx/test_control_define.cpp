// Control definitions: placeholders, binding, settable contents, copies.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "vorlign/bdx/BDXControlType.h"
#include "vorlign/bdx/VkBDXContent.h"
#include "vorlign/bdx/VkBDXControlContent.h"
#include "vorlign/bdx/VkButtonDefine.h"
#include "vorlign/bdx/VkControlDefineFactroy.h"
#include "vorlign/bdx/VkPictureDefine.h"
#include "vorlign/bdx/VkStringDefine.h"

using namespace VkBDXData;

namespace {

// Builds the two contents the binding tests share: index 0 is GAIN with value "12", index 1 is
// UNIT with value "dB". Value, default and label all differ, so an expectation shows which field
// was read. Tests address the entries by position, so keep the order. A bound definition hands
// back the very object held in the list, so the list has to stay alive as long as the definition
// is used.
BDXContentList GainAndUnit() {
  BDXContentList list;
  const std::pair<const char*, const char*> params[] = {{"GAIN", "12"}, {"UNIT", "dB"}};
  for (const auto& [name, value] : params) {
    auto c = std::make_unique<CVkBDXContent>();
    c->SetParameter(name);
    // The first letter picks the code: 'G' gives A001, anything else A002. A third parameter would
    // need its own rule to get a code of its own.
    c->SetWenName(std::string("A00") + (name[0] == 'G' ? "1" : "2"));
    c->SetDefault(std::string("d-") + name);
    c->SetValue(value);
    c->SetLabel(std::string("Label ") + name);
    list.push_back(std::move(c));
  }
  return list;
}

TEST(BDXControlDefine, PlaceholdersReadCurrentValues) {
  const BDXContentList contents = GainAndUnit();
  CVkStringDefine text;
  text.SetText("Gain $GAIN$ $UNIT$ $$");
  // The count is right before any binding, so SetText itself finds the placeholders. "$$" is an
  // escaped dollar sign and does not count.
  ASSERT_EQ(text.GetParameterCount(), 2);
  text.AdjustControl(contents);
  // One text is expanded from two sources: GetValue fills in the contents' values, GetDefault
  // their defaults. "$$" shrinks to "$" in both.
  EXPECT_EQ(text.GetValue(), "Gain 12 dB $");
  EXPECT_EQ(text.GetDefault(), "Gain d-GAIN d-UNIT $");
}

TEST(BDXControlDefine, PlaceholderTable) {
  const BDXContentList contents = GainAndUnit();
  // The count is of occurrences, not distinct names, so "$GAIN$/$GAIN$" has two. A dollar sign
  // without a partner stays literal. Pairs are taken from the left: in "$$$GAIN$" the first two
  // signs give "$", then $GAIN$ gives 12, hence "$12".
  const struct {
    const char* text;
    int parameters;
    const char* value;
  } cases[] = {
      {"Gain $GAIN$ $UNIT$ $$", 2, "Gain 12 dB $"},
      {"Gain $LEVEL$ $UNIT$ $$", 2, "Gain $LEVEL$ dB $"},  // unbound: kept as written
      {"$GAIN$/$GAIN$", 2, "12/12"},
      {"cost $$5", 0, "cost $5"},
      {"odd $GAIN", 0, "odd $GAIN"},
      {"", 0, ""},
      {"$$$GAIN$", 1, "$12"},
  };
  for (const auto& c : cases) {
    // Each row needs a fresh definition, because SetText adds to the parameters already there and
    // the counts would run on.
    CVkStringDefine text;
    text.SetText(c.text);
    text.AdjustControl(contents);
    EXPECT_EQ(text.GetParameterCount(), c.parameters) << c.text;
    EXPECT_EQ(text.GetValue(), c.value) << c.text;
  }
}

TEST(BDXControlDefine, SetTextOnlyAppends) {
  CVkStringDefine text;
  text.SetText("$A$");
  text.SetText("$B$ $C$");
  // Only the parameter list accumulates: A from the first call, then B and C. The text itself is
  // replaced, so index 0 names a placeholder the text no longer holds.
  EXPECT_EQ(text.GetParameterCount(), 3);
  EXPECT_EQ(text.GetParameterName(0), "A");
  EXPECT_EQ(text.GetText(), "$B$ $C$");
}

TEST(BDXControlDefine, LabelsAndUnboundDefaults) {
  const BDXContentList contents = GainAndUnit();
  CVkControlDefine d;
  EXPECT_EQ(d.GetLabel(), "");
  // Without a bound content both questions are answered with true, while label and value are
  // empty.
  EXPECT_TRUE(d.IsLocalContent());
  EXPECT_TRUE(d.IsContentReceived());
  EXPECT_EQ(d.GetValue(), "");
  d.SetValue("ignored");
  // The lower-case name still binds to GAIN, and with no label of its own the definition shows the
  // content's label.
  d.SetPName("gain");
  d.AdjustControl(contents);
  EXPECT_EQ(d.GetLabel(), "Label GAIN");
  EXPECT_EQ(d.GetWenName(), "A001");
  d.SetLabel("Own");
  EXPECT_EQ(d.GetLabel(), "Own");
  // Once bound, the definition writes through to the content, so the list entry itself changes
  // from 12 to 13.
  d.SetValue("13");
  EXPECT_EQ(contents[0]->GetValue(), "13");
  // An unknown name keeps the earlier binding.
  d.SetPName("nothing");
  d.AdjustControl(contents);
  EXPECT_EQ(d.GetContent(), contents[0].get());
  d.SetPosition(5, 7);
  d.SetWidth(30);
  d.SetHeight(20);
  // Right and bottom are position plus size: 5 + 30 = 35 and 7 + 20 = 27.
  const BDX_RECT r = d.GetRect();
  EXPECT_EQ(r.left, 5);
  EXPECT_EQ(r.top, 7);
  EXPECT_EQ(r.right, 35);
  EXPECT_EQ(r.bottom, 27);
}

TEST(BDXControlDefine, SettableByTypeAndEditable) {
  // Binding makes a content settable only if the control is of an input kind and is editable. A
  // button or static text leaves it unsettable even with editable at 1.
  const struct {
    const char* what;
    uint32_t type;
    uint32_t editable;
    bool settable;
  } cases[] = {
      {"editable slider", BDX_CONTROL_SLIDER, 1, true}, {"read-only slider", BDX_CONTROL_SLIDER, 0, false},
      {"button", BDX_CONTROL_BUTTON, 1, false},         {"static text", BDX_CONTROL_STATIC, 1, false},
      {"check box", BDX_CONTROL_CHECKBOX, 1, true},
  };
  for (const auto& c : cases) {
    // The settable mark lives in the content, so a list shared between rows would carry one row's
    // result into the next.
    BDXContentList contents = GainAndUnit();
    auto define = CVkControlDefineFactroy::GetInstance()->CreateDefine([&] {
      CVkControlDefine d;
      d.SetType(c.type);
      d.SetEditable(c.editable);
      d.SetPName("GAIN");
      return d;
    }());
    ASSERT_NE(define, nullptr);
    define->AdjustControl(contents);
    EXPECT_EQ(contents[0]->IsSettable(), c.settable) << c.what;
  }
}

TEST(BDXControlDefine, CreateDefineChoosesTheClassByType) {
  CVkControlDefineFactroy* factory = CVkControlDefineFactroy::GetInstance();
  // The flags overlap because dynamic_cast also succeeds for base classes: a static text and a
  // picture count as multi-parameter definitions too. Types without a class of their own, even the
  // unknown 42, still give a plain definition and not null.
  const struct {
    uint32_t type;
    bool button, text, multi, picture;
  } cases[] = {
      {BDX_CONTROL_BUTTON, true, false, false, false},   {BDX_CONTROL_STATIC, false, true, true, false},
      {BDX_CONTROL_VKMETER, false, false, true, false},  {BDX_CONTROL_VKBARMETER, false, false, true, false},
      {BDX_CONTROL_PICTURE, false, false, true, true},   {BDX_CONTROL_CHECKBOX, false, false, false, false},
      {BDX_CONTROL_UNKNOWN, false, false, false, false}, {42, false, false, false, false},
  };
  for (const auto& c : cases) {
    // The source is a plain definition in every row, so the stored type alone decides which class
    // comes back.
    CVkControlDefine plain;
    plain.SetType(c.type);
    plain.SetPName("GAIN");
    plain.SetWidth(40);
    auto copy = factory->CreateDefine(plain);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(dynamic_cast<CVkButtonDefine*>(copy.get()) != nullptr, c.button) << c.type;
    EXPECT_EQ(dynamic_cast<CVkStringDefine*>(copy.get()) != nullptr, c.text) << c.type;
    EXPECT_EQ(dynamic_cast<CVkMultiParaDefine*>(copy.get()) != nullptr, c.multi) << c.type;
    EXPECT_EQ(dynamic_cast<CVkPictureDefine*>(copy.get()) != nullptr, c.picture) << c.type;
    EXPECT_EQ(copy->GetType(), c.type);
    EXPECT_EQ(copy->GetPName(), "GAIN");
    EXPECT_EQ(copy->GetWidth(), 40);
  }
}

TEST(BDXControlDefine, CopiesKeepTheirOwnFields) {
  CVkControlDefineFactroy* factory = CVkControlDefineFactroy::GetInstance();
  CVkButtonDefine button;
  EXPECT_EQ(button.GetAlignment(), 2u);
  button.SetType(BDX_CONTROL_BUTTON);
  button.SetClickConfirm(true);
  button.SetConfirmMsg("Sure?");
  auto b = factory->CreateDefine(button);
  auto* bc = dynamic_cast<CVkButtonDefine*>(b.get());
  ASSERT_NE(bc, nullptr);
  EXPECT_TRUE(bc->GetClickConfirm());
  EXPECT_EQ(bc->GetConfirmMsg(), "Sure?");
  // The default alignment 2, which a new button already has, must survive the copy too.
  EXPECT_EQ(bc->GetAlignment(), 2u);

  CVkPictureDefine picture;
  picture.SetType(BDX_CONTROL_PICTURE);
  picture.SetPicName("logo");
  auto p = factory->CreateDefine(picture);
  ASSERT_NE(dynamic_cast<CVkPictureDefine*>(p.get()), nullptr);
  EXPECT_EQ(static_cast<CVkPictureDefine*>(p.get())->GetPicName(), "logo");

  // A static text copied as a check box keeps the common fields only.
  CVkStringDefine text;
  text.SetType(BDX_CONTROL_CHECKBOX);
  text.SetText("$GAIN$");
  auto t = factory->CreateDefine(text);
  EXPECT_EQ(dynamic_cast<CVkStringDefine*>(t.get()), nullptr);
  EXPECT_EQ(t->GetType(), static_cast<uint32_t>(BDX_CONTROL_CHECKBOX));
}

TEST(BDXControlDefine, MeterParameters) {
  BDXContentList contents = GainAndUnit();
  auto number = std::make_unique<CVkBDXControlContent>();
  number->SetParameter("LEVEL");
  number->SetWenName("B001");
  // The setters take text and share one signature, which lets a single list of member pointers
  // drive them.
  for (auto [set, text] :
       {std::pair{&CVkBDXControlContent::SetValueMax, "200"}, std::pair{&CVkBDXControlContent::SetValueStep, "1"},
        std::pair{&CVkBDXControlContent::SetRefValue, "100"}, std::pair{&CVkBDXControlContent::SetDisplayMin, "-10"},
        std::pair{&CVkBDXControlContent::SetDisplayMax, "10"},
        std::pair{&CVkBDXControlContent::SetDisplayStep, "0.1"}}) {
    (number.get()->*set)(text);
  }
  number->SetValue("150");
  contents.push_back(std::move(number));

  CVkMultiParaDefine meter;
  meter.SetType(BDX_CONTROL_VKMETER);
  meter.AddParameter("level");
  // A name that is not found keeps its slot: the count stays 3, UNIT stays at index 2, and index 1
  // answers with null, an empty value and 0.0.
  meter.AddParameter("missing");
  meter.AddParameter("UNIT");
  meter.AdjustControl(contents);
  EXPECT_EQ(meter.GetParameterCount(), 3);
  // The raw value 150 lies 50 steps above the reference 100, and 50 steps of 0.1 give 5.0. The
  // tolerance is there because 0.1 has no exact binary form.
  EXPECT_NEAR(meter.GetParameterDisplayNumber(0), 5.0, 1e-9);
  EXPECT_EQ(meter.GetParameterWenName(0), "B001");
  EXPECT_EQ(meter.GetParameterContent(1), nullptr);
  EXPECT_EQ(meter.GetParameterValue(1), "");
  EXPECT_DOUBLE_EQ(meter.GetParameterDisplayNumber(1), 0.0);
  EXPECT_EQ(meter.GetParameterDefault(2), "d-UNIT");
  // An index past the end or below zero gives null.
  EXPECT_EQ(meter.GetParameterContent(3), nullptr);
  EXPECT_EQ(meter.GetParameterContent(-1), nullptr);

  // Binding again against other contents drops what is no longer there.
  BDXContentList other = GainAndUnit();
  meter.AdjustControl(other);
  // This differs from the single binding of CVkControlDefine, which survives an unknown name: here
  // LEVEL is missing from the new list, so its slot becomes null.
  EXPECT_EQ(meter.GetParameterContent(0), nullptr);
  EXPECT_EQ(meter.GetParameterContent(2), other[1].get());
}

}  // namespace

// Binding goes through one index per pane: names match ignoring ASCII case
// and the first of two equal names wins, as the linear search did.
TEST(BDXControlDefine, ContentIndexMatchesTheLinearSearch) {
  BDXContentList contents = GainAndUnit();
  auto twin = std::make_unique<CVkBDXContent>();
  // The twin equals GAIN once case is ignored and comes later in the list, so it must never be the
  // one found.
  twin->SetParameter("gain");
  contents.push_back(std::move(twin));
  const CVkBDXContentIndex index(contents);
  for (const char* name : {"GAIN", "gain", "Gain", "UNIT", "unit", "LEVEL", "", "GAIN "}) {
    SCOPED_TRACE(name);
    CVkBDXContent* linear = nullptr;
    // A failed search is normalised to null, the index's own answer for a missing name, so that
    // both results can be compared directly.
    if (!FindContentByParameter(contents, name, linear)) linear = nullptr;
    EXPECT_EQ(index.Find(name), linear);
  }
  // The loop only proves that both searches agree; this line pins down that the earlier entry is
  // the one they agree on.
  EXPECT_EQ(index.Find("gain"), contents[0].get());
}
