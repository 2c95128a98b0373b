// The property grid: categories that open and close, text items edited in
// place, boolean items, read-only values on 0xE6E6E6, button items that
// follow their rows, the notifications, and the two sort orders.
#include <QDir>
#include <QLineEdit>
#include <QtTest>

#include "vkdialog/DialogBase.h"
#include "vkdialog/PropertyGrid.h"
#include "QtTestMain.h"
#include "QtWait.h"
#include "VkDialogPictures.h"

using vktest::SavePng;

using vkprop::kEditableBack;
using vkprop::kReadOnlyBack;
using vkprop::kSortAlphabetical;
using vkprop::kSortCategorized;
using vkprop::PGN_BUTTON_CLICKED;
using vkprop::PGN_ITEMEXPAND_CHANGED;
using vkprop::PGN_ITEMVALUE_CHANGED;
using vkprop::PropertyGrid;
using vkprop::PropertyGridItem;
using vkprop::PropertyGridItemBool;
using vkprop::PropertyGridItemButton;
using vkprop::PropertyGridNotifyReceiver;

namespace {
// Caption and value are copied when the note is taken, so a test can still compare them after a
// refill has destroyed the item. After such a refill the item pointer no longer points to a live
// item.
struct Note {
  int code;
  PropertyGridItem* item;
  QString caption;
  QString value;
};

// Nothing registers the host with the grid here: being the grid's parent widget is the only link
// between the two. The grid in turn belongs to the host through Qt's parent ownership.
class PropertyGridHost : public QWidget, public PropertyGridNotifyReceiver {
 public:
  PropertyGridHost() {
    grid = new PropertyGrid(this);
    grid->setGeometry(0, 0, 360, 320);
    resize(360, 320);
  }
  // The note is stored before the action runs, and the item is not touched afterwards, because the
  // action may refill the grid and so destroy the item that is being told about.
  platform::LRESULT OnPropertyGridNotify(int code, PropertyGridItem* item) override {
    got.push_back({code, item, item ? item->GetCaption() : QString(), item ? item->GetValue() : QString()});
    if (action) action(code, item);
    return 0;
  }
  // A device's properties as the device view pane would put them.
  void Fill() {
    // Fill can run a second time, even from inside a notification. ResetContent drops the old
    // items, so each item pointer kept by the host is assigned anew before Fill returns.
    grid->BeginUpdate();
    grid->ResetContent();
    auto* frame = grid->AddCategory(QStringLiteral("Frame properties"));
    // AddChildItem takes ownership and hands back a plain pointer of the item's own type; the host
    // only observes the items.
    name = frame->AddChildItem(std::make_unique<PropertyGridItem>(QStringLiteral("Name"), QStringLiteral("Frame 1")));
    type = frame->AddChildItem(std::make_unique<PropertyGridItem>(QStringLiteral("Type"), QStringLiteral("Frame")));
    type->SetReadOnly(true);
    autoRestore = frame->AddChildItem(std::make_unique<PropertyGridItemBool>(QStringLiteral("Auto Restore"), true));
    autoRestore->SetTrueFalseText(QStringLiteral("On"), QStringLiteral("Off"));
    frame->Expand();
    auto* ip = grid->AddCategory(QStringLiteral("IP Address"));
    address = ip->AddChildItem(
        std::make_unique<PropertyGridItem>(QStringLiteral("Active IP Address"), QStringLiteral("10.0.0.5")));
    address->SetTextColor(RGB(0, 0, 160));
    // The false keeps the button inside the value column; the item in
    // WholeRowButtonIsIndentedByLevel passes true there and spans the row instead.
    apply = ip->AddChildItem(std::make_unique<PropertyGridItemButton>(QStringLiteral("Apply"), false, true));
    ip->Expand();
    grid->EndUpdate();
  }

  PropertyGrid* grid;
  PropertyGridItem* name = nullptr;
  PropertyGridItem* type = nullptr;
  PropertyGridItemBool* autoRestore = nullptr;
  PropertyGridItem* address = nullptr;
  PropertyGridItemButton* apply = nullptr;
  std::vector<Note> got;
  std::function<void(int, PropertyGridItem*)> action;
};

// What a user's double click sends: press, release, double click, release.
void DoubleClick(QWidget* w, QPoint pos) {
  // The position is in the coordinates of the widget passed in, which for the grid has to be its
  // viewport, since the item rectangles are measured there.
  QTest::mousePress(w, Qt::LeftButton, {}, pos);
  QTest::mouseRelease(w, Qt::LeftButton, {}, pos);
  QTest::mouseDClick(w, Qt::LeftButton, {}, pos);
  QTest::mouseRelease(w, Qt::LeftButton, {}, pos);
}

// Runs what the view and the grid queued (the editor's commit queues the
// grid's own hand-over), then frees what was deleted later.
void Flush() {
  // One pass may run a call that queues another, hence several. Deferred deletions need the
  // explicit call below, because processEvents alone does not carry them out here; without it
  // findChild could still return a closed editor or button.
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// grab renders the widget at once from its present state, so a colour changed on the line before
// is already in the image and no event processing is needed first.
QColor PixelAt(QWidget* w, QPoint p) { return QColor(w->grab().toImage().pixel(p)); }
}  // namespace

class TestPropertyGrid : public QObject {
  Q_OBJECT

  static void Show(PropertyGridHost& host) {
    host.show();
    QVERIFY(vktest::WaitForWindowExposed(&host));
    Flush();
  }

  // Edits as a user would: a double click on the value opens a line edit under the viewport, the
  // text is typed and Return commits it. The closing Flush delivers the notification and frees the
  // editor, so the next call finds its own editor and not this one.
  static void EditValue(PropertyGridHost& host, PropertyGridItem* item, const QString& text) {
    const QRect value = host.grid->GetValueRect(item);
    DoubleClick(host.grid->viewport(), value.center());
    auto* editor = host.grid->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    // Selecting and deleting comes first because an empty text sends no key clicks at all; typing
    // over the selection would then leave the old value in place.
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    Flush();
  }

 private slots:
  void ValuesAndColours() {
    PropertyGridHost host;
    host.Fill();
    Show(host);
    QCOMPARE(host.grid->FindItem(QStringLiteral("Type")), host.type);
    QVERIFY(host.grid->FindItem(QStringLiteral("Gateway")) == nullptr);
    QCOMPARE(host.type->GetBackColor(), kReadOnlyBack);
    QCOMPARE(host.name->GetBackColor(), kEditableBack);
    QCOMPARE(host.name->GetTextColor(), COLORREF(0));
    QCOMPARE(host.autoRestore->GetValue(), QStringLiteral("On"));
    // Categories are level 0, so an item directly below one has indent 1 and a child of that item
    // has indent 2.
    QCOMPARE(host.name->GetIndent(), 1);

    // Samples three pixels inside the right edge at half height, where these short values do not
    // reach, so the pixel shows the cell's background and not its text.
    auto cellBack = [&](PropertyGridItem* item) {
      const QRect v = host.grid->GetValueRect(item);
      return PixelAt(host.grid->viewport(), QPoint(v.right() - 3, v.center().y()));
    };
    QCOMPARE(cellBack(host.type), QColor(0xE6, 0xE6, 0xE6));
    QCOMPARE(cellBack(host.name), QColor(255, 255, 255));
    host.type->SetReadOnly(false);
    QCOMPARE(cellBack(host.type), QColor(255, 255, 255));
    host.type->SetReadOnly(true);
    // A colour set on the item replaces the white that an editable value gets by default.
    host.name->SetBackColor(RGB(255, 255, 192));
    QCOMPARE(cellBack(host.name), QColor(255, 255, 192));
    SavePng(host, "property_grid");
  }

  void EditingATextValueTellsTheReceiver() {
    PropertyGridHost host;
    host.Fill();
    Show(host);
    EditValue(host, host.name, QStringLiteral("Studio A"));
    QCOMPARE(host.name->GetValue(), QStringLiteral("Studio A"));
    // Exactly one note: neither filling the grid nor opening the editor tells the receiver
    // anything, only the commit of a changed value does.
    QCOMPARE(host.got.size(), size_t(1));
    QCOMPARE(host.got[0].code, int(PGN_ITEMVALUE_CHANGED));
    QCOMPARE(host.got[0].item, host.name);
    QCOMPARE(host.got[0].value, QStringLiteral("Studio A"));
    // The same value again: nothing to tell.
    EditValue(host, host.name, QStringLiteral("Studio A"));
    QCOMPARE(host.got.size(), size_t(1));
  }

  // Tries a double click on a read-only value and one to the left of the row's centre, over the
  // caption of an item that is editable. Neither may open an editor or send a note.
  void ReadOnlyValuesOpenNoEditor() {
    PropertyGridHost host;
    host.Fill();
    Show(host);
    DoubleClick(host.grid->viewport(), host.grid->GetValueRect(host.type).center());
    QVERIFY(host.grid->viewport()->findChild<QLineEdit*>() == nullptr);
    // Nor does the caption column.
    DoubleClick(host.grid->viewport(), host.grid->visualItemRect(host.name).center() - QPoint(80, 0));
    QVERIFY(host.grid->viewport()->findChild<QLineEdit*>() == nullptr);
    QVERIFY(host.got.empty());
  }

  void BooleanItemsToggle() {
    PropertyGridHost host;
    host.Fill();
    Show(host);
    QStyleOptionViewItem opt;
    opt.initFrom(host.grid);
    // Taken once and used for both double clicks, which holds because no row above opens or closes
    // in between.
    const QRect value = host.grid->GetValueRect(host.autoRestore);
    // Double click anywhere on the value flips it.
    DoubleClick(host.grid->viewport(), value.center());
    Flush();
    QVERIFY(!host.autoRestore->GetBool());
    QCOMPARE(host.autoRestore->GetValue(), QStringLiteral("Off"));
    // The text shown in the tree's second column has to follow the value, not just the getter.
    QCOMPARE(host.autoRestore->text(1), QStringLiteral("Off"));
    QVERIFY(!host.got.empty());
    QCOMPARE(host.got.back().code, int(PGN_ITEMVALUE_CHANGED));
    QCOMPARE(host.got.back().item, host.autoRestore);
    // Programmatic values tell nobody.
    host.got.clear();
    // The text is matched against the pair given to SetTrueFalseText in Fill, so "On" turns the
    // boolean back to true.
    host.autoRestore->SetValue(QStringLiteral("On"));
    QVERIFY(host.autoRestore->GetBool());
    QVERIFY(host.got.empty());
    // A read-only boolean keeps its value.
    host.autoRestore->SetReadOnly(true);
    DoubleClick(host.grid->viewport(), value.center());
    Flush();
    QVERIFY(host.autoRestore->GetBool());
    QVERIFY(host.got.empty());
  }

  void ButtonSitsAtTheRightOfTheValueAndTells() {
    PropertyGridHost host;
    host.Fill();
    Show(host);
    QPushButton* button = host.apply->GetButton();
    QVERIFY(button);
    QCOMPARE(vkui::CtrlId(button), 1035);
    QCOMPARE(button->text(), QStringLiteral("Apply"));
    const QRect value = host.grid->GetValueRect(host.apply);
    QCOMPARE(button->geometry().width(), 50);
    // The button ends two pixels short of the value's right end. With a value starting at 180 and
    // 180 wide, the 50 pixel button starts at 180 + 180 - 2 - 50 = 308.
    QCOMPARE(button->geometry().left() + 50, value.left() + value.width() - 2);
    QCOMPARE(button->geometry().top(), value.top());
    QVERIFY(!host.apply->IsValueChanged());
    // Changing the check state from code marks the value as changed but tells nobody: the click
    // below is the only note counted.
    host.apply->SetCheck(false);
    QVERIFY(host.apply->IsValueChanged());
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(host.got.size(), size_t(1));
    QCOMPARE(host.got[0].code, int(PGN_BUTTON_CLICKED));
    QCOMPARE(host.got[0].item, host.apply);
    // Follows its row when rows above close.
    const int before = button->geometry().top();
    // No Flush follows, so the button has to be moved during Collapse itself and not on a later
    // turn of the event loop.
    host.grid->FindItem(QStringLiteral("Frame properties"))->Collapse();
    QVERIFY(host.apply->GetButton()->geometry().top() < before);
  }

  void WholeRowButtonIsIndentedByLevel() {
    PropertyGridHost host;
    host.Fill();
    auto* deep =
        host.address->AddChildItem(std::make_unique<PropertyGridItemButton>(QStringLiteral("Reset"), true, true));
    // A button is made only while its item is shown, so the parent item must be open before the
    // grid appears, or GetButton would return null below.
    host.address->Expand();
    Show(host);
    QCOMPARE(deep->GetIndent(), 2);
    QVERIFY(deep->GetButton());
    const QRect row = host.grid->GetItemRect(deep);
    // At indent 2 the button starts 28 pixels into the row, and it leaves one pixel of the row's
    // height free.
    QCOMPARE(deep->GetButton()->geometry().left(), row.left() + 28);
    QCOMPARE(deep->GetButton()->geometry().height(), row.height() - 1);
  }

  void ButtonExistsOnlyWhileItsItemIsShown() {
    PropertyGridHost host;
    host.Fill();
    Show(host);
    auto* ip = host.grid->FindItem(QStringLiteral("IP Address"));
    ip->Collapse();
    // GetButton is already expected to be null after closing, but the widget may be waiting for
    // its deferred deletion; Flush completes that before the viewport's children are searched.
    Flush();
    QVERIFY(host.apply->GetButton() == nullptr);
    QVERIFY(host.grid->viewport()->findChildren<QPushButton*>().isEmpty());
    // Enabling it shows the item first, which makes the button.
    host.apply->EnableButton(true);
    QVERIFY(host.apply->GetButton());
    QVERIFY(host.apply->GetButton()->isEnabled());
    ip->Expand();
    QVERIFY(host.apply->GetButton());
  }

  // The category is closed before the grid is shown, so the button is first made by Expand and
  // must take its disabled state from the read-only flag then. EnableButton overrides this on the
  // live button, and SetVisible applies the read-only state again.
  void ReadOnlyButtonIsDisabledWhenShown() {
    PropertyGridHost host;
    host.Fill();
    host.apply->SetReadOnly(true);
    auto* ip = host.grid->FindItem(QStringLiteral("IP Address"));
    ip->Collapse();
    Show(host);
    ip->Expand();
    QVERIFY(host.apply->GetButton());
    QVERIFY(!host.apply->GetButton()->isEnabled());
    host.apply->EnableButton(true);
    QVERIFY(host.apply->GetButton()->isEnabled());
    host.apply->SetVisible(true);
    QVERIFY(!host.apply->GetButton()->isEnabled());
  }

  void OpeningAndClosingIsTold() {
    PropertyGridHost host;
    host.Fill();
    Show(host);
    // Only the double click is to be counted, so anything told while filling and showing is
    // dropped.
    host.got.clear();
    auto* frame = host.grid->FindItem(QStringLiteral("Frame properties"));
    DoubleClick(host.grid->viewport(), host.grid->visualItemRect(frame).center());
    Flush();
    QVERIFY(!frame->IsExpanded());
    QVERIFY(!host.name->IsVisible());
    QCOMPARE(host.got.size(), size_t(1));
    QCOMPARE(host.got[0].code, int(PGN_ITEMEXPAND_CHANGED));
    QCOMPARE(host.got[0].item, frame);
  }

  // Here the receiver destroys the very item whose edit, toggle or click is still being handled,
  // so the grid must not use that item once the receiver has returned.
  void ReceiverMayRefillTheGrid() {
    PropertyGridHost host;
    host.Fill();
    Show(host);
    // As the device view pane does on "Empty value.": refill from the device.
    host.action = [&](int code, PropertyGridItem*) {
      if (code == PGN_ITEMVALUE_CHANGED) host.Fill();
    };
    EditValue(host, host.name, QString());
    QCOMPARE(host.got.size(), size_t(1));
    // host.name now points to the item made by the refill, which starts again at "Frame 1" instead
    // of the empty text just typed. The refill itself adds no note.
    QCOMPARE(host.name->GetValue(), QStringLiteral("Frame 1"));
    DoubleClick(host.grid->viewport(), host.grid->GetValueRect(host.autoRestore).center());
    Flush();
    QCOMPARE(host.got.size(), size_t(2));
    // The double click turned the old item off, then the refill replaced it with a new one that
    // starts as true.
    QVERIFY(host.autoRestore->GetBool());
    // And on a button click.
    host.action = [&](int code, PropertyGridItem*) {
      if (code == PGN_BUTTON_CLICKED) host.grid->ResetContent();
    };
    QTest::mouseClick(host.apply->GetButton(), Qt::LeftButton);
    Flush();
    QCOMPARE(host.grid->topLevelItemCount(), 0);
  }

  void AlphabeticalOrderAndBack() {
    PropertyGridHost host;
    host.Fill();
    Show(host);
    auto* ip = host.grid->FindItem(QStringLiteral("IP Address"));
    host.grid->SetPropertySort(kSortAlphabetical);
    QCOMPARE(host.grid->GetPropertySort(), int(kSortAlphabetical));
    QStringList shown;
    // The categories stay in the tree as hidden top-level items while their children are listed
    // beside them, so hidden ones are skipped. The button's empty caption sorts before the rest.
    for (int i = 0; i < host.grid->topLevelItemCount(); ++i)
      if (!host.grid->topLevelItem(i)->isHidden()) shown << host.grid->topLevelItem(i)->text(0);
    QCOMPARE(shown,
             QStringList({"", "Active IP Address", "Auto Restore", "Name", "Type"}));  // the button has no caption
    QVERIFY(host.apply->GetButton());
    // Sorting moves the existing items instead of making new ones, so pointers held by the owner
    // stay valid.
    QCOMPARE(host.grid->FindItem(QStringLiteral("Name")), host.name);
    SavePng(host, "property_grid_alphabetical");
    // Closing a category while it is hidden must not keep it from getting its children back when
    // the order returns to categorized.
    ip->Collapse();
    host.grid->SetPropertySort(kSortCategorized);
    QCOMPARE(host.name->parent(), host.grid->FindItem(QStringLiteral("Frame properties")));
    QCOMPARE(ip->childCount(), 2);
    QVERIFY(!ip->isHidden());
    // An unknown sort value is ignored and the current order stays.
    host.grid->SetPropertySort(7);
    QCOMPARE(host.grid->GetPropertySort(), int(kSortCategorized));
  }
};

VK_QTEST_MAIN(TestPropertyGrid)
#include "test_propertygrid.moc"
