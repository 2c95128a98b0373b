/*
 * Builds the About box entirely in its constructor, placing each control by a rectangle in dialog
 * units. The version and build texts are read once from the workspace singleton, so the workspace
 * must already know them when the dialog is created. VersionText reshapes the file version for
 * display, and AddLink lets Qt open the targets, so there is no click handler.
 */
#include "vorlign/shell/VkDlgAbout.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "vkdialog/DialogLayout.h"
#include "vorlign/core/VkWorkSpace.h"

namespace {
// The target serves as both the address and the visible text, because arg() replaces both %1
// marks.
QLabel* AddLink(vkui::DialogBase& dialog, int id, const char* target, const QRect& dlu) {
  QLabel* link = vkui::AddLabel(dialog, id, QString("<a href=\"%1\">%1</a>").arg(target), dlu);
  link->setTextFormat(Qt::RichText);
  link->setOpenExternalLinks(true);
  link->setTextInteractionFlags(Qt::TextBrowserInteraction);
  return link;
}
}  // namespace

std::string CVkDlgAbout::VersionText(const std::string& fileVersion) {
  std::string dotted;
  for (size_t i = 0; i < fileVersion.size(); ++i) {
    // compare() stops at the end of the string, so a lone trailing comma is simply copied.
    if (fileVersion.compare(i, 2, ", ") == 0) {
      dotted += '.';
      ++i;
    } else {
      dotted += fileVersion[i];
    }
  }
  const size_t last = dotted.rfind('.');
  if (last != std::string::npos) dotted.resize(last);
  return "Vorlign Version " + dotted;
}

CVkDlgAbout::CVkDlgAbout(QWidget* parent) : vkui::DialogBase(IDD, parent) {
  setObjectName("VkDlgAbout");
  setWindowTitle("About Vorlign");
  vkui::SetTemplateSize(*this, 198, 102);
  CVkWorkSpace* ws = CVkWorkSpace::GetInstance();
  QLabel* icon = vkui::AddLabel(*this, IDC_ICON, QString(), QRect(11, 10, 21, 20));
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(MapDialogSize(QSize(20, 20))));
  QLabel* version = vkui::AddLabel(*this, IDC_VERSION, QString::fromStdString(VersionText(ws->GetFileVersion())),
                                   QRect(40, 8, 150, 16));
  QFont bold = version->font();
  bold.setBold(true);
  bold.setPixelSize(18);
  version->setFont(bold);
  QLabel* revision = vkui::AddLabel(
      *this, IDC_REVISION, QString::fromStdString("Revision " + ws->GetBuildNumber() + "\n"), QRect(40, 27, 150, 10));
  // The text's line break would centre two lines in a one-line field and cut both.
  revision->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QLabel* notice = vkui::AddLabel(*this, IDC_NOTICE, kNotice, QRect(40, 38, 150, 18));
  notice->setWordWrap(true);
  AddLink(*this, IDC_WEB_LINK, kWebSite, QRect(40, 58, 150, 9));
  AddLink(*this, IDC_MAIL_LINK, kSupportMail, QRect(40, 69, 150, 9));
  auto* ok = vkui::PlaceAt(*this, new QPushButton("OK", this), IDOK, QRect(141, 83, 50, 14));
  ok->setObjectName("IDOK");
  ok->setDefault(true);
}
