// Configuration -> Touch Panels and -> Button Colours of a third-variant
// system controller opened in the running shell (a scripted controller on
// 127.0.0.1): the touch page shows the first source's picture; a custom text
// typed over the picture is stored with its picture and marks the
// configuration modified; in online update the page queues and sends
// nothing; the button colours page shows its five previews; a panel
// network's touch page stays empty.
#include <QLabel>
#include <QRadioButton>
#include <QTabBar>
#include <QTextEdit>

#include "../../../corvane/TouchPanelFixtures.h"
#include "ConfigPageShell.h"
#include "corvane/TextBitmap.h"
#include "platform/DialogResults.h"
#include "vkdialog/ModalRecorder.h"
#include "vkdialog/MySourceCug.h"
#include "vorlign/controls/ButtonColorsCtrl.h"
#include "vorlign/controls/TouchConfigurationCtrl.h"
#include "vorlign/devices/VkDrelm.h"
#include "QtTestMain.h"

namespace touchpanelspage {

using TouchPageDlg = VkControl::CDlgTouchConfiguration;

struct TouchShell : pagetest::ConfigPageShell {
  bool Open() { return OpenWith(*touchtest::MakeTouchModel(), QSize(1300, 800), true) && ShowPage("Touch Panels"); }
  VkControl::CTouchConfigurationCtrl* Touch() { return Page<VkControl::CTouchConfigurationCtrl>(); }
  CSCCommonCfg& Model() { return *n->pair->GetConfiguration(); }
  // Chooses "Custom Text" for the current key, opens the editor over the
  // picture, types the text and leaves the editor.
  void TypeCustomText(const QString& text) {
    auto* page = Touch();
    QTest::mouseClick(page->findControl<QRadioButton>(TouchPageDlg::IDC_RADIO_CUSTOMTEXT), Qt::LeftButton);
    auto* picture = page->findControl<QLabel>(TouchPageDlg::IDC_PICTURE);
    QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(10, 10));
    auto* editor = page->findControl<QTextEdit>(TouchPageDlg::IDC_CUSTOMTEXT);
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(page->width() - 5, page->height() - 5));
    QCoreApplication::processEvents();
  }
  // The same, but the editor keeps the focus: the text is typed, not left.
  // Each click lands where the user's would, at the control's centre.
  bool TypeCustomTextAndStay(const QString& text) {
    auto* page = Touch();
    if (!ClickAtCentre(page->findControl<QRadioButton>(TouchPageDlg::IDC_RADIO_CUSTOMTEXT))) return false;
    if (!ClickAtCentre(page->findControl<QLabel>(TouchPageDlg::IDC_PICTURE))) return false;
    auto* editor = page->findControl<QTextEdit>(TouchPageDlg::IDC_CUSTOMTEXT);
    if (!editor->isVisible() || !editor->hasFocus()) return false;
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, text);
    QCoreApplication::processEvents();
    return editor->hasFocus() && editor->toPlainText() == text;
  }
  // Clicks the control where a mouse reaches it: false when something else
  // is on top there.
  static bool ClickAtCentre(QWidget* control) {
    if (!control || !control->isVisible()) return false;
    QWidget* top = control->window();
    const QPoint centre = control->mapTo(top, control->rect().center());
    QWidget* hit = top->childAt(centre);
    if (hit != control && !control->isAncestorOf(hit)) return false;
    QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(top, centre));
    QCoreApplication::processEvents();
    return true;
  }
  QString StoredText() {
    const p2_button_image image = touchtest::ImageOf(Model(), P2_KEY_SOURCE, 1);
    return image.customFlag == 1 ? QString::fromLatin1(image.text) : QString();
  }
  // The boxes the program showed, by their text.
  static std::vector<QString> Texts(const vkui::ModalRecorder& recorder) {
    std::vector<QString> texts;
    for (const auto& box : recorder.Boxes()) texts.push_back(box.text);
    return texts;
  }
  static QString Question() {
    return QStringLiteral(
        "The Configuration for the System Controller 10.0.0.21 has been Changed. Save it to a local file?");
  }
};

}  // namespace touchpanelspage

class TouchPanelsPageTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    shelltest::IsolateFolders();
    shelltest::WriteWorkspace("<Configure WorkMode=\"0\"/>");
    corvane::InstallQtTextBitmapRenderer();
  }

  void theTouchPageShowsTheFirstSourceAndStoresACustomText() {
    touchpanelspage::TouchShell s;
    QVERIFY(s.Open());
    auto* page = s.Touch();
    QVERIFY(page);
    QCOMPARE(page->GetShownCfg(), s.n->pair->GetConfiguration());
    QVERIFY(page->isVisible());
    QCOMPARE(page->GetGrid(0)->QuickGetText(2, 0), QStringLiteral("CAM1"));
    std::array<unsigned char, 256> shown{};
    QVERIFY(touchpanelspage::TouchPageDlg::PictureToStored(page->GetCurrentPicture(), shown.data()));
    const p2_button_image first = touchtest::ImageOf(s.Model(), P2_KEY_SOURCE, 1);
    QCOMPARE(std::memcmp(shown.data(), first.picture, shown.size()), 0);
    shelltest::SaveShot(s.rig.frame.get(), "touch_panels_page_main_frame");
    QVERIFY(!s.Title().startsWith('*'));

    s.TypeCustomText(QStringLiteral("CAM 1"));
    const p2_button_image stored = touchtest::ImageOf(s.Model(), P2_KEY_SOURCE, 1);
    QCOMPARE(stored.customFlag, 1u);
    QCOMPARE(QString::fromLatin1(stored.text), QStringLiteral("CAM 1"));
    const QImage expected =
        TextBitmap(page, 32, 64)
            .CreateBitmap(QStringLiteral("CAM 1"), QStringLiteral("Arial Narrow"), 1, 0xFFFFFF, 24, true);
    std::array<unsigned char, 256> drawn{};
    QVERIFY(touchpanelspage::TouchPageDlg::PictureToStored(expected, drawn.data()));
    QCOMPARE(std::memcmp(drawn.data(), stored.picture, drawn.size()), 0);
    QCOMPARE(s.Model().IsModified(), 1);
    QVERIFY2(s.Title().startsWith('*'), qPrintable(s.Title()));
    QVERIFY(s.Pane());
    QVERIFY(s.Pane()->Queue().IsEmpty());
    QVERIFY(s.services.BoxTexts().empty());
  }

  // A custom text typed and not yet left is the model's when the close of the
  // view's tab asks about the changed configuration (Cancel keeps the view).
  void aTextStillBeingTypedIsKeptWhenTheViewCloses() {
    touchpanelspage::TouchShell s;
    QVERIFY(s.Open());
    QVERIFY(s.TypeCustomTextAndStay(QStringLiteral("CAM 9")));
    // Choosing "Custom Text" stored the key's panel name; the typing is not stored yet.
    QCOMPARE(s.StoredText(), QStringLiteral("CAM1"));
    QTabBar* bar = s.rig.frame->GetTabBar();
    QVERIFY(bar);
    QCOMPARE(bar->count(), 1);
    QWidget* closeButton = bar->tabButton(0, QTabBar::RightSide);
    QVERIFY(closeButton);
    vkui::ModalRecorder recorder;
    recorder.AnswerBoxes({IDCANCEL, IDNO});
    QVERIFY(touchpanelspage::TouchShell::ClickAtCentre(closeButton));
    QCOMPARE(touchpanelspage::TouchShell::Texts(recorder), std::vector<QString>{s.Question()});
    QCOMPARE(s.StoredText(), QStringLiteral("CAM 9"));
    QCOMPARE(s.Model().IsModified(), 1);
    QCOMPARE(bar->count(), 1);
    // Asked again, No closes the view; the text stays in the model.
    QVERIFY(touchpanelspage::TouchShell::ClickAtCentre(closeButton));
    VK_TRY_COMPARE(bar->count(), 0);
    QCOMPARE(recorder.Boxes().size(), 2u);
    QCOMPARE(s.StoredText(), QStringLiteral("CAM 9"));
  }

  // The same when the program is closed: the close stops at the question
  // (Cancel) and the text is in the model.
  void aTextStillBeingTypedIsKeptWhenTheProgramCloses() {
    touchpanelspage::TouchShell s;
    QVERIFY(s.Open());
    QVERIFY(s.TypeCustomTextAndStay(QStringLiteral("VTR 2")));
    QCOMPARE(s.StoredText(), QStringLiteral("CAM1"));
    vkui::ModalRecorder recorder;
    recorder.AnswerBoxes({IDCANCEL});
    QVERIFY(!s.rig.frame->close());
    QCOMPARE(touchpanelspage::TouchShell::Texts(recorder), std::vector<QString>{s.Question()});
    QCOMPARE(s.StoredText(), QStringLiteral("VTR 2"));
    QCOMPARE(s.Model().IsModified(), 1);
    QVERIFY(s.rig.frame->isVisible());
  }

  void inOnlineUpdateThePageQueuesAndSendsNothing() {
    touchpanelspage::TouchShell s;
    QVERIFY(s.Open());
    // The toolbar offers no online update for this configuration version:
    // the command is fired as its button would.
    s.frame->GetMenuTree()->OnCommand(CVkMenuTreeView::ID_ONLINE_UPDATE);
    QCoreApplication::processEvents();
    QCOMPARE(s.Model().IsOnlineUpdating(), 1);
    QVERIFY(s.ShowPage("Touch Panels"));
    const size_t framesBefore = s.device.Frames().size();
    s.TypeCustomText(QStringLiteral("LIVE"));
    QCOMPARE(touchtest::ImageOf(s.Model(), P2_KEY_SOURCE, 1).customFlag, 1u);
    QVERIFY(s.Pane());
    QVERIFY(s.Pane()->Queue().IsEmpty());
    QCoreApplication::processEvents();
    QCOMPARE(s.device.Frames().size(), framesBefore);
  }

  void theButtonColoursPageShowsItsFivePreviews() {
    touchpanelspage::TouchShell s;
    QVERIFY(s.Open());
    QVERIFY(s.ShowPage("Button Colours"));
    auto* page = s.Page<VkControl::CButtonColorsCtrl>();
    QVERIFY(page);
    QVERIFY(page->isVisible());
    const QRgb start[] = {qRgb(0, 255, 255), qRgb(0, 170, 0), qRgb(255, 128, 0), qRgb(170, 0, 255), qRgb(255, 0, 0)};
    for (int cls = 0; cls < VkControl::CDlgButtonColors::kClassCount; ++cls) {
      QVERIFY(page->findControl<QLabel>(VkControl::CDlgButtonColors::IDC_FIRST_PREVIEW + cls)->isVisible());
      QCOMPARE(page->GetPreview(cls).pixel(0, 0) & 0xFFFFFF, start[cls] & 0xFFFFFF);
    }
    QVERIFY(!page->GetShownCfg());
    shelltest::SaveShot(s.rig.frame.get(), "button_colours_page_main_frame");
    QCOMPARE(s.Model().IsModified(), 0);
  }

  // A panel network's description lists both pages too: its touch page binds
  // no controller and no model, so it stays empty, and says nothing.
  void aPanelNetworksTouchPageStaysEmpty() {
    vkui::ModalRecorder recorder;
    QWidget view;
    auto* page = new VkControl::CTouchConfigurationCtrl(&view);
    page->SetDevice(std::make_shared<CVkDrelm>());
    page->InitControl();
    view.resize(800, 500);
    view.show();
    QVERIFY(!page->GetDevice());
    QVERIFY(!page->GetShownCfg());
    QVERIFY(!page->GetGrid(0));
    QVERIFY(page->GetCurrentPicture().isNull());
    QVERIFY(recorder.Boxes().empty());
    page->RefreshNotify(nullptr);
    page->DoDestroy();
  }
};

VK_QTEST_MAIN(TouchPanelsPageTest)
#include "test_touch_panels_page.moc"
