// The editor base: what may change during online update, and locking an
// editor's controls.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "corvane/controls/SCCfgDlg.h"
#include "vkdialog/MySourceCug.h"
#include "QtTestMain.h"

namespace {

// Tests the editor base dialog on two points: which requests it permits while an online update
// runs, and what locking does to its child controls. OnlineDlg replaces the virtual online query
// with a plain flag, so one dialog can be asked the same request offline and then online. The
// permission table feeds both questions from one row; its second column holds the online answer,
// because the offline answer must be yes for every row. The locking test builds its controls by
// hand and passes them through EnableAllSubCtrls twice, locked and then unlocked.
class OnlineDlg : public VkControl::CSCCfgDlg {
 public:
  OnlineDlg() : CSCCfgDlg(100) {}
  bool online = false;
  bool IsOnlineUpdate() override { return online; }
};

}  // namespace

class TestSCCfgDlg : public QObject {
  Q_OBJECT

 private slots:
  void defaultsAreOfflineAndNothingToCheck() {
    VkControl::CSCCfgDlg dlg(100);
    QVERIFY(!dlg.IsOnlineUpdate());
    dlg.CheckForChangedData();
    QVERIFY(dlg.IsCanUpdate(0x1002));
  }

  // A request combines an entity bit with an action in the low bits: 1 adds, 2 deletes, 4 changes.
  // So 0x4000001 is entity 0x4000000 plus add.
  void permissions_data() {
    QTest::addColumn<uint>("request");
    QTest::addColumn<bool>("online");
    // Offline everything is allowed.
    QTest::newRow("no entity") << 0x4u << true;
    QTest::newRow("sysparam add") << 0x4000001u << false;
    QTest::newRow("sysparam change") << 0x4000004u << true;
    QTest::newRow("sysparam delete") << 0x4000002u << true;
    // 0x4001004 also carries 0x1000, which is refused online by itself; the yes shows that
    // 0x4000000 is looked at first.
    QTest::newRow("sysparam over level") << 0x4001004u << true;
    QTest::newRow("sysparam add over panel") << 0x6000001u << false;
    for (uint e : {0x1000u, 0x2000u, 0x40000u, 0x8000000u, 0x10000000u})
      for (uint k : {1u, 2u, 4u}) QTest::newRow(qPrintable(QString::asprintf("never %x", e | k))) << (e | k) << false;
    for (uint e :
         {0x4000u, 0x8000u, 0x10000u, 0x80000u, 0x100000u, 0x200000u, 0x400000u, 0x800000u, 0x1000000u, 0x2000000u}) {
      QTest::newRow(qPrintable(QString::asprintf("add %x", e | 1))) << (e | 1) << true;
      QTest::newRow(qPrintable(QString::asprintf("change %x", e | 4))) << (e | 4) << true;
      QTest::newRow(qPrintable(QString::asprintf("delete %x", e | 2))) << (e | 2) << false;
      // An entity without an action bit is refused online, although an action without an entity is
      // allowed.
      QTest::newRow(qPrintable(QString::asprintf("none %x", e))) << e << false;
    }
    for (uint k : {1u, 2u, 4u})
      QTest::newRow(qPrintable(QString::asprintf("block %x", 0x20000 | k))) << (0x20000 | k) << true;
    // The first entity of the table answers: a level before a source.
    QTest::newRow("level before source") << 0x9004u << false;
    // 0x24002 is 0x20000 plus 0x4000 plus delete. 0x20000 alone would allow it, so the refusal
    // comes from 0x4000.
    QTest::newRow("category before block") << 0x24002u << false;
  }

  void permissions() {
    QFETCH(uint, request);
    QFETCH(bool, online);
    OnlineDlg dlg;
    QVERIFY(dlg.IsCanUpdate(request));
    dlg.online = true;
    QCOMPARE(dlg.IsCanUpdate(request), online);
  }

  void lockingMakesEditsReadOnlyAndDisablesButtonsAndPlainGrids() {
    VkControl::CSCCfgDlg dlg(100);
    dlg.resize(400, 300);
    auto* edit = new QLineEdit(QStringLiteral("text"), &dlg);
    vkui::SetCtrlId(edit, 1001);
    auto* kept = new QLineEdit(QStringLiteral("7"), &dlg);
    vkui::SetCtrlId(kept, 1006);
    VkControl::CSCCfgDlg::KeepReadOnly(kept);
    auto* button = new QPushButton(QStringLiteral("Add"), &dlg);
    vkui::SetCtrlId(button, 1002);
    auto* label = new QLabel(QStringLiteral("Label"), &dlg);
    vkui::SetCtrlId(label, 1003);
    // The grids take their place from a control with the given id, so the placeholders must exist
    // before AttachGrid is called.
    for (int id : {1004, 1005}) {
      auto* placeholder = new QLabel(&dlg);
      placeholder->setGeometry(10, id == 1004 ? 60 : 160, 300, 90);
      vkui::SetCtrlId(placeholder, id);
    }
    auto* grid = new MyCug;
    grid->AttachGrid(&dlg, 1004);
    auto* sourceGrid = new MySourceCug;
    sourceGrid->AttachGrid(&dlg, 1005);
    dlg.show();

    dlg.EnableAllSubCtrls(false);
    QVERIFY(edit->isEnabled());
    QVERIFY(edit->isReadOnly());
    QVERIFY(!button->isEnabled());
    QVERIFY(label->isEnabled());
    QVERIFY(!grid->isEnabled());
    QVERIFY(sourceGrid->isEnabled());  // only a plain MyCug is switched
    // The read-only edit is light grey and its text still selectable.
    edit->selectAll();
    QCOMPARE(edit->selectedText(), QStringLiteral("text"));
    // The sampled pixel lies three from the right edge at half height, clear of the short text at
    // the left.
    QCOMPARE(edit->grab().toImage().pixelColor(edit->width() - 3, edit->height() / 2), QColor(230, 230, 230));

    QVERIFY(kept->isReadOnly());

    dlg.EnableAllSubCtrls(true);
    QVERIFY(!edit->isReadOnly());
    QVERIFY(kept->isReadOnly());  // kept read-only whatever enables the controls
    QVERIFY(button->isEnabled());
    QVERIFY(grid->isEnabled());
  }
};

VK_QTEST_MAIN(TestSCCfgDlg)
#include "test_sccfgdlg.moc"
