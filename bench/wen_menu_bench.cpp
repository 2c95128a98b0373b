// A Wen menu of 1,000 parameters read from the scripted Wen device on
// 127.0.0.1, which answers at once: from LoadMenu until the page is built.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <filesystem>
#include <memory>
#include <string>

#include "../tests/support/TestSupport.h"
#include "../tests/support/WenTestPeer.h"
#include "../tests/vorlign/bdx/ui/WenPeerSupport.h"
#include "vorlign/bdx/VkBDXMenu.h"
#include "vorlign/bdx/VkBDXPaneLoader.h"
#include "vorlign/bdx/ui/WenPMenuView.h"

namespace {

// Generates a card description, loads it into a pane, connects the pane's slot to a scripted peer
// and times the menu view while it fills its page. Description() writes each parameter twice, once
// as a definition and once as an edit box, joined by name. The peer must be serving before
// LoadMenu runs, because the page is awaited through the Qt event loop.
constexpr int kParameters = 1000;

std::string Description() {
  std::string xml = "<Card><Protocol Type=\"WenP\"><WenControls>";
  for (int i = 0; i < kParameters; ++i) {
    std::string n(1, 'P');
    n += std::to_string(i);
    xml += "<Parameter><Names Parameter=\"" + n + "\" WenName=\"" + n + "\" Label=\"" + n +
           "\"/><Default Default=\"0\"/><Value Min=\"0\" Max=\"999\" Step=\"1\"/>"
           "<Display Min=\"0\" Max=\"999\" Step=\"1\" Format=\"%.0lf\" Unit=\"\"/></Parameter>";
  }
  xml += "</WenControls></Protocol><Menu Name=\"All\">";
  // The pName values must match the names written above, P0 to P999, since that is how an edit box
  // refers to its parameter.
  for (int i = 0; i < kParameters; ++i)
    xml += "<UControl Type=\"EditBox\" pName=\"P" + std::to_string(i) + "\" Width=\"120\" Height=\"24\"/>";
  return xml + "</Menu></Card>";
}

void BM_LoadMenuToPage(benchmark::State& state) {
  int argc = 1;
  char name[] = "wen_menu_bench";
  char* argv[] = {name, nullptr};
  // The platform is chosen when QApplication is constructed, so this has to come first.
  // QApplication also keeps references to argc and argv, which therefore live as long as the
  // function.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);

  vktest::TempDir dir;
  vktest::WriteAll(dir / "Card.xml", Description());
  auto slot = std::make_shared<wenpeer::PeerSlot>();
  slot->pane = std::make_shared<VkBDXData::CVkBDXPane>("Card");
  if (!VkBDXData::CVkBDXPaneLoader().LoadBDF(dir / "Card.xml", slot->pane.get())) {
    state.SkipWithError("description not read");
    return;
  }
  vktest::WenTestPeer peer;
  if (!slot->ConnectTo(peer.Port(), 3000) || !peer.Accept()) {
    state.SkipWithError("no connection");
    return;
  }
  peer.StartServing([](const std::string& line) -> std::vector<std::string> {
    if (line.rfind("get ", 0) != 0) return {};
    std::string answer(1, '[');
    // The last two characters of the request are replaced by the value: "get P5" plus two more
    // characters becomes "[get P5 = 7]" and a line feed. The "get " check above guarantees at
    // least four characters, so the subtraction cannot wrap below zero.
    answer.append(line, 0, line.size() - 2);
    answer += " = 7]\n";
    return {answer};
  });
  VkBDXData::CVkBDXMenu* menu = nullptr;
  slot->pane->GetMenu(0, menu);
  CWenPMenuView view;
  view.resize(800, 600);
  view.SetDevice(slot);
  for (auto _ : state) {
    // LoadMenu alone does not finish the page; events are processed in slices of up to 5 ms until
    // the view holds all 1,000 controls, and that wait is part of the measured time.
    view.LoadMenu(menu);
    while (view.GetControls().size() < kParameters) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  state.counters["parameters"] = kParameters;
  // Closes the device's side while the peer still exists; the peer is declared after the slot and
  // would otherwise be destroyed first.
  slot->Close();
}
BENCHMARK(BM_LoadMenuToPage)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
