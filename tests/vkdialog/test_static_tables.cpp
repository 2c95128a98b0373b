// Registered messages and the shared tables of the library.
#include <QtTest>
#include <set>

#include "vkdialog/VkRegisteredMessages.h"
#include "vkdialog/VkStaticTables.h"
#include "QtTestMain.h"

class TestStaticTables : public QObject {
  Q_OBJECT

 private slots:
  // Registration maps equal strings to one number, so the literals must match the library's names
  // character for character, braces included.
  void registeredNamesGiveTheSameNumberWhoeverRegistersThem() {
    // A control of the program registers the same name on its own.
    QCOMPARE(platform::RegisterWindowMessage("UWM_KOVA_CELLTYPE_BUTTON_PRESSED-{C97CBB04-FF48-41ef-BF45-03DC37EF076E}"),
             UWM_KOVA_CELLTYPE_BUTTON_PRESSED);
    QCOMPARE(platform::RegisterWindowMessage("UWM_PANEL_BUTTON_PRESS-{93C30911-D020-4FDF-8E61-A6A64C0725E6}"),
             UWM_PANEL_BUTTON_PRESS);
    QCOMPARE(platform::RegisterWindowMessage("UWM_KOVA_UPDATE_VIEW_DATA-{D7BC8FFD-F7EF-4592-A96F-1228602FF772}"),
             UWM_KOVA_UPDATE_VIEW_DATA);
    const std::set<uint32_t> ids = {UWM_KOVA_CELLTYPE_BUTTON_PRESSED, UWM_PANEL_BUTTON_PRESS,
                                    UWM_KOVA_UPDATE_VIEW_DATA};
    // A set drops duplicates, so three entries mean three different numbers.
    QCOMPARE(ids.size(), size_t(3));
    // Windows gives registered messages numbers from 0xC000 up, clear of the ranges for system and
    // private messages.
    for (uint32_t id : ids) QVERIFY(id >= 0xC000);
  }

  void boardTypesGiveTheirDropListIndex() {
    QCOMPARE(VkControl::kAudioBoardTypes.size(), size_t(23));
    // The index counts from 1: type 28 gives 1 and type 66 gives 23, the size of the table. That
    // leaves 0 for type 34, which has no entry in the list.
    QCOMPARE(VkControl::AudioBoardDropListIndex(28), 1);
    QCOMPARE(VkControl::AudioBoardDropListIndex(66), 23);
    QCOMPARE(VkControl::AudioBoardDropListIndex(34), 0);
    QCOMPARE(QString::fromLatin1(VkControl::kAudioBoardTypes[11].name),
             QStringLiteral("Orvik Analog In - AES Out Board"));
    QCOMPARE(VkControl::kAudioBoardTypes[17].inputs, uint16_t(256));
  }

  void portAreasFollowThePortEdges() {
    const auto& r = VkControl::kPortAreaRects;
    // The four numbers are left, top, right and bottom, in that order.
    auto same = [](const VkControl::PortRect& a, std::array<int, 4> b) {
      return a.left == b[0] && a.top == b[1] && a.right == b[2] && a.bottom == b[3];
    };
    // Each port has six rectangles, three upper and then three lower. Rectangle k of port p is at
    // 3 * 2p + k in the upper area and 3 * (2p + 1) + k in the lower one, so port 10 uses 3 * 20
    // and 3 * 21.
    QVERIFY(same(r[0], {190, 19, 202, 21}));           // port 0, upper area
    QVERIFY(same(r[5], {181, 57, 211, 75}));           // port 0, lower area, third rectangle
    QVERIFY(same(r[3 * 20 + 1], {810, 21, 829, 25}));  // port 10's exception, upper
    QVERIFY(same(r[3 * 21 + 1], {810, 75, 829, 79}));  // and lower
    QVERIFY(same(r[3 * 22 + 1], {856, 21, 872, 25}));  // port 11 is regular again
    // 71 is 3 * 23 + 2, the third lower rectangle of port 11, with the same top and bottom as
    // r[5].
    QVERIFY(same(r[71], {849, 57, 879, 75}));
  }

  void railNamesAndTexts() {
    // Names are checked by position, so inserting one ahead of these would shift them and fail
    // here.
    QCOMPARE(QString::fromLatin1(VkControl::kRailNamesStandard[5]), QStringLiteral("24V"));
    QCOMPARE(QString::fromLatin1(VkControl::kRailNamesEnhanced[4]), QStringLiteral("SERDES 1.2V"));
    QCOMPARE(QString::fromLatin1(VkControl::kTextNotAvailable), QStringLiteral("=N/A"));
    QCOMPARE(VkControl::kBrushRed, RGB(255, 0, 0));
    QCOMPARE(VkControl::kBrushYellow, RGB(255, 255, 0));
  }
};

VK_QTEST_MAIN(TestStaticTables)
#include "test_static_tables.moc"
