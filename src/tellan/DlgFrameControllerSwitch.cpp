/*
 * Keeps a scratchpad of planned crosspoints, one row per output, and builds lists of switches from
 * it or from the range fields. InitMatrixPara must set the ranges before rows are added, since
 * rows take their input limit from it and are later found by their distance from the first output.
 * A take button checks the fields if needed, steps the start input and sends a message without
 * data; the list getters read the form and rows when they are called. The context menu, the clear
 * buttons and the scratchpad files all work on the same rows.
 */
#include "tellan/DlgFrameControllerSwitch.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "tellan/FcDialogSupport.h"
#include "tellan/ScratchRecord.h"
#include "tellan/ScratchpadFile.h"
#include "vkdialog/DialogLayout.h"
#include "vkdialog/ModalSeam.h"
#include "vkdialog/ReportColumn.h"
#include "vkdialog/ReportControl.h"
#include "vkshared/FcDialogMessages.h"

namespace VkControl {

namespace {

constexpr int kFirstInput = 6172;
constexpr int kFirstOutput = 6173;
constexpr int kLastInput = 6174;
constexpr int kLastOutput = 6175;
constexpr int kStartInput = 6176;
constexpr int kBlockSize = 6177;
constexpr int kStartOutput = 6178;
constexpr int kStepSize = 6179;
constexpr int kAllCallInc = 6180;
constexpr int kAllCall = 6181;
constexpr int kAllCallDec = 6182;
constexpr int kDiagonalInc = 6183;
constexpr int kDiagonal = 6184;
constexpr int kDiagonalDec = 6185;
constexpr int kUseSynch2 = 6186;
constexpr int kDiagonalWrap = 6187;
constexpr int kReportPlace = 6190;
constexpr int kGetStatus = 6192;
constexpr int kClearSelected = 6193;
constexpr int kClearAll = 6194;
constexpr int kTakeSelected = 6195;
constexpr int kTakeAll = 6196;
constexpr int kLoad = 6197;
constexpr int kSave = 6198;
constexpr int kSaveStatus = 6199;
constexpr int kMoveStatus = 6200;

// The controls EnableControl switches.
constexpr int kTakeControls[] = {kAllCall,     kAllCallInc, kAllCallDec,   kDiagonal, kDiagonalInc,
                                 kDiagonalDec, kGetStatus,  kTakeSelected, kTakeAll};

// The buttons that send a take: its message, whether the range fields are
// checked first and the step of Input Start before it is sent.
struct TakeButton {
  int id;
  uint32_t msg;
  bool checked;
  int step;
};
// Inc and Dec share the message of the plain button and differ only in the step. The two take
// buttons skip the check because their lists come from the rows and do not use the range fields.
constexpr TakeButton kTakeButtons[] = {
    {kAllCall, vkmsg::WM_FCDLG_ALL_CALL, true, 0},     {kAllCallInc, vkmsg::WM_FCDLG_ALL_CALL, true, 1},
    {kAllCallDec, vkmsg::WM_FCDLG_ALL_CALL, true, -1}, {kDiagonal, vkmsg::WM_FCDLG_DIAGONAL, true, 0},
    {kDiagonalInc, vkmsg::WM_FCDLG_DIAGONAL, true, 1}, {kDiagonalDec, vkmsg::WM_FCDLG_DIAGONAL, true, -1},
    {kTakeAll, vkmsg::WM_FCDLG_TAKE_ALL, false, 0},    {kTakeSelected, vkmsg::WM_FCDLG_TAKE_SELECTED, false, 0},
};

// The rows' crosspoints, in the given order, leaving out a Scratch below
// the first input (an empty one when the first input is at least 1).
void AppendTakes(const std::vector<CScratchRecord*>& rows, uint16_t firstInput, std::vector<FcTakeSwitchData>& list) {
  // Entries are appended, so the caller clears the list first. With a first input of 1, rows
  // holding 0, 5 and 7 give two entries, for 5 and 7.
  for (CScratchRecord* r : rows)
    if (r->GetScratch() >= firstInput)
      list.push_back({r->GetOutput(), r->GetScratch(), static_cast<uint8_t>(r->IsSync2() ? 1 : 0)});
}

const QString kFileFilter = QStringLiteral("Scratchpad Files(*spd)|*.spd|All Files(*.*)|*.*||");

// A caption left of an edit, both on one line of the form.
QLineEdit* Field(vkui::DialogBase& dlg, const char* caption, int id, int x, int y, bool readOnly) {
  vkui::AddLabel(dlg, -1, QString::fromLatin1(caption), QRect(x, y + 2, 44, 8));
  QLineEdit* edit = readOnly ? vkui::AddReadOnlyEdit(dlg, id, QRect(x + 46, y, 36, 12))
                             : vkui::AddEdit(dlg, id, QRect(x + 46, y, 36, 12));
  // Only the editable fields need the digit filter; the read-only ones are written by the program
  // alone.
  if (!readOnly) vkui::SetDigitsOnly(edit);
  return edit;
}

vkui::FileChoice ScratchpadChoice() {
  vkui::FileChoice choice;
  choice.filter = kFileFilter;
  choice.defaultExtension = QStringLiteral("spd");
  // The program's own folder is its install folder here.
  const std::filesystem::path folder = platform::SavedConfigsFolder();
  std::error_code ec;
  // The error code overload does not throw, and its result is ignored: if the folder cannot be
  // made, the file choice is still returned.
  std::filesystem::create_directories(folder, ec);
  choice.startFolder = QString::fromStdString(folder.string());
  return choice;
}

}  // namespace

// The report itself is not created here but in Initialize, so that the Sync2 column option can
// still be set after construction.
CDlgFrameControllerSwitch::CDlgFrameControllerSwitch(QWidget* parent) : CDialogEx(IDD, parent) {
  setFixedSize(MapDialogSize(QSize(493, 301)));
  // The report takes this hidden group's place.
  vkui::AddGroup(*this, kReportPlace, QString(), QRect(7, 7, 290, 287))->hide();

  // Left edges of the two field columns. A field is 82 units wide, a caption of 44 and an edit of
  // 36 placed at 46, so it ends at 388, before the second column starts.
  constexpr int x1 = 306, x2 = 400;
  vkui::AddGroup(*this, -1, QStringLiteral("Matrix"), QRect(x1 - 4, 4, 186, 42));
  Field(*this, "First Input", kFirstInput, x1, 14, true);
  Field(*this, "Last Input", kLastInput, x2, 14, true);
  Field(*this, "First Output", kFirstOutput, x1, 30, true);
  Field(*this, "Last Output", kLastOutput, x2, 30, true);

  vkui::AddGroup(*this, -1, QStringLiteral("All Call / Diagonal"), QRect(x1 - 4, 50, 186, 120));
  Field(*this, "Start Input", kStartInput, x1, 62, false);
  Field(*this, "Block Size", kBlockSize, x2, 62, false);
  Field(*this, "Start Output", kStartOutput, x1, 78, false);
  Field(*this, "Step Size", kStepSize, x2, 78, false);
  const struct {
    int id;
    const char* caption;
    int x, y;
  } generators[] = {{kAllCallInc, "All Call Inc", 0, 98},   {kAllCall, "All Call", 60, 98},
                    {kAllCallDec, "All Call Dec", 120, 98}, {kDiagonalInc, "Diagonal Inc", 0, 118},
                    {kDiagonal, "Diagonal", 60, 118},       {kDiagonalDec, "Diagonal Dec", 120, 118}};
  for (const auto& g : generators)
    vkui::AddButton(*this, g.id, QString::fromLatin1(g.caption), QRect(x1 + g.x, g.y, 56, 16));
  vkui::AddCheck(*this, kUseSynch2, QStringLiteral("Use Synch2"), QRect(x1, 140, 80, 10));
  vkui::AddCheck(*this, kDiagonalWrap, QStringLiteral("Diagonal Wrap"), QRect(x2, 140, 80, 10));
  // Kept from the template, hidden and never read.
  vkui::AddCheck(*this, 6188, QStringLiteral("Get Status After"), QRect(x1, 154, 80, 10))->hide();
  vkui::AddCheck(*this, 6189, QStringLiteral("Continual Status"), QRect(x2, 154, 80, 10))->hide();

  const struct {
    int id;
    const char* caption;
    int x, y;
  } buttons[] = {{kGetStatus, "Get Status", 0, 178},
                 {kMoveStatus, "Move Status", 90, 178},
                 {kClearSelected, "Clear Selected", 0, 198},
                 {kClearAll, "Clear All", 90, 198},
                 {kTakeSelected, "Take Selected", 0, 218},
                 {kTakeAll, "Take All", 90, 218},
                 {kLoad, "Load...", 0, 248},
                 {kSave, "Save...", 60, 248},
                 {kSaveStatus, "Save Status", 120, 248}};
  // The last row holds three buttons spaced 60 units apart and needs the narrow width of 56. The
  // rows above hold two, 90 apart, and use 86.
  for (const auto& b : buttons)
    vkui::AddButton(*this, b.id, QString::fromLatin1(b.caption), QRect(x1 + b.x, b.y, b.y < 240 ? 86 : 56, 16));
}

CDlgFrameControllerSwitch::~CDlgFrameControllerSwitch() = default;

// Runs its body once and returns early afterwards, so each entry point that needs the report can
// call it. m_bShowSync2Column has to be set before the first call; a later change has no effect on
// the columns.
void CDlgFrameControllerSwitch::Initialize() {
  if (m_pReport) return;
  const QRect place = findControl(kReportPlace)->geometry();
  m_pReport = m_bShowSync2Column
                  ? tellan::MakeReport(*this, kReportId, place, {"Output", "Status", "Scratch", "Sync2"}, 40, this)
                  : tellan::MakeReport(*this, kReportId, place, {"Output", "Status", "Scratch"}, 40, this);
  m_pReport->SetMultipleSelection(true);
  m_pReport->AllowEdit(true);
  // Column 2 is Scratch, with or without the Sync2 column, so Output and Status cannot be typed
  // over.
  for (int i = 0; i < m_pReport->GetColumnCount(); ++i) m_pReport->GetColumn(i)->SetEditable(i == 2);
  if (!m_bShowSync2Column)
    if (QWidget* box = findControl(kUseSynch2)) box->hide();
}

vkreport::ReportControl* CDlgFrameControllerSwitch::GetReport() {
  Initialize();
  return m_pReport;
}

// Makes sure the report exists when the dialog is shown before any other method has created it.
void CDlgFrameControllerSwitch::showEvent(QShowEvent* e) {
  Initialize();
  CDialogEx::showEvent(e);
}

// --- the host's operations -------------------------------------------------------------------

void CDlgFrameControllerSwitch::InitMatrixPara(uint16_t firstInput, uint16_t lastInput, uint16_t firstOutput,
                                               uint16_t lastOutput) {
  Initialize();
  // AddRecord, FindRecord and the range checks depend on these four values. Changing the first
  // output while rows exist would shift the row that FindRecord returns for an output.
  m_nFirstInput = firstInput;
  m_nLastInput = lastInput;
  m_nFirstOutput = firstOutput;
  m_nLastOutput = lastOutput;
  SetWndNum(kFirstInput, firstInput);
  SetWndNum(kLastInput, lastInput);
  SetWndNum(kFirstOutput, firstOutput);
  SetWndNum(kLastOutput, lastOutput);
  SetWndNum(kStartInput, firstInput);
  SetWndNum(kStartOutput, firstOutput);
  // The default block covers the whole output range: outputs 1 to 32 give 32. It is computed as
  // int and written directly, since 0 to 65535 gives 65536, which SetWndNum's 16-bit parameter
  // could not hold.
  vkui::SetControlText(*this, kBlockSize, QString::number(int(lastOutput) - int(firstOutput) + 1));
  SetWndNum(kStepSize, 1);
  if (auto* wrap = findControl<QCheckBox>(kDiagonalWrap)) wrap->setChecked(true);
}

// Rows must be added in ascending output order from the first output without gaps, because
// FindRecord turns an output straight into a row index. The input limit is handed over on
// creation, so the ranges have to be set earlier.
void CDlgFrameControllerSwitch::AddRecord(uint16_t output, uint16_t status) {
  Initialize();
  m_pReport->AddRecord(std::make_unique<CScratchRecord>(output, status, static_cast<uint16_t>(InputLimit())));
  m_pReport->Populate();
}

// Changes only the status and leaves the planned Scratch input alone. An output without a row is
// ignored.
void CDlgFrameControllerSwitch::RefreshRecord(uint16_t output, uint16_t status) {
  CScratchRecord* record = FindRecord(output);
  if (!record) return;
  record->SetStatus(status);
  m_pReport->UpdateRecord(record);
}

// Computes the row instead of searching: with a first output of 33, output 40 is row 7. Returns
// null before the report exists, below the first output and past the last row.
CScratchRecord* CDlgFrameControllerSwitch::FindRecord(uint16_t output) const {
  if (!m_pReport || output < m_nFirstOutput) return nullptr;
  const int index = output - m_nFirstOutput;
  if (index >= m_pReport->GetRecordCount()) return nullptr;
  return dynamic_cast<CScratchRecord*>(m_pReport->GetRecord(index));
}

// The flag is kept because the context menu's Take item has no widget to disable and asks for it
// instead. Clearing, loading, saving and moving the status stay available.
void CDlgFrameControllerSwitch::EnableControl(bool enable) {
  m_bControlsEnabled = enable;
  for (int id : kTakeControls)
    if (QWidget* w = findControl(id)) w->setEnabled(enable);
}

// --- the fields ------------------------------------------------------------------------------------

int CDlgFrameControllerSwitch::ReadNumber(int id) const {
  return platform::ReadInt(vkui::ControlText(*this, id).toStdString());
}

int CDlgFrameControllerSwitch::GetInputStart() const { return ReadNumber(kStartInput); }
int CDlgFrameControllerSwitch::GetOutputStart() const { return ReadNumber(kStartOutput); }
int CDlgFrameControllerSwitch::GetBlockSize() const { return ReadNumber(kBlockSize); }
int CDlgFrameControllerSwitch::GetStepSize() const { return ReadNumber(kStepSize); }

// This check box applies to the All Call and Diagonal lists only; takes from the rows use each
// row's own flag.
bool CDlgFrameControllerSwitch::IsSync2() const {
  auto* box = findControl<QCheckBox>(kUseSynch2);
  return box && box->isChecked();
}

// Without a fixed range the limit is 65535, the largest input a 16-bit field can carry.
int CDlgFrameControllerSwitch::InputLimit() const { return m_bFixedInputRange ? m_nLastInput : 65535; }

void CDlgFrameControllerSwitch::SetWndNum(int id, uint16_t value) {
  vkui::SetControlText(*this, id, QString::number(value));
}

// Reports only the first failure in table order, moves the focus to its field and returns false.
// The order matters when several fields are wrong. A Block Size of 0 passes, and the list builders
// then give an empty list.
bool CDlgFrameControllerSwitch::CheckParameter() {
  const int limit = InputLimit();
  const int inputStart = GetInputStart();
  const int outputStart = GetOutputStart();
  const struct {
    bool failed;
    QString text;
    int focus;
  } checks[] = {
      {inputStart < 1, QStringLiteral("Input Start is less than 1"), kStartInput},
      {inputStart > limit, QStringLiteral("Input Start is bigger than the max input: %1").arg(limit), kStartInput},
      {outputStart > m_nLastOutput, QStringLiteral("Output Start is bigger than the max output: %1").arg(m_nLastOutput),
       kStartOutput},
      {outputStart < m_nFirstOutput, QStringLiteral("Output Start is less than the min output: %1").arg(m_nFirstOutput),
       kStartOutput},
      {GetBlockSize() > m_nLastOutput,
       QStringLiteral("Block Size is bigger than the max output: %1").arg(m_nLastOutput), kBlockSize},
      {GetStepSize() > limit, QStringLiteral("Step Size is bigger than the max input: %1").arg(limit), kStepSize},
  };
  for (const auto& check : checks) {
    if (!check.failed) continue;
    MessageBox(check.text, QString(), MB_OK);
    if (QWidget* field = findControl(check.focus)) field->setFocus();
    return false;
  }
  return true;
}

void CDlgFrameControllerSwitch::SetInputDec() {
  const int start = GetInputStart();
  const int step = GetStepSize();
  if (m_bFixedInputRange) {
    const int last = m_nLastInput;
    if (last == 0) return;  // no range to step in
    // Adding the range before the remainder keeps the value from going negative for checked
    // fields. With inputs 1 to 32 and step 1, 5 gives 36 % 32 = 4, while 1 gives 32 % 32 = 0,
    // which is below the first input and becomes 32.
    const int r = (start - step + last) % last;
    SetWndNum(kStartInput, static_cast<uint16_t>(r >= m_nFirstInput ? r : last));
  } else {
    // The same wrap over 1 to 65535: start 1 with step 1 gives a remainder of 0, which is written
    // as 65535.
    const int r = (start - step + 65535) % 65535;
    SetWndNum(kStartInput, static_cast<uint16_t>(r >= 1 ? r : 65535));
  }
}

void CDlgFrameControllerSwitch::SetInputInc() {
  const int limit = InputLimit();
  if (limit == 0) return;  // no range to step in
  // Shifting to a zero base before the remainder and back after it keeps the result between 1 and
  // the limit. With a limit of 32, start 32 and step 1 give 1, and start 30 and step 4 give 2.
  const auto r = static_cast<uint16_t>((GetInputStart() + GetStepSize() - 1) % limit + 1);
  if (r <= limit) {
    SetWndNum(kStartInput, r);
  } else {
    SetWndNum(kStartInput, m_bFixedInputRange ? m_nFirstInput : 1);
  }
}

// --- the lists -------------------------------------------------------------------------------------

uint16_t CDlgFrameControllerSwitch::EntryOutput(int i) const {
  // Past the last output the block goes on from the first output, and
  // stays inside the range however long it is.
  const int o = GetOutputStart() + i;
  const int first = m_nFirstOutput;
  const int last = m_nLastOutput;
  // An empty or reversed range is returned unwrapped, because its length of zero or less cannot be
  // used as a divisor below.
  if (o <= last || last < first) return static_cast<uint16_t>(o);
  // With outputs 1 to 32 and a start of 30, entry 5 is 35, and 1 + 34 % 32 gives output 3. The
  // block thus runs 30, 31, 32, 1, 2, 3.
  return static_cast<uint16_t>(first + (o - first) % (last - first + 1));
}

// Routes one input to a block of outputs: input 5, start output 1 and block size 3 give outputs 1,
// 2 and 3, all on input 5. The fields are read at the time of the call, so an Inc or Dec step is
// already included.
void CDlgFrameControllerSwitch::GetCallAllSwitchData(std::vector<FcTakeSwitchData>& list) {
  list.clear();
  const auto input = static_cast<uint16_t>(GetInputStart());
  const uint8_t sync2 = IsSync2() ? 1 : 0;
  const int block = GetBlockSize();
  for (int i = 0; i < block; ++i) list.push_back({EntryOutput(i), input, sync2});
}

// Raises the input together with the output. With a limit of 32, start input 31 and a block of 4,
// wrapping gives inputs 31, 32, 1 and 2; without it the list ends after 32.
void CDlgFrameControllerSwitch::GetDiangonalSwitchData(std::vector<FcTakeSwitchData>& list) {
  list.clear();
  const int limit = InputLimit();
  const int start = GetInputStart();
  const uint8_t sync2 = IsSync2() ? 1 : 0;
  auto* wrapBox = findControl<QCheckBox>(kDiagonalWrap);
  const bool wrap = wrapBox && wrapBox->isChecked();
  const int block = GetBlockSize();
  // The limit is the divisor of the wrap below, so zero has to leave here with an empty list.
  if (limit == 0) return;  // no input to route
  for (int i = 0; i < block; ++i) {
    int in = static_cast<uint16_t>(start + i);
    // Ends the whole list and does not just skip an entry, since the following inputs would be
    // higher still.
    if (in > limit && !wrap) break;
    in = (in - 1) % limit + 1;
    list.push_back({EntryOutput(i), static_cast<uint16_t>(in), sync2});
  }
}

// The pointers belong to the report and are meant for immediate use, not for keeping. Without a
// report the list is empty, so callers can loop over it without a check.
std::vector<CScratchRecord*> CDlgFrameControllerSwitch::Rows() const {
  std::vector<CScratchRecord*> rows;
  if (!m_pReport) return rows;
  for (int i = 0; i < m_pReport->GetRecordCount(); ++i)
    if (auto* r = dynamic_cast<CScratchRecord*>(m_pReport->GetRecord(i))) rows.push_back(r);
  return rows;
}

// Keeps the order in which the report returns its selection. The fill, reverse and diagonal
// commands take their first and last row from that order.
std::vector<CScratchRecord*> CDlgFrameControllerSwitch::SelectedRows() const {
  std::vector<CScratchRecord*> rows;
  if (!m_pReport) return rows;
  for (vkreport::ReportRecord* r : m_pReport->GetSelectedRecords())
    if (auto* row = dynamic_cast<CScratchRecord*>(r)) rows.push_back(row);
  return rows;
}

void CDlgFrameControllerSwitch::GetTakeAllSwitchData(std::vector<FcTakeSwitchData>& list) {
  list.clear();
  AppendTakes(Rows(), m_nFirstInput, list);
}

// Works like GetTakeAllSwitchData but on the selected rows only. With nothing selected the list
// comes out empty.
void CDlgFrameControllerSwitch::GetTakeSelSwitchData(std::vector<FcTakeSwitchData>& list) {
  list.clear();
  AppendTakes(SelectedRows(), m_nFirstInput, list);
}

// --- buttons ---------------------------------------------------------------------------------------

void CDlgFrameControllerSwitch::SendTake(uint32_t msg, bool checked, int step) {
  // The check runs on the values before the step; the stepped Input Start
  // is not checked again.
  if (checked && !CheckParameter()) return;
  // The sign only gives the direction; the distance comes from the Step Size field. The new start
  // must be in its field before the message goes out, because the list getters read it from there.
  if (step > 0) SetInputInc();
  if (step < 0) SetInputDec();
  tellan::SendToSelf(*this, msg);
}

// Buttons that send a take are looked up in the table first, the local ones are handled in the
// switch. Get Status appears in neither and goes on to the base class, like any other id.
bool CDlgFrameControllerSwitch::OnCommand(int id) {
  for (const TakeButton& b : kTakeButtons) {
    if (b.id != id) continue;
    SendTake(b.msg, b.checked, b.step);
    return true;
  }
  switch (id) {
    case kClearAll:
      ClearAll();
      return true;
    case kClearSelected:
      ClearSelected();
      return true;
    case kMoveStatus:
      MoveStatus();
      return true;
    case kLoad:
      OnBnClickedButtonLoad();
      return true;
    case kSave:
      OnBnClickedButtonSave();
      return true;
    case kSaveStatus:
      OnBnClickedButtonSaveStatus();
      return true;
    default:
      return CDialogEx::OnCommand(id);
  }
}

// Empties Scratch and Sync2 but keeps the status. The report is repopulated once at the end and
// not for each row.
void CDlgFrameControllerSwitch::ClearAll() {
  for (CScratchRecord* r : Rows()) {
    r->SetScratch(0);
    r->SetSync2(false);
  }
  if (m_pReport) m_pReport->Populate();
}

void CDlgFrameControllerSwitch::ClearSelected() {
  for (CScratchRecord* r : SelectedRows()) {
    r->SetScratch(0);
    r->SetSync2(false);
    // The report is known to exist here, because SelectedRows returns no rows without one.
    m_pReport->UpdateRecord(r);
  }
}

// Copies each row's displayed status into its Scratch, so a status of 17 becomes a planned input
// of 17. Former Scratch values are overwritten, while the Sync2 flags stay as they were.
void CDlgFrameControllerSwitch::MoveStatus() {
  // "-" reads as 0: the row is emptied.
  for (CScratchRecord* r : Rows())
    r->SetScratch(static_cast<uint16_t>(platform::ReadInt(r->GetStatusText().toStdString())));
  if (m_pReport) m_pReport->Populate();
}

// --- the context menu ------------------------------------------------------------------------------

platform::LRESULT CDlgFrameControllerSwitch::OnReportNotify(vkreport::ReportNotify& notify) {
  // Right clicks are the only notification used; the others are ignored.
  if (notify.code == vkreport::REPORT_NM_RCLICK) ShowContextMenu(notify.point);
  return 0;
}

void CDlgFrameControllerSwitch::ShowContextMenu(const QPoint& globalPos) {
  const std::vector<vkui::MenuItem> items = {
      {ID_LOAD_DIAGONAL, QStringLiteral("Load Diagonal")},
      {ID_FILL_UP, QStringLiteral("Fill Up")},
      {ID_FILL_DOWN, QStringLiteral("Fill Down")},
      {ID_REVERSE, QStringLiteral("Reverse")},
      {-1, QString()},
      {ID_DELETE, QStringLiteral("Delete")},
      {-1, QString()},
      {ID_TAKE, QStringLiteral("Take"), m_bControlsEnabled},
  };
  // The chosen id goes straight into RunMenuCommand, where an id that matches no command leaves
  // the rows untouched.
  RunMenuCommand(vkui::Modal().TrackPopupMenu(this, items, globalPos));
}

// Works on the selection as it is when the command runs. The commands that copy or exchange values
// need at least two rows and otherwise return without a redraw.
void CDlgFrameControllerSwitch::RunMenuCommand(int id) {
  const std::vector<CScratchRecord*> rows = SelectedRows();
  const size_t n = rows.size();
  switch (id) {
    case ID_LOAD_DIAGONAL:
      if (n < 2) return;
      // Counts up from the first selected row, which keeps its value: 5 in the first of four rows
      // gives 5, 6, 7, 8. The row position in the selection is what counts, so unselected rows in
      // between use up no number.
      for (size_t i = 1; i < n; ++i) rows[i]->SetScratch(static_cast<uint16_t>(rows[0]->GetScratch() + i));
      break;
    case ID_FILL_UP:
      if (n < 2) return;
      // The last selected row is the source and is left out of the loop; Fill Down does the same
      // from the first row.
      for (size_t i = 0; i + 1 < n; ++i) rows[i]->SetScratch(rows[n - 1]->GetScratch());
      break;
    case ID_FILL_DOWN:
      if (n < 2) return;
      for (size_t i = 1; i < n; ++i) rows[i]->SetScratch(rows[0]->GetScratch());
      break;
    case ID_REVERSE:
      if (n < 2) return;
      // Swaps from both ends towards the middle, so 1, 2, 3 becomes 3, 2, 1. Going beyond half
      // would swap the pairs back. Sync2 flags do not move with the values.
      for (size_t i = 0; i < n / 2; ++i) {
        const uint16_t a = rows[i]->GetScratch();
        rows[i]->SetScratch(rows[n - 1 - i]->GetScratch());
        rows[n - 1 - i]->SetScratch(a);
      }
      break;
    case ID_DELETE:
      // Clears only Scratch, unlike the Clear Selected button, which also resets Sync2.
      for (CScratchRecord* r : rows) r->SetScratch(0);
      break;
    case ID_TAKE:
      // A greyed item cannot be chosen.
      if (m_bControlsEnabled) SendTake(vkmsg::WM_FCDLG_TAKE_SELECTED, false, 0);
      // Returns without the redraw below because a take changes no row.
      return;
    default:
      return;
  }
  m_pReport->Populate();
}

// --- scratchpad files -------------------------------------------------------------------------------

void CDlgFrameControllerSwitch::OnBnClickedButtonSave() {
  // An empty path means no file was chosen, and nothing is written.
  const QString path = vkui::Modal().ChooseSaveFile(this, ScratchpadChoice());
  if (!path.isEmpty()) SaveScratch(path, false);
}

// Saves the current status as if it were the scratchpad, without first moving it into the Scratch
// column.
void CDlgFrameControllerSwitch::OnBnClickedButtonSaveStatus() {
  const QString path = vkui::Modal().ChooseSaveFile(this, ScratchpadChoice());
  if (!path.isEmpty()) SaveScratch(path, true);
}

void CDlgFrameControllerSwitch::SaveScratch(const QString& path, bool statusColumn) {
  std::vector<tellan::ScratchpadRow> rows;
  for (CScratchRecord* r : Rows()) {
    // The status "-" reads as 0 and saves no crosspoint.
    const uint16_t input =
        statusColumn ? static_cast<uint16_t>(platform::ReadInt(r->GetStatusText().toStdString())) : r->GetScratch();
    // Every row is handed over, including those with input 0, and each keeps its own Sync2 flag
    // whichever column supplies the input.
    rows.push_back({r->GetOutput(), input, r->IsSync2()});
  }
  const std::string text = tellan::WriteScratchpad(rows, tellan::ScratchpadTime(platform::clock::NowTimeT()));
  if (!tellan::SaveScratchpad(std::filesystem::path(path.toStdString()), text))
    MessageBox(QStringLiteral("Open file failed"), QString(), MB_OK);
}

void CDlgFrameControllerSwitch::OnBnClickedButtonLoad() {
  const QString path = vkui::Modal().ChooseOpenFile(this, ScratchpadChoice());
  if (path.isEmpty()) return;
  // Cleared before the file is opened: a file that cannot be read leaves
  // the scratchpad empty.
  ClearAll();
  const std::filesystem::path file(path.toStdString());
  std::error_code ec;
  std::string text;
  // A folder is turned away before any read is tried. The error code keeps the check from
  // throwing, so both cases end in the same message.
  if (std::filesystem::is_directory(file, ec) || !platform::ReadFile(file, text)) {
    MessageBox(QStringLiteral("Open file failed"), QString(), MB_OK);
    return;
  }
  // Outputs are limited to the current matrix, while inputs may use the full 16-bit range.
  const tellan::ScratchpadRange range{m_nFirstOutput, m_nLastOutput, 0xFFFF};
  for (const tellan::ScratchpadEntry& entry : tellan::ReadScratchpad(text, range)) {
    // An output inside the range may still have no row if fewer were added, and its entry is then
    // skipped.
    CScratchRecord* row = FindRecord(entry.output);
    if (!row) continue;
    // Input and Sync2 arrive as separate entries for an output. An entry of the other kind only
    // needs to set the flag, because ClearAll has already reset it on each row.
    if (entry.kind == tellan::ScratchpadEntry::Kind::kInput) {
      row->SetScratch(entry.input);
    } else {
      row->SetSync2(true);
    }
    m_pReport->UpdateRecord(row);
  }
}

}  // namespace VkControl
