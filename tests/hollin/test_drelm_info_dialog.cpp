// The panel information dialog under a recording subclass: what each model
// code shows, the reduced view, null and short records, the illumination
// limits and conversions, the Enter handling, slider moves, the status
// colours and the layout, with records written byte by byte from their
// field tables.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QtTest>
#include <array>
#include <vector>

#include "TestPictures.h"
#include "hollin/DlgDrelmInfo.h"
#include "vkdialog/ModalRecorder.h"
#include "QtTestMain.h"
#include "QtWait.h"

namespace drelminfotest {

using Bytes = std::vector<uint8_t>;

// Announcement: model code u32 at 4, serial text at 8 (32 bytes), MAC at
// 40, panel id u16 at 60.
Bytes Announce(uint32_t code, const char* serial = "SN-7731") {
  // Bytes not written below stay zero, so a serial shorter than 32 characters is ended by a NUL.
  Bytes a(188, 0);
  // Numbers in the records are big-endian: code 38 is written as 0, 0, 0, 38.
  a[4] = uint8_t(code >> 24), a[5] = uint8_t(code >> 16), a[6] = uint8_t(code >> 8), a[7] = uint8_t(code);
  // A serial of 32 characters fills bytes 8 to 39 and has no NUL of its own; the MAC follows
  // directly.
  for (size_t i = 0; serial[i] && i < 32; ++i) a[8 + i] = uint8_t(serial[i]);
  const uint8_t mac[6] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
  for (int i = 0; i < 6; ++i) a[40 + i] = mac[i];
  a[60] = 0x01, a[61] = 0x02;  // panel id 258
  return a;
}

// Sub-info: count u16 at 38, entries {u16 id, u16 version} from 40.
Bytes SubInfo(std::vector<std::pair<uint16_t, uint16_t>> versions) {
  // After the 40 header bytes there is room for (128 - 40) / 4 = 22 entries. The loop below does
  // not check this, so pass no more.
  Bytes s(128, 0);
  s[38] = uint8_t(versions.size() >> 8), s[39] = uint8_t(versions.size());
  size_t at = 40;
  for (auto [id, word] : versions) {
    // The high byte of the version word is the part before the dot: 0x0203 is shown as 2.3.
    s[at] = uint8_t(id >> 8), s[at + 1] = uint8_t(id), s[at + 2] = uint8_t(word >> 8), s[at + 3] = uint8_t(word);
    at += 4;
  }
  return s;
}

// The values differ from each other, so a field filled from the wrong id shows the wrong text. Ids
// 36 and 37 hold for every model tested; 39 to 41, 48 to 50 and 58 to 60 are alternative sets, of
// which the model code selects one.
const std::vector<std::pair<uint16_t, uint16_t>> kAllVersions = {{36, 0x0101}, {37, 0x0102}, {39, 0x0203}, {40, 0x0204},
                                                                 {41, 0x0205}, {48, 0x0301}, {49, 0x0302}, {50, 0x0303},
                                                                 {58, 0x0401}, {59, 0x0402}, {60, 0x0403}};

// User information: Location 0, Station 64, Room 128, User 192.
Bytes UserInfo(const char* location, const char* station, const char* room, const char* user) {
  // Each field has 64 bytes. A text must stay below 64 characters to keep its closing NUL and not
  // run into the next field.
  Bytes u(256, 0);
  const char* texts[4] = {location, station, room, user};
  for (int f = 0; f < 4; ++f)
    for (size_t i = 0; texts[f][i]; ++i) u[64 * f + i] = uint8_t(texts[f][i]);
  return u;
}

// Two big-endian words, illumination first: 2048 and 100 become 8, 0, 0, 100.
Bytes Levels(uint16_t on, uint16_t back) { return {uint8_t(on >> 8), uint8_t(on), uint8_t(back >> 8), uint8_t(back)}; }

// Makes the listed base members callable from the tests and replaces the two device hooks with
// recorders, so a test can count what would have been sent and compare the values.
class Dialog : public VkControl::CDlgDrelmInfo {
 public:
  using CDlgDrelmInfo::BackLightLimit;
  using CDlgDrelmInfo::GetVersionInfo;
  using CDlgDrelmInfo::InitParameters;
  using CDlgDrelmInfo::MoveCtrlWindow;
  using CDlgDrelmInfo::PercentLimit;
  using CDlgDrelmInfo::PictureId;
  using CDlgDrelmInfo::SetSystemCtrlName;

  // One recorded call of the level hook. The comparison lets QCOMPARE check single entries and
  // whole vectors.
  struct Levels {
    int on, back;
    bool operator==(const Levels& o) const { return on == o.on && back == o.back; }
  };
  int userInfoCalls = 0;
  std::vector<Levels> levelCalls;

  // Runs while the recorders below and the base class still exist, because members and bases are
  // destroyed after this body.
  ~Dialog() override { DetachHandle(); }

  // The function Levels needs its namespace here, since the nested struct of the same name hides
  // it inside the class.
  int Init(uint32_t code, int reduced = 0, const Bytes& levels = drelminfotest::Levels(2048, 100),
           const Bytes& sub = SubInfo(kAllVersions)) {
    // The texts go in as location, station, room, user, but the edits are not numbered in that
    // order: station is 1011 and room is 1010.
    return InitParameters(reduced, Announce(code), sub, UserInfo("Desk", "St 4", "Room 2", "Anna"), levels);
  }
  // Tries an edit first, then a label. For other ids the result is a null string, which Qt
  // compares equal to an empty one.
  QString Text(int id) const {
    if (auto* e = findControl<QLineEdit>(id)) return e->text();
    if (auto* l = findControl<QLabel>(id)) return l->text();
    return QString();
  }
  // Asks for the hidden flag rather than visibility, so it also works on a dialog that has not
  // been shown. The id must exist.
  bool Shown(int id) const { return !findControl(id)->isHidden(); }
  QSlider* Slider(int id) const { return findControl<QSlider>(id); }
  QRect Geo(int id) const { return findControl(id)->geometry(); }

 protected:
  void DoSetDeviceUserInfo() override { ++userInfoCalls; }
  void DoSetBtnLedLevel(int on, int back) override { levelCalls.push_back({on, back}); }
};

// Focuses an edit of a shown dialog, types the text (replacing what is there) and presses Enter.
void TypeAndEnter(Dialog& d, int id, const QString& text) {
  // Keyboard focus needs an active window, so the dialog is shown and activated before the edit
  // gets the focus. A failing check in this function returns from here, not from the calling test.
  if (!d.isVisible()) d.show();
  d.activateWindow();
  QApplication::setActiveWindow(&d);
  QVERIFY(vktest::WaitForWindowActive(&d));
  auto* e = d.findControl<QLineEdit>(id);
  e->setFocus();
  QCOMPARE(QApplication::focusWidget(), e);
  // Clearing first makes an empty text a usable input: nothing is typed and Enter meets an empty
  // edit.
  e->clear();
  QTest::keyClicks(e, text);
  QTest::keyClick(e, Qt::Key_Return);
}

// Illumination sliders, their per-cent edits and the controls around them. They are hidden for
// codes 37 and 38 and in the reduced view.
constexpr int kIllumination[] = {1013, 1015, 2000, 2001, 2002, 1014, 1016};
// Hidden in the reduced view in addition to the illumination controls.
constexpr int kReducedHidden[] = {2004, 1004, 2003, 1006, 2005, 1008, 2025, 1017, 2014, 1018};

}  // namespace drelminfotest

using namespace drelminfotest;

// Qt Test runs each private slot as one test. The dialogs are local to a test or to one table row,
// so the recorders start empty and no test depends on another.
class DrelmInfoDialogTest : public QObject {
  Q_OBJECT

 private slots:
  // Codes 0 and 40 have no model name and fall back to picture 3011 with versions 39 to 41. Code
  // 37 takes its versions from 48 to 50 and renames label 2005; code 38 takes them from 58 to 60.
  void eachModelCodeShowsItsModelPictureAndVersions() {
    struct Case {
      uint32_t code;
      const char* model;
      int picture;
      QSize size;
      const char* swMain;
      const char* factory;
      const char* switchCard;
      bool illumination;
      const char* label2005;
    } cases[] = {
        {0, "", 3011, {504, 48}, "2.3", "2.4", "2.5", true, "Switch Card"},
        {5, "CP1601", 3017, {504, 94}, "2.3", "2.4", "2.5", true, "Switch Card"},
        {15, "CP3232", 3012, {506, 48}, "2.3", "2.4", "2.5", true, "Switch Card"},
        {29, "Drelm3232XY", 3005, {504, 86}, "2.3", "2.4", "2.5", true, "Switch Card"},
        {33, "Drelm2RU3232", 3011, {504, 48}, "2.3", "2.4", "2.5", true, "Switch Card"},
        {36, "Drelm6404", 3002, {504, 89}, "2.3", "2.4", "2.5", true, "Switch Card"},
        {37, "PANELSERVER", 3010, {504, 48}, "3.1", "3.2", "3.3", false, "I/O Board FPGA"},
        {38, "Tapfield 72", 3028, {506, 96}, "4.1", "4.2", "4.3", false, "Switch Card"},
        {40, "", 3011, {504, 48}, "2.3", "2.4", "2.5", true, "Switch Card"},
    };
    for (const Case& c : cases) {
      const QByteArray what = QByteArray("model code ") + QByteArray::number(c.code);
      // A new dialog for each code, because the back light limit depends on the panel loaded
      // before.
      Dialog d;
      QVERIFY2(d.Init(c.code) == 1, what);
      QVERIFY2(d.Text(1003) == QLatin1String(c.model), what + " model " + d.Text(1003).toUtf8());
      QVERIFY2(d.PictureId() == c.picture, what);
      QVERIFY2(d.Geo(2016) == QRect(QPoint(0, 0), c.size), what);
      QVERIFY2(d.Text(1006) == "1.2" && d.Text(1018) == "1.1", what);  // RedBoot, Bootstrap
      QVERIFY2(d.Text(1007) == QLatin1String(c.swMain), what);
      QVERIFY2(d.Text(1017) == QLatin1String(c.factory), what);
      QVERIFY2(d.Text(1008) == QLatin1String(c.switchCard), what);
      QVERIFY2(d.Text(2005) == QLatin1String(c.label2005), what);
      for (int id : kIllumination) QVERIFY2(d.Shown(id) == c.illumination, what + " control " + QByteArray::number(id));
      // The id bytes 1 and 2 give 1 * 256 + 2 = 258.
      QCOMPARE(d.Text(1000), QString("258"));
      QCOMPARE(d.Text(1005), QString("00-1A-2B-3C-4D-5E"));
      QCOMPARE(d.Text(1004), QString("SN-7731"));
      QCOMPARE(d.Text(1009), QString("Desk"));
      QCOMPARE(d.Text(1011), QString("St 4"));
      QCOMPARE(d.Text(1010), QString("Room 2"));
      QCOMPARE(d.Text(1012), QString("Anna"));
    }
  }

  // The software field joins version 39 with the minor part of version 40: 2.3 and 2.4 give 2.3:4.
  // Without an entry 40 the colon stays and nothing follows it.
  void theReducedViewHidesFieldsAndAppendsTheFactoryMinor() {
    struct Case {
      std::vector<std::pair<uint16_t, uint16_t>> versions;
      const char* swMain;
    } cases[] = {{kAllVersions, "2.3:4"}, {{{39, 0x0203}}, "2.3:"}};
    for (const Case& c : cases) {
      Dialog d;
      QCOMPARE(d.Init(5, 1, Levels(2048, 100), SubInfo(c.versions)), 1);
      QCOMPARE(d.Text(1007), QString(c.swMain));
      for (int id : kReducedHidden) QVERIFY(!d.Shown(id));
      // Code 5 shows these controls in the full view, so here it is the reduced flag that hides
      // them.
      for (int id : kIllumination) QVERIFY(!d.Shown(id));
      for (int id : {1003, 1005, 1007, 1009}) QVERIFY(d.Shown(id));
    }
  }

  void aNullRecordChangesOnlyRangesAndStoredRecords() {
    Dialog d;
    // The empty sub-info stands for the null record. The call still returns 1, but leaves the
    // texts and the picture unset.
    QCOMPARE(d.InitParameters(0, Announce(38), {}, UserInfo("a", "b", "c", "d"), Levels(2048, 100)), 1);
    for (int id : {1000, 1003, 1005, 1009, 1012}) QCOMPARE(d.Text(id), QString());
    // The lower limit is 30 per cent of 4095, 1228.5, cut to 1228. The back light maximum below is
    // 8 per cent, 327.6, cut to 327.
    QCOMPARE(d.Slider(1013)->minimum(), 1228);
    QCOMPARE(d.Slider(1013)->maximum(), 4095);
    QCOMPARE(d.Slider(1015)->maximum(), 327);
    QCOMPARE(d.PictureId(), 0);
    // The announcement was kept: the next call takes the touch panel's limits.
    d.Init(5);
    // The limit comes from the stored code 38, although that call showed nothing. 3 per cent of
    // 4095 is 122.85, and the limit is 123.
    QCOMPARE(d.BackLightLimit(), 123);
    QCOMPARE(d.PercentLimit(), 3);
  }

  void fieldTextsFromTheirBytes() {
    Dialog d;
    // A serial of 32 bytes without NUL reads 32 characters, not what follows.
    Bytes a = Announce(5, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");
    QCOMPARE(d.InitParameters(0, a, SubInfo({{39, 0x0203}}), UserInfo("", "", "", ""), Levels(2048, 100)), 1);
    QCOMPARE(d.Text(1004), QString("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"));
    QCOMPARE(d.Text(1005), QString("00-1A-2B-3C-4D-5E"));
    QCOMPARE(d.Text(1007), QString("2.3"));
    QString text = "kept";
    // An id without an entry returns 0 and leaves the caller's string as it was.
    QCOMPARE(d.GetVersionInfo(text, 77), 0);
    QCOMPARE(text, QString("kept"));
    // Entries beyond the record the device keeps are not read.
    Bytes full(128, 0);
    full[39] = 30;  // 30 entries announced; 22 fit
    // The 22nd entry starts at 40 + 4 * 21 = 124. Its id 90 is at 125 and its version 0.9 ends at
    // 127, the last byte of the record.
    full[40 + 4 * 21 + 1] = 90, full[40 + 4 * 21 + 3] = 9;
    d.Init(5, 0, Levels(2048, 100), full);
    QCOMPARE(d.GetVersionInfo(text, 90), 1);
    QCOMPARE(text, QString("0.9"));
    // A short announcement reads zeros where it has no bytes.
    Dialog s;
    // Ten bytes hold the model code, which is 0, but end before the serial, the MAC and the panel
    // id finish.
    QCOMPARE(s.InitParameters(0, Bytes(10, 0), SubInfo({}), UserInfo("", "", "", ""), Levels(0, 0)), 1);
    QCOMPARE(s.Text(1005), QString("00-00-00-00-00-00"));
    QCOMPARE(s.Text(1000), QString("0"));
  }

  void anIdMissingFromTheSubInfoLeavesItsField() {
    Dialog d;
    d.Init(5);
    QCOMPARE(d.Text(1008), QString("2.5"));
    // The second record replaces version 39 alone, so 1007 changes while 1008 and 1006 keep the
    // texts of the first call.
    d.Init(5, 0, Levels(2048, 100), SubInfo({{39, 0x0909}}));
    QCOMPARE(d.Text(1007), QString("9.9"));
    QCOMPARE(d.Text(1008), QString("2.5"));
    QCOMPARE(d.Text(1006), QString("1.2"));
  }

  // The limit is chosen from the code stored by the call before, not from the code being loaded.
  // The first load of 38 therefore still has 327, and the lower limit appears with the second load
  // and with the change to code 5.
  void theBackLightLimitFollowsThePreviousPanel() {
    Dialog d;
    d.Init(38);
    QCOMPARE(d.BackLightLimit(), 327);
    QCOMPARE(d.PercentLimit(), 8);
    QCOMPARE(d.Slider(1015)->maximum(), 327);
    d.Init(38);
    QCOMPARE(d.BackLightLimit(), 123);
    QCOMPARE(d.PercentLimit(), 3);
    QCOMPARE(d.Slider(1015)->maximum(), 123);
    for (int id : kIllumination) QVERIFY(!d.Shown(id));
    d.Init(5);
    QCOMPARE(d.BackLightLimit(), 123);
  }

  // Levels outside the slider ranges are clamped: 5000 to 4095, 400 to 327 and 1000 to 1228. Per
  // cents are rounded to the nearest: 1228 is 29.99 per cent and shows 30, 327 is 7.99 and shows
  // 8.
  void levelsAreClampedAndShownAsPerCent() {
    struct Case {
      uint16_t on, back;
      int onPos, backPos;
      const char* onPercent;
      const char* backPercent;
    } cases[] = {{5000, 400, 4095, 327, "100", "8"}, {1000, 0, 1228, 0, "30", "0"}, {2048, 164, 2048, 164, "50", "4"}};
    for (const Case& c : cases) {
      Dialog d;
      d.Init(5, 0, Levels(c.on, c.back));
      QCOMPARE(d.Slider(1013)->value(), c.onPos);
      QCOMPARE(d.Slider(1015)->value(), c.backPos);
      QCOMPARE(d.Text(1014), QString(c.onPercent));
      QCOMPARE(d.Text(1016), QString(c.backPercent));
      // Loading moves the sliders without calling the level hook.
      QVERIFY(d.levelCalls.empty());
    }
    // This conversion rounds, while the slider limits are cut: 30 per cent gives 1229 beside a
    // minimum of 1228, and 8 per cent gives 328 beside a maximum of 327.
    QCOMPARE(Dialog::PercentToLevel(30), 1229);
    QCOMPARE(Dialog::PercentToLevel(8), 328);
    QCOMPARE(Dialog::LevelToPercent(1228), 30);
    QCOMPARE(Dialog::LevelToPercent(123), 3);
  }

  void typedPerCentValuesBecomeLevels() {
    Dialog d;
    d.Init(5, 0, Levels(4095, 0));
    TypeAndEnter(d, 1014, "30");
    // One entry, although the slider moved as well: the typed value is sent once, together with
    // the unchanged back light level.
    QCOMPARE(d.levelCalls, (std::vector<Dialog::Levels>{{1229, 0}}));
    QCOMPARE(d.Slider(1013)->value(), 1229);
    QCOMPARE(d.Text(1014), QString("30"));
    QVERIFY(d.isVisible());
    // One above the slider's limit: the slider stays, the hook gets 328.
    TypeAndEnter(d, 1016, "8");
    // The hook gets the converted value, not the clamped slider position, and the illumination
    // level set before goes with it.
    QCOMPARE(d.levelCalls.back(), (Dialog::Levels{1229, 328}));
    QCOMPARE(d.Slider(1015)->value(), 327);
    // The same value again: the level equals the slider's, nothing is sent.
    TypeAndEnter(d, 1014, "30");
    QCOMPARE(d.levelCalls.size(), size_t(2));
  }

  // The rows lie just outside the ranges 30 to 100 and 0 to 8, or are empty. A refused value
  // brings one message and no hook call; the edit returns to the per cent of the current level and
  // keeps the focus.
  void perCentValuesOutOfRangeAreRefused() {
    struct Case {
      int edit;
      const char* typed;
      const char* message;
      const char* shownAfter;
    } cases[] = {{1014, "29", "Please enter an integer between 30 and 100.", "100"},
                 {1014, "101", "Please enter an integer between 30 and 100.", "100"},
                 {1016, "9", "Please enter an integer between 0 and 8.", "0"},
                 {1016, "", "Please enter an integer.", "0"}};
    for (const Case& c : cases) {
      // Created before Enter is pressed, so that it records the message box.
      vkui::ModalRecorder boxes;
      Dialog d;
      d.Init(5, 0, Levels(4095, 0));
      TypeAndEnter(d, c.edit, c.typed);
      QVERIFY(d.levelCalls.empty());
      QCOMPARE(boxes.Boxes().size(), size_t(1));
      QCOMPARE(boxes.Boxes()[0].text, QString(c.message));
      QCOMPARE(d.Text(c.edit), QString(c.shownAfter));
      QCOMPARE(QApplication::focusWidget(), d.findControl(c.edit));
    }
  }

  // Enter in a user field reports the change through the user hook, leaves the levels alone and
  // keeps both the dialog and the new text.
  void enterInAUserFieldCallsTheHookAndDoesNotClose() {
    for (int id : {1009, 1010, 1011, 1012}) {
      Dialog d;
      d.Init(5);
      TypeAndEnter(d, id, "New text");
      QCOMPARE(d.userInfoCalls, 1);
      QVERIFY(d.isVisible());
      QCOMPARE(d.Text(id), QString("New text"));
      QVERIFY(d.levelCalls.empty());
    }
    // Escape is swallowed too.
    Dialog d;
    d.Init(5);
    d.show();
    QTest::keyClick(d.findControl(1009), Qt::Key_Escape);
    QVERIFY(d.isVisible());
  }

  void aSliderMoveReplacesUnconfirmedUserText() {
    Dialog d;
    d.Init(5, 0, Levels(2048, 100));
    d.show();
    auto* location = d.findControl<QLineEdit>(1009);
    location->setFocus();
    QTest::keyClicks(location, "typed");
    QCOMPARE(d.Text(1009), QString("Desktyped"));
    // A step of 400 is nearly 10 per cent of 4095, enough to change the shown per cent; smaller
    // moves may send nothing.
    d.Slider(1013)->setPageStep(400);
    d.Slider(1013)->triggerAction(QAbstractSlider::SliderPageStepAdd);
    const int pos = d.Slider(1013)->value();
    QVERIFY(pos != 2048);
    // The move writes the stored record back into the user fields, so text not confirmed with
    // Enter is lost.
    QCOMPARE(d.Text(1009), QString("Desk"));
    QCOMPARE(d.levelCalls, (std::vector<Dialog::Levels>{{pos, 100}}));
    QCOMPARE(d.Text(1014), QString::number(Dialog::LevelToPercent(pos)));
    // A move that keeps both per-cent values sends nothing.
    d.Slider(1015)->setValue(101);
    QCOMPARE(d.levelCalls.size(), size_t(1));
    // The discarded text was never reported either.
    QCOMPARE(d.userInfoCalls, 0);
  }

  void theSystemController() {
    Dialog d;
    d.Init(5);
    d.SetSystemCtrlName(1, "SC North", "10.1.2.3");
    QCOMPARE(d.Text(1001), QString("SC North"));
    QCOMPARE(d.Text(1019), QString("10.1.2.3"));
    QCOMPARE(d.Text(1002), QString("Connected"));
    // With the flag at 0 the name and address passed here are ignored and both fields are emptied.
    d.SetSystemCtrlName(0, "SC North", "10.1.2.3");
    QCOMPARE(d.Text(1001), QString());
    QCOMPARE(d.Text(1019), QString());
    QCOMPARE(d.Text(1002), QString("Not Connected"));
    // 0.0.0.0 hides the address for good.
    d.SetSystemCtrlName(1, "SC", "0.0.0.0");
    QVERIFY(!d.Shown(1019));
    QCOMPARE(d.Text(2015), QString());
    d.SetSystemCtrlName(1, "SC", "10.1.2.4");
    QVERIFY(!d.Shown(1019));
    QCOMPARE(d.Text(2015), QString());
    // The later address is still written to the edit, even though the edit stays hidden.
    QCOMPARE(d.Text(1019), QString("10.1.2.4"));
  }

  void theStatusIsGreenOnlyWhenConnected() {
    Dialog d;
    d.Init(5);
    d.show();
    auto colour = [&d] {
      QWidget* status = d.findControl(1002);
      const QImage shot = status->grab().toImage();
      // Samples the background 4 pixels from the right edge at half height. This holds as long as
      // the status text does not reach that far.
      return QColor(shot.pixel(shot.width() - 4, shot.height() / 2));
    };
    QCOMPARE(colour(), QColor(255, 255, 0));  // empty before the first call
    d.SetSystemCtrlName(1, "SC", "10.1.2.3");
    QCOMPARE(colour(), QColor(0, 255, 0));
    vktest::SaveShot(&d, "drelm_info_connected");
    d.SetSystemCtrlName(0, "", "");
    QCOMPARE(colour(), QColor(255, 255, 0));
  }

  void theLayoutFollowsThePictureAndTheView() {
    struct Case {
      uint32_t code;
      int reduced;
      const char* shot;
    } cases[] = {{5, 0, "drelm_info_504"},
                 {29, 0, "drelm_info_1280"},
                 {36, 0, "drelm_info_1345"},
                 {5, 1, "drelm_info_reduced"},
                 {37, 0, "drelm_info_server"}};
    for (const Case& c : cases) {
      Dialog d;
      d.Init(c.code, c.reduced, Levels(3000, 200));
      d.SetSystemCtrlName(1, "SC North", "10.1.2.3");
      // Changes the size before the rectangles are read; the checks below compare positions with
      // each other instead of with fixed numbers.
      d.resize(d.width() + 40, d.height() + 20);
      const QRect pic = d.Geo(2016), status = d.Geo(2017), sys = d.Geo(2020), info = d.Geo(2006), user = d.Geo(2007),
                  label = d.Geo(2018), edit = d.Geo(1000);
      // Uses y plus height because QRect::bottom() is one less. A picture 94 high at y 0 puts the
      // status group at 104.
      QCOMPARE(status.top(), pic.y() + pic.height() + 10);
      QCOMPARE(status.left(), pic.left());
      QCOMPARE(sys.left(), status.x() + status.width() + 2);
      QCOMPARE(sys.top(), status.top());
      QCOMPARE(sys.height(), status.height());
      QCOMPARE(label.topLeft(), QPoint(status.x() + 15, status.y() + 20));
      QCOMPARE(edit.topLeft(), QPoint(label.x() + label.width() + 15, label.y()));
      QCOMPARE(d.Geo(2019).top(), label.y() + label.height() + 15);
      QCOMPARE(d.Geo(2021).topLeft(), QPoint(sys.x() + 15, label.y()));
      QCOMPARE(d.Geo(1002).size(), edit.size());
      // A group ends 15 pixels below its last edit; the same rule is checked for the information
      // and illumination groups.
      QCOMPARE(status.y() + status.height(), d.Geo(1002).y() + edit.height() + 15);
      QCOMPARE(info.top(), status.y() + status.height() + 10);
      QCOMPARE(info.x() + info.width(), sys.x() + sys.width());
      // The reduced view hides 1018, so its information group must end below 1007 instead.
      const int lastInfoEdit = c.reduced ? 1007 : 1018;
      QCOMPARE(info.y() + info.height(), d.Geo(lastInfoEdit).y() + edit.height() + 15);
      if (!c.reduced) QCOMPARE(d.Geo(1008).top(), d.Geo(1018).top());
      QCOMPARE(user.top(), info.y() + info.height() + 10);
      QCOMPARE(d.Geo(1010).top(), d.Geo(1009).top());
      QCOMPARE(d.Geo(1012).top(), d.Geo(1011).top());
      // Code 37 and the reduced view hide the illumination group, so its place is not checked for
      // them.
      if (!c.reduced && c.code != 37) {
        const QRect light = d.Geo(2000), l1 = d.Geo(2001), s1 = d.Geo(1013), e1 = d.Geo(1014);
        QCOMPARE(light.top(), user.y() + user.height() + 10);
        QCOMPARE(l1.topLeft(), QPoint(light.x() + 45, light.y() + 20));
        QCOMPARE(s1.topLeft(), QPoint(l1.x() + l1.width() + 15, l1.y()));
        QCOMPARE(e1.topLeft(), QPoint(s1.x() + s1.width() + 15, l1.y()));
        QCOMPARE(d.Geo(2002).top(), l1.y() + l1.height() + 15);
        QCOMPARE(d.Geo(1015).left(), s1.left());
        QCOMPARE(light.y() + light.height(), d.Geo(1016).y() + e1.height() + 15);
      }
      // Enlarged after the checks, so that the picture and the illumination group fit into the
      // saved shot.
      d.resize(d.width() + 600, qMax(d.height(), d.Geo(2000).bottom() + 20));
      d.show();
      vktest::SaveShot(&d, c.shot);
    }
    // Before the first records the dialog is laid out as model code 0.
    Dialog fresh;
    fresh.resize(fresh.width() + 10, fresh.height());
    // Code 0 shows the illumination group, so it has its place 10 pixels below the user group.
    QCOMPARE(fresh.Geo(2000).top(), fresh.Geo(2007).y() + fresh.Geo(2007).height() + 10);
    // MoveCtrlWindow grows a control by its margins.
    const QRect before = fresh.Geo(1000);
    // The margins are given as left, right, top, bottom: 1, 2, 3, 4 make the control 3 pixels
    // wider and 7 higher.
    fresh.MoveCtrlWindow(1000, 1, 2, 3, 4);
    QCOMPARE(fresh.Geo(1000), before.adjusted(-1, -3, 2, 4));
  }
};

// The moc file included after this holds the meta-object code of the test class. It is needed here
// because the Q_OBJECT class is declared in a source file, not in a header.
VK_QTEST_MAIN(DrelmInfoDialogTest)
#include "test_drelm_info_dialog.moc"
