/*
 * Shows the consent text in a read-only box with OK and Cancel. All the work is done in the
 * constructor; there are no handlers of its own, so the answer reaches the caller only as the
 * result of DoModal. CUserAccountManager::Login opens it first and goes on only after IDOK.
 */
#include "vorlign/UserAccounts/ui/DlgBannerText.h"

#include <QPlainTextEdit>

#include "vkdialog/DialogLayout.h"
#include "vorlign/UserAccounts/ui/AccountDialogLayout.h"

// The compiler joins these literals without anything between them, and many break in the middle of
// a word ("authorize" and "d use"). A space or line break added at a seam would show up in the
// banner.
const char* const CDlgBannerText::kBannerText =
    "You are accessing a U.S. Government (USG) Information System (IS) that is provided for USG-authorize"
    "d use only.  By using this IS (which includes any device attached to this IS), you consent to the fo"
    "llowing conditions:  The USG routinely intercepts and monitors communications on this IS for purpose"
    "s including, but not limited to, penetration testing, COMSEC monitoring, network operations and defe"
    "nse, personnel misconduct (PM), law enforcement (LE), and counterintelligence (CI) investigations.  "
    "At any time, the USG may inspect and seize data stored on this IS.  Communications using, or data st"
    "ored on, this IS are not private, are subject to routine monitoring, interception, and search, and m"
    "ay be disclosed or used for any USG-authorized purpose.  This IS includes security measures (e.g., a"
    "uthentication and access controls) to protect USG interests--not for your personal benefit or privac"
    "y.  Notwithstanding the above, using this IS does not constitute consent to PM, LE or CI investigati"
    "ve searching or monitoring of the content of privileged communications, or work product, related to "
    "personal representation or services by attorneys, psychotherapists, or clergy, and their assistants."
    " Such communications and work product are private and confidential. See User Agreement for details.";

CDlgBannerText::CDlgBannerText(QWidget* parent) : vkui::DialogBase(IDD, parent) {
  setObjectName("DlgBannerText");
  setWindowTitle(QString());
  vkui::SetTemplateSize(*this, 303, 175);
  vkui::AddGroup(*this, IDC_GROUP, QString(), QRect(7, 4, 289, 145));
  auto* text = vkui::PlaceAt(*this, new QPlainTextEdit(this), IDC_BANNER, QRect(14, 13, 275, 130));
  text->setReadOnly(true);
  // The box wraps long lines at its width by default, so no horizontal bar is needed; the vertical
  // one still appears when the text is higher than the box.
  text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  text->setPlainText(QString::fromUtf8(kBannerText));
  vkui::AddOkCancel(*this, QRect(189, 155, 50, 14), QRect(246, 155, 50, 14));
}
