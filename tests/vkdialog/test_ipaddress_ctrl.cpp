// The four-field address control typed into like a user: blank, partial and
// full addresses, values set and cleared, and the keys that move between the
// fields.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QtTest>

#include "vkdialog/IPAddressCtrl.h"
#include "QtTestMain.h"
#include "QtWait.h"

namespace {

// Types the text into whichever field has the focus, key by key: "\b" is
// Backspace, "<" and ">" the arrows, "^" Ctrl+V.
void Type(const QString& text) {
  // Text is sent one character at a time, so each key goes through the control's own handling
  // before the next one is aimed.
  for (QChar c : text) {
    // The focus is looked up again for each key, because a key can move it: in "10.1" the dot
    // moves on, and the last 1 has to go to the second field.
    QWidget* focus = QApplication::focusWidget();
    // A failed check returns from this helper only; the calling test goes on to its own
    // comparisons.
    QVERIFY(focus);
    if (c == '\b') {
      QTest::keyClick(focus, Qt::Key_Backspace);
    } else if (c == '<') {
      QTest::keyClick(focus, Qt::Key_Left);
    } else if (c == '>') {
      QTest::keyClick(focus, Qt::Key_Right);
    } else if (c == '^') {
      QTest::keyClick(focus, Qt::Key_V, Qt::ControlModifier);
    } else {
      QTest::keyClicks(focus, QString(c));
    }
  }
}

// Reads the texts rather than the address, which keeps apart what the number cannot: a blank field
// from a 0, and "001" from "1".
QStringList Fields(const vkui::IPAddressCtrl& c) {
  QStringList out;
  for (int i = 0; i < 4; ++i) out << c.Field(i)->text();
  return out;
}

}  // namespace

// Each data row builds its own window and control, so no field text or focus carries over from one
// row to the next; the clipboard is the one thing they share.
class TestIPAddressCtrl : public QObject {
  Q_OBJECT

 private slots:
  // Here `filled` is the number of fields holding text. In `address` the first field is the top
  // byte and a blank field counts as 0, so "10.1" gives 2 and 0x0A010000.
  void typedAddresses_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("filled");
    QTest::addColumn<uint>("address");
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("blank") << "" << 0 << 0u << QStringList{"", "", "", ""};
    QTest::newRow("partial") << "10.1" << 2 << 0x0A010000u << QStringList{"10", "1", "", ""};
    QTest::newRow("three digits move on") << "192168.1.20" << 4 << 0xC0A80114u << QStringList{"192", "168", "1", "20"};
    // The third digit has already moved the focus on, so the dot arrives in a blank field and must
    // not skip it.
    QTest::newRow("dot after three digits")
        << "192.168.1.20" << 4 << 0xC0A80114u << QStringList{"192", "168", "1", "20"};
    // A field's value is held down to 255, here 0xFF in the top byte.
    QTest::newRow("above 255") << "300.7" << 2 << 0xFF070000u << QStringList{"255", "7", "", ""};
    QTest::newRow("letters ignored") << "1a2.x3" << 2 << 0x0C030000u << QStringList{"12", "3", "", ""};
    QTest::newRow("dot on a blank field stays") << "..5" << 1 << 0x05000000u << QStringList{"5", "", "", ""};
    // The first Backspace empties the second field; the other two between them go back and take
    // the 0 off "10". The 7 then follows the remaining 1, giving 17, or 0x11.
    QTest::newRow("backspace goes back") << "10.1\b\b\b7" << 1 << 0x11000000u << QStringList{"17", "", "", ""};
    // Left from the start of a field goes to the end of the one before.
    QTest::newRow("arrows") << "10.20<<<9" << 2 << 0x6D140000u << QStringList{"109", "20", "", ""};
  }

  // Types into a blank control and compares its three views of the result: the count and value
  // from GetAddress, the field texts, and IsBlank.
  void typedAddresses() {
    QFETCH(QString, keys);
    QFETCH(int, filled);
    QFETCH(uint, address);
    QFETCH(QStringList, fields);
    QWidget window;
    // The window is the control's parent and deletes it when the test returns.
    auto* control = new vkui::IPAddressCtrl(&window);
    control->setGeometry(10, 10, 160, 24);
    window.resize(180, 44);
    window.show();
    window.activateWindow();
    // Type sends its keys to the focus widget, and only an active window has one.
    QVERIFY(vktest::WaitForWindowActive(&window));
    control->SetFieldFocus(0);
    Type(keys);
    // Starts at 1 so that the 0 expected of a blank control proves GetAddress wrote it.
    uint32_t value = 1;
    QCOMPARE(control->GetAddress(value), filled);
    QCOMPARE(value, static_cast<uint32_t>(address));
    QCOMPARE(Fields(*control), fields);
    QCOMPARE(control->IsBlank(), filled == 0);
  }

  // Entering an address as a user does: a click into a field of a blank, a
  // zeroed or a filled control, then typing or pasting.
  void enteredAddresses_data() {
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("clicked");
    QTest::addColumn<bool>("rightOfText");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("fields");
    // The expected texts hold whatever the control showed before: typing replaces a clicked
    // field's old text instead of adding to it.
    const QStringList loopback{"127", "0", "0", "61"};
    const QStringList ten{"10", "1", "2", "3"};
    for (const QString& shown : {QString(), QString("0.0.0.0"), QString("192.168.1.20")}) {
      const QString name = shown.isEmpty() ? QString("blank") : shown;
      // A click at either end of the field must give the same result, wherever it would put the
      // cursor.
      for (const bool right : {false, true}) {
        const char* side = right ? "right" : "left";
        // A null clipboard text means that the row leaves the clipboard alone.
        QTest::addRow("%s, %s click, 127.0.0.61", qPrintable(name), side)
            << shown << 0 << right << QString() << "127.0.0.61" << loopback;
        QTest::addRow("%s, %s click, 10.1.2.3", qPrintable(name), side)
            << shown << 0 << right << QString() << "10.1.2.3" << ten;
      }
      QTest::addRow("%s, spaces for dots", qPrintable(name)) << shown << 0 << true << QString() << "10 1 2 3" << ten;
      // The arrow only moves: digits replace what it reaches when that is a shown 0.
      if (shown != "192.168.1.20")
        QTest::addRow("%s, right arrow for dots", qPrintable(name))
            << shown << 0 << true << QString() << "10>1>2>3" << ten;
      QTest::addRow("%s, pasted 127.0.0.61", qPrintable(name)) << shown << 0 << true << "127.0.0.61"
                                                               << "^" << loopback;
      // A whole address replaces the four fields from any of them.
      QTest::addRow("%s, pasted in the third field", qPrintable(name)) << shown << 2 << true << " 10.1.2.3\n"
                                                                       << "^" << ten;
    }
    // Three digits end a field without a dot, and leading zeros stay in the text: "001" is shown
    // as typed and counts as 1.
    QTest::newRow("three digits each, no dots")
        << QString("0.0.0.0") << 0 << true << QString() << "192168001001" << QStringList{"192", "168", "001", "001"};
    // A shown 0 is content, so a dot moves past it, unlike a dot on a blank field. The 5 and the 7
    // replace the zeros of the second and fourth fields.
    QTest::newRow("a dot keeps a shown 0")
        << QString("0.0.0.0") << 0 << true << QString() << ".5..7" << QStringList{"0", "5", "0", "7"};
    // Two parts are no whole address, so only the fields they reach change and the last two keep
    // their 0.
    QTest::newRow("pasted part goes in as typed") << QString("0.0.0.0") << 0 << true << "10.1"
                                                  << "^" << QStringList{"10", "1", "0", "0"};
    QTest::newRow("pasted address above 255") << QString() << 0 << true << "1.2.3.400"
                                              << "^" << QStringList{"1", "2", "3", "255"};
    QTest::newRow("pasted text keeps its digits") << QString("0.0.0.0") << 3 << true << "6x1"
                                                  << "^" << QStringList{"0", "0", "0", "61"};
    // The click leaves the whole "20" to be replaced, so one Backspace empties the field and the 5
    // stands alone.
    QTest::newRow("backspace clears a clicked field")
        << QString("192.168.1.20") << 3 << false << QString() << "\b5" << QStringList{"192", "168", "1", "5"};
    // One Backspace clears "168"; the next two go back and shorten "192" to "19". The first 7
    // completes 197 and moves the focus on, so the second 7 lands in the second field.
    QTest::newRow("backspace into the field before")
        << QString("192.168.1.20") << 1 << true << QString() << "\b\b\b77" << QStringList{"197", "7", "1", "20"};
  }

  void enteredAddresses() {
    QFETCH(QString, shown);
    QFETCH(int, clicked);
    QFETCH(bool, rightOfText);
    QFETCH(QString, clipboard);
    QFETCH(QString, keys);
    QFETCH(QStringList, fields);
    QWidget window;
    auto* control = new vkui::IPAddressCtrl(&window);
    control->setGeometry(10, 10, 160, 24);
    window.resize(180, 44);
    window.show();
    window.activateWindow();
    QVERIFY(vktest::WaitForWindowActive(&window));
    if (!shown.isEmpty()) {
      const QStringList parts = shown.split('.');
      control->SetAddress(uint8_t(parts[0].toInt()), uint8_t(parts[1].toInt()), uint8_t(parts[2].toInt()),
                          uint8_t(parts[3].toInt()));
    }
    if (!clipboard.isNull()) QGuiApplication::clipboard()->setText(clipboard);
    QLineEdit* field = control->Field(clicked);
    // Two pixels in from the left or right edge, at half height.
    const QPoint at(rightOfText ? field->width() - 2 : 2, field->height() / 2);
    QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, at);
    // Checked before typing, because Type follows the focus and not the clicked field.
    QVERIFY(field->hasFocus());
    Type(keys);
    QCOMPARE(Fields(*control), fields);
    uint32_t address = 0;
    // Every row ends with four filled fields, whatever it started from.
    QCOMPARE(control->GetAddress(address), 4);
    uint32_t expected = 0;
    // Builds the address from the expected texts, first field highest: 127, 0, 0, 61 becomes
    // 0x7F00003D.
    for (const QString& f : fields) expected = (expected << 8) | uint32_t(f.toInt());
    QCOMPARE(address, expected);
  }

  void setAndCleared() {
    vkui::IPAddressCtrl control;
    control.SetAddress(0xC0A801FFu);
    QCOMPARE(Fields(control), (QStringList{"192", "168", "1", "255"}));
    uint32_t value = 0;
    QCOMPARE(control.GetAddress(value), 4);
    QCOMPARE(value, 0xC0A801FFu);
    QCOMPARE(control.AddressText(), QString("192.168.1.255"));
    // Four zeros set are an address with four filled fields; ClearAddress below leaves none,
    // though both read as the value 0.
    control.SetAddress(0, 0, 0, 0);
    QCOMPARE(control.GetAddress(value), 4);
    QCOMPARE(value, 0u);
    control.ClearAddress();
    QCOMPARE(control.GetAddress(value), 0);
    QVERIFY(control.IsBlank());
    QCOMPARE(control.AddressText(), QString("0.0.0.0"));
    // Starts at ones so that a sum of 0 proves all four bytes were written.
    uint8_t f[4] = {1, 1, 1, 1};
    QCOMPARE(control.GetAddress(f[0], f[1], f[2], f[3]), 0);
    QCOMPARE(f[0] + f[1] + f[2] + f[3], 0);
  }
};

VK_QTEST_MAIN(TestIPAddressCtrl)
#include "test_ipaddress_ctrl.moc"
