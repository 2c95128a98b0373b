#pragma once
// What the tests of values kept or refused as they are share: typing any
// character key by key, into an edit or a grid cell; the names whose
// characters the code page of the stored records holds or has no place for;
// an editor of any kind shown on a model and opened again on it.
#include <QByteArray>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QtTest>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "QtWait.h"
#include "RecordPageSupport.h"
#include "corvane/model/SCCommonCfg.h"
#include "vkdialog/DialogBase.h"
#include "vkdialog/ListCtrl.h"
#include "vkdialog/ModalRecorder.h"
#include "vkdialog/MyCug.h"

namespace heldtext {

// Types the text key by key, as a keyboard gives it (any character).
inline void TypeKeys(QWidget* widget, const QString& text) {
  for (const QChar c : text) {
    const int key = c.unicode() < 128 ? int(c.toUpper().unicode()) : int(Qt::Key_unknown);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(widget, &release);
  }
}

// Types into a grid cell (the first key starts the edit) and ends the edit
// with Enter; false when no edit started.
inline bool TypeIntoCell(MyCug* grid, int col, long row, const QString& text) {
  grid->GotoCell(col, row);
  grid->setFocus();
  TypeKeys(grid, text.left(1));
  QLineEdit* edit = grid->EditCtrl();
  if (!edit || !grid->IsEditing()) return false;
  TypeKeys(edit, text.mid(1));
  QTest::keyClick(edit, Qt::Key_Return);
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  return true;
}

// "RTÉ1": É is in the code page (0xC9 in WINDOWS-1252).
inline const QString kHeld = QStringLiteral(
    "RT\u00C9"
    "1");
inline const QByteArray kHeldBytes(
    "RT\xC9"
    "1");
// "E€1": the euro sign is 0x80.
inline const QString kEuro = QStringLiteral(
    "E\u20AC"
    "1");
inline const QByteArray kEuroBytes(
    "E\x80"
    "1");
// "RTΩÉ1" and "N中": neither Ω nor 中 has a place in WINDOWS-1252.
inline const QString kOmega = QStringLiteral(
    "RT\u03A9\u00C9"
    "1");
inline const QString kCjk = QStringLiteral("N\u4E2D");

inline QString UnheldMessage(const QString& character, const char* code) {
  return QStringLiteral(
             "The character \"%1\" (U+%2) cannot be stored: the configuration keeps its names in the code "
             "page WINDOWS-1252, which has no place for it.")
      .arg(character, QString::fromLatin1(code));
}

// A name as typed or pasted, and what it leaves.
struct NameText {
  const char* name;
  QString text;
  bool pasted;
  QByteArray bytes;  // as stored; empty when refused
  QString box;       // "" none
};

// Held and refused, typed and pasted.
inline const NameText kNameTexts[] = {
    {"E acute, typed", kHeld, false, kHeldBytes, ""},
    {"euro sign, pasted", kEuro, true, kEuroBytes, ""},
    {"omega, typed", kOmega, false, {}, UnheldMessage(QStringLiteral("\u03A9"), "03A9")},
    {"CJK, pasted", kCjk, true, {}, UnheldMessage(QStringLiteral("\u4E2D"), "4E2D")},
};

inline bool Contains(const std::vector<uint8_t>& bytes, const QByteArray& part) {
  const std::vector<uint8_t> wanted(part.begin(), part.end());
  return std::search(bytes.begin(), bytes.end(), wanted.begin(), wanted.end()) != bytes.end();
}

inline QStringList BoxTexts(const vkui::ModalRecorder& r) {
  QStringList out;
  for (const auto& b : r.Boxes()) out << b.text;
  return out;
}

// Opens an editor of a kind on a model; prepares it as a user would.
using Opener = std::function<std::unique_ptr<vkui::DialogBase>(CSCCommonCfg*)>;
using Prepare = std::function<void(vkui::DialogBase&)>;

// An editor of any kind shown on a model, its boxes recorded.
struct ShownEditor {
  vkui::ModalRecorder boxes;
  std::unique_ptr<CSCCommonCfg> cfg;
  std::unique_ptr<vkui::DialogBase> editor;
  bool active = false;
  ShownEditor(std::unique_ptr<CSCCommonCfg> model, const Opener& open, const Prepare& prepare) : cfg(std::move(model)) {
    editor = open(cfg.get());
    editor->resize(1300, 820);
    editor->show();
    editor->activateWindow();
    active = vktest::WaitForWindowActive(editor.get());
    if (prepare) prepare(*editor);
  }
  ~ShownEditor() { editor.reset(); }
  ShownEditor(const ShownEditor&) = delete;
  ShownEditor& operator=(const ShownEditor&) = delete;
};

// Opens the editor kind, bound with InitData or the given call.
template <class Editor>
Opener OpenWith(std::function<void(Editor&, CSCCommonCfg*)> init = nullptr) {
  return [init](CSCCommonCfg* cfg) -> std::unique_ptr<vkui::DialogBase> {
    auto e = std::make_unique<Editor>();
    if constexpr (std::is_invocable_v<decltype(&Editor::InitData), Editor&, CSCCommonCfg*>) e->InitData(cfg);
    if (init) init(*e, cfg);
    return e;
  };
}

// Clicks the row of a list with the name (the first row without one).
inline void SelectFirstListRow(vkui::DialogBase& d, int listId, const QString& name = QString()) {
  auto* list = d.findControl<vkui::ListCtrl>(listId);
  QVERIFY(list && list->GetItemCount() > 0);
  int row = 0;
  while (!name.isEmpty() && row < list->GetItemCount() && list->GetItemText(row, 0) != name) ++row;
  QVERIFY(row < list->GetItemCount());
  recordpage::ClickRow(list, row);
}

}  // namespace heldtext
