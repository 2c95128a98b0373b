// "Apply" of the audio boards' edit pages (delay, mux/demux, input settings)
// before and after the board's records have arrived. A record that has not
// arrived reaches a page as the hosts' zeroed buffer: its board number (the
// big-endian word at 0 of both records) is 0, which no board has. Records are
// written byte by byte: board record {board id at 0, type (32-bit) at 2,
// input count at 10}; parameter record {board id at 0, type at 2, data
// length at 7}. All big-endian.
#include <QtTest>
#include <functional>
#include <memory>

#include "QtTestMain.h"
#include "corvane/audio/DlgOrvikIOBrdDelay.h"
#include "corvane/audio/DlgOrvikIOParam.h"
#include "corvane/audio/DlgOrvikInputSettings.h"
#include "corvane/audio/DlgOrvikMuxDelay.h"
#include "vkdialog/MyCug.h"

namespace test_orvik_edit_apply {

using namespace VkControl;

struct Records {
  p2_present_board_data board{};
  p2_present_board_parameter_data params{};
};

// An input board's records (the page kind's type, its input count), each
// under its own board number.
Records Make(uint32_t type, uint16_t inputs, uint16_t boardNumber, uint16_t paramsNumber) {
  Records r;
  r.board.bytes[0] = static_cast<uint8_t>(boardNumber >> 8);
  r.board.bytes[1] = static_cast<uint8_t>(boardNumber);
  r.params.bytes[0] = static_cast<uint8_t>(paramsNumber >> 8);
  r.params.bytes[1] = static_cast<uint8_t>(paramsNumber);
  for (auto* b : {r.board.bytes, r.params.bytes})
    for (int i = 0; i < 4; ++i) b[2 + i] = static_cast<uint8_t>(type >> (24 - 8 * i));
  r.board.bytes[10] = static_cast<uint8_t>(inputs >> 8);
  r.board.bytes[11] = static_cast<uint8_t>(inputs);
  r.params.bytes[7] = 0x08;  // 2,048 bytes
  return r;
}

// What a page handed to its host.
struct Sent {
  int count = 0;
  p2_present_board_parameter_data params{};
  void Take(const p2_present_board_parameter_data* p) {
    ++count;
    params = *p;
  }
};

class DelayPage : public CDlgOrvikIOBrdDelay {
 public:
  using CDlgOrvikIOBrdDelay::IsChangedParameter;
  Sent sent;
  void Load(Records& r) { UpdateCtrlData(&r.board, &r.params, 0, 0); }
  // Input 1 on element 1.
  void Edit() { GetGrid()->ChooseDropListItem(kChannelCol, 0, 1); }

 protected:
  void DoAudioDataChange(p2_present_board_data*, p2_present_board_parameter_data* params) override {
    sent.Take(params);
  }
};

class MuxPage : public CDlgOrvikMuxDelay {
 public:
  using CDlgOrvikMuxDelay::IsChangedParameter;
  Sent sent;
  p2_present_board_parameter_data current{};
  MuxPage() { SetPropertyType(kAudioMode); }
  void Load(Records& r) {
    current = r.params;
    UpdateCtrlData(&r.board, &r.params, 0);
  }
  // Row 0 (video 1, group 1) feeds the board's first Orvik group.
  void Edit() { GetGrid()->ChooseDropListItem(ColumnOf(kGroup), 0, 1); }

 protected:
  int GetBoardParameterData(p2_present_board_parameter_data* out) override {
    *out = current;
    return 1;
  }
  void DoAudioDataChange(p2_present_board_data*, p2_present_board_parameter_data* params) override {
    sent.Take(params);
  }
};

class SettingsPage : public CDlgOrvikInputSettings {
 public:
  using CDlgOrvikInputSettings::IsChangedParameter;
  Sent sent;
  void Load(Records& r) { UpdateCtrlData(&r.board, &r.params, 0); }
  // Channel 1's phase inverted.
  void Edit() {
    CDlgOrvikIOParam* grid = GetParamDialog();
    grid->GetGrid()->QuickSetNumber(grid->ColumnOf(CDlgOrvikIOParam::kInvertPhase), 0, 1);
  }

 protected:
  void DoAudioDataChange(p2_present_board_data*, p2_present_board_parameter_data* params) override {
    sent.Take(params);
  }
};

// One page behind the steps the test takes.
struct Rig {
  std::unique_ptr<CDialogEx> page;
  uint32_t type = 0;
  uint16_t inputs = 0;
  std::function<void(Records&)> load;
  std::function<void()> edit;
  std::function<bool()> changed;
  std::function<void()> apply;
  std::function<const Sent&()> sent;
};

template <class Page>
Rig MakeRig(uint32_t type, uint16_t inputs, int applyId) {
  auto page = std::make_unique<Page>();
  Page* p = page.get();
  Rig rig;
  rig.type = type;
  rig.inputs = inputs;
  rig.load = [p](Records& r) { p->Load(r); };
  rig.edit = [p] { p->Edit(); };
  rig.changed = [p] { return p->IsChangedParameter(); };
  rig.apply = [p, applyId] { p->FireCommand(applyId); };
  rig.sent = [p]() -> const Sent& { return p->sent; };
  rig.page = std::move(page);
  return rig;
}

Rig RigOf(const QString& kind) {
  if (kind == QLatin1String("delay")) return MakeRig<DelayPage>(28, 16, CDlgOrvikIOBrdDelay::IDC_APPLY);
  if (kind == QLatin1String("mux")) return MakeRig<MuxPage>(47, 128, CDlgOrvikMuxDelay::IDC_APPLY);
  return MakeRig<SettingsPage>(28, 16, CDlgOrvikIOBoardSettings::IDC_APPLY);
}

uint16_t NumberOf(const p2_present_board_parameter_data& params) {
  return static_cast<uint16_t>((params.bytes[0] << 8) | params.bytes[1]);
}

class OrvikEditApplyTest : public QObject {
  Q_OBJECT

 private slots:
  void applyWaitsForTheBoardsRecords_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("boardNumber");
    QTest::addColumn<int>("paramsNumber");
    for (const char* kind : {"delay", "mux", "settings"}) {
      QTest::addRow("%s, both records", kind) << QString::fromLatin1(kind) << 2 << 2;
      QTest::addRow("%s, parameters not arrived", kind) << QString::fromLatin1(kind) << 2 << 0;
      QTest::addRow("%s, board record not arrived", kind) << QString::fromLatin1(kind) << 0 << 2;
    }
  }

  // With both records an edit is pending and "Apply" hands it on once; without
  // one nothing is pending and "Apply" sends nothing, until the records
  // arrive and replace the page.
  void applyWaitsForTheBoardsRecords() {
    QFETCH(QString, kind);
    QFETCH(int, boardNumber);
    QFETCH(int, paramsNumber);
    const bool held = boardNumber != 0 && paramsNumber != 0;
    Rig rig = RigOf(kind);
    Records r = Make(rig.type, rig.inputs, static_cast<uint16_t>(boardNumber), static_cast<uint16_t>(paramsNumber));
    rig.load(r);
    rig.edit();
    QCOMPARE(rig.changed(), held);
    rig.apply();
    QCOMPARE(rig.sent().count, held ? 1 : 0);
    QVERIFY(!rig.changed());
    if (held) {
      QCOMPARE(NumberOf(rig.sent().params), uint16_t{2});
      return;
    }
    Records arrived = Make(rig.type, rig.inputs, 2, 2);
    rig.load(arrived);
    rig.edit();
    QVERIFY(rig.changed());
    rig.apply();
    QCOMPARE(rig.sent().count, 1);
    QCOMPARE(NumberOf(rig.sent().params), uint16_t{2});
  }
};

}  // namespace test_orvik_edit_apply

VK_QTEST_MAIN(test_orvik_edit_apply::OrvikEditApplyTest)
#include "test_orvik_edit_apply.moc"
