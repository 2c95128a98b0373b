// Every bar meter of the shipped descriptions, made as its page makes it,
// draws its channel, bar, ticks and labels inside the rectangle its
// description gives it: a meter drawn taller than that shows nothing below.
// No two labels of a shipped meter or gauge overlap: the descriptions' bar
// and dial meters at their own sizes, and the gauges of the whole pages the
// descriptions name, at their dialogs' own sizes.
#include <QImage>
#include <QPalette>
#include <QRectF>
#include <QStringList>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "vkdialog/SliderCtrlEx.h"

#include "../BDXControls.h"
#include "WenTestSupport.h"
#include "vorlign/bdx/BDXControlType.h"
#include "vorlign/bdx/VkBDXContent.h"
#include "vorlign/bdx/VkBDXPane.h"
#include "vorlign/bdx/VkBDXPaneLoader.h"
#include "vorlign/bdx/VkMultiParaDefine.h"
#include "vorlign/bdx/ui/VkWenPControlFactroy.h"
#include "vorlign/bdx/ui/Thermometer.h"
#include "vorlign/bdx/ui/WenPBarmeter.h"
#include "vorlign/controls/VkControl.h"
#include "vorlign/controls/VkP2ControlFactory.h"
#include "vorlign/core/VkWorkSpace.h"
#include "QtTestMain.h"

namespace {

constexpr uint32_t kDialMeterType = 10;
constexpr uint32_t kBarMeterType = 11;

namespace fs = std::filesystem;

// The shipped descriptions, each loaded.
std::vector<std::pair<std::string, std::unique_ptr<VkBDXData::CVkBDXPane>>> ShippedPanes() {
  std::vector<std::pair<std::string, std::unique_ptr<VkBDXData::CVkBDXPane>>> panes;
  for (const auto& entry : fs::directory_iterator(CVkWorkSpace::GetInstance()->GetBDXFilesPath())) {
    if (entry.path().extension() != ".xml") continue;
    auto pane = std::make_unique<VkBDXData::CVkBDXPane>(entry.path().stem().string());
    if (!VkBDXData::CVkBDXPaneLoader().LoadBDF(entry.path(), pane.get())) pane.reset();
    panes.emplace_back(entry.path().filename().string(), std::move(pane));
  }
  return panes;
}

// A meter of the description made on the host as its page makes it, the
// device reporting its defaults; null when none was made.
QWidget* MakeMeter(wentest::HostView& host, VkBDXData::CVkControlDefine* define) {
  auto* multi = dynamic_cast<VkBDXData::CVkMultiParaDefine*>(define);
  if (!multi || !define->GetContent()) return nullptr;
  define->GetContent()->SetValue(define->GetContent()->GetDefault());
  for (int i = 0; i < multi->GetParameterCount(); ++i)
    if (VkBDXData::CVkBDXContent* content = multi->GetParameterContent(i)) content->SetValue(content->GetDefault());
  host.CreateControl(define, host.GetContent(), 0, 0, true);
  for (auto& [id, control] : host.GetNamedControls())
    if (control && control->GetControlDefine() == define) return CVkWenPControlFactroy::GetWnd(control);
  return nullptr;
}

// The labels' boxes of a bar meter or a dial, as drawn at its size, with
// their texts; `scaled` tells whether it has a scale at all.
struct Labels {
  std::vector<QRectF> boxes;
  QStringList texts;
  bool scaled = false;
};

Labels LabelsOf(QWidget* meter) {
  Labels labels;
  if (auto* bar = dynamic_cast<CSliderCtrlEx*>(meter)) {
    labels.scaled = bar->HasScale();
    for (const CSliderCtrlEx::ScaleMark& mark : bar->ScaleMarks(bar->rect())) {
      if (mark.label.isEmpty()) continue;
      labels.boxes.emplace_back(mark.labelRect);
      labels.texts << mark.label;
    }
  } else if (auto* dial = dynamic_cast<VkControl::CThermometer*>(meter)) {
    labels.scaled = dial->HasScale();
    const auto ticks = dial->MajorTicks();
    labels.boxes = dial->LabelRects(ticks);
    for (size_t i = 0; i < labels.boxes.size(); ++i) labels.texts << ticks[i].label;
  }
  return labels;
}

// Each pair of labels of the meter that overlap, as a fault line.
QStringList Overlaps(QWidget* meter, const QString& where) {
  QStringList faults;
  const Labels labels = LabelsOf(meter);
  if (!labels.scaled) faults << where + QStringLiteral(": no scale");
  for (size_t i = 0; i < labels.boxes.size(); ++i)
    for (size_t j = i + 1; j < labels.boxes.size(); ++j)
      if (labels.boxes[i].intersects(labels.boxes[j]))
        faults << QStringLiteral("%1 (%2x%3): labels \"%4\" and \"%5\" overlap")
                      .arg(where)
                      .arg(meter->width())
                      .arg(meter->height())
                      .arg(labels.texts[int(i)], labels.texts[int(j)]);
  return faults;
}

// The bounding rectangle of what the meter draws besides its background,
// drawn `extra` pixels taller than it is.
QRect Drawn(VkControl::CWenPBarmeter& meter, int extra) {
  const QSize given = meter.size();
  meter.SetBackground(0);
  meter.resize(given.width(), given.height() + extra);
  const QImage image = meter.grab().toImage();
  meter.resize(given);
  meter.SetBackground(1);
  const QRgb plain = meter.palette().color(QPalette::Window).rgb();
  QRect drawn;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != plain) drawn |= QRect(x, y, 1, 1);
  return drawn;
}

}  // namespace

class ShippedMetersTest : public QObject {
  Q_OBJECT

 private slots:
  void barMetersDrawInsideTheirControls() {
    QStringList faults;
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(CVkWorkSpace::GetInstance()->GetBDXFilesPath())) {
      if (entry.path().extension() != ".xml") continue;
      VkBDXData::CVkBDXPane pane(entry.path().stem().string());
      QVERIFY(VkBDXData::CVkBDXPaneLoader().LoadBDF(entry.path(), &pane));
      wentest::HostView host;
      for (VkBDXData::CVkControlDefine* define : bdxcontrols::OfTypes(pane, {kBarMeterType})) {
        files.insert(entry.path().filename().string());
        const QString where = QStringLiteral("%1 \"%2\"")
                                  .arg(QString::fromStdString(entry.path().filename().string()),
                                       QString::fromStdString(define->GetOwnLabel()));
        // The device reports its defaults.
        auto* multi = dynamic_cast<VkBDXData::CVkMultiParaDefine*>(define);
        QVERIFY2(multi && define->GetContent(), qPrintable(where));
        define->GetContent()->SetValue(define->GetContent()->GetDefault());
        for (int i = 0; i < multi->GetParameterCount(); ++i)
          if (VkBDXData::CVkBDXContent* content = multi->GetParameterContent(i))
            content->SetValue(content->GetDefault());
        host.CreateControl(define, host.GetContent(), 0, 0, true);
        VkControl::CWenPBarmeter* meter = nullptr;
        for (auto& [id, control] : host.GetNamedControls())
          if (control && control->GetControlDefine() == define)
            meter = dynamic_cast<VkControl::CWenPBarmeter*>(CVkWenPControlFactroy::GetWnd(control));
        if (!meter) {
          faults << where + QStringLiteral(": no meter made");
          continue;
        }
        QCOMPARE(meter->size(), QSize(define->GetWidth(), define->GetHeight()));
        QVERIFY2(meter->HasScale(), qPrintable(where));
        const QRect drawn = Drawn(*meter, 200);
        // The channel starts 18 pixels down and the labels lie below the ticks.
        if (drawn.isEmpty() || drawn.bottom() < 40)
          faults << where + QStringLiteral(": drawing ends at %1").arg(drawn.bottom());
        else if (!meter->rect().contains(drawn))
          faults << where + QStringLiteral(": drawing %1x%2 does not fit %3x%4")
                                .arg(drawn.right() + 1)
                                .arg(drawn.bottom() + 1)
                                .arg(meter->width())
                                .arg(meter->height());
      }
    }
    QVERIFY(files.size() >= 4);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
  }

  void noTwoLabelsOfAShippedMeterOrGaugeOverlap() {
    QStringList faults;
    int meters = 0;
    std::set<uint32_t> pagesSeen;
    std::map<std::string, int> gaugesOfPage;
    for (auto& [file, pane] : ShippedPanes()) {
      QVERIFY2(pane, file.c_str());
      wentest::HostView host;
      for (VkBDXData::CVkControlDefine* define : bdxcontrols::All(*pane)) {
        const QString where = QStringLiteral("%1 \"%2\"")
                                  .arg(QString::fromStdString(file), QString::fromStdString(define->GetOwnLabel()));
        const uint32_t type = define->GetType();
        if (type == kBarMeterType || type == kDialMeterType) {
          QWidget* meter = MakeMeter(host, define);
          QVERIFY2(meter, qPrintable(where));
          QCOMPARE(meter->size(), QSize(define->GetWidth(), define->GetHeight()));
          faults << Overlaps(meter, where);
          ++meters;
          continue;
        }
        // A whole page, once per type: its dialog at its own size (the
        // descriptions give the pages none), its gauges as it places them.
        if (type < VkBDXData::BDX_CONTROL_FIRST_PAGE || !pagesSeen.insert(type).second) continue;
        QWidget parent;
        parent.resize(1600, 1000);
        VkControl::NamedControlMap byId;
        VkControl::ControlMap byNumber;
        if (!CVkP2ControlFactory::CreateControl(&parent, true, define, nullptr, byId, byNumber)) continue;
        const QString page = QStringLiteral("%1 page %2").arg(QString::fromStdString(file)).arg(type);
        for (auto* gauge : parent.findChildren<CSliderCtrlEx*>()) {
          faults << Overlaps(gauge, page);
          ++gaugesOfPage[page.toStdString()];
        }
        for (auto* dial : parent.findChildren<VkControl::CThermometer*>()) {
          faults << Overlaps(dial, page);
          ++gaugesOfPage[page.toStdString()];
        }
      }
    }
    // The cards' temperature bars and dial, the boxes' level bars, and the
    // gauges of the frame controller, matrix, input, output and power pages.
    QVERIFY(meters >= 5);
    QVERIFY2(gaugesOfPage.size() >= 5, qPrintable(QString::number(gaugesOfPage.size())));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
  }
};

VK_QTEST_MAIN(ShippedMetersTest)
#include "test_shipped_meters.moc"
