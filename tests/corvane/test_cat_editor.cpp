// Both category pages driven like a user: additions, renames and deletions
// typed into the grid or made with the Delete key, in and out of online
// update; the rows always follow the model's order; the small-scale page's
// 32 fixed rows; selecting a category by the registered message; and a
// deletion marks the configuration modified.
#include <QLineEdit>
#include <QtTest>

#include "CatReentryTielineFixtures.h"
#include "platform/Messages.h"
#include "vkdialog/MySourceCug.h"
#include "vkdialog/VkRegisteredMessages.h"
#include "QtTestMain.h"

namespace crttest {
namespace cattest {

using ListPage = EditorPage<RecordingCatEditor<VkControl::CDlgCatEditor>>;
using SmallPage = EditorPage<RecordingCatEditor<VkControl::CDlgSSSCCatEditor>>;

// Puts the cursor on the row before sending the key, since no row is passed with a key press and
// the page can only go by where the cursor stands. Events are processed before returning, so
// anything the key queued has run when the caller reads the grid or the model.
void PressDelete(MyCug* grid, long row) {
  grid->GotoCell(0, row);
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_Delete);
  QCoreApplication::processEvents();
}

// Reads column 0 of rows 0 to rows - 1. Callers ask for more rows than there are categories on
// purpose: with five names, 7 rows must end in two empty strings, which proves that nothing stale
// is left below the list.
QStringList Shown(MyCug* grid, long rows) {
  QStringList out;
  for (long r = 0; r < rows; ++r) out << grid->QuickGetText(0, r);
  return out;
}

// Keeps the model's own order, so comparing this list checks positions as well as names.
QStringList ModelNames(CSCCommonCfg& cfg) {
  QStringList out;
  for (auto& c : cfg.GetCatsInfo()) out << TextOf(c->name);
  return out;
}

// One page of either class on the fixture, behind one interface.
struct AnyPage {
  // The constructor fills exactly one of these two pointers, and each accessor below picks its
  // page by testing small. Calling code needs no template parameter and can take the page class
  // from a data column or a loop.
  std::unique_ptr<ListPage> list;
  std::unique_ptr<SmallPage> small;
  explicit AnyPage(bool smallScale, SC_CONFIGURE_VERSION version = SC_CONFIGURE_V2) {
    if (smallScale)
      small = std::make_unique<SmallPage>(MakeCrtModel(version));
    else
      list = std::make_unique<ListPage>(MakeCrtModel(version));
  }
  bool Active() const { return small ? small->active : list->active; }
  MyCug* Grid() const { return small ? small->editor->GetGrid() : list->editor->GetGrid(); }
  CSCCommonCfg& Cfg() const { return small ? *small->cfg : *list->cfg; }
  // The two editors are different class types, so the conditional needs the cast to give both arms
  // one type; Editor() does the same with a pointer.
  HookLog& Log() const { return small ? static_cast<HookLog&>(*small->editor) : *list->editor; }
  const vkui::ModalRecorder& Boxes() const { return small ? small->boxes : list->boxes; }
  QWidget* Editor() const { return small ? static_cast<QWidget*>(small->editor.get()) : list->editor.get(); }
  platform::LRESULT Message(platform::Message& m) {
    return small ? small->editor->OnMessage(m) : list->editor->OnMessage(m);
  }
};

}  // namespace cattest

using namespace cattest;

// Each test builds its pages on fresh models, so an edit made in one test or data row cannot reach
// another.
class CatEditorTest : public QObject {
  Q_OBJECT

 private slots:
  void theGridsOfTheTwoPages() {
    ListPage list(MakeCrtModel(SC_CONFIGURE_V2));
    SmallPage small(MakeCrtModel(SC_CONFIGURE_V2));
    QVERIFY(list.active && small.active);
    MyCug* grid = list.editor->GetGrid();
    QVERIFY(qobject_cast<MySourceCug*>(grid));
    // Five categories plus 20 spare rows for additions.
    QCOMPARE(grid->RowCount(), 5L + 20);
    QCOMPARE(grid->ColCount(), 1);
    QCOMPARE(grid->QuickGetText(0, -1), QString("Category"));
    QCOMPARE(Shown(grid, 6), (QStringList{"CAM", "VTR", "GFX", "SERVER", "STUDIO12", ""}));
    // The cell's parameter carries the category's id, not its row. In this fixture ids run from 1
    // in row order, so row 3 (SERVER) holds 4.
    QCOMPARE(grid->GetCellParam(0, 3), 4L);
    QCOMPARE(grid->SideHeadingWidth(), 0);
    QCOMPARE(grid->pos(), QPoint(30, 30));
    // The list grid grows by at most 20 rows as the cursor passes its last row.
    QCOMPARE(grid->MaxRows(), 1024L);
    MyCug* fixed = small.editor->GetGrid();
    QVERIFY(!qobject_cast<MySourceCug*>(fixed));
    QCOMPARE(fixed->RowCount(), 32L);
    QCOMPARE(fixed->MaxRows(), 0L);
    QCOMPARE(Shown(fixed, 5), Shown(grid, 5));
    // The small-scale grid exists with the window, before any model.
    VkControl::CDlgSSSCCatEditor bare;
    QVERIFY(bare.GetGrid() && bare.GetGrid()->RowCount() == 32);
    VkControl::CDlgCatEditor unbound;
    QVERIFY(!unbound.GetGrid());
    // Without a model there is nothing to build the list from, so a null model leaves this page
    // without a grid.
    unbound.InitData(nullptr);
    QVERIFY(!unbound.GetGrid());
    // A second binding changes nothing.
    auto other = MakeCrtModel(SC_CONFIGURE_V1);
    // The second model is emptied so that a rebinding would be noticed: row 0 could then no longer
    // read "CAM".
    other->GetCatsInfo().clear();
    list.editor->InitData(other.get());
    QCOMPARE(list.editor->GetGrid(), grid);
    QCOMPARE(grid->QuickGetText(0, 0), QString("CAM"));
    SaveShot(list.editor.get(), "category_editor");
    SaveShot(small.editor.get(), "category_editor_small_scale");
  }

  // Every case runs against both page classes, which must behave alike. An empty hooks list means
  // that no hook may be called, which covers refusals and also deletions.
  void edgeCasesOfBothPages_data() {
    QTest::addColumn<bool>("smallScale");
    QTest::addColumn<bool>("online");
    QTest::addColumn<QString>("action");  // type:<row>:<text> or delete:<row>
    QTest::addColumn<QStringList>("model");
    QTest::addColumn<QStringList>("shown");  // rows 0 to 6 afterwards
    QTest::addColumn<long>("currentRow");
    QTest::addColumn<QStringList>("hooks");  // hook:old>new:id
    const QStringList five = {"CAM", "VTR", "GFX", "SERVER", "STUDIO12"};
    for (bool small : {false, true}) {
      const char* cls = small ? "small-scale " : "";
      // Starts a data row with the class prefix and the smallScale value, then returns it by
      // reference so that the case can stream the other six columns.
      auto row = [&](const char* name) -> QTestData& {
        return QTest::newRow(qPrintable(QString(cls) + name)) << small;
      };
      // An accepted addition moves the cursor on to the next empty row, here from 5 to 6, while a
      // duplicate name leaves it on row 5 and blanks the cell again.
      row("add in the first empty row") << false << "type:5:MCR" << (five + QStringList{"MCR"})
                                        << (five + QStringList{"MCR", ""}) << 6L << QStringList{"AddCat:>MCR:6"};
      row("add a name another category has")
          << false << "type:5:VTR" << five << (five + QStringList{"", ""}) << 5L << QStringList{};
      // Ten characters are typed and eight are kept, so the grid, the model and the hook must all
      // show "ABCDEFGH".
      row("add a name longer than 8") << false << "type:5:ABCDEFGHIJ" << (five + QStringList{"ABCDEFGH"})
                                      << (five + QStringList{"ABCDEFGH", ""}) << 6L
                                      << QStringList{"AddCat:>ABCDEFGH:6"};
      row("rename 8 characters to 2") << false << "type:4:ST" << QStringList{"CAM", "VTR", "GFX", "SERVER", "ST"}
                                      << QStringList{"CAM", "VTR", "GFX", "SERVER", "ST", "", ""} << 4L
                                      << QStringList{"CatName:STUDIO12>ST:5"};
      row("rename to a name another has")
          << false << "type:1:CAM" << five << (five + QStringList{"", ""}) << 1L << QStringList{};
      // Typing an empty text deletes the category. The rows below close up, so SERVER moves from
      // row 3 to row 2, and the cursor stays on row 2.
      row("erase row 2") << false << "type:2:" << QStringList{"CAM", "VTR", "SERVER", "STUDIO12"}
                         << QStringList{"CAM", "VTR", "SERVER", "STUDIO12", "", "", ""} << 2L << QStringList{};
      row("Delete key on row 2") << false << "delete:2" << QStringList{"CAM", "VTR", "SERVER", "STUDIO12"}
                                 << QStringList{"CAM", "VTR", "SERVER", "STUDIO12", "", "", ""} << 2L << QStringList{};
      row("Delete key on an empty row") << false << "delete:6" << five << (five + QStringList{"", ""}) << 6L
                                        << QStringList{};
      // Online update blocks only the two ways of deleting: the erased name comes back in its row.
      // Adding and renaming still go through, as the next cases show.
      row("online: erase") << true << "type:2:" << five << (five + QStringList{"", ""}) << 2L << QStringList{};
      row("online: Delete key") << true << "delete:2" << five << (five + QStringList{"", ""}) << 2L << QStringList{};
      row("online: add") << true << "type:5:MCR" << (five + QStringList{"MCR"}) << (five + QStringList{"MCR", ""}) << 6L
                         << QStringList{"AddCat:>MCR:6"};
      row("online: rename") << true << "type:0:CAMERA" << QStringList{"CAMERA", "VTR", "GFX", "SERVER", "STUDIO12"}
                            << QStringList{"CAMERA", "VTR", "GFX", "SERVER", "STUDIO12", "", ""} << 0L
                            << QStringList{"CatName:CAM>CAMERA:1"};
    }
  }
  void edgeCasesOfBothPages() {
    QFETCH(bool, smallScale);
    QFETCH(bool, online);
    QFETCH(QString, action);
    QFETCH(QStringList, model);
    QFETCH(QStringList, shown);
    QFETCH(long, currentRow);
    QFETCH(QStringList, hooks);
    AnyPage p(smallScale);
    QVERIFY(p.Active());
    p.Cfg().SetOnlineUpdating(online ? 1 : 0);
    // The split keeps empty parts, so "type:2:" gives an empty third part and types nothing into
    // row 2, which is the erase case.
    const QStringList parts = action.split(':');
    if (parts[0] == "type") TypeCategory(p.Grid(), parts[1].toLong(), parts.value(2));
    if (parts[0] == "delete") PressDelete(p.Grid(), parts[1].toLong());
    QCOMPARE(ModelNames(p.Cfg()), model);
    QCOMPARE(Shown(p.Grid(), 7), shown);
    QCOMPARE(p.Grid()->CurrentRow(), currentRow);
    QStringList got;
    for (const auto& c : p.Log().calls)
      got << QStringLiteral("%1:%2>%3:%4").arg(c.hook, c.oldText, c.newText).arg(c.id);
    QCOMPARE(got, hooks);
    // Refusals are silent.
    QVERIFY(p.Boxes().Boxes().empty());
  }

  // Compares all 8 bytes of the name field, not just the text up to the first zero. "ST" replaces
  // "STUDIO12", so leftovers such as "UDIO12" behind a short name would fail here.
  void aRenameStoresTheNameZeroPadded() {
    ListPage p(MakeCrtModel(SC_CONFIGURE_V1));
    QVERIFY(p.active);
    TypeCategory(p.editor->GetGrid(), 4, "ST");
    const p2_category_data* c = p.cfg->Config_Get_Category(5);
    QVERIFY(c);
    QCOMPARE(QByteArray(c->name, 8), QByteArray("ST\0\0\0\0\0\0", 8));
  }

  void anAdditionBelowTheFirstEmptyRowShowsAtTheEndOfTheList() {
    for (bool small : {false, true}) {
      AnyPage p(small);
      QVERIFY(p.Active());
      // Row 9 lies four rows below the first empty one. The name must end up in row 5 with id 6,
      // and the cursor goes to row 6, just below the new category rather than below the typed
      // cell.
      TypeCategory(p.Grid(), 9, "MCR");
      QCOMPARE(Shown(p.Grid(), 10), (QStringList{"CAM", "VTR", "GFX", "SERVER", "STUDIO12", "MCR", "", "", "", ""}));
      QCOMPARE(p.Grid()->GetCellParam(0, 5), 6L);
      QCOMPARE(p.Grid()->CurrentRow(), 6L);
      // The row now shows what the model holds there: renaming it renames MCR.
      TypeCategory(p.Grid(), 5, "PCR");
      QCOMPARE(ModelNames(p.Cfg()).last(), QString("PCR"));
      QCOMPARE(p.Log().Hooks(), (QStringList{"AddCat", "CatName"}));
    }
  }

  void withEveryIdTakenAnAdditionIsRefused() {
    auto model = MakeCrtModel(SC_CONFIGURE_V2);
    // The limit equals the five categories already held, so no id is free for a sixth. The cell is
    // blanked and no hook is called, but the cursor still moves to row 6, unlike after a duplicate
    // name.
    model->SetMaxCatCount(5);
    ListPage p(std::move(model));
    QVERIFY(p.active);
    TypeCategory(p.editor->GetGrid(), 5, "MCR");
    QCOMPARE(p.cfg->GetCatsInfo().size(), size_t(5));
    QCOMPARE(p.editor->GetGrid()->QuickGetText(0, 5), QString());
    QCOMPARE(p.editor->GetGrid()->CurrentRow(), 6L);
    QVERIFY(p.editor->calls.empty());
  }

  // The row column is where the cursor must stand afterwards when it starts on row 0, so 0 means
  // that nothing was selected. The name must match exactly: "server" does not find "SERVER".
  void theRegisteredMessageSelectsByName_data() {
    QTest::addColumn<bool>("smallScale");
    QTest::addColumn<bool>("withName");
    QTest::addColumn<QString>("name");
    QTest::addColumn<long>("row");
    for (bool small : {false, true}) {
      const QString cls = small ? "small-scale " : "";
      QTest::newRow(qPrintable(cls + "held name")) << small << true << "SERVER" << 3L;
      QTest::newRow(qPrintable(cls + "other case")) << small << true << "server" << 0L;
      QTest::newRow(qPrintable(cls + "unknown name")) << small << true << "NONE" << 0L;
      QTest::newRow(qPrintable(cls + "empty name")) << small << true << "" << 0L;
      QTest::newRow(qPrintable(cls + "no payload")) << small << false << "" << 0L;
    }
  }
  void theRegisteredMessageSelectsByName() {
    QFETCH(bool, smallScale);
    QFETCH(bool, withName);
    QFETCH(QString, name);
    QFETCH(long, row);
    AnyPage p(smallScale);
    QVERIFY(p.Active());
    p.Grid()->GotoCell(0, 0);
    platform::Message m;
    m.msg = UWM_KOVA_UPDATE_VIEW_DATA;
    if (withName) m.payload = platform::MakePayload(name.toStdString());
    // The handler returns 0 whether or not the name was found, so only the cursor tells the cases
    // apart.
    QCOMPARE(p.Message(m), platform::LRESULT(0));
    QCOMPARE(p.Grid()->CurrentRow(), row);
    // Posted through the message layer, as another window would.
    p.Grid()->GotoCell(0, 1);
    platform::PostMessage(dynamic_cast<platform::MessageTarget*>(p.Editor())->GetSafeHwnd(), UWM_KOVA_UPDATE_VIEW_DATA,
                          0, 0, withName ? platform::MakePayload(name.toStdString()) : nullptr);
    QCoreApplication::processEvents();
    // The cursor now starts on row 1, so a 0 in the data, meaning no match, must read as 1: the
    // message left the cursor alone instead of sending it to the top.
    QCOMPARE(p.Grid()->CurrentRow(), row == 0 ? 1L : row);
  }

  void aDeletionMarksTheConfigurationModified() {
    for (bool small : {false, true}) {
      AnyPage p(small);
      QVERIFY(p.Active());
      // Checked before the edit, so that the 1 read afterwards can only come from the deletion.
      QCOMPARE(p.Cfg().IsModified(), 0);
      TypeCategory(p.Grid(), 1, "");
      QCOMPARE(p.Cfg().GetCatsInfo().size(), size_t(4));
      QCOMPARE(p.Cfg().IsModified(), 1);
    }
    // The counterpart: a deletion refused because of online update keeps all five categories and
    // must not mark the configuration modified either.
    for (bool small : {false, true}) {
      AnyPage p(small);
      QVERIFY(p.Active());
      p.Cfg().SetOnlineUpdating(1);
      PressDelete(p.Grid(), 1);
      QCOMPARE(p.Cfg().GetCatsInfo().size(), size_t(5));
      QCOMPARE(p.Cfg().IsModified(), 0);
    }
  }
};

}  // namespace crttest

using crttest::CatEditorTest;
VK_QTEST_MAIN(CatEditorTest)
#include "test_cat_editor.moc"
