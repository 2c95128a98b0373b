// The panel display in an editor-like dialog that answers every key press
// with SelectKey, as the key-list editors do; driven with mouse clicks. The
// pictures' pixels show what is lit; each model is also saved as a PNG.
#include "corvane/model/SCCommonCfg.h"

#include <QImage>
#include <QtTest>
#include <utility>
#include <vector>

#include "QtTestMain.h"
#include "QtWait.h"
#include "TestPictures.h"
#include "vkshared/PanelModelNames.h"
#include "corvane/panelconfig/PanelDisplay.h"
#include "corvane/panelconfig/PanelModelTable.h"
#include "vkdialog/DialogEx.h"
#include "vkdialog/VkRegisteredMessages.h"

using VkControl::CPanelDisplay;
using VkControl::PanelTypeText;

namespace panel_display_test {

const QRgb kYellow = qRgb(234, 234, 20);
const QRgb kLightGrey = qRgb(234, 234, 234);
const QRgb kGreyGreen = qRgb(142, 147, 142);
const QRgb kGreen = qRgb(20, 150, 20);
const QRgb kNetworkFace = qRgb(205, 208, 212);

// The data-key list editor's dialog, reduced to the display and the answer
// to its key presses.
class PanelHost : public VkControl::CDialogEx {
 public:
  PanelHost() : VkControl::CDialogEx(820) {
    display = new CPanelDisplay();
    display->PlaceOn(*this);
    resize(display->geometry().right() + 12, display->geometry().bottom() + 12);
  }
  ~PanelHost() override { DetachHandle(); }

  CPanelDisplay* display;
  std::vector<std::pair<platform::WPARAM, platform::LPARAM>> presses;
  std::vector<int> answers;

 protected:
  platform::LRESULT OnMessage(platform::Message& m) override {
    if (m.msg != UWM_PANEL_BUTTON_PRESS) return 0;
    presses.emplace_back(m.wParam, m.lParam);
    answers.push_back(display->SelectKey(static_cast<int>(m.lParam)));
    return 0;
  }
};

const KeyRect& SlotRect(const CPanelDisplay& d, int slot) { return d.Model()->keyRects[static_cast<size_t>(slot)]; }

// The window point at the middle of a model rectangle.
QPoint Middle(const CPanelDisplay& d, const KeyRect& r) {
  const float s = d.Scale();
  return {static_cast<int>((r.x + r.width / 2.0F) * s), static_cast<int>((r.y + r.height / 2.0F) * s)};
}

// The face of a key: inside its edge, left of and above where its number goes.
QRgb Face(const CPanelDisplay& d, const KeyRect& r, int inset = 1) {
  return (d.Picture().pixel(r.x + inset, r.y + inset) & RGB_MASK) | 0xFF000000;
}

void ClickAt(CPanelDisplay* d, const QPoint& p) { QTest::mouseClick(d, Qt::LeftButton, Qt::NoModifier, p); }
void ClickSlot(CPanelDisplay* d, int slot) { ClickAt(d, Middle(*d, SlotRect(*d, slot))); }
void ClickButton(CPanelDisplay* d, int b) { ClickAt(d, Middle(*d, d->Model()->pageButtons[static_cast<size_t>(b)])); }

bool HasColour(const QImage& image, const QRect& area, QRgb colour) {
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if ((image.pixel(x, y) & RGB_MASK) == (colour & RGB_MASK)) return true;
  return false;
}

QRect AreaOf(const KeyRect& r) { return QRect(r.x, r.y, r.width, r.height); }

}  // namespace panel_display_test

using namespace panel_display_test;

class TestPanelDisplay : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<PanelHost> host;

  CPanelDisplay* Show(const QString& model) {
    host = std::make_unique<PanelHost>();
    host->show();
    vktest::WaitForWindowExposed(host.get());
    if (host->display->SetPanelModel(model) != 1) qFatal("model not shown");
    return host->display;
  }

 private slots:
  void cleanup() { host.reset(); }

  void theDisplayTakesItsPlaceOnEachEditor() {
    const struct {
      unsigned dialog;
      int id;
      const char* caption;
      QRect dlu;
    } cases[] = {{817, 1155, "Salvo Key List Panel Control", QRect(168, 6, 276, 72)},
                 {818, 1140, "Panel Control", QRect(7, 7, 396, 65)},
                 {820, 1209, "Data Key List Panel Control", QRect(186, 6, 368, 65)}};
    for (const auto& c : cases) {
      vkui::DialogBase dlg(c.dialog);
      auto* display = new CPanelDisplay();
      QVERIFY(display->PlaceOn(dlg));
      QCOMPARE(dlg.findControl(c.id), display);
      QCOMPARE(display->windowTitle(), QString::fromLatin1(c.caption));
      QCOMPARE(display->property("windowClass").toString(), QStringLiteral("PanelDisplayCtrl"));
      QCOMPARE(display->geometry(), dlg.MapDialogRect(c.dlu));
    }
    vkui::DialogBase other(826);
    CPanelDisplay loose;
    QVERIFY(!loose.PlaceOn(other));
  }

  void keyClicksReachTheEditorWhichSelectsTheKey() {
    CPanelDisplay* d = Show(QString::fromStdString(PanelTypeText(4)));  // 48 keys, no pages
    QCOMPARE(d->Scale(), 1.0F);
    ClickSlot(d, 5);
    QCOMPARE(host->presses.size(), size_t(1));
    QCOMPARE(host->presses[0].first, platform::WPARAM(0));
    QCOMPARE(host->presses[0].second, platform::LPARAM(5));
    QCOMPARE(host->answers[0], 1);
    QCOMPARE(d->SelectedKey(), 5);
    QCOMPARE(Face(*d, SlotRect(*d, 5)), kYellow);
    QCOMPARE(Face(*d, SlotRect(*d, 4)), kLightGrey);
    // The next key: the first goes back to grey.
    ClickSlot(d, 30);
    QCOMPARE(host->presses.back().second, platform::LPARAM(30));
    QCOMPARE(Face(*d, SlotRect(*d, 30)), kYellow);
    QCOMPARE(Face(*d, SlotRect(*d, 5)), kLightGrey);
    // Between two keys, and outside every key: nothing.
    const KeyRect k0 = SlotRect(*d, 0);
    for (QPoint p : {QPoint(2, 2), QPoint(k0.x + k0.width + 2, k0.y + 3), QPoint(d->width() - 2, 3)}) {
      const QImage before = d->Picture();
      ClickAt(d, p);
      QCOMPARE(host->presses.size(), size_t(2));
      QCOMPARE(d->SelectedKey(), 30);
      QCOMPARE(d->Picture(), before);
    }
    vktest::SaveShot(host.get(), QStringLiteral("panel_display_host"));
  }

  void aRangedSlotOffThePageSelectsNothingAndDrawsNothing() {
    host = std::make_unique<PanelHost>();
    // A ranged model whose range 0 leaves three of its fixed slots out.
    PanelModel odd = *host->display->Models().Find(PanelTypeText(14));
    odd.name = "Ranged with loose slots";
    odd.pageRanges[0] = {32, 34, 128, 130};
    QCOMPARE(host->display->Models().Add(&odd), 1);
    host->show();
    QVERIFY(vktest::WaitForWindowExposed(host.get()));
    CPanelDisplay* d = host->display;
    QCOMPARE(d->SetPanelModel(QString::fromStdString(odd.name)), 1);
    ClickSlot(d, 33);
    QCOMPARE(host->presses.back().second, platform::LPARAM(129));
    QCOMPARE(Face(*d, SlotRect(*d, 33)), kYellow);
    const QImage before = d->Picture();
    ClickSlot(d, 36);
    QCOMPARE(host->presses.size(), size_t(1));  // nothing sent
    QCOMPARE(d->SelectedKey(), -1);
    QCOMPARE(d->Picture(), before);  // nothing redrawn: the old highlight stays
    QCOMPARE(Face(*d, SlotRect(*d, 33)), kYellow);
  }

  void clicksAsATable() {
    enum Target { kSlot, kButton, kPoint };
    struct Case {
      const char* what;
      QString model;
      int preselect;  // SelectKey before the click; -1: none
      Target target;
      int index;  // slot or page button
      QPoint point;
      int message;  // the key sent, -1: nothing sent
      int selected;
      int page;
    };
    const QString cp0802 = QString::fromStdString(PanelTypeText(4));
    const QString cp3216 = QString::fromStdString(PanelTypeText(14));
    const QString cp1604 = QString::fromStdString(PanelTypeText(7));
    const Case cases[] = {
        {"a key", cp0802, -1, kSlot, 5, {}, 5, 5, 0},
        {"outside every key", cp0802, 7, kPoint, 0, QPoint(2, 2), -1, 7, 0},
        {"a ranged slot off the page", QStringLiteral("Loose"), 129, kSlot, 36, {}, -1, -1, 1},
        {"another page drops the key", cp3216, 5, kButton, 2, {}, -1, -1, 3},
        {"another page keeps a fixed key", cp3216, 130, kButton, 1, {}, -1, 130, 2},
        {"the page in view keeps the key", cp3216, 5, kButton, 0, {}, -1, 5, 1},
        {"stepped back on page 0", cp1604, 3, kButton, 0, {}, -1, 3, 0},
        {"stepped forward drops the key", cp1604, 3, kButton, 1, {}, -1, -1, 1},
        {"stepped slot past the last key", cp1604, 187, kSlot, 20, {}, 196, -1, 4},
        {"a scaled picture", QStringLiteral("Drelm3232"), -1, kPoint, 0, QPoint(150, 13), 9, 9, 1},
        {"an unscaled 506-pixel picture", QStringLiteral("Tapfield 72"), -1, kSlot, 20, {}, 20, 20, 0},
    };
    for (const Case& c : cases) {
      host = std::make_unique<PanelHost>();
      CPanelDisplay* d = host->display;
      // A ranged model whose range 0 leaves three of its fixed slots out.
      PanelModel loose = *d->Models().Find(PanelTypeText(14));
      loose.name = "Loose";
      loose.pageRanges[0] = {32, 34, 128, 130};
      d->Models().Add(&loose);
      host->show();
      QVERIFY(vktest::WaitForWindowExposed(host.get()));
      QCOMPARE(d->SetPanelModel(c.model), 1);
      if (c.preselect >= 0) QCOMPARE(d->SelectKey(c.preselect), 1);
      const QImage before = d->Picture();
      if (c.target == kSlot)
        ClickSlot(d, c.index);
      else if (c.target == kButton)
        ClickButton(d, c.index);
      else
        ClickAt(d, c.point);
      QVERIFY2(host->presses.size() == (c.message >= 0 ? 1U : 0U), c.what);
      if (c.message >= 0)
        QVERIFY2(host->presses[0] == std::make_pair(platform::WPARAM(0), platform::LPARAM(c.message)), c.what);
      QVERIFY2(d->SelectedKey() == c.selected, c.what);
      QVERIFY2(d->CurrentPage() == c.page, c.what);
      if (c.target != kButton && c.message < 0) QVERIFY2(d->Picture() == before, c.what);  // nothing redrawn
      if (c.selected >= 0) {
        const int slot = VkControl::KeyToSlot(*d->Model(), d->CurrentPage(), c.selected);
        const int inset = c.model.startsWith(QStringLiteral("Drelm")) ? 4 : 1;
        QVERIFY2(Face(*d, SlotRect(*d, slot), inset) == kYellow, c.what);
      }
    }
  }

  void rangedPageButtonsSwitchPagesAndKeepOrDropTheKey() {
    CPanelDisplay* d = Show(QString::fromStdString(PanelTypeText(14)));  // 4 pages of 32, 6 fixed keys
    const auto& buttons = d->Model()->pageButtons;
    QCOMPARE(d->CurrentPage(), 1);
    QVERIFY(HasColour(d->Picture(), AreaOf(buttons[0]), kGreen));
    QVERIFY(!HasColour(d->Picture(), AreaOf(buttons[2]), kGreen));
    // A key of page 1, then page 3: the key is not on it and is dropped.
    ClickSlot(d, 5);
    QCOMPARE(d->SelectedKey(), 5);
    ClickButton(d, 2);
    QCOMPARE(host->presses.size(), size_t(1));  // page buttons send nothing
    QCOMPARE(d->CurrentPage(), 3);
    QCOMPARE(d->SelectedKey(), -1);
    QCOMPARE(d->RedrawMode(), 0);  // relabelled by the paint
    QVERIFY(HasColour(d->Picture(), AreaOf(buttons[2]), kGreen));
    QVERIFY(!HasColour(d->Picture(), AreaOf(buttons[0]), kGreen));
    QCOMPARE(Face(*d, SlotRect(*d, 5)), kLightGrey);
    // Slot 0 now shows key 64.
    ClickSlot(d, 0);
    QCOMPARE(host->presses.back().second, platform::LPARAM(64));
    // A fixed key stays selected through a page change.
    ClickSlot(d, 34);
    QCOMPARE(host->presses.back().second, platform::LPARAM(130));
    ClickButton(d, 1);
    QCOMPARE(d->CurrentPage(), 2);
    QCOMPARE(d->SelectedKey(), 130);
    QCOMPARE(Face(*d, SlotRect(*d, 34)), kYellow);
    QCOMPARE(Face(*d, SlotRect(*d, 0)), kLightGrey);
    // The page already in view: page and key stay.
    ClickButton(d, 1);
    QCOMPARE(d->CurrentPage(), 2);
    QCOMPARE(d->SelectedKey(), 130);
    QVERIFY(HasColour(d->Picture(), AreaOf(buttons[1]), kGreen));
    // Selecting a key of another page switches to it and lights its button.
    QCOMPARE(d->SelectKey(100), 1);
    QCOMPARE(d->CurrentPage(), 4);
    QVERIFY(HasColour(d->Picture(), AreaOf(buttons[3]), kGreen));
    QVERIFY(!HasColour(d->Picture(), AreaOf(buttons[1]), kGreen));
    QCOMPARE(Face(*d, SlotRect(*d, 4)), kYellow);  // key 100 = page 4, slot 4
    QCOMPARE(Face(*d, SlotRect(*d, 34)), kLightGrey);
    // A key of range 0 never changes the page.
    QCOMPARE(d->SelectKey(128), 1);
    QCOMPARE(d->CurrentPage(), 4);
    vktest::SaveShot(d, QStringLiteral("panel_display_ranged_page4"));
  }

  void steppedPagesStepAndNumberThemselves() {
    CPanelDisplay* d = Show(QString::fromStdString(PanelTypeText(7)));  // 44 slots, 188 keys, 5 pages
    const QRect box(81, 21, 122, 35);
    QCOMPARE(d->CurrentPage(), 0);
    QVERIFY(HasColour(d->Picture(), box, qRgb(0, 255, 0)));  // "P1"
    ClickSlot(d, 3);
    QCOMPARE(host->presses.back().second, platform::LPARAM(3));
    // Back on page 0: the page stays, still relabelled.
    ClickButton(d, 0);
    QCOMPARE(d->CurrentPage(), 0);
    QCOMPARE(d->RedrawMode(), 0);
    QCOMPARE(d->SelectedKey(), 3);
    // Forward: key 3 is not on page 1 and is dropped; slot 3 now shows key 47.
    ClickButton(d, 1);
    QCOMPARE(d->CurrentPage(), 1);
    QCOMPARE(d->SelectedKey(), -1);
    QCOMPARE(Face(*d, SlotRect(*d, 3)), kLightGrey);
    ClickSlot(d, 3);
    QCOMPARE(host->presses.back().second, platform::LPARAM(47));
    // Stepped buttons are never recoloured.
    QVERIFY(!HasColour(d->Picture(), AreaOf(d->Model()->pageButtons[1]), kGreen));
    for (int i = 0; i < 5; ++i) ClickButton(d, 1);
    QCOMPARE(d->CurrentPage(), 4);  // the last page holds
    // A slot past the last key still gives its index; the editor refuses it.
    ClickSlot(d, 20);
    QCOMPARE(host->presses.back().second, platform::LPARAM(4 * 44 + 20));
    QCOMPARE(host->answers.back(), 0);
    QCOMPARE(d->SelectedKey(), -1);
    ClickSlot(d, 11);
    QCOMPARE(host->presses.back().second, platform::LPARAM(187));
    QCOMPARE(Face(*d, SlotRect(*d, 11)), kYellow);
    vktest::SaveShot(d, QStringLiteral("panel_display_stepped_page5"));
  }

  // The fixed keys of the models sharing row 10's rectangles: a click on the
  // first or last column of each key selects that key and no neighbour
  // (labels are one higher than the key index: key 130 is labelled 131).
  void aClickOnAFixedKeysEdgeSelectsThatKey() {
    const struct {
      int x;
      int y;
      int key;
    } points[] = {
        {404, 8, 128},  {420, 8, 128},  {421, 8, 129},  {436, 8, 129},  {437, 8, 130},  {453, 8, 130},  {437, 24, 130},
        {404, 25, 131}, {420, 41, 131}, {421, 25, 132}, {436, 25, 132}, {437, 25, 133}, {453, 41, 133},
    };
    for (int code : {14, 24, 23, 15}) {
      CPanelDisplay* d = Show(QString::fromStdString(PanelTypeText(code)));
      QCOMPARE(d->Scale(), 1.0F);
      for (const auto& p : points) {
        const QString what = QStringLiteral("code %1 at %2,%3").arg(code).arg(p.x).arg(p.y);
        const size_t before = host->presses.size();
        ClickAt(d, QPoint(p.x, p.y));
        QVERIFY2(host->presses.size() == before + 1, qPrintable(what));
        QVERIFY2(host->presses.back().second == platform::LPARAM(p.key), qPrintable(what));
        QVERIFY2(d->SelectedKey() == p.key, qPrintable(what));
      }
      // Past the last column of the block: nothing.
      const size_t before = host->presses.size();
      ClickAt(d, QPoint(454, 8));
      QCOMPARE(host->presses.size(), before);
    }
  }

  void aWidePictureIsShownScaledAndClicksMapThroughTheScale() {
    CPanelDisplay* d = Show(QStringLiteral("Drelm3232"));  // 1280 x 117
    QCOMPARE(d->Picture().width(), 1280);
    QCOMPARE(d->Scale(), 504.0F / 1280.0F);
    const QImage shot = d->grab().toImage();
    QVERIFY(shot.pixel(500, 20) != qRgb(255, 255, 255));
    QCOMPARE(shot.pixel(506, 20) & RGB_MASK, qRgb(255, 255, 255) & RGB_MASK);  // white beyond 504
    // Slot 9 at (365, 16), 34 x 34: shown at 143..156 x 6..18.
    ClickAt(d, QPoint(150, 13));
    QCOMPARE(host->presses.back().second, platform::LPARAM(9));
    QCOMPARE(Face(*d, SlotRect(*d, 9), 4), kYellow);
    QCOMPARE(Face(*d, SlotRect(*d, 8), 4), kNetworkFace);
    // The truncated edges: 143 is inside slot 9, 157 is past it (and before slot 10 at 161).
    ClickAt(d, QPoint(143, 10));
    QCOMPARE(host->presses.size(), size_t(2));
    ClickAt(d, QPoint(157, 10));
    QCOMPARE(host->presses.size(), size_t(2));
    // Page 2 through its button: slot 8 shows key 40.
    ClickButton(d, 1);
    QCOMPARE(d->CurrentPage(), 2);
    ClickSlot(d, 8);
    QCOMPARE(host->presses.back().second, platform::LPARAM(40));
  }

  void aPictureWithinFourPixelsIsShownUnscaled() {
    CPanelDisplay* d = Show(QStringLiteral("Tapfield 72"));  // 506 x 96
    QCOMPARE(d->Picture().width(), 506);
    QCOMPARE(d->Scale(), 1.0F);
    ClickAt(d, QPoint(72 + 7, 32 + 6));  // column 2, row 1
    QCOMPARE(host->presses.back().second, platform::LPARAM(20));
    QCOMPARE(Face(*d, SlotRect(*d, 20)), kYellow);
    QCOMPARE(Face(*d, SlotRect(*d, 21)), kGreyGreen);
    QCOMPARE(d->SelectKey(72), 0);
    QCOMPARE(Face(*d, SlotRect(*d, 20)), kGreyGreen);
  }

  void invalidKeysAndTheNullModelSelectNothing() {
    {
      CPanelDisplay fresh;
      QCOMPARE(fresh.SelectKey(0), 0);  // before any model
      QCOMPARE(fresh.Model(), nullptr);
    }
    CPanelDisplay* d = Show(QString::fromStdString(PanelTypeText(4)));
    QCOMPARE(d->SelectKey(5), 1);
    QCOMPARE(Face(*d, SlotRect(*d, 5)), kYellow);
    for (int key : {-1, 48}) {
      QCOMPARE(d->SelectKey(5), 1);
      QCOMPARE(d->SelectKey(key), 0);
      QCOMPARE(d->SelectedKey(), -1);
      QCOMPARE(Face(*d, SlotRect(*d, 5)), kLightGrey);
    }
    for (const char* name : {"Any", "drelm3232", "No such panel"}) {
      QCOMPARE(d->SetPanelModel(QString::fromLatin1(name)), 1);
      QCOMPARE(QString::fromStdString(d->Model()->name), QString::fromLatin1(VkControl::kNullPanelModelName));
      QCOMPARE(d->Picture().size(), QSize(504, 48));
      for (int key : {-1, 0, 1, 47}) QCOMPARE(d->SelectKey(key), 0);
    }
  }

  void aPictureThatCannotBeLoadedKeepsTheOldOne() {
    CPanelDisplay* d = Show(QString::fromStdString(PanelTypeText(4)));
    PanelModel broken = *d->Models().Find(PanelTypeText(4));
    broken.name = "No picture";
    broken.bitmapId = 1;
    QCOMPARE(d->Models().Add(&broken), 1);
    const qint64 shown = d->Picture().cacheKey();
    QCOMPARE(d->SetPanelModel(QStringLiteral("No picture")), 0);
    QCOMPARE(QString::fromStdString(d->Model()->name), QStringLiteral("No picture"));
    QCOMPARE(d->Picture().cacheKey(), shown);
  }

  void everyModelWithOneKeySelected() {
    CPanelDisplay* d = Show(QString::fromStdString(PanelTypeText(4)));
    for (const VkControl::PanelModelRow& row : VkControl::PanelModelRows()) {
      const std::string name = row.code < 0 ? std::string(VkControl::kNullPanelModelName) : PanelTypeText(row.code);
      QCOMPARE(d->SetPanelModel(QString::fromStdString(name)), 1);
      QCOMPARE(d->Picture().size(), QSize(row.pictureWidth, row.pictureHeight));
      // A key of the second page where there are pages, else the third key.
      const int key = row.keyCount == 0                        ? -1
                      : row.pageCount > 0 && row.pageMode == 1 ? std::min(row.keyCount - 1, 40)
                                                               : std::min(row.keyCount - 1, 2);
      QCOMPARE(d->SelectKey(key), key >= 0 ? 1 : 0);
      if (key >= 0) {
        // The selected key's slot shows the highlight.
        const int slot = VkControl::KeyToSlot(*d->Model(), d->CurrentPage(), key);
        QVERIFY(slot >= 0);
        QCOMPARE(d->Model()->slotLit[static_cast<size_t>(slot)], uint8_t(1));
        const bool network = row.bitmapId >= 923 && row.bitmapId <= 937;
        QCOMPARE(Face(*d, SlotRect(*d, slot), network ? 4 : 1), kYellow);
      }
      QString file = QStringLiteral("panel_model_%1_%2").arg(row.bitmapId).arg(QString::fromStdString(name));
      file.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_]")), QStringLiteral("_"));
      vktest::SaveShot(d, file);
      QVERIFY(QImage(d->Picture()).save(QStringLiteral(VK_TEST_OUTPUT_DIR "/%1_full.png").arg(file)));
    }
  }
};

VK_QTEST_MAIN(TestPanelDisplay)
#include "test_panel_display.moc"
