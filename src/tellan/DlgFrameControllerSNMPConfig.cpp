/*
 * Builds a form for SNMP settings, fills it from the caller's values and hands edited values back
 * through public members. InitData loads the controls and then marks the form unchanged; an edit
 * afterwards marks it changed, which enables Apply and Cancel. Apply asks for confirmation, copies
 * each control into its member and only then posts a message to the dialog itself. That message
 * carries no values, so the members must be filled before it goes out. Cancel and Reset only send
 * their messages and leave the controls as they are.
 */
#include "tellan/DlgFrameControllerSNMPConfig.h"

#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QStringList>

#include "tellan/FcDialogSupport.h"
#include "vkdialog/DialogLayout.h"
#include "vkdialog/IPAddressCtrl.h"
#include "vkshared/FcDialogMessages.h"

namespace VkControl {

namespace {

// The order is read, write, trap. The constructor and OnApply index this array together with their
// own label arrays, so the three must stay in the same order.
constexpr int kSnmpEdits[3] = {6235, 6236, 6237};

// The user cannot type beyond the limit; text written by the program may be
// longer and is kept whole (Apply sends it, cut to what the controller takes).
class CommunityEdit : public QLineEdit {
 public:
  CommunityEdit(int limit, QWidget* parent) : QLineEdit(parent), limit_(limit) {}

 protected:
  // Checks the length before the base class inserts anything, so input that would pass the limit
  // is dropped whole and not shortened.
  void keyPressEvent(QKeyEvent* e) override {
    QString added = e->text();
    // For a paste the key event's own text is only a control character, so the length check has to
    // use the clipboard text.
    if (e->matches(QKeySequence::Paste)) added = QGuiApplication::clipboard()->text();
    // Backspace, arrows and shortcuts carry no text or a non-printable character. They go straight
    // to the base class, so an overlong text can still be shortened.
    const bool inserts = !added.isEmpty() && added.at(0).isPrint();
    // Selected characters will be replaced and so do not count. With a limit of 16, a full edit
    // with 4 characters selected takes a paste of 4, because 16 - 4 + 4 is 16, but refuses one of
    // 5.
    if (inserts && text().size() - selectedText().size() + added.size() > limit_) return;
    QLineEdit::keyPressEvent(e);
  }

 private:
  int limit_;
};

// "a.b.c.d" into the address with the first field in the high byte.
uint32_t ParseDotted(const QString& text) {
  const QStringList parts = text.split(QLatin1Char('.'));
  uint32_t address = 0;
  for (int i = 0; i < 4; ++i) {
    const uint32_t field = i < parts.size() ? parts[i].trimmed().toUInt() & 0xFFu : 0;
    address = address << 8 | field;
  }
  return address;
}

}  // namespace

CDlgFrameControllerSNMPConfig::CDlgFrameControllerSNMPConfig(QWidget* parent) : CDialogEx(IDD, parent) {
  setFixedSize(MapDialogSize(QSize(320, 260)));
  vkui::AddGroup(*this, -1, QStringLiteral("SNMP Configurations"), QRect(7, 7, 306, 222));
  QGroupBox* strings = vkui::AddGroup(*this, -1, QStringLiteral("Community Strings"), QRect(16, 20, 288, 80));
  const char* labels[3] = {"Read String", "Write String", "Trap String"};
  for (int i = 0; i < 3; ++i) {
    vkui::AddLabel(*this, -1, QString::fromLatin1(labels[i]), QRect(10, 16 + 20 * i, 60, 10), strings);
    auto* edit = vkui::PlaceAt(*this, new CommunityEdit(kCommunityLimit, strings), kSnmpEdits[i],
                               QRect(74, 14 + 20 * i, 130, 14));
    // textChanged is also raised when the program sets a different text, so filling the edits
    // marks the form as changed until InitData resets it.
    connect(edit, &QLineEdit::textChanged, this, [this] { SetChangeState(true); });
  }
  // The write community is a password: it is not shown.
  findControl<QLineEdit>(6236)->setEchoMode(QLineEdit::Password);
  vkui::AddButton(*this, 6245, QStringLiteral("Reset"), QRect(214, 33, 60, 16), strings);

  QGroupBox* traps = vkui::AddGroup(*this, -1, QStringLiteral("Trap Configurations"), QRect(16, 108, 288, 112));
  const struct {
    const char* label;
    int enabled;
    int y;
  } pairs[2] = {{"Trap", 6238, 16}, {"Authentication Traps", 6240, 40}};
  for (const auto& pair : pairs) {
    vkui::AddLabel(*this, -1, QString::fromLatin1(pair.label), QRect(10, pair.y + 2, 80, 10), traps);
    // Each pair is exclusive on its own.
    auto* holder = vkui::PlaceAt(*this, new QWidget(traps), -1, QRect(100, pair.y, 150, 14));
    // The "Disabled" button has the id after its "Enabled" one: 6238 and 6239 for traps, 6240 and
    // 6241 for authentication traps. InitData and OnApply rely on these pairs.
    for (int k = 0; k < 2; ++k) {
      QRadioButton* radio =
          vkui::AddRadio(*this, pair.enabled + k, k == 0 ? QStringLiteral("Enabled") : QStringLiteral("Disabled"),
                         QRect(70 * k, 1, 66, 12), holder);
      connect(radio, &QRadioButton::clicked, this, [this] { SetChangeState(true); });
    }
  }
  vkui::AddLabel(*this, -1, QStringLiteral("Trap Target IP Address"), QRect(10, 68, 86, 10), traps);
  m_ctrlIP = vkui::PlaceAt(*this, new vkui::IPAddressCtrl(traps), 6242, QRect(100, 65, 110, 15));
  connect(m_ctrlIP, &vkui::IPAddressCtrl::addressChanged, this, [this] { SetChangeState(true); });

  vkui::AddButton(*this, 6243, QStringLiteral("Apply"), QRect(190, 236, 56, 16));
  vkui::AddButton(*this, 6244, QStringLiteral("Cancel"), QRect(252, 236, 56, 16));
}

CDlgFrameControllerSNMPConfig::~CDlgFrameControllerSNMPConfig() = default;

QString CDlgFrameControllerSNMPConfig::EditText(int id) const { return vkui::ControlText(*this, id); }

void CDlgFrameControllerSNMPConfig::SetEditText(int id, const QString& text) { vkui::SetControlText(*this, id, text); }

void CDlgFrameControllerSNMPConfig::InitData(const QString& readCommunity, const QString& writeCommunity,
                                             const QString& trapCommunity, bool trapEnabled, bool authTrapEnabled,
                                             const QString& trapTarget) {
  InitStringsData(readCommunity, writeCommunity, trapCommunity);
  tellan::TickRadio(*this, 6238, 6239, trapEnabled ? 6238 : 6239);
  tellan::TickRadio(*this, 6240, 6241, authTrapEnabled ? 6240 : 6241);
  m_ctrlIP->SetAddress(ParseDotted(trapTarget));
  // Must stay last: writing the controls above can fire the change handlers and would leave Apply
  // and Cancel enabled on freshly loaded data.
  SetChangeState(false);
}

// Called on its own it does not reset the changed state, so new texts written through it count as
// a change.
void CDlgFrameControllerSNMPConfig::InitStringsData(const QString& readCommunity, const QString& writeCommunity,
                                                    const QString& trapCommunity) {
  SetEditText(6235, readCommunity);
  SetEditText(6236, writeCommunity);
  SetEditText(6237, trapCommunity);
}

// Reset follows the flag alone, while Apply and Cancel also need a pending change. With enable
// true and nothing edited, only Reset becomes available.
void CDlgFrameControllerSNMPConfig::EnableControl(bool enable) {
  if (QWidget* reset = findControl(6245)) reset->setEnabled(enable);
  for (int id : {6243, 6244})
    if (QWidget* w = findControl(id)) w->setEnabled(enable && m_bChanged);
}

// Keeps the state in m_bChanged as well as on the buttons, so that a later EnableControl(true) can
// work out whether Apply and Cancel may be offered.
void CDlgFrameControllerSNMPConfig::SetChangeState(bool changed) {
  m_bChanged = changed;
  for (int id : {6243, 6244})
    if (QWidget* w = findControl(id)) w->setEnabled(changed);
}

bool CDlgFrameControllerSNMPConfig::OnCommand(int id) {
  switch (id) {
    case 6243:
      OnApply();
      return true;
    case 6244:
      tellan::SendToSelf(*this, vkmsg::WM_FCDLG_SNMP_CANCEL);
      return true;
    case 6245:
      tellan::SendToSelf(*this, vkmsg::WM_FCDLG_SNMP_RESET);
      return true;
    default:
      return CDialogEx::OnCommand(id);
  }
}

// Any answer but Yes leaves the members with their earlier values and sends nothing. The changed
// state is not cleared here; InitData does that.
void CDlgFrameControllerSNMPConfig::OnApply() {
  if (MessageBox(QStringLiteral("Do you want to change the SNMP setting?"), QStringLiteral("Change Setting"),
                 MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  // A text longer than the limit (only the program writes one, e.g. what a
  // controller reported) is still sent as the edit shows it: the user is
  // told it goes cut, not that Apply failed.
  const char* labels[3] = {"Read String", "Write String", "Trap String"};
  QStringList longer;
  for (int i = 0; i < 3; ++i)
    if (EditText(kSnmpEdits[i]).size() > kCommunityLimit) longer << QString::fromLatin1(labels[i]);
  // The notice does not stop the Apply, and nothing is cut here: the members receive the full
  // text. A text of 20 characters brings up the notice but is under the 31 that are sent; one of
  // 40 loses its last 9.
  if (!longer.isEmpty())
    MessageBox(QStringLiteral("More than %1 characters in %2. The text is sent as shown; a text longer than %3 "
                              "characters is sent cut to its first %3.")
                   .arg(kCommunityLimit)
                   .arg(longer.join(QStringLiteral(", ")))
                   .arg(kSentCommunityLimit),
               QStringLiteral("Change Setting"), MB_OK | MB_ICONINFORMATION);
  m_strReadCommunity = EditText(6235);
  m_strWriteCommunity = EditText(6236);
  m_strTrapCommunity = EditText(6237);
  // Only a tick on the "Enabled" button gives true; any other result of CheckedRadio is stored as
  // disabled.
  m_bTrapEnabled = tellan::CheckedRadio(*this, 6238, 6239) == 6238;
  m_bAuthTrapEnabled = tellan::CheckedRadio(*this, 6240, 6241) == 6240;
  m_ctrlIP->GetAddress(m_dwTrapTargetIP);
  tellan::SendToSelf(*this, vkmsg::WM_FCDLG_SNMP_APPLY);
}

}  // namespace VkControl
