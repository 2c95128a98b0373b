// The animated picture control on small GIF files written byte by byte
// (tests/data/gif): still pictures, frames with their delays and disposal,
// broken files, a second load while playing, and a JPEG.
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QtTest>

#include "ShellTestSupport.h"
#include "vorlign/shell/GifWalk.h"
#include "vorlign/shell/PictureEx.h"

namespace {

// VK_TEST_DATA_DIR has to be a string literal: it is joined to "/gif/" at compile time, so the
// data folder is fixed when the test is built.
QString Gif(const char* name) { return QStringLiteral(VK_TEST_DATA_DIR "/gif/") + name; }

// A file that cannot be opened gives an empty array and no message, so the caller notices it by
// what the picture or the walk then reports.
QByteArray FileBytes(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

// GIF pixels come from a colour table without loss, so the tests can compare canvas pixels with
// these colours exactly.
const QColor kRed(255, 0, 0), kBlue(0, 0, 255), kGreen(0, 255, 0);

}  // namespace

// The tests move an animation on with Step() and do not wait for the timer, so the frame on show
// depends on the calls made and not on the machine's speed.
class TestPicture : public QObject {
  Q_OBJECT

 private slots:
  // A single image is not counted as a frame: FrameCount() stays 0, and Play() has nothing to
  // start, yet the picture is drawn on the canvas and the widget takes its size.
  void oneFrameIsAStillPictureWithoutTimer() {
    CPictureEx picture;
    QVERIFY(picture.Load(Gif("one_frame.gif")));
    QVERIFY(picture.IsGifPicture());
    QVERIFY(!picture.IsAnimation());
    QCOMPARE(picture.FrameCount(), 0);
    QCOMPARE(picture.PictureSize(), QSize(4, 4));
    picture.Play();
    QVERIFY(!picture.IsAnimating());
    // QColor built from a pixel value ignores the alpha part, so this compares the colour alone.
    QCOMPARE(QColor(picture.GetCanvas().pixel(2, 2)), kRed);
    QCOMPARE(picture.size(), QSize(4, 4));
  }

  // Qt Test runs brokenFilesFailCleanly() once for each row added here and names the row in a
  // failure.
  void brokenFilesFailCleanly_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("no image block") << FileBytes(Gif("no_image.gif"));
    QTest::newRow("truncated block") << FileBytes(Gif("truncated.gif"));
    QTest::newRow("header only") << QByteArray("GIF89a", 6);
    // The length is given because the data holds zero bytes: without it QByteArray would stop at
    // the first one and keep 7 of the 13 bytes.
    QTest::newRow("colour table past the end") << QByteArray("GIF89a\x04\x00\x04\x00\x87\x00\x00", 13);
    QTest::newRow("unknown block") << QByteArray("GIF89a\x04\x00\x04\x00\x00\x00\x00\x99", 14);
    QTest::newRow("not a picture") << QByteArray("hello");
    QTest::newRow("empty") << QByteArray();
  }
  void brokenFilesFailCleanly() {
    QFETCH(QByteArray, data);
    CPictureEx picture;
    QVERIFY(!picture.Load(data));
    QVERIFY(!picture.IsAnimating());
    QCOMPARE(picture.FrameCount(), 0);
    picture.Play();  // nothing to play
    QVERIFY(!picture.IsAnimating());
  }

  void missingFileIsLogged() {
    CPictureEx picture;
    QVERIFY(!picture.Load(QStringLiteral("/nonexistent/picture.gif")));
    // The macro names stand inside a string literal, where the preprocessor leaves them alone, so
    // the log has to hold these very words.
    QVERIFY(shelltest::LogText().find("__FILE__, CPictureEx::Load(), __LINE__") != std::string::npos);
  }

  void walkGivesEachFramesPlaceDelayAndDisposal() {
    const QByteArray data = FileBytes(Gif("disposal3.gif"));
    // The walk is given a raw pointer into data, so data must stay alive and unchanged while it
    // reads.
    CGifWalk walk(reinterpret_cast<const uint8_t*>(data.constData()), static_cast<size_t>(data.size()));
    QCOMPARE(walk.Walk(), CGifWalk::Kind::Animation);
    // 12 bytes are four colours of three bytes each. With the 13 bytes that come before the table
    // they make the 25 bytes each frame's own GIF starts with.
    QCOMPARE(walk.ColorTableSize(), size_t(12));
    const auto& frames = walk.Frames();
    QCOMPARE(frames.size(), size_t(3));
    QCOMPARE(frames[1].left, 1u);
    QCOMPARE(frames[1].top, 1u);
    QCOMPARE(frames[1].width, 2u);
    QCOMPARE(frames[1].disposal, 3u);
    QCOMPARE(frames[1].delay, 10u);
    // Each frame is a GIF of its own: the file's first 25 bytes, its blocks, a trailer.
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(frames[2].gif.data()), 25), data.left(25));
    QCOMPARE(frames[2].gif.back(), uint8_t(0x3B));
    const QByteArray delays = FileBytes(Gif("delays.gif"));
    CGifWalk second(reinterpret_cast<const uint8_t*>(delays.constData()), static_cast<size_t>(delays.size()));
    QCOMPARE(second.Walk(), CGifWalk::Kind::Animation);
    QCOMPARE(second.Frames()[2].delay, CGifWalk::kNoDelay);  // no graphic control extension
    // A delay counts hundredths of a second, so 5 gives 50 ms and 25 gives 250 ms. A delay below
    // 5, or none at all, plays as 100 ms.
    QCOMPARE(CGifWalk::DelayMs(4), 100u);
    QCOMPARE(CGifWalk::DelayMs(5), 50u);
    QCOMPARE(CGifWalk::DelayMs(25), 250u);
    QCOMPARE(CGifWalk::DelayMs(CGifWalk::kNoDelay), 100u);
  }

  void delaysPlayAsTheFileSays() {
    CPictureEx picture;
    QVERIFY(picture.Load(FileBytes(Gif("delays.gif"))));
    QVERIFY(picture.IsAnimation());
    QCOMPARE(picture.FrameCount(), 3);
    picture.Play();
    QVERIFY(picture.IsAnimating());
    QCOMPARE(picture.CurrentFrame(), 0);
    QCOMPARE(picture.CurrentDelayMs(), 100);  // delay 4
    QCOMPARE(QColor(picture.GetCanvas().pixel(0, 0)), kRed);
    picture.Step();
    QCOMPARE(picture.CurrentFrame(), 1);
    QCOMPARE(picture.CurrentDelayMs(), 250);  // delay 25
    QCOMPARE(QColor(picture.GetCanvas().pixel(0, 0)), kBlue);
    picture.Step();
    QCOMPARE(picture.CurrentDelayMs(), 100);  // no delay given
    QCOMPARE(QColor(picture.GetCanvas().pixel(0, 0)), kGreen);
    picture.Step();
    QCOMPARE(picture.CurrentFrame(), 0);  // round again
    // A stop keeps the frame; Play goes on from it.
    picture.Step();
    picture.StopAnimation();
    QVERIFY(!picture.IsAnimating());
    QCOMPARE(picture.CurrentFrame(), 1);
    picture.Play();
    QCOMPARE(picture.CurrentFrame(), 1);
    QVERIFY(picture.IsAnimating());
  }

  // The second frame is a square from (1,1) to (2,2) with disposal 3. While it shows, (0,0) stays
  // red; the next step first puts back what lay under the square.
  void disposalThreeRestoresTheArea() {
    CPictureEx picture;
    QVERIFY(picture.Load(Gif("disposal3.gif")));
    picture.Play();
    QCOMPARE(QColor(picture.GetCanvas().pixel(1, 1)), kRed);
    picture.Step();
    QCOMPARE(QColor(picture.GetCanvas().pixel(1, 1)), kBlue);
    QCOMPARE(QColor(picture.GetCanvas().pixel(2, 2)), kBlue);
    QCOMPARE(QColor(picture.GetCanvas().pixel(0, 0)), kRed);
    picture.Step();  // the blue square's area comes back before the green pixel
    QCOMPARE(QColor(picture.GetCanvas().pixel(1, 1)), kRed);
    QCOMPARE(QColor(picture.GetCanvas().pixel(2, 2)), kRed);
    QCOMPARE(QColor(picture.GetCanvas().pixel(3, 3)), kGreen);
  }

  void aSecondLoadStopsTheFirst() {
    CPictureEx picture;
    QVERIFY(picture.Load(Gif("delays.gif")));
    picture.Play();
    QVERIFY(picture.IsAnimating());
    QVERIFY(picture.Load(Gif("one_frame.gif")));
    QVERIFY(!picture.IsAnimating());
    QCOMPARE(picture.CurrentFrame(), 0);
    // A failed load does not keep the earlier picture: IsGifPicture() turns false although a good
    // GIF was loaded just before.
    QVERIFY(!picture.Load(Gif("no_image.gif")));
    QVERIFY(!picture.IsGifPicture());
  }

  // The JPEG is made in memory. Its colours are not compared, since the format does not keep them
  // exactly; the size is.
  void aJpegTakesItsOwnSize() {
    QImage source(7, 5, QImage::Format_RGB32);
    source.fill(Qt::darkCyan);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(source.save(&buffer, "JPG"));
    CPictureEx picture;
    QVERIFY(picture.Load(jpeg));
    QVERIFY(!picture.IsGifPicture());
    QCOMPARE(picture.PictureSize(), QSize(7, 5));
    picture.Play();
    QVERIFY(!picture.IsAnimating());
  }

  void theProgramsLights() {
    CPictureEx blinking, steady;
    QVERIFY(blinking.Load(QStringLiteral(":/shell/gif217.gif")));
    QVERIFY(steady.Load(QStringLiteral(":/shell/gif288.gif")));
    QCOMPARE(blinking.FrameCount(), 2);
    QCOMPARE(blinking.PictureSize(), QSize(16, 16));
    QVERIFY(!steady.IsAnimation());
    blinking.Play();
    QCOMPARE(blinking.CurrentDelayMs(), 500);
  }
};

VK_SHELL_TEST_MAIN(TestPicture)
#include "test_picture.moc"
