#pragma once
// The pages of a device view opened in the shell, by their menu names: is
// the page listed, show it, and its host.
#include <QCoreApplication>
#include <QTreeWidget>

#include "../../bdx/ui/ViewTestSupport.h"
#include "vorlign/bdx/ui/P2ChildFrame.h"
#include "vorlign/bdx/ui/P2MenuTreeView.h"
#include "vorlign/bdx/ui/P2MenuView.h"

namespace viewpage {

inline bool HasPage(CP2ChildFrame* view, const QString& page) {
  return !view->GetMenuTree()->GetTree()->findItems(page, Qt::MatchExactly | Qt::MatchRecursive).isEmpty();
}

// Chooses the page in the menu tree, as a click does.
inline bool Show(CP2ChildFrame* view, const QString& page) { return viewtest::ChoosePage(*view, page); }

// The shown page's host of that class; null when none.
template <class Host>
Host* Page(CP2ChildFrame* view) {
  return viewtest::PageHost<Host>(*view);
}

}  // namespace viewpage
