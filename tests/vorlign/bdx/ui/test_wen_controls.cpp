// The Wen parameter controls one by one, on a host view that records what
// they send: numbers, text and choices, the dial meter and number texts.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QProcess>
#include <QWheelEvent>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>

#include <QtTest>

#include "WenTestSupport.h"
#include "platform/NumberFormat.h"
#include "vkdialog/ModalRecorder.h"
#include "vorlign/bdx/ui/Thermometer.h"
#include "vorlign/bdx/ui/VkEditNumberEx.h"
#include "vorlign/bdx/ui/WenPBarmeter.h"
#include "vorlign/bdx/ui/WenPButtonEx.h"
#include "vorlign/bdx/ui/WenPCheckboxButtonEx.h"
#include "vorlign/bdx/ui/WenPComboEx.h"
#include "vorlign/bdx/ui/WenPIPAddressEx.h"
#include "vorlign/bdx/ui/WenPPicture.h"
#include "vorlign/bdx/ui/WenPRadioButtonEx.h"
#include "vorlign/bdx/ui/WenPSliderEx.h"
#include "vorlign/bdx/ui/WenPStaticEx.h"
#include "vorlign/bdx/ui/WenPThermometer.h"
#include "QtTestMain.h"

using VkBDXData::CVkControlDefine;
using wentest::Define;
using wentest::HostView;
using wentest::Level;
using wentest::LogText;
using wentest::Switch;
using wentest::Text;
using wentest::Whole;

namespace {

// Builds a control the way the tests need it: parent first, then host, then definition, and only
// then its values, since InitControl and RefreshControl read what was set before them. InitControl
// puts up the parameter's default and RefreshControl the device's current value. Pass init as
// false to check the state between the two. The host's content is handed over as the parent, so
// most callers never delete the result.
template <class T>
T* Make(HostView& host, CVkControlDefine* define, bool init = true) {
  auto* c = new T(host.GetContent());
  c->SetHost(&host);
  c->SetControlDefine(define);
  if (init) {
    c->InitControl();
    c->RefreshControl();
  }
  return c;
}

// Flattens a menu into one line so that a whole menu compares as a single string: "-" stands for a
// separator and "(g)" follows a disabled entry, as in "&Reset &Undo(g) - Cu&t(g)".
QString Entries(const std::vector<vkui::MenuItem>& items) {
  QStringList out;
  for (const auto& i : items) out << (i.IsSeparator() ? QStringLiteral("-") : i.text + (i.enabled ? "" : "(g)"));
  return out.join(' ');
}

// The limits are loose because a drawn line's edge blends with its background: a pixel passes as
// red with, say, 200/60/60, not only with 255/0/0.
bool IsRedPixel(QRgb p) { return qRed(p) > 180 && qGreen(p) < 90 && qBlue(p) < 90; }
bool IsDarkPixel(QRgb p) { return qRed(p) < 90 && qGreen(p) < 90 && qBlue(p) < 90; }

}  // namespace

// Each control test follows one path: a parameter content is wrapped in a definition, a control is
// built on both, and a user action is played by calling the handler or sending a Qt event. The
// outcome is then read from the control, from host.sent, from the log text or from the recorded
// menus and message boxes. Setting a content's value plays the device's side, and the control
// shows it only after RefreshControl.
class WenControlsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // From here on menus and message boxes go to the recorder, which answers them from a queue, so
    // no test waits for a user. The seam holds a pointer to a member, hence the reset in
    // cleanupTestCase before the object goes away.
    vkui::SetModalSeam(&recorder_);
    CLogFile::GetInstance()->SetLogFile(logDir_.Path(), "WenLog");
  }
  void cleanupTestCase() { vkui::SetModalSeam(nullptr); }
  // Qt Test runs this before each test function and each data row, so counts of recorded boxes and
  // menus start from zero every time.
  void init() { recorder_.Clear(); }

  void numbersAsText() {
    // A format is used only if it holds one floating-point conversion of sensible size. Strings,
    // integers, two conversions, a precision of 300 or no conversion at all fall back to three
    // decimals.
    for (const char* bad : {"%s", "%n", "%d", "%f%f", "%x", "%.300f", "plain"})
      QCOMPARE(platform::FormatDouble(bad, 64.0), std::string("64.000"));
    // 2.25 is exact in binary, so this is a true tie, and printf rounding goes to the even digit:
    // 2.2, not 2.3.
    QCOMPARE(platform::FormatDouble("%.1f dB", 2.25), std::string("2.2 dB"));
    // With zero decimals the number is cut, not rounded: 64.9 gives 64 and -64.9 gives -64. Other
    // counts go through the format, so the unusable "%s" below ends in the three-decimal fallback.
    QCOMPARE(platform::FormatWithDecimals(64.9, 0, "%.3lf"), std::string("64"));
    QCOMPARE(platform::FormatWithDecimals(-64.9, 0, "%.3lf"), std::string("-64"));
    QCOMPARE(platform::FormatWithDecimals(64.1, 1, "%s"), std::string("64.100"));
    // A plain cast of NaN or of an out-of-range double is undefined in C++. These helpers give 0
    // for NaN, stop at the type's limits and otherwise cut toward zero.
    QCOMPARE(platform::TruncToInt32(std::nan("")), 0);
    QCOMPARE(platform::TruncToInt32(1e20), std::numeric_limits<int32_t>::max());
    QCOMPARE(platform::TruncToInt32(-1e20), std::numeric_limits<int32_t>::min());
    QCOMPARE(platform::TruncToInt64(1e300), std::numeric_limits<int64_t>::max());
    QCOMPARE(platform::TruncToInt64(-7.9), int64_t(-7));
  }

  void decimalCommaLocaleStillWritesPoints() {
    // setlocale returns null when the locale is not installed. In that case one is compiled into
    // the temporary log folder, and LOCPATH must be set before the second attempt because the C
    // library looks there for it.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) {
      const QString dir = LogDir() + "/locale";
      QDir().mkpath(dir);
      QProcess::execute("localedef", {"-i", "de_DE", "-f", "UTF-8", dir + "/de_DE.UTF-8"});
      qputenv("LOCPATH", dir.toLocal8Bit());
      if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) QSKIP("no decimal-comma locale can be made here");
    }
    // Proves that the C library itself now writes a comma. Without this check the comparisons
    // below could pass under an ordinary locale and show nothing.
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    QCOMPARE(QString(probe), QString("1,5"));  // the locale bites
    QCOMPARE(platform::FormatDouble("%.3lf", 64.0), std::string("64.000"));
    HostView host;
    auto content = Level();
    auto define = Define(4, content.get(), 80, 22);
    auto* edit = Make<VkControl::CVkEditNumberEx>(host, define.get());
    QCOMPARE(edit->text(), QString("64.000"));
    // Reading is tested as well as writing. One raw step is 0.5, so 64.5 is raw 129; a parser that
    // follows the locale would stop at the point, read 64 and give 128.
    edit->setText("64.5");
    QCOMPARE(edit->GetValue(), QString("129"));
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_ALL, "C");
  }

  void sliderAndNumericEdit() {
    HostView host;
    auto content = Level();
    auto define = Define(2, content.get(), 200, 30);
    auto* slider = Make<VkControl::CWenPSliderEx>(host, define.get());
    // The slider works in whole numbers, tenths of the shown value: 0 to 100 becomes 0 to 1000,
    // and the device's step of 0.5 becomes 5.
    QCOMPARE(slider->GetScale(), 10);
    QCOMPARE(slider->minimum(), 0);
    QCOMPARE(slider->maximum(), 1000);
    QCOMPARE(slider->singleStep(), 5);
    QCOMPARE(slider->pageStep(), 5);
    std::vector<int> ticks;
    for (int i = 1; i <= 20; ++i) ticks.push_back(50 * i);
    // The loop already ends at 50 * 20 = 1000; the end of the range is expected a second time as
    // the closing tick.
    ticks.push_back(1000);
    QCOMPARE(slider->GetTicks(), ticks);
    QCOMPARE(slider->value(), 640);
    QCOMPARE(slider->GetDispValue(), QString("64.000"));

    // Dragging to 641 sends raw 128 with the shown value and unit.
    slider->setValue(641);
    // setValue only moves the thumb; this call plays the end of the drag, which is when the value
    // is sent.
    slider->OnReleasedcapture();
    QCOMPARE(host.sent.back(), std::make_pair(std::string("level"), std::string("128")));
    // The log quotes the thumb's position, 641 / 10 = 64.100, while the device gets a whole raw
    // step: 64.1 * 2 = 128.2, sent as 128.
    QVERIFY(LogText().find("Set device[Card:Alias/10.0.0.9]'s [Level] to [64.100 dB]\r\n") != std::string::npos);

    // Keys and the wheel step the device's value, not the thumb.
    struct Step {
      const char* value;
      int key;
      int wheel;
      const char* sent;
    };
    // At the limits the value stays put but is still sent: Up at 200 sends 200 and Down at 0 sends
    // 0. The page keys move by one raw step, like the arrows. A key of 0 marks a wheel row, where
    // 120 is one notch.
    const Step steps[] = {
        {"128", Qt::Key_Up, 0, "129"},   {"128", Qt::Key_Right, 0, "129"}, {"128", Qt::Key_PageUp, 0, "129"},
        {"128", Qt::Key_Down, 0, "127"}, {"128", Qt::Key_Left, 0, "127"},  {"128", Qt::Key_PageDown, 0, "127"},
        {"200", Qt::Key_Up, 0, "200"},   {"0", Qt::Key_Down, 0, "0"},      {"128", 0, 120, "129"},
        {"128", 0, -120, "127"},
    };
    for (const Step& s : steps) {
      // Each row starts from its own device value. The host only records what is sent, so without
      // this reset the rows would depend on each other.
      content->SetValue(s.value);
      slider->RefreshControl();
      host.sent.clear();
      if (s.key) {
        QTest::keyClick(slider, Qt::Key(s.key));
      } else {
        QWheelEvent wheel(QPointF(5, 5), slider->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, s.wheel), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(slider, &wheel);
      }
      QCOMPARE(host.sent.size(), size_t(1));
      QCOMPARE(host.sent[0].second, std::string(s.sent));
    }
    // Tab and Home do nothing.
    content->SetValue("128");
    slider->RefreshControl();
    host.sent.clear();
    for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Home, Qt::Key_End}) {
      // The event is built by hand so that its accepted flag can be read afterwards. Qt passes an
      // ignored key press on to the parent widget, so the slider has to accept these keys even
      // though it does nothing with them.
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
      QVERIFY(QApplication::sendEvent(slider, &press));
      QVERIFY(press.isAccepted());
    }
    QVERIFY(host.sent.empty());
    QCOMPARE(slider->value(), 640);

    // The numeric edit of the same parameter.
    auto editDefine = Define(4, content.get(), 80, 22);
    // Built without init because the two steps write different texts: the default appears as "64",
    // the refreshed value formatted as "64.000".
    auto* edit = Make<VkControl::CVkEditNumberEx>(host, editDefine.get(), false);
    edit->InitControl();
    QCOMPARE(edit->text(), QString("64"));
    edit->RefreshControl();
    QCOMPARE(edit->text(), QString("64.000"));
    struct Typed {
      const char* text;
      const char* sent;
    };
    // Typed text is limited to the range before it becomes raw: 150 is cut to 100 and gives 200,
    // -5 gives 0. Text that is no number counts as 0, and 10.25 * 2 = 20.5 loses its fraction.
    for (const Typed& t : {Typed{"150", "200"}, Typed{"-5", "0"}, Typed{"abc", "0"}, Typed{"10.25", "20"}}) {
      edit->setText(t.text);
      QCOMPARE(edit->GetValue(), QString(t.sent));
    }
    host.sent.clear();
    edit->setText("150");
    edit->OnKillfocus();
    QCOMPARE(host.sent.back().second, std::string("200"));
  }

  void metersAndIpAddress() {
    HostView host;
    std::vector<std::unique_ptr<VkBDXData::CVkBDXControlContent>> params;
    VkBDXData::BDXContentList list;
    const char* values[] = {"0", "10", "50", "100"};
    for (int i = 0; i < 4; ++i) list.push_back(Whole("m" + std::to_string(i), "0", "100", values[i]));
    auto level = Whole("lvl", "0", "100", "64");
    // The parameters named here supply the dial's scale, and the needle follows the content.
    // AdjustControl looks the names up in the list, so they have to be added first. Three names
    // are too few for a scale, which takes four values.
    auto three = Define<VkBDXData::CVkMultiParaDefine>(10, level.get(), 160, 160);
    for (int i = 0; i < 3; ++i) three->AddParameter("m" + std::to_string(i));
    three->AdjustControl(VkBDXData::CVkBDXContentIndex(list));
    three->SetContent(level.get());
    auto* meter = new VkControl::CWenPThermometer();
    QVERIFY(meter->Create(QRect(0, 0, 160, 160), host.GetContent(), 1));
    meter->SetControlDefine(three.get());
    meter->InitControl();
    meter->RefreshControl();
    QCOMPARE(meter->GetMaximum(), 70.0f);                                       // the default scale
    // The cast picks the meter's own GetValue, which returns the float behind the needle, rather
    // than the control's value as text.
    QCOMPARE(static_cast<VkControl::CThermometer*>(meter)->GetValue(), 64.0f);  // but the needle moves
    delete meter;

    // The same setup with the fourth name added: now the scale is complete and the bar reports
    // that it has one.
    auto four = Define<VkBDXData::CVkMultiParaDefine>(11, level.get(), 300, 60);
    for (int i = 0; i < 4; ++i) four->AddParameter("m" + std::to_string(i));
    four->AdjustControl(VkBDXData::CVkBDXContentIndex(list));
    four->SetContent(level.get());
    auto* bar = Make<VkControl::CWenPBarmeter>(host, four.get());
    QCOMPARE(bar->GetCaption(), QString("lvl"));
    QVERIFY(bar->HasScale());
    QCOMPARE(static_cast<CSliderCtrlEx*>(bar)->GetValue(), 64.0f);

    // The IP address shows the device's text and reverts the user's typing.
    auto ip = Text("ip", "192.168.0.1", "10-0-0-7");
    auto ipDefine = Define(6, ip.get(), 140, 22);
    auto* addr = Make<VkControl::CWenPIPAddressEx>(host, ipDefine.get(), false);
    addr->InitControl();
    QCOMPARE(addr->GetWindowText(), QString("192.168.0.1"));
    // The device may separate the numbers with something other than points. The control remembers
    // that separator but shows points. It is taken from the current value even while the default
    // is still on display.
    QCOMPARE(addr->GetSeparator(), std::string("-"));
    addr->RefreshControl();
    QCOMPARE(addr->GetWindowText(), QString("10.0.0.7"));
    ip->SetValue("172_16_3_4");
    addr->RefreshControl();
    QCOMPARE(addr->GetSeparator(), std::string("_"));
    QCOMPARE(addr->GetWindowText(), QString("172.16.3.4"));
    // Field 3 is the last of the four numbers. Leaving the control puts the device's text back,
    // and the empty GetValue means there is nothing of the user's to send.
    addr->Field(3)->setText("99");
    addr->OnKillfocus();
    QCOMPARE(addr->GetWindowText(), QString("172.16.3.4"));
    QVERIFY(addr->GetValue().isEmpty());
    host.sent.clear();
    // The answer has to be queued before the event, since the menu is opened and answered while
    // sendEvent runs. Reset then sends the default, not the text on display.
    recorder_.AnswerMenus({VkControl::IWenPControl::kResetCommand});
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(2, 2), addr->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(addr, &menu);
    QCOMPARE(host.sent.back(), std::make_pair(std::string("ip"), std::string("192.168.0.1")));
  }

  void textAndChoiceControls() {
    HostView host;
    // Combo: no match clears the selection.
    auto mode = Switch("mode", {{"0", "Off"}, {"1", "On"}, {"2", "Auto"}}, "1", "7");
    auto comboDefine = Define(1, mode.get(), 120, 22);
    auto* combo = Make<VkControl::CWenPComboEx>(host, comboDefine.get());
    QCOMPARE(combo->count(), 3);
    QCOMPARE(combo->currentIndex(), -1);
    QVERIFY(combo->GetValue().isEmpty());
    mode->SetValue("2");
    combo->RefreshControl();
    QCOMPARE(combo->currentText(), QString("Auto"));
    QVERIFY(!combo->isEditable());
    // Selecting in code does not stand for a user's choice, so the handler is called as well. What
    // goes out is the item's value "0", not its text "Off".
    combo->setCurrentIndex(0);
    combo->OnSelchange();
    QCOMPARE(host.sent.back(), std::make_pair(std::string("mode"), std::string("0")));

    // Two-item button: keeps its text on an unknown value, a click sends item 0.
    auto power = Switch("power", {{"on", "Turn off"}, {"off", "Turn on"}}, "on", "on");
    auto buttonDefine = Define<VkBDXData::CVkButtonDefine>(3, power.get(), 80, 22, "Power");
    auto* button = Make<VkControl::CWenPButtonEx>(host, buttonDefine.get());
    QCOMPARE(button->text(), QString("Turn off"));
    // The text belongs to the item matching the current value, but GetValue gives the other item's
    // value, the one a click would switch to: at "on" that is "off".
    QCOMPARE(button->GetValue(), QString("off"));
    power->SetValue("standby");
    button->RefreshControl();
    QCOMPARE(button->text(), QString("Turn off"));
    button->OnClicked();
    QCOMPARE(host.sent.back().second, std::string("on"));
    QVERIFY(LogText().find("[Button [Turn off] clicked.]") != std::string::npos);

    // Confirmation: an empty message asks the standard question; No sends nothing.
    buttonDefine->SetClickConfirm(true);
    host.sent.clear();
    // The log keeps growing across the tests, so the declined click is judged by comparing the
    // whole text before and after it.
    const std::string before = LogText();
    recorder_.AnswerBoxes({IDNO});
    button->OnClicked();
    QCOMPARE(recorder_.Boxes().size(), size_t(1));
    // The question names the value about to be sent. The device still reports the unknown
    // "standby", so that is item 0, "on".
    QCOMPARE(recorder_.Boxes()[0].text, QString("Are you sure to process on?"));
    QCOMPARE(recorder_.Boxes()[0].caption, QString("Power"));
    QVERIFY(host.sent.empty());
    QCOMPARE(LogText(), before);
    recorder_.AnswerBoxes({IDYES});
    button->OnClicked();
    QCOMPARE(host.sent.size(), size_t(1));

    // Radio button: a click sends but does not move the mark.
    auto radioDefine = Define(8, mode.get(), 150, 22);
    auto* radio = Make<VkControl::CWenPRadioButtonEx>(host, radioDefine.get(), false);
    radio->SetOwnValue("1");
    radio->setText("On");
    radio->InitControl();
    QVERIFY(radio->isChecked());  // default 1
    radio->RefreshControl();
    QVERIFY(!radio->isChecked());  // current 2
    radio->click();
    QVERIFY(!radio->isChecked());
    QCOMPARE(host.sent.back(), std::make_pair(std::string("mode"), std::string("1")));
    // With autoExclusive on, Qt would clear sibling radio buttons by itself. Here the mark may
    // change only through a refresh from the device.
    QVERIFY(!radio->autoExclusive());

    // Check box: shows the device's state through switch item 1.
    auto mute = Switch("mute", {{"0", "No"}, {"1", "Yes"}}, "1", "0");
    auto checkDefine = Define(12, mute.get(), 80, 22, "Mute");
    auto* check = Make<VkControl::CWenPCheckboxButtonEx>(host, checkDefine.get(), false);
    check->InitControl();
    QVERIFY(check->isChecked());
    check->RefreshControl();
    QVERIFY(!check->isChecked());
    // Unlike the radio button, the check box moves its mark at once on a click, without waiting
    // for the device.
    check->click();
    QVERIFY(check->isChecked());
    QCOMPARE(host.sent.back(), std::make_pair(std::string("mute"), std::string("1")));

    // Statics show plain text with one leading space.
    auto label = Text("name", "  <b>x", "\tnow <i>y</i>");
    auto staticDefine = Define(7, label.get(), 100, 22);
    auto* text = Make<VkControl::CWenPStaticEx>(host, staticDefine.get(), false);
    text->InitControl();
    // Leading blanks and tabs are replaced by a single space. Plain text format is required
    // because a QLabel left to guess would take "<i>" for markup and hide it.
    QCOMPARE(text->text(), QString(" <b>x"));
    text->RefreshControl();
    QCOMPARE(text->text(), QString(" now <i>y</i>"));
    QCOMPARE(text->textFormat(), Qt::PlainText);

    // Pictures by name.
    struct Pic {
      const char* name;
      int id;
    };
    // Names are matched whole: "Palvey-TX" and "Palvey-TX-NE" have different pictures although one
    // begins with the other. An unknown or empty name gives id 0 and no pixmap.
    for (const Pic& p : {Pic{"Palvey-RX", 290}, Pic{"Palvey-TX", 291}, Pic{"Palvey-TX-NE", 293},
                         Pic{"Palvey-RX-NE", 294}, Pic{"Palvey", 0}, Pic{"", 0}}) {
      auto picDefine = Define<VkBDXData::CVkPictureDefine>(14, nullptr, 160, 60);
      picDefine->SetPicName(p.name);
      auto* pic = Make<VkControl::CWenPPicture>(host, picDefine.get(), false);
      pic->InitControl();
      QCOMPARE(pic->GetBitmapId(), p.id);
      QCOMPARE(pic->pixmap().isNull(), p.id == 0);
      delete pic;
    }
  }

  void editRefreshesAndKeys() {
    HostView host;
    host.show();
    auto name = Text("name", "def", "dev");
    auto define = Define(4, name.get(), 100, 22);
    auto* edit = Make<VkControl::CWenPEditEx>(host, define.get());
    QCOMPARE(edit->text(), QString("dev"));
    // While the edit has the focus, refreshes are held back so that a value arriving from the
    // device cannot overwrite what the user is typing.
    edit->OnSetfocus();
    name->SetValue("dev2");
    edit->RefreshControl();
    QCOMPARE(edit->text(), QString("dev"));  // the user's text stays
    host.sent.clear();
    // Reset sends the default and lets exactly one refresh through despite the focus. The device
    // has not taken the default here, so that refresh shows "dev2", and the one after it is held
    // back again.
    edit->OnCommand(VkControl::IWenPControl::kResetCommand);
    QCOMPARE(host.sent.back(), std::make_pair(std::string("name"), std::string("def")));
    edit->RefreshControl();
    QCOMPARE(edit->text(), QString("dev2"));  // once
    name->SetValue("dev3");
    edit->RefreshControl();
    QCOMPARE(edit->text(), QString("dev2"));

    // Leaving without change sends nothing; Enter only moves the focus.
    host.sent.clear();
    // "Without change" is measured against the device's value, not the text shown before: the edit
    // held "dev2", but "dev3" is what the device already has, so nothing goes out.
    edit->setText("dev3");
    edit->OnKillfocus();
    QVERIFY(host.sent.empty());
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_Escape);
    QVERIFY(host.sent.empty());
    // A percent sign in the user's text must reach both the device and the log unchanged, which
    // fails if the text is ever used as a format string.
    edit->setText("50% more");
    edit->OnKillfocus();
    QCOMPARE(host.sent.back().second, std::string("50% more"));
    QVERIFY(LogText().find("Set device[Card:Alias/10.0.0.9]'s [name] to [50% more]\r\n") != std::string::npos);

    // Bound to a switch content it shows the display text and sends it.
    auto mode = Switch("mode", {{"0", "Off"}, {"1", "On"}}, "0", "1");
    auto switchDefine = Define(4, mode.get(), 100, 22);
    auto* sw = Make<VkControl::CWenPEditEx>(host, switchDefine.get());
    QCOMPARE(sw->text(), QString("On"));
    host.sent.clear();
    // Nothing was typed, yet leaving sends "On": the display text goes out here, not the raw value
    // "1".
    sw->OnKillfocus();
    QCOMPARE(host.sent.back().second, std::string("On"));

    // A read-only edit sits on grey and is always refreshed.
    auto roDefine = Define(4, name.get(), 100, 22);
    auto* ro = Make<VkControl::CWenPEditEx>(host, roDefine.get());
    ro->SetReadOnly(true);
    // Focus does not hold back refreshes here, because a read-only edit has no typing to protect.
    ro->OnSetfocus();
    name->SetValue("dev4");
    ro->RefreshControl();
    QCOMPARE(ro->text(), QString("dev4"));
    QCOMPARE(ro->palette().color(QPalette::Base), QColor(230, 230, 230));
    QCOMPARE(edit->palette().color(QPalette::Base), QColor(255, 255, 255));
  }

  // The rows pin down when each entry is enabled. Cut and Delete need a selection in a writable
  // edit, Copy only a selection, Paste clipboard text in a writable edit. Select All needs text
  // that is not yet fully selected, and Reset is disabled only when read-only. Undo stays disabled
  // in these rows, as nothing has been typed.
  void contextMenus_data() {
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<bool>("clipboardText");
    QTest::addColumn<QString>("entries");
    QTest::newRow("empty") << false << "" << 0 << 0 << false
                           << "&Reset &Undo(g) - Cu&t(g) &Copy(g) &Paste(g) &Delete(g) - Select &All(g)";
    QTest::newRow("text, no selection, clipboard")
        << false << "abc" << 0 << 0 << true << "&Reset &Undo(g) - Cu&t(g) &Copy(g) &Paste &Delete(g) - Select &All";
    QTest::newRow("part selected") << false << "abc" << 1 << 1 << false
                                   << "&Reset &Undo(g) - Cu&t &Copy &Paste(g) &Delete - Select &All";
    QTest::newRow("all selected") << false << "abc" << 0 << 3 << false
                                  << "&Reset &Undo(g) - Cu&t &Copy &Paste(g) &Delete - Select &All(g)";
    QTest::newRow("read-only") << true << "abc" << 1 << 1 << true
                               << "&Reset(g) &Undo(g) - Cu&t(g) &Copy &Paste(g) &Delete(g) - Select &All";
  }
  void contextMenus() {
    QFETCH(bool, readOnly);
    QFETCH(QString, text);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(bool, clipboardText);
    QFETCH(QString, entries);
    HostView host;
    // This edit lives on the stack with the host's content as parent. Declared after the host, it
    // is destroyed first and leaves its parent in time; the other way round the parent would
    // delete it.
    VkControl::CWenPEditEx edit(host.GetContent());
    edit.SetHost(&host);
    edit.setText(text);
    edit.SetReadOnly(readOnly);
    edit.setSelection(selStart, selLength);
    // The clipboard outlives a data row, so both branches set it; otherwise a row would inherit
    // the text of the one before.
    if (clipboardText)
      QApplication::clipboard()->setText("x");
    else
      QApplication::clipboard()->clear();
    if (selLength == 0) edit.deselect();
    QCOMPARE(Entries(edit.ContextMenuItems()), entries);
    // The combo, radio, check box, slider and IP control offer "&Reset" alone.
    auto mode = Switch("mode", {{"0", "Off"}}, "0", "0");
    auto define = Define(1, mode.get(), 100, 22);
    auto* combo = Make<VkControl::CWenPComboEx>(host, define.get());
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(1, 1), combo->mapToGlobal(QPoint(1, 1)));
    QApplication::sendEvent(combo, &e);
    QCOMPARE(recorder_.Menus().size(), size_t(1));
    QCOMPARE(recorder_.Menus()[0].items.size(), size_t(1));
    QCOMPARE(recorder_.Menus()[0].items[0].text, QString("&Reset"));
    QCOMPARE(recorder_.Menus()[0].items[0].id, 1224);
  }

  void passwordIsMaskedInTheLog() {
    HostView host;
    auto secret = Text("pwd", "", "");
    auto define = Define(5, secret.get(), 100, 22);
    auto* edit = Make<VkControl::CWenPEditEx>(host, define.get());
    // The device must get the real text while the log gets a mask. The mask has eight stars for
    // these seven characters, so it does not follow the length of the password.
    edit->setText("hunter2");
    edit->OnKillfocus();
    QCOMPARE(host.sent.back(), std::make_pair(std::string("pwd"), std::string("hunter2")));
    const std::string log = LogText();
    QVERIFY(log.find("Set device[Card:Alias/10.0.0.9]'s [pwd] to [********]\r\n") != std::string::npos);
    QVERIFY(log.find("hunter2") == std::string::npos);
  }

  void dialMeter() {
    VkControl::CThermometer meter;
    QVERIFY(meter.Create(QRect(0, 0, 200, 200), nullptr, 1));
    meter.SetScaleInt(0, 10, 50, 100, "%", "Level");
    // The step is the distance between the first two scale values, 10 - 0. The dial sweeps 250
    // degrees, so ten steps take 25 each, running from 215 down to -35.
    QCOMPARE(meter.GetStep(), 10.0f);
    QCOMPARE(meter.GetAnglePerStep(), 25.0f);
    const auto ticks = meter.MajorTicks();
    QCOMPARE(ticks.size(), size_t(11));
    for (size_t i = 0; i < ticks.size(); ++i) {
      QCOMPARE(ticks[i].angle, 215.0f - 25.0f * float(i));
      QCOMPARE(ticks[i].label, QString::number(10 * i));
      // The two ticks at each end are red: 0, 10, 90 and 100.
      const bool red = i <= 1 || i >= 9;
      QCOMPARE(ticks[i].argb, red ? 0xFFFF0000u : 0xFF000000u);
    }
    meter.SetValue(50);
    const QImage image = meter.Render();
    for (const auto& t : ticks) {
      // Samples the middle of each tick stroke, halfway between its inner and outer end, where the
      // colour is least blended with the background. This ties the painted image to the list from
      // MajorTicks.
      const QPointF a = VkControl::CThermometer::PointOnEllipse(meter.InnerTickRect(), t.angle);
      const QPointF b = VkControl::CThermometer::PointOnEllipse(meter.TickRect(), t.angle);
      const QRgb pixel = image.pixel(((a + b) / 2).toPoint());
      if (t.argb == 0xFFFF0000u)
        QVERIFY2(IsRedPixel(pixel), qPrintable(t.label));
      else
        QVERIFY2(IsDarkPixel(pixel), qPrintable(t.label));
    }
    struct ValueColour {
      float value;
      unsigned argb;
    };
    for (const ValueColour& v :
         {ValueColour{95, 0xFFFF8000u}, ValueColour{100, 0xFFFF0000u}, ValueColour{50, 0xFF008000u}}) {
      meter.SetValue(v.value);
      QCOMPARE(meter.ValueColor(), v.argb);
    }
    // Halves go away from zero, unlike the printf rounding tested above, where a tie goes to the
    // even digit.
    QCOMPARE(VkControl::CThermometer::RoundTo(2.5, 0), 3.0);
    QCOMPARE(VkControl::CThermometer::RoundTo(-2.5, 0), -3.0);

    // Uneven scale values: the step is -5 - (-10) = 5, so the range of 20 has four steps of 250 /
    // 4 = 62.5 degrees. Labels carry one decimal here, whereas SetScaleInt writes whole numbers.
    meter.SetScale(-10, -5, 0, 10, "V", "Bias");
    QCOMPARE(meter.GetStep(), 5.0f);
    QCOMPARE(meter.GetAnglePerStep(), 62.5f);
    QStringList labels;
    for (const auto& t : meter.MajorTicks()) labels << t.label;
    QCOMPARE(labels, QStringList({"-10.0", "-5.0", "0.0", "5.0", "10.0"}));
    // Values beyond the scale stop at its ends, so the needle cannot leave the dial.
    meter.SetValue(500);
    QCOMPARE(meter.GetValue(), 10.0f);
    meter.SetValue(-500);
    QCOMPARE(meter.GetValue(), -10.0f);

    VkControl::CThermometer small;
    // Create refuses a rectangle if either side is too short; being long enough one way does not
    // help.
    QVERIFY(!small.Create(QRect(0, 0, 160, 100), nullptr, 2));
    QVERIFY(!small.Create(QRect(0, 0, 100, 160), nullptr, 2));

    // Scales from files that would never end, or divide by zero, draw no
    // ticks and still paint.
    meter.SetScale(0, 0, 5, 10, "", "");
    QVERIFY(meter.MajorTicks().empty());
    meter.Render();
    meter.SetScale(10, 5, 0, 0, "", "");
    QVERIFY(meter.MajorTicks().empty());
    meter.Render();
    meter.SetScale(5, 6, 7, 5, "", "");
    QVERIFY(meter.MajorTicks().empty());
    meter.Render();
    meter.SetScale(0, 10, 50, 100, "", "");
    // NaN compares false with both ends of the scale, so a plain range check lets it through;
    // painting has to cope with it.
    meter.SetValue(std::nanf(""));
    meter.Render();
    // Near 100000000 a float can hold only multiples of 8, so 100000001 becomes 100000000 and the
    // step vanishes although the integers differ. Adding such a step would never reach the
    // maximum.
    meter.SetScaleInt(100000000, 100000001, 0, 100000100, "", "");
    QVERIFY(meter.MajorTicks().size() <= 1);
    meter.Render();
    meter.SetValue(50);
    // The scale comes before the value, because a value is limited to the scale in force when it
    // is set. The picture saved below is for looking at; no check depends on it.
    meter.SetScale(0, 10, 50, 100, "%", "Level");
    meter.SetValue(64);
    QDir().mkpath(QStringLiteral(VK_TEST_OUTPUT_DIR));
    meter.Render().save(QStringLiteral(VK_TEST_OUTPUT_DIR "/wen_dial_meter.png"));
  }

 private:
  vkui::ModalRecorder recorder_;
  // Holds the log and, if one has to be made, the compiled locale, so the tests leave nothing of
  // these in the user's folders.
  vktest::TempDir logDir_;
  QString LogDir() const { return QString::fromStdString(logDir_.Path().string()); }
};

VK_QTEST_MAIN(WenControlsTest)
#include "test_wen_controls.moc"
