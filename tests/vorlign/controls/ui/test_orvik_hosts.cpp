// The audio frame's Pelto and controller hosts against two scripted Zarn
// controllers on 127.0.0.1: the pages filled from the scanned records, what
// the ticks and buttons send (byte for byte from the message tables), and the
// port configuration's rebuild rules.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include "OrvikHostSupport.h"
#include "QtTestMain.h"
#include "TestPictures.h"
#include "TestSupport.h"
#include "vkdialog/ModalRecorder.h"
#include "vkdialog/MyCug.h"
#include "vorlign/controls/OrvikPeltoInfoCtrl.h"
#include "vorlign/controls/OrvikPeltoPortCfgCtrl.h"
#include "vorlign/controls/OrvikPeltoStatusCtrl.h"
#include "vorlign/controls/OrvikZarnInfoCtrl.h"
#include "vorlign/controls/OrvikZarnStatusCtrl.h"
#include "vorlign/controls/VkP2ControlHosts.h"

namespace test_orvik_hosts {

using vktest::PeerBytes;

using orvikhost::HostAudioFrame;

using orvikhost::BoundHost;

using namespace VkControl;

// Binds the audio frame's page hosts to device pairs and compares what their controls show with
// the scanned records. Except for the registration check, the tests build their own
// HostAudioFrame, so a controller set inactive or a replaced record does not carry over to the
// next test. Data reaches a page in two steps: the test changes the device object, then calls
// Notify with the code the page reacts to. Traffic the other way is checked by counting the
// scripted peer's frames before a tick or click, waiting for the count to grow, and comparing the
// payload.
QString EditText(const QWidget& page, int id) {
  auto* edit = vkui::FindControl(&page, id);
  auto* line = qobject_cast<QLineEdit*>(edit);
  return line ? line->text() : QString();
}
// Asks isHidden rather than isVisible: most checks run before the page itself is shown, when
// isVisible would be false for its children whatever their own state. The id must exist on the
// page, as the result of FindControl is dereferenced directly.
bool Shown(const QWidget& page, int id) { return !vkui::FindControl(&page, id)->isHidden(); }

// Republishes two inherited members through using declarations, so that a test can build the
// outgoing record itself and look at the configuration the page holds for comparison.
class PortCfgHost : public COrvikPeltoPortCfgCtrl {
 public:
  using COrvikPeltoPortCfgCtrl::CollectPortConfigureData;
  using COrvikPeltoPortCfgCtrl::m_StoredConfig;
  // Ports count from 0 here and take two grid rows each, so port 2 is edited at row 4. The option
  // is an index into the drop list of column 0.
  void Choose(int port, int option) { GetGrid()->ChooseDropListItem(0, 2L * port, option); }
  // Fires the command by its id, without going through the button widget.
  void Click(int id) { FireCommand(id); }
};

p2_present_orvik_matrix_configuration AsConfig(const PeerBytes& bytes) {
  return vktest::AsRecord<p2_present_orvik_matrix_configuration>(bytes);
}

class TestOrvikHosts : public QObject {
  Q_OBJECT

 private slots:
  void registeredHosts() {
    const auto hosts = ProgramHostTypes();
    // Checks only that the codes have an entry, not which host is behind them.
    for (uint32_t code : {61u, 62u, 63u, 64u, 66u}) QVERIFY(hosts.count(code));
  }

  void peltoInformation() {
    HostAudioFrame f;
    QVERIFY(f.Start());
    // The page is bound after Start, so it opens on records the scan has already delivered.
    BoundHost<COrvikPeltoInfoCtrl> page(f.frame.peltoPair);
    const auto& p = CDlgOrvikPeltoInfo::kPrimary;
    QCOMPARE(page.host.findControl<QGroupBox>(p.typeGroup)->title(),
             QStringLiteral("Primary ") + QString::fromStdString(f.frame.pelto->GetBoardTypeName()));
    QCOMPARE(EditText(page.host, 2008), QStringLiteral("1 - 512"));
    QCOMPARE(EditText(page.host, 2009), QStringLiteral("OK"));
    // The unit uses U+02DA (ring above), not the degree sign U+00B0; the two look alike but would
    // not compare equal.
    QCOMPARE(EditText(page.host, 2010), QStringLiteral("35 \u02DAC"));
    QCOMPARE(EditText(page.host, 2036), QString::fromStdString("0.0.0"));  // FPGA revisions of the own record
    QCOMPARE(EditText(page.host, 2000), QStringLiteral("+24V = OK"));
    QCOMPARE(EditText(page.host, 2001), QStringLiteral("FAN = OK"));
    QVERIFY(Shown(page.host, 1999) && Shown(page.host, 2002));
    QVERIFY(Shown(page.host, p.standardPicture) && !Shown(page.host, p.enhancedPicture));
    QVERIFY(Shown(page.host, 1697));
    // The redundant Pelto is inactive: its not-found text.
    QVERIFY(Shown(page.host, CDlgOrvikPeltoInfo::kRedundant.notFound));
    QVERIFY(!Shown(page.host, CDlgOrvikPeltoInfo::kRedundant.typeGroup));
    // An inactive redundant controller below the primary.
    f.frame.standby.zarn->SetActive(false);
    // The notification follows SetActive because it is what makes the open page read the changed
    // state.
    page.Notify(0x11111113);
    // Control 2007 now takes the place of 2002, which was visible while the redundant controller
    // was active.
    QVERIFY(Shown(page.host, 2007));
    QVERIFY(!Shown(page.host, 2002));
    // Resizing to the current size looks idle, but it marks the size as explicitly set, so show()
    // keeps it instead of adjusting the page to its size hint before the picture is taken.
    page.host.resize(page.host.size());
    page.host.show();
    vktest::SaveShot(&page.host, QStringLiteral("orvik_host_pelto_info"));

    // The tick: the active Zarn asks for board 1.
    const size_t before = f.ActivePeer().Count(P2Msg::RequestBoardData);
    page.host.RefreshOnTimer();
    f.ActivePeer().AwaitFrames(P2Msg::RequestBoardData, before + 1);
    // The second payload byte is the board number, 1. Taking the last frame works only while the
    // tick sends nothing after this request; the status page's tick does, so its test searches by
    // type.
    QCOMPARE(f.ActivePeer().Frames().back().payload, (PeerBytes{0, 1, 0, 0, 0, 0, 0, 0}));
  }

  void peltoStatus() {
    HostAudioFrame f;
    QVERIFY(f.Start());
    BoundHost<COrvikPeltoStatusCtrl> page(f.frame.peltoPair);
    MyCug* temperature = page.host.GetGrid(true, CDlgOrvikPeltoStatus::kTemperature);
    // Cells are addressed as column, then row: this is column 0, and the state below is column 1
    // of the same row.
    QCOMPARE(temperature->QuickGetText(0, 0), QStringLiteral("35 \u02DAC"));
    QCOMPARE(temperature->QuickGetText(1, 0), QStringLiteral("Good"));
    MyCug* links = page.host.GetGrid(true, CDlgOrvikPeltoStatus::kLinks);
    QCOMPARE(links->QuickGetText(0, 0), QStringLiteral("Up"));
    QCOMPARE(links->QuickGetText(1, 0), QStringLiteral("0.00 dBm"));
    QCOMPARE(links->QuickGetText(4, 0), QStringLiteral("1310 nm"));
    // Boards 2 and 3 of the scan: connected to the primary module.
    MyCug* ports = page.host.GetGrid(true, CDlgOrvikPeltoStatus::kPortConnections);
    QCOMPARE(ports->QuickGetText(0, 0), QStringLiteral("Primary"));
    // Column 2 lies beyond the two scanned boards, so it has no connection to name.
    QCOMPARE(ports->QuickGetText(2, 0), QString());
    QVERIFY(!Shown(page.host, CDlgOrvikPeltoStatus::IDC_PRI_NOT_FOUND));
    QVERIFY(Shown(page.host, CDlgOrvikPeltoStatus::IDC_RED_NOT_FOUND));
    page.host.resize(page.host.size());
    page.host.show();
    vktest::SaveShot(&page.host, QStringLiteral("orvik_host_pelto_status"));

    // The tick: board 1, then the SFP status {1, 0}. Its answer is stored
    // (the empty block before it gives way) before the block is replaced below.
    f.frame.pelto->SetStatusBlock(p2_present_sfp_data{});
    // Both counts are taken before the tick; taken later, they could already include the requests
    // being waited for.
    const size_t boards = f.ActivePeer().Count(P2Msg::RequestBoardData);
    const size_t sfps = f.ActivePeer().Count(P2Msg::RequestSfpStat);
    page.host.RefreshOnTimer();
    f.ActivePeer().AwaitFrames(P2Msg::RequestSfpStat, sfps + 1);
    // The empty block left byte 3 at 0, so a non-zero value shows that the peer's answer has been
    // stored. Without this wait, a late answer could overwrite the block set further down.
    QVERIFY(vktest::Eventually([&] {
      p2_present_sfp_data stored{};
      f.frame.pelto->GetStatusBlock(&stored);
      return stored.bytes[3] != 0;
    }));
    // The board request goes out ahead of the SFP request, so once the latter has arrived this
    // count can be compared exactly.
    QCOMPARE(f.ActivePeer().Count(P2Msg::RequestBoardData), boards + 1);
    const auto frames = f.ActivePeer().Frames();
    // Searches from the newest frame backwards, so an SFP request from the initial scan is not
    // mistaken for the one the tick sent.
    auto last =
        std::find_if(frames.rbegin(), frames.rend(), [](const auto& fr) { return fr.type == P2Msg::RequestSfpStat; });
    QCOMPARE(last->payload, (PeerBytes{0, 1, 0, 0, 0, 0}));

    // A new SFP block refreshes the links only.
    p2_present_sfp_data sfp{};
    // Only byte 3 is set and the rest stays zero; with this block the cell that read "0.00 dBm"
    // turns to "N/A".
    sfp.bytes[3] = 1;
    f.frame.pelto->SetStatusBlock(sfp);
    page.Notify(0x11111117);
    QCOMPARE(links->QuickGetText(1, 0), QStringLiteral("N/A"));
    QCOMPARE(temperature->QuickGetText(0, 0), QStringLiteral("35 \u02DAC"));
  }

  void portConfiguration() {
    HostAudioFrame f;
    QVERIFY(f.Start());
    // Declared before the page, so it is destroyed after it and covers message boxes for the
    // page's whole life.
    vkui::ModalRecorder boxes;
    PortCfgHost* host = nullptr;
    BoundHost<PortCfgHost> page(f.frame.peltoPair);
    host = &page.host;
    QCOMPARE(host->GetPortCount(), f.frame.pelto->GetPortCount());
    QVERIFY(host->GetHeader().text().startsWith(
        QStringLiteral("Configuring %1 [").arg(QString::fromStdString(f.frame.peltoPair->GetIPAddress()))));
    QCOMPARE(host->GetConfiguredOption(0), 1);  // AES input
    QCOMPARE(host->GetConfiguredOption(1), 2);  // AES output
    QVERIFY(!host->IsDataChanged());
    MyCug* grid = host->GetGrid();
    vkgrid::GridCell detected;
    grid->GetCellIndirect(CDlgOrvikPeltoPortCfg::kPrimaryCol, 0, &detected);
    QCOMPARE(detected.GetBackColor(), RGB(80, 255, 80));

    // "Send Port Config Data To Pelto": the active module's Zarn gets 281 with the grid's bytes.
    host->Choose(2, 1);
    QVERIFY(host->IsDataChanged());
    p2_present_orvik_matrix_configuration built{};
    // Collected before the click, so the expected bytes come from the grid as edited and not from
    // anything the send may change.
    host->CollectPortConfigureData(built);
    const size_t sent = f.ActivePeer().Count(P2Msg::PresentOrvikMatrixConfig);
    host->Click(CDlgOrvikPeltoPortCfg::IDC_SEND);
    f.ActivePeer().AwaitFrames(P2Msg::PresentOrvikMatrixConfig, sent + 1);
    const auto frames = f.ActivePeer().Frames();
    auto last = std::find_if(frames.rbegin(), frames.rend(),
                             [](const auto& fr) { return fr.type == P2Msg::PresentOrvikMatrixConfig; });
    // 362 bytes are 2 leading bytes plus 24 port records of 15 bytes, the stride the rebuild test
    // uses for its offsets.
    QCOMPARE(last->payload, PeerBytes(built.bytes, built.bytes + 362));
    // Sending also clears the pending edit.
    QVERIFY(!host->IsDataChanged());

    // "Refresh Port Config Data" and the tick ask for the configuration.
    const size_t asked = f.ActivePeer().Count(P2Msg::RequestOrvikMatrixConfig);
    host->Click(CDlgOrvikPeltoPortCfg::IDC_REFRESH);
    f.ActivePeer().AwaitFrames(P2Msg::RequestOrvikMatrixConfig, asked + 1);
    QVERIFY(f.ActivePeer().Frames().back().payload.empty());
    host->RefreshOnTimer();
    // The count runs on from before the click: the button accounts for the first request, the tick
    // for the second.
    f.ActivePeer().AwaitFrames(P2Msg::RequestOrvikMatrixConfig, asked + 2);
  }

  void portConfigurationRebuildRules() {
    HostAudioFrame f;
    QVERIFY(f.Start());
    vkui::ModalRecorder boxes;
    BoundHost<PortCfgHost> page(f.frame.peltoPair);
    PortCfgHost& host = page.host;
    PeerBytes config = orvikhost::PortConfiguration();

    // Only port ids and board types differ: no rebuild, no question.
    PeerBytes renamed = config;
    // Offsets are 2 + 15 x port index + field, so bytes 3 and 7 belong to the first port.
    renamed[2 + 1] = 9;
    renamed[2 + 5] = 30;
    host.Choose(2, 1);  // an edit pending
    f.frame.pelto->SetOrvikMatrixConfiguration(AsConfig(renamed));
    page.Notify(0x40000000);
    // The edit doubles as a probe: a rebuild would have reset this option or raised the question.
    QCOMPARE(host.GetConfiguredOption(2), 1);
    QCOMPARE(host.GetConfiguredOption(0), 1);
    QVERIFY(boxes.Boxes().empty());

    // A changed configuration with edits pending: No keeps the edits, the
    // stored configuration is replaced.
    PeerBytes moved = config;
    // Byte 26 is field 9 of the record at index 1, the second port. The edit made with Choose(2,
    // 1) counts from 0 and sits on the third port, so the two do not touch.
    moved[2 + 15 + 9] = 64;  // port 2's first output field
    // The answer is queued first because the question comes up inside Notify.
    boxes.AnswerBoxes({IDNO});
    f.frame.pelto->SetOrvikMatrixConfiguration(AsConfig(moved));
    page.Notify(0x40000000);
    QCOMPARE(boxes.Boxes().size(), size_t{1});
    QCOMPARE(boxes.Boxes()[0].text,
             QStringLiteral("Port configuration change detected, do you want to refresh the grid?"));
    QCOMPARE(boxes.Boxes()[0].type, MB_YESNO | MB_ICONWARNING);
    QCOMPARE(host.GetConfiguredOption(2), 1);
    QCOMPARE(PeerBytes(host.m_StoredConfig.bytes, host.m_StoredConfig.bytes + 362), moved);
    // The edit is still pending after No, which is why the next change asks again.
    QVERIFY(host.IsDataChanged());

    // Yes follows the module.
    PeerBytes again = moved;
    // Going from 64 to 0 differs from the configuration stored a moment ago, so it counts as a new
    // change.
    again[2 + 15 + 9] = 0;
    boxes.AnswerBoxes({IDYES});
    f.frame.pelto->SetOrvikMatrixConfiguration(AsConfig(again));
    page.Notify(0x40000000);
    // Yes discards the edit: option 1 chosen for port 2 falls back to the module's 0.
    QCOMPARE(host.GetConfiguredOption(2), 0);
    QVERIFY(!host.IsDataChanged());
    // Other notifications leave the page.
    page.Notify(0x11111112);
    // Still the two boxes answered above, one No and one Yes.
    QCOMPARE(boxes.Boxes().size(), size_t{2});
  }

  void zarnPages() {
    HostAudioFrame f;
    QVERIFY(f.Start());
    BoundHost<COrvikZarnInfoCtrl> info(f.frame.zarnPair);
    const auto& p = CDlgOrvikZarnInfo::kPrimary;
    QCOMPARE(EditText(info.host, p.edits[0]), QString::fromStdString(f.frame.active.zarn->GetEntityClassText()));
    // Rules out a match of two empty texts, since EditText also returns an empty string for a
    // missing control.
    QVERIFY(!EditText(info.host, p.edits[0]).isEmpty());
    QCOMPARE(EditText(info.host, p.edits[2]), QStringLiteral("10.1.1.10"));
    QCOMPARE(EditText(info.host, p.edits[4]), QStringLiteral("Active"));
    QCOMPARE(EditText(info.host, p.edits[5]), QStringLiteral("Good"));
    QVERIFY(!Shown(info.host, 1970));  // a plain Zarn: no redboot
    QCOMPARE(info.host.findControl<QLabel>(1745)->text(), QStringLiteral("CPLD"));
    QCOMPARE(EditText(info.host, CDlgOrvikZarnInfo::kRedundant.edits[2]), QStringLiteral("10.1.1.11"));
    f.frame.standby.zarn->SetActive(false);
    info.Notify(0x11111115);
    // The status page below is bound after the standby went inactive, so it has to show its own
    // not-found text on opening, without a notification.
    QVERIFY(Shown(info.host, CDlgOrvikZarnInfo::IDC_RED_NOT_FOUND));

    BoundHost<COrvikZarnStatusCtrl> status(f.frame.zarnPair);
    MyCug* power = status.host.GetGrid(CDlgOrvikZarnStatus::IDC_PRI_POWER);
    QCOMPARE(power->ColCount(), 2);
    QCOMPARE(power->QuickGetText(0, 0), QStringLiteral("Active"));
    QCOMPARE(power->QuickGetText(1, 0), QStringLiteral("Error"));
    QCOMPARE(status.host.GetGrid(CDlgOrvikZarnStatus::IDC_PRI_FAN)->ColCount(), 1);
    QVERIFY(Shown(status.host, CDlgOrvikZarnStatus::IDC_RED_NOT_FOUND));
    status.host.resize(status.host.size());
    status.host.show();
    vktest::SaveShot(&status.host, QStringLiteral("orvik_host_zarn_status"));
  }

  void saltor1500Pair() {
    // The constructor argument selects the other kind of pair; the checks below mirror those for
    // the plain one, with the pictures swapped and labels 1745 and 1970 changed.
    HostAudioFrame f(true);
    QVERIFY(f.Start());
    BoundHost<COrvikPeltoInfoCtrl> info(f.frame.peltoPair);
    const auto& p = CDlgOrvikPeltoInfo::kPrimary;
    QVERIFY(Shown(info.host, p.enhancedPicture));
    QVERIFY(!Shown(info.host, p.standardPicture));
    QVERIFY(!Shown(info.host, p.cpldEdit));
    QVERIFY(Shown(info.host, p.fpgaEdit));
    // The field is filled although it is hidden; EditText reads the text regardless of visibility.
    QCOMPARE(EditText(info.host, p.cpldEdit), QStringLiteral("0"));
    info.host.resize(info.host.size());
    info.host.show();
    vktest::SaveShot(&info.host, QStringLiteral("orvik_host_pelto_info_saltor"));

    BoundHost<COrvikZarnInfoCtrl> zarn(f.frame.zarnPair);
    QCOMPARE(zarn.host.findControl<QLabel>(1745)->text(), QStringLiteral("Factory APP"));
    QCOMPARE(zarn.host.findControl<QLabel>(1741)->text(), QStringLiteral("Bootstrap"));
    QVERIFY(Shown(zarn.host, 1970));

    BoundHost<COrvikPeltoStatusCtrl> status(f.frame.peltoPair);
    QCOMPARE(status.host.GetGrid(true, CDlgOrvikPeltoStatus::kLinks)->RowCount(), 4L);
    QCOMPARE(status.host.GetGrid(true, CDlgOrvikPeltoStatus::kPortConnections)->ColCount(), 24);
  }

  // The frame is not started, because pages bound to a device of the wrong kind, or to none, must
  // cope without records and send nothing.
  void otherDevicesBindNothing() {
    HostAudioFrame f;
    BoundHost<COrvikPeltoInfoCtrl> info(f.frame.zarnPair);  // not a Pelto pair
    QVERIFY(info.host.GetDevice() == nullptr);
    // Without a device even the not-found text stays hidden: that text is for a pair whose module
    // is absent.
    QVERIFY(!Shown(info.host, CDlgOrvikPeltoInfo::kPrimary.notFound));
    BoundHost<COrvikPeltoStatusCtrl> status(f.frame.matrix);
    QVERIFY(!status.host.IsInitialised());
    status.host.RefreshOnTimer();
    BoundHost<PortCfgHost> ports(nullptr);
    // With no device bound, the refresh command has to return without sending; the count at the
    // end checks this.
    ports.host.Click(CDlgOrvikPeltoPortCfg::IDC_REFRESH);
    BoundHost<COrvikZarnStatusCtrl> zarn(f.frame.peltoPair);
    QVERIFY(zarn.host.GetGrid(CDlgOrvikZarnStatus::IDC_PRI_POWER)->QuickGetText(0, 0).isEmpty());
    QCOMPARE(f.ActivePeer().Count(P2Msg::RequestOrvikMatrixConfig), size_t{0});
  }
};

}  // namespace test_orvik_hosts

// The .moc include has to follow the class, because a Q_OBJECT class defined in a .cpp file needs
// its generated code compiled into the same unit.
VK_QTEST_MAIN(test_orvik_hosts::TestOrvikHosts)
#include "test_orvik_hosts.moc"
