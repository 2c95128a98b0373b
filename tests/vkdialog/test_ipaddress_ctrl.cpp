// The four-field address control typed into like a user: blank, partial and
// full addresses, values set and cleared, and the keys that move between the
// fields.
#include <QApplication>
#include <QLineEdit>
#include <QtTest>

#include "vkdialog/IPAddressCtrl.h"
#include "QtTestMain.h"

namespace {

// Types the text into whichever field has the focus, key by key.
void Type(const QString& text) {
  for (QChar c : text) {
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus);
    if (c == '\b') {
      QTest::keyClick(focus, Qt::Key_Backspace);
    } else if (c == '<') {
      QTest::keyClick(focus, Qt::Key_Left);
    } else if (c == '>') {
      QTest::keyClick(focus, Qt::Key_Right);
    } else {
      QTest::keyClicks(focus, QString(c));
    }
  }
}

QStringList Fields(const vkui::IPAddressCtrl& c) {
  QStringList out;
  for (int i = 0; i < 4; ++i) out << c.Field(i)->text();
  return out;
}

}  // namespace

class TestIPAddressCtrl : public QObject {
  Q_OBJECT

 private slots:
  void typedAddresses_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("filled");
    QTest::addColumn<uint>("address");
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("blank") << "" << 0 << 0u << QStringList{"", "", "", ""};
    QTest::newRow("partial") << "10.1" << 2 << 0x0A010000u << QStringList{"10", "1", "", ""};
    QTest::newRow("three digits move on") << "192168.1.20" << 4 << 0xC0A80114u << QStringList{"192", "168", "1", "20"};
    QTest::newRow("dot after three digits")
        << "192.168.1.20" << 4 << 0xC0A80114u << QStringList{"192", "168", "1", "20"};
    QTest::newRow("above 255") << "300.7" << 2 << 0xFF070000u << QStringList{"255", "7", "", ""};
    QTest::newRow("letters ignored") << "1a2.x3" << 2 << 0x0C030000u << QStringList{"12", "3", "", ""};
    QTest::newRow("dot on a blank field stays") << "..5" << 1 << 0x05000000u << QStringList{"5", "", "", ""};
    QTest::newRow("backspace goes back") << "10.1\b\b\b7" << 1 << 0x11000000u << QStringList{"17", "", "", ""};
    // Left from the start of a field goes to the end of the one before.
    QTest::newRow("arrows") << "10.20<<<9" << 2 << 0x6D140000u << QStringList{"109", "20", "", ""};
  }

  void typedAddresses() {
    QFETCH(QString, keys);
    QFETCH(int, filled);
    QFETCH(uint, address);
    QFETCH(QStringList, fields);
    QWidget window;
    auto* control = new vkui::IPAddressCtrl(&window);
    control->setGeometry(10, 10, 160, 24);
    window.resize(180, 44);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    control->SetFieldFocus(0);
    Type(keys);
    uint32_t value = 1;
    QCOMPARE(control->GetAddress(value), filled);
    QCOMPARE(value, static_cast<uint32_t>(address));
    QCOMPARE(Fields(*control), fields);
    QCOMPARE(control->IsBlank(), filled == 0);
  }

  void setAndCleared() {
    vkui::IPAddressCtrl control;
    control.SetAddress(0xC0A801FFu);
    QCOMPARE(Fields(control), (QStringList{"192", "168", "1", "255"}));
    uint32_t value = 0;
    QCOMPARE(control.GetAddress(value), 4);
    QCOMPARE(value, 0xC0A801FFu);
    QCOMPARE(control.AddressText(), QString("192.168.1.255"));
    control.SetAddress(0, 0, 0, 0);
    QCOMPARE(control.GetAddress(value), 4);
    QCOMPARE(value, 0u);
    control.ClearAddress();
    QCOMPARE(control.GetAddress(value), 0);
    QVERIFY(control.IsBlank());
    QCOMPARE(control.AddressText(), QString("0.0.0.0"));
    uint8_t f[4] = {1, 1, 1, 1};
    QCOMPARE(control.GetAddress(f[0], f[1], f[2], f[3]), 0);
    QCOMPARE(f[0] + f[1] + f[2] + f[3], 0);
  }
};

VK_QTEST_MAIN(TestIPAddressCtrl)
#include "test_ipaddress_ctrl.moc"
