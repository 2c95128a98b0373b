// The configuration pages of a small-scale chassis's controller pair opened
// in the running shell (scripted pairs of entity class 9 and 13 on
// 127.0.0.1): Configuration -> Sources shows the pair's sources; offline an
// edit marks the model modified and queues nothing; in online update the
// edit goes into the small-scale "Online Update" pane (the system
// controller's stays empty) and "Send Update" sends "Set src" in the
// layout of the pair's class, then the commit; the Melko pair's data-key
// list and panel pages, and a key assigned there sent as "Set data key
// list".
#include <QPushButton>

#include "../../../corvane/SalvoBlockFixtures.h"
#include "../../../corvane/SourceEditorFixtures.h"
#include "ConfigPageShell.h"
#include "QtTestMain.h"
#include "SmallScaleModel.h"
#include "platform/ByteOrder.h"
#include "vkdialog/ListCtrlEx.h"
#include "vkdialog/MySourceCug.h"
#include "vorlign/controls/SCinSSSCEditorCtrls.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateDKListItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateSrcItem.h"
#include "vorlign/onlineupdate/ui/VkSSSCOnlineUpdateViewPane.h"

namespace ssscpages {

constexpr uint32_t kSetSrc = 40, kSetDataKeyList = 80, kCommitConfig = 22;

struct SmallShell : pagetest::ConfigPageShell {
  // The class is set before Open runs, which chooses the fixture model by it: 13 gives the Melko
  // model, another value the Tarvo one.
  explicit SmallShell(uint32_t cls) { entityClass = cls; }
  bool Open() {
    return OpenWith(*smallmodel::MakeSmallModel(entityClass == 13 ? SC_CONFIGURE_MELKO : SC_CONFIGURE_TARVO),
                    QSize(1500, 900), true);
  }
  VkControl::CSCinSSSCSourceEditorCtrl* Sources() { return Page<VkControl::CSCinSSSCSourceEditorCtrl>(); }
  void TypeNickName(long row, const QString& text) {
    srctest::TypeInto(Sources()->GetGrid(), srctest::kColPanel, row, text);
  }
  CVkOnlineUpdateViewPane* SmallPane() { return rig.frame->findChild<CVkSSSCOnlineUpdateViewPane*>(); }
  // The small-scale pane derives from the common pane class, so a search by that class finds both.
  // The small-scale one is skipped here; null means that no other pane exists.
  CVkOnlineUpdateViewPane* SystemPane() {
    for (auto* pane : rig.frame->findChildren<CVkOnlineUpdateViewPane*>())
      if (!qobject_cast<CVkSSSCOnlineUpdateViewPane*>(pane)) return pane;
    return nullptr;
  }
  // The payloads of the frames of the type, and the change and commit types in order.
  std::vector<std::vector<uint8_t>> Payloads(uint32_t type) {
    std::vector<std::vector<uint8_t>> out;
    for (const auto& f : device.Frames())
      if (f.type == type) out.push_back(f.payload);
    return out;
  }
  std::vector<uint32_t> ChangeTypes() {
    std::vector<uint32_t> out;
    // The commit type 22 lies outside the range 25 to 105 and is tested separately. Source changes
    // (40) and data-key lists (80) fall inside it, while traffic outside is left out.
    for (const auto& f : device.Frames())
      if (f.type == kCommitConfig || (f.type >= 25 && f.type <= 105)) out.push_back(f.type);
    return out;
  }
};

// Reads a fixed-width text field that may fill its width without a closing zero. The scan stops at
// the first zero or at the length, so "PNL1" followed by four zeros gives four characters. The
// payload must reach at least to at + length, which is not checked here.
QString Text(const std::vector<uint8_t>& payload, size_t at, size_t length) {
  return QString::fromLatin1(reinterpret_cast<const char*>(payload.data()) + at,
                             static_cast<int>(qstrnlen(reinterpret_cast<const char*>(payload.data()) + at, length)));
}

class SSSCConfigPagesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    shelltest::IsolateFolders();
    shelltest::WriteWorkspace("<Configure WorkMode=\"0\"/>");
  }

  // The same page is opened for both entity classes, since each has its own kind of model behind
  // it.
  void theSourcesPageShowsThePairsSources_data() {
    QTest::addColumn<uint32_t>("entityClass");
    QTest::newRow("Lunet") << 9u;
    QTest::newRow("Saltor 1500") << 13u;
  }
  void theSourcesPageShowsThePairsSources() {
    QFETCH(uint32_t, entityClass);
    SmallShell s(entityClass);
    QVERIFY(s.Open());
    QVERIFY(s.ShowPage("Sources"));
    VkControl::CSCinSSSCSourceEditorCtrl* editor = s.Sources();
    QVERIFY(editor);
    // The editor must work on the pair's own model, so the same pointer is expected.
    QCOMPARE(editor->GetShownCfg(), s.n->pair->GetConfiguration());
    QCOMPARE(editor->GetGrid()->QuickGetText(srctest::kColName, 0), QString("CAM1"));
    QCOMPARE(editor->GetGrid()->QuickGetText(srctest::kColName, 1), QString("CAM2"));
    QVERIFY(editor->isVisible());
    QVERIFY(editor->width() > 400);
    // The shots get a name per class, or the second run would overwrite the first.
    shelltest::SaveShot(s.rig.frame.get(), entityClass == 13 ? "sssc_sources_page_melko" : "sssc_sources_page_tarvo");
    QVERIFY(s.services.BoxTexts().empty());
  }

  // Offline, the edit must reach the model and stop there: neither pane may queue it and no change
  // or commit frame may go out.
  void offlineAnEditMarksTheModelAndQueuesNothing() {
    SmallShell s(9);
    QVERIFY(s.Open());
    QVERIFY(s.ShowPage("Sources"));
    s.TypeNickName(0, "PNL1");
    p2_com_source_data stored{};
    QVERIFY(s.n->pair->GetConfiguration()->Config_GetSrcData_ById(1, &stored));
    QCOMPARE(srctest::FieldOf(stored.nickName, 8), QString("PNL1"));
    QCOMPARE(s.n->pair->GetConfiguration()->IsModified(), 1);
    QVERIFY(s.SmallPane());
    QVERIFY(s.SmallPane()->Queue().IsEmpty());
    // The other pane must exist before its queue is read, as the lookup can return null.
    QVERIFY(s.SystemPane());
    QVERIFY(s.SystemPane()->Queue().IsEmpty());
    QVERIFY(s.ChangeTypes().empty());
  }

  void onlineAnEditGoesToTheSmallScalePaneAndIsSentInTheClassesLayout_data() {
    QTest::addColumn<uint32_t>("entityClass");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("nickNameAt");
    // Lunet: id, long name at 2, nickname at 34, 86 bytes; Saltor 1500: id,
    // number at 2, long name at 4, nickname at 36, 68 bytes.
    QTest::newRow("Lunet") << 9u << 86 << 34;
    QTest::newRow("Saltor 1500") << 13u << 68 << 36;
  }
  void onlineAnEditGoesToTheSmallScalePaneAndIsSentInTheClassesLayout() {
    QFETCH(uint32_t, entityClass);
    QFETCH(int, length);
    QFETCH(int, nickNameAt);
    SmallShell s(entityClass);
    QVERIFY(s.Open());
    // The mode is switched before the page opens, so the editor is created with online updating
    // already on.
    s.Command(CVkMenuTreeView::ID_ONLINE_UPDATE);
    QCOMPARE(s.n->pair->GetConfiguration()->IsOnlineUpdating(), 1);
    QVERIFY(s.ShowPage("Sources"));
    s.TypeNickName(0, "PNL1");
    CVkOnlineUpdateViewPane* pane = s.SmallPane();
    QVERIFY(pane);
    QCOMPARE(pane->Queue().Root().Children().size(), size_t(1));
    // The item must be of the small-scale kind. A plain source item would come back as null from
    // this cast.
    const auto* item = dynamic_cast<const CSSSCOnlineUpdateSrcItem*>(pane->Queue().Root().Children()[0]->item.get());
    QVERIFY(item);
    QCOMPARE(item->GetOperation(), int(ONLINE_UPDATE_UPDATED));
    QCOMPARE(item->newValues.panelName, std::string("PNL1"));
    QVERIFY(s.SystemPane()->Queue().IsEmpty());
    shelltest::SaveShot(s.rig.frame.get(),
                        entityClass == 13 ? "sssc_sources_page_online_melko" : "sssc_sources_page_online_tarvo");

    auto* send = pane->findChild<QPushButton*>();
    QVERIFY(send && send->text() == "Send Update");
    send->click();
    // The commit is awaited first, then the pane's own outcome, because the queue is emptied after
    // the controller has answered and not by the click.
    s.device.AwaitFrames(kCommitConfig, 1);
    pagetest::AwaitSendOutcome(pane);
    // Exactly one change and then one commit: a repeated source frame or an early commit would
    // fail the comparison.
    QCOMPARE(s.ChangeTypes(), (std::vector<uint32_t>{kSetSrc, kCommitConfig}));
    const std::vector<uint8_t> setSrc = s.Payloads(kSetSrc).at(0);
    QCOMPARE(int(setSrc.size()), length);
    QCOMPARE(platform::GetBE16(setSrc.data()), uint16_t(1));
    QCOMPARE(Text(setSrc, size_t(nickNameAt), 8), QString("PNL1"));
    // The long name takes the 32 bytes in front of the nickname in both layouts: 34 - 32 = 2 for
    // class 9 and 36 - 32 = 4 for class 13.
    QCOMPARE(Text(setSrc, size_t(nickNameAt) - 32, 32), QString("CAMERA 1"));
    QVERIFY(pane->Queue().IsEmpty());
    QVERIFY(s.services.BoxTexts().empty());
  }

  void theMelkoPairsDataKeyListAndPanelPages() {
    SmallShell s(13);
    QVERIFY(s.Open());
    s.Command(CVkMenuTreeView::ID_ONLINE_UPDATE);
    QVERIFY(s.ShowPage("Panels"));
    auto* panels = s.Page<VkControl::CSCinSSSCPanelEditorCtrl>();
    QVERIFY(panels);
    QVERIFY(panels->isVisible());
    shelltest::SaveShot(s.rig.frame.get(), "sssc_panels_page_melko");

    QVERIFY(s.ShowPage("Data Key Lists"));
    auto* page = s.Page<VkControl::CSCinSSSCDKListEditorCtrl>();
    QVERIFY(page);
    QCOMPARE(page->GetListCtrl()->GetItemText(0, 0), QString("DKLst1"));
    // CAM2 on the panel's first key that takes a source.
    long row = 0;
    // Keys are numbered from 1 and grid rows from 0, so row 0 asks about key 1. The bound is
    // tested first, which keeps the key number within 1 to 192.
    while (row < 192 && !CSCCommonCfg::IsKeyTypeValidForKey(static_cast<uint16_t>(row + 1), P2_KEY_SOURCE,
                                                            static_cast<p2_panel_subtype>(29)))
      ++row;
    // A row of 192 means that no key takes a source. It must be ruled out here because the row
    // also indexes the model's arrays and the payload below.
    QVERIFY(row < 192);
    // The key is made current before the picker is used, since a double click in the picker
    // assigns the source to the current key.
    page->GetKeyGrid()->GotoCell(0, row);
    MySourceCug* picker = page->GetPicker(P2_KEY_SOURCE);
    QVERIFY(picker);
    for (long r = 0; r < picker->RowCount(); ++r)
      if (picker->QuickGetText(1, r) == "CAM2") salvotest::DoubleClickCell(picker, 1, r);
    auto model = s.n->pair->GetConfiguration();
    // The list is fetched by its id 1, but its arrays are indexed by the zero-based row, without
    // the + 1 used for the key number.
    QCOMPARE(model->Config_Get_DataKeyList(1)->keyType[row], uint32_t(P2_KEY_SOURCE));
    QCOMPARE(model->Config_Get_DataKeyList(1)->value1[row], uint16_t(2));
    CVkOnlineUpdateViewPane* pane = s.SmallPane();
    // The number of queued items is left open; each of them must be a small-scale data-key list
    // item.
    QVERIFY(!pane->Queue().IsEmpty());
    for (const auto& node : pane->Queue().Root().Children())
      QVERIFY(dynamic_cast<const CSSSCOnlineUpdateDKListItem*>(node->item.get()));
    QVERIFY(s.SystemPane()->Queue().IsEmpty());
    shelltest::SaveShot(s.rig.frame.get(), "sssc_dklists_page_melko");

    auto* send = pane->findChild<QPushButton*>();
    QVERIFY(send && send->text() == "Send Update");
    send->click();
    s.device.AwaitFrames(kCommitConfig, 1);
    pagetest::AwaitSendOutcome(pane);
    const auto lists = s.Payloads(kSetDataKeyList);
    // More than one list frame may be sent, so the frames are checked as a set, and the commit
    // must be the last change frame of them all.
    QVERIFY(!lists.empty());
    QCOMPARE(s.ChangeTypes().back(), kCommitConfig);
    // The list: id 1, name at 2, panel type at 34, the key's type at 38 + 4 x
    // row and its first value at 806 + 2 x row; 38 + 8 x 192 bytes.
    for (const std::vector<uint8_t>& list : lists) {
      QCOMPARE(list.size(), size_t(38 + 8 * 192));
      QCOMPARE(platform::GetBE16(list.data()), uint16_t(1));
      QCOMPARE(Text(list, 2, 32), QString("DKLst1"));
      QCOMPARE(platform::GetBE32(list.data() + 34), uint32_t(29));
    }
    // The last list sent must contain the assigned key. Types take 4 bytes each from offset 38, so
    // 192 of them end at 38 + 768 = 806, where the 2-byte first values begin. Row 3, for example,
    // has its type at 50 and its value at 812.
    QCOMPARE(platform::GetBE32(lists.back().data() + 38 + 4 * row), uint32_t(P2_KEY_SOURCE));
    QCOMPARE(platform::GetBE16(lists.back().data() + 806 + 2 * row), uint16_t(2));
    QVERIFY(pane->Queue().IsEmpty());
  }
};

}  // namespace ssscpages

VK_QTEST_MAIN(ssscpages::SSSCConfigPagesTest)
#include "test_sssc_config_pages.moc"
