// The modeless prompt: shown without blocking, with its text and caption,
// and gone for good however it is closed.
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include "vkdialog/VkModelessMsg.h"
#include "QtTestMain.h"
#include "QtWait.h"
#include "VkDialogPictures.h"

using vktest::SavePng;

namespace {
// topLevelWidgets() lists hidden windows too, so a box that was merely hidden on closing would
// still be counted.
int OpenBoxes() {
  int count = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<CVkModelessMsg*>(w)) ++count;
  return count;
}

// Delivers pending deleteLater() requests at once, for all receivers. Without it a closed box
// would still exist when a test looks at its pointer, since no event loop runs in between.
void FlushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
}  // namespace

class TestModelessMsg : public QObject {
  Q_OBJECT

 private slots:
  void NullTextOpensNothing() {
    QVERIFY(CVkModelessMsg::ShowModelessMessage(QString()) == nullptr);
    QCOMPARE(OpenBoxes(), 0);
  }

  void ShowsTextAndCaption() {
    // QPointer turns null when the box is destroyed, so the test can ask about the box after its
    // deletion.
    QPointer<CVkModelessMsg> box = CVkModelessMsg::ShowModelessMessage(QStringLiteral("Downloading EDID..."));
    QVERIFY(box);
    QVERIFY(box->isVisible());
    QVERIFY(!box->isModal());
    // With no caption passed, the box falls back to "Prompt".
    QCOMPARE(box->windowTitle(), QStringLiteral("Prompt"));
    auto* text = box->findControl<QLabel>(CVkModelessMsg::kTextId);
    QVERIFY(text);
    QCOMPARE(text->text(), QStringLiteral("Downloading EDID..."));
    QCOMPARE(box->TemplateId(), 274u);
    SavePng(*box, "modeless_msg");

    // A second message opens a box of its own and does not reuse the first.
    QPointer<CVkModelessMsg> other =
        CVkModelessMsg::ShowModelessMessage(QStringLiteral("Done."), QStringLiteral("Bremt download"));
    QCOMPARE(other->windowTitle(), QStringLiteral("Bremt download"));
    QCOMPARE(OpenBoxes(), 2);

    // OK closes and frees it.
    auto* ok = box->findControl<QPushButton>(IDOK);
    QVERIFY(ok);
    QTest::mouseClick(ok, Qt::LeftButton);
    FlushDeletes();
    QVERIFY(box.isNull());
    // One box is left, so closing the first did not touch the other.
    QCOMPARE(OpenBoxes(), 1);

    // The close box as well: nothing hidden stays behind.
    other->close();
    FlushDeletes();
    QVERIFY(other.isNull());
    QCOMPARE(OpenBoxes(), 0);
  }

  // However long the message, all of it shows: the label holds the wrapped
  // text, the box holds the label, and OK stays below the text.
  void TheWholeTextShows_data() {
    // Qt Test pairs this slot with TheWholeTextShows by name and runs that test once for each row.
    QTest::addColumn<QString>("text");
    QTest::newRow("one line") << QStringLiteral("Downloading EDID...");
    QTest::newRow("upload failure") << QStringLiteral(
        "Failed to upload. Error cause: Some error has happened during getting the APP address.\r\n");
    QTest::newRow("several lines") << QStringLiteral(
        "Download Failed to [Dorrin RX 1 - 127.0.0.61]!\r\nSome error has happened during sending message to "
        "device.\r\nCheck the cable and try again.\r\n");
  }

  void TheWholeTextShows() {
    QFETCH(QString, text);
    QPointer<CVkModelessMsg> box = CVkModelessMsg::ShowModelessMessage(text);
    QVERIFY(box);
    auto* label = box->findControl<QLabel>(CVkModelessMsg::kTextId);
    auto* ok = box->findControl<QPushButton>(IDOK);
    QVERIFY(label && ok);
    // The label keeps the text unchanged, including the line breaks at its end.
    QCOMPARE(label->text(), text);
    // heightForWidth gives the height the wrapped text needs at the present width. If it were more
    // than the label has, the last lines would be cut off.
    QVERIFY(label->heightForWidth(label->width()) <= label->height());
    // Wrapping breaks between words, so a single word wider than the label would be cut at the
    // side, which the height check alone could miss.
    for (const QString& line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
      for (const QString& word : line.split(' '))
        QVERIFY2(label->fontMetrics().horizontalAdvance(word) <= label->width(), qPrintable(word));
    QVERIFY(box->rect().contains(label->geometry()));
    QVERIFY(box->rect().contains(ok->geometry()));
    // bottom() is the last row inside the label, so the strict comparison means the two share no
    // pixel row.
    QVERIFY(ok->geometry().top() > label->geometry().bottom());
    // Blanks in the row name become underscores, for example modeless_msg_one_line.
    SavePng(*box, qPrintable(QStringLiteral("modeless_msg_%1").arg(QTest::currentDataTag()).replace(' ', '_')));
    // Each data row must free its box, because other tests count the open boxes and expect none to
    // be left over.
    box->close();
    FlushDeletes();
  }

  void EscapeClosesAndFrees() {
    QPointer<CVkModelessMsg> box = CVkModelessMsg::ShowModelessMessage(QStringLiteral("Wait"));
    // The key press is sent once the window is really on screen.
    QVERIFY(vktest::WaitForWindowExposed(box.data()));
    QTest::keyClick(box.data(), Qt::Key_Escape);
    FlushDeletes();
    QVERIFY(box.isNull());
    QCOMPARE(OpenBoxes(), 0);
  }
};

VK_QTEST_MAIN(TestModelessMsg)
#include "test_controls_modelessmsg.moc"
