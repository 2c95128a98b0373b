// The matrix-card, power-supply and report hosts against a scripted frame
// with redundant matrices on 127.0.0.1: the requests each command sends,
// byte for byte from the message tables; the picture of each frame type;
// what each notification redraws; the card view a report row opens; each
// container's card report as the view places it; the page rebuilt after a
// power button once the button's handler is done.
#include <QAbstractButton>
#include <QLineEdit>
#include <QtTest>

#include "FrameHostSupport.h"
#include "TestPictures.h"
#include "vkdialog/ModalRecorder.h"
#include "vkdialog/ReportControl.h"
#include "vkshared/FcDialogMessages.h"
#include "vorlign/bdx/VkControlDefine.h"
#include "vorlign/controls/FCBoardReportCtrl.h"
#include "vorlign/controls/FCMatrixControlCtrl.h"
#include "vorlign/controls/FCMatrixInfoCtrl.h"
#include "vorlign/controls/FCMatrixStatusCtrl.h"
#include "vorlign/controls/FCPowerStatusCtrl.h"
#include "vorlign/controls/FCPowerSupplyReportCtrl.h"
#include "vorlign/controls/VkP2ControlFactory.h"
#include "vorlign/uiinterfaces/MainFrameOperations.h"
#include "QtTestMain.h"
#include "QtWait.h"

using fchost::HostFrame;
using fchost::PeerBytes;
using fchost::Put16;
using fchost::Put32;

namespace card_hosts {

template <class Host>
using BoundCard = fchost::Bound<Host>;

// The main frame's view operations, recorded.
class ViewOperations : public HeadlessMainFrameOperations {
 public:
  ViewOperations() { SetMainFrameOperations(this); }
  ~ViewOperations() override { SetMainFrameOperations(nullptr); }
  std::vector<CVkDevicePtr> loaded;
  std::vector<CVkDevicePtr> asked;
  std::vector<platform::HWND> rebuilt;
  bool LoadDevice(const CVkDevicePtr& device, bool activate, int menuIndex) override {
    if (activate && menuIndex == -1) loaded.push_back(device);
    return true;
  }
  platform::HWND GetDeviceChildFrame(const CVkDevicePtr& device) override {
    asked.push_back(device);
    return 77;
  }
  void RefreshMenuTree(platform::HWND frame) override { rebuilt.push_back(frame); }
};

// "Set subentity redundancy" (292): {u32 3, u16 board, u32 state}.
PeerBytes SubentityRedundancy(uint16_t board, uint32_t state) {
  PeerBytes b;
  Put32(b, 0, 3);
  Put16(b, 4, board);
  Put32(b, 6, state);
  return b;
}

// "Set power management" (330): {u16 board, u32 kind, u16 on}.
PeerBytes PowerManagement(uint16_t board, uint32_t kind, uint16_t on) {
  PeerBytes b;
  Put16(b, 0, board);
  Put32(b, 2, kind);
  Put16(b, 6, on);
  return b;
}

HostFrame* MatrixFrame(uint32_t frameType) {
  return new HostFrame(fchost::MatrixPairScript("FC-P", frameType), fchost::MatrixPairScript("FC-R", frameType));
}

QString CellText(vkreport::ReportControl* report, int row, int column) {
  return report->GetRowRecord(row)->GetItem(column)->GetCaption(nullptr);
}

}  // namespace card_hosts

using namespace card_hosts;

class CardHostsTest : public QObject {
  Q_OBJECT

 private slots:
  void changeActiveStateGoesThroughTheActiveController() {
    std::unique_ptr<HostFrame> f(MatrixFrame(7));
    QVERIFY(f->Start());
    auto card1 = f->pair->GetMatrixCard(1);
    auto card2 = f->pair->GetMatrixCard(2);
    QVERIFY(card1 && card2 && card1->IsActiveController() && card2->IsStandbyController());
    BoundCard<VkControl::CFCMatrixControlCtrl> active(card1);
    BoundCard<VkControl::CFCMatrixControlCtrl> standby(card2);
    QCOMPARE(active.Text(6227), QString(" Active"));
    QCOMPARE(active.Text(6228), QString(" Standby"));
    // The redundant card's page shows the same sides.
    QCOMPARE(standby.Text(6227), QString(" Active"));
    QCOMPARE(standby.Text(6228), QString(" Standby"));
    QCOMPARE(active.host.GetImageType(), VkControl::CDlgMatrixControl::kImage1821);
    // An active card is made standby, a standby one active.
    const struct {
      BoundCard<VkControl::CFCMatrixControlCtrl>* page;
      PeerBytes sent;
    } cases[] = {{&active, SubentityRedundancy(1, 0x2000)}, {&standby, SubentityRedundancy(2, 0x1000)}};
    size_t count = f->primary.Count(292);
    for (const auto& c : cases) {
      QCOMPARE(c.page->Send(vkmsg::WM_FCDLG_CHANGE_MODE), platform::LRESULT(0));
      f->primary.AwaitFrames(292, ++count);
      QCOMPARE(HostFrame::Payloads(f->primary, 292).back(), c.sent);
    }
    // The bound card offline: its online partner takes the command.
    card1->SetActive(false);
    active.Send(vkmsg::WM_FCDLG_CHANGE_MODE);
    f->primary.AwaitFrames(292, ++count);
    QCOMPARE(HostFrame::Payloads(f->primary, 292).back(), SubentityRedundancy(2, 0x1000));
    // Neither online: nothing.
    card2->SetActive(false);
    active.Send(vkmsg::WM_FCDLG_CHANGE_MODE);
    QVERIFY(HostFrame::NoneAfter(f->primary, *f->member, 292, count));
    // Offline cards read "Not Found".
    active.Notify(0x100000, 3, 1);
    QCOMPARE(active.Text(6227), QString(" Not Found"));
    QCOMPARE(f->redundant.Count(292), size_t(0));
  }

  void eachFrameTypeHasItsPicture() {
    const struct {
      uint32_t frameType;
      VkControl::CDlgMatrixControl::enumImageType picture;
    } cases[] = {{7, VkControl::CDlgMatrixControl::kImage1821},
                 {8, VkControl::CDlgMatrixControl::kImage1821},
                 {16, VkControl::CDlgMatrixControl::kImage1822},
                 {17, VkControl::CDlgMatrixControl::kImage1822},
                 {9, VkControl::CDlgMatrixControl::kImageNone}};
    for (const auto& c : cases) {
      std::unique_ptr<HostFrame> f(MatrixFrame(c.frameType));
      QVERIFY(f->Start());
      QCOMPARE(f->pair->GetFrameTypeCode(), int(c.frameType));
      BoundCard<VkControl::CFCMatrixControlCtrl> page(f->pair->GetMatrixCard(1));
      QCOMPARE(page.host.GetImageType(), c.picture);
      if (c.frameType == 16) {
        page.host.show();
        vktest::SaveShot(&page.host, "fc_host_matrix_controls");
      }
    }
    // Without an active controller there is no frame type.
    QCOMPARE(std::make_shared<CVkHAFrameController>()->GetFrameTypeCode(), -1);
  }

  void powerRequestsCarryTheButtonsCardAndRebuildThePageAfterwards() {
    std::unique_ptr<HostFrame> f(MatrixFrame(7));
    QVERIFY(f->Start());
    ViewOperations views;
    auto card2 = f->pair->GetMatrixCard(2);
    BoundCard<VkControl::CFCMatrixStatusCtrl> page(card2);
    // Card 2 is in the redundant position: the primary zone shows card 1.
    QCOMPARE(page.host.GetPrimaryCard(), uint16_t(1));
    QCOMPARE(page.host.GetRedundantCard(), uint16_t(2));
    QCOMPARE(page.Text(6088), QString("Active"));
    QCOMPARE(page.Text(6097), QString("Standby"));
    // A redundant-side request: the redundant card's number, kind 3.
    size_t count = f->primary.Count(330);
    page.Send(vkmsg::WM_FCDLG_CARD_POWER, 2, 0);
    f->primary.AwaitFrames(330, ++count);
    QCOMPARE(HostFrame::Payloads(f->primary, 330).back(), PowerManagement(2, 3, 0));
    // The button: two Yes, the request, and the page rebuilt only once the
    // button's handler has returned.
    vkui::ModalRecorder boxes;
    boxes.AnswerBoxes({IDYES, IDYES});
    page.host.show();
    page.host.findControl<QAbstractButton>(6248)->click();
    QCOMPARE(boxes.Boxes()[0].text, QString("Matrix card 1 is currently ON. Do you want to turn it OFF?"));
    f->primary.AwaitFrames(330, ++count);
    QCOMPARE(HostFrame::Payloads(f->primary, 330).back(), PowerManagement(1, 3, 0));
    QVERIFY(views.rebuilt.empty());
    QCoreApplication::processEvents();
    QCOMPARE(views.asked, (std::vector<CVkDevicePtr>{card2}));
    QCOMPARE(views.rebuilt, (std::vector<platform::HWND>{77}));
    // No to the first question: nothing sent, the page rebuilt all the same.
    boxes.AnswerBoxes({IDNO});
    page.host.findControl<QAbstractButton>(6249)->click();
    QVERIFY(HostFrame::NoneAfter(f->primary, *f->member, 330, count));
    QCoreApplication::processEvents();
    QCOMPARE(views.rebuilt.size(), size_t(2));
    // A powered-off card: "Power Off" on every rail, no alarm, "Turn ON".
    fctest::Card off;
    off.kind = 3, off.board = 1, off.flags = 0x40009100 | 0x20;
    f->pair->SetMatrixCardData(1, fctest::AsRecord(fctest::CardRecord(off)));
    page.Notify(0x11111112, 3, 1);
    for (int id : {6107, 6108, 6109, 6110}) QCOMPARE(page.Text(id), QString("Power Off"));
    QCOMPARE(page.host.findControl<QAbstractButton>(6248)->text(), QString("Turn ON"));
    QCOMPARE(page.host.findControl<QAbstractButton>(6249)->text(), QString("Turn OFF"));
    vktest::SaveShot(&page.host, "fc_host_matrix_status");
  }

  void matrixPagesWithoutRedundantMatrices() {
    HostFrame f;
    f.member->SetEntityRecord(fctest::FrameAnnounce("FC-P", fctest::kActivePrimary, 0, 48));
    QVERIFY(f.Start());
    QVERIFY(!f.pair->IsSupportRedundantMatrix());
    BoundCard<VkControl::CFCMatrixInfoCtrl> info(f.pair->GetMatrixCard(2));
    BoundCard<VkControl::CFCMatrixStatusCtrl> status(f.pair->GetMatrixCard(2));
    // The bound card is shown alone.
    QCOMPARE(status.host.GetPrimaryCard(), uint16_t(2));
    QVERIFY(status.host.findControl(6091)->isHidden() && info.host.findControl(6091)->isHidden());
    QVERIFY(!info.host.findControl(6087)->isHidden());
    QCOMPARE(info.Text(6089), QString("A"));
  }

  void notificationsRedrawWhatEachHostTableSays() {
    std::unique_ptr<HostFrame> f(MatrixFrame(7));
    QVERIFY(f->Start());
    auto card = f->pair->GetMatrixCard(1);
    BoundCard<VkControl::CFCMatrixInfoCtrl> info(card);
    BoundCard<VkControl::CFCMatrixStatusCtrl> status(card);
    BoundCard<VkControl::CFCMatrixControlCtrl> control(card);
    BoundCard<VkControl::CFCPowerStatusCtrl> power(f->pair->GetPowerCard(1));
    BoundCard<VkControl::CFCBoardReportCtrl> boards(f->pair->GetMatrixContainer());
    BoundCard<VkControl::CFCPowerSupplyReportCtrl> supplies(f->pair->GetPowerContainer());
    QCOMPARE(boards.host.GetReport()->GetRowCount(), 2);
    QCOMPARE(supplies.host.GetReport()->GetRowCount(), 1);
    vkreport::ReportControl* boardReport = boards.host.GetReport();
    vkreport::ReportControl* supplyReport = supplies.host.GetReport();
    // Each row: code and first argument, then whether the matrix info page,
    // the matrix status and control pages, the power status, the board
    // report's row 1 and the supply report redraw.
    const struct {
      uint32_t code, first;
      bool info, matrix, power, board, supply;
    } cases[] = {
        {0x2, 3, true, true, false, true, false},           {0x2, 1, true, true, false, false, false},
        {0x2, 5, true, true, false, false, false},          {0x40000, 3, false, true, true, false, false},
        {0x100000, 1, true, true, false, true, false},      {0x100000, 5, true, true, false, false, true},
        {0x11111112, 2, true, true, true, true, false},     {0x11111112, 3, true, true, true, true, false},
        {0x11111112, 5, true, true, true, false, true},     {0x11111112, 4, true, true, true, false, false},
        {0x11111113, 3, true, true, false, false, false},   {0x11111115, 3, true, true, false, false, false},
        {0x800, 3, false, false, false, false, false},      {0x80000, 5, false, false, false, false, false},
        {0x20000000, 3, false, false, false, false, false},
    };
    for (const auto& c : cases) {
      info.SetText(6087, "x");
      status.SetText(6087, "x");
      control.SetText(6227, "x");
      power.SetText(6153, "x");
      boardReport->GetRowRecord(0)->GetItem(2)->SetCaption("x");
      supplyReport->GetRowRecord(0)->GetItem(2)->SetCaption("x");
      supplies.SetText(6233, "x");
      for (auto* page :
           {static_cast<VkControl::IP2Control*>(&info.host), static_cast<VkControl::IP2Control*>(&status.host),
            static_cast<VkControl::IP2Control*>(&control.host), static_cast<VkControl::IP2Control*>(&power.host),
            static_cast<VkControl::IP2Control*>(&boards.host), static_cast<VkControl::IP2Control*>(&supplies.host)}) {
        P2_STATUS_NOTIFY n;
        n.code = c.code, n.value1 = c.first, n.value2 = 1;
        page->RefreshNotify(&n);
      }
      const QString tag = QString("%1/%2").arg(c.code, 0, 16).arg(c.first);
      QVERIFY2((info.Text(6087) != "x") == c.info, qPrintable(tag));
      QVERIFY2((status.Text(6087) != "x") == c.matrix, qPrintable(tag));
      QVERIFY2((control.Text(6227) != "x") == c.matrix, qPrintable(tag));
      QVERIFY2((power.Text(6153) != "x") == c.power, qPrintable(tag));
      QVERIFY2((CellText(boardReport, 0, 2) != "x") == c.board, qPrintable(tag));
      QVERIFY2((CellText(supplyReport, 0, 2) != "x") == c.supply, qPrintable(tag));
      QVERIFY2((supplies.Text(6233) != "x") == c.supply, qPrintable(tag));
    }
    // A notification for a card the report does not show changes nothing.
    boards.Notify(0x11111112, 3, 9);
    QCOMPARE(boardReport->GetRowCount(), 2);
  }

  void reportsShowTheCardsAndOpenOnlineOnes() {
    std::unique_ptr<HostFrame> f(MatrixFrame(7));
    QVERIFY(f->Start());
    ViewOperations views;
    // A power supply with readings: feed 1 present, feed 2 absent.
    fctest::Card supply;
    supply.kind = 5, supply.board = 1;
    supply.words = {{22, 3}, {38, 0x0001}, {42, 415}, {48, 980}, {50, 120}, {52, 0x0229}};
    f->pair->SetPowerCardData(1, fctest::AsRecord(fctest::CardRecord(supply)));
    auto psu = f->pair->GetPowerCard(1);
    BoundCard<VkControl::CFCBoardReportCtrl> boards(f->pair->GetMatrixContainer());
    BoundCard<VkControl::CFCPowerSupplyReportCtrl> supplies(f->pair->GetPowerContainer());
    BoundCard<VkControl::CFCPowerStatusCtrl> power(psu);
    vkreport::ReportControl* report = boards.host.GetReport();
    QCOMPARE(CellText(report, 0, 0), QString("1"));
    QCOMPARE(CellText(report, 0, 1), QString("Yes"));
    QCOMPARE(CellText(report, 1, 1), QString("Standby"));
    QCOMPARE(CellText(report, 0, 6), QString::fromStdString(f->pair->GetMatrixCard(1)->GetRevisionText()));
    // Overall power: each supply's power truncated to whole watts.
    const double watts = psu->GetPower();
    QVERIFY(watts > 1);
    QCOMPARE(f->pair->GetPowerContainer()->GetOverallPower(), int(watts));
    QCOMPARE(supplies.Text(6233), QString("%1 W").arg(int(watts)));
    vkreport::ReportControl* rows = supplies.host.GetReport();
    QCOMPARE(CellText(rows, 0, 2), QString("3"));
    QCOMPARE(CellText(rows, 0, 3), QString("On"));
    QCOMPARE(CellText(rows, 0, 4), QString("Error"));
    QCOMPARE(CellText(rows, 0, 5), QString::asprintf("%4.2f W", watts));
    QCOMPARE(CellText(rows, 0, 8), QString::asprintf("%d ", psu->GetTemperature()) + QChar(0x02DA) + "C");
    // The power status page shows the same supply.
    QCOMPARE(power.Text(6154), QString::asprintf("%4.2f W", watts));
    QCOMPARE(power.Text(6155), QString::asprintf("%4.2f A", psu->GetCurrent()));
    QCOMPARE(power.Text(6156), QString::asprintf("%4.2f V", psu->GetVoltage()));
    QCOMPARE(power.Text(6157), QString("3"));
    QCOMPARE(power.Text(6158), QString("2.0"));
    QCOMPARE(power.Text(6160), QString("A"));
    vktest::SaveShot(&boards.host, "fc_host_board_report");
    vktest::SaveShot(&supplies.host, "fc_host_power_supply_report");
    vktest::SaveShot(&power.host, "fc_host_power_status");

    // A double click: an online card's view opens; an offline card, a card
    // that is not there: nothing.
    platform::PostMessage(boards.host.GetSafeHwnd(), vkmsg::WM_FCDLG_REPORT_DBLCLK, 2, 0);
    QCoreApplication::processEvents();
    QCOMPARE(views.loaded, (std::vector<CVkDevicePtr>{f->pair->GetMatrixCard(2)}));
    f->pair->GetMatrixCard(2)->SetActive(false);
    boards.Send(vkmsg::WM_FCDLG_REPORT_DBLCLK, 2);
    boards.Send(vkmsg::WM_FCDLG_REPORT_DBLCLK, 9);
    QCOMPARE(views.loaded.size(), size_t(1));
    supplies.Send(vkmsg::WM_FCDLG_REPORT_DBLCLK, 1);
    QCOMPARE(views.loaded.back(), CVkDevicePtr(psu));
    psu->SetActive(false);
    supplies.Send(vkmsg::WM_FCDLG_REPORT_DBLCLK, 1);
    QCOMPARE(views.loaded.size(), size_t(2));

    // The supply report on a container of another kind shows nothing.
    BoundCard<VkControl::CFCPowerSupplyReportCtrl> wrong(f->pair->GetMatrixContainer());
    QCOMPARE(wrong.host.GetReport()->GetRowCount(), 0);
    QCOMPARE(wrong.Text(6233), QString());
    wrong.Notify(0x11111112, 5, 1);
    QCOMPARE(wrong.Text(6233), QString());
  }

  // The "Cards" page of each container as the view places it: its
  // description gives the control no size, so the page keeps its own, with
  // the report over all of it and a row per card.
  void cardReportsListTheirCardsWhereTheViewPlacesThem() {
    std::unique_ptr<HostFrame> f(MatrixFrame(7));
    QVERIFY(f->Start());
    const struct {
      const char* group;
      std::shared_ptr<CVkFrameControllerSubBoards> container;
      int cards;
    } cases[] = {
        {"Inputs", f->pair->GetInputContainer(), 2},
        {"Outputs", f->pair->GetOutputContainer(), 3},
        {"Matrices", f->pair->GetMatrixContainer(), 2},
    };
    for (const auto& c : cases) {
      QWidget view;  // the maps go before it
      VkControl::NamedControlMap byId;
      VkControl::ControlMap byNumber;
      view.resize(900, 500);
      VkBDXData::CVkControlDefine define;
      define.SetType(57);
      define.SetControlID(c.group);
      define.SetPosition(3, 3);
      QVERIFY2(CVkP2ControlFactory::CreateControl(&view, true, &define, c.container, byId, byNumber), c.group);
      auto* host = dynamic_cast<VkControl::CFCBoardReportCtrl*>(
          CVkP2ControlFactory::GetWnd(dynamic_cast<VkControl::IP2Control*>(byId.at(c.group))));
      QVERIFY2(host, c.group);
      view.show();
      QVERIFY(vktest::WaitForWindowExposed(&view));
      QVERIFY2(host->width() > 300 && host->height() > 100, c.group);
      QCOMPARE(host->pos(), QPoint(3, 3));
      vkreport::ReportControl* report = host->GetReport();
      QCOMPARE(report->geometry(), host->rect());
      QVERIFY2(report->isVisibleTo(&view), c.group);
      QCOMPARE(report->GetRowCount(), c.cards);
      for (int row = 0; row < c.cards; ++row) QCOMPARE(CellText(report, row, 0), QString::number(row + 1));
      vktest::SaveShot(&view, QStringLiteral("fc_host_card_report_") + c.group);
    }
  }

  void theTickAsksTheCardsForTheirData() {
    std::unique_ptr<HostFrame> f(MatrixFrame(7));
    QVERIFY(f->Start());
    BoundCard<VkControl::CFCMatrixInfoCtrl> info(f->pair->GetMatrixCard(1));
    BoundCard<VkControl::CFCBoardReportCtrl> boards(f->pair->GetMatrixContainer());
    BoundCard<VkControl::CFCPowerStatusCtrl> power(f->pair->GetPowerCard(1));
    size_t count = f->primary.Count(276);
    info.host.RefreshOnTimer();  // the card and its partner
    f->primary.AwaitFrames(276, count + 2);
    boards.host.RefreshOnTimer();  // both cards of the container
    f->primary.AwaitFrames(276, count + 4);
    power.host.RefreshOnTimer();
    f->primary.AwaitFrames(276, count + 5);
  }
};

VK_QTEST_MAIN(CardHostsTest)
#include "test_card_hosts.moc"
