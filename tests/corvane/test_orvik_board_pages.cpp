// The standalone router's and the audio I/O boards' pages. Board-data
// records are written from the record table: board type at 2 (big-endian),
// the 2,048-byte block from 20; in the block's standard header (0x500) the
// temperature byte at 0x505, the rail word at 0x506 (VIO2 bits 0-1, VIO1
// 2-3, 1.2 V 4-5, 3.3 V 6-7, 24 V 8-9, 2.5 V good bit 10) and the fan
// controllers' byte at 0x50A (PS1 0x08, fan 1 0x04, PS2 0x02, fan 2 0x01).
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include "AudioPageTestSupport.h"
#include "QtTestMain.h"
#include "QtWait.h"
#include "TestPictures.h"
#include "corvane/audio/DlgOrvikIOBrdInfo.h"
#include "corvane/audio/DlgOrvikSAIOBrdInfo.h"
#include "corvane/audio/DlgOrvikSAIOBrdStatus.h"
#include "corvane/audio/DlgOrvikSAStatus.h"
#include "corvane/audio/DlgOrvikSystemInfo.h"
#include "vkdialog/MyCug.h"
#include "vkdialog/SliderCtrlEx.h"

namespace test_orvik_board_pages {

using namespace VkControl;

// Checks the text, visibility, colour and layout of the audio router's and I/O boards' dialogs by
// feeding them data and reading their controls back by id. Board data starts here: a zeroed record
// gets its type, rail word, temperature and supply/fan byte, then goes through a page's update
// calls. Text and Shown read back edits and visibility, while grids and gauges are asked directly.
// Slots ending in _data supply the rows for the slot of the same name. Each test builds its own
// dialogs, so no test relies on another's state or order.
p2_present_board_data BoardRecord(uint32_t type, uint16_t railWord, uint8_t temperature, uint8_t fanBits) {
  p2_present_board_data r{};
  // The type goes in high byte first: 28 becomes 0, 0, 0, 28 at bytes 2 to 5.
  for (int i = 0; i < 4; ++i) r.bytes[2 + i] = static_cast<uint8_t>(type >> (24 - 8 * i));
  r.bytes[20 + 0x505] = temperature;
  // The header offsets count from the block, hence the added 20. The rail word is split by hand so
  // that its byte order does not depend on the host: 0x06D3 is stored as 0x06, 0xD3.
  r.bytes[20 + 0x506] = static_cast<uint8_t>(railWord >> 8);
  r.bytes[20 + 0x507] = static_cast<uint8_t>(railWord);
  r.bytes[20 + 0x50A] = fanBits;
  return r;
}

QString Text(const QWidget& dlg, int id) {
  auto* edit = qobject_cast<QLineEdit*>(vkui::FindControl(&dlg, id));
  return edit ? edit->text() : QStringLiteral("<none>");
}
// Uses isHidden() rather than isVisible(), because a child of a dialog not yet shown is never
// visible but counts as hidden only when hidden itself. Tests can therefore ask before show(). The
// id must exist, as the result of the lookup is dereferenced unchecked.
bool Shown(const QWidget& dlg, int id) { return !vkui::FindControl(&dlg, id)->isHidden(); }

using audiotest::EditColour;
using audiotest::IsFault;

// Answers the fan hook with false, to test what the status page does with its fan grid then.
class NoFanPage : public CDlgOrvikSAIOBrdStatus {
 public:
  bool IsNeedShowFanCtrl() override { return false; }
};

class TestOrvikBoardPages : public QObject {
  Q_OBJECT

 private slots:
  void systemInformationShowsItsText() {
    CDlgOrvikSystemInfo dlg;
    dlg.m_strSysCtrlIP = QStringLiteral("10.0.0.5");
    // UpdateData(false) carries the member into the control, so the member has to be set before
    // this call.
    dlg.UpdateData(false);
    QCOMPARE(Text(dlg, CDlgOrvikSystemInfo::IDC_SYSCTRL_IP), QStringLiteral("10.0.0.5"));
    QVERIFY(dlg.findControl<QLineEdit>(CDlgOrvikSystemInfo::IDC_SYSCTRL_IP)->isReadOnly());
    dlg.show();
    vktest::SaveShot(&dlg, QStringLiteral("orvik_system_info"));
  }

  void standaloneStatusZones() {
    CDlgOrvikSAStatus dlg;
    dlg.UpdateCtrlData(QStringLiteral("128R"), QStringLiteral("128 X 128"), QStringLiteral("OK"),
                       QStringLiteral("40 \u02DAC"));
    QCOMPARE(dlg.findControl<QGroupBox>(CDlgOrvikSAStatus::IDC_SYSTEM_GROUP)->title(), QStringLiteral("128R"));
    QCOMPARE(Text(dlg, CDlgOrvikSAStatus::IDC_IO_SIZE), QStringLiteral("128 X 128"));
    QCOMPARE(Text(dlg, CDlgOrvikSAStatus::IDC_TEMPERATURE), QStringLiteral("40 \u02DAC"));
    // The last argument says whether the controller was found. The texts are deliberately not
    // empty here: the flag alone must hide the edits and bring up the message.
    dlg.UpdatePrimaryData(QStringLiteral("Active"), QStringLiteral("+24V = OK"), QStringLiteral("FAN = OK"), false);
    for (int id : CDlgOrvikSAStatus::kPrimaryEdits) QVERIFY(!Shown(dlg, id));
    QVERIFY(Shown(dlg, CDlgOrvikSAStatus::IDC_PRI_NOT_FOUND));
    QCOMPARE(dlg.findControl<QLabel>(CDlgOrvikSAStatus::IDC_PRI_NOT_FOUND)->text(),
             QStringLiteral("Primary Controller not found"));
    // The same dialog goes back to "found", which proves that the switch works both ways and
    // leaves no edit hidden.
    dlg.UpdatePrimaryData(QStringLiteral("Active"), QStringLiteral("+24V = OK"), QStringLiteral("FAN = OK"), true);
    for (int id : CDlgOrvikSAStatus::kPrimaryEdits) QVERIFY(Shown(dlg, id));
    QVERIFY(!Shown(dlg, CDlgOrvikSAStatus::IDC_PRI_NOT_FOUND));
    QCOMPARE(Text(dlg, 1946), QStringLiteral("+24V = OK"));
    dlg.UpdateRedundantData(QString(), QString(), QString(), false);
    QVERIFY(Shown(dlg, CDlgOrvikSAStatus::IDC_RED_NOT_FOUND) && !Shown(dlg, 1948));
    dlg.show();
    vktest::SaveShot(&dlg, QStringLiteral("orvik_sa_status"));
  }

  // Every label of the page shows its text whole, and the system column's
  // labels and edits stay inside their box without overlapping.
  void standaloneStatusTextsFit() {
    CDlgOrvikSAStatus dlg;
    dlg.UpdateCtrlData(QStringLiteral("128R"), QStringLiteral("128 X 128"), QStringLiteral("OK"),
                       QStringLiteral("40 \u02DAC"));
    dlg.show();
    // Geometry is measured only after the window is exposed, when the layout has been applied.
    QVERIFY(vktest::WaitForWindowExposed(&dlg));
    const QRect box = dlg.findControl<QGroupBox>(CDlgOrvikSAStatus::IDC_SYSTEM_GROUP)->geometry();
    QStringList labels;
    for (QLabel* label : dlg.findChildren<QLabel*>()) {
      // Hidden labels, such as a "not found" message that is not in use, take no part in the fit
      // check.
      if (label->text().isEmpty() || label->isHidden()) continue;
      labels << label->text();
      QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width(),
               qPrintable(label->text()));
      if (label->text() == "TEMPERATURE" || label->text() == "POWER" || label->text() == "I/O SIZE")
        QVERIFY2(box.contains(label->geometry()), qPrintable(label->text()));
    }
    // Guards the loop above: had no label with this text been met, its check against the box would
    // have been skipped without a failure.
    QVERIFY(labels.contains("TEMPERATURE"));
    QWidget* previous = nullptr;
    for (int id : {CDlgOrvikSAStatus::IDC_IO_SIZE, CDlgOrvikSAStatus::IDC_POWER, CDlgOrvikSAStatus::IDC_TEMPERATURE}) {
      QWidget* edit = vkui::FindControl(&dlg, id);
      QVERIFY(box.contains(edit->geometry()));
      // childAt() returns the topmost child at that point, so this fails if a label, the group box
      // or another edit covers the middle of the edit.
      QCOMPARE(dlg.childAt(edit->geometry().center()), edit);
      if (previous) QCOMPARE(edit->x(), previous->x());
      previous = edit;
    }
    vktest::SaveShot(&dlg, QStringLiteral("orvik_sa_status_fit"));
  }

  // The texts follow the order of the control ids, not the bit order of the rail word, which
  // starts with VIO 2 in the lowest bits.
  void standaloneBoardRails_data() {
    QTest::addColumn<int>("railWord");
    QTest::addColumn<int>("temperature");
    QTest::addColumn<QStringList>("texts");  // +24V, +3.3V, +2.5V, +1.2V, VIO 1, VIO 2
    QTest::addColumn<double>("gauge");
    // VIO1 0, VIO2 3, 1.2 V 1, 3.3 V 3, 24 V 2, 2.5 V good.
    QTest::newRow("mixed") << 0x06D3 << 35 << QStringList{"High", "Good", "Good", "", "Low", "Good"} << 35.0;
    // 0x02D3 is 0x06D3 without bit 10 (0x0400), so only the third text changes, from "Good" to
    // "Error".
    QTest::newRow("2.5 V bit clear") << 0x02D3 << 35 << QStringList{"High", "Good", "Error", "", "Low", "Good"} << 35.0;
    // 0x07FF sets all five two-bit states to 3 and the 2.5 V bit. The temperature of 95 lies above
    // the gauge's range, so the gauge stops at 80.
    QTest::newRow("all good, hot") << 0x07FF << 95 << QStringList{"Good", "Good", "Good", "Good", "Good", "Good"}
                                   << 80.0;
    // 0x0155 puts 01 in each two-bit field, a state with no text. The 2.5 V rail has just its one
    // bit, clear here, so it reads "Error" instead of staying empty.
    QTest::newRow("state 1 everywhere") << 0x0155 << 0 << QStringList{"", "", "Error", "", "", ""} << 0.0;
  }
  void standaloneBoardRails() {
    QFETCH(int, railWord);
    QFETCH(int, temperature);
    QFETCH(QStringList, texts);
    QFETCH(double, gauge);
    CDlgOrvikSAIOBrdStatus dlg;
    const p2_present_board_data r =
        BoardRecord(28, static_cast<uint16_t>(railWord), static_cast<uint8_t>(temperature), 0x0F);
    dlg.UpdateCtrlData(&r);
    // Relies on the six rail edits having consecutive ids from IDC_24V in the order of the texts;
    // renumbering one of them breaks this loop.
    for (int i = 0; i < 6; ++i) QCOMPARE(Text(dlg, CDlgOrvikSAIOBrdStatus::IDC_24V + i), texts[i]);
    QCOMPARE(dlg.GetGauge()->GetValue(), static_cast<float>(gauge));
    QCOMPARE(dlg.GetGauge()->GetCaption(), QStringLiteral("Temperature"));
    QCOMPARE(dlg.GetGauge()->GetUnit(), QStringLiteral("\u02DAC"));
    // A null record changes nothing.
    dlg.UpdateCtrlData(nullptr);
    QCOMPARE(Text(dlg, CDlgOrvikSAIOBrdStatus::IDC_24V), texts[0]);
  }

  void railStateTexts() {
    // A two-bit field can hold only 0 to 3. The rows 4 and 0xFFFF check that a value outside that
    // range gives an empty text, as state 1 does.
    const struct {
      uint16_t state;
      const char* text;
    } rows[] = {{0, "Low"}, {1, ""}, {2, "High"}, {3, "Good"}, {4, ""}, {0xFFFF, ""}};
    for (const auto& r : rows)
      QCOMPARE(CDlgOrvikSAIOBrdStatus::GetPowerRailStatus(r.state), QString::fromLatin1(r.text));
  }

  void standaloneBoardGrids() {
    CDlgOrvikSAIOBrdStatus dlg;
    // PS1 and PS2 on, both fans failed.
    const p2_present_board_data r = BoardRecord(28, 0x07FF, 30, 0x0A);
    // Both grids read the same byte, each through its own update call. 0x0A is 0x08 + 0x02, the
    // two supply bits, which leaves the fan bits 0x04 and 0x01 clear.
    dlg.UpdatePwrSupGridData(&r);
    dlg.UpdateFansGridData(&r);
    MyCug* power = dlg.GetPowerGrid();
    MyCug* fans = dlg.GetFanGrid();
    // Index -1 addresses the headings: row -1 is the column heading, column -1 the row heading,
    // and both together the corner cell.
    QCOMPARE(power->QuickGetText(-1, -1), QStringLiteral("Power Supply"));
    QCOMPARE(power->QuickGetText(-1, 0), QStringLiteral("Status"));
    QCOMPARE(power->QuickGetText(0, -1), QStringLiteral("PS #1"));
    QCOMPARE(power->QuickGetText(1, -1), QStringLiteral("PS #2"));
    QCOMPARE(power->QuickGetText(0, 0), QStringLiteral("Active"));
    QCOMPARE(power->QuickGetText(1, 0), QStringLiteral("Active"));
    QVERIFY(!IsFault(power, 0, 0));
    QCOMPARE(fans->QuickGetText(0, -1), QStringLiteral("Fan #1"));
    QCOMPARE(fans->QuickGetText(0, 0), QStringLiteral("Error"));
    QVERIFY(IsFault(fans, 0, 0) && IsFault(fans, 1, 0));
    // The next record clears the fault colours it no longer has.
    const p2_present_board_data good = BoardRecord(28, 0x07FF, 30, 0x0F);
    dlg.UpdateFansGridData(&good);
    QCOMPARE(fans->QuickGetText(1, 0), QStringLiteral("Good"));
    QVERIFY(!IsFault(fans, 1, 0));
    // Fills the rail texts and the gauge, which the grid updates above are not used for, before
    // the picture is taken.
    dlg.UpdateCtrlData(&r);
    dlg.show();
    vktest::SaveShot(&dlg, QStringLiteral("orvik_sa_ioboard_status"));
  }

  void fanHookFalseHidesOnlyTheFanGrid() {
    NoFanPage dlg;
    dlg.show();
    // 0x08 is PS1 alone, so the second supply must read "Error". The fan update is called all the
    // same, to show that the hook keeps the grid hidden even when data arrives.
    const p2_present_board_data r = BoardRecord(28, 0x07FF, 30, 0x08);
    dlg.UpdatePwrSupGridData(&r);
    dlg.UpdateFansGridData(&r);
    QVERIFY(dlg.GetFanGrid()->isHidden());
    QVERIFY(!dlg.GetPowerGrid()->isHidden());
    QCOMPARE(dlg.GetPowerGrid()->QuickGetText(0, 0), QStringLiteral("Active"));
    QCOMPARE(dlg.GetPowerGrid()->QuickGetText(1, 0), QStringLiteral("Error"));
  }

  void standaloneBoardInformation() {
    CDlgOrvikSAIOBrdInfo dlg;
    dlg.InitData(QStringLiteral("AES Input"), QStringLiteral("SN1"), QStringLiteral("1 - 64"), QStringLiteral("PAL"));
    dlg.InitVersionData(QStringLiteral("1.2"), QStringLiteral("3"), QStringLiteral("4.5.6"));
    // The ids run parallel to the texts: the first four are filled by InitData, the last three by
    // InitVersionData, each in argument order.
    const int ids[7] = {1770, 1772, 1774, 1776, 1778, 1780, 1782};
    const char* texts[7] = {"AES Input", "SN1", "1 - 64", "PAL", "1.2", "3", "4.5.6"};
    for (int i = 0; i < 7; ++i) QCOMPARE(Text(dlg, ids[i]), QString::fromLatin1(texts[i]));
    dlg.show();
    vktest::SaveShot(&dlg, QStringLiteral("orvik_sa_ioboard_info"));
  }

  // The rows show that the alarm words are found inside a longer text, that case matters, and that
  // red is decided before yellow.
  void boardInformationColourRule_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("colour");  // 0 none, 1 red, 2 yellow
    QTest::newRow("rail low") << "Low" << 1;
    QTest::newRow("rail high") << "High" << 1;
    QTest::newRow("power error") << "Power B=Error" << 1;
    QTest::newRow("fan high") << "Fan=High" << 1;
    QTest::newRow("supply n/a") << "+24V=N/A" << 2;
    // Holds both a red word and "=N/A"; red has to win.
    QTest::newRow("error beats n/a") << "Error=N/A" << 1;
    // "N/A" alone stays uncoloured, while "+24V=N/A" above turns yellow: the name and equals sign
    // before it make the difference.
    QTest::newRow("bare n/a") << "N/A" << 0;
    QTest::newRow("good") << "Good" << 0;
    QTest::newRow("active") << "Power A=Active" << 0;
    QTest::newRow("lower case") << "error" << 0;
    QTest::newRow("lower case n/a") << "+24V=n/a" << 0;
  }
  void boardInformationColourRule() {
    QFETCH(QString, text);
    QFETCH(int, colour);
    // Turns the row's number into the function's result type, where nullopt means that the text
    // raises no alarm colour.
    const std::optional<COLORREF> want = colour == 1   ? std::optional<COLORREF>(RGB(255, 0, 0))
                                         : colour == 2 ? std::optional<COLORREF>(RGB(255, 255, 0))
                                                       : std::nullopt;
    QCOMPARE(CDlgOrvikIOBrdInfo::AlarmColorOf(text), want);
    // The read-only edit is painted so.
    CDlgOrvikIOBrdInfo dlg;
    dlg.show();
    auto* edit = dlg.findControl<QLineEdit>(CDlgOrvikIOBrdInfo::IDC_VIO1);
    // The text is set on the edit itself, not through one of the page's update calls, so the
    // colour has to follow whatever the control currently holds.
    edit->setText(text);
    const QColor painted = EditColour(edit);
    if (colour == 1) QCOMPARE(painted, QColor(255, 0, 0));
    if (colour == 2) QCOMPARE(painted, QColor(255, 255, 0));
    // The ordinary colour is not fixed by the rule, so an uncoloured text is only checked for
    // being neither red nor yellow.
    if (colour == 0) QVERIFY(painted != QColor(255, 0, 0) && painted != QColor(255, 255, 0));
  }

  void boardInformationLayouts() {
    // A MADI board: picture 934, one text per supply, level with the range.
    CDlgOrvikIOBrdInfo madi;
    madi.SetBoardType(38);
    QCOMPARE(madi.GetPictureId(), 934);
    QCOMPARE(madi.findControl<QLabel>(CDlgOrvikIOBrdInfo::IDC_PICTURE)->pixmap().size(), QSize(564, 68));
    QVERIFY(!Shown(madi, CDlgOrvikIOBrdInfo::IDC_LEFT_LOWER) && !Shown(madi, CDlgOrvikIOBrdInfo::IDC_RIGHT_LOWER));
    QVERIFY(Shown(madi, CDlgOrvikIOBrdInfo::IDC_LEFT_SUPPLY));
    const QRect range = madi.findControl(CDlgOrvikIOBrdInfo::IDC_RANGE)->geometry();
    for (int id : {CDlgOrvikIOBrdInfo::IDC_LEFT_UPPER, CDlgOrvikIOBrdInfo::IDC_RIGHT_UPPER}) {
      // With one text per supply, the upper edit must share both the top and bottom edge of the
      // range edit, so its height is checked as well as its position.
      QCOMPARE(madi.findControl(id)->geometry().top(), range.top());
      QCOMPARE(madi.findControl(id)->geometry().bottom(), range.bottom());
    }
    // Hidden controls stay hidden when the kind changes.
    madi.SetBoardType(28);
    // The picture follows the new type, but the lower edits remain hidden, unlike on the fresh
    // page given type 28 further down. A page that has shown one kind of board therefore does not
    // regain the full layout by a second SetBoardType.
    QCOMPARE(madi.GetPictureId(), 921);
    QVERIFY(!Shown(madi, CDlgOrvikIOBrdInfo::IDC_LEFT_LOWER));

    // An embedder: picture 935, no supply boxes, "+28V".
    CDlgOrvikIOBrdInfo embedder;
    embedder.SetBoardType(59);
    QCOMPARE(embedder.GetPictureId(), 935);
    for (int id :
         {CDlgOrvikIOBrdInfo::IDC_LEFT_SUPPLY, CDlgOrvikIOBrdInfo::IDC_RIGHT_SUPPLY, CDlgOrvikIOBrdInfo::IDC_LEFT_UPPER,
          CDlgOrvikIOBrdInfo::IDC_LEFT_LOWER, CDlgOrvikIOBrdInfo::IDC_RIGHT_UPPER, CDlgOrvikIOBrdInfo::IDC_RIGHT_LOWER})
      QVERIFY(!Shown(embedder, id));
    QCOMPARE(embedder.findControl<QLabel>(CDlgOrvikIOBrdInfo::IDC_24V_LABEL)->text(), QStringLiteral("+28V"));

    // Any other board: picture 921, everything shown.
    CDlgOrvikIOBrdInfo aes;
    aes.SetBoardType(28);
    QCOMPARE(aes.GetPictureId(), 921);
    QVERIFY(Shown(aes, CDlgOrvikIOBrdInfo::IDC_LEFT_LOWER) && Shown(aes, CDlgOrvikIOBrdInfo::IDC_RIGHT_SUPPLY));
    QCOMPARE(aes.findControl<QLabel>(CDlgOrvikIOBrdInfo::IDC_24V_LABEL)->text(), QStringLiteral("+24V"));
  }

  void boardInformationSetters() {
    CDlgOrvikIOBrdInfo dlg;
    dlg.SetBoardType(28);
    dlg.UpdateBoardData(QStringLiteral("AES Input"), QStringLiteral("1 - 16"));
    dlg.UpdateBoardInfoData(QStringLiteral("SN7"), QStringLiteral("PAL"), QStringLiteral("2"), QStringLiteral("1.2.3"),
                            95);
    // The edits' ids do not follow the argument order: "Low" lands in 1925, "High" in 1922 and
    // "Error" in 1923. The three "Good" texts cannot be told apart, so swapping two of those would
    // go unnoticed here.
    dlg.UpdatePowerRailData(QStringLiteral("Low"), QStringLiteral("Good"), QStringLiteral("Good"),
                            QStringLiteral("High"), QStringLiteral("Good"), QStringLiteral("Error"));
    dlg.UpdateFanCtrlData(QStringLiteral("+24V=Active"), QStringLiteral("Fan=Error"), QStringLiteral("+24V=N/A"),
                          QStringLiteral("Fan=N/A"));
    QCOMPARE(dlg.findControl<QGroupBox>(CDlgOrvikIOBrdInfo::IDC_TYPE_GROUP)->title(), QStringLiteral("AES Input"));
    const struct {
      int id;
      const char* text;
    } rows[] = {{1980, "1 - 16"}, {1772, "SN7"},         {1776, "PAL"},       {1778, "2"},        {2035, "1.2.3"},
                {1925, "Low"},    {1926, "Good"},        {1924, "Good"},      {1922, "High"},     {1921, "Good"},
                {1923, "Error"},  {1979, "+24V=Active"}, {1978, "Fan=Error"}, {1982, "+24V=N/A"}, {1983, "Fan=N/A"}};
    for (const auto& r : rows) QCOMPARE(Text(dlg, r.id), QString::fromLatin1(r.text));
    // 95 puts the gauge at the top of its range.
    QCOMPARE(dlg.GetGauge()->GetValue(), 80.0f);
    // Looking up the gauge by id must give the very object GetGauge() returns, not a placeholder
    // beside it.
    QCOMPARE(vkui::FindControl(&dlg, CDlgOrvikIOBrdInfo::IDC_GAUGE), static_cast<QWidget*>(dlg.GetGauge()));
    QVERIFY(dlg.IsNeedShowPowerCtrl() && dlg.IsNeedShowFanCtrl());
    dlg.show();
    vktest::SaveShot(&dlg, QStringLiteral("orvik_ioboard_info_aes"));
  }

  // The decided rule: installed when either flag is set; the power text
  // follows the first flag, the fan text the second.
  void supplyTextRule_data() {
    QTest::addColumn<bool>("first");
    QTest::addColumn<bool>("second");
    QTest::addColumn<QString>("power");
    QTest::addColumn<QString>("fan");
    QTest::addColumn<bool>("installed");
    // With both flags clear the supply counts as absent, so the texts are "N/A" rather than
    // "Error". "Error" needs the other flag to be set.
    QTest::newRow("both clear") << false << false << "N/A"
                                << "N/A" << false;
    QTest::newRow("power only") << true << false << "Active"
                                << "Error" << true;
    QTest::newRow("fan only") << false << true << "Error"
                              << "Active" << true;
    QTest::newRow("both set") << true << true << "Active"
                              << "Active" << true;
  }
  // The three functions take the same pair of flags and must agree: in each row the texts are
  // "N/A" exactly when the supply is not installed.
  void supplyTextRule() {
    QFETCH(bool, first);
    QFETCH(bool, second);
    QFETCH(QString, power);
    QFETCH(QString, fan);
    QFETCH(bool, installed);
    QCOMPARE(CDlgOrvikIOBrdInfo::GetPowerText(first, second), power);
    QCOMPARE(CDlgOrvikIOBrdInfo::GetFanText(first, second), fan);
    QCOMPARE(CDlgOrvikIOBrdInfo::IsPowerInstalled(first, second), installed);
  }
};

}  // namespace test_orvik_board_pages

// The test class with its Q_OBJECT lives in this source file, so the generated .moc must be
// included here as well; without it the class's meta-object, through which QtTest finds the slots,
// would not be defined.
VK_QTEST_MAIN(test_orvik_board_pages::TestOrvikBoardPages)
#include "test_orvik_board_pages.moc"
