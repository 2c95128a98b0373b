// The default device information dialog: its two lines from the device's
// texts (an empty alias leaves two blanks), shown only by the data exchange
// that follows, and replaced by a second call.
#include <QLabel>
#include <QtTest>

#include "QtTestMain.h"
#include "QtWait.h"
#include "TestPictures.h"
#include "corvane/status/DlgDefaultDevice.h"

namespace defaultdevicetest {

using Dlg = VkControl::CDlgDefaultDevice;

QString Line(const Dlg& dlg, int id) { return dlg.findControl<QLabel>(id)->text(); }

class DefaultDeviceTest : public QObject {
  Q_OBJECT

 private slots:
  void linesAppearAtTheDataExchange() {
    Dlg dlg;
    QCOMPARE(Line(dlg, Dlg::IDC_DEVICE_LINE), QString("System Controller "));
    dlg.InitDlgItems("Frame Controller", "", "10.0.0.7", "/opt/bdx/Unknown_1.0.xml");
    QCOMPARE(dlg.GetDeviceLine(), QString("Frame Controller  (10.0.0.7)"));
    QCOMPARE(dlg.GetBdxLine(), QString("BDX file: /opt/bdx/Unknown_1.0.xml"));
    QCOMPARE(Line(dlg, Dlg::IDC_BDX_LINE), QString("System Controller "));
    dlg.UpdateData(false);
    QCOMPARE(Line(dlg, Dlg::IDC_DEVICE_LINE), QString("Frame Controller  (10.0.0.7)"));
    // Device text is never a format: "%1" and "%s" stay as they are.
    dlg.InitDlgItems("Panel %s", "Desk %1", "10.0.0.8", "x%2.xml");
    QCOMPARE(Line(dlg, Dlg::IDC_DEVICE_LINE), QString("Frame Controller  (10.0.0.7)"));
    dlg.UpdateData(false);
    QCOMPARE(Line(dlg, Dlg::IDC_DEVICE_LINE), QString("Panel %s Desk %1 (10.0.0.8)"));
    QCOMPARE(Line(dlg, Dlg::IDC_BDX_LINE), QString("BDX file: x%2.xml"));
    dlg.show();
    QVERIFY(vktest::WaitForWindowExposed(&dlg));
    vktest::SaveShot(&dlg, "default_device");
  }
};

}  // namespace defaultdevicetest

VK_QTEST_MAIN(defaultdevicetest::DefaultDeviceTest)
#include "test_default_device.moc"
