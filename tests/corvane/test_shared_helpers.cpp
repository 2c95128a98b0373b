// The editors' shared helpers: name fields, names that end in a number, and
// the panel-model names.
#include <QtTest>
#include <cstring>

#include "corvane/controls/NameHelpers.h"
#include "vkshared/PanelModelNames.h"
#include "QtTestMain.h"

using VkControl::CopyCharBuf;
using VkControl::CStringFromCharBuf;
using VkControl::GetPanelModelName;
using VkControl::GetPanelModelNameWithNetwork;
using VkControl::IncrementName;
using VkControl::IsAllDigits;
using VkControl::IsIncrementableName;
using VkControl::PanelTypeText;

// Tests plain functions without a window: reading and writing fixed-width name fields, counting up
// a name that ends in a number, and looking up panel-model names. Most tests are tables whose data
// method fills the columns that the method of the same name fetches. For names that end in a
// number, an empty expected text stands for failure, and the input must then come back unchanged.
// The counting works in 16 bits, which explains the rows around 65535 and 65536.
class TestSharedHelpers : public QObject {
  Q_OBJECT

 private slots:
  void fieldsReadUpToTheirZeroOrWidthInTheAnsiCodePage() {
    const char full[8] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'};
    QCOMPARE(CStringFromCharBuf(full, 8), std::string("ABCDEFGH"));
    const char shorter[8] = {'C', 'A', 'M', '1', 0, 'X', 'Y', 'Z'};
    // Reading stops at the zero, so the bytes X, Y, Z left behind it in the field do not show up
    // in the name.
    QCOMPARE(CStringFromCharBuf(shorter, 8), std::string("CAM1"));
    QCOMPARE(CStringFromCharBuf(full, 3), std::string("ABC"));
    // A Windows-1252 é comes back as é, not as U+FFE9.
    const char accented[8] = {'C', 'A', 'F', '\xE9', 0};
    // Byte E9 becomes the two UTF-8 bytes C3 A9, so the returned string can be longer than the
    // field it was read from.
    QCOMPARE(CStringFromCharBuf(accented, 8), std::string("CAF\xC3\xA9"));
  }

  void copyCharBufAlwaysEndsWithAZero_data() {
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<int>("size");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("fits") << QByteArray("REF1") << 8 << QByteArray("REF1\0\0\0\0", 8);
    QTest::newRow("full field") << QByteArray("ABCDEFGH") << 33 << QByteArray("ABCDEFGH").leftJustified(33, '\0');
    // A size of 5 leaves room for four characters and the closing zero.
    QTest::newRow("cut") << QByteArray("ABCDEFGH") << 5 << QByteArray("ABCD\0", 5);
    QTest::newRow("one byte") << QByteArray("ABC") << 1 << QByteArray("\0", 1);
  }

  void copyCharBufAlwaysEndsWithAZero() {
    QFETCH(QByteArray, source);
    QFETCH(int, size);
    QFETCH(QByteArray, expected);
    // The buffer starts full of 'x', so a byte that CopyCharBuf fails to clear behind the text
    // shows in the comparison.
    QByteArray out(size, 'x');
    QCOMPARE(CopyCharBuf(source.constData(), source.size(), out.data(), out.size()), 0);
    QCOMPARE(out, expected);
  }

  void namesEndingInANumber_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("max");
    QTest::addColumn<bool>("incrementable");
    QTest::addColumn<QString>("next");  // empty: IncrementName fails
    QTest::newRow("empty") << "" << 8 << false << "";
    QTest::newRow("digits") << "41" << 8 << true << "42";
    QTest::newRow("65535 wraps") << "65535" << 8 << true << "0";
    // 65536 has low 16 bits of 0, and a number of 0 is not counted up. The name still passes
    // IsIncrementableName, so that answer does not promise that IncrementName succeeds.
    QTest::newRow("65536 is 0") << "65536" << 8 << true << "";
    QTest::newRow("zero") << "0" << 8 << true << "";
    QTest::newRow("no number") << "SRC" << 8 << false << "";
    // A zero behind letters makes the name not incrementable, while the bare "0" above is.
    QTest::newRow("A0") << "A0" << 8 << false << "";
    QTest::newRow("A10") << "A10" << 8 << true << "A11";
    QTest::newRow("leading zeros") << "SRC007" << 8 << true << "SRC8";
    QTest::newRow("too long") << "SRC9" << 4 << true << "";
    // The limit counts characters without a closing zero: SRC10 has five and passes with 5, while
    // the row above fails with 4.
    QTest::newRow("just fits") << "SRC9" << 5 << true << "SRC10";
    QTest::newRow("CAMERA 1") << "CAMERA 1" << 32 << true << "CAMERA 2";
    QTest::newRow("CAMERA99") << "CAMERA99" << 8 << true << "";
    // 70001 minus 65536 is 4465, and one more gives 4466.
    QTest::newRow("70001 low bits") << "X70001" << 8 << true << "X4466";
    QTest::newRow("65536 run") << "X65536" << 8 << true << "";
  }

  void namesEndingInANumber() {
    QFETCH(QString, name);
    QFETCH(int, max);
    QFETCH(bool, incrementable);
    QFETCH(QString, next);
    QCOMPARE(IsIncrementableName(name.toStdString()), incrementable);
    std::string text = name.toStdString();
    QCOMPARE(IncrementName(text, static_cast<size_t>(max)), !next.isEmpty());
    // After a failure the text must still be the name that went in.
    QCOMPARE(QString::fromStdString(text), next.isEmpty() ? name : next);
  }

  void allDigits() {
    QVERIFY(IsAllDigits("0123"));
    QVERIFY(!IsAllDigits(""));
    QVERIFY(!IsAllDigits("12a"));
    QVERIFY(!IsAllDigits(" 12"));
  }

  void panelModelNames_data() {
    QTest::addColumn<uint>("code");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("withNetwork");
    QTest::newRow("0") << 0u << ""
                       << "";
    QTest::newRow("2") << 2u << ""
                       << "";
    QTest::newRow("3") << 3u << "CP0801"
                       << "CP0801";
    QTest::newRow("28") << 28u << "CP3204LCD"
                        << "CP3204LCD";
    QTest::newRow("29") << 29u << ""
                        << "Drelm3232XY";
    QTest::newRow("30") << 30u << ""
                        << "Drelm1604";
    // Codes 29 and 33 share one text, so a text cannot always be turned back into its code.
    QTest::newRow("33") << 33u << ""
                        << "Drelm3232XY";
    QTest::newRow("36") << 36u << ""
                        << "Drelm6404";
    QTest::newRow("37") << 37u << "PANELSERVER"
                        << "PanelServer";
    QTest::newRow("38") << 38u << "Tapfield 72"
                        << "";
    QTest::newRow("39") << 39u << ""
                        << "";
    QTest::newRow("huge") << 0xFFFFFFFFu << ""
                          << "";
  }

  void panelModelNames() {
    QFETCH(uint, code);
    QFETCH(QString, model);
    QFETCH(QString, withNetwork);
    QCOMPARE(QString::fromStdString(GetPanelModelName(code)), model);
    QCOMPARE(QString::fromStdString(GetPanelModelNameWithNetwork(code)), withNetwork);
  }

  void everyControlPanelCodeHasItsOwnName() {
    QSet<QString> names;
    for (uint code = 3; code <= 28; ++code) {
      const QString name = QString::fromStdString(GetPanelModelName(code));
      QVERIFY(!name.isEmpty());
      names.insert(name);
    }
    // Codes 3 to 28 are 26 values; a name used twice would make the set smaller.
    QCOMPARE(names.size(), 26);
    QCOMPARE(QString::fromStdString(PanelTypeText(0)), QStringLiteral("UNKNOWN"));
    QCOMPARE(QString::fromStdString(PanelTypeText(1)), QStringLiteral("Any"));
  }
};

VK_QTEST_APPLESS_MAIN(TestSharedHelpers)
#include "test_shared_helpers.moc"
