#pragma once
// What the command, login and options tests share: the authority put back
// to a known state, typing into a dialog's controls and pressing its buttons
// like a user, and the ribbon's controls by command id.
#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>
#include <initializer_list>
#include <utility>

#include "vkdialog/DialogBase.h"
#include "vorlign/shell/MainFrame.h"
#include "vorlign/shell/RibbonBar.h"
#include "vorlign/shell/VkAuthority.h"

namespace shelltest {

inline constexpr const char* kEngineeringPassword = "752";
inline constexpr const char* kFactoryPassword = "5148670";

// Both built-in users with their default passwords, the mode given, nobody
// logged in (Engineering with the mode off), auto-logout off after 5 minutes.
inline void ResetAuthority(int passwordMode) {
  CVkAuthority* authority = CVkAuthority::GetInstance();
  authority->AddUser("Engineering", CVkAuthority::HashPassword(kEngineeringPassword));
  authority->AddUser("Factory", CVkAuthority::HashPassword(kFactoryPassword));
  authority->SetPasswordMode(passwordMode);
  authority->m_bAutoLogout = 0;
  authority->SetAutoLogoutTime(5);
  if (passwordMode != 0) {
    authority->Logout();
  } else {
    authority->LoginAsEngineering();
  }
}

// Replaces the text of the edit with that id by typing.
inline void TypeInto(QDialog& dialog, int id, const QString& text) {
  auto* edit = qobject_cast<QLineEdit*>(vkui::FindControl(&dialog, id));
  QVERIFY2(edit, qPrintable(QString("edit %1").arg(id)));
  // Typing replaces the selection, as a user types over a marked text.
  edit->selectAll();
  if (text.isEmpty()) {
    edit->del();
  } else {
    QTest::keyClicks(edit, text);
  }
}

// Clicks the button with that id.
inline void Click(QDialog& dialog, int id) {
  auto* button = qobject_cast<QAbstractButton*>(vkui::FindControl(&dialog, id));
  QVERIFY2(button, qPrintable(QString("button %1").arg(id)));
  // A check box takes clicks on its mark and text only: click the mark.
  const bool check = qobject_cast<QCheckBox*>(button) != nullptr;
  QTest::mouseClick(button, Qt::LeftButton, {}, check ? QPoint(6, button->height() / 2) : QPoint());
}

// Types the texts and presses OK; the dialog's end code, or 0 while it
// stays open.
inline int TypeAndOk(QDialog& dialog, std::initializer_list<std::pair<int, QString>> texts) {
  dialog.show();
  dialog.setResult(0);
  for (const auto& [id, text] : texts) TypeInto(dialog, id, text);
  Click(dialog, IDOK);
  return dialog.isVisible() ? 0 : dialog.result();
}

inline QToolButton* Control(CMainFrame& frame, int id) {
  QList<QToolButton*> controls = frame.GetRibbonBar()->FindControls(id);
  return controls.isEmpty() ? nullptr : controls.first();
}

}  // namespace shelltest
