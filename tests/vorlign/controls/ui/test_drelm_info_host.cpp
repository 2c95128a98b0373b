// The panel network's Information page against a scripted panel network on
// 127.0.0.1: the page fills from its replies; Enter in a user field sends
// "Set user info" with the texts at the record's offsets and the read-back
// shows them in the same fields; over-long texts are cut on a character
// boundary; a slider move sends "Set button led levels" with both words;
// notifications outside the page's codes change nothing; the tick fetches
// again.
#include <QSlider>
#include <QtTest>

#include "DrelmHostSupport.h"
#include "TestPictures.h"
#include "platform/Ansi.h"
#include "QtTestMain.h"

namespace test_drelm_info_host {

using namespace drelmhost;

class DrelmInfoHostTest : public QObject {
  Q_OBJECT

 private slots:
  void thePageFillsFromTheUnitsReplies() {
    Unit unit;
    auto drelm = unit.Connect();
    QVERIFY(drelm);
    QVERIFY(drelm->FetchPanelNetworkData());
    Page page;
    page.SetDevice(drelm);
    page.InitControl();
    QCOMPARE(page.Text(1000), QString("258"));
    QCOMPARE(page.Text(1003), QString("CP1601"));
    QCOMPARE(page.Text(1004), QString("DRELM-9"));
    QCOMPARE(page.Text(1005), QString("00-1A-2B-3C-4D-5E"));
    QCOMPARE(page.Text(1006), QString("1.2"));
    QCOMPARE(page.Text(1007), QString("2.3"));
    QCOMPARE(page.Text(1017), QString("2.4"));
    QCOMPARE(page.Text(1001), QString("SC North"));
    QCOMPARE(page.Text(1019), QString("10.1.2.3"));
    QCOMPARE(page.Text(1002), QString("Connected"));
    QCOMPARE(page.Text(1009), QString("Desk"));
    QCOMPARE(page.Text(1011), QString("St 4"));
    QCOMPARE(page.Text(1010), QString("Room 2"));
    QCOMPARE(page.Text(1012), QString("Anna"));
    QCOMPARE(page.findControl<QSlider>(1013)->value(), 2048);
    QCOMPARE(page.findControl<QSlider>(1015)->value(), 100);
    QCOMPARE(page.Text(1014), QString("50"));
    QCOMPARE(page.Text(1016), QString("2"));
    page.resize(page.width() + 100, page.height() + 60);
    page.show();
    vktest::SaveShot(&page, "drelm_info_host");
    drelm->DeleteProtocol();
  }

  void enterInRoomSendsTheTextsAtTheirOffsetsAndTheReadBackKeepsThem() {
    Unit unit;
    auto drelm = unit.Connect();
    QVERIFY(drelm && drelm->FetchPanelNetworkData());
    Page page;
    page.SetDevice(drelm);
    page.InitControl();
    page.TypeAndEnter(1010, "Control room");
    unit.Peer().AwaitFrames(P2Msg::SetUserInfo, 1);
    const PeerBytes sent = unit.Payloads(P2Msg::SetUserInfo)[0];
    QCOMPARE(sent.size(), size_t(256));
    QCOMPARE(Field(sent, 0), std::string("Desk"));
    QCOMPARE(Field(sent, 64), std::string("St 4"));
    QCOMPARE(Field(sent, 128), std::string("Control room"));
    QCOMPARE(Field(sent, 192), std::string("Anna"));
    for (size_t at : {63, 127, 191, 255}) QCOMPARE(sent[at], uint8_t(0));
    // Read back from the unit: every text in its own field.
    QVERIFY(drelm->FetchPanelNetworkData());
    page.Notify(DRELM_REFRESH_USER_INFO);
    QCOMPARE(page.Text(1010), QString("Control room"));
    QCOMPARE(page.Text(1011), QString("St 4"));
    QCOMPARE(page.Text(1009), QString("Desk"));
    QCOMPARE(page.Text(1012), QString("Anna"));
    drelm->DeleteProtocol();
  }

  void overLongTextsAreCutOnACharacterBoundary() {
    // 70 bytes: the first 62 go, then the NUL.
    CVkDrelm::UserInfoRecord r = Page::BuildUserInfo(QString(70, 'L'), "", "", QString(62, 'U'));
    QCOMPARE(std::string(reinterpret_cast<const char*>(r.data()), 64), std::string(62, 'L') + std::string(2, '\0'));
    QCOMPARE(std::string(reinterpret_cast<const char*>(r.data() + 192), 64),
             std::string(62, 'U') + std::string(2, '\0'));
    QCOMPARE(r[64], uint8_t(0));
    // A two-byte character that would end at byte 63 stays out whole.
    QVERIFY(platform::ansi::SetCodePage("GBK"));
    r = Page::BuildUserInfo(QString(61, 'a') + QString::fromUtf8("\xE4\xB8\xAD\xE4\xB8\xAD"), "", "", "");
    QVERIFY(platform::ansi::SetCodePage("WINDOWS-1252"));
    QCOMPARE(std::string(reinterpret_cast<const char*>(r.data()), 64), std::string(61, 'a') + std::string(3, '\0'));
    // Through the page: a 70-character Location reaches the unit as 62 bytes.
    Unit unit;
    auto drelm = unit.Connect();
    QVERIFY(drelm && drelm->FetchPanelNetworkData());
    Page page;
    page.SetDevice(drelm);
    page.InitControl();
    page.TypeAndEnter(1009, QString(70, 'x'));
    unit.Peer().AwaitFrames(P2Msg::SetUserInfo, 1);
    QCOMPARE(Field(unit.Payloads(P2Msg::SetUserInfo)[0], 0), std::string(62, 'x'));
    drelm->DeleteProtocol();
  }

  void aSliderMoveSendsBothLevels() {
    Unit unit;
    auto drelm = unit.Connect();
    QVERIFY(drelm && drelm->FetchPanelNetworkData());
    Page page;
    page.SetDevice(drelm);
    page.InitControl();
    page.findControl<QSlider>(1013)->setValue(3000);
    unit.Peer().AwaitFrames(P2Msg::SetButtonLedLevels, 1);
    QCOMPARE(unit.Payloads(P2Msg::SetButtonLedLevels)[0], (PeerBytes{0x0B, 0xB8, 0x00, 0x64}));
    // The device keeps what it sent, in the record's byte order.
    const uint32_t kept = drelm->GetLedLevels();
    QCOMPARE(std::memcmp(&kept, "\x0B\xB8\x00\x64", 4), 0);
    drelm->DeleteProtocol();
  }

  void onlyThePagesNotificationsRebuildIt() {
    Unit unit;
    auto drelm = unit.Connect();
    QVERIFY(drelm && drelm->FetchPanelNetworkData());
    Page page;
    page.SetDevice(drelm);
    page.InitControl();
    unit.Peer().AwaitFrames(P2Msg::RequestAlias, 1);
    // The device's user information changes; other codes leave the page.
    CVkDrelm::UserInfoRecord changed{};
    std::memcpy(changed.data() + 128, "Hall", 4);
    drelm->SetUserInfo(changed);
    for (uint32_t code : {0x1111111Bu, 0x11111120u, 32u}) {
      page.Notify(code);
      QCOMPARE(page.Text(1010), QString("Room 2"));
    }
    page.Notify(DRELM_REFRESH_USER_INFO);
    QCOMPARE(page.Text(1010), QString("Hall"));
    QCOMPARE(page.Text(1009), QString());
    // The 60-second tick restarts the fetch of an online panel network.
    const size_t asked = unit.Peer().Count(P2Msg::RequestSubInfo);
    drelm->SetActive(true);
    page.RefreshOnTimer();
    unit.Peer().AwaitFrames(P2Msg::RequestSubInfo, asked + 1);
    drelm->DeleteProtocol();
  }

  void withoutAPanelNetworkNothingHappens() {
    Page page;
    page.SetDevice(std::make_shared<CVkDrelm>());
    QVERIFY(page.GetDevice());
    page.SetDevice(CVkDevicePtr());
    QVERIFY(!page.GetDevice());
    page.InitControl();
    page.RefreshOnTimer();
    page.TypeAndEnter(1012, "x");
    QCOMPARE(page.Text(1000), QString());
    QCOMPARE(page.Text(1002), QString());
  }
};

}  // namespace test_drelm_info_host

VK_QTEST_MAIN(test_drelm_info_host::DrelmInfoHostTest)
#include "test_drelm_info_host.moc"
