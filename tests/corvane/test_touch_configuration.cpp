// The touch-panel page on a third-variant model: six tabs of keys with the
// kind of their pictures, a key's picture chosen from its panel name, a
// custom text, a predefined picture or a bitmap file and stored at once,
// Shift + Submit rebuilding every picture, and the shown picture saved with
// its panel files. Pictures of each tab and of the open custom-text editor
// go to the test output.
// The model's headers come before any Qt header: they use words Qt takes as macros.
#include "corvane/model/SystemCtrlConfig_V3.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>
#include <array>
#include <cstring>

#include "HeldTextFixtures.h"
#include "TestPictures.h"
#include "TouchPanelFixtures.h"
#include "corvane/TextBitmap.h"
#include "corvane/panelconfig/DlgTouchConfiguration.h"
#include "vkdialog/ModalRecorder.h"
#include "vkdialog/MySourceCug.h"
#include "QtTestMain.h"
#include "QtWait.h"

namespace touchconfigtest {

using Dlg = VkControl::CDlgTouchConfiguration;

struct Page {
  vkui::ModalRecorder recorder;
  std::unique_ptr<CSCCommonCfg> cfg = touchtest::MakeTouchModel();
  Dlg dlg;
  Page() {
    dlg.resize(900, 600);
    dlg.show();
    dlg.InitData(cfg.get());
    QCoreApplication::processEvents();
  }
  MySourceCug* Grid(int tab) { return dlg.GetGrid(tab); }
  void Tab(int tab) {
    auto* bar = dlg.findControl<QTabBar>(Dlg::IDC_TAB);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
  }
  void Click(int id, Qt::KeyboardModifiers mods = {}) {
    QTest::mouseClick(dlg.findControl<QAbstractButton>(id), Qt::LeftButton, mods);
  }
  QRadioButton* Radio(int id) { return dlg.findControl<QRadioButton>(id); }
  p2_button_image Image(int32_t type, uint16_t v1, uint16_t v2 = 0) { return touchtest::ImageOf(*cfg, type, v1, v2); }
  QStringList Column(int tab, int col) {
    QStringList out;
    for (long row = 0; row < Grid(tab)->RowCount(); ++row) out << Grid(tab)->QuickGetText(col, row);
    return out;
  }
  long RowOf(int tab, int col, const QString& text) { return Grid(tab)->FindInColumn(col, text, 0); }
  // The stored bytes of the picture shown.
  std::array<unsigned char, 256> Shown() {
    std::array<unsigned char, 256> bytes{};
    Dlg::PictureToStored(dlg.GetCurrentPicture(), bytes.data());
    return bytes;
  }
};

QString TextOf(const p2_button_image& rec) { return QString::fromLatin1(rec.text, int(strnlen(rec.text, 32))); }

std::array<unsigned char, 256> PictureOf(const p2_button_image& rec) {
  std::array<unsigned char, 256> bytes{};
  std::memcpy(bytes.data(), rec.picture, bytes.size());
  return bytes;
}

std::array<unsigned char, 256> StoredOf(const QImage& picture) {
  std::array<unsigned char, 256> bytes{};
  Dlg::PictureToStored(picture, bytes.data());
  return bytes;
}

}  // namespace touchconfigtest

using TouchDlg = touchconfigtest::Dlg;
using TouchPage = touchconfigtest::Page;

class TouchConfigurationTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    corvane::InstallQtTextBitmapRenderer();
    qputenv("XDG_DATA_HOME", QDir::temp().filePath(QStringLiteral("touchconfig-data")).toUtf8());
  }

  void sixTabsListEveryKeyWithTheKindOfItsPicture() {
    TouchPage p;
    // Sources in number order, the reentries under their source numbers.
    QCOMPARE(p.Column(0, 2), (QStringList{"CAM1", "CAM2", "VTR1", "GFX", "RE1", "RE2"}));
    QCOMPARE(p.Grid(0)->GetCellParam(0, 4), long(touchtest::kReentrySrc1));
    QCOMPARE(p.Column(0, 3),
             (QStringList{"Panel Name", "Custom Text", "User Image", "Predefined Image", "Panel Name", "Panel Name"}));
    QCOMPARE(p.Column(1, 2), (QStringList{"MON1", "MON2", "REC", "RE1", "RE2"}));
    QCOMPARE(p.Grid(1)->GetCellParam(0, 4), long(touchtest::kReentryDest2));
    QCOMPARE(p.Column(2, 0), (QStringList{"VID", "AUD", "TC"}));
    // Every salvo group and the UNDO key, sorted among the names.
    QCOMPARE(p.Grid(3)->RowCount(), long(touchtest::kSalvoGroups + 1));
    QCOMPARE(p.Column(3, 0).last(), QStringLiteral("UNDO"));
    QCOMPARE(p.Grid(3)->GetCellParam(0, touchtest::kSalvoGroups), long(CSCCommonCfg::UNDO_SALVO_ID));
    QCOMPARE(p.Column(3, 1).first(), QStringLiteral("Salvo Name"));
    // Lists by name, their pages in natural order; ids 0 and 19 give no row.
    QCOMPARE(p.Column(4, 0), (QStringList{"Studio", "Touch A", "Touch A"}));
    QCOMPARE(p.Column(4, 1), (QStringList{"Main", "Page 2", "Page 10"}));
    QCOMPARE(p.Grid(4)->GetCellParam(1, 2), 2L);
    QCOMPARE(p.Column(4, 2), (QStringList{"Page Name", "Page Name", "Page Name"}));
    QCOMPARE(p.Column(5, 0), (QStringList{"TAKE", "PRESET", "PRT/LK", "CLEAR"}));
    QCOMPARE(p.Column(5, 1), (QStringList{"Name", "Name", "Name", "Name"}));
    // The first source's picture is shown with its kind.
    QVERIFY(p.Radio(TouchDlg::IDC_RADIO_DEFNAME)->isChecked());
    QCOMPARE(p.Shown(), touchconfigtest::PictureOf(p.Image(P2_KEY_SOURCE, 1)));
    const char* names[] = {"touch_sources", "touch_destinations", "touch_levels",
                           "touch_salvos",  "touch_pages",        "touch_controls"};
    const char* captions[] = {"Panel Name", "Panel Name", "Panel Name", "Salvo Name", "Page Name", "Name"};
    for (int tab : {1, 2, 3, 4, 5, 0}) {
      p.Tab(tab);
      QCOMPARE(p.dlg.GetCurSelTab(), tab);
      QVERIFY(p.Grid(tab)->isVisible());
      QCOMPARE(p.Radio(TouchDlg::IDC_RADIO_DEFNAME)->text(), QString::fromLatin1(captions[tab]));
      vktest::SaveShot(&p.dlg, QString::fromLatin1(names[tab]));
    }
    QVERIFY(p.recorder.Boxes().empty());
    QCOMPARE(p.cfg->IsModified(), 0);
  }

  void theEditorsEdgeCases() {
    // Row A stored before row B shows; the picture of B is B's.
    {
      TouchPage p;
      p.Click(TouchDlg::IDC_RADIO_CUSTOMTEXT);  // row 0 (CAM1) becomes a custom text of its name
      QCOMPARE(p.Image(P2_KEY_SOURCE, 1).customFlag, 1u);
      QCOMPARE(touchconfigtest::TextOf(p.Image(P2_KEY_SOURCE, 1)), QStringLiteral("CAM1"));
      QCOMPARE(p.cfg->IsModified(), 1);  // the page marks what it writes
      QCOMPARE(p.Grid(0)->QuickGetText(3, 0), QStringLiteral("Custom Text"));
      p.Click(TouchDlg::IDC_RADIO_DEFNAME);
      const auto shownForA = p.Shown();
      p.Grid(0)->GotoCell(0, 1);  // to CAM2: CAM1 is stored first, with the picture then shown
      QCOMPARE(p.Image(P2_KEY_SOURCE, 1).customFlag, 0u);
      QCOMPARE(touchconfigtest::PictureOf(p.Image(P2_KEY_SOURCE, 1)), shownForA);
      QVERIFY(p.Radio(TouchDlg::IDC_RADIO_CUSTOMTEXT)->isChecked());
      QCOMPARE(p.dlg.findControl<QTextEdit>(TouchDlg::IDC_CUSTOMTEXT)->toPlainText(), QStringLiteral("CAM 2 TXT"));
      QCOMPARE(p.Shown(), touchconfigtest::PictureOf(p.Image(P2_KEY_SOURCE, 2)));
    }
    // Changing tabs stores nothing.
    {
      TouchPage p;
      p.cfg->SetModified(0);
      const auto before = p.Image(P2_KEY_SOURCE, 1);
      p.Tab(3);
      p.Tab(0);
      const auto after = p.Image(P2_KEY_SOURCE, 1);
      QCOMPARE(std::memcmp(&before, &after, sizeof before), 0);
      QCOMPARE(p.cfg->IsModified(), 0);
    }
    // A key whose record has kind 3 is written again when selected: its
    // predefined picture is loaded and submitted.
    {
      TouchPage p;
      auto rec = p.Image(P2_KEY_SOURCE, 4);
      std::memset(rec.picture, 0, sizeof rec.picture);
      p.cfg->UpdateImage(rec);
      p.Grid(0)->GotoCell(0, 3);
      const auto camera = touchconfigtest::StoredOf(TouchDlg::PredefinedPicture("Camera"));
      QCOMPARE(touchconfigtest::PictureOf(p.Image(P2_KEY_SOURCE, 4)), camera);
      QCOMPARE(p.dlg.findControl<QComboBox>(TouchDlg::IDC_STDIMAGE)->currentText(), QStringLiteral("Camera"));
      QVERIFY(p.Radio(TouchDlg::IDC_RADIO_STDIMAGE)->isChecked());
    }
    // Shift + Submit recreates every picture from the names without submitting.
    {
      TouchPage p;
      p.recorder.AnswerBoxes({IDYES});
      p.Click(TouchDlg::IDC_RADIO_CUSTOMTEXT);
      p.cfg->SetModified(0);
      p.Click(TouchDlg::IDC_SUBMIT, Qt::ShiftModifier);
      QCOMPARE(p.recorder.Boxes().size(), size_t(2));
      QCOMPARE(p.recorder.Boxes()[0].text,
               QStringLiteral("This will reset all of the buttons to use the panel name and recreate all buttons "
                              "images, continue?"));
      QCOMPARE(p.recorder.Boxes()[0].type, unsigned(MB_YESNO | MB_ICONWARNING));
      QCOMPARE(p.recorder.Boxes()[1].text, QStringLiteral("Image recreate finished. "));
      QCOMPARE(p.Image(P2_KEY_SOURCE, 1).customFlag, 0u);
      QCOMPARE(p.Image(P2_KEY_SOURCE, 2).customFlag, 0u);
      QCOMPARE(p.cfg->IsModified(), 1);
      // The grids are not refilled.
      QCOMPARE(p.Grid(0)->QuickGetText(3, 1), QStringLiteral("Custom Text"));
      // No: nothing happens.
      p.recorder.Clear();
      p.recorder.AnswerBoxes({IDNO});
      p.Click(TouchDlg::IDC_RADIO_CUSTOMTEXT, Qt::ShiftModifier);  // a handler ending in Submit
      QCOMPARE(p.recorder.Boxes().size(), size_t(1));
      QCOMPARE(p.Image(P2_KEY_SOURCE, 1).customFlag, 0u);
    }
    // Predefined Image without a choice refuses Submit.
    {
      TouchPage p;
      p.Click(TouchDlg::IDC_RADIO_STDIMAGE);
      QVERIFY(p.dlg.findControl<QComboBox>(TouchDlg::IDC_STDIMAGE)->isVisible());
      QCOMPARE(p.dlg.findControl<QComboBox>(TouchDlg::IDC_STDIMAGE)->currentIndex(), -1);
      p.Click(TouchDlg::IDC_SUBMIT);
      QCOMPARE(p.recorder.Boxes().size(), size_t(1));
      QCOMPARE(p.recorder.Boxes()[0].text, QStringLiteral("Please select one of the image types. "));
      QCOMPARE(p.Image(P2_KEY_SOURCE, 1).customFlag, 0u);
      // Choosing an entry stores it.
      auto* list = p.dlg.findControl<QComboBox>(TouchDlg::IDC_STDIMAGE);
      list->setCurrentIndex(list->findText("Tape"));
      emit list->activated(list->currentIndex());
      QCOMPARE(p.Image(P2_KEY_SOURCE, 1).customFlag, 3u);
      QCOMPARE(touchconfigtest::TextOf(p.Image(P2_KEY_SOURCE, 1)), QStringLiteral("Tape"));
    }
    // Control keys: the panel name is the table's name.
    {
      TouchPage p;
      p.Tab(5);
      p.Grid(5)->GotoCell(0, 2);
      p.Click(TouchDlg::IDC_RADIO_DEFNAME);
      p.dlg.grab();
      QCOMPARE(p.Shown(),
               touchconfigtest::StoredOf(
                   TextBitmap(&p.dlg, 32, 64).CreateBitmap("PRT/LK", "Arial Narrow", 1, 0xFFFFFF, 24, true)));
      QCOMPARE(p.Grid(5)->QuickGetText(1, 2), QStringLiteral("Name"));
    }
  }

  void theCustomTextEditorOpensOverThePictureAndRefusesLongTexts() {
    TouchPage p;
    p.dlg.activateWindow();
    QVERIFY(vktest::WaitForWindowActive(&p.dlg));
    p.Click(TouchDlg::IDC_RADIO_CUSTOMTEXT);
    auto* picture = p.dlg.findControl<QLabel>(TouchDlg::IDC_PICTURE);
    auto* editor = p.dlg.findControl<QTextEdit>(TouchDlg::IDC_CUSTOMTEXT);
    QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(editor->isVisible());
    QVERIFY(!picture->isVisible());
    QVERIFY(editor->hasFocus());
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("CAM"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, QStringLiteral("ONE"));
    vktest::SaveShot(&p.dlg, QStringLiteral("touch_custom_text_editor"));
    // A click elsewhere ends the edit: stored with its two-line picture.
    QTest::mouseClick(&p.dlg, Qt::LeftButton, {}, QPoint(p.dlg.width() - 5, p.dlg.height() - 5));
    QVERIFY(!editor->isVisible());
    QVERIFY(picture->isVisible());
    auto rec = p.Image(P2_KEY_SOURCE, 1);
    QCOMPARE(rec.customFlag, 1u);
    QCOMPARE(touchconfigtest::TextOf(rec), QStringLiteral("CAM\nONE"));
    QCOMPARE(touchconfigtest::PictureOf(rec), p.Shown());
    // 30 characters are taken, 31 refused with the message.
    for (int length : {30, 31}) {
      p.recorder.Clear();
      QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(10, 10));
      QVERIFY(editor->hasFocus());
      editor->selectAll();
      QTest::keyClicks(editor, QString(length, QLatin1Char('x')));
      QTest::mouseClick(&p.dlg, Qt::LeftButton, {}, QPoint(p.dlg.width() - 5, p.dlg.height() - 5));
      if (length == 30) {
        QVERIFY(p.recorder.Boxes().empty());
        QCOMPARE(touchconfigtest::TextOf(p.Image(P2_KEY_SOURCE, 1)), QString(30, QLatin1Char('x')));
      } else {
        QCOMPARE(p.recorder.Boxes().size(), size_t(1));
        QCOMPARE(p.recorder.Boxes()[0].text, QStringLiteral("Please do not input the text more than 30 characters."));
        QCOMPARE(touchconfigtest::TextOf(p.Image(P2_KEY_SOURCE, 1)), QString(30, QLatin1Char('x')));
      }
    }
    // A character the field's code page has no place for is refused, typed
    // or pasted, leaving, and at Submit; the stored text stays.
    const QString unheld = QStringLiteral(
        "The character \"\u03A9\" (U+03A9) cannot be stored: the configuration "
        "keeps its names in the code page WINDOWS-1252, which has no place for it.");
    for (bool pasted : {false, true}) {
      p.recorder.Clear();
      QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(10, 10));
      QVERIFY(editor->hasFocus());
      editor->selectAll();
      if (pasted) {
        QGuiApplication::clipboard()->setText(QStringLiteral("CAM\u03A9"));
        editor->paste();
      } else {
        heldtext::TypeKeys(editor, QStringLiteral("CAM\u03A9"));
      }
      QCOMPARE(editor->toPlainText(), QStringLiteral("CAM\u03A9"));
      QTest::mouseClick(&p.dlg, Qt::LeftButton, {}, QPoint(p.dlg.width() - 5, p.dlg.height() - 5));
      QCOMPARE(p.recorder.Boxes().size(), size_t(1));
      QCOMPARE(p.recorder.Boxes()[0].text, unheld);
      QCOMPARE(touchconfigtest::TextOf(p.Image(P2_KEY_SOURCE, 1)), QString(30, QLatin1Char('x')));
    }
    p.recorder.Clear();
    p.Click(TouchDlg::IDC_SUBMIT);
    QCOMPARE(p.recorder.Boxes().size(), size_t(1));
    QCOMPARE(p.recorder.Boxes()[0].text, unheld);
    QCOMPARE(touchconfigtest::TextOf(p.Image(P2_KEY_SOURCE, 1)), QString(30, QLatin1Char('x')));
    // A text too long for the field reaching Submit is cut to 31 bytes.
    p.recorder.Clear();
    editor->setPlainText(QString(40, QLatin1Char('y')));
    p.Click(TouchDlg::IDC_SUBMIT);
    QCOMPARE(touchconfigtest::TextOf(p.Image(P2_KEY_SOURCE, 1)), QString(31, QLatin1Char('y')));
  }

  void aPictureFileIsChosenThroughTheOpenChoice() {
    QTemporaryDir folder;
    QImage drawn(128, 64, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 16; ++x) drawn.setPixel(x, y, qRgb(0, 0, 0));  // a black band on the left
    const QString file = folder.filePath("band.bmp");
    QVERIFY(drawn.save(file, "BMP"));
    const QString notBitmap = folder.filePath("note.bmp");
    {
      QFile f(notBitmap);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("PNG is not BM");
    }
    TouchPage p;
    p.Grid(0)->GotoCell(0, 1);
    p.recorder.AnswerFiles({notBitmap, file});
    p.Click(TouchDlg::IDC_RADIO_CUSTOMIMAGE);
    // A file that is no bitmap is ignored without a message; its name shows.
    QCOMPARE(p.recorder.Files().size(), size_t(1));
    QVERIFY(!p.recorder.Files()[0].save);
    QCOMPARE(p.recorder.Files()[0].choice.filter, QStringLiteral("Bitmap Files(*.bmp)|*.bmp|All Files(*.*)|*.*||"));
    QCOMPARE(p.recorder.Files()[0].choice.defaultExtension, QStringLiteral("bmp"));
    QVERIFY(p.recorder.Files()[0].choice.startFolder.endsWith("touchconfig-data/Kova/Vorlign/ButtonImages"));
    QVERIFY(QDir(p.recorder.Files()[0].choice.startFolder).exists());
    QVERIFY(p.recorder.Boxes().empty());
    QCOMPARE(p.dlg.findControl<QLineEdit>(TouchDlg::IDC_FILENAME)->text(), QStringLiteral("note.bmp"));
    QCOMPARE(p.Image(P2_KEY_SOURCE, 2).customFlag, 1u);
    p.Click(TouchDlg::IDC_RADIO_CUSTOMIMAGE);
    const auto rec = p.Image(P2_KEY_SOURCE, 2);
    QCOMPARE(rec.customFlag, 2u);
    QCOMPARE(touchconfigtest::TextOf(rec), QStringLiteral("band.bmp"));
    // Scaled to 64 x 32: the band is the left 8 pixels of every row.
    for (int row = 0; row < 32; ++row) {
      QCOMPARE(int(rec.picture[row * 8]), 0xFF);
      QCOMPARE(int(rec.picture[row * 8 + 1]), 0x00);
    }
    QCOMPARE(p.Grid(0)->QuickGetText(3, 1), QStringLiteral("User Image"));
  }

  void theShownPictureIsSavedWithItsPanelFiles() {
    QTemporaryDir folder;
    TouchPage p;
    auto* picture = p.dlg.findControl<QLabel>(TouchDlg::IDC_PICTURE);
    p.recorder.AnswerMenus({TouchDlg::ID_SAVE_IMAGE});
    p.recorder.AnswerFiles({folder.filePath("key.bmp")});
    QTest::mouseClick(picture, Qt::RightButton, {}, QPoint(5, 5));
    QCOMPARE(p.recorder.Menus().size(), size_t(1));
    QCOMPARE(p.recorder.Menus()[0].items.size(), size_t(1));
    QCOMPARE(p.recorder.Menus()[0].items[0].text, QStringLiteral("Save image..."));
    QVERIFY(p.recorder.Files()[0].save);
    QVERIFY(p.recorder.Files()[0].choice.askOverwrite);
    QCOMPARE(p.recorder.Boxes().size(), size_t(1));
    QCOMPARE(p.recorder.Boxes()[0].text, QStringLiteral("Saved successfully."));
    QFile bmp(folder.filePath("key.bmp"));
    QVERIFY(bmp.open(QIODevice::ReadOnly));
    const QByteArray bytes = bmp.readAll();
    QCOMPARE(bytes.size(), 14 + 48 + 256);
    QVERIFY(bytes.startsWith("BM"));
    QCOMPARE(QFileInfo(folder.filePath("key.72p")).size(), qint64(256));
    QVERIFY(QFileInfo::exists(folder.filePath("key.txt")));
    // The saved bitmap reads back as the picture shown.
    QCOMPARE(touchconfigtest::StoredOf(QImage(folder.filePath("key.bmp")).convertToFormat(QImage::Format_RGB32)),
             p.Shown());
    // A right click beside the picture opens nothing.
    QTest::mouseClick(&p.dlg, Qt::RightButton, {}, QPoint(p.dlg.width() - 5, p.dlg.height() - 5));
    QCOMPARE(p.recorder.Menus().size(), size_t(1));
    // A folder that cannot be written: "Saved failed." and no file.
    p.recorder.Clear();
    p.recorder.AnswerMenus({TouchDlg::ID_SAVE_IMAGE});
    p.recorder.AnswerFiles({folder.filePath("missing/key.bmp")});
    QTest::mouseClick(picture, Qt::RightButton, {}, QPoint(5, 5));
    QCOMPARE(p.recorder.Boxes().size(), size_t(1));
    QCOMPARE(p.recorder.Boxes()[0].text, QStringLiteral("Saved failed."));
    QVERIFY(!QFileInfo::exists(folder.filePath("missing")));
    // Cancelled: nothing.
    p.recorder.Clear();
    p.recorder.AnswerMenus({TouchDlg::ID_SAVE_IMAGE});
    QTest::mouseClick(picture, Qt::RightButton, {}, QPoint(5, 5));
    QVERIFY(p.recorder.Boxes().empty());
  }

  void withoutAConfigurationThePageStaysEmpty() {
    TouchDlg dlg;
    dlg.resize(600, 400);
    dlg.show();
    dlg.InitData(nullptr);
    QVERIFY(dlg.GetGrid(0) == nullptr);
    QVERIFY(dlg.GetCurrentPicture().isNull());
    // An empty configuration: empty grids, no picture, the layout still runs.
    auto cfg = CSCCommonCfg::CreateConfiguration(SC_CONFIGURE_V3, nullptr);
    TouchDlg empty;
    empty.resize(600, 400);
    empty.show();
    empty.InitData(cfg.get());
    QCOMPARE(empty.GetGrid(0)->RowCount(), 0L);
    QCOMPARE(empty.GetGrid(3)->RowCount(), 1L);  // UNDO
    QVERIFY(empty.GetCurrentPicture().isNull());
    QVERIFY(empty.GetGrid(0)->width() >= 305);
  }
};

VK_QTEST_MAIN(TouchConfigurationTest)
#include "test_touch_configuration.moc"
