// The output reclock and HD-to-SD converter dialogs: the Execute checks in
// their order with their texts and focus, the written-back range, and each
// dialog's setting getters.
#include <QCheckBox>
#include <QtTest>

#include "TellanTestSupport.h"
#include "tellan/DlgFrameControllerHDtoSDConverter.h"
#include "tellan/DlgFrameControllerOutputReclock.h"
#include "vkdialog/ModalRecorder.h"
#include "vkshared/FcDialogMessages.h"
#include "QtTestMain.h"

using tellantest::Received;
using VkControl::CDlgFrameControllerHDtoSDConverter;
using VkControl::CDlgFrameControllerOutputReclock;

namespace {

// One row of input and outcome. The texts afterwards are listed for refused rows too, because a
// refusal must leave the edits as typed.
struct RangeCase {
  const char* start;
  const char* end;
  uint16_t last;
  // Three meanings share this field: null for a range that is sent, an empty string for the
  // greater-than text that each dialog words differently, and otherwise the exact text expected.
  const char* message;  // null: sent
  // Looked at only in rows with a message; it names the edit that gets the focus for correction.
  int focus;            // 0 start, 1 end
  const char* startAfter;
  const char* endAfter;
};

// The greater/larger text is each dialog's own.
const RangeCase kRangeCases[] = {
    {"5", "", 16, nullptr, 0, "5", "5"},
    {"", "7", 16, nullptr, 0, "7", "7"},
    {"3", "9", 16, nullptr, 0, "3", "9"},
    {"007", "16", 16, nullptr, 0, "7", "16"},
    {"", "", 16, "Invalid output selection.", 1, "", ""},
    {"0", "0", 16, "The start value cannot be 0.", 0, "0", "0"},
    {"2", "0", 16, "The end value cannot be 0.", 1, "2", "0"},
    {"9", "3", 16, "", 0, "9", "3"},
    {"1", "17", 16, "The end value is not a valid output.", 1, "1", "17"},
    {"65536", "", 16, "The start value cannot be 0.", 0, "65536", ""},
    {"65537", "", 16, nullptr, 0, "1", "1"},
};

// One table serves both dialogs, which differ only in ids and one text. An empty end takes the
// other's value, so "5" and "" give 5 to 5. Numbers are cut to 16 bits: 65536 becomes 0 and is
// refused as such, while 65537 becomes 1 and is sent as 1 to 1.
template <class Dialog>
void RunRangeCases(int startId, int endId, int executeId, const QString& greater) {
  // QVERIFY2 and QCOMPARE return from this function when they fail, so the first failing row ends
  // the run and the later rows are not tried.
  for (const RangeCase& c : kRangeCases) {
    tellantest::Recorded<Dialog> d;
    d.InitData(1, c.last);
    d.show();
    // The template keyword is needed because the type of d depends on Dialog; without it the angle
    // bracket would be read as less-than.
    d.template findControl<QLineEdit>(startId)->setText(c.start);
    d.template findControl<QLineEdit>(endId)->setText(c.end);
    vkui::ModalRecorder boxes;
    d.Click(executeId);
    const QString tag = QString("%1-%2").arg(c.start, c.end);
    if (c.message) {
      QVERIFY2(boxes.Boxes().size() == 1, qPrintable(tag));
      QCOMPARE(boxes.Boxes()[0].text, *c.message ? QString(c.message) : greater);
      QCOMPARE(boxes.Boxes()[0].type, unsigned(MB_OK));
      QVERIFY2(d.messages.empty(), qPrintable(tag));
      QCOMPARE(d.focusWidget(), d.findControl(c.focus == 0 ? startId : endId));
    } else {
      QVERIFY2(boxes.Boxes().empty(), qPrintable(tag));
      // The expected message is derived from the written-back texts, so the test also demands that
      // what is sent equals what the edits show: "007" becomes "7" and is sent as 7.
      const uint16_t s = static_cast<uint16_t>(QString(c.startAfter).toUInt());
      const uint16_t e = static_cast<uint16_t>(QString(c.endAfter).toUInt());
      QVERIFY2((d.messages == std::vector<Received>{{vkmsg::WM_FCDLG_EXECUTE, s, e}}), qPrintable(tag));
    }
    QCOMPARE(d.Text(startId), QString(c.startAfter));
    QCOMPARE(d.Text(endId), QString(c.endAfter));
  }
}

}  // namespace

class FcOutputRangeDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  void reclockExecuteChecks() {
    RunRangeCases<CDlgFrameControllerOutputReclock>(6201, 6202, 6211,
                                                    "The start value cannot be greater than the end value.");
  }

  void converterExecuteChecks() {
    RunRangeCases<CDlgFrameControllerHDtoSDConverter>(6212, 6213, 6219,
                                                      "The start value cannot be larger than the end value.");
  }

  // Uses real key clicks because the filter applies to typing: from "1a-2" the letter and the
  // minus are dropped, leaving "12".
  void theEditsTakeDigitsOnly() {
    tellantest::Recorded<CDlgFrameControllerOutputReclock> d;
    d.show();
    auto* start = d.findControl<QLineEdit>(6201);
    start->setFocus();
    QTest::keyClicks(start, "1a-2");
    QCOMPARE(start->text(), QString("12"));
  }

  void reclockCodesByTheTickedRadio() {
    tellantest::Recorded<CDlgFrameControllerOutputReclock> d;
    QCOMPARE(d.GetVideoClocking(), 3);  // "AUTO" from the start
    // The codes do not follow the order of the ids: 5 belongs to no radio, and the last two radios
    // have the lowest codes, 2 and 3. They therefore cannot be computed from the id.
    const std::pair<int, int> codes[] = {{6203, 4}, {6204, 6},  {6205, 7}, {6206, 8},
                                         {6207, 9}, {6208, 10}, {6209, 2}, {6210, 3}};
    for (const auto& [radio, code] : codes) {
      d.Click(radio);
      QCOMPARE(d.GetVideoClocking(), code);
    }
    for (int id = 6203; id <= 6210; ++id) {
      auto* r = d.findControl<QRadioButton>(id);
      // Qt does not let the ticked radio of an exclusive group be unticked, so exclusiveness is
      // switched off first to reach the state with none ticked.
      r->setAutoExclusive(false);
      r->setChecked(false);
    }
    // With no radio ticked the getter returns 0, which none of the radios uses as its code.
    QCOMPARE(d.GetVideoClocking(), 0);
    d.EnableControl(false);
    QVERIFY(!d.findControl(6211)->isEnabled());
    vktest::SaveShot(&d, "fc_output_reclock");
  }

  void converterGetters() {
    tellantest::Recorded<CDlgFrameControllerHDtoSDConverter> d;
    QVERIFY(d.IsAspect4X3());
    QVERIFY(!d.IsSafeGraticule() && !d.IsSideCrop() && !d.IsFocusMode());
    d.Click(6215);
    QVERIFY(!d.IsAspect4X3());
    d.Click(6216);
    d.Click(6218);
    // The two clicks turn on two of the options and leave the side crop off, so the options are
    // independent and not an exclusive group.
    QVERIFY(d.IsSafeGraticule() && !d.IsSideCrop() && d.IsFocusMode());
    d.Click(6217);
    QVERIFY(d.IsSideCrop());
    vktest::SaveShot(&d, "fc_hd_to_sd_converter");
  }
};

VK_QTEST_MAIN(FcOutputRangeDialogsTest)
#include "test_fc_output_range_dialogs.moc"
