// The frame-level hosts against a scripted frame-controller pair on
// 127.0.0.1: what each command sends, byte for byte from the message
// tables; what each notification redraws; pages of a frame whose
// controllers are offline.
#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

#include "FrameHostSupport.h"
#include "TestPictures.h"
#include "vkdialog/IPAddressCtrl.h"
#include "vkdialog/ModalRecorder.h"
#include "vkdialog/ReportControl.h"
#include "vkdialog/SliderCtrlEx.h"
#include "vkshared/FcDialogMessages.h"
#include "vorlign/controls/FCFrameControlCtrl.h"
#include "vorlign/controls/FCFrameHDToSDConverterCtrl.h"
#include "vorlign/controls/FCFrameInfoCtrl.h"
#include "vorlign/controls/FCFrameOutputReclockCtrl.h"
#include "vorlign/controls/FCFrameSNMPConfigCtrl.h"
#include "vorlign/controls/FCFrameStatusCtrl.h"
#include "vorlign/controls/FCFrameSummaryCtrl.h"
#include "vorlign/controls/FCFrameSwitchCtrl.h"
#include "vorlign/controls/FCFrameTexts.h"
#include "vorlign/controls/FCSnmpBlock.h"
#include "vorlign/controls/FCVideoWord.h"
#include "tellan/ScratchRecord.h"
#include "QtTestMain.h"
#include "QtWait.h"

using fchost::HostFrame;
using fchost::PeerBytes;
using fchost::Put16;
using fchost::Put32;

namespace {

using fchost::Bound;

// "Present video data" of one 16-port card: ports first..last (from 0)
// carry the value in word 1 (reclock) or 2 (video word), the rest 0xFFFFFFFF.
PeerBytes VideoWrite(uint16_t card, int first, int last, int portWord, uint32_t value) {
  PeerBytes b(2060, 0);
  Put16(b, 0, card);
  Put16(b, 2, 2);
  Put16(b, 6, fchost::kPorts);
  Put32(b, 8, 1);
  for (int k = 0; k < fchost::kPorts; ++k) {
    const bool in = k >= first && k <= last;
    Put32(b, 12 + 8 * k, in && portWord == 1 ? value : 0xFFFFFFFF);
    Put32(b, 16 + 8 * k, in && portWord == 2 ? value : 0xFFFFFFFF);
  }
  return b;
}

PeerBytes ClearErrors(uint32_t kind, uint16_t first, uint16_t last) {
  PeerBytes b;
  Put32(b, 0, kind);
  Put16(b, 4, first);
  Put16(b, 6, last);
  return b;
}

// A block whose every byte differs from its neighbours, so a byte written
// where it should be kept shows.
P2FrameSnmpBlock DistinctBlock() {
  P2FrameSnmpBlock b{};
  for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(0x11 + i * 3);
  // The fields the page shows: communities, flags with traps on, 10.1.2.3.
  const char* texts[3] = {"pub", "priv", "trapc"};
  for (int f = 0; f < 3; ++f) {
    std::fill(b.begin() + 72 + 32 * f, b.begin() + 104 + 32 * f, 0);
    std::memcpy(b.data() + 72 + 32 * f, texts[f], std::strlen(texts[f]));
  }
  b[4] = 0x80 | 0x05;
  b[233] = 10, b[234] = 1, b[235] = 2, b[236] = 3;
  return b;
}

// "Take physical sync switch" (275): 0xFFFFFFFF, the count, then per entry
// the controller's strobe byte, the sync reference, output and input.
struct TakeEntry {
  uint8_t sync;
  uint16_t output, input;
};
PeerBytes TakeRequest(std::initializer_list<TakeEntry> entries) {
  PeerBytes b;
  Put32(b, 0, 0xFFFFFFFF);
  Put16(b, 4, static_cast<uint16_t>(entries.size()));
  size_t at = 6;
  for (const TakeEntry& e : entries) {
    b.resize(at + 2);
    b[at] = 0x07;  // the announced strobe's low byte
    b[at + 1] = e.sync;
    Put16(b, at + 2, e.output);
    Put16(b, at + 4, e.input);
    at += 6;
  }
  return b;
}

// A host that counts its 60-second refreshes.
class CountingSummary : public VkControl::CFCFrameSummaryCtrl {
 public:
  int refreshes = 0;
  void RefreshOnTimer() override {
    ++refreshes;
    CFCFrameSummaryCtrl::RefreshOnTimer();
  }
};

}  // namespace

class FrameHostsTest : public QObject {
  Q_OBJECT

 private slots:
  void modeChangesGoToTheControllerThatIsToBecomeActive() {
    HostFrame f;
    QVERIFY(f.Start());
    Bound<VkControl::CFCFrameControlCtrl> page(f.pair);
    QCOMPARE(page.Text(6042), QString("Active"));
    QCOMPARE(page.Text(6044), QString("Standby"));
    QCOMPARE(page.Text(6041), QString("10.0.0.21"));
    vkui::ModalRecorder boxes;
    // The redundant "Activce": asked, Yes, "Set ctl redundancy" (250) with
    // no payload to the redundant controller.
    boxes.AnswerBoxes({IDYES});
    page.Click(6047);
    f.redundant.AwaitFrames(250, 1);
    QVERIFY(HostFrame::Payloads(f.redundant, 250)[0].empty());
    // The primary "Activce" while the primary is active: nothing asked or sent.
    page.Click(6045);
    QCOMPARE(boxes.Boxes().size(), size_t(1));
    // Making the primary active goes to the primary.
    page.Send(vkmsg::WM_FCDLG_CHANGE_MODE, 0, 1);
    f.primary.AwaitFrames(250, 1);
    QVERIFY(HostFrame::Payloads(f.primary, 250)[0].empty());
    // The display waits for the controllers' report.
    QCOMPARE(page.Text(6044), QString("Standby"));
    // An offline target gets nothing.
    f.partner->SetActive(false);
    page.Send(vkmsg::WM_FCDLG_CHANGE_MODE, 0, 0);
    QVERIFY(HostFrame::NoneAfter(f.redundant, *f.partner, 250, 1));
    QCOMPARE(f.redundant.Count(250), size_t(1));
    vktest::SaveShot(&page.host, "fc_host_controls");
  }

  void takeOverSendsTheOppositeOfTheReportedMode() {
    HostFrame f;
    QVERIFY(f.Start());
    Bound<VkControl::CFCFrameControlCtrl> page(f.pair);
    const struct {
      uint32_t word;
      const char* text;
      PeerBytes sent;
    } cases[] = {{0x80000000, "Auto Change Over", {0, 0, 0, 0}}, {0, "Manual Change Over", {0x80, 0, 0, 0}}};
    size_t count = f.primary.Count(309);
    for (const auto& c : cases) {
      f.pair->SetChangeoverWord(c.word);
      page.Notify(0x1);
      QCOMPARE(page.Text(6225), QString(c.text));
      QCOMPARE(page.Send(vkmsg::WM_FCDLG_TAKE_OVER), platform::LRESULT(0));
      f.primary.AwaitFrames(309, ++count);
      QCOMPARE(HostFrame::Payloads(f.primary, 309).back(), c.sent);
    }
  }

  void summaryCommandsClearErrorsAndChooseThePort() {
    HostFrame f;
    QVERIFY(f.Start());
    Bound<VkControl::CFCFrameSummaryCtrl> page(f.pair);
    QCOMPARE(page.host.GetReport(0)->GetRowCount(), 2);
    QCOMPARE(page.host.GetReport(1)->GetRowCount(), 3);
    QCOMPARE(page.host.GetReport(2)->GetRowCount(), 2);
    QCOMPARE(page.host.GetReport(3)->GetRowCount(), 1);
    const std::pair<uint32_t, uint32_t> rows[] = {{vkmsg::WM_FCDLG_SUMMARY_INPUT, 1},
                                                  {vkmsg::WM_FCDLG_SUMMARY_OUTPUT, 2},
                                                  {vkmsg::WM_FCDLG_SUMMARY_MATRIX, 3},
                                                  {vkmsg::WM_FCDLG_SUMMARY_POWER, 5}};
    size_t count = 0;
    for (const auto& [msg, kind] : rows) {
      QCOMPARE(page.Send(msg, 2), platform::LRESULT(0));
      f.primary.AwaitFrames(288, ++count);
      QCOMPARE(HostFrame::Payloads(f.primary, 288).back(), ClearErrors(kind, 2, 2));
    }
    // "Clear All Error": kinds 1, 2, 3, 5 with 0 and 0, then every card is asked.
    const size_t boardRequests = f.primary.Count(P2Msg::RequestBoardData);
    page.host.FireCommand(6171);
    f.primary.AwaitFrames(288, count + 4);
    const auto clears = HostFrame::Payloads(f.primary, 288);
    QCOMPARE(std::vector<PeerBytes>(clears.end() - 4, clears.end()),
             (std::vector<PeerBytes>{ClearErrors(1, 0, 0), ClearErrors(2, 0, 0), ClearErrors(3, 0, 0),
                                     ClearErrors(5, 0, 0)}));
    f.primary.AwaitFrames(P2Msg::RequestBoardData, boardRequests + 8);
    // The ports.
    page.host.FireCommand(6169);
    page.host.FireCommand(6170);
    f.primary.AwaitFrames(289, 2);
    QCOMPARE(HostFrame::Payloads(f.primary, 289), (std::vector<PeerBytes>{{0, 0, 0, 1}, {0, 0, 0, 2}}));
  }

  void clearAllWithoutAnActiveControllerStillRefreshes() {
    HostFrame f;
    QVERIFY(f.Start());
    CountingSummary page;
    page.SetDevice(f.pair);
    page.InitControl();
    f.member->SetActive(false);
    f.partner->SetActive(false);
    QVERIFY(!f.pair->GetActiveFrameController());
    page.FireCommand(6171);
    QCOMPARE(page.refreshes, 1);
    f.member->SetActive(true);
    QVERIFY(HostFrame::NoneAfter(f.primary, *f.member, 288, 0));
  }

  void converterSendsOneWritePerCardOfTheRange() {
    HostFrame f;
    QVERIFY(f.Start());
    Bound<VkControl::CFCFrameHDToSDConverterCtrl> page(f.pair);
    vkui::ModalRecorder boxes;
    // 4:3 with every option.
    for (int id : {6216, 6217, 6218}) page.Click(id);
    page.SetText(6212, "10");
    page.SetText(6213, "20");
    page.Click(6219);
    QVERIFY2(boxes.Boxes().empty(), boxes.Boxes().empty() ? "" : qPrintable(boxes.Boxes()[0].text));
    f.primary.AwaitFrames(P2Msg::PresentVideoData, 2);
    const uint32_t all = 0x40000000 | 0x20000000 | 0x10000000 | 0x08000000;
    QCOMPARE(VkControl::FcOutputVideoWord(true, true, true, true), all);
    QCOMPARE(HostFrame::Payloads(f.primary, P2Msg::PresentVideoData),
             (std::vector<PeerBytes>{VideoWrite(1, 9, 15, 2, all), VideoWrite(2, 0, 3, 2, all)}));
    // 16:9 with none; start equal to end sets one port.
    page.Click(6215);
    for (int id : {6216, 6217, 6218}) page.Click(id);
    page.SetText(6212, "33");
    page.SetText(6213, "33");
    page.Click(6219);
    f.primary.AwaitFrames(P2Msg::PresentVideoData, 3);
    QCOMPARE(HostFrame::Payloads(f.primary, P2Msg::PresentVideoData).back(), VideoWrite(3, 0, 0, 2, 0x80000000));
    // The page accepts outputs up to the pair's output count.
    QCOMPARE(page.host.GetLastOutput(), f.pair->GetOutputCount());
  }

  void reclockSendsTheCodeOfTheTickedRate() {
    HostFrame f;
    QVERIFY(f.Start());
    Bound<VkControl::CFCFrameOutputReclockCtrl> page(f.pair);
    const std::pair<int, uint32_t> codes[] = {{6203, 4}, {6204, 6},  {6205, 7}, {6206, 8},
                                              {6207, 9}, {6208, 10}, {6209, 2}, {6210, 3}};
    size_t count = 0;
    for (const auto& [radio, code] : codes) {
      page.Click(radio);
      page.Send(vkmsg::WM_FCDLG_EXECUTE, 17, 18);
      f.primary.AwaitFrames(P2Msg::PresentVideoData, ++count);
      QCOMPARE(HostFrame::Payloads(f.primary, P2Msg::PresentVideoData).back(), VideoWrite(2, 0, 1, 1, code));
    }
  }

  void snmpApplyWritesTheFieldsAndKeepsTheRest() {
    HostFrame f;
    QVERIFY(f.Start());
    const P2FrameSnmpBlock received = DistinctBlock();
    f.pair->SetSNMPConfig(received);
    Bound<VkControl::CFCFrameSNMPConfigCtrl> page(f.pair);
    QCOMPARE(page.Text(6235), QString("pub"));
    QCOMPARE(page.Text(6236), QString("priv"));
    QCOMPARE(page.Text(6237), QString("trapc"));
    QVERIFY(page.host.findControl<QRadioButton>(6238)->isChecked());
    QVERIFY(page.host.findControl<QRadioButton>(6241)->isChecked());
    QCOMPARE(page.host.GetAddressControl()->AddressText(), QString("10.1.2.3"));

    const std::string forty = "abcdefghijklmnopqrstuvwxyz0123456789ABCD";
    page.host.m_strReadCommunity = QString::fromStdString(forty);
    page.host.m_strWriteCommunity = "w";
    page.host.m_strTrapCommunity = "t";
    page.host.m_bTrapEnabled = false;
    page.host.m_bAuthTrapEnabled = true;
    page.host.m_dwTrapTargetIP = 0xC0A80114;
    page.Send(vkmsg::WM_FCDLG_SNMP_APPLY);
    f.primary.AwaitFrames(120, 1);
    const PeerBytes sent = HostFrame::Payloads(f.primary, 120)[0];
    QCOMPARE(sent.size(), size_t(266));
    // Expected: the received block with the Part's fields written over it.
    PeerBytes expected(received.begin(), received.end());
    std::fill(expected.begin() + 72, expected.begin() + 168, 0);
    std::memcpy(expected.data() + 72, forty.data(), 31);
    expected[104] = 'w';
    expected[136] = 't';
    expected[4] = 0x40 | 0x05;  // bit 31 clear, bit 30 set, the rest as received
    expected[232] = 0;
    expected[233] = 192, expected[234] = 168, expected[235] = 1, expected[236] = 20;
    QCOMPARE(sent, expected);
    QCOMPARE(sent[72 + 31], uint8_t(0));
    QCOMPARE(page.host.m_strReadCommunity, QString::fromStdString(forty.substr(0, 31)));
  }

  void snmpApplySendsOverLongCommunitiesCut() {
    HostFrame f;
    QVERIFY(f.Start());
    const P2FrameSnmpBlock received = DistinctBlock();
    f.pair->SetSNMPConfig(received);
    Bound<VkControl::CFCFrameSNMPConfigCtrl> page(f.pair);
    // n letters from `first` on, round the alphabet: the three fields start
    // apart, so a field written into another shows.
    const auto letters = [](size_t n, char first) {
      std::string text;
      const char base = first >= 'a' ? 'a' : 'A';
      for (size_t i = 0; i < n; ++i) text += static_cast<char>(base + (first - base + i) % 26);
      return text;
    };
    const QString told =
        "More than 16 characters in Read String, Write String, Trap String. The text is sent as shown; a text "
        "longer than 31 characters is sent cut to its first 31.";
    const struct {
      size_t length;
      size_t sent;  // characters in each 32-byte field, then NUL
      bool told;
    } rows[] = {{16, 16, false}, {17, 17, true}, {31, 31, true}, {40, 31, true}};
    size_t count = 0;
    for (const auto& row : rows) {
      const std::string read = letters(row.length, 'a'), write = letters(row.length, 'A'),
                        trap = letters(row.length, 'k');
      // What a controller or Reset may put there: the edits take it whole.
      page.host.InitStringsData(QString::fromStdString(read), QString::fromStdString(write),
                                QString::fromStdString(trap));
      QCOMPARE(page.Text(6235).size(), qsizetype(row.length));
      vkui::ModalRecorder boxes;
      boxes.AnswerBoxes({IDYES, IDOK});
      page.Click(6243);
      f.primary.AwaitFrames(120, ++count);
      QCOMPARE(boxes.Boxes().size(), size_t(row.told ? 2 : 1));
      if (row.told) {
        QCOMPARE(boxes.Boxes()[1].text, told);
        QCOMPARE(boxes.Boxes()[1].type, unsigned(MB_OK | MB_ICONINFORMATION));
      }
      // The received block with the three 32-byte fields at 72, 104 and 136
      // written over it, the rest as the page shows it.
      PeerBytes expected(received.begin(), received.end());
      std::fill(expected.begin() + 72, expected.begin() + 168, 0);
      std::memcpy(expected.data() + 72, read.data(), row.sent);
      std::memcpy(expected.data() + 104, write.data(), row.sent);
      std::memcpy(expected.data() + 136, trap.data(), row.sent);
      expected[232] = 0;
      QCOMPARE(HostFrame::Payloads(f.primary, 120).back(), expected);
      // The page shows what was sent.
      QCOMPARE(page.Text(6235), QString::fromStdString(read.substr(0, row.sent)));
      QCOMPARE(page.Text(6236), QString::fromStdString(write.substr(0, row.sent)));
      QCOMPARE(page.Text(6237), QString::fromStdString(trap.substr(0, row.sent)));
    }
  }

  void snmpResetCancelAndNoBlockSendNothing() {
    HostFrame f;
    QVERIFY(f.Start());
    {
      // No block reported yet: the page stays empty and Apply sends nothing.
      Bound<VkControl::CFCFrameSNMPConfigCtrl> page(f.pair);
      QVERIFY(!f.pair->HasSNMPConfig());
      QCOMPARE(page.Text(6235), QString());
      page.host.m_strReadCommunity = "r";
      page.Send(vkmsg::WM_FCDLG_SNMP_APPLY);
      QVERIFY(HostFrame::NoneAfter(f.primary, *f.member, 120, 0));
    }
    f.pair->SetSNMPConfig(DistinctBlock());
    Bound<VkControl::CFCFrameSNMPConfigCtrl> page(f.pair);
    page.Send(vkmsg::WM_FCDLG_SNMP_RESET);
    QCOMPARE(page.Text(6235), QString("public"));
    QCOMPARE(page.Text(6236), QString("private"));
    QCOMPARE(page.Text(6237), QString("public"));
    QVERIFY(page.host.m_bChanged);
    page.Send(vkmsg::WM_FCDLG_SNMP_CANCEL);
    QCOMPARE(page.Text(6235), QString("pub"));
    QCOMPARE(page.Text(6236), QString("priv"));
    QVERIFY(!page.host.m_bChanged);
    QVERIFY(HostFrame::NoneAfter(f.primary, *f.member, 120, 0));
    // The settings report redraws the page.
    page.SetText(6237, "x");
    page.Notify(0x1111111A);
    QCOMPARE(page.Text(6237), QString("trapc"));
  }

  void notificationsRedrawWhatEachHostTableSays() {
    HostFrame f;
    QVERIFY(f.Start());
    Bound<VkControl::CFCFrameInfoCtrl> info(f.pair);
    Bound<VkControl::CFCFrameStatusCtrl> status(f.pair);
    Bound<VkControl::CFCFrameControlCtrl> control(f.pair);
    Bound<VkControl::CFCFrameSummaryCtrl> summary(f.pair);
    QCOMPARE(info.Text(6005), QString("FC-P"));
    QCOMPARE(info.Text(6017), QString::fromStdString(f.member->GetSync1StatusText()));
    // Each row: the code, then whether the sync texts, the identity texts,
    // the thresholds, the take-over text and the mode texts are redrawn.
    const struct {
      uint32_t code;
      bool sync, identity, thresholds, takeOver, modes;
    } cases[] = {
        {0x800, true, false, false, false, false},      {0x1000, true, false, false, false, false},
        {0x11111112, true, false, false, false, false}, {0x11111113, true, true, true, true, true},
        {0x11111115, true, true, true, true, true},     {0x20000000, true, true, true, true, true},
        {0x80000, false, false, false, false, false},   {0x1, false, false, false, true, false},
        {0x4000000, false, false, false, false, false}, {0x1111111A, false, false, false, false, false},
    };
    for (const auto& c : cases) {
      for (int id : {6017, 6005}) info.SetText(id, "x");
      status.SetText(6075, "x");
      control.SetText(6225, "x");
      control.SetText(6042, "x");
      info.Notify(c.code);
      status.Notify(c.code);
      control.Notify(c.code);
      const QString tag = QString::number(c.code, 16);
      QVERIFY2((info.Text(6017) != "x") == c.sync, qPrintable(tag));
      QVERIFY2((info.Text(6005) != "x") == c.identity, qPrintable(tag));
      QVERIFY2((status.Text(6075) != "x") == c.thresholds, qPrintable(tag));
      QVERIFY2((control.Text(6225) != "x") == c.takeOver, qPrintable(tag));
      QVERIFY2((control.Text(6042) != "x") == c.modes, qPrintable(tag));
    }
    // Status: the fans by the fan map (0x80000 refreshes the rows).
    vkreport::ReportControl* fans = status.host.GetFanReport();
    QCOMPARE(fans->GetRowCount(), 2);
    // Summary: a card notification refreshes that card's row only.
    f.pair->GetOutputCard(2)->SetActive(false);
    summary.Notify(0x11111112, 2, 2);
    QCOMPARE(summary.host.GetReport(1)->GetRowRecord(1)->GetItem(1)->GetCaption(nullptr), QString("No"));
    QCOMPARE(summary.host.GetReport(1)->GetRowRecord(0)->GetItem(1)->GetCaption(nullptr), QString("Yes"));
    f.pair->GetInputCard(1)->SetActive(false);
    summary.Notify(0x11111112, 4, 1);  // no such section
    summary.Notify(0x800, 1, 1);       // not the host's code
    QCOMPARE(summary.host.GetReport(0)->GetRowRecord(0)->GetItem(1)->GetCaption(nullptr), QString("Yes"));
    summary.Notify(0x100000, 1, 1);
    QCOMPARE(summary.host.GetReport(0)->GetRowRecord(0)->GetItem(1)->GetCaption(nullptr), QString("No"));
    vktest::SaveShot(&info.host, "fc_host_info");
    vktest::SaveShot(&status.host, "fc_host_status");
    vktest::SaveShot(&summary.host, "fc_host_summary");
  }

  void foundControllersShowNoTemperatureTheyDoNotReport() {
    HostFrame f;
    QVERIFY(f.Start());
    Bound<VkControl::CFCFrameStatusCtrl> status(f.pair);
    // The controllers' records carry no temperature: empty gauges, not 0.
    for (CSliderCtrlEx* gauge : {status.host.GetPrimaryGauge(), status.host.GetRedundantGauge()}) {
      QVERIFY(!gauge->isHidden());
      QVERIFY(!gauge->HasValue());
    }
    QVERIFY(!status.Shown(6057) && !status.Shown(6058));
    QVERIFY(!VkControl::FrameControllerTemperature(*f.member));
    vktest::SaveShot(&status.host, "fc_host_status_no_reading");
  }

  void bothControllersOfflineShowBothZonesNotFound() {
    HostFrame f;
    f.member->SetActive(false);
    Bound<VkControl::CFCFrameInfoCtrl> info(f.pair);
    Bound<VkControl::CFCFrameStatusCtrl> status(f.pair);
    QVERIFY(info.Shown(6057) && info.Shown(6058));
    QVERIFY(!info.Shown(6005) && !info.Shown(6013));
    QVERIFY(status.Shown(6057) && status.Shown(6058));
    QVERIFY(status.host.GetPrimaryGauge()->isHidden() && status.host.GetRedundantGauge()->isHidden());
  }

  void anotherDeviceKindBindsNothing() {
    HostFrame f;
    Bound<VkControl::CFCFrameInfoCtrl> info(f.frame);  // the frame, not the pair
    QVERIFY(!info.host.GetDevice());
    QVERIFY(!info.Shown(6057));
    info.Notify(0x11111113);
    info.host.RefreshOnTimer();
    QCOMPARE(info.Send(vkmsg::WM_FCDLG_CHANGE_MODE, 0, 1), platform::LRESULT(0));
  }

  void thresholdTexts() {
    QCOMPARE(QString::fromStdString(VkControl::TemperatureThresholdText(0x5000)), QString::fromUtf8("80 ˚C"));
    QCOMPARE(QString::fromStdString(VkControl::TemperatureThresholdText(0xFB80)), QString::fromUtf8("-4 ˚C"));
    QCOMPARE(VkControl::VoltageThresholdText(36000), std::string("3.60 V"));
    QCOMPARE(VkControl::PowerThresholdText(0), std::string("<-40 dBm"));
    QCOMPARE(VkControl::PowerThresholdText(10000), std::string("0.00 dBm"));
    QCOMPARE(VkControl::PowerThresholdText(1000), std::string("-10.00 dBm"));
  }

  void crosspointTakesSendOneRequestEach() {
    HostFrame f;
    QVERIFY(f.Start());
    VK_TRY_VERIFY(f.pair->GetSwitchMap().size() == 4);
    const FCSwitchMap map = f.pair->GetSwitchMap();
    Bound<VkControl::CFCFrameSwitchCtrl> page(f.pair);
    vkreport::ReportControl* report = page.host.GetReport();
    auto row = [&](int i) { return dynamic_cast<VkControl::CScratchRecord*>(report->GetRecord(i)); };
    auto status = [&](int i) { return row(i)->GetStatusText(); };
    // One row per frame output, the map's input as the status; inputs 1..4.
    QCOMPARE(report->GetRecordCount(), 48);
    QCOMPARE((QStringList{status(0), status(1), status(2), status(3), status(4)}),
             (QStringList{"3", "1", "4", "2", "0"}));
    QCOMPARE(page.Text(6174), QString("4"));
    QCOMPARE(page.Text(6175), QString("48"));
    QCOMPARE(row(0)->GetItem(2)->GetCaption(nullptr), QString());
    row(0)->GetItem(2)->OnEditChanged("9");
    QCOMPARE(row(0)->GetScratch(), uint16_t(4));

    vkui::ModalRecorder boxes;
    // All Call of input 3 over outputs 1..4.
    page.SetText(6176, "3");
    page.SetText(6177, "4");
    page.Click(6181);
    // Diagonal from input 2 to outputs 47, 48, 1 on sync 2 (inputs wrap at 4).
    page.SetText(6176, "2");
    page.SetText(6178, "47");
    page.SetText(6177, "4");
    page.host.findControl<QCheckBox>(6186)->setChecked(true);
    page.Click(6184);
    // Take All and Take Selected of the scratch rows.
    row(0)->SetScratch(2);
    row(2)->SetScratch(4);
    row(2)->SetSync2(true);
    report->SelectRecord(row(2));
    page.Click(6196);
    page.Click(6195);
    // Nothing in the scratchpad: count 0, still sent.
    page.Click(6194);
    page.Click(6196);
    QVERIFY(boxes.Boxes().empty());
    f.primary.AwaitFrames(275, 5);
    QCOMPARE(HostFrame::Payloads(f.primary, 275),
             (std::vector<PeerBytes>{TakeRequest({{1, 1, 3}, {1, 2, 3}, {1, 3, 3}, {1, 4, 3}}),
                                     TakeRequest({{2, 47, 2}, {2, 48, 3}, {2, 1, 4}, {2, 2, 1}}),
                                     TakeRequest({{1, 1, 2}, {2, 3, 4}}), TakeRequest({{2, 3, 4}}), TakeRequest({})}));
    QCOMPARE(HostFrame::Payloads(f.primary, 275).back(), (PeerBytes{0xFF, 0xFF, 0xFF, 0xFF, 0, 0}));
    // The standby controller gets nothing; the map waits for the controller.
    QCOMPARE(f.redundant.Count(275), size_t(0));
    QCOMPARE(f.pair->GetSwitchMap(), map);
    QCOMPARE(status(0), QString("3"));

    // "Get Status": the strobe, the output count and 1.
    const size_t asked = f.primary.Count(226);
    page.host.FireCommand(6192);
    f.primary.AwaitFrames(226, asked + 1);
    QCOMPARE(HostFrame::Payloads(f.primary, 226).back(), (PeerBytes{0x07, 0x00, 0x30, 0x00, 0x01}));
  }

  void crosspointNotificationsRedrawTheStatus() {
    HostFrame f;
    QVERIFY(f.Start());
    VK_TRY_VERIFY(f.pair->GetSwitchMap().size() == 4);
    Bound<VkControl::CFCFrameSwitchCtrl> page(f.pair);
    vkreport::ReportControl* report = page.host.GetReport();
    auto status = [&](int i) {
      return dynamic_cast<VkControl::CScratchRecord*>(report->GetRecord(i))->GetStatusText();
    };
    // One crosspoint: output and input as notified, 0xFFFF is "-".
    page.Notify(0x4000000, 2, 0xFFFF);
    page.Notify(0x4000000, 48, 4);
    page.Notify(0x4000000, 49, 4);
    QCOMPARE(status(1), QString("-"));
    QCOMPARE(status(47), QString("4"));
    // The map refreshed: every row from the map again.
    page.Notify(0x11111116);
    QCOMPARE(status(1), QString("1"));
    QCOMPARE(status(47), QString("0"));
    vktest::SaveShot(&page.host, "fc_host_crosspoints");
    // Other codes leave the rows alone.
    page.Notify(0x4000000, 2, 0xFFFF);
    page.Notify(0x80, 2, 7);
    QCOMPARE(status(1), QString("-"));
  }

  void crosspointTakesNeedAnActiveController() {
    HostFrame f;
    QVERIFY(f.Start());
    Bound<VkControl::CFCFrameSwitchCtrl> page(f.pair);
    page.host.EnableControl(false);
    QVERIFY(!page.host.findControl(6196)->isEnabled());
    page.host.EnableControl(true);
    f.member->SetActive(false);
    f.partner->SetActive(false);
    QVERIFY(!f.pair->GetActiveFrameController());
    page.Click(6196);
    page.host.FireCommand(6192);
    const size_t asked = f.primary.Count(226);
    f.member->SetActive(true);
    QVERIFY(HostFrame::NoneAfter(f.primary, *f.member, 275, 0));
    QCOMPARE(f.primary.Count(226), asked);
    QCOMPARE(f.redundant.Count(275), size_t(0));
    // Without a device nothing happens at all.
    VkControl::CFCFrameSwitchCtrl unbound;
    unbound.InitControl();
    QCOMPARE(unbound.GetReport()->GetRecordCount(), 0);
    platform::SendMessage(unbound.GetSafeHwnd(), vkmsg::WM_FCDLG_TAKE_ALL, 0, 0);
  }
};

VK_QTEST_MAIN(FrameHostsTest)
#include "test_frame_hosts.moc"
