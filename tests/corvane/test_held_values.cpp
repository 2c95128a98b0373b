// Values of the source and destination pages kept or refused as they are. A
// level value typed or pasted in every variant is checked alike: a refused
// one leaves the stored value, which the cell shows, the hooks carry and the
// controller's image holds. A name holding a character the stored form (the
// code page) has no place for is refused, typed and pasted, with a message
// naming the character, and the old name stays; Add Range makes no records
// of such a base name.
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>
#include <type_traits>

#include "HeldTextFixtures.h"
#include "SourceEditorFixtures.h"
#include "corvane/editors/DlgAddItemRange.h"
#include "QtTestMain.h"

namespace heldvalues {

using srctest::kAud;
using srctest::kColAud;
using srctest::kColLong;
using srctest::kColName;
using srctest::kColPanel;
using namespace heldtext;

const QString kSourceRefused = QStringLiteral("The value in this field is invalid as defined by the level definition.");
const QString kDestRefused = QStringLiteral("The value in this field is larger than defined by the level definition.");

// --- level values -------------------------------------------------------------------------------

// How a value reaches a level cell: typed key by key, pasted into the
// cell's editor (its context menu), or pasted over the cell (Ctrl+V or the
// grid's menu).
enum class Way { Keys, EditorPaste, GridPaste };

struct LevelCase {
  const char* name;
  bool dest;
  SC_CONFIGURE_VERSION version;
  Way way;
  QString text;
  uint16_t stored;   // AUD of the first record afterwards
  QString box;       // "" none
  QString shown;     // the cell afterwards
  QString reopened;  // the cell of the page opened again
};

// The level value of a record's bytes as the record table lays it out:
// id, number, a 32-byte, an 8-byte and an 8-byte name (52 bytes), then
// one 16-bit value per level; in memory in the machine's order.
uint16_t HostValueAt(const std::vector<uint8_t>& record, uint16_t level) {
  const size_t at = 52 + 2 * (level - 1);
  uint16_t value = 0;
  if (record.size() >= at + 2) std::memcpy(&value, record.data() + at, 2);
  return value;
}

// The same value in the controller's image: big-endian.
uint16_t ImageValueAt(const uint8_t* slot, uint16_t level) {
  const size_t at = 52 + 2 * (level - 1);
  return static_cast<uint16_t>(slot[at] << 8 | slot[at + 1]);
}

template <class Page>
void PutLevelValue(Page& p, vkui::ModalRecorder& recorder, Way way, const QString& text) {
  switch (way) {
    case Way::Keys:
      p.Type(kColAud, 0, text);
      break;
    case Way::EditorPaste: {
      QGuiApplication::clipboard()->setText(text);
      p.grid->GotoCell(kColAud, 0);
      p.grid->setFocus();
      QTest::keyClicks(p.grid, QStringLiteral("7"));
      QLineEdit* edit = p.grid->EditCtrl();
      QVERIFY(edit && p.grid->IsEditing());
      edit->selectAll();
      edit->paste();
      QTest::keyClick(edit, Qt::Key_Return);
      QCoreApplication::processEvents();
      QCoreApplication::processEvents();
      break;
    }
    case Way::GridPaste:
      QGuiApplication::clipboard()->setText(text);
      p.Command(recorder, VkControl::ID_GRID_PASTE, kColAud, 0, kColAud, 0);
      break;
  }
}

template <class Page>
void RunLevelCase(const LevelCase& c, std::unique_ptr<CSCCommonCfg> model) {
  vkui::ModalRecorder recorder;
  Page p(std::move(model));
  const uint16_t id = 1;
  PutLevelValue(p, recorder, c.way, c.text);
  const QString tag = QString::fromLatin1(c.name);
  QStringList boxes;
  for (const auto& b : recorder.Boxes()) boxes << b.text;
  QCOMPARE(boxes, c.box.isEmpty() ? QStringList() : QStringList{c.box});
  const auto stored = p.Stored(id);
  uint16_t value = 0;
  if constexpr (std::is_same_v<typename Page::Record, p2_com_destination_data>)
    value = stored.output[kAud - 1];
  else
    value = stored.input[kAud - 1];
  QVERIFY2(value == c.stored, qPrintable(tag + QStringLiteral(": stored %1").arg(value)));
  QVERIFY2(p.Text(kColAud, 0) == c.shown, qPrintable(tag + ": shows " + p.Text(kColAud, 0)));
  // What an online change would carry: every hook's record holds the stored value.
  for (const auto& call : p.editor->calls)
    QVERIFY2(HostValueAt(call.record, kAud) == c.stored, qPrintable(tag + ": hook " + call.hook));
  // What a download would send.
  const auto image = p.cfg->GetCfg();
  QVERIFY(image);
  const uint8_t* slot = c.dest ? image->destinations[id - 1] : image->sources[id - 1];
  QVERIFY2(ImageValueAt(slot, kAud) == c.stored, qPrintable(tag + ": image"));
  // The page opened again shows what is stored.
  p.editor.reset();
  Page again(std::move(p.cfg));
  QVERIFY2(again.Text(kColAud, 0) == c.reopened, qPrintable(tag + ": reopened " + again.Text(kColAud, 0)));
}

// The source and destination pages' three name columns, typed and pasted
// over the grid.
template <class Page>
void RunRecordName(int col, const NameText& t) {
  const QString tag = QStringLiteral("column %1, %2").arg(col).arg(t.name);
  vkui::ModalRecorder recorder;
  Page p(srctest::MakeDestModel(SC_CONFIGURE_V1));
  const QString old = p.Text(col, 0);
  const std::vector<uint8_t> before = p.cfg->StoreImage();
  if (t.pasted) {
    QGuiApplication::clipboard()->setText(t.text);
    p.Command(recorder, VkControl::ID_GRID_PASTE, col, 0, col, 0);
  } else {
    QVERIFY2(TypeIntoCell(p.grid, col, 0, t.text), qPrintable(tag + ": no edit"));
  }
  const bool refused = t.bytes.isEmpty();
  QVERIFY2(BoxTexts(recorder) == (refused ? QStringList{t.box} : QStringList()),
           qPrintable(tag + ": " + BoxTexts(recorder).join(" | ")));
  const std::vector<uint8_t> after = p.cfg->StoreImage();
  const auto stored = p.Stored(1);
  const char* field = col == kColName ? stored.engName : col == kColPanel ? stored.nickName : stored.name;
  const size_t width = col == kColLong ? 32 : 8;
  const QByteArray bytes(field, static_cast<qsizetype>(strnlen(field, width)));
  if (refused) {
    QVERIFY2(after == before, qPrintable(tag + ": something was stored"));
    QVERIFY2(p.Text(col, 0) == old, qPrintable(tag + ": shows " + p.Text(col, 0)));
    for (const auto& call : p.editor->calls)
      QVERIFY2(!call.hook.contains(QLatin1String("Name")), qPrintable(tag + ": " + call.hook));
  } else {
    QVERIFY2(bytes == t.bytes, qPrintable(tag + ": stored " + QString::fromLatin1(bytes.toHex())));
    QVERIFY2(p.Text(col, 0) == t.text, qPrintable(tag + ": shows " + p.Text(col, 0)));
  }
  p.editor.reset();
  Page again(std::move(p.cfg));
  QVERIFY2(again.Text(col, 0) == (refused ? old : t.text), qPrintable(tag + ": reopened " + again.Text(col, 0)));
}

}  // namespace heldvalues

using namespace heldvalues;

class TestHeldValues : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY(configHome_.isValid());
    qputenv("XDG_CONFIG_HOME", configHome_.path().toLocal8Bit());
  }

  // CAM1 holds input 1 and MON1 output 4 on AUD (16 inputs and outputs).
  void aLevelValueIsKeptOrRefusedAsItIsTypedOrPasted() {
    const auto v1 = SC_CONFIGURE_V1, v2 = SC_CONFIGURE_V2, v3 = SC_CONFIGURE_V3;
    const QString none;
    const LevelCase cases[] = {
        {"in range, keys", false, v1, Way::Keys, "12", 12, none, "12", "12"},
        {"in range, pasted", false, v1, Way::GridPaste, "12", 12, none, "12", "12"},
        {"the level's last, pasted", false, v2, Way::GridPaste, "16", 16, none, "16", "16"},
        {"above, keys", false, v1, Way::Keys, "99", 1, kSourceRefused, "1", "1"},
        {"above, into the cell's editor", false, v1, Way::EditorPaste, "99", 1, kSourceRefused, "1", "1"},
        {"above, pasted", false, v1, Way::GridPaste, "99", 1, kSourceRefused, "1", "1"},
        {"above, pasted, Tarvo", false, SC_CONFIGURE_TARVO, Way::GridPaste, "17", 1, kSourceRefused, "1", "1"},
        {"above, pasted, Melko", false, SC_CONFIGURE_MELKO, Way::GridPaste, "17", 1, kSourceRefused, "1", "1"},
        {"below a special range, keys", false, v2, Way::Keys, "4096", 1, kSourceRefused, "1", "1"},
        {"below a special range, pasted", false, v2, Way::GridPaste, "4096", 1, kSourceRefused, "1", "1"},
        {"a special range, pasted", false, v2, Way::GridPaste, "4097", 4097, none, "4097", "4097"},
        {"16001 in V1, pasted", false, v1, Way::GridPaste, "16001", 1, kSourceRefused, "1", "1"},
        {"16001 in V3, pasted", false, v3, Way::GridPaste, "16001", 16001, none, "16001", "16001"},
        {"zero, keys", false, v1, Way::Keys, "0", 0, none, "0", "0"},
        {"below zero, pasted", false, v1, Way::GridPaste, "-1", 1, none, "1", "1"},
        {"letters, pasted", false, v1, Way::GridPaste, "abc", 1, none, "1", "1"},
        {"letters, into the cell's editor", false, v1, Way::EditorPaste, "abc", 1, none, "1", "1"},
        {"dest in range, keys", true, v1, Way::Keys, "12", 12, none, "12", "12"},
        {"dest in range, pasted", true, v3, Way::GridPaste, "12", 12, none, "12", "12"},
        {"dest above, keys", true, v1, Way::Keys, "17", 4, kDestRefused, "4", "4"},
        {"dest above, into the cell's editor", true, v1, Way::EditorPaste, "17", 4, kDestRefused, "4", "4"},
        {"dest above, pasted", true, v1, Way::GridPaste, "17", 4, kDestRefused, "4", "4"},
        {"dest above, pasted, V3", true, v3, Way::GridPaste, "4097", 4, kDestRefused, "4", "4"},
        {"dest above, pasted, Tarvo", true, SC_CONFIGURE_TARVO, Way::GridPaste, "17", 4, kDestRefused, "4", "4"},
        {"dest letters, pasted", true, v1, Way::GridPaste, "abc", 4, none, "4", "4"},
        {"dest letters, into the cell's editor", true, v1, Way::EditorPaste, "abc", 4, none, "4", "4"},
        // What the check saw is what is stored: the number at the text's start.
        {"dest a decimal point, into the cell's editor", true, v1, Way::EditorPaste, "5.", 5, none, "5", "5"},
    };
    for (const LevelCase& c : cases) {
      if (c.dest)
        RunLevelCase<srctest::DestPage>(c, srctest::MakeDestModel(c.version));
      else
        RunLevelCase<srctest::SourceCommandPage>(c, srctest::MakeDestModel(c.version));
      if (QTest::currentTestFailed()) return;
    }
  }

  // A paste of several cells stores what the levels take and keeps the
  // rest; one message tells of the refusal.
  void aPastedRowKeepsEachRefusedValueAndTellsOnce() {
    vkui::ModalRecorder recorder;
    srctest::SourceCommandPage p(srctest::MakeDestModel(SC_CONFIGURE_V2));
    QGuiApplication::clipboard()->setText(QStringLiteral("99\t7\t99\n3\t99\t5"));
    p.Command(recorder, VkControl::ID_GRID_PASTE, kColAud, 0, srctest::kColTc, 0);
    QCOMPARE(BoxTexts(recorder), QStringList{kSourceRefused});
    // CAM1: AUD 1 kept, VID 7, TC 0 kept; CAM2: AUD 3, VID 20 kept, TC 5.
    const auto cam1 = p.Stored(1), cam2 = p.Stored(2);
    QCOMPARE(cam1.input[kAud - 1], uint16_t(1));
    QCOMPARE(cam1.input[srctest::kVid - 1], uint16_t(7));
    QCOMPARE(cam1.input[srctest::kTc - 1], uint16_t(0));
    QCOMPARE(cam2.input[kAud - 1], uint16_t(3));
    QCOMPARE(cam2.input[srctest::kVid - 1], uint16_t(20));
    QCOMPARE(cam2.input[srctest::kTc - 1], uint16_t(5));
    QStringList changes;
    for (const auto& call : p.editor->calls)
      for (const auto& ch : call.changes)
        changes << QStringLiteral("%1: %2 %3>%4").arg(call.id).arg(ch.levelName).arg(ch.oldInput).arg(ch.newInput);
    QCOMPARE(changes, (QStringList{"1: VID 1>7", "2: AUD 2>3", "2: TC 0>5"}));
    QCOMPARE(p.Text(kColAud, 0), QStringLiteral("1"));
    QCOMPARE(p.Text(srctest::kColVid, 1), QStringLiteral("20"));
  }

  void theSourceAndDestinationNamesRefuseWhatTheirRecordsCannotHold() {
    for (int col : {kColName, kColPanel, kColLong})
      for (const NameText& t : kNameTexts) {
        RunRecordName<srctest::SourceCommandPage>(col, t);
        if (QTest::currentTestFailed()) return;
        RunRecordName<srctest::DestPage>(col, t);
        if (QTest::currentTestFailed()) return;
      }
  }

  // A name filled in from the typed one into the row's empty name cells is
  // refused with it: a new row stays empty.
  void aNewRowOfAnUnheldNameStaysEmpty() {
    vkui::ModalRecorder recorder;
    srctest::SourceCommandPage p(srctest::MakeDestModel(SC_CONFIGURE_V2));
    const size_t count = p.cfg->GetSourcesInfo().size();
    QVERIFY(TypeIntoCell(p.grid, kColPanel, 3, kOmega));
    QCOMPARE(BoxTexts(recorder), QStringList{UnheldMessage(QStringLiteral("\u03A9"), "03A9")});
    QCOMPARE(p.cfg->GetSourcesInfo().size(), count);
    for (int col : {srctest::kColNumber, kColName, kColPanel, kColLong}) QCOMPARE(p.Text(col, 3), QString());
    QVERIFY(p.editor->calls.empty());
  }

  // Add Range makes no records of a base name they could not hold: the
  // dialog stays open on the name.
  void addRangeRefusesABaseNameTheRecordsCannotHold() {
    vkui::ModalRecorder recorder;
    srctest::SourceCommandPage p(srctest::MakeDestModel(SC_CONFIGURE_V2));
    const size_t count = p.cfg->GetSourcesInfo().size();
    int stillOpen = -1;
    recorder.AnswerModal([&](QDialog& d) {
      auto& dlg = static_cast<VkControl::CDlgAddItemRange&>(d);
      dlg.GetCountEdit()->setText(QStringLiteral("3"));
      dlg.GetGrid()->QuickSetText(0, 0,
                                  QStringLiteral("CAM\u03A9"
                                                 "1"));
      dlg.GetGrid()->GotoCell(0, 2);
      dlg.FireCommand(IDOK);
      stillOpen = dlg.result() == 0 && dlg.GetGrid()->CurrentRow() == 0 ? 1 : 0;
      return IDCANCEL;
    });
    p.Command(recorder, VkControl::ID_GRID_ADD_RANGE, kColName, 0, kColName, 0);
    QCOMPARE(BoxTexts(recorder), QStringList{UnheldMessage(QStringLiteral("\u03A9"), "03A9")});
    QCOMPARE(stillOpen, 1);
    QCOMPARE(p.cfg->GetSourcesInfo().size(), count);
    QVERIFY(p.editor->calls.empty());
  }

 private:
  QTemporaryDir configHome_;
};

VK_QTEST_MAIN(TestHeldValues)
#include "test_held_values.moc"
