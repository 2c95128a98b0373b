// The salvo status dialog and its small-scale variant filled from maps
// written byte by byte: level columns (by number, or by id), the "UNDO" row
// after the groups and none when the groups fill the list, the entries of a
// group written from row 0, and what the dialog sends to its own window when
// a group is chosen and when "Fire Salvo" is pressed.
#include <QPushButton>
#include <QtTest>
#include <type_traits>

#include "QtTestMain.h"
#include "QtWait.h"
#include "SalvoPanelFixtures.h"
#include "TestPictures.h"
#include "corvane/status/DlgSalvoStatus.h"
#include "vkdialog/MyCug.h"
#include "vkdialog/MySourceCug.h"
#include "vkshared/messages.h"

namespace salvostatustest {

using statusfix::Sent;

template <class Base>
class Recording : public Base {
 public:
  using Base::Base;
  std::vector<Sent> sent;

 protected:
  platform::LRESULT OnMessage(platform::Message& m) override {
    if (m.msg >= vkmsg::WM_SC_TAKE_SWITCH && m.msg <= vkmsg::WM_SC_POWER_OFF) sent.push_back(statusfix::Capture(m));
    return 0;
  }
};
using Standard = Recording<VkControl::CDlgSalvoStatus>;
using Small = Recording<VkControl::CDlgSSSCSalvoStatus>;

// The router of the matrix fixtures (levels VIDEO 1/1, AUD1 2/3, AUD2 3/3,
// TC 18/2, AUD8 8/4, AUD10 10/5; destinations MON1, VTR1, RE1, MON3;
// sources CAM1, CAM2, VT5, RE1) with groups MORNING (3) and NEWS (7) and
// entries of NEWS for VTR1 and MON3 and one of MORNING.
struct Maps : matrixfix::RouterMaps {
  CMapIdToPtr<p2_salvo_group_data> groups;
  CMapIdToPtr<p2_com_salvo_entry_data> entries;
  Maps() {
    statusfix::Put(groups, 3, statusfix::Group(3, "MORNING"));
    statusfix::Put(groups, 7, statusfix::Group(7, "NEWS"));
    statusfix::Put(entries, 10, statusfix::Entry(10, 7, 2, {{1, 2}, {2, 0}, {8, 5}, {10, 1}}));
    statusfix::Put(entries, 11, statusfix::Entry(11, 3, 1, {{1, 1}}));
    statusfix::Put(entries, 12, statusfix::Entry(12, 7, 4, {{1, 9}, {3, 2}}));
  }
};

template <class Dlg>
void Init(Dlg& dlg, Maps& m, bool withDests = true) {
  if constexpr (std::is_same_v<Dlg, Small>)
    dlg.InitData(&m.levels, withDests ? &m.dests : nullptr, &m.sources, &m.groups, &m.entries, 1);
  else
    dlg.InitData(&m.levels, withDests ? &m.dests : nullptr, &m.sources, &m.groups, &m.entries);
}

QStringList Headings(const MyCug* g) { return statusfix::GridRow(g, -1); }

QStringList Row(const MyCug* g, long row) { return statusfix::GridRow(g, row); }
COLORREF Back(const MyCug* g, int col, long row) { return statusfix::BackOf(g, col, row); }

Sent Fetch(uintptr_t group) { return {vkmsg::WM_SC_FETCH_SALVO_ENTRIES, group, 0, {}}; }
Sent Fire(uintptr_t group, const std::string& name) { return {vkmsg::WM_SC_FIRE_SALVO, group, 0, name}; }

class SalvoStatusTest : public QObject {
  Q_OBJECT

 private slots:
  void bothVariantsFillTheirGrids() {
    Maps m;
    Standard standard;
    Init(standard, m);
    // By level number; AUD2 has AUD1's number and the higher id.
    QCOMPARE(Headings(standard.GetEntryGrid()), (QStringList{"Destinations", "VIDEO", "TC", "AUD1", "AUD8", "AUD10"}));
    QCOMPARE(standard.GetEntryGrid()->RowCount(), 4L);
    QCOMPARE(standard.GetGroupGrid()->RowCount(), 256L);
    QCOMPARE(standard.GetGroupGrid()->QuickGetText(0, 0), QString("MORNING"));
    QCOMPARE(standard.GetGroupGrid()->GetCellParam(0, 1), 7L);
    QCOMPARE(standard.GetGroupGrid()->QuickGetText(0, 2), QString("UNDO"));
    QCOMPARE(standard.GetGroupGrid()->GetCellParam(0, 2), 65535L);
    QCOMPARE(standard.GetNextFreeRow(), 3);
    QCOMPARE(Back(standard.GetGroupGrid(), 0, 1), COLORREF(0xF0FFF0));
    QCOMPARE(Back(standard.GetEntryGrid(), 5, 3), COLORREF(0xF0FFF0));
    QCOMPARE(Back(standard.GetEntryGrid(), 5, 2), kGridWhite);
    // The first group's entries are asked for at the end.
    QCOMPARE(standard.sent, (std::vector<Sent>{Fetch(3)}));

    Small small;
    QCOMPARE(small.GetEntryGrid()->ColCount(), 9);
    Init(small, m);
    // By id, every level record; no shading.
    QCOMPARE(Headings(small.GetEntryGrid()),
             (QStringList{"Destinations", "VIDEO", "AUD1", "AUD2", "AUD8", "AUD10", "TC"}));
    QCOMPARE(small.GetEntryGrid()->RowCount(), 256L);
    QCOMPARE(small.GetGroupGrid()->RowCount(), 32L);
    QCOMPARE(Back(small.GetGroupGrid(), 0, 1), kGridWhite);
    QCOMPARE(small.sent, (std::vector<Sent>{Fetch(3)}));
  }

  void entriesOfTheChosenGroup() {
    Maps m;
    Standard dlg;
    dlg.resize(1000, 560);
    Init(dlg, m);
    dlg.sent.clear();
    dlg.GetGroupGrid()->GotoCell(0, 1);
    QCOMPARE(dlg.sent, (std::vector<Sent>{Fetch(7)}));
    dlg.RefreshSalvoEntries();
    MyCug* g = dlg.GetEntryGrid();
    // Source 0 on AUD1 shows nothing; level 10 has a column, TC (18) none.
    QCOMPARE(Row(g, 0), (QStringList{"VTR1", "CAM2", "", "", "VT5", "CAM1"}));
    QCOMPARE(g->GetCellParam(0, 0), 2L);
    // Level 3 (AUD2) has no column; source 9 is the reentry RE1.
    QCOMPARE(Row(g, 1), (QStringList{"MON3", "RE1", "", "", "", ""}));
    QCOMPARE(Row(g, 2), (QStringList{"", "", "", "", "", ""}));
    dlg.show();
    QVERIFY(vktest::WaitForWindowExposed(&dlg));
    vktest::SaveShot(&dlg, "salvo_status_news");

    // Written from row 0 without emptying: a shorter salvo leaves the rest.
    m.entries.RemoveAll();
    statusfix::Put(m.entries, 20, statusfix::Entry(20, 7, 1, {{1, 1}}));
    dlg.RefreshSalvoEntries();
    QCOMPARE(Row(g, 0), (QStringList{"MON1", "CAM1", "", "", "", ""}));
    QCOMPARE(Row(g, 1).first(), QString("MON3"));

    // More entries than destinations: only the grid's rows are written.
    m.entries.RemoveAll();
    for (uint16_t i = 1; i <= 6; ++i) statusfix::Put(m.entries, i, statusfix::Entry(i, 7, i, {{1, 2}}));
    dlg.GetGroupGrid()->GotoCell(0, 0);
    dlg.GetGroupGrid()->GotoCell(0, 1);
    dlg.RefreshSalvoEntries();
    QCOMPARE(g->RowCount(), 4L);
    QCOMPARE(g->QuickGetText(0, 3), QString("MON3"));
  }

  void undoAndEmptyRowsAsATable() {
    // Row chosen in the group list -> what choosing it and "Fire Salvo" send.
    const struct {
      long row;
      std::vector<Sent> choose;
      std::vector<Sent> fire;
    } cases[] = {
        {1, {Fetch(7)}, {Fire(7, "NEWS")}},
        {2, {}, {Fire(65535, "UNDO")}},  // "UNDO": nothing asked, still fired
        {3, {}, {}},                     // a row without a group: nothing at all
    };
    for (const auto& c : cases) {
      Maps m;
      Standard dlg;
      Init(dlg, m);
      dlg.RefreshSalvoEntries();
      QVERIFY(!dlg.GetEntryGrid()->QuickGetText(0, 0).isEmpty());
      dlg.sent.clear();
      dlg.GetGroupGrid()->GotoCell(0, c.row);
      QCOMPARE(dlg.sent, c.choose);
      // Choosing empties the entry grid whatever the row.
      QCOMPARE(dlg.GetEntryGrid()->QuickGetText(0, 0), QString());
      dlg.sent.clear();
      dlg.FireCommand(VkControl::CDlgSalvoStatus::IDC_FIRE_SALVO);
      QCOMPARE(dlg.sent, c.fire);
    }
  }

  void edgeCasesOfBothVariants() {
    // 257 groups: the list shows 256 and no "UNDO"; the small list 32.
    {
      Maps m;
      for (uint16_t id = 1; id <= 257; ++id) statusfix::Put(m.groups, id, statusfix::Group(id, "G"));
      Standard standard;
      Init(standard, m);
      QCOMPARE(standard.GetGroupGrid()->GetCellParam(0, 255), 256L);
      QVERIFY(standard.GetGroupGrid()->FindInColumn(0, "UNDO", 0) < 0);
      QCOMPARE(standard.GetNextFreeRow(), 258);
      Small small;
      Init(small, m);
      QCOMPARE(small.GetGroupGrid()->GetCellParam(0, 31), 32L);
      QVERIFY(small.GetGroupGrid()->FindInColumn(0, "UNDO", 0) < 0);
      small.sent.clear();
      small.GetGroupGrid()->GotoCell(0, 31);
      QCOMPARE(small.sent, (std::vector<Sent>{Fetch(32)}));
    }
    // No levels: only the destination column.
    {
      Maps m;
      m.levels.RemoveAll();
      Standard dlg;
      Init(dlg, m);
      QCOMPARE(dlg.GetEntryGrid()->ColCount(), 1);
      dlg.RefreshSalvoEntries();
      QCOMPARE(dlg.GetEntryGrid()->QuickGetText(0, 0), QString("MON1"));
    }
    // An empty destination map: no entry rows.
    {
      Maps m;
      m.dests.RemoveAll();
      Standard dlg;
      Init(dlg, m);
      QCOMPARE(dlg.GetEntryGrid()->RowCount(), 0L);
      dlg.RefreshSalvoEntries();
      QCOMPARE(dlg.GetEntryGrid()->RowCount(), 0L);
    }
    // No destination map: choosing a group does nothing in the standard
    // page; the small page empties its grid and asks as usual.
    {
      Maps m;
      Standard standard;
      Init(standard, m, false);
      QVERIFY(standard.sent.empty());
      standard.GetGroupGrid()->GotoCell(0, 1);
      QVERIFY(standard.sent.empty());
      Small small;
      Init(small, m, false);
      small.GetGroupGrid()->GotoCell(0, 1);
      QCOMPARE(small.sent, (std::vector<Sent>{Fetch(3), Fetch(7)}));
      QCOMPARE(small.GetEntryGrid()->RowCount(), 256L);
    }
    // The small page reads levels 1 to 8 of an entry: AUD10 stays empty.
    {
      Maps m;
      Small small;
      Init(small, m);
      small.GetGroupGrid()->GotoCell(0, 1);
      small.RefreshSalvoEntries();
      QCOMPARE(Row(small.GetEntryGrid(), 0), (QStringList{"VTR1", "CAM2", "", "", "VT5", "", ""}));
      small.resize(1000, 560);
      small.show();
      QVERIFY(vktest::WaitForWindowExposed(&small));
      vktest::SaveShot(&small, "salvo_status_small_scale");
    }
  }

  void withoutAHostNothingHappens() {
    Maps m;
    VkControl::CDlgSalvoStatus dlg;
    Init(dlg, m);
    dlg.GetGroupGrid()->GotoCell(0, 1);
    dlg.findControl<QPushButton>(VkControl::CDlgSalvoStatus::IDC_FIRE_SALVO)->click();
    QCOMPARE(dlg.GetGroupGrid()->QuickGetText(0, 1), QString("NEWS"));
  }
};

}  // namespace salvostatustest

VK_QTEST_MAIN(salvostatustest::SalvoStatusTest)
#include "test_salvo_status.moc"
