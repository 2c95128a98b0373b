// An audio matrix and the controller pair whose router database lists it: the
// address typed into the pair's component page ties the matrix to the pair,
// through every answer that shows the tie (the owner, the parent shown, the
// tree's group and the matrix's System Information); a matrix at another
// address stays untied.
#include <QLineEdit>
#include <QtTest>
#include <cstring>
#include <memory>
#include <string>

#include "../../../corvane/RecordPageSupport.h"
#include "../../devices/SystemControllerTestSupport.h"
#include "FrameHostSupport.h"
#include "HostTestSupport.h"
#include "QtTestMain.h"
#include "corvane/editors/DlgCompEditor.h"
#include "corvane/model/P2ConfigRecords.h"
#include "vorlign/controls/OrvikSystemInfoCtrl.h"
#include "vorlign/controls/SCCompEditorCtrl.h"
#include "vorlign/devices/VkOrvikMatrix.h"
#include "vorlign/registry/OrvikDeviceKinds.h"
#include "vorlign/registry/VkDBHarnwell.h"
#include "vorlign/uiinterfaces/VkOrvikMatrixUIInterface.h"

namespace test_audio_matrix_owner {

using CompDlg = VkControl::CDlgCompEditor;

// Two matrices are compared against one controller pair whose database names a single component
// address. Both are checked by the same lambda, first with no tie, then after the address is
// edited, and last after the pair is marked deleted. The device registry is a process-wide
// singleton, so the test empties it at the start and cleanup empties it again.
class TestAudioMatrixOwner : public QObject {
  Q_OBJECT

 private slots:
  void addressTypedOnTheComponentPageTiesTheMatrixToThePair() {
    CVkDBHarnwell::GetInstance()->Release();
    RegisterOrvikDeviceKinds();
    sctest::UnitPair u;
    u.pair->CreateConfiguration(2);
    std::shared_ptr<CSCCommonCfg> model = u.pair->GetConfiguration();
    QVERIFY(model);
    QVERIFY(sctest::FillAudioRouterDatabase(*model, {10, 0, 0, 1}));
    model->SetInitialized(1);
    CVkDBHarnwell::GetInstance()->AppendDevice(u.pair);
    const std::string base = u.pair->GetBaseIP();
    QVERIFY(!base.empty());

    auto listed = std::make_shared<CVkOrvikMatrix>();
    listed->SetIPAddress("10.1.1.9");
    auto other = std::make_shared<CVkOrvikMatrix>();
    other->SetIPAddress("10.1.1.10");
    CVkOrvikMatrixUIInterface ui;
    // A failed check inside a lambda returns from the lambda alone, so the caller has to ask
    // currentTestFailed after each call to stop the test.
    auto check = [&](const std::shared_ptr<CVkOrvikMatrix>& matrix, bool tied) {
      const std::string what = matrix->GetIPAddress() + (tied ? " tied" : " untied");
      QVERIFY2(u.pair->IsChildOrvikComponent(matrix) == tied, what.c_str());
      QVERIFY2(matrix->GetBelongSysCtrl() == (tied ? CVkDevicePtr(u.pair) : nullptr), what.c_str());
      QVERIFY2(matrix->GetShowParentDevice() == (tied ? CVkDevicePtr(u.pair) : nullptr), what.c_str());
      // The key starts at 0, which is also the value expected for a tied matrix; an untied one
      // must get 2050 together with the group's name.
      uint32_t key = 0;
      QCOMPARE(ui.GetAdditionalParentItemName(matrix, 0, &key), tied ? std::string() : "Un-Configured Devices");
      QCOMPARE(key, tied ? 0u : 2050u);
      fchost::Bound<VkControl::COrvikSystemInfoCtrl> info(matrix);
      QCOMPARE(info.Text(VkControl::CDlgOrvikSystemInfo::IDC_SYSCTRL_IP),
               tied ? QString::fromStdString(base) : QStringLiteral("None"));
    };
    check(listed, false);
    if (QTest::currentTestFailed()) return;

    {
      // The inner scope destroys the page before the next check, so the tie has to rest on what
      // the edit left in the model.
      hosttest::RecordingHandOff handOff;
      hosttest::HostPage<VkControl::CSCCompEditorCtrl> page(model);
      QVERIFY(page.active);
      QCOMPARE(page.Edit(CompDlg::IDC_IPADDR)->text(), QStringLiteral("10.0.0.1"));
      // The focus goes to another control after typing, so the new address has to survive leaving
      // the field.
      recordpage::TypeAndLeave(page.Edit(CompDlg::IDC_IPADDR), QStringLiteral("10.1.1.9"),
                               page.Elsewhere(CompDlg::IDC_COMPONENTS));
      QCOMPARE(page.Edit(CompDlg::IDC_IPADDR)->text(), QStringLiteral("10.1.1.9"));
    }
    check(listed, true);
    if (QTest::currentTestFailed()) return;
    check(other, false);
    if (QTest::currentTestFailed()) return;

    // A pair taken away lists nothing.
    u.pair->SetDeleted(true);
    // The pair is still in the registry here, so the deleted mark alone has to undo the tie.
    QCOMPARE(listed->GetBelongSysCtrl(), CVkDevicePtr());
    // The key pointer is null in this call, so the name has to come back without a place to store
    // the key.
    QCOMPARE(ui.GetAdditionalParentItemName(listed, 0, 0), std::string("Un-Configured Devices"));
  }

  // QtTest runs this after each test function, a failed one too, so neither the registry nor the
  // static device list source carries over.
  void cleanup() {
    CVkDBHarnwell::GetInstance()->Release();
    CVkOrvikMatrix::SetDeviceListSource(nullptr);
  }
};

}  // namespace test_audio_matrix_owner

VK_QTEST_MAIN(test_audio_matrix_owner::TestAudioMatrixOwner)
#include "test_audio_matrix_owner.moc"
