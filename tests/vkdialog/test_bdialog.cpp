// Background pictures of CBDialog: tiled, centred and stretched, and the
// picture as its own mask (white lets the background through).
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include "VkDialogPictures.h"
#include "vkdialog/BDialog.h"
#include "QtTestMain.h"

namespace {

constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kBlue = 0xFF0000FF;
const QColor kBackground(0, 160, 0);

// The palette fill stands for the dialog's own background, so any pixel the picture leaves free
// reads as kBackground.
class PictureDialog : public CBDialog {
 public:
  PictureDialog() : CBDialog(500) {
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBackground);
    setPalette(pal);
    setAutoFillBackground(true);
  }
  // Detaches while the object is still a PictureDialog; once this body ends only the base class
  // parts remain.
  ~PictureDialog() override { DetachHandle(); }
};

}  // namespace

class TestBDialog : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;

  // The file name is the bare picture id, for example 901.png. A failed QVERIFY returns from this
  // helper only, so the caller runs on although the test is marked as failed.
  void WritePicture(unsigned id, const QImage& image) {
    QVERIFY(image.save(dir_.filePath(QStringLiteral("%1.png").arg(id))));
  }

  // grab() renders the widget without showing it, so no test here has to wait for a window. The
  // resize must come first, because it sets the area that is painted.
  static QImage Shot(PictureDialog& d, const QSize& size) {
    d.resize(size);
    return d.grab().toImage();
  }

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    // Has to run before the first SetBitmap of a picture written here, as the ids are looked up
    // under this prefix.
    QDir::addSearchPath(QString::fromLatin1(kBitmapSearchPrefix), dir_.path());
    // 10 x 10: red corner pixel, the rest blue.
    QImage corner(10, 10, QImage::Format_RGB32);
    corner.fill(kBlue);
    corner.setPixel(0, 0, kRed);
    WritePicture(901, corner);
    // 2 x 2: left column red, right column blue.
    QImage halves(2, 2, QImage::Format_RGB32);
    halves.setPixel(0, 0, kRed);
    halves.setPixel(0, 1, kRed);
    halves.setPixel(1, 0, kBlue);
    halves.setPixel(1, 1, kBlue);
    WritePicture(902, halves);
    // 4 x 4 line drawing: a black column, a grey column, the rest white.
    QImage lines(4, 4, QImage::Format_RGB32);
    lines.fill(Qt::white);
    for (int y = 0; y < 4; ++y) {
      lines.setPixel(1, y, 0xFF000000);
      lines.setPixel(2, y, 0xFF808080);
    }
    WritePicture(919, lines);
  }

  void aDialogWithoutPicturesErasesNormally() {
    PictureDialog d;
    // No 4711.png is written, so loading fails with 1, where a picture that is found gives 0.
    QCOMPARE(d.SetBitmap(4711), 1);
    const QImage shot = Shot(d, QSize(30, 20));
    QCOMPARE(shot.pixelColor(0, 0), kBackground);
    QCOMPARE(shot.pixelColor(29, 19), kBackground);
  }

  void tileRepeatsThePictureFromTheTopLeft() {
    PictureDialog d;
    QCOMPARE(d.SetBitmap(901), 0);
    QCOMPARE(d.GetDrawMode(), 0);
    const QImage shot = Shot(d, QSize(35, 25));
    QCOMPARE(shot.pixel(0, 0), kRed);
    // Tiles start at x = 0, 10, 20, 30 and y = 0, 10, 20, and each shows its red corner there.
    QCOMPARE(shot.pixel(10, 0), kRed);
    QCOMPARE(shot.pixel(30, 20), kRed);
    QCOMPARE(shot.pixel(5, 5), kBlue);
    // The last tile is cut off: (34, 24) is pixel (4, 4) of the picture.
    QCOMPARE(shot.pixel(34, 24), kBlue);
  }

  void centreKeepsTheBackgroundAround() {
    PictureDialog d;
    d.SetBitmap(901);
    d.SetDrawMode(1);
    const QImage shot = Shot(d, QSize(40, 30));
    QCOMPARE(shot.pixel(15, 10), kRed);  // ((40 - 10) / 2, (30 - 10) / 2)
    QCOMPARE(shot.pixel(20, 15), kBlue);
    // The picture covers x 15 to 24 and y 10 to 19, so this point lies outside it.
    QCOMPARE(shot.pixelColor(2, 2), kBackground);
    QCOMPARE(shot.pixelColor(38, 28), kBackground);
  }

  void stretchFillsTheClientArea() {
    PictureDialog d;
    d.SetBitmap(902);
    d.SetDrawMode(2);
    const QImage shot = Shot(d, QSize(40, 30));
    // Each picture column grows to 20 pixels. Both samples stay far from the seam at x = 20, where
    // scaling could blend the colours.
    QCOMPARE(shot.pixel(2, 2), kRed);
    QCOMPARE(shot.pixel(37, 27), kBlue);
    vktest::SaveShot(&d, QStringLiteral("bdialog_stretch"));
  }

  void anUnknownModeLeavesTheModeInForce() {
    PictureDialog d;
    d.SetDrawMode(2);
    // The valid modes used here are 0, 1 and 2, so 3 and -1 are the nearest values outside.
    d.SetDrawMode(3);
    QCOMPARE(d.GetDrawMode(), 2);
    d.SetDrawMode(-1);
    QCOMPARE(d.GetDrawMode(), 2);
  }

  void thePictureAsItsOwnMaskDrawsItsLinesOverTheBackground() {
    PictureDialog d;
    // No picture 920 is written, yet the call succeeds and the picture itself serves as the mask.
    QCOMPARE(d.SetBitmap(919, 920), 0);
    const QImage shot = Shot(d, QSize(8, 4));
    // The area is two tiles wide, so the mask must repeat along with the picture. In the grey
    // column, green is 0xA0 & 0x80 = 0x80, while red and blue stay 0.
    for (int x0 : {0, 4}) {
      QCOMPARE(shot.pixelColor(x0 + 0, 1), kBackground);      // white: transparent
      QCOMPARE(shot.pixelColor(x0 + 1, 1), QColor(0, 0, 0));  // black: drawn
      // Neither black nor white: the background AND the picture.
      QCOMPARE(shot.pixelColor(x0 + 2, 1), QColor(0, 160 & 0x80, 0));
    }
    // Without the mask the same picture covers the background.
    PictureDialog plain;
    plain.SetBitmap(919);
    QCOMPARE(Shot(plain, QSize(8, 4)).pixelColor(0, 1), QColor(255, 255, 255));
  }

  void maskedPicturesAreCentredAndStretchedToo() {
    PictureDialog d;
    d.SetBitmap(919, 1);
    d.SetDrawMode(1);
    // The picture starts at ((12 - 4) / 2, (8 - 4) / 2) = (4, 2), so (5, 3) is its pixel (1, 1)
    // and (4, 3) falls in the white column.
    QImage shot = Shot(d, QSize(12, 8));
    QCOMPARE(shot.pixelColor(5, 3), QColor(0, 0, 0));  // column 1 of the picture at x = 4
    QCOMPARE(shot.pixelColor(4, 3), kBackground);
    QCOMPARE(shot.pixelColor(0, 0), kBackground);
    d.SetDrawMode(2);
    shot = Shot(d, QSize(40, 40));
    // Each picture column is now 10 pixels wide: the black one covers x 10 to 19, the white one x
    // 0 to 9.
    QCOMPARE(shot.pixelColor(15, 20), QColor(0, 0, 0));
    QCOMPARE(shot.pixelColor(2, 20), kBackground);
  }
};

VK_QTEST_MAIN(TestBDialog)
#include "test_bdialog.moc"
