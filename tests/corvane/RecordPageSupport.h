#pragma once
// What the record pages' tests share: typing into a field and leaving it,
// the rows of a list and clicking them, and an editor page shown on a model
// with its message boxes answered.
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "QtWait.h"
#include "corvane/model/SCCommonCfg.h"
#include "vkdialog/ListCtrl.h"
#include "vkdialog/ModalRecorder.h"

namespace recordpage {

// A fixed-width text field of a record: written zero-padded, read up to
// the first zero byte.
template <size_t N>
void Fill(char (&field)[N], const std::string& text) {
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), std::min(text.size(), N));
}

template <size_t N>
QString TextOf(const char (&field)[N]) {
  return QString::fromLatin1(field, static_cast<int>(strnlen(field, N)));
}

// Types a text into a single- or multi-line edit (replacing its text) and
// leaves it.
template <class Edit>
void TypeAndLeave(Edit* edit, const QString& text, QWidget* elsewhere) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, text);
  elsewhere->setFocus();
  QCoreApplication::processEvents();
}

inline QStringList Rows(const vkui::ListCtrl* list) {
  QStringList out;
  for (int r = 0; r < list->GetItemCount(); ++r) out << list->GetItemText(r, 0);
  return out;
}

inline int SelectedRow(const vkui::ListCtrl* list) {
  for (int r = 0; r < list->GetItemCount(); ++r)
    if (list->GetItemState(r, vkui::LVIS_SELECTED)) return r;
  return -1;
}

inline void ClickRow(vkui::ListCtrl* list, int row) {
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(row)).center());
  QCoreApplication::processEvents();
}

// An editor of the class on a model, which it outlives; Show puts it in an
// active window. The one base of the editor tests' pages.
template <class Editor>
struct ShownEditor {
  std::unique_ptr<CSCCommonCfg> cfg;
  std::unique_ptr<Editor> editor;
  bool active = false;

  explicit ShownEditor(std::unique_ptr<CSCCommonCfg> model) : cfg(std::move(model)) {
    editor = std::make_unique<Editor>();
  }
  ~ShownEditor() { editor.reset(); }  // the editor saves its cell while the model lives
  ShownEditor(const ShownEditor&) = delete;
  ShownEditor& operator=(const ShownEditor&) = delete;

  void Show() {
    editor->show();
    editor->activateWindow();
    active = vktest::WaitForWindowActive(editor.get());
  }
  template <class W = QWidget>
  W* Control(int id) const {
    return editor->template findControl<W>(id);
  }
  QLineEdit* Edit(int id) const { return Control<QLineEdit>(id); }
};

// The recorder of a page's message boxes. A page lists it as its first
// base, so that it answers a box the editor shows while it is made and
// outlives the editor, which may still ask while it goes.
struct RecordedBoxes {
  vkui::ModalRecorder boxes;
};

// An editor shown on a model, active, its message boxes answered.
template <class Editor>
struct EditorPage : RecordedBoxes, ShownEditor<Editor> {
  explicit EditorPage(std::unique_ptr<CSCCommonCfg> model) : ShownEditor<Editor>(std::move(model)) {
    this->editor->InitData(this->cfg.get());
    this->Show();
  }
  // The status line's text, for pages that have one.
  QString Status() const { return this->editor->GetStatusLine()->text(); }
};

}  // namespace recordpage
