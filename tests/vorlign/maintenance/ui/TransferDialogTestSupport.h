#pragma once
// Answers to the dialogs of a configuration transfer, for the tests that run
// one through the program's own dialogs.
#include <QDialog>
#include <QStringList>
#include <functional>

#include "vkdialog/ListCtrl.h"
#include "vorlign/maintenance/ui/VkDlgDownloadCfgSelDev.h"

namespace transfertest {

// Takes the controller the selection dialog offers first, as it opened,
// after noting the first column of every row.
inline std::function<int(QDialog&)> TakeFirstController(QStringList& rows) {
  return [&rows](QDialog& dialog) {
    auto& choice = dynamic_cast<CVkDlgDownloadCfgSelDev&>(dialog);
    choice.show();
    for (int i = 0; i < choice.GetList()->GetItemCount(); ++i) rows << choice.GetList()->GetItemText(i, 0);
    choice.FireCommand(CVkDlgDownloadCfgSelDev::IDC_SELECT_OK);
    return choice.result();
  };
}

}  // namespace transfertest
