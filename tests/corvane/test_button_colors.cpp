// The button colours page: five previews of the key classes on their start
// colours, a colour chosen in a list, Reset's second set of colours, and a
// spare button that does nothing. The previews' backgrounds are checked by
// their pixels; a picture of the page goes to the test output.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "TestPictures.h"
#include "corvane/panelconfig/DlgButtonColors.h"
#include "vkdialog/ModalRecorder.h"
#include "QtTestMain.h"

namespace buttoncolorstest {

using Dlg = VkControl::CDlgButtonColors;

// The background of a preview: its top-left corner, where no text is drawn.
QRgb Background(const Dlg& dlg, int cls) { return dlg.GetPreview(cls).pixel(0, 0) & 0xFFFFFF; }

QRgb Expected(int r, int g, int b) { return qRgb(r, g, b) & 0xFFFFFF; }

}  // namespace buttoncolorstest

using buttoncolorstest::Background;
using buttoncolorstest::Expected;
using ColorsDlg = buttoncolorstest::Dlg;

class ButtonColorsTest : public QObject {
  Q_OBJECT

 private slots:
  void previewsStartListsChoicesAndReset() {
    vkui::ModalRecorder recorder;
    ColorsDlg dlg;
    dlg.show();
    dlg.InitData(nullptr);
    // The lists are sorted: their positions are the colour table's.
    auto* dest = dlg.findControl<QComboBox>(ColorsDlg::IDC_FIRST_LIST + 1);
    QStringList entries;
    for (int i = 0; i < dest->count(); ++i) entries << dest->itemText(i);
    QCOMPARE(entries, (QStringList{"Blue", "Cyan", "Green", "Orange", "Purple", "Red", "White", "Yellow"}));
    QCOMPARE(dest->currentIndex(), 0);
    // At start: SOURCE cyan, DEST green, SALVO orange, LEVEL purple, CTRL red.
    const QRgb start[] = {Expected(0, 255, 255), Expected(0, 170, 0), Expected(255, 128, 0), Expected(170, 0, 255),
                          Expected(255, 0, 0)};
    for (int cls = 0; cls < ColorsDlg::kClassCount; ++cls) {
      QCOMPARE(Background(dlg, cls), start[cls]);
      QCOMPARE(dlg.GetPreview(cls).size(), QSize(64, 32));
      // The class name in black.
      const QImage preview = dlg.GetPreview(cls);
      int black = 0;
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) black += (preview.pixel(x, y) & 0xFFFFFF) == 0;
      QVERIFY2(black > 20, ColorsDlg::kClassTexts[cls]);
      QCOMPARE(dlg.findControl<QLabel>(ColorsDlg::IDC_FIRST_PREVIEW + cls)->pixmap().toImage().pixel(0, 0) & 0xFFFFFF,
               start[cls]);
    }
    vktest::SaveShot(&dlg, QStringLiteral("button_colours_start"));
    // Choosing "Yellow" in the DEST list.
    dest->setCurrentIndex(dest->findText("Yellow"));
    emit dest->activated(dest->currentIndex());
    QCOMPARE(Background(dlg, 1), Expected(255, 255, 0));
    QCOMPARE(dlg.GetColorIndex(1), 7);
    QCOMPARE(Background(dlg, 0), start[0]);
    // "Button2" does nothing.
    QTest::mouseClick(dlg.findControl<QPushButton>(ColorsDlg::IDC_BUTTON2), Qt::LeftButton);
    QCOMPARE(Background(dlg, 1), Expected(255, 255, 0));
    // Reset: green, purple, yellow, blue and (224, 224, 170); the lists stay.
    QTest::mouseClick(dlg.findControl<QPushButton>(ColorsDlg::IDC_RESET), Qt::LeftButton);
    const QRgb reset[] = {Expected(0, 170, 0), Expected(170, 0, 255), Expected(255, 255, 0), Expected(0, 120, 255),
                          Expected(224, 224, 170)};
    for (int cls = 0; cls < ColorsDlg::kClassCount; ++cls) QCOMPARE(Background(dlg, cls), reset[cls]);
    QCOMPARE(dest->currentText(), QStringLiteral("Yellow"));
    QCOMPARE(dlg.findControl<QComboBox>(ColorsDlg::IDC_FIRST_LIST)->currentText(), QStringLiteral("Blue"));
    vktest::SaveShot(&dlg, QStringLiteral("button_colours_reset"));
    QVERIFY(recorder.Boxes().empty());
  }
};

VK_QTEST_MAIN(ButtonColorsTest)
#include "test_button_colors.moc"
