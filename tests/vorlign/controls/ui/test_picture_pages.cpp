// Every page that holds a picture shows it whole: the picture's control is as
// large as the picture, lies inside its parent and inside the group box it
// sits in, whatever the font makes of the template's dialog units.
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QtTest>
#include <functional>
#include <memory>
#include <vector>

#include "corvane/audio/DlgOrvikIOBrdInfo.h"
#include "corvane/audio/DlgOrvikPeltoInfo.h"
#include "corvane/audio/DlgOrvikPeltoPortCfg.h"
#include "corvane/audio/DlgOrvikSAStatus.h"
#include "corvane/status/DlgSSSCInfo.h"
#include "tellan/DlgMatrixControl.h"
#include "QtTestMain.h"

namespace test_picture_pages {

using namespace VkControl;

// One picture of a page: the control that shows it and the picture's size.
struct Picture {
  // Borrowed from the dialog, so it is valid only while Page::dialog lives. The test rejects null
  // before using it.
  QWidget* control = nullptr;
  QSize size;
};

// The labels of the page that show a picture at its own size.
std::vector<Picture> PictureLabels(QWidget* page) {
  std::vector<Picture> found;
  for (QLabel* label : page->findChildren<QLabel*>()) {
    const QPixmap pixmap = label->pixmap();
    // Labels without a pixmap carry only text. A label with scaled contents stretches its pixmap
    // to fit, so its size says nothing about a cut picture.
    if (!pixmap.isNull() && !label->hasScaledContents()) found.push_back({label, pixmap.size()});
  }
  return found;
}

// The using declaration makes LoadImageW callable from the free functions below; PortConfiguration
// does the same.
struct MatrixControl : CDlgMatrixControl {
  using CDlgMatrixControl::LoadImageW;
};
struct PortConfiguration : CDlgOrvikPeltoPortCfg {
  using CDlgOrvikPeltoPortCfg::LoadImageW;
};

struct Page {
  // Keeps the dialog, and with it the controls in pictures, alive until the test has measured
  // them.
  std::shared_ptr<vkui::DialogBase> dialog;
  std::vector<Picture> pictures;
};

// The picture must be loaded first, because its size is read once, when the Page is built.
Page MatrixControlWith(CDlgMatrixControl::enumImageType type) {
  auto d = std::make_shared<MatrixControl>();
  d->LoadImageW(type);
  return {d, {{d->findControl(CDlgMatrixControl::kFrameId), d->GetPicture().size()}}};
}

// For dialogs whose labels already hold their pictures after construction; a picture set later
// would be missing from the list and fail the count check.
template <class Dialog>
Page Labels() {
  auto d = std::make_shared<Dialog>();
  return {d, PictureLabels(d.get())};
}

Page BoardInformation(unsigned boardType) {
  auto d = std::make_shared<CDlgOrvikIOBrdInfo>();
  // Set before the labels are collected, since PictureLabels takes the pixmaps as they are at that
  // moment.
  d->SetBoardType(boardType);
  return {d, PictureLabels(d.get())};
}

Page RearPanel() {
  auto d = std::make_shared<PortConfiguration>();
  d->LoadImageW();
  return {d, {{d->findControl(CDlgOrvikPeltoPortCfg::IDC_PICTURE), d->ComposeRearPanel().size()}}};
}

struct Case {
  const char* name;
  std::function<Page()> make;
  // The expected count. Without it, a page that lost its pictures would give an empty list and
  // pass with nothing checked.
  size_t pictures;
};

// Building the list creates no dialog; that happens when make is called. The order must be the
// same on each call, because a test row carries only an index into it.
std::vector<Case> Cases() {
  return {
      {"matrix card control, frame picture 1", [] { return MatrixControlWith(CDlgMatrixControl::kImage1821); }, 1},
      {"matrix card control, frame picture 2", [] { return MatrixControlWith(CDlgMatrixControl::kImage1822); }, 1},
      {"standalone audio status", &Labels<CDlgOrvikSAStatus>, 1},
      {"chassis status", &Labels<CDlgSSSCStatus>, 2},
      {"Pelto information", &Labels<CDlgOrvikPeltoInfo>, 4},
      {"I/O board information, MADI", [] { return BoardInformation(37); }, 1},
      {"I/O board information, embedder", [] { return BoardInformation(47); }, 1},
      {"I/O board information, other board", [] { return BoardInformation(1); }, 1},
      {"Pelto port configuration", &RearPanel, 1},
  };
}

}  // namespace test_picture_pages

class PicturePagesTest : public QObject {
  Q_OBJECT

 private slots:
  void everyPictureShowsWhole_data() {
    QTest::addColumn<int>("index");
    const auto cases = test_picture_pages::Cases();
    for (size_t i = 0; i < cases.size(); ++i) QTest::newRow(cases[i].name) << static_cast<int>(i);
  }

  void everyPictureShowsWhole() {
    QFETCH(int, index);
    const auto c = test_picture_pages::Cases()[static_cast<size_t>(index)];
    const test_picture_pages::Page page = c.make();
    QCOMPARE(page.pictures.size(), c.pictures);
    page.dialog->show();
    // Lets pending show and layout events run, so that the geometry read below is the final one.
    QCoreApplication::processEvents();
    for (const test_picture_pages::Picture& picture : page.pictures) {
      QWidget* control = picture.control;
      QVERIFY(control && control->parentWidget());
      // An empty size would fit into a control of any size and make the next checks meaningless.
      QVERIFY(!picture.size.isEmpty());
      // In the parent's coordinates, as are the geometries of the group boxes directly under that
      // parent. A group box counts as the picture's own when it contains this top left corner.
      const QRect place = control->geometry();
      const QString where = QStringLiteral("picture %1x%2 at %3,%4 in a control of %5x%6, parent %7x%8")
                                .arg(picture.size.width())
                                .arg(picture.size.height())
                                .arg(place.x())
                                .arg(place.y())
                                .arg(place.width())
                                .arg(place.height())
                                .arg(control->parentWidget()->width())
                                .arg(control->parentWidget()->height());
      QVERIFY2(place.width() >= picture.size.width() && place.height() >= picture.size.height(), qPrintable(where));
      // For example, a control at x 250 with width 200 ends at 450 and fails in a parent 400 wide,
      // even if it is large enough for its picture.
      QVERIFY2(control->parentWidget()->rect().contains(place), qPrintable(where));
      // The group box the picture sits in holds all of it.
      for (QGroupBox* group : control->parentWidget()->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly))
        if (group->geometry().contains(place.topLeft()))
          QVERIFY2(group->geometry().contains(place), qPrintable(where + " group \"" + group->title() + "\""));
    }
    page.dialog->hide();
  }
};

VK_QTEST_MAIN(PicturePagesTest)
#include "test_picture_pages.moc"
