// Every bar meter of the shipped descriptions, made as its page makes it,
// draws its channel, bar, ticks and labels inside the rectangle its
// description gives it: a meter drawn taller than that shows nothing below.
#include <QImage>
#include <QPalette>
#include <QStringList>
#include <filesystem>
#include <set>
#include <string>

#include "../BDXControls.h"
#include "WenTestSupport.h"
#include "vorlign/bdx/VkBDXContent.h"
#include "vorlign/bdx/VkBDXPane.h"
#include "vorlign/bdx/VkBDXPaneLoader.h"
#include "vorlign/bdx/VkMultiParaDefine.h"
#include "vorlign/bdx/ui/VkWenPControlFactroy.h"
#include "vorlign/bdx/ui/WenPBarmeter.h"
#include "vorlign/core/VkWorkSpace.h"
#include "QtTestMain.h"

namespace {

constexpr uint32_t kBarMeterType = 11;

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
};

VK_QTEST_MAIN(ShippedMetersTest)
#include "test_shipped_meters.moc"
