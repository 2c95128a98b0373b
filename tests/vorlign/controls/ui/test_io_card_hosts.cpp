// The input and output card hosts against a scripted frame on 127.0.0.1
// with a normal and a fiber input card and a fiber output card: the first
// fill of every page, a card switched off, what each notification redraws,
// the power command's request byte for byte, and the ignore set of the SFP
// pages kept in the card and through Devices.xml.
#include <QAbstractButton>
#include <QImage>
#include <QLineEdit>
#include <QtTest>

#include "../../../tellan/TellanTestSupport.h"
#include "IOCardHostSupport.h"
#include "TestPictures.h"
#include "TestSupport.h"
#include "vkdialog/ReportControl.h"
#include "vkdialog/SliderCtrlEx.h"
#include "vkshared/FcDialogMessages.h"
#include "vorlign/controls/FCInputInfoCtrl.h"
#include "vorlign/controls/FCInputStatusCtrl.h"
#include "vorlign/controls/FCInputStatusSFPCtrl.h"
#include "vorlign/controls/FCOutputInfoCtrl.h"
#include "vorlign/controls/FCOutputStatusCtrl.h"
#include "vorlign/controls/FCOutputStatusSFPCtrl.h"
#include "vorlign/registry/VkDBDeviceLoader.h"
#include "QtTestMain.h"

using fchost::HostFrame;
using fchost::PeerBytes;
using iohost::IOFrame;

namespace io_card_hosts {

template <class Host>
using IOBound = fchost::Bound<Host>;

class InputSfpPage : public VkControl::CFCInputStatusSFPCtrl {
 public:
  using CFCInputStatusSFPCtrl::IsIgnoreAlarm;
  using CFCInputStatusSFPCtrl::SetIgnoreAlarm;
};

using tellantest::Row;
bool IOChecked(vkreport::ReportControl* report, int row, int column) {
  return report->GetRowRecord(row)->GetItem(column)->IsChecked();
}
std::optional<COLORREF> IOBack(vkreport::ReportControl* report, int row, int column) {
  return report->GetRowRecord(row)->GetItem(column)->GetMetrics().backColor;
}

// "Set power management" (330): {u16 board, u32 kind, u16 on}.
PeerBytes IOPowerManagement(uint16_t board, uint32_t kind, uint16_t on) {
  PeerBytes b;
  fchost::Put16(b, 0, board);
  fchost::Put32(b, 2, kind);
  fchost::Put16(b, 6, on);
  return b;
}

constexpr COLORREF kIOWhite = 0xFFFFFF, kIORed = 0x0000FF, kIOYellow = 0x00FFFF;
const QString kIODegrees = QString(QChar(0x02DA)) + "C";

}  // namespace io_card_hosts

using namespace io_card_hosts;

class IOCardHostsTest : public QObject {
  Q_OBJECT

 private slots:
  void informationPages() {
    IOFrame f;
    QVERIFY(f.Start());
    IOBound<VkControl::CFCInputInfoCtrl> in(f.pair->GetInputCard(2));
    IOBound<VkControl::CFCOutputInfoCtrl> out(f.pair->GetOutputCard(3));
    QCOMPARE(in.Text(6128), QString("3G Fiber"));
    QCOMPARE(in.Text(6129), QString("A"));
    QCOMPARE(in.Text(6130), QString("17 - 32"));
    QCOMPARE(in.Text(6131), QString::fromStdString(f.pair->GetInputCard(2)->GetRevisionText()));
    QCOMPARE(out.Text(6139), QString("3G Fiber"));
    QCOMPARE(out.Text(6141), QString("33 - 48"));
    in.SetText(6128, "x");
    in.Notify(0x40000, 1, 2);
    QCOMPARE(in.Text(6128), QString("x"));
    in.Notify(0x11111112, 1, 2);
    QCOMPARE(in.Text(6128), QString("3G Fiber"));
    vktest::SaveShot(&in.host, "fc_host_input_info");
  }

  void inputStatusFirstFillNormalAndFiber() {
    IOFrame f;
    QVERIFY(f.Start());
    // The normal card: no SFP columns, signals from its signal word.
    IOBound<VkControl::CFCInputStatusCtrl> normal(f.pair->GetInputCard(1));
    vkreport::ReportControl* report = normal.host.GetReport();
    QCOMPARE(report->GetColumnCount(), 3);
    QCOMPARE(report->GetRowCount(), 16);
    QCOMPARE(Row(report, 3).mid(0, 2), QStringList({"4", "4"}));
    QCOMPARE(normal.host.findControl<QAbstractButton>(6247)->text(), QString("Turn OFF"));

    IOBound<VkControl::CFCInputStatusCtrl> fiber(f.pair->GetInputCard(2));
    report = fiber.host.GetReport();
    QCOMPARE(report->GetColumnCount(), 5);
    QCOMPARE(report->GetRowCount(), 16);
    QCOMPARE(fiber.Text(6128), QString("3G Fiber"));
    QCOMPARE(fiber.Text(6129), QString("A"));
    QCOMPARE(fiber.host.GetGauge()->GetValue(), 45.0f);
    QCOMPARE(fiber.host.GetCardNumber(), uint16_t(2));
    QCOMPARE(fiber.Text(6157), QString("0"));
    // Board input, frame input, signal, SFP power and module, per port.
    const struct {
      int port;
      bool signal;
      const char* power;
      COLORREF colour;
      const char* sfp;
    } rows[] = {
        {0, true, "-3.01 dBm", kIOYellow, "1 L"}, {1, false, "<-40 dBm", kIORed, "1 R"},
        {2, true, "", kIOWhite, "2 L"},           {4, true, "-", kIOWhite, "N/A"},
        {6, true, "Electr", kIOWhite, "4 L"},     {9, true, "-0.97 dBm", kIOWhite, "5 R"},
        {10, true, "-", kIOWhite, "6 L"},         {12, true, "-", kIOWhite, "N/A"},
    };
    for (const auto& r : rows) {
      const QStringList texts = Row(report, r.port);
      QCOMPARE(texts[0], QString::number(r.port + 1));
      QCOMPARE(texts[1], QString::number(17 + r.port));
      QCOMPARE(IOChecked(report, r.port, 2), r.signal);
      QCOMPARE(texts[3], QString(r.power));
      QCOMPARE(texts[4], QString(r.sfp));
      QCOMPARE(IOBack(report, r.port, 3), std::optional<COLORREF>(r.colour));
    }
    fiber.host.show();
    vktest::SaveShot(&fiber.host, "fc_host_input_status_fiber");
  }

  void aSwitchedOffInputCard() {
    IOFrame f;
    QVERIFY(f.Start());
    IOBound<VkControl::CFCInputStatusCtrl> page(f.pair->GetInputCard(2));
    IOBound<VkControl::CFCInputStatusSFPCtrl> sfp(f.pair->GetInputCard(2));
    page.host.show();
    f.pair->SetInputCardData(2, fctest::AsRecord(fctest::CardRecord(iohost::FiberInput(0x40000000 | 0x20))));
    page.Notify(0x11111112, 1, 2);
    sfp.Notify(0x11111112, 1, 2);
    for (int id : {6132, 6133, 6134, 6135}) {
      QCOMPARE(page.Text(id), QString("Power Off"));
      QVERIFY(page.host.findControl(id)->grab().toImage().pixelColor(3, 3) != QColor(255, 0, 0));
    }
    QCOMPARE(page.host.findControl<QAbstractButton>(6247)->text(), QString("Turn ON"));
    vkreport::ReportControl* report = page.host.GetReport();
    for (int p = 0; p < 16; ++p) {
      QVERIFY(!IOChecked(report, p, 2));
      QCOMPARE(Row(report, p).mid(3), QStringList({"-", "N/A"}));
    }
    vkreport::ReportControl* modules = sfp.host.GetReport();
    for (int m = 0; m < 8; ++m) QCOMPARE(Row(modules, m).mid(1, 6), QStringList({"No", "-", "-", "-", "-", "-"}));
    vktest::SaveShot(&page.host, "fc_host_input_status_off");
  }

  // The frame controller reports a new signal word for a normal input card:
  // the rows of the ports whose signal it changes are redrawn at once, and
  // only those (port 3's change, never reported, stays unseen).
  void aSignalChangeRedrawsTheRowsOfItsPorts() {
    IOFrame f;
    QVERIFY(f.Start());
    auto card = f.pair->GetInputCard(1);
    IOBound<VkControl::CFCInputStatusCtrl> page(card);
    vkreport::ReportControl* report = page.host.GetReport();
    for (int p = 0; p < 16; ++p) QVERIFY(!IOChecked(report, p, 2));
    card->SetPortSignal(1, 0x0008);
    f.mainFrame.PumpAll();
    f.mainFrame.Clear();
    // {type: board << 16 | class, value, bits}, as the controller sends them.
    auto note = [](uint32_t type, uint32_t value) {
      PeerBytes p;
      fchost::Put32(p, 0, type);
      fchost::Put32(p, 4, value);
      fchost::Put32(p, 8, 0x80);
      return vktest::PeerFrame(P2Msg::StatChangeNotify, p);
    };
    f.primary.Push(note(0x10001, 0x0029));  // ports 0, 3 and 5 on
    f.primary.Push(note(0x20001, 0x0001));  // the other card: its refresh comes after
    auto other = f.pair->GetInputCard(2);
    QVERIFY(f.mainFrame.WaitUntil([&] {
      for (const auto& p : f.mainFrame.Posted_())
        if (p.msg == vkmsg::UM_P2_REFRESH && p.device == other) return true;
      return false;
    }));
    std::vector<int32_t> ports;
    for (const auto& p : f.mainFrame.Posted_()) {
      if (p.msg != vkmsg::UM_P2_REFRESH || p.device != card) continue;
      ports.push_back(p.port);
      page.Notify(p.code, p.value, p.flags, p.port);
    }
    QCOMPARE(ports, (std::vector<int32_t>{0, 5}));
    for (int p = 0; p < 16; ++p) QCOMPARE(IOChecked(report, p, 2), p == 0 || p == 5);
  }

  void inputNotificationsAndThePowerCommand() {
    IOFrame f;
    QVERIFY(f.Start());
    auto card = f.pair->GetInputCard(2);
    IOBound<VkControl::CFCInputStatusCtrl> page(card);
    vkreport::ReportControl* report = page.host.GetReport();
    QVERIFY(!IOChecked(report, 1, 2));
    // 0x80 redraws the signal of the port it names from the card.
    card->SetPortSignal(1, 0x0000);
    card->SetPortSignal(3, 0x0200);
    page.Notify(0x80, 1, 0x0200, 1);
    QVERIFY(IOChecked(report, 1, 2));
    QVERIFY(IOChecked(report, 3, 2));  // not redrawn yet
    page.Notify(0x40000, 1, 2);
    QVERIFY(!IOChecked(report, 3, 2));
    // Codes the page does not act on change nothing.
    page.SetText(6157, "x");
    for (uint32_t code : {0x2u, 0x400u, 0x100000u, 0x4000000u}) page.Notify(code, 1, 2);
    QCOMPARE(page.Text(6157), QString("x"));
    page.Notify(0x40000, 1, 2);
    QCOMPARE(page.Text(6157), QString("0"));
    // The power command: kind 1 and the bound card's number.
    size_t count = f.primary.Count(330);
    page.Send(vkmsg::WM_FCDLG_CARD_POWER, 0, 0);
    f.primary.AwaitFrames(330, ++count);
    QCOMPARE(HostFrame::Payloads(f.primary, 330).back(), IOPowerManagement(2, 1, 0));
    page.Send(vkmsg::WM_FCDLG_CARD_POWER, 0, 1);
    f.primary.AwaitFrames(330, ++count);
    QCOMPARE(HostFrame::Payloads(f.primary, 330).back(), IOPowerManagement(2, 1, 1));
    // The tick asks for the card's data.
    const size_t asked = f.primary.Count(276);
    page.host.RefreshOnTimer();
    f.primary.AwaitFrames(276, asked + 1);
  }

  void outputStatusRowsCrosspointsAndPower() {
    IOFrame f;
    QVERIFY(f.Start());
    auto card = f.pair->GetOutputCard(3);
    IOBound<VkControl::CFCOutputStatusCtrl> page(card);
    vkreport::ReportControl* report = page.host.GetReport();
    QCOMPARE(report->GetRowCount(), 16);
    QCOMPARE(report->GetColumnCount(), 11);
    QVERIFY(report->GetColumn(4)->IsVisible());  // no converter flag: picture columns shown
    QCOMPARE(page.Text(6139), QString("3G Fiber"));
    QCOMPARE(page.Text(6146), QString("Alarm"));
    QCOMPARE(page.host.GetGauge()->GetValue(), 38.0f);
    const QStringList first = Row(report, 0);
    QCOMPARE(first.mid(0, 2), QStringList({"1", "33"}));
    QCOMPARE(first[9], QString("0.00 dBm"));
    QCOMPARE(first[10], QString("1 L"));
    QCOMPARE(IOBack(report, 0, 9), std::optional<COLORREF>(kIORed));  // above -1 dBm
    QCOMPARE(Row(report, 1)[9], QString("-5.23 dBm"));
    QCOMPARE(IOBack(report, 1, 9), std::optional<COLORREF>(kIOYellow));
    QCOMPARE(Row(report, 2).mid(9), QStringList({"-", "2 L"}));  // reads 0 degrees
    QCOMPARE(Row(report, 6).mid(9), QStringList({"-", "N/A"}));
    // Frame output 40 on the card from output 33: row 8's frame input.
    page.Notify(0x4000000, 40, 7);
    QCOMPARE(Row(report, 7)[3], QString("7"));
    page.Notify(0x4000000, 40, 0xFFFF);
    QCOMPARE(Row(report, 7)[3], QString("-"));
    // Outputs beyond the card match no row.
    const QStringList before[2] = {Row(report, 0), Row(report, 15)};
    page.Notify(0x4000000, 20, 5);
    page.Notify(0x4000000, 32, 5);
    page.Notify(0x4000000, 49, 5);
    QCOMPARE(Row(report, 0), before[0]);
    QCOMPARE(Row(report, 15), before[1]);
    // 0x400 redraws the rows from the card.
    report->GetRowRecord(4)->GetItem(2)->SetCaption("x");
    page.Notify(0x400, 2, 3);
    QCOMPARE(Row(report, 4)[2], QString::fromStdString(card->GetPortStatusText(4)));
    page.host.show();
    vktest::SaveShot(&page.host, "fc_host_output_status_fiber");
    size_t count = f.primary.Count(330);
    page.Send(vkmsg::WM_FCDLG_CARD_POWER, 0, 0);
    f.primary.AwaitFrames(330, ++count);
    QCOMPARE(HostFrame::Payloads(f.primary, 330).back(), IOPowerManagement(3, 2, 0));
  }

  void sfpPagesFirstFillAndRefresh() {
    IOFrame f;
    QVERIFY(f.Start());
    IOBound<VkControl::CFCInputStatusSFPCtrl> in(f.pair->GetInputCard(2));
    const VkControl::FcSfpThresholds& t = in.host.GetThresholds();
    QCOMPARE(t.temperatureHigh, uint16_t(0x2300));
    QCOMPARE(t.powerLow, uint16_t(1000));
    QCOMPARE(t.powerHigh, uint16_t(15000));
    vkreport::ReportControl* report = in.host.GetReport();
    QCOMPARE(report->GetRowCount(), 8);
    QCOMPARE(Row(report, 0), QStringList({"1", "Yes", "Ostrel Optics", "OS-3G-LR10", "40 " + kIODegrees, "3.30 V",
                                          "-3.01 dBm", "", "Y", "<-40 dBm", "", "N"}));
    QCOMPARE(tellantest::AlarmedCells(report, 0), std::vector<int>({4}));  // above 35 C
    QCOMPARE(IOBack(report, 0, 6), std::optional<COLORREF>(kIOYellow));
    // The vendor without the rx flag marks the part number; low voltage;
    // power above the limit; Fiber "false": no power text.
    QCOMPARE(Row(report, 1).mid(1, 7),
             QStringList({"Yes", "Parlin Photonics", "PP-12G-TX", "30 " + kIODegrees, "3.10 V", "", ""}));
    QCOMPARE(tellantest::AlarmedCells(report, 1), std::vector<int>({3, 5, 6, 9}));
    QCOMPARE(Row(report, 2).mid(1, 2), QStringList({"No", "-"}));  // no module
    QCOMPARE(Row(report, 3)[6], QString("Electr"));
    // Unknown vendor: "N/A" at first, never a power alarm.
    QCOMPARE(Row(report, 4).mid(2, 2), QStringList({"N/A", "N/A"}));
    // 0 degrees: not installed on the first fill.
    QCOMPARE(Row(report, 5)[1], QString("No"));
    in.host.show();
    vktest::SaveShot(&in.host, "fc_host_input_sfp");
    // A refresh: the unknown checksum is named, the module at 0 degrees is
    // installed (with no readings); nothing else handled.
    in.Notify(0x40000, 1, 2);
    QCOMPARE(Row(report, 4)[3], QString("N/A"));
    in.Notify(0x11111112, 1, 2);
    QCOMPARE(Row(report, 4).mid(2, 2), QStringList({"N/A", "No Match, CRC: 0x1234"}));
    QCOMPARE(Row(report, 5).mid(1, 5), QStringList({"Yes", "Ostrel Optics", "OS-3G-LR10", "", ""}));
    QCOMPARE(Row(report, 0)[0], QString("1"));

    IOBound<VkControl::CFCOutputStatusSFPCtrl> out(f.pair->GetOutputCard(3));
    QCOMPARE(out.host.GetThresholds().powerHigh, uint16_t(20000));
    report = out.host.GetReport();
    QCOMPARE(Row(report, 0), QStringList({"1", "Yes", "Ostrel Optics", "OS-3G-TX", "36 " + kIODegrees, "3.30 V",
                                          "0.00 dBm", "", "-5.23 dBm", ""}));
    // A transmitter (its vendor without the rx flag) is right on an output
    // card: only the temperature above 35 C is marked.
    QCOMPARE(tellantest::AlarmedCells(report, 0), std::vector<int>({4}));
    QCOMPARE(IOBack(report, 0, 8), std::optional<COLORREF>(kIOYellow));
    // The output page never shows a module at 0 degrees as installed.
    QCOMPARE(Row(report, 1)[1], QString("No"));
    out.Notify(0x11111112, 2, 3);
    QCOMPARE(Row(report, 1)[1], QString("No"));
    QCOMPARE(Row(report, 2)[3], QString("No Match, CRC: 0x1234"));
    out.host.show();
    vktest::SaveShot(&out.host, "fc_host_output_sfp");
  }

  void pagesWithoutAFiberParserAControllerOrACard() {
    IOFrame f;
    QVERIFY(f.Start());
    // A normal card has no SFP rows.
    IOBound<VkControl::CFCInputStatusSFPCtrl> normal(f.pair->GetInputCard(1));
    QCOMPARE(normal.host.GetReport()->GetRowCount(), 0);
    normal.Notify(0x11111112, 1, 1);
    QCOMPARE(normal.host.GetReport()->GetRowCount(), 0);
    // A fiber card outside a frame has no active controller: nothing, not
    // even the thresholds.
    auto loose = std::make_shared<CVkFrameControllerInput>();
    loose->SetBoardData(fctest::AsRecord(fctest::CardRecord(iohost::FiberInput())));
    IOBound<VkControl::CFCInputStatusSFPCtrl> alone(loose);
    QCOMPARE(alone.host.GetReport()->GetRowCount(), 0);
    QCOMPARE(alone.host.GetThresholds().temperatureHigh, uint16_t(0));
    // Without a card every page stays empty.
    IOBound<VkControl::CFCOutputStatusCtrl> none(nullptr);
    none.Notify(0x11111112, 2, 1);
    none.Notify(0x4000000, 40, 1);
    none.host.RefreshOnTimer();
    QVERIFY(none.host.GetReport() == nullptr);
    QCOMPARE(none.Text(6139), QString());
  }

  void ignoreSetsLiveInTheCardAndTheDeviceDatabase() {
    vktest::TempDir dir;
    IOFrame f;
    QVERIFY(f.Start());
    auto card = f.pair->GetInputCard(2);
    IOBound<InputSfpPage> page(card);
    page.host.SetIgnoreAlarm(3, true);
    QVERIFY(card->IsIgnorePower(3) && page.host.IsIgnoreAlarm(3));
    page.host.SetIgnoreAlarm(3, false);
    QVERIFY(!card->IsIgnorePower(3) && !page.host.IsIgnoreAlarm(3));
    QCOMPARE(card->GetIgnorePowerCount(), 0);
    page.host.SetIgnoreAlarm(9, true);
    // Nothing is sent for it.
    QVERIFY(HostFrame::NoneAfter(f.primary, *f.member, 330, f.primary.Count(330)));
    // The page shows the card's set.
    page.Notify(0x11111112, 1, 2);
    QVERIFY(IOChecked(page.host.GetReport(), 4, 10));
    // Kept through Devices.xml.
    CVkDBDeviceLoader loader;
    const std::string saved = loader.SaveDevicesToString({f.frame});
    const auto path = dir.Path() / "Devices.xml";
    std::ofstream(path) << saved;
    CVkDeviceList devices;
    QVERIFY(CVkDBDeviceLoader().LoadDevices(path, devices));
    QCOMPARE(devices.size(), size_t(1));
    auto frame = std::dynamic_pointer_cast<CVkMatrixFrame>(devices[0]);
    QVERIFY(frame);
    auto reloaded = frame->GetInputCard(2);
    QVERIFY(reloaded && reloaded != card);
    QVERIFY(reloaded->IsIgnorePower(9) && !reloaded->IsIgnorePower(3));
  }
};

VK_QTEST_MAIN(IOCardHostsTest)
#include "test_io_card_hosts.moc"
