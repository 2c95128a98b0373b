// The panel-type choice for a new key list: what it offers for each
// configuration and filter, and what OK and Cancel hand back.
#include "corvane/model/SCCommonCfg.h"

#include <QPushButton>
#include <QtTest>
#include <memory>
#include <vector>

#include "QtTestMain.h"
#include "TestPictures.h"
#include "vkshared/PanelModelNames.h"
#include "corvane/listeditors/PanelTypeOffer.h"
#include "corvane/listeditors/SelectPanelTypeDlg.h"
#include "vkdialog/ListCtrl.h"
#include "vkdialog/ModalRecorder.h"

namespace select_panel_type_test {

// Checks the panel-type choice at two levels: the function that computes the offered codes, and
// the dialog that shows them as text. For each table row the codes are compared first, then a
// dialog with the same version, configuration and filters must list the matching texts in the same
// order. The dialog is modal, so its list is read and its buttons are pressed inside the callback
// given to ModalRecorder, which has to be set before DoModal. Codes expands inclusive spans, so
// {3, 7} stands for 3, 4, 5, 6 and 7.
std::vector<uint32_t> Codes(std::initializer_list<std::pair<uint32_t, uint32_t>> spans) {
  std::vector<uint32_t> codes;
  for (auto [first, last] : spans)
    for (uint32_t c = first; c <= last; ++c) codes.push_back(c);
  return codes;
}

QStringList Texts(const std::vector<uint32_t>& codes) {
  QStringList texts;
  for (uint32_t c : codes) texts << QString::fromStdString(VkControl::PanelTypeText(c));
  return texts;
}

QStringList Items(const vkui::ListCtrl* list) {
  QStringList items;
  for (int i = 0; i < list->GetItemCount(); ++i) items << list->GetItemText(i, 0);
  return items;
}

}  // namespace select_panel_type_test

using namespace select_panel_type_test;

class TestSelectPanelTypeDlg : public QObject {
  Q_OBJECT

 private slots:
  void theOfferFollowsVersionConfigurationAndFilter() {
    struct Case {
      const char* what;
      int version;        // the editor's version member
      int configVersion;  // 0: no configuration
      bool salvo;
      bool data;
      std::vector<uint32_t> offered;
    };
    // The editor's version and the configuration are varied separately. Version 3 unfiltered
    // offers 37 with a configuration but not without one, and without one the salvo filter just
    // takes 38 away.
    const Case cases[] = {
        {"version 3 salvo keys", 3, 3, true, false, {7, 9, 10, 11, 12, 19}},
        {"version 2 unfiltered", 2, 2, false, false, Codes({{3, 7}, {9, 12}, {14, 17}, {19, 26}, {38, 38}})},
        {"version 3 unfiltered", 3, 3, false, false, Codes({{3, 7}, {9, 12}, {14, 17}, {19, 26}, {37, 38}})},
        {"version 3 data keys", 3, 3, false, true, Codes({{3, 7}, {9, 12}, {14, 17}, {19, 19}, {21, 24}, {38, 38}})},
        {"version 4 data keys", 4, 4, false, true, {29, 30, 31, 32, 34, 35, 36}},
        {"version 5 data keys", 5, 5, false, true, {29, 30, 31, 32, 34, 35, 36}},
        {"version 4 salvo keys", 4, 4, true, false, {}},
        {"no configuration, version 3", 3, 0, false, false, Codes({{3, 7}, {9, 12}, {14, 17}, {19, 26}, {38, 38}})},
        {"no configuration, salvo filter", 3, 0, true, false, Codes({{3, 7}, {9, 12}, {14, 17}, {19, 26}})},
        {"no configuration, version 5", 5, 0, false, false, {29, 30, 31, 32, 34, 35, 36}},
    };
    for (const Case& c : cases) {
      std::unique_ptr<CSCCommonCfg> cfg;
      if (c.configVersion) cfg = CSCCommonCfg::CreateConfiguration(SC_CONFIGURE_VERSION(c.configVersion), nullptr);
      // A null configuration is accepted for rows that ask for none; for the others it means that
      // creation failed.
      QVERIFY2(!c.configVersion || cfg, c.what);
      const auto offered = VkControl::OfferedPanelTypes(SC_CONFIGURE_VERSION(c.version), cfg.get(), c.salvo, c.data);
      QVERIFY2(offered == c.offered, c.what);

      // The dialog lists their display texts, the first one selected.
      vkui::ModalRecorder recorder;
      CSelectPanelTypeDlg dlg;
      dlg.m_pConfig = cfg.get();
      dlg.m_nConfigVersion = SC_CONFIGURE_VERSION(c.version);
      dlg.m_nSalvoKeyFilter = c.salvo;
      dlg.m_nDataKeyFilter = c.data;
      QStringList items;
      int selected = -1;
      // The lambda writes to locals by reference, so what it saw in the open dialog can be
      // compared after DoModal has returned.
      recorder.AnswerModal([&](QDialog&) {
        items = Items(dlg.m_listPanelType);
        // The scan stops at the first selected row and leaves -1 when nothing is selected, which
        // is what an empty offer must give.
        for (int i = 0; i < dlg.m_listPanelType->GetItemCount() && selected < 0; ++i)
          if (dlg.m_listPanelType->GetItemState(i, vkui::LVIS_SELECTED)) selected = i;
        dlg.FireCommand(IDOK);
        return IDOK;
      });
      QCOMPARE(dlg.DoModal(), int(IDOK));
      QCOMPARE(items, Texts(c.offered));
      QCOMPARE(selected, c.offered.empty() ? -1 : 0);
      // OK takes the first item; an empty offer gives an empty text.
      QCOMPARE(dlg.m_strPanelType, c.offered.empty() ? QString() : Texts(c.offered).front());
    }
  }

  void okTakesTheChosenItemAndCancelLeavesTheResult() {
    auto cfg = CSCCommonCfg::CreateConfiguration(SC_CONFIGURE_V3, nullptr);
    {
      vkui::ModalRecorder recorder;
      CSelectPanelTypeDlg dlg;
      dlg.m_pConfig = cfg.get();
      dlg.m_nConfigVersion = SC_CONFIGURE_V3;
      dlg.m_nSalvoKeyFilter = 1;
      recorder.AnswerModal([&](QDialog&) {
        dlg.show();
        // The user clicks the third type, then OK.
        vkui::ListCtrl* list = dlg.m_listPanelType;
        QRect row;
        list->GetSubItemRect(2, 0, vkui::LVIR_BOUNDS, row);
        // Row 2 is the third entry of the version 3 salvo offer 7, 9, 10, 11, 12, 19, so the
        // result checked below is the text of code 10.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
        vktest::SaveShot(&dlg, QStringLiteral("select_panel_type_dialog"));
        QTest::mouseClick(dlg.findControl<QPushButton>(IDOK), Qt::LeftButton);
        // The result comes from the real click on OK; returning a fixed IDOK would hide a button
        // that does not close the dialog.
        return dlg.result();
      });
      QCOMPARE(dlg.DoModal(), int(IDOK));
      QCOMPARE(dlg.m_strPanelType, QString::fromStdString(VkControl::PanelTypeText(10)));
      QCOMPARE(dlg.windowTitle(), QStringLiteral("Select Panel Type"));
      QCOMPARE(dlg.m_listPanelType->headerItem()->text(0), QStringLiteral("Panel Type"));
      QCOMPARE(dlg.m_listPanelType->GetColumnCount(), 1);
      for (int id : {1, 2, 1142}) QVERIFY(dlg.findControl(id));
    }
    {
      vkui::ModalRecorder recorder;
      CSelectPanelTypeDlg dlg;
      dlg.m_pConfig = cfg.get();
      dlg.m_nConfigVersion = SC_CONFIGURE_V3;
      dlg.m_nDataKeyFilter = 1;
      recorder.AnswerModal([&](QDialog&) {
        // The selection is moved off the first row before Cancel, so the empty result shows that a
        // choice is not copied unless OK is pressed.
        dlg.m_listPanelType->SetItemState(3, vkui::LVIS_SELECTED, vkui::LVIS_SELECTED);
        dlg.FireCommand(IDCANCEL);
        return IDCANCEL;
      });
      QCOMPARE(dlg.DoModal(), int(IDCANCEL));
      QCOMPARE(dlg.m_strPanelType, QString());
    }
  }
};

VK_QTEST_MAIN(TestSelectPanelTypeDlg)
#include "test_select_panel_type_dlg.moc"
