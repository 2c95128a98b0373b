// An input and an output card opened in the running shell against scripted
// frame controllers on 127.0.0.1: their views list the card pages, the fiber
// input card's SFP page shows its modules, and "Turn OFF" answered Yes twice
// sends the power request and rebuilds the page once the button is done.
#include <QAbstractButton>
#include <QLineEdit>
#include <QMdiArea>
#include <QTreeWidget>

#include "../../bdx/ui/ViewTestSupport.h"
#include "IOCardHostSupport.h"
#include "ScriptedUiServices.h"
#include "vkdialog/ModalRecorder.h"
#include "vkdialog/ReportControl.h"
#include "vorlign/bdx/ui/P2ChildFrame.h"
#include "vorlign/bdx/ui/P2MenuTreeView.h"
#include "vorlign/bdx/ui/P2MenuView.h"
#include "vorlign/controls/FCInputStatusCtrl.h"
#include "vorlign/controls/FCInputStatusSFPCtrl.h"
#include "vorlign/controls/FCOutputInfoCtrl.h"
#include "vorlign/controls/FCOutputStatusCtrl.h"
#include "vorlign/shell/DocTemplateTable.h"
#include "vorlign/shell/MainFrame.h"
#include "QtTestMain.h"

namespace io_card_pages {

// Member order matters, as destruction runs in reverse: the services scope goes before the
// services it refers to, and the rig goes before the scripted frame whose card it displays.
struct CardShell {
  vktest::ScriptedUiServices services;
  vktest::ScopedUiServices servicesScope{services};
  iohost::IOFrame f;
  shelltest::FrameRig rig;
  CP2ChildFrame* view = nullptr;
  // Set only once LoadDevice has accepted the card, so the destructor closes a device frame only
  // if one was opened.
  CVkDevicePtr opened;

  // Opens the card of the kind (1 input, 2 output) and number once the
  // frame has been fetched.
  bool Open(int kind, uint16_t board) {
    // The cards are taken from the pair below, so the frame has to be started first.
    if (!f.Start()) {
      qWarning("the frame did not start");
      return false;
    }
    // Both branches are converted to the base pointer because the conditional operator needs one
    // common type. Any kind other than 1 selects an output card.
    const CVkDevicePtr card =
        kind == 1 ? CVkDevicePtr(f.pair->GetInputCard(board)) : CVkDevicePtr(f.pair->GetOutputCard(board));
    CP2ChildFrame::RegisterTemplate();
    // A missing card stops here, before a main frame is created; Create reports success as 0.
    if (!card || rig.Create() != 0) return false;
    rig.frame->resize(1300, 900);
    rig.frame->show();
    if (!rig.frame->LoadDevice(card, true, -1)) {
      qWarning("LoadDevice refused the card");
      return false;
    }
    opened = card;
    // The cast gives null if the child frame is of another class. Open then fails, but the card is
    // already noted for the destructor to close.
    view = qobject_cast<CP2ChildFrame*>(rig.frame->GetDeviceChildFrame(card));
    return view != nullptr;
  }
  // The device frame is closed while the main frame still exists, then the main frame goes. The
  // factory entry is cleared last, also after a failed Open, so nothing registered here remains
  // for the next test.
  ~CardShell() {
    if (rig.frame && opened) rig.frame->DestroyDeviceFrame(opened);
    rig.frame.reset();
    CDocTemplateTable::Instance().RegisterChildFrameFactory("P2Device", nullptr);
  }
  // This and the two helpers below dereference the view, so they may be called only after Open has
  // returned true.
  bool HasPage(const char* page) const { return viewtest::HasPage(*view, page); }
  bool Show(const QString& page) { return viewtest::ChoosePage(*view, page); }
  template <class Host>
  Host* Page() {
    return viewtest::PageHost<Host>(*view);
  }
};

}  // namespace io_card_pages

using io_card_pages::CardShell;

class IOCardPagesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    shelltest::IsolateFolders();
    shelltest::WriteWorkspace("<Configure WorkMode=\"0\"/>");
  }

  void aFiberInputCardShowsItsModulesAndSwitchesOff() {
    CardShell s;
    QVERIFY(s.Open(1, 2));
    // The page name is passed as the message, so a failure tells which page is absent.
    for (const char* page : {"Information", "Status", "SFP Modules"}) QVERIFY2(s.HasPage(page), page);
    QVERIFY(s.Show("SFP Modules"));
    auto* sfp = s.Page<VkControl::CFCInputStatusSFPCtrl>();
    QVERIFY(sfp && sfp->isVisible());
    vkreport::ReportControl* report = sfp->GetReport();
    QCOMPARE(report->GetRowCount(), 8);
    QCOMPARE(report->GetRowRecord(0)->GetItem(2)->GetCaption(nullptr), QString("Ostrel Optics"));
    shelltest::SaveShot(s.rig.frame.get(), "io_card_page_input_sfp");

    QVERIFY(s.Show("Status"));
    auto* status = s.Page<VkControl::CFCInputStatusCtrl>();
    QVERIFY(status && status->isVisible());
    QCOMPARE(status->GetReport()->GetRowCount(), 16);
    shelltest::SaveShot(s.rig.frame.get(), "io_card_page_input_status");
    // The rails' texts draw in the page's own face, before and after the
    // page is rebuilt.
    const auto railFonts = [](QWidget* page) {
      // Gives one text per field, holding id, family and pixel size. QFontInfo reports the font
      // really used, not the one requested, so a silent substitution shows up as a difference. The
      // ids must stay in the same order as in the expected list below.
      QStringList fonts;
      for (int id : {6132, 6133, 6134, 6135, 6157, 6129}) {
        auto* edit = static_cast<vkui::DialogBase*>(page)->findControl<QLineEdit>(id);
        const QFontInfo info(edit->font());
        fonts << QStringLiteral("%1 %2 %3").arg(id).arg(info.family()).arg(info.pixelSize());
      }
      return fonts;
    };
    // The expected texts are copied out of the first page's font now, because they are compared
    // again after that page has been destroyed.
    const QFontInfo pageFont(status->font());
    QStringList expected;
    for (int id : {6132, 6133, 6134, 6135, 6157, 6129})
      expected << QStringLiteral("%1 %2 %3").arg(id).arg(pageFont.family()).arg(pageFont.pixelSize());
    QCOMPARE(railFonts(status), expected);
    auto* power = status->findControl<QAbstractButton>(6247);
    QVERIFY(power && power->isVisible());
    QCOMPARE(power->text(), QString("Turn OFF"));
    vkui::ModalRecorder boxes;
    // The answers are queued before the click, because both questions are asked while the click is
    // being handled.
    boxes.AnswerBoxes({IDYES, IDYES});
    // Counted before the click, so the wait below ends on a new power request and not on an
    // earlier one.
    const size_t before = s.f.primary.Count(330);
    QTest::mouseClick(power, Qt::LeftButton);
    QCOMPARE(boxes.Boxes().size(), size_t(2));
    QCOMPARE(boxes.Boxes()[0].text, QString("Input card 2 is currently ON. Do you want to turn it OFF?"));
    s.f.primary.AwaitFrames(330, before + 1);
    // Eight bytes: card number 2 at offset 0, kind 1 for an input card at offset 2, and 0 for off
    // at offset 6.
    fchost::PeerBytes sent;
    fchost::Put16(sent, 0, 2);
    fchost::Put32(sent, 2, 1);
    fchost::Put16(sent, 6, 0);
    QCOMPARE(fchost::HostFrame::Payloads(s.f.primary, 330).back(), sent);
    // The page is rebuilt from the menu tree: a new host in the old one's place.
    QPointer<QWidget> old = status;
    // The page is replaced through the event loop, after the click has returned. The second pass
    // handles events posted during the first.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // A QPointer becomes null when its object is destroyed, so this proves the old host is gone
    // and not merely hidden. The earlier status and power pointers must not be used from here on.
    QVERIFY(old.isNull());
    auto* rebuilt = s.Page<VkControl::CFCInputStatusCtrl>();
    QVERIFY(rebuilt && rebuilt->isVisible());
    QCOMPARE(rebuilt->GetReport()->GetRowCount(), 16);
    // The new host has to give the same fonts as the first one, field by field.
    QCOMPARE(railFonts(rebuilt), expected);
    shelltest::SaveShot(s.rig.frame.get(), "io_card_page_input_status_rebuilt");
  }

  // Opens output card 1, which lists no SFP page, unlike the fiber input card above.
  void anOutputCardsPages() {
    CardShell s;
    QVERIFY(s.Open(2, 1));
    for (const char* page : {"Information", "Status"}) QVERIFY2(s.HasPage(page), page);
    QVERIFY(!s.HasPage("SFP Modules"));
    QVERIFY(s.Show("Information"));
    auto* info = s.Page<VkControl::CFCOutputInfoCtrl>();
    QVERIFY(info && info->isVisible());
    // A card covers 16 frame outputs, so card n starts at 16 * (n - 1) + 1: card 1 shows 1 to 16,
    // card 3 would show 33 to 48.
    QCOMPARE(info->findControl<QLineEdit>(6141)->text(), QString("1 - 16"));
    QVERIFY(s.Show("Status"));
    auto* status = s.Page<VkControl::CFCOutputStatusCtrl>();
    QVERIFY(status && status->isVisible());
    QCOMPARE(status->GetReport()->GetRowCount(), 16);
    // Two columns fewer than the 11 of a fiber output card, which adds the SFP power and module
    // columns at the end.
    QCOMPARE(status->GetReport()->GetColumnCount(), 9);
    shelltest::SaveShot(s.rig.frame.get(), "io_card_page_output_status");
  }
};

VK_QTEST_MAIN(IOCardPagesTest)
#include "test_io_card_pages.moc"
