/*
 * Lets an engineer edit the levels of a system controller one at a time, through a working record,
 * m_Level, that stands between the controls and the configuration. Selecting a row loads the level
 * into m_Level and the controls; a field that loses the focus is compared with m_Level, written
 * into it and sent to the configuration by SetLevelData, which all edits share. A record with id 0
 * is a new level that the configuration has not accepted yet. Hooks report a change only after it
 * is stored. The selection handler relies on the old row being left, and its edits committed,
 * before m_Level is replaced.
 */
#include "corvane/editors/DlgLevelEditor.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <functional>

#include "corvane/controls/RecordEditorFields.h"
#include "corvane/controls/TemplateControls.h"
#include "corvane/model/CfgFieldText.h"
#include "corvane/model/SCCommonCfg.h"
#include "platform/DialogResults.h"
#include "vkdialog/DialogLayout.h"
#include "vkdialog/GridCtrl.h"
#include "vkdialog/ListCtrlEx.h"
#include "vkdialog/StatusDisplay.h"

namespace VkControl {

namespace {

constexpr COLORREF kLevelEditorRed = RGB(255, 0, 0);
// Equals the number of slots in the record's compIds array, so it bounds both adding a component
// and reading the ids back.
constexpr int kMaxLevelComponents = 8;
constexpr int kNarrowedBy = 200;  // pixels the information box loses without components

// The model's refusal codes and what the status line says of them.
struct LevelRefusal {
  int code;
  const char* smallScale;  // variants 4 and 5
  const char* others;
};
// The %d in the texts for -5 and -6 is not a printf argument: SetLevelData replaces it with the
// highest source or destination count of the bound configuration.
constexpr LevelRefusal kLevelRefusals[] = {
    {-9, "The level Name is already used. Please change the Name.",
     "Required data missing, unable to add/update Level."},
    {-8, "The level Nickname is already used. Please change the Nickname.",
     "The Level Number is invalid, unable to add/update Level."},
    {-7, "The Chop Mode and Port Level must be exclusive, unable to add/update Level.",
     "The Chop Mode and Port Level must be exclusive, unable to add/update Level."},
    {-6, "The Level Output Number value must be 1 to %d, unable to add/update Level.",
     "The Level Output Number value must be 1 to %d, unable to add/update Level."},
    {-5, "The Level Input Number value must be 1 to %d, unable to add/update Level.",
     "The Level Input Number value must be 1 to %d, unable to add/update Level."},
    {-4, "The Level Name is invalid, unable to add/update Level.",
     "The Level Name is invalid, unable to add/update Level."},
    {-3, "The Level Nickname is invalid, unable to add/update Level.",
     "The Level Nickname is invalid, unable to add/update Level."},
    {-2, "The Level ID is invalid, unable to add/update Level.",
     "The Level ID is invalid, unable to add/update Level."},
};
// Shown for a nonzero code that the table above does not list.
constexpr const char* kLevelMissing = "Required data missing, unable to add/update Level.";

// The record's component ids (a packed field, read by copy).
std::array<uint16_t, 8> LevelComponentIds(const p2_com_level_data& level) {
  std::array<uint16_t, 8> ids{};
  std::memcpy(ids.data(), reinterpret_cast<const char*>(&level) + offsetof(p2_com_level_data, compIds), sizeof ids);
  return ids;
}

void PutLevelComponentIds(p2_com_level_data& level, const std::array<uint16_t, 8>& ids) {
  // All eight slots are overwritten, so the caller has to clear those past the component count.
  std::memcpy(reinterpret_cast<char*>(&level) + offsetof(p2_com_level_data, compIds), ids.data(), sizeof ids);
}

}  // namespace

CDlgLevelEditor::CDlgLevelEditor(QWidget* parent) : CSCCfgDlg(IDD, parent) {
  // With a parent the dialog becomes an ordinary child widget, a page inside the parent, instead
  // of a window of its own.
  if (parent) setWindowFlags(Qt::Widget);
  resize(MapDialogSize(QSize(535, 283)));
  CDialogEx& d = *this;
  vkui::AddGroup(d, -1, QStringLiteral("Levels"), QRect(1, 0, 153, 246));
  m_grpInformation = vkui::AddGroup(d, IDC_INFORMATION, QStringLiteral("Information"), QRect(161, 0, 372, 247));
  vkui::AddGroup(d, 1184, QStringLiteral("Level Properties"), QRect(206, 114, 94, 47));
  vkui::AddLabel(d, 1192, QStringLiteral("Nickname  *"), QRect(163, 16, 46, 12), vkui::LabelAlign::Right);
  m_edNickName = vkui::AddEdit(d, IDC_NICKNAME, QRect(217, 16, 120, 12));
  vkui::AddLabel(d, 1005, QStringLiteral("Name  *"), QRect(163, 38, 46, 12), vkui::LabelAlign::Right);
  m_edName = vkui::AddEdit(d, IDC_NAME, QRect(217, 38, 120, 12));
  vkui::AddLabel(d, IDC_NUMBER_LABEL, QStringLiteral("Number *"), QRect(163, 56, 46, 12), vkui::LabelAlign::Right);
  m_edNumber = vkui::AddEdit(d, IDC_NUMBER, QRect(217, 56, 58, 12));
  vkui::AddLabel(d, 1011, QStringLiteral("Number Of Inputs  *"), QRect(181, 75, 70, 9), vkui::LabelAlign::Left);
  vkui::AddLabel(d, 1013, QStringLiteral("Number Of Outputs  *"), QRect(267, 75, 75, 9), vkui::LabelAlign::Left);
  m_edInputs = vkui::AddDigitsEdit(d, IDC_INPUTS, QRect(181, 88, 65, 12));
  m_edOutputs = vkui::AddDigitsEdit(d, IDC_OUTPUTS, QRect(267, 88, 65, 12));
  m_chkChop = vkui::AddCheck(d, IDC_CHOPMODE, QStringLiteral("Chop Mode"), QRect(228, 127, 65, 12));
  m_chkPort = vkui::AddCheck(d, IDC_PORTLEVEL, QStringLiteral("Port Level"), QRect(228, 143, 65, 12));
  vkui::AddLabel(d, 1189, QStringLiteral("Description"), QRect(186, 172, 65, 8), vkui::LabelAlign::Left);
  m_edDescription = TemplateMemo(d, IDC_DESCRIPTION, QRect(181, 188, 157, 46));
  vkui::AddButton(d, IDC_ADD, QStringLiteral("Add"), QRect(9, 221, 63, 16));
  vkui::AddButton(d, IDC_DELETE, QStringLiteral("Delete"), QRect(82, 221, 63, 16));
  m_pStatus = vkui::PlaceAt(d, new CStatusDisplay(this), IDC_STATUS, QRect(9, 256, 251, 22));
  vkui::AddLabel(d, 1305, QStringLiteral("*=Required"), QRect(417, 264, 105, 8), vkui::LabelAlign::Right);
  m_lstLevels = new CListCtrlEx;
  PlaceTemplateList(d, *m_lstLevels, IDC_LEVELS, QRect(10, 18, 136, 197));
  m_lstSelected = new vkui::ListCtrl;
  PlaceTemplateList(d, *m_lstSelected, IDC_SELECTED, QRect(349, 88, 77, 146));
  vkui::AddButton(d, IDC_REMOVE, QStringLiteral(">>"), QRect(429, 148, 19, 16));
  vkui::AddButton(d, IDC_INSERT, QStringLiteral("<<"), QRect(429, 122, 19, 16));
  vkui::AddLabel(d, IDC_AVAILABLE_LABEL, QStringLiteral("Available Component"), QRect(456, 76, 74, 8),
                 vkui::LabelAlign::Left);
  vkui::AddLabel(d, IDC_SELECTED_LABEL, QStringLiteral("Selected Component"), QRect(350, 76, 76, 8),
                 vkui::LabelAlign::Left);
  m_lstAvailable = new vkui::ListCtrl;
  PlaceTemplateList(d, *m_lstAvailable, IDC_AVAILABLE, QRect(452, 88, 77, 146));
  // Must come last, since it works on the status line, lists and edits created above.
  OnInitDialog();
}

CDlgLevelEditor::~CDlgLevelEditor() = default;

void CDlgLevelEditor::OnInitDialog() {
  m_pStatus->setText(QString());
  m_pStatus->SetBold(true, true);
  // The cast gives the braced list one element type; without it the mix of CListCtrlEx and
  // ListCtrl pointers would not compile.
  for (vkui::ListCtrl* list : {static_cast<vkui::ListCtrl*>(m_lstLevels), m_lstSelected, m_lstAvailable})
    list->SetExtendedStyle(list->GetExtendedStyle() | vkui::LVS_EX_FULLROWSELECT);
  m_lstLevels->InsertColumn(0, QStringLiteral("Level Nick Name"), vkui::LVCFMT_LEFT, 200);
  m_lstSelected->InsertColumn(0, QStringLiteral("Selected Comp."), vkui::LVCFMT_LEFT, 110);
  m_lstAvailable->InsertColumn(0, QStringLiteral("Available Comp."), vkui::LVCFMT_LEFT, 110);
  vkui::LimitText(m_edNickName, 8);
  vkui::LimitText(m_edName, 32);
  vkui::LimitText(m_edDescription, 256);
}

bool CDlgLevelEditor::IsSmallScale() const {
  // Without a configuration the version is SC_CONFIGURE_NONE, so the page then counts as not small
  // scale.
  const auto v = m_pConfig ? m_pConfig->GetConfigureVersion() : SC_CONFIGURE_NONE;
  return v == SC_CONFIGURE_TARVO || v == SC_CONFIGURE_MELKO;
}

bool CDlgLevelEditor::IsOnlineUpdate() { return m_pConfig && m_pConfig->IsOnlineUpdating(); }

// --- filling -----------------------------------------------------------------------------

void CDlgLevelEditor::InitData(CSCCommonCfg* config) {
  m_pConfig = config;
  // Without a configuration nothing is filled, and the commit handlers return at once on the same
  // test.
  if (!m_pConfig) return;
  InitDialogControl();
  m_lstLevels->DeleteAllItems();
  p2_com_level_data level{};
  // The same record is both result and position: each call for the next level gets the one found
  // before.
  for (int ok = m_pConfig->Get_First_Level_Data(&level); ok; ok = m_pConfig->Get_Next_Level_Data(&level)) {
    const int row = m_lstLevels->InsertItem(m_lstLevels->GetItemCount(), RecordFieldText(level.nickName));
    // The row carries the level's id, by which selection, renaming and deletion find the level;
    // the nickname is only its display text.
    m_lstLevels->SetItemData(row, level.id);
  }
  // Selecting the row is what fills the page: the notification reaches OnListNotify, which loads
  // the level into m_Level and the controls.
  if (m_lstLevels->GetItemCount() > 0) SelectAndFocusRow(*m_lstLevels, 0);
  EnableAllSubCtrls(IsCanUpdate(SCCFG_LEVEL | SCCFG_MODIFY));
}

void CDlgLevelEditor::InitDialogControl() {
  const auto v = m_pConfig ? m_pConfig->GetConfigureVersion() : SC_CONFIGURE_NONE;
  // These two variants show neither level numbers, nor the port flag, nor the component lists.
  if (v == SC_CONFIGURE_TARVO || v == SC_CONFIGURE_V1) {
    for (int id : {IDC_NUMBER, IDC_NUMBER_LABEL, IDC_SELECTED, IDC_AVAILABLE, IDC_SELECTED_LABEL, IDC_AVAILABLE_LABEL,
                   IDC_REMOVE, IDC_INSERT, IDC_PORTLEVEL})
      if (QWidget* w = findControl(id)) w->hide();
    // This method runs on every InitData, so the flag keeps the box from losing another 200 pixels
    // each time a configuration is bound.
    if (!m_bNarrowed) {
      QRect r = m_grpInformation->geometry();
      r.setRight(r.right() - kNarrowedBy);
      m_grpInformation->setGeometry(r);
      m_bNarrowed = true;
    }
  } else if (v == SC_CONFIGURE_MELKO) {
    m_chkPort->hide();
  }
}

void CDlgLevelEditor::UpdateValToCtrl() {
  m_edNickName->setText(RecordFieldText(m_Level.nickName));
  m_edName->setText(RecordFieldText(m_Level.name));
  m_edInputs->setText(QString::number(m_Level.numInputs));
  m_edOutputs->setText(QString::number(m_Level.numOutputs));
  m_edNumber->setText(QString::number(m_Level.levelNumber));
  m_chkChop->setChecked(m_Level.chopMode != 0);
  if (!IsSmallScale()) m_chkPort->setChecked(m_Level.portLevel != 0);
  m_edDescription->setPlainText(RecordFieldText(m_Level.description));
  // Clears the status as well, so a caller that wants to keep a refusal on screen has to save the
  // text first and put it back afterwards.
  m_pStatus->setText(QString());
  m_lstSelected->DeleteAllItems();
  m_lstAvailable->DeleteAllItems();
  if (m_pConfig) {
    // The count comes from the stored record and may exceed the array; a count of 12 is read as 8,
    // which keeps the search below within the ids.
    const int count = std::min<int>(m_Level.compCount, kMaxLevelComponents);
    const std::array<uint16_t, 8> ids = LevelComponentIds(m_Level);
    p2_com_component_data comp{};
    for (int ok = m_pConfig->Get_First_Comp_Data(&comp); ok; ok = m_pConfig->Get_Next_Comp_Data(&comp)) {
      // Each component of the configuration lands in exactly one list: the selected one if its id
      // is among the level's ids, otherwise the available one.
      const bool member = std::find(ids.begin(), ids.begin() + count, comp.id) != ids.begin() + count;
      vkui::ListCtrl* list = member ? m_lstSelected : m_lstAvailable;
      const int row = list->InsertItem(list->GetItemCount(), RecordFieldText(comp.nickName));
      list->SetItemData(row, comp.id);
    }
  }
  // Preselecting the first row gives the insert and remove buttons something to act on at once.
  for (vkui::ListCtrl* list : {m_lstSelected, m_lstAvailable})
    if (list->GetItemCount() > 0) list->SetItemState(0, vkui::LVIS_SELECTED, vkui::LVIS_SELECTED);
}

int CDlgLevelEditor::FindLevelRow(uint16_t id) const {
  for (int row = 0; row < m_lstLevels->GetItemCount(); ++row)
    if (m_lstLevels->GetItemData(row) == id) return row;
  // No row has this id; SetLevelData then leaves the list as it is.
  return -1;
}

void CDlgLevelEditor::ShowError(const QString& text) {
  m_pStatus->SetTextColor(kLevelEditorRed, true);
  m_pStatus->setText(text);
}

// Sends m_Level to the configuration and brings the level list into line with it; returns true
// only if the record was accepted. On a refusal the reason is in the status line and m_Level keeps
// the values the caller put there, so the next committed change tries them again.
bool CDlgLevelEditor::SetLevelData() {
  if (!m_pConfig) return false;
  // The id and number for a new level go into a copy, so a refused new level still has id 0 in
  // m_Level and is treated as new the next time.
  p2_com_level_data level = m_Level;
  const bool isNew = level.id == 0;
  if (isNew) {
    uint16_t id = 0;
    if (!m_pConfig->Config_Get_New_LevelID(id)) {
      ShowError(
          QString::asprintf("Failed get new Level ID (Maybe you have added %d Level items), unable to add/update "
                            "Level.",
                            m_pConfig->GetMaxLevelCount()));
      return false;
    }
    level.id = id;
    // A new level's column must not share a number with another level's.
    if (level.levelNumber == 0 || m_pConfig->Config_Get_Level_ByNumber(level.levelNumber, id))
      level.levelNumber = m_pConfig->Config_Get_New_LevelNumber(id);
  }
  // Zero means the record was stored; any other value is a refusal code.
  const int code = m_pConfig->Config_Set_LevelData(&level);
  if (code != 0) {
    QString text = QString::fromLatin1(kLevelMissing);
    // The same code can mean different things by variant: -9 reports a name in use on the
    // small-scale variants and missing data on the others.
    for (const LevelRefusal& r : kLevelRefusals) {
      if (r.code != code) continue;
      text = QString::fromLatin1(IsSmallScale() ? r.smallScale : r.others);
      if (code == -6) text.replace(QLatin1String("%d"), QString::number(m_pConfig->GetMaxDestCount()));
      if (code == -5) text.replace(QLatin1String("%d"), QString::number(m_pConfig->GetMaxSrcCount()));
    }
    ShowError(text);
    return false;
  }
  // Only now does the working record take over the id and number assigned above.
  m_Level = level;
  const QString nickName = RecordFieldText(m_Level.nickName);
  if (!isNew) {
    const int row = FindLevelRow(m_Level.id);
    // The row is changed where it stands; a new nickname does not move it.
    if (row >= 0) m_lstLevels->SetItemText(row, 0, nickName);
  } else {
    const int row = m_lstLevels->InsertItem(m_lstLevels->GetItemCount(), nickName);
    // The id has to be on the row before it is selected, because the selection handler looks the
    // level up by that id.
    m_lstLevels->SetItemData(row, m_Level.id);
    // Selecting the new row reads the stored level back into the controls, which also shows the
    // number it was given.
    SelectAndFocusRow(*m_lstLevels, row);
    // A new level is reported by this hook alone; the commit methods skip their own hooks when the
    // record had no id before.
    DoAddLevel();
  }
  m_pStatus->SetTextColor(kLevelEditorRed, true);
  m_pStatus->setText(QString());
  return true;
}

// --- committing fields -------------------------------------------------------------------

void CDlgLevelEditor::CommitText(Text which) {
  if (!m_pConfig) return;
  struct Field {
    char* bytes;
    size_t width;
    QWidget* edit;
  };
  // The bytes point into m_Level itself, so writing the field changes the working record directly.
  const Field field = which == Text::NickName ? Field{m_Level.nickName, sizeof m_Level.nickName, m_edNickName}
                      : which == Text::Name   ? Field{m_Level.name, sizeof m_Level.name, m_edName}
                                              : Field{m_Level.description, sizeof m_Level.description, m_edDescription};
  // Stays empty for the description, which has no validity check of its own. The two name checks
  // receive the level's id along with the text.
  std::function<bool(const std::string&)> valid;
  if (which == Text::NickName)
    valid = [this](const std::string& t) { return m_pConfig->Config_IsValidLevelNickName(t, m_Level.id) != 0; };
  if (which == Text::Name)
    valid = [this](const std::string& t) { return m_pConfig->Config_IsValidLevelName(t, m_Level.id) != 0; };
  QString stored, text;
  if (!TakeEditText(field.edit, field.bytes, field.width, valid, stored, text)) return;
  // Noted before SetLevelData, which gives a new record its id; afterwards an added level could
  // not be told from an updated one.
  const bool hadId = m_Level.id != 0;
  const QString now = PutRecordText(field.bytes, field.width, text);
  // A level that has no name yet takes its first nickname as its name too; an existing name is
  // left alone.
  if (which == Text::NickName && corvane::cfgtext::Field(m_Level.name).empty())
    PutRecordText(m_Level.name, sizeof m_Level.name, text);
  if (!SetLevelData() || !hadId) return;
  if (which == Text::NickName) DoUpdateNickName(stored, now);
  if (which == Text::Name) DoUpdateName(stored, now);
  if (which == Text::Description) DoUpdateDescription(stored, now);
}

void CDlgLevelEditor::OnKillfocusLevelNickname() { CommitText(Text::NickName); }
void CDlgLevelEditor::OnKillfocusLevelname() { CommitText(Text::Name); }
void CDlgLevelEditor::OnKillfocusLevelDesc() { CommitText(Text::Description); }

void CDlgLevelEditor::CommitCount(Count which) {
  if (!m_pConfig) return;
  QLineEdit* edit = which == Count::Inputs ? m_edInputs : m_edOutputs;
  const uint64_t value = EditNumber(edit->text());
  // The larger limit is the highest value that the 16-bit count in the record can hold.
  const int limit = IsSmallScale() ? 256 : 65535;
  // Compared at 64 bits, before the value is narrowed: 65536 cast to 16 bits would become 0 and
  // pass as a small number.
  if (value > static_cast<uint64_t>(limit)) {
    MessageBox(QString::asprintf(which == Count::Inputs ? "The Level Input Number value must be 1 to %d."
                                                        : "The Level Output Number value must be 1 to %d.",
                                 limit));
    // The limit is only put into the edit here; it reaches the record when the field is next
    // committed.
    edit->setText(QString::number(limit));
    return;
  }
  uint16_t& stored = which == Count::Inputs ? m_Level.numInputs : m_Level.numOutputs;
  const auto now = static_cast<uint16_t>(value);
  if (now == stored) return;
  // Copied now because stored is a reference into m_Level and is overwritten below; the hook needs
  // the earlier value.
  const int old = stored;
  const bool hadId = m_Level.id != 0;
  stored = now;
  if (!SetLevelData() || !hadId) return;
  if (which == Count::Inputs) {
    DoUpdateInput(old, now);
  } else {
    DoUpdateOutput(old, now);
  }
}

void CDlgLevelEditor::OnKillfocusNuminputs() { CommitCount(Count::Inputs); }
void CDlgLevelEditor::OnKillfocusNumoutputs() { CommitCount(Count::Outputs); }

void CDlgLevelEditor::OnKillfocusNumber() {
  if (!m_pConfig) return;
  constexpr uint64_t kHighest = 32768;
  uint64_t value = EditNumber(m_edNumber->text());
  // Unlike the input and output counts, a number that is too high is lowered and then handled as
  // if typed: 40000 becomes 32768 and goes on to the checks below.
  if (value > kHighest) {
    value = kHighest;
    m_edNumber->setText(QString::number(kHighest));
  }
  const auto now = static_cast<uint16_t>(value);
  // This test comes before the check for numbers in use, so a level loaded with 0 or a shared
  // number can be left as it is without an error.
  if (now == m_Level.levelNumber) return;
  // Each level heads its own column, ordered by number: 0 and a number
  // another level has are refused here (the model loads them from files).
  const p2_com_level_data* other = now != 0 ? m_pConfig->Config_Get_Level_ByNumber(now, m_Level.id) : nullptr;
  if (now == 0 || other) {
    // The refused number is replaced by the one the record holds, so the edit and m_Level agree
    // again.
    m_edNumber->setText(QString::number(m_Level.levelNumber));
    ShowError(
        other ? QStringLiteral("This level number has already been assigned to level [%1], unable to "
                               "add/update Level.")
                    .arg(RecordFieldText(other->nickName))
              : QStringLiteral("The Level Number value must be 1 to %1, unable to add/update Level.").arg(kHighest));
    return;
  }
  const int old = m_Level.levelNumber;
  const bool hadId = m_Level.id != 0;
  m_Level.levelNumber = now;
  if (SetLevelData() && hadId) DoUpdateOrder(old, now);
}

// Chop mode and port level exclude each other, so ticking one box unticks the other and both flags
// are stored and reported together. With the port flag set, ticking chop mode on a stored level
// gives the hook old chop 0, new chop 1, old port 1, new port 0.
void CDlgLevelEditor::OnChopmode() {
  if (!m_pConfig) return;
  const int chop = m_chkChop->isChecked() ? 1 : 0;
  const bool smallScale = IsSmallScale();
  const int oldPort = m_Level.portLevel;
  int port = oldPort;  // variants 4 and 5 keep the stored port flag
  if (!smallScale) {
    if (chop) m_chkPort->setChecked(false);
    port = m_chkPort->isChecked() ? 1 : 0;
  }
  // Measured against the record, not the last click, so the call from CheckForChangedData does
  // nothing when the flag is already stored.
  if (chop == m_Level.chopMode) return;
  const int oldChop = m_Level.chopMode;
  const bool hadId = m_Level.id != 0;
  m_Level.chopMode = static_cast<uint8_t>(chop);
  if (!smallScale) m_Level.portLevel = static_cast<uint8_t>(port);
  if (SetLevelData() && hadId) DoUpdateChopMode(oldChop, chop, oldPort, port);
}

// Mirror of OnChopmode: here the port box wins and unticks chop mode, and a change of the port
// flag decides whether anything is stored.
void CDlgLevelEditor::OnPortLevel() {
  if (!m_pConfig) return;
  const int port = m_chkPort->isChecked() ? 1 : 0;
  if (port) m_chkChop->setChecked(false);
  const int chop = m_chkChop->isChecked() ? 1 : 0;
  if (port == m_Level.portLevel) return;
  const int oldChop = m_Level.chopMode, oldPort = m_Level.portLevel;
  const bool hadId = m_Level.id != 0;
  m_Level.chopMode = static_cast<uint8_t>(chop);
  m_Level.portLevel = static_cast<uint8_t>(port);
  if (SetLevelData() && hadId) DoUpdateChopMode(oldChop, chop, oldPort, port);
}

// Runs every commit as if each field had just lost the focus; a field that equals the record is
// not stored again. It is called when the selection leaves a level and when the page closes.
void CDlgLevelEditor::CheckForChangedData() {
  if (!m_pConfig) return;
  // The nickname goes first because it may also supply the name of a level that has none.
  OnKillfocusLevelNickname();
  OnKillfocusLevelname();
  OnKillfocusNuminputs();
  OnKillfocusNumoutputs();
  if (!IsSmallScale()) {
    OnKillfocusNumber();
    // A changed port flag is stored together with the chop flag, so OnChopmode below then finds
    // nothing left to do.
    OnPortLevel();
  }
  OnChopmode();
  OnKillfocusLevelDesc();
}

// --- components of the level ---------------------------------------------------------------

namespace {
// The row before which an id goes to keep a list in id order.
int LevelEditorRowFor(const vkui::ListCtrl& list, intptr_t id) {
  // For ids 2, 5 and 9 and a new id 7, the first larger id is 9 in row 2, so 7 goes there; with no
  // larger id it goes to the end.
  for (int row = 0; row < list.GetItemCount(); ++row)
    if (list.GetItemData(row) > id) return row;
  return list.GetItemCount();
}

// Moves the selected row of one list into the other in id order and
// selects the row now at the same place (or the last) in the first.
intptr_t MoveLevelEditorRow(vkui::ListCtrl& from, vkui::ListCtrl& to, int row) {
  // Text and id are read before the deletion, after which this row number belongs to another item
  // or to none.
  const QString text = from.GetItemText(row, 0);
  const intptr_t id = from.GetItemData(row);
  from.DeleteItem(row);
  const int at = to.InsertItem(LevelEditorRowFor(to, id), text);
  to.SetItemData(at, id);
  // Taking row 3 out of four rows leaves three, so min(3, 2) selects row 2; an emptied list gives
  // -1 and nothing is selected.
  const int next = std::min(row, from.GetItemCount() - 1);
  if (next >= 0) from.SetItemState(next, vkui::LVIS_SELECTED, vkui::LVIS_SELECTED);
  return id;
}
}  // namespace

void CDlgLevelEditor::OnBnClickedInsertComp() {
  // A level with all eight slots taken accepts no further component, which also keeps the write to
  // compIds below inside the array.
  if (!m_pConfig || m_Level.compCount >= kMaxLevelComponents) return;
  const int row = FirstSelectedRow(*m_lstAvailable);
  if (row < 0) return;
  const intptr_t id = MoveLevelEditorRow(*m_lstAvailable, *m_lstSelected, row);
  // The id is appended, so the record keeps the order of insertion while the list on screen is in
  // id order.
  m_Level.compIds[m_Level.compCount++] = static_cast<uint16_t>(id);
  SetLevelData();
}

void CDlgLevelEditor::OnBnClickedRemoveComp() {
  if (!m_pConfig || m_Level.compCount == 0) return;
  const int row = FirstSelectedRow(*m_lstSelected);
  if (row < 0) return;
  const auto id = static_cast<uint16_t>(MoveLevelEditorRow(*m_lstSelected, *m_lstAvailable, row));
  const int count = std::min<int>(m_Level.compCount, kMaxLevelComponents);
  std::array<uint16_t, 8> ids = LevelComponentIds(m_Level);
  // Closes the gap and keeps the order of the rest: from 3, 7, 9 with 7 removed, the ids become 3,
  // 9 and six zeros, and the count becomes 2.
  const auto end = std::remove(ids.begin(), ids.begin() + count, id);
  if (end != ids.begin() + count) {
    std::fill(end, ids.end(), uint16_t{0});
    m_Level.compCount = static_cast<uint16_t>(end - ids.begin());
    PutLevelComponentIds(m_Level, ids);
  }
  SetLevelData();
}

QString CDlgLevelEditor::LevelDeletionQuestion(const QString& nickName, const CSCCommonCfg::LevelDeletionReach& reach) {
  // Each kind of record that goes with the level: how many, in words that
  // read alike for one and for several.
  struct Kind {
    size_t count;
    const char* one;
    const char* several;
  };
  // The order of this table is the order in which the question names the records.
  const Kind kinds[] = {
      {reach.components, "its component", "its %1 components"},
      {reach.panels, "the panel whose status level it is", "the %1 panels whose status level it is"},
      {reach.tielines, "the tieline on it", "the %1 tielines on it"},
      {reach.tielineSources, "the tieline source on it", "the %1 tieline sources on it"},
      {reach.salvoEntries, "the salvo entry it leaves empty", "the %1 salvo entries it leaves empty"},
      {reach.dataKeyLists, "the data-key list it leaves empty", "the %1 data-key lists it leaves empty"},
  };
  QStringList going;
  for (const Kind& k : kinds) {
    // A kind with a count of zero is left out of the question altogether.
    if (k.count == 1) going << QString::fromLatin1(k.one);
    if (k.count > 1) going << QString::fromLatin1(k.several).arg(k.count);
  }
  QString text = QStringLiteral("Delete the level %1?").arg(nickName);
  if (going.isEmpty()) return text + QStringLiteral("\nNo other record is deleted with it.");
  // The last part is split off so that it can follow "and": 2 components, 1 panel and 3 tielines
  // read "its 2 components, the panel whose status level it is and the 3 tielines on it".
  const QString last = going.takeLast();
  const QString list = going.isEmpty() ? last : going.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
  // The list is filled into this literal alone and not into the joined text, so a "%1" within a
  // nickname is left as typed.
  return text + QStringLiteral("\nDeleted with it: %1.").arg(list);
}

// --- adding and deleting levels --------------------------------------------------------------

void CDlgLevelEditor::OnBnClickedButtonAddLevel() {
  if (!m_pConfig) return;
  QString name;
  // Takes the first free name, LEVEL3 if LEVEL1 and LEVEL2 exist. The search ends at the highest
  // level count even if that name is taken, and SetLevelData then decides.
  for (int n = 1;; ++n) {
    name = QStringLiteral("LEVEL%1").arg(n);
    p2_com_level_data taken{};
    const std::string ansi = corvane::cfgtext::ToAnsi(name.toStdString());
    if (!m_pConfig->Config_Get_Level_ByNickName(ansi.c_str(), &taken) || n >= m_pConfig->GetMaxLevelCount()) break;
  }
  // Leaving the selected level commits its pending edits.
  const int selected = FirstSelectedRow(*m_lstLevels);
  if (selected >= 0) m_lstLevels->SetItemState(selected, 0, vkui::LVIS_SELECTED);
  // Cleared only after the old row is deselected; earlier, the edits still in the controls would
  // be committed into the blank record. Id 0 marks it as new, and number 0 makes SetLevelData
  // choose one.
  m_Level = p2_com_level_data{};
  corvane::cfgtext::PutField(m_Level.name, sizeof m_Level.name, name.toStdString());
  corvane::cfgtext::PutField(m_Level.nickName, sizeof m_Level.nickName, name.toStdString());
  if (!SetLevelData()) {
    // The refusal stays in the status line over the pending record.
    const QString refusal = m_pStatus->text();
    // Shows the pending record, which has no row in the list yet. As its id stays 0, the next
    // changed field tries to add the level again.
    UpdateValToCtrl();
    m_pStatus->setText(refusal);
  }
  m_edNickName->setFocus();
  m_edNickName->selectAll();
}

void CDlgLevelEditor::OnBnClickedButtonDelLevel() {
  const int row = FirstSelectedRow(*m_lstLevels);
  if (row < 0 || !m_pConfig) return;
  // Checked before the question is asked, so no one confirms a deletion that cannot take place.
  if (m_pConfig->IsOnlineUpdating()) {
    MessageBox(QStringLiteral("Cannot delete level in online mode."));
    return;
  }
  const auto id = static_cast<uint16_t>(m_lstLevels->GetItemData(row));
  if (MessageBox(LevelDeletionQuestion(m_lstLevels->GetItemText(row, 0), m_pConfig->GetLevelDeletionReach(id)),
                 QString(), MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  // The row goes only after the configuration has deleted the level, so a refusal leaves list and
  // page as they were.
  if (!m_pConfig->Config_Delete_Level(id)) return;
  m_lstLevels->DeleteItem(row);
  // The level that moved up into the gap is selected, or the new last one if the last was deleted.
  const int next = std::min(row, m_lstLevels->GetItemCount() - 1);
  if (next >= 0) {
    SelectAndFocusRow(*m_lstLevels, next);
  } else {
    // With no level left, the page shows a blank record instead of the deleted one.
    m_Level = p2_com_level_data{};
    UpdateValToCtrl();
  }
}

// --- notifications ---------------------------------------------------------------------------

bool CDlgLevelEditor::OnCommand(int id) {
  switch (id) {
    case IDC_ADD:
      OnBnClickedButtonAddLevel();
      return true;
    case IDC_DELETE:
      OnBnClickedButtonDelLevel();
      return true;
    case IDC_CHOPMODE:
      OnChopmode();
      return true;
    case IDC_PORTLEVEL:
      OnPortLevel();
      return true;
    case IDC_INSERT:
      OnBnClickedInsertComp();
      return true;
    case IDC_REMOVE:
      OnBnClickedRemoveComp();
      return true;
    default:
      return CSCCfgDlg::OnCommand(id);
  }
}

platform::LRESULT CDlgLevelEditor::OnListNotify(vkui::NMLISTVIEW& n) {
  // The two component lists report here too, but their selection is read only when a button moves
  // a row.
  if (n.idFrom != IDC_LEVELS) return 0;
  // This notice comes before the selection changes, while m_Level is still the level being left,
  // so its pending edits go to the right record.
  if (n.code == vkui::LVN_ITEMCHANGING && n.Loses(vkui::LVIS_SELECTED)) {
    CheckForChangedData();
  } else if (n.code == vkui::LVN_ITEMCHANGED && n.Gains(vkui::LVIS_SELECTED) && m_pConfig) {
    p2_com_level_data level{};
    // Read into a local record first, so m_Level and the controls keep their contents if the id is
    // not found.
    if (m_pConfig->Config_Get_Level_ByID(static_cast<uint16_t>(n.lParam), &level)) {
      m_Level = level;
      UpdateValToCtrl();
    }
  } else if (n.code == vkui::LVN_KEYDOWN && n.wVKey == vkgrid::VK_DELETE) {
    // The Delete key takes the same path as the button, including the online check and the
    // question.
    OnBnClickedButtonDelLevel();
  }
  return 0;
}

void CDlgLevelEditor::OnCtrlNotify(int id, int code) {
  // Once OnDestroy has made the final commit, focus changes while the window goes down must not
  // store anything more.
  if (code != vkui::EN_KILLFOCUS || m_bDestroyed) return;
  switch (id) {
    case IDC_NICKNAME:
      OnKillfocusLevelNickname();
      break;
    case IDC_NAME:
      OnKillfocusLevelname();
      break;
    case IDC_INPUTS:
      OnKillfocusNuminputs();
      break;
    case IDC_OUTPUTS:
      OnKillfocusNumoutputs();
      break;
    case IDC_NUMBER:
      OnKillfocusNumber();
      break;
    case IDC_DESCRIPTION:
      OnKillfocusLevelDesc();
      break;
    default:
      break;
  }
}

void CDlgLevelEditor::OnDestroy() {
  if (m_bDestroyed) return;
  // Commits the field that still has the focus, which may not have sent its focus loss yet. The
  // flag set afterwards makes a second call do nothing.
  CheckForChangedData();
  m_bDestroyed = true;
}

void CDlgLevelEditor::closeEvent(QCloseEvent* e) {
  // The edits are committed before the base class handles the closing, while the controls still
  // hold their text.
  OnDestroy();
  CSCCfgDlg::closeEvent(e);
}

// --- hooks -----------------------------------------------------------------------------------

void CDlgLevelEditor::DoUpdateNickName(const QString&, const QString&) {}
// The update hooks get the old value first and run only for a level that already had an id and
// whose change was accepted.
void CDlgLevelEditor::DoUpdateName(const QString&, const QString&) {}
void CDlgLevelEditor::DoUpdateInput(int, int) {}
void CDlgLevelEditor::DoUpdateOutput(int, int) {}
// The arguments are old chop, new chop, old port and new port.
void CDlgLevelEditor::DoUpdateChopMode(int, int, int, int) {}
void CDlgLevelEditor::DoUpdateDescription(const QString&, const QString&) {}
// Reports a changed level number, which sets the order of the level columns.
void CDlgLevelEditor::DoUpdateOrder(int, int) {}
void CDlgLevelEditor::DoUpdateComponent(const uint16_t*, const uint16_t*) {}
// Called from SetLevelData once the new level is stored, has its id and is selected in the list.
void CDlgLevelEditor::DoAddLevel() {}

}  // namespace VkControl
