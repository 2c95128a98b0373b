/*
 * Edits the components of a configuration one field at a time, with m_Comp as the working copy of
 * the selected component. Selecting a row loads m_Comp and the controls; leaving a field, leaving
 * the row or closing the page compares each control with m_Comp and sends a change through
 * SetComponentData to the model. An id of 0 in m_Comp means that the component is not stored yet,
 * and the first accepted commit gives it an id and a list row. The model's version decides which
 * fields and types are offered. Hooks run after the model has accepted a change: one for an
 * addition, others for single fields.
 */
#include "corvane/editors/DlgCompEditor.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>
#include <functional>

#include "corvane/controls/RecordEditorFields.h"
#include "corvane/controls/TemplateControls.h"
#include "corvane/model/CfgFieldText.h"
#include "corvane/model/SCCommonCfg.h"
#include "vkdialog/DialogLayout.h"
#include "vkdialog/GridCtrl.h"
#include "vkdialog/ListCtrlEx.h"
#include "vkdialog/StatusDisplay.h"

namespace VkControl {

namespace {

constexpr COLORREF kCompEditorRed = RGB(255, 0, 0);

// Gives each version a bit of its own, so that a table row can name several variants in one mask.
constexpr unsigned CompVariant(SC_CONFIGURE_VERSION v) { return 1u << v; }
constexpr unsigned kV1 = CompVariant(SC_CONFIGURE_V1), kV2 = CompVariant(SC_CONFIGURE_V2),
                   kV3 = CompVariant(SC_CONFIGURE_V3), kTarvo = CompVariant(SC_CONFIGURE_TARVO),
                   kMelko = CompVariant(SC_CONFIGURE_MELKO);

// The fields each variant shows, with their labels.
struct CompField {
  int control;
  int label;
  unsigned shownIn;
};
// A field missing from a variant's mask is hidden together with its label. The level and netmask
// boxes lie at the same height in the template, so their masks must not share a variant.
constexpr CompField kCompFields[] = {
    {CDlgCompEditor::IDC_LEVEL, CDlgCompEditor::IDC_LEVEL_LABEL, kV1 | kTarvo},
    {CDlgCompEditor::IDC_STROBE, CDlgCompEditor::IDC_STROBE_LABEL, kV1 | kV2 | kV3 | kMelko},
    {CDlgCompEditor::IDC_NETMASK, CDlgCompEditor::IDC_NETMASK_LABEL, kMelko},
    {CDlgCompEditor::IDC_GATEWAY, CDlgCompEditor::IDC_GATEWAY_LABEL, kMelko},
};

// The component types each variant offers, in order; the code is stored.
struct CompType {
  const char* text;
  int code;
  unsigned offeredIn;
};
// Texts and codes are unique only within a variant: "ORVIK" is stored as 2 under kTarvo and as 5
// elsewhere, while 2 means "DSK" under kV1 to kV3. Codes must therefore be looked up in the filled
// combo box, as TypeText does, and not in this table alone.
constexpr CompType kCompTypes[] = {
    {"KRL", 1, kV1 | kV2 | kV3},
    {"DSK", 2, kV1 | kV2 | kV3},
    {"YTV", 3, kV1 | kV2 | kV3},
    {"P2", 4, kV1 | kV2 | kV3},
    {"ORVIK", 5, kV1 | kV2 | kV3},
    {"HESK", 6, kV3},
    {"ORVIK64", 8, kV1 | kV2 | kV3},
    {"ORVIK128", 9, kV1 | kV2 | kV3},
    {"ORVIK1536", 10, kV1 | kV2 | kV3},
    {"ORVIK3072", 11, kV1 | kV2 | kV3},
    {"ORVIK", 2, kTarvo},
    {"TARVO", 3, kTarvo},
    {"ORVIK", 5, kMelko},
    {"MELKO", 7, kMelko},
};

// The model's refusal codes and what the status line says of them.
struct CompRefusal {
  int code;
  const char* text;
};
// A code that is not in this table gets the text of kCompMissing from RefusalText.
constexpr CompRefusal kCompRefusals[] = {
    {-2, "The Componenet ID is invalid, unable to add/update component."},
    {-3, "The Componenet Nickname is invalid, unable to add/update component."},
    {-4, "The Componenet Name is invalid, unable to add/update component."},
    {-5, "The Level Name is invalid, unable to add/update component."},
    {-6, "The Input Offset value must be smaller than the level input number, unable to add/update component."},
    {-7, "The Output Offset value must be smaller than the level output number, unable to add/update component."},
    {-8, "The Component Type is invalid, unable to add/update component."},
    {-9, "The Strobe value must be 1 to 62, unable to add/update component."},
};
constexpr const char* kCompMissing = "Required data missing, unable to add/update component.";

// The parameter is a reference to an array of exactly 17 characters, so a field of another width
// does not compile.
QString AddressTextOf(const char (&field)[17]) {
  return QString::fromStdString(DottedIPv4(kova_sockaddr::From(field).IPv4()));
}

}  // namespace

CDlgCompEditor::CDlgCompEditor(QWidget* parent) : CSCCfgDlg(IDD, parent) {
  // With a parent the page is a child widget inside it and not a separate window.
  if (parent) setWindowFlags(Qt::Widget);
  resize(MapDialogSize(QSize(393, 284)));
  CDialogEx& d = *this;
  vkui::AddGroup(d, -1, QStringLiteral("Components"), QRect(5, 0, 153, 246));
  vkui::AddButton(d, IDC_ADD, QStringLiteral("Add"), QRect(10, 223, 63, 16));
  vkui::AddButton(d, IDC_DELETE, QStringLiteral("Delete"), QRect(83, 223, 63, 16));
  vkui::AddGroup(d, -1, QStringLiteral("Information"), QRect(162, 1, 228, 247));
  vkui::AddLabel(d, 1196, QStringLiteral("Nickname  *"), QRect(170, 20, 47, 12), vkui::LabelAlign::Right);
  m_edNickName = vkui::AddEdit(d, IDC_NICKNAME, QRect(226, 20, 120, 12));
  vkui::AddLabel(d, 1018, QStringLiteral("Name  *"), QRect(170, 46, 47, 12), vkui::LabelAlign::Right);
  m_edName = vkui::AddEdit(d, IDC_NAME, QRect(226, 46, 120, 12));
  vkui::AddLabel(d, IDC_IPADDR_LABEL, QStringLiteral("IP Address"), QRect(170, 71, 47, 12), vkui::LabelAlign::Right);
  m_edIpAddr = vkui::AddEdit(d, IDC_IPADDR, QRect(226, 71, 120, 12));
  vkui::AddLabel(d, IDC_NETMASK_LABEL, QStringLiteral("Netmask"), QRect(170, 93, 47, 12), vkui::LabelAlign::Right);
  m_edNetmask = vkui::AddEdit(d, IDC_NETMASK, QRect(226, 93, 120, 12));
  vkui::AddLabel(d, IDC_LEVEL_LABEL, QStringLiteral("Level Name  *"), QRect(164, 93, 53, 12), vkui::LabelAlign::Right);
  m_cbLevel = TemplateDropList(d, IDC_LEVEL, QRect(239, 93, 108, 52));
  vkui::AddLabel(d, IDC_GATEWAY_LABEL, QStringLiteral("Gateway"), QRect(170, 113, 47, 12), vkui::LabelAlign::Right);
  m_edGateway = vkui::AddEdit(d, IDC_GATEWAY, QRect(226, 113, 120, 12));
  vkui::AddLabel(d, 1034, QStringLiteral("Component Type *"), QRect(185, 132, 65, 12), vkui::LabelAlign::Left);
  m_cbType = TemplateDropList(d, IDC_TYPE, QRect(185, 146, 75, 52));
  vkui::AddLabel(d, IDC_STROBE_LABEL, QStringLiteral("Strobe  *"), QRect(285, 132, 65, 12), vkui::LabelAlign::Left);
  m_edStrobe = vkui::AddDigitsEdit(d, IDC_STROBE, QRect(283, 146, 65, 12));
  vkui::AddLabel(d, 1027, QStringLiteral("Input Offset"), QRect(185, 163, 65, 12), vkui::LabelAlign::Left);
  m_edInputOffset = vkui::AddDigitsEdit(d, IDC_INPUT_OFFSET, QRect(185, 177, 65, 12));
  vkui::AddLabel(d, 1029, QStringLiteral("Output Offset"), QRect(285, 163, 65, 12), vkui::LabelAlign::Left);
  m_edOutputOffset = vkui::AddDigitsEdit(d, IDC_OUTPUT_OFFSET, QRect(284, 177, 65, 12));
  vkui::AddLabel(d, 1040, QStringLiteral("Description"), QRect(185, 194, 65, 12), vkui::LabelAlign::Left);
  m_edDescription = TemplateMemo(d, IDC_DESCRIPTION, QRect(185, 210, 176, 31));
  m_pStatus = vkui::PlaceAt(d, new CStatusDisplay(this), IDC_STATUS, QRect(2, 258, 271, 11));
  m_pStatus->setText(QStringLiteral("Static"));
  vkui::AddLabel(d, 1305, QStringLiteral("*=Required"), QRect(312, 267, 79, 8), vkui::LabelAlign::Right);
  m_lstComponents = new CListCtrlEx;
  PlaceTemplateList(d, *m_lstComponents, IDC_COMPONENTS, QRect(10, 17, 136, 197));
  // Runs last because it sets up the status line, the list and the edits made above.
  OnInitDialog();
}

CDlgCompEditor::~CDlgCompEditor() = default;

void CDlgCompEditor::OnInitDialog() {
  m_pStatus->setText(QString());
  m_pStatus->SetBold(true, true);
  m_lstComponents->SetExtendedStyle(m_lstComponents->GetExtendedStyle() | vkui::LVS_EX_FULLROWSELECT);
  m_lstComponents->InsertColumn(0, QStringLiteral("Component Nick Name"), vkui::LVCFMT_LEFT, 200);
  // Limits what can be typed into the three text fields; CommitText still writes with the size of
  // the record's field.
  vkui::LimitText(m_edNickName, 8);
  vkui::LimitText(m_edName, 32);
  vkui::LimitText(m_edDescription, 256);
}

SC_CONFIGURE_VERSION CDlgCompEditor::Version() const {
  return m_pConfig ? m_pConfig->GetConfigureVersion() : SC_CONFIGURE_NONE;
}

bool CDlgCompEditor::IsOnlineUpdate() { return m_pConfig && m_pConfig->IsOnlineUpdating(); }

// --- filling ------------------------------------------------------------------------------

void CDlgCompEditor::InitData(CSCCommonCfg* config) {
  m_pConfig = config;
  if (!m_pConfig) return;
  InitDialogControl();
  // Turned into a bit once, to be tested against the masks of the types and of the level box.
  const unsigned variant = CompVariant(Version());
  m_cbType->clear();
  for (const CompType& t : kCompTypes)
    if (t.offeredIn & variant) m_cbType->addItem(QString::fromLatin1(t.text), t.code);
  if (variant & (kV1 | kTarvo)) {
    // Appended to what the box holds already.
    p2_com_level_data level{};
    for (int ok = m_pConfig->Get_First_Level_Data(&level); ok; ok = m_pConfig->Get_Next_Level_Data(&level))
      if (!corvane::cfgtext::Field(level.nickName).empty()) m_cbLevel->addItem(RecordFieldText(level.nickName));
  }
  m_lstComponents->DeleteAllItems();
  p2_com_component_data comp{};
  for (int ok = m_pConfig->Get_First_Comp_Data(&comp); ok; ok = m_pConfig->Get_Next_Comp_Data(&comp)) {
    const int row = m_lstComponents->InsertItem(m_lstComponents->GetItemCount(), RecordFieldText(comp.nickName));
    // The row keeps the component id as item data. FindRow, the selection and the deletion go by
    // this id, so renaming a component does not break the link to its row.
    m_lstComponents->SetItemData(row, comp.id);
  }
  // The selection, once notified to OnListNotify, loads the first component into m_Comp and the
  // controls.
  if (m_lstComponents->GetItemCount() > 0) SelectAndFocusRow(*m_lstComponents, 0);
  EnableAllSubCtrls(IsCanUpdate(SCCFG_COMPONENT | SCCFG_MODIFY));
}

void CDlgCompEditor::InitDialogControl() {
  const unsigned variant = CompVariant(Version());
  for (const CompField& f : kCompFields) {
    // Controls are only ever hidden here, and those the variant does show are left as they are.
    if (f.shownIn & variant) continue;
    for (int id : {f.control, f.label})
      if (QWidget* w = findControl(id)) w->hide();
  }
}

QString CDlgCompEditor::TypeText(int code) const {
  // Returns an empty text for a code that the current variant does not offer.
  const int index = m_cbType->findData(code);
  return index >= 0 ? m_cbType->itemText(index) : QString();
}

// Copies m_Comp into the controls. Commits compare the controls with m_Comp later, so any field
// left out here must be left out of the commits too; netmask and gateway are such fields outside
// SC_CONFIGURE_MELKO.
void CDlgCompEditor::UpdateValToCtrl() {
  m_edNickName->setText(RecordFieldText(m_Comp.nickName));
  m_edName->setText(RecordFieldText(m_Comp.name));
  m_edIpAddr->setText(AddressTextOf(m_Comp.net.address));
  if (Version() == SC_CONFIGURE_MELKO) {
    m_edNetmask->setText(AddressTextOf(m_Comp.net.netmask));
    m_edGateway->setText(AddressTextOf(m_Comp.net.gateway));
  }
  std::string levelNick;
  const bool hasLevel = m_pConfig && m_pConfig->Config_Get_LevelNickName_ByID(m_Comp.levelId, levelNick);
  // The record holds a level id but the box lists nicknames, so the id is translated first. An
  // unknown level leaves the box without a selection.
  m_cbLevel->setCurrentIndex(hasLevel ? m_cbLevel->findText(QString::fromStdString(levelNick), Qt::MatchExactly) : -1);
  m_edInputOffset->setText(QString::number(m_Comp.inputOffset));
  m_edOutputOffset->setText(QString::number(m_Comp.outputOffset));
  m_cbType->setCurrentIndex(m_cbType->findData(m_Comp.compType));
  m_edStrobe->setText(QString::number(m_Comp.strobe));
  m_edDescription->setPlainText(RecordFieldText(m_Comp.description));
  // A refusal still on display would belong to what was shown before.
  ClearStatus();
}

int CDlgCompEditor::FindRow(uint16_t id) const {
  for (int row = 0; row < m_lstComponents->GetItemCount(); ++row)
    if (m_lstComponents->GetItemData(row) == id) return row;
  return -1;
}

void CDlgCompEditor::ShowError(const QString& text) {
  m_pStatus->SetTextColor(kCompEditorRed, true);
  m_pStatus->setText(text);
}

void CDlgCompEditor::ClearStatus() { ShowError(QString()); }

QString CDlgCompEditor::RefusalText(int code) {
  for (const CompRefusal& r : kCompRefusals)
    if (r.code == code) return QString::fromLatin1(r.text);
  return QString::fromLatin1(kCompMissing);
}

// Stores m_Comp in the model, as an addition when its id is 0 and as an update otherwise, and
// brings the list into line. Returns false with the reason on the status line when the model
// refuses. The refused value then stays in m_Comp, so a caller that must not keep it has to put
// the old one back, as OnKillfocusCompLevelname does.
bool CDlgCompEditor::SetComponentData() {
  if (!m_pConfig) {
    ShowError(QString::fromLatin1(kCompMissing));
    return false;
  }
  // The new id goes into a copy. If the model refuses the record, m_Comp keeps id 0 and the next
  // commit tries the addition again instead of updating a component that does not exist.
  p2_com_component_data comp = m_Comp;
  const bool isNew = comp.id == 0;
  if (isNew) {
    uint16_t id = 0;
    if (!m_pConfig->Config_Get_New_CompID(id)) {
      ShowError(QStringLiteral("Failed get new Component ID (Maybe you have added %1 Component items), unable to "
                               "add/update component.")
                    .arg(m_pConfig->GetMaxCompCount()));
      return false;
    }
    comp.id = id;
  }
  // The model answers 0 when it has taken the record; other values are turned into text by
  // RefusalText.
  const int code = m_pConfig->Config_Set_ComponentData(&comp);
  if (code != 0) {
    ShowError(RefusalText(code));
    return false;
  }
  // Must come before the row is selected below: that can call OnListNotify, where a commit of
  // m_Comp with id 0 could add the component a second time.
  m_Comp = comp;
  const QString nickName = RecordFieldText(m_Comp.nickName);
  if (!isNew) {
    const int row = FindRow(m_Comp.id);
    if (row >= 0) m_lstComponents->SetItemText(row, 0, nickName);
  } else {
    const int row = m_lstComponents->InsertItem(m_lstComponents->GetItemCount(), nickName);
    // The id has to be on the row before the row is selected, because OnListNotify finds the
    // component by it.
    m_lstComponents->SetItemData(row, m_Comp.id);
    SelectAndFocusRow(*m_lstComponents, row);
    DoAddComponent();
  }
  ClearStatus();
  return true;
}

// --- committing fields --------------------------------------------------------------------

void CDlgCompEditor::CommitText(Text which) {
  if (!m_pConfig) return;
  struct Field {
    char* bytes;
    size_t width;
    QWidget* edit;
  };
  // Each choice pairs a record field with its width and its edit, so the steps below serve all
  // three texts.
  const Field field = which == Text::NickName ? Field{m_Comp.nickName, sizeof m_Comp.nickName, m_edNickName}
                      : which == Text::Name   ? Field{m_Comp.name, sizeof m_Comp.name, m_edName}
                                              : Field{m_Comp.description, sizeof m_Comp.description, m_edDescription};
  // Stays empty for the description, which has no validity check of its own. The name checks get
  // the component's id along with the text.
  std::function<bool(const std::string&)> valid;
  if (which == Text::NickName)
    valid = [this](const std::string& t) { return m_pConfig->Config_IsValidCompNickName(t, m_Comp.id) != 0; };
  if (which == Text::Name)
    valid = [this](const std::string& t) { return m_pConfig->Config_IsValidCompName(t, m_Comp.id) != 0; };
  QString stored, text;
  // False ends the commit with the record untouched. On true, stored holds the earlier text and
  // text the one to write.
  if (!TakeEditText(field.edit, field.bytes, field.width, valid, stored, text)) return;
  // Has to be read before SetComponentData, which gives a new component its id.
  const bool wasNew = m_Comp.id == 0;
  const QString now = PutRecordText(field.bytes, field.width, text);
  // A component without a name takes its nickname as the name: typing "CAM1" as the nickname fills
  // both. A name already present is kept.
  if (which == Text::NickName && corvane::cfgtext::Field(m_Comp.name).empty())
    PutRecordText(m_Comp.name, sizeof m_Comp.name, text);
  // An addition has been reported through DoAddComponent already, so the field hooks are left to
  // updates.
  if (!SetComponentData() || wasNew) return;
  if (which == Text::NickName) DoUpdateNickName(stored, now);
  if (which == Text::Name) DoUpdateName(stored, now);
  if (which == Text::Description) DoUpdateDescription(stored, now);
}

// These handlers are reached in two ways: from OnCtrlNotify when a field loses the focus, and from
// CheckForChangedData for all fields together. They must therefore do nothing when the value has
// not changed.
void CDlgCompEditor::OnKillfocusCompNickname() { CommitText(Text::NickName); }
void CDlgCompEditor::OnKillfocusCompname() { CommitText(Text::Name); }
void CDlgCompEditor::OnKillfocusCompDesc() { CommitText(Text::Description); }

void CDlgCompEditor::CommitAddress(Address which) {
  if (!m_pConfig) return;
  // A reference into m_Comp, so that CopyTo below changes the working record itself.
  char(&field)[17] = which == Address::Ip        ? m_Comp.net.address
                     : which == Address::Netmask ? m_Comp.net.netmask
                                                 : m_Comp.net.gateway;
  QLineEdit* edit = which == Address::Ip ? m_edIpAddr : which == Address::Netmask ? m_edNetmask : m_edGateway;
  const kova_sockaddr old = kova_sockaddr::From(field);
  // A stored address that is not IPv4 is left alone, whatever the edit holds.
  if (!old.IsIPv4()) return;
  const std::optional<uint32_t> address = ReadDottedIPv4(edit->text().toStdString());
  if (!address) {
    // A text that is no address is not stored; the stored one comes back.
    edit->setText(AddressTextOf(field));
    return;
  }
  // Compares the addresses as numbers, so leaving the field without a real change stores nothing
  // and calls no hook.
  if (*address == old.IPv4()) return;
  const kova_sockaddr now = kova_sockaddr::OfIPv4(*address);
  const bool wasNew = m_Comp.id == 0;
  now.CopyTo(field);
  if (!SetComponentData() || wasNew) return;
  if (which == Address::Ip) DoUpdateIpAddr(old, now);
  if (which == Address::Netmask) DoUpdateNetmask(old, now);
  if (which == Address::Gateway) DoUpdateGateway(old, now);
}

void CDlgCompEditor::OnKillfocusCompIpAddr() { CommitAddress(Address::Ip); }
void CDlgCompEditor::OnKillfocusCompNetmask() { CommitAddress(Address::Netmask); }
void CDlgCompEditor::OnKillfocusCompGateway() { CommitAddress(Address::Gateway); }

void CDlgCompEditor::OnKillfocusCompLevelname() {
  if (!m_pConfig) return;
  // Without a selection the nickname is empty, and a lookup that finds no level ends the commit.
  const QString nick = m_cbLevel->currentIndex() >= 0 ? m_cbLevel->currentText() : QString();
  p2_com_level_data level{};
  // toStdString gives UTF-8, so the nickname is converted before it is compared with the records.
  const std::string ansi = corvane::cfgtext::ToAnsi(nick.toStdString());
  if (!m_pConfig->Config_Get_Level_ByNickName(ansi.c_str(), &level) || level.id == m_Comp.levelId) return;
  const uint16_t oldId = m_Comp.levelId;
  p2_com_level_data oldLevel{};
  // Read only for its name, which the hook receives together with the new level's name.
  m_pConfig->Config_Get_Level_ByID(oldId, &oldLevel);
  m_Comp.levelId = level.id;
  // Tests the component's present offsets against the new level. With 128 inputs an input offset
  // of 130 is refused here, while 128 passes this test. When both offsets are too large only the
  // input is reported, and the number in the message is picked by the same comparison.
  const char* refusal = level.numInputs < m_Comp.inputOffset     ? "The max Input Offset value of this level is %1, "
                                                                   "unable to add/update component."
                        : level.numOutputs < m_Comp.outputOffset ? "The max Output Offset value of this level is "
                                                                   "%1, unable to add/update component."
                                                                 : nullptr;
  if (refusal) {
    ShowError(
        QString::fromLatin1(refusal).arg(level.numInputs < m_Comp.inputOffset ? level.numInputs : level.numOutputs));
    // The refused level does not stay: no later commit may store it unseen.
    m_Comp.levelId = oldId;
    std::string oldNick;
    // Shows the old level again, or no selection when the old id has no level.
    m_cbLevel->setCurrentIndex(m_pConfig->Config_Get_LevelNickName_ByID(oldId, oldNick)
                                   ? m_cbLevel->findText(QString::fromStdString(oldNick), Qt::MatchExactly)
                                   : -1);
    return;
  }
  const bool wasNew = m_Comp.id == 0;
  if (SetComponentData() && !wasNew)
    DoUpdateLevel(oldId, level.id, RecordFieldText(oldLevel.name), RecordFieldText(level.name));
}

void CDlgCompEditor::CommitOffset(Offset which) {
  if (!m_pConfig) return;
  const bool input = which == Offset::Input;
  QLineEdit* edit = input ? m_edInputOffset : m_edOutputOffset;
  // Read as 64 bits, so that the range test sees the typed number before it is narrowed to the
  // record's 16 bits.
  const uint64_t value = EditNumber(edit->text());
  if (value > 65535) {
    MessageBox(input ? QStringLiteral("The Component Input Offset value must be 1 to 65535.")
                     : QStringLiteral("The Component Output Offset value must be 1 to 65535."));
    // Only the text is corrected; the record keeps its offset until the field is committed again.
    edit->setText(QStringLiteral("65535"));
    return;
  }
  uint16_t& stored = input ? m_Comp.inputOffset : m_Comp.outputOffset;
  if (value == stored) return;
  const SC_CONFIGURE_VERSION v = Version();
  // For these versions the limit is checked here, so the message can name it. The others go
  // straight to the model, which has its own refusals for offsets, -6 and -7.
  if (v == SC_CONFIGURE_V1 || v == SC_CONFIGURE_TARVO || v == SC_CONFIGURE_MELKO) {
    p2_com_level_data level{};
    if (m_pConfig->Config_Get_Level_ByID(m_Comp.levelId, &level)) {
      // A known level sets the limit by its own inputs or outputs, and an offset equal to the
      // limit passes: with 64 inputs, 64 goes on and 65 is refused.
      const int most = input ? level.numInputs : level.numOutputs;
      if (value > static_cast<uint64_t>(most)) {
        ShowError(QString::fromLatin1(input ? "The max Input Offset value of this level is %1, unable to add/update "
                                              "component."
                                            : "The max Output Offset value of this level is %1, unable to add/update "
                                              "component.")
                      .arg(most));
        return;
      }
    } else {
      // Without a level the limit is the number of sources or destinations that the whole
      // configuration can hold.
      const int most = input ? m_pConfig->GetMaxSrcCount() : m_pConfig->GetMaxDestCount();
      // A negative limit cast to 64 bits unsigned would become huge and let every offset pass;
      // raising it to 0 prevents that.
      if (value > static_cast<uint64_t>(std::max(most, 0))) {
        ShowError(QString::fromLatin1(input ? "The max Input Offset value is %1, unable to add/update component."
                                            : "The max Output Offset value is %1, unable to add/update component.")
                      .arg(most));
        return;
      }
    }
  }
  // stored refers to the field in m_Comp, so the old value must be copied before the new one is
  // written.
  const int old = stored;
  const bool wasNew = m_Comp.id == 0;
  stored = static_cast<uint16_t>(value);
  if (!SetComponentData() || wasNew) return;
  if (input) {
    DoUpdateInputOffset(old, stored);
  } else {
    DoUpdateOutputOffset(old, stored);
  }
}

void CDlgCompEditor::OnKillfocusInputOffset() { CommitOffset(Offset::Input); }
void CDlgCompEditor::OnKillfocusOutputOffset() { CommitOffset(Offset::Output); }

void CDlgCompEditor::OnKillfocusCompType() {
  // A stored type that the variant does not offer leaves the box without a selection, and this
  // test keeps such a type from being overwritten.
  if (!m_pConfig || m_cbType->currentIndex() < 0) return;
  const int code = m_cbType->currentData().toInt();
  if (code == m_Comp.compType) return;
  const int old = m_Comp.compType;
  // Looked up for the hook; it is empty when the box does not list the old code.
  const QString oldText = TypeText(old);
  const QString newText = m_cbType->currentText();
  const bool wasNew = m_Comp.id == 0;
  m_Comp.compType = code;
  if (SetComponentData() && !wasNew) DoUpdateType(old, code, oldText, newText);
}

void CDlgCompEditor::OnKillfocusCompStrobe() {
  if (!m_pConfig) return;
  // Above the 16 bits the value would wrap into a strobe the model takes.
  const auto now = static_cast<uint16_t>(std::min<uint64_t>(EditNumber(m_edStrobe->text()), 65535));
  // Both sides are compared as signed 16-bit values, in which 65535 and -1 are the same strobe.
  if (static_cast<int16_t>(now) == static_cast<int16_t>(m_Comp.strobe)) return;
  const int old = m_Comp.strobe;
  const bool wasNew = m_Comp.id == 0;
  m_Comp.strobe = now;
  // The range is not tested here; the model refuses a bad strobe, and code -9 has the text for it.
  if (SetComponentData() && !wasNew) DoUpdateStrobe(old, now);
}

// Commits each field that differs from m_Comp, one after another, each with its own call to the
// model and its own hook. The nickname comes before the name because it may fill an empty one. The
// level comes before the offsets because they are checked against the level in m_Comp: when a
// component moves from 64 inputs to 256 and its offset becomes 100, the offset passes only once
// the new level is in place.
void CDlgCompEditor::CheckForChangedData() {
  if (!m_pConfig) return;
  OnKillfocusCompNickname();
  OnKillfocusCompname();
  OnKillfocusCompLevelname();
  OnKillfocusInputOffset();
  OnKillfocusOutputOffset();
  OnKillfocusCompType();
  // The strobe box is hidden for this version, so there is no user input to commit.
  if (Version() != SC_CONFIGURE_TARVO) OnKillfocusCompStrobe();
  OnKillfocusCompDesc();
  OnKillfocusCompIpAddr();
  // UpdateValToCtrl fills these two boxes for this version only; elsewhere their text says nothing
  // about the record.
  if (Version() == SC_CONFIGURE_MELKO) {
    OnKillfocusCompNetmask();
    OnKillfocusCompGateway();
  }
}

// --- adding and deleting ------------------------------------------------------------------

void CDlgCompEditor::OnBnClickedButtonAddComp() {
  if (!m_pConfig) return;
  QString name;
  // Looks for the first free nickname: with COMP1 and COMP3 taken it stops at COMP2. It also stops
  // at the maximum number of components, even if that name is taken, so the loop always ends.
  for (int n = 1;; ++n) {
    name = QStringLiteral("COMP%1").arg(n);
    p2_com_component_data taken{};
    if (!m_pConfig->Config_Get_Component_ByNickName(name.toStdString(), &taken) || n >= m_pConfig->GetMaxCompCount())
      break;
  }
  // Leaving the selected component commits its pending edits.
  const int selected = FirstSelectedRow(*m_lstComponents);
  if (selected >= 0) m_lstComponents->SetItemState(selected, 0, vkui::LVIS_SELECTED);
  // Must follow the deselection, whose commit still needs the old component in m_Comp.
  m_Comp = p2_com_component_data{};
  // A zeroed record would have strobe 0, which lies outside the 1 to 62 named by the model's
  // refusal text.
  m_Comp.strobe = 1;
  corvane::cfgtext::PutField(m_Comp.name, sizeof m_Comp.name, name.toStdString());
  corvane::cfgtext::PutField(m_Comp.nickName, sizeof m_Comp.nickName, name.toStdString());
  // After a successful addition the selection of the new row fills the controls through
  // OnListNotify. Without a new row they are filled here from the unstored record.
  if (!SetComponentData()) UpdateValToCtrl();
  m_edNickName->setFocus();
  m_edNickName->selectAll();
}

void CDlgCompEditor::OnBnClickedButtonDelComp() {
  int row = FirstSelectedRow(*m_lstComponents);
  if (row < 0 || !m_pConfig) return;
  if (m_pConfig->IsOnlineUpdating()) {
    MessageBox(QStringLiteral("Cannot delete component in online mode."));
    return;
  }
  // The model goes first; if it does not delete the component, the row stays.
  if (!m_pConfig->Config_Delete_Component(static_cast<uint16_t>(m_lstComponents->GetItemData(row)))) return;
  m_lstComponents->DeleteItem(row);
  while (row >= m_lstComponents->GetItemCount() && row >= 0) --row;
  // The component that moved up into the deleted row is selected, or the one before it if the last
  // row went: deleting row 2 of rows 0 to 2 selects row 1. Row -1 means that the list is empty,
  // and the page is cleared.
  if (row >= 0) {
    SelectAndFocusRow(*m_lstComponents, row);
  } else {
    m_Comp = p2_com_component_data{};
    UpdateValToCtrl();
    ClearStatus();
  }
  DoDeleteComponent();
}

// --- notifications ------------------------------------------------------------------------

bool CDlgCompEditor::OnCommand(int id) {
  if (id == IDC_ADD) {
    OnBnClickedButtonAddComp();
    return true;
  }
  if (id == IDC_DELETE) {
    OnBnClickedButtonDelComp();
    return true;
  }
  return CSCCfgDlg::OnCommand(id);
}

platform::LRESULT CDlgCompEditor::OnListNotify(vkui::NMLISTVIEW& n) {
  if (n.idFrom != IDC_COMPONENTS) return 0;
  // Comes before the selection changes, while m_Comp and the controls still belong to the row
  // being left. After the change the edits would be compared with another component.
  if (n.code == vkui::LVN_ITEMCHANGING && n.Loses(vkui::LVIS_SELECTED)) {
    CheckForChangedData();
  } else if (n.code == vkui::LVN_ITEMCHANGED && n.Gains(vkui::LVIS_SELECTED) && m_pConfig) {
    // Read into a local record, so a failed lookup leaves m_Comp and the controls as they were.
    p2_com_component_data comp{};
    if (m_pConfig->Config_Get_Component_ByID(static_cast<uint16_t>(n.lParam), &comp)) {
      m_Comp = comp;
      UpdateValToCtrl();
    }
  } else if (n.code == vkui::LVN_KEYDOWN && n.wVKey == vkgrid::VK_DELETE) {
    OnBnClickedButtonDelComp();
  }
  return 0;
}

void CDlgCompEditor::OnCtrlNotify(int id, int code) {
  // Fields can still lose the focus while the page is going away; after the final commit in
  // OnDestroy these notifications are ignored.
  if (m_bDestroyed) return;
  // Combo boxes and edits report the loss of focus with different codes, so the two kinds are
  // handled apart.
  if (code == vkui::CBN_KILLFOCUS) {
    if (id == IDC_LEVEL) OnKillfocusCompLevelname();
    if (id == IDC_TYPE) OnKillfocusCompType();
    return;
  }
  if (code != vkui::EN_KILLFOCUS) return;
  switch (id) {
    case IDC_NICKNAME:
      OnKillfocusCompNickname();
      break;
    case IDC_NAME:
      OnKillfocusCompname();
      break;
    case IDC_IPADDR:
      OnKillfocusCompIpAddr();
      break;
    case IDC_NETMASK:
      OnKillfocusCompNetmask();
      break;
    case IDC_GATEWAY:
      OnKillfocusCompGateway();
      break;
    case IDC_INPUT_OFFSET:
      OnKillfocusInputOffset();
      break;
    case IDC_OUTPUT_OFFSET:
      OnKillfocusOutputOffset();
      break;
    case IDC_STROBE:
      OnKillfocusCompStrobe();
      break;
    case IDC_DESCRIPTION:
      OnKillfocusCompDesc();
      break;
    default:
      break;
  }
}

void CDlgCompEditor::OnDestroy() {
  // The final commit runs once, however often this is called.
  if (m_bDestroyed) return;
  CheckForChangedData();
  m_bDestroyed = true;
}

void CDlgCompEditor::closeEvent(QCloseEvent* e) {
  // Commits before the base class handles the close, while the controls still hold the edits.
  OnDestroy();
  CSCCfgDlg::closeEvent(e);
}

// --- hooks --------------------------------------------------------------------------------

void CDlgCompEditor::DoUpdateNickName(const QString&, const QString&) {}
// The update hooks do nothing here and are meant for overriding. They run only for a component
// that was already stored, after the model has taken the change, and receive the old value before
// the new one.
void CDlgCompEditor::DoUpdateName(const QString&, const QString&) {}
void CDlgCompEditor::DoUpdateIpAddr(const kova_sockaddr&, const kova_sockaddr&) {}
void CDlgCompEditor::DoUpdateNetmask(const kova_sockaddr&, const kova_sockaddr&) {}
void CDlgCompEditor::DoUpdateGateway(const kova_sockaddr&, const kova_sockaddr&) {}
void CDlgCompEditor::DoUpdateLevel(int, int, const QString&, const QString&) {}
void CDlgCompEditor::DoUpdateInputOffset(int, int) {}
void CDlgCompEditor::DoUpdateOutputOffset(int, int) {}
void CDlgCompEditor::DoUpdateType(int, int, const QString&, const QString&) {}
void CDlgCompEditor::DoUpdateStrobe(int, int) {}
void CDlgCompEditor::DoUpdateDescription(const QString&, const QString&) {}
// Called at the end of SetComponentData, once the new component has its id and its selected row.
void CDlgCompEditor::DoAddComponent() {}
// Called after the list has moved on, so an override must not expect the deleted component in
// m_Comp.
void CDlgCompEditor::DoDeleteComponent() {}

}  // namespace VkControl
