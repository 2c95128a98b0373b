// The main frame's console list (looked up from any thread by key, fed by
// transport), the online-update hand-offs before their panes exist, and the
// small dialogs: About, the yes/no prompt and the model selection.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <atomic>
#include <thread>

#include "FrameTestSupport.h"
#include "ScriptedUiServices.h"
#include "vkdialog/ModalRecorder.h"
#include "vkshared/messages.h"
#include "vorlign/communication/VkProtocolWenSerialPort.h"
#include "vorlign/onlineupdate/OnlineUpdateItem.h"
#include "vorlign/onlineupdate/OnlineUpdatePaneOperations.h"
#include "vorlign/shell/DlgYesNoPrompt.h"
#include "vorlign/shell/ShellUiServices.h"
#include "vorlign/shell/VkConsoleList.h"
#include "vorlign/shell/VkDlgAbout.h"
#include "vorlign/shell/VkDlgSelectCfgDevType.h"
#include "QtWait.h"

namespace {

// A console with a key, a transport identity and a message handle that
// records the text it receives.
class FakeConsole : public IVkConsole {
 public:
  // The transport is taken as a bare address, so a test can pass a pointer to a local int as an
  // identity; nothing here dereferences it. With a list, the console removes itself in Close;
  // without one, Close only counts.
  FakeConsole(std::string key, const void* transport, CVkConsoleList* list = nullptr)
      : key_(std::move(key)),
        transport_(static_cast<const VkCommunication::CVkCommunication*>(transport)),
        list_(list),
        target_([this](platform::Message& m) {
          // Other messages, and ones without a string payload, leave received unchanged and still
          // answer 0. Texts are appended, so several messages add up in order of arrival.
          if (m.msg == vkmsg::UM_CONSOLE_RECV_CHAR)
            if (auto* text = m.PayloadAs<std::string>()) received += *text;
          return platform::LRESULT(0);
        }) {}
  std::string GetKey() const override { return key_; }
  const VkCommunication::CVkCommunication* GetTransport() const override { return transport_; }
  platform::HWND GetHandle() const override { return target_.GetSafeHwnd(); }
  void Close() override {
    ++closes;
    // Keep this the last statement: the list was given the console as a unique_ptr, so the object
    // may no longer exist once Remove returns.
    if (list_) list_->Remove(this);
  }
  void TakeOwnership() { target_.TakeOwnership(); }
  std::string received;
  int closes = 0;

 private:
  std::string key_;
  const VkCommunication::CVkCommunication* transport_;
  CVkConsoleList* list_;
  // Declared last so that it is destroyed first: its handler captures this and writes to received,
  // which must still exist while messages can arrive.
  platform::QueueTarget target_;
};

// Stands in for an update pane: it keeps the flags in call order and the last controller, and
// ignores the item itself.
class RecordingOnlinePane : public IVkOnlineUpdatePaneOperations {
 public:
  void AddUpdateItem(const COnlineUpdateItem&, int flag) override { flags.push_back(flag); }
  void SetController(const CVkDevicePtr& c) override { controller = c; }
  std::vector<int> flags;
  CVkDevicePtr controller;
};

}  // namespace

// Qt Test runs the private slots in the order of declaration, except init, which it calls before
// each of them. Because the class is declared in a .cpp file, its moc output has to be included at
// the end.
class TestConsolesAndDialogs : public QObject {
  Q_OBJECT

 private slots:
  void init() { shelltest::WriteWorkspace("<Configure WorkMode=\"0\"/>"); }

  void consoleKeysIgnoreCaseAndTheFirstAddedWins() {
    CVkConsoleList list;
    int t1 = 0, t2 = 0;
    auto first = std::make_unique<FakeConsole>("USBXPress 1", &t1);
    auto second = std::make_unique<FakeConsole>("usbxpress 1", &t2);
    // Read the handle before the move below; afterwards first is null.
    const platform::HWND firstHandle = first->GetHandle();
    QVERIFY(!list.Add(nullptr));
    QVERIFY(list.Add(std::move(first)));
    // A key that differs only in case is no reason to refuse the console. It is merely hidden from
    // lookup by key, and its own transport, &t2, still finds it.
    QVERIFY(list.Add(std::move(second)));
    QCOMPARE(list.GetConsoleDlgByKey("USBXPRESS 1"), firstHandle);
    QCOMPARE(list.GetConsoleDlgByKey("USBXPress 2"), platform::HWND(0));
    QCOMPARE(list.FindByTransport(reinterpret_cast<const VkCommunication::CVkCommunication*>(&t2)) != 0, true);
    QCOMPARE(list.FindByTransport(nullptr), platform::HWND(0));
  }

  // The first console calls back into the list from Close, while the second never removes itself.
  // The count reaches zero only if RemoveAll copes with a list that shrinks under it and also
  // drops what is left.
  void removeAllClosesEachConsoleEvenOneThatStays() {
    CVkConsoleList list;
    int t = 0;
    list.Add(std::make_unique<FakeConsole>("a", &t, &list));  // removes itself
    list.Add(std::make_unique<FakeConsole>("b", &t));         // stays
    list.RemoveAll();
    QCOMPARE(list.Count(), size_t(0));
  }

  void aConsoleClosedWhileAnotherThreadHoldsItsHandle() {
    CVkConsoleList list;
    int t = 0;
    list.Add(std::make_unique<FakeConsole>("USBXPress 3", &t));
    const platform::HWND handle = list.GetConsoleDlgByKey("USBXPress 3");
    QVERIFY(handle != 0);
    // Both flags are written on one thread and read on another, hence atomic.
    std::atomic<bool> removed{false};
    std::atomic<bool> posted{false};
    std::thread worker([&] {
      const platform::HWND held = list.GetConsoleDlgByKey("usbxpress 3");
      while (!removed) std::this_thread::yield();
      // The console is gone: the message goes nowhere and its text is freed.
      posted = platform::PostMessage(held, vkmsg::UM_CONSOLE_INPUT_CHAR, 'x', 0,
                                     platform::MakePayload(std::string("late text")));
    });
    // Found by transport as the main frame finds it, then closed.
    QVERIFY(list.FindByTransport(reinterpret_cast<const VkCommunication::CVkCommunication*>(&t)) == handle);
    list.RemoveAll();
    // Set only after RemoveAll has returned: the worker spins on this flag, so its post is certain
    // to come after the close.
    removed = true;
    // Join before reading posted. It starts as false, so an earlier check would pass without the
    // worker having posted anything.
    worker.join();
    QVERIFY(!posted);
    QVERIFY(!platform::IsWindow(handle));
  }

  void textReachesTheConsoleOfItsTransport() {
    frametest::TabRig t;
    QCOMPARE(t.Create(), 0);
    CMainFrame& frame = t.Frame();
    int transport = 0;
    auto console = std::make_unique<FakeConsole>("USBXPress 0", &transport);
    // The frame takes the unique_ptr, so this plain pointer is the test's only way to the console,
    // and it is not used after RemoveConsoleWnd.
    FakeConsole* raw = console.get();
    raw->TakeOwnership();
    frame.AddConsoleDlg(std::move(console));
    // isHidden reports the pane's own state; isVisible would also depend on the window around it
    // being shown.
    QVERIFY(!frame.GetSpecificPane(CMainFrame::kPaneConsole)->isHidden());
    QCOMPARE(frame.GetConsoleDlgByKey("usbxpress 0"), raw->GetHandle());
    VkProtocol::COMM_RECV_CHAR record;
    record.length = 5;
    record.text = "hello";
    record.transport = reinterpret_cast<const VkCommunication::CVkCommunication*>(&transport);
    // The record carries no key, so the frame has to choose the console by transport. The text is
    // checked straight afterwards without running an event loop, so it must be delivered before
    // SendMessage returns.
    QCOMPARE(platform::SendMessage(frame.GetSafeHwnd(), vkmsg::UM_COMM_RECV_CHAR, 0, 0,
                                   platform::MakePayload(std::move(record))),
             0);
    QCOMPARE(raw->received, std::string("hello"));
    frame.RemoveConsoleWnd(raw);
    QCOMPARE(frame.GetConsoleDlgByKey("USBXPress 0"), platform::HWND(0));
  }

  void changeItemsBeforeThePaneExistsAreDropped() {
    frametest::TabRig t;
    QCOMPARE(t.Create(), 0);
    CMainFrame& frame = t.Frame();
    frame.SetOnlineUpdatePanes(nullptr, nullptr);  // as before Initial attaches them
    COnlineUpdateItem item;
    auto controller = frametest::MakeDevice("Controller", 7);
    frame.AddOnlineUpdateItem(item, 1);
    frame.AddSSSCOnlineUpdateItem(item, 1);
    QVERIFY(!frame.SetOnlineUpdateController(controller));
    RecordingOnlinePane pane, small;
    frame.SetOnlineUpdatePanes(&pane, &small);
    frame.AddOnlineUpdateItem(item, 1);
    frame.AddSSSCOnlineUpdateItem(item, 0);
    QCOMPARE(frame.SetOnlineUpdateController(controller), static_cast<IVkOnlineUpdatePaneOperations*>(&pane));
    frame.SetSSSCOnlineUpdateController(controller);
    // One entry, not two: the call made while no pane was attached is not replayed later. The
    // panes get different flags, 1 here and 0 for the small one, so a mix-up between them would
    // show.
    QCOMPARE(pane.flags, std::vector<int>{1});
    QCOMPARE(small.flags, std::vector<int>{0});
    QCOMPARE(small.controller, CVkDevicePtr(controller));
    frame.ShowOnlineUpdatePane(true);
    QVERIFY(!frame.GetSpecificPane(CMainFrame::kPaneOnlineUpdate)->isHidden());
    frame.ShowOnlineUpdatePane(false);
    QVERIFY(frame.GetSpecificPane(CMainFrame::kPaneOnlineUpdate)->isHidden());
  }

  void aboutShowsTheVersionWithoutItsBuildPart() {
    // The first three numbers are joined with dots and the fourth, 17, is dropped. A text without
    // commas, such as "7" below, stays whole.
    QCOMPARE(CVkDlgAbout::VersionText("2, 0, 5, 17"), std::string("Vorlign Version 2.0.5"));
    QCOMPARE(CVkDlgAbout::VersionText("1, 2, 3, 4"), std::string("Vorlign Version 1.2.3"));
    QCOMPARE(CVkDlgAbout::VersionText("7"), std::string("Vorlign Version 7"));
    CVkDlgAbout dialog;
    QCOMPARE(dialog.windowTitle(), QString("About Vorlign"));
    QCOMPARE(dialog.findControl<QLabel>(CVkDlgAbout::IDC_VERSION)->text(),
             QString::fromStdString(CVkDlgAbout::VersionText(CVkWorkSpace::GetInstance()->GetFileVersion())));
    QVERIFY(dialog.findControl<QLabel>(CVkDlgAbout::IDC_WEB_LINK)->text().contains("example.com"));
    QVERIFY(dialog.findControl<QLabel>(CVkDlgAbout::IDC_MAIL_LINK)->text().contains("mailto:"));
    // Command 91 opens it.
    frametest::TabRig t;
    QCOMPARE(t.Create(), 0);
    // Has to exist before the command runs, so that the dialog it opens is recorded.
    vkui::ModalRecorder modal;
    QVERIFY(t.Frame().OnCommand(91));
    QCOMPARE(modal.Modals().size(), size_t(1));
    QCOMPARE(modal.Modals()[0].className, QString("CVkDlgAbout"));
    dialog.show();
    QVERIFY(vktest::WaitForWindowExposed(&dialog));
    shelltest::SaveShot(&dialog, "shell_about");
    // No line of text is cut at its field's top or bottom.
    for (int id : {CVkDlgAbout::IDC_VERSION, CVkDlgAbout::IDC_REVISION, CVkDlgAbout::IDC_NOTICE}) {
      QLabel* label = dialog.findControl<QLabel>(id);
      const QImage image = label->grab().toImage();
      int top = -1;
      int bottom = -1;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
          if (QColor(image.pixel(x, y)).lightness() < 128) {
            // Rows are scanned downwards, so top keeps the first row with a dark pixel and bottom
            // ends at the last.
            if (top < 0) top = y;
            bottom = y;
          }
      // The first and last rows must be free of text: in an image 20 rows high, text in rows 1 to
      // 18 passes, while row 0 or 19 fails. A label without dark pixels fails too, as top stays
      // -1.
      QVERIFY2(top > 0 && bottom < image.height() - 1, qPrintable(label->text()));
    }
  }

  void anEmptyModelMapOffersOnlySaltor3000() {
    CVkDlgSelectCfgDevType dialog;
    vkui::ModalRecorder modal;
    // The answer is installed before DoModal, because it runs inside that call: it presses OK and
    // hands back the result.
    modal.AnswerModal([](QDialog& d) {
      static_cast<vkui::DialogBase&>(d).FireCommand(CVkDlgSelectCfgDevType::IDC_OK);
      return d.result();
    });
    QCOMPARE(dialog.DoModal(), IDOK);
    auto* combo = dialog.findControl<QComboBox>(CVkDlgSelectCfgDevType::IDC_TYPE);
    QCOMPARE(combo->count(), 1);
    QCOMPARE(combo->itemText(0), QString("Saltor3000"));
    QCOMPARE(dialog.m_strModel, std::string("Saltor3000"));
    QCOMPARE(dialog.m_bSaltor3000, 1);
    // The caller's models, sorted, beside it; the first is chosen.
    CVkDlgSelectCfgDevType::ModelMap models{{"Tarvo", 4}, {"Melko", 5}};
    CVkDlgSelectCfgDevType other;
    // The dialog gets only a pointer, so the map must outlive it; models is declared first and is
    // therefore destroyed last.
    other.m_pModelMap = &models;
    other.show();
    auto* box = other.findControl<QComboBox>(CVkDlgSelectCfgDevType::IDC_TYPE);
    // Two models from the map plus Saltor3000. Melko comes first by name, although its value 5 is
    // higher than Tarvo's 4.
    QCOMPARE(box->count(), 3);
    QCOMPARE(box->itemText(0), QString("Melko"));
    other.FireCommand(CVkDlgSelectCfgDevType::IDC_OK);
    QCOMPARE(other.m_strModel, std::string("Melko"));
    QCOMPARE(other.m_bSaltor3000, 0);
  }

  void theYesNoPromptShowsTheCallersCaptionWithNoAsDefault() {
    CDlgYesNoPrompt dialog;
    dialog.m_strQuestion = "Replace the file?";
    dialog.m_strCaption = "Save";
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QString("Save"));
    QCOMPARE(dialog.findControl<QLabel>(CDlgYesNoPrompt::IDC_QUESTION)->text(), QString("Replace the file?"));
    QVERIFY(dialog.findControl<QPushButton>(CDlgYesNoPrompt::IDC_NO)->isDefault());
    QVERIFY(!dialog.findControl<QPushButton>(CDlgYesNoPrompt::IDC_YES)->isDefault());
    shelltest::SaveShot(&dialog, "shell_yes_no_prompt");
    // Return presses the default button, so an unthinking Enter answers No.
    QTest::keyClick(&dialog, Qt::Key_Return);
    QCOMPARE(dialog.result(), int(IDNO));
    // Through the services: the shell shows the dialog; headless says No.
    CShellUiServices services;
    vkui::ModalRecorder modal;
    QString shownCaption;
    // The test has no other access to the dialog that the service creates, so the caption is
    // copied out here. Yes is pressed because it differs from the default, which proves that the
    // user's choice is passed back.
    modal.AnswerModal([&shownCaption](QDialog& d) {
      d.show();
      shownCaption = d.windowTitle();
      static_cast<vkui::DialogBase&>(d).FireCommand(CDlgYesNoPrompt::IDC_YES);
      return d.result();
    });
    QCOMPARE(services.YesNoPrompt("Question?", "Caption"), int(IDYES));
    QCOMPARE(shownCaption, QString("Caption"));
    HeadlessUiServices headless;
    QCOMPARE(headless.YesNoPrompt("Question?", "Caption"), int(IDNO));
    vktest::ScriptedUiServices scripted;
    // With no answer scripted the reply is No, but the prompt is still recorded with its caption.
    QCOMPARE(scripted.YesNoPrompt("Question?", "Caption"), int(IDNO));
    QCOMPARE(scripted.Prompts().size(), size_t(1));
    QCOMPARE(scripted.Prompts()[0].caption, std::string("Caption"));
  }
};

VK_SHELL_TEST_MAIN(TestConsolesAndDialogs)
#include "test_consoles_and_dialogs.moc"
