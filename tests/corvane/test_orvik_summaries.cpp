// The I/O ports summary and the Pelto summary: their columns, the rows the
// host adds and refreshes by key, and how their cells are drawn.
#include <QFontMetricsF>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QtTest>

#include "QtTestMain.h"
#include "TestPictures.h"
#include "corvane/audio/DlgOrvikIOBoardSummary.h"
#include "corvane/audio/DlgOrvikPeltoSummary.h"
#include "vkdialog/ReportColumn.h"
#include "vkdialog/ReportControl.h"

namespace test_orvik_summaries {

using namespace VkControl;

// Test access to the port summary: the using-declaration makes FindRecord callable from the tests.
// Add fixes the texts and the temperature of 42, so a test states only the key, the board type and
// the flags it is about.
class Ports : public CDlgOrvikIOBoardSummary {
 public:
  using CDlgOrvikIOBoardSummary::FindRecord;
  // A present row with the supply flags given.
  void Add(uint16_t port, unsigned type, bool tempGood = true, bool s1a = true, bool s1b = true, bool s2a = true,
           bool s2b = true) {
    // The second argument marks the port as present. The last four flags are two pairs, one for
    // each supply: the first of a pair decides the PS cell, the second the fan cell beside it.
    AddRecord(port, 1, type, QStringLiteral("Type"), QStringLiteral("1 - 16"), QStringLiteral("PAL"), tempGood, 42, s1a,
              s1b, s2a, s2b);
  }
};

// Only widens access to FindRecord; rows are added and refreshed through the dialog's own methods.
class Peltos : public CDlgOrvikPeltoSummary {
 public:
  using CDlgOrvikPeltoSummary::FindRecord;
};

// Reads a row as the user sees it: each caption is asked for through its column, so the dashes of
// an absent port and texts such as "N/A" are included. The row is a position counted from 0, not
// the key given to AddRecord, and it must exist because the record is used unchecked.
QStringList RowTexts(vkreport::ReportControl* report, int row) {
  QStringList texts;
  vkreport::ReportRecord* record = report->GetRecord(row);
  for (int c = 0; c < report->GetColumnCount(); ++c) texts << record->GetItem(c)->GetCaption(report->GetColumn(c));
  return texts;
}

// Asks a record how it would draw one cell, without painting. The draw arguments are filled by
// hand, the record before the item, since the item is taken from it. An empty textColor in the
// result means that the cell sets no colour of its own.
vkreport::ReportItemMetrics MetricsOf(vkreport::ReportControl* report, int row, int column) {
  vkreport::ReportDrawArgs args;
  args.control = report;
  args.record = report->GetRecord(row);
  args.column = report->GetColumn(column);
  args.item = args.record->GetItem(column);
  vkreport::ReportItemMetrics metrics;
  args.record->GetItemMetrics(args, metrics);
  return metrics;
}

// The texts of a shown report that its columns cut: a heading needs its
// text and the header's margin on each side, a cell its caption in the cell's
// font and four pixels on each side.
QStringList CutTexts(vkreport::ReportControl* report) {
  QStringList cut;
  QHeaderView* header = report->header();
  // Taken from the header's own style, so the check follows whichever style the test runs under
  // instead of assuming a number of pixels.
  const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
  for (int c = 0; c < report->GetColumnCount(); ++c) {
    const int width = report->columnWidth(c);
    const QString heading = report->GetColumn(c)->GetCaption();
    // With a margin of 4, a heading 60 pixels wide needs 68: a column of 68 passes and one of 67
    // is reported.
    if (QFontMetricsF(header->font()).horizontalAdvance(heading) + 2 * margin > width)
      cut << QStringLiteral("heading \"%1\" in %2 pixels").arg(heading).arg(width);
    for (int row = 0; row < report->GetRecordCount(); ++row) {
      QFont font = report->font();
      // Bold text usually runs wider, so a bold "Error" measured in the plain font could be cut
      // without being noticed. The font starts afresh from the report's for each cell, which keeps
      // one cell's bold from reaching the next.
      font.setBold(MetricsOf(report, row, c).bold);
      const QString text = RowTexts(report, row)[c];
      if (QFontMetricsF(font).horizontalAdvance(text) + 8 > width)
        cut << QStringLiteral("row %1 \"%2\" in %3 pixels").arg(row).arg(text).arg(width);
    }
  }
  // An empty list means that nothing is cut. Otherwise the callers join the entries into the
  // failure message, which then names each text and the width it got.
  return cut;
}

// Sums the widths on screen, not the configured ones from GetWidth. Compared with the viewport's
// width, the sum tells whether the columns fill the report exactly or run past it.
int ColumnsWidth(vkreport::ReportControl* report) {
  int sum = 0;
  for (int c = 0; c < report->GetColumnCount(); ++c) sum += report->columnWidth(c);
  return sum;
}

// Red marks a bad temperature and "Error", yellow marks "N/A".
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kYellow = RGB(255, 255, 0);

class TestOrvikSummaries : public QObject {
  Q_OBJECT

 private slots:
  void portColumns() {
    Ports dlg;
    vkreport::ReportControl* report = dlg.GetReport();
    const char* captions[10] = {"Port ID",     "Active", "Type",   "Range", "Sync Reference",
                                "Temperature", "PS1",    "Fan #1", "PS2",   "Fan #2"};
    const int widths[10] = {50, 40, 120, 120, 80, 70, 40, 50, 40, 50};
    QCOMPARE(report->GetColumnCount(), 10);
    for (int c = 0; c < 10; ++c) {
      vkreport::ReportColumn* column = report->GetColumn(c);
      QCOMPARE(column->GetCaption(), QString::fromLatin1(captions[c]));
      // The widths are least widths: a heading that needs more gets it.
      QVERIFY(column->GetWidth() >= widths[c]);
      QVERIFY(!column->IsSortable());
      QVERIFY(column->GetAlignment().testFlag(Qt::AlignHCenter));
    }
    // "Port ID" fits into 50 pixels, so this column must keep its width exactly; a column grows
    // only when its heading needs it.
    QCOMPARE(report->GetColumn(0)->GetWidth(), widths[0]);
    // Without automatic sizing the columns are not squeezed into the report, which is what lets
    // noTextIsCut expect a scroll bar here and none in the Pelto summary.
    QVERIFY(!report->IsAutoColumnSizing());
    QVERIFY(!report->IsMultipleSelection());
    QVERIFY(!report->IsAllowEdit());
    QCOMPARE(report->font().pixelSize(), 14);
    // The report must also be reachable by its control id, and be the same object that GetReport
    // returns.
    QCOMPARE(vkui::FindControl(&dlg, CDlgOrvikIOBoardSummary::IDC_REPORT), static_cast<QWidget*>(report));
  }

  // Keys 1 to 5 land in rows 0 to 4, and the Port ID cell shows the key less one. The board types
  // differ on purpose, because the type decides which supply and fan cells carry a text at all.
  void portRows() {
    Ports dlg;
    vkreport::ReportControl* report = dlg.GetReport();
    // An absent port given real texts, a bad temperature and 99 degrees: none of them may show, so
    // each cell after "No" has to be a dash.
    dlg.AddRecord(1, 0, 28, QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z"), false, 99, false, false,
                  false, false);
    // Type 38 shows its supplies but dashes for the fans, although both fan flags are set.
    dlg.Add(2, 38);                                    // MADI
    // Type 47 has dashes in all four supply and fan cells, again with every flag set.
    dlg.Add(3, 47);                                    // embedder
    // Supply 1 has both flags clear and reads "N/A" twice; supply 2 has only its first flag and
    // reads "Active" and "Error".
    dlg.Add(4, 28, false, false, false, true, false);  // hot, supply 1 missing
    dlg.Add(5, 29, true, true, false, false, true);    // failed fan 1, failed supply 2
    // The sign is U+02DA, the ring above, not the degree sign U+00B0. The two look alike, but the
    // comparison is by character.
    const QString deg = QStringLiteral("42 \u02DAC");
    QCOMPARE(RowTexts(report, 0), (QStringList{"0", "No", "-", "-", "-", "-", "-", "-", "-", "-"}));
    QCOMPARE(RowTexts(report, 1),
             (QStringList{"1", "Yes", "Type", "1 - 16", "PAL", deg, "Active", "-", "Active", "-"}));
    QCOMPARE(RowTexts(report, 2), (QStringList{"2", "Yes", "Type", "1 - 16", "PAL", deg, "-", "-", "-", "-"}));
    QCOMPARE(RowTexts(report, 3),
             (QStringList{"3", "Yes", "Type", "1 - 16", "PAL", deg, "N/A", "N/A", "Active", "Error"}));
    QCOMPARE(RowTexts(report, 4),
             (QStringList{"4", "Yes", "Type", "1 - 16", "PAL", deg, "Active", "Error", "Error", "Good"}));

    // An absent port: nothing coloured, its temperature counts as good.
    for (int c = 0; c < 10; ++c) QVERIFY(!MetricsOf(report, 0, c).textColor);
    // The row was added with a bad temperature, so this shows that absence overrides the flag. The
    // lookup takes key 1, while the same row is position 0 for the report.
    QVERIFY(dlg.FindRecord(1)->IsTemperatureGood());
    // Bold yellow "N/A", bold red temperature and "Error"; other cells plain.
    QCOMPARE(MetricsOf(report, 3, 6).textColor, std::optional<COLORREF>(kYellow));
    QVERIFY(MetricsOf(report, 3, 6).bold);
    QCOMPARE(MetricsOf(report, 3, 5).textColor, std::optional<COLORREF>(kRed));
    QVERIFY(MetricsOf(report, 3, 5).bold);
    QCOMPARE(MetricsOf(report, 4, 7).textColor, std::optional<COLORREF>(kRed));
    QVERIFY(MetricsOf(report, 4, 7).bold);
    // Colour belongs to the single cell: supply 1 is "Active" and stays plain beside its red fan
    // cell.
    QVERIFY(!MetricsOf(report, 4, 6).textColor);
    QVERIFY(!MetricsOf(report, 4, 5).bold && !MetricsOf(report, 4, 2).bold);
    dlg.show();
    vktest::SaveShot(&dlg, QStringLiteral("orvik_ioports_summary"));
  }

  // The decided rule in the summary: installed when either flag is set, the
  // power text from the first flag and the fan text from the second.
  void portSupplyTexts_data() {
    QTest::addColumn<bool>("first");
    QTest::addColumn<bool>("second");
    QTest::addColumn<QString>("power");
    QTest::addColumn<QString>("fan");
    QTest::newRow("both clear") << false << false << "N/A"
                                << "N/A";
    QTest::newRow("power only") << true << false << "Active"
                                << "Error";
    QTest::newRow("fan only") << false << true << "Error"
                              << "Good";
    QTest::newRow("both set") << true << true << "Active"
                              << "Good";
  }
  void portSupplyTexts() {
    QFETCH(bool, first);
    QFETCH(bool, second);
    QFETCH(QString, power);
    QFETCH(QString, fan);
    Ports dlg;
    // Type 28 is used because it shows both supply and fan texts, where types 38 and 47 would hide
    // some behind dashes. Both supplies get the same pair of flags, so they must read alike.
    dlg.Add(2, 28, true, first, second, first, second);
    const QStringList texts = RowTexts(dlg.GetReport(), 0);
    // Columns 6 to 9 are PS1, Fan #1, PS2 and Fan #2.
    QCOMPARE(texts.mid(6), (QStringList{power, fan, power, fan}));
  }

  // Keys 2, 2 and 3 give three rows: adding does not look for an existing key, so duplicates are
  // possible and lookup and refresh have to agree on which one they mean.
  void portRefresh() {
    Ports dlg;
    vkreport::ReportControl* report = dlg.GetReport();
    dlg.Add(2, 28);
    dlg.Add(2, 28);
    dlg.Add(3, 28);
    // Kept to prove later that refreshing key 2 leaves the row of key 3 alone.
    const QStringList before = RowTexts(report, 2);
    // An unknown key changes nothing.
    dlg.RefreshRecord(9, 0, 28, QString(), QString(), QString(), true, 0, false, false, false, false);
    for (int r = 0; r < 3; ++r) QCOMPARE(RowTexts(report, r)[1], QStringLiteral("Yes"));
    // Of two rows with one key only the first changes; the port id stays.
    dlg.RefreshRecord(2, 0, 28, QString(), QString(), QString(), false, 0, false, false, false, false);
    QCOMPARE(RowTexts(report, 0), (QStringList{"1", "No", "-", "-", "-", "-", "-", "-", "-", "-"}));
    QCOMPARE(RowTexts(report, 1)[1], QStringLiteral("Yes"));
    QCOMPARE(RowTexts(report, 2), before);
    // The lookup returns the first row with the key, the same one the refresh has just changed.
    // For an unknown key it returns null, so callers have to check.
    QVERIFY(dlg.FindRecord(2) == report->GetRecord(0));
    QVERIFY(dlg.FindRecord(2)->IsTemperatureGood());
    QVERIFY(!dlg.FindRecord(7));
    // Back again with new values.
    dlg.RefreshRecord(2, 1, 37, QStringLiteral("MADI"), QStringLiteral("r"), QStringLiteral("s"), false, 70, true,
                      false, false, false);
    QCOMPARE(RowTexts(report, 0),
             (QStringList{"1", "Yes", "MADI", "r", "s", QStringLiteral("70 \u02DAC"), "Active", "-", "N/A", "-"}));
    // The refresh replaces the board type as well, from 28 to 37. That is why the fan cells above
    // are dashes, although the first supply has its fan flag clear and would read "Error" on type
    // 28.
    QCOMPARE(dlg.FindRecord(2)->GetBoardType(), uint16_t(37));
    QCOMPARE(MetricsOf(report, 0, 5).textColor, std::optional<COLORREF>(kRed));
  }

  // The longest texts the hosts give: no heading or cell is cut, the Pelto
  // columns share the report's width, the port columns keep their widths as
  // least widths and the report scrolls to what does not fit.
  void noTextIsCut() {
    Peltos peltos;
    vkreport::ReportControl* peltoReport = peltos.GetReport();
    // Gives the keys 0 to 3, two slots for each of two names: frame 1, side 0 is key 2.
    for (uint16_t frame = 0; frame < 2; ++frame)
      for (uint16_t side = 0; side < 2; ++side)
        peltos.AddRecord(
            static_cast<uint16_t>(2 * frame + side), frame ? QStringLiteral("EPelto2") : QStringLiteral("Pelto1"),
            side ? QStringLiteral("Redundant") : QStringLiteral("Primary"), 1, QStringLiteral("192.168.100.200"),
            QStringLiteral("1025 to 1536"), QStringLiteral("ORV-PEL-00012345"), QStringLiteral("Redundant_Pelto"),
            side != 0, 105, side ? QStringLiteral("ERROR") : QStringLiteral("OK"));
    peltos.show();
    // Lets the pending show and layout events run, so that the widths measured next are those of
    // the report at its final size.
    QCoreApplication::processEvents();
    QStringList cut = CutTexts(peltoReport);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
    // The sum has to match exactly: a smaller one would leave a gap at the right, a larger one
    // would need scrolling, which the next check rules out.
    QCOMPARE(ColumnsWidth(peltoReport), peltoReport->viewport()->width());
    QCOMPARE(peltoReport->horizontalScrollBar()->maximum(), 0);
    // A refresh with a longer text widens its column; the rest give way.
    peltos.RefreshRecord(0, 1, QStringLiteral("192.168.100.200"), QStringLiteral("1025 to 1536"),
                         QStringLiteral("ORV-PEL-00012345-A"), QStringLiteral("1080p_29_97"), false, 105,
                         QStringLiteral("ERROR"));
    // Measured without processing events first, so the refresh itself must have fitted the columns
    // by the time it returns.
    cut = CutTexts(peltoReport);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
    QCOMPARE(ColumnsWidth(peltoReport), peltoReport->viewport()->width());
    vktest::SaveShot(&peltos, QStringLiteral("orvik_pelto_summary_long_texts"));

    Ports ports;
    vkreport::ReportControl* portReport = ports.GetReport();
    // The supplies field is passed as the fan flag of supply 1. With it false, type 28 has to fit
    // a bold "Error" into the narrow Fan #1 column.
    const struct {
      unsigned type;
      const char* name;
      bool supplies;
    } boards[] = {{65, "256 Ch. Deembedder II", true}, {37, "MADI", false}, {28, "AES 16 In / 16 Out", false}};
    uint16_t port = 1;
    for (const auto& b : boards)
      ports.AddRecord(port++, 1, b.type, QString::fromLatin1(b.name), QStringLiteral("1025 to 1088 / 1025 to 1088"),
                      QStringLiteral("1080p_29_97"), false, 105, true, b.supplies, true, true);
    // An absent port among the long rows, so the dashes and "No" are measured too.
    ports.AddRecord(port++, 0, 0, QString(), QString(), QString(), true, 0, false, false, false, false);
    ports.show();
    QCoreApplication::processEvents();
    cut = CutTexts(portReport);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
    // The same least widths as in portColumns, now checked against the widths on screen after long
    // texts were added; change both lists together.
    const int partWidths[10] = {50, 40, 120, 120, 80, 70, 40, 50, 40, 50};
    for (int c = 0; c < 10; ++c) QVERIFY(portReport->columnWidth(c) >= partWidths[c]);
    // More than the report holds: it scrolls to the last column.
    QVERIFY(ColumnsWidth(portReport) > portReport->viewport()->width());
    // The range equals the overflow in pixels: columns of 900 in a viewport of 700 would give 200.
    // At the maximum the right edge of the last column meets the edge of the report.
    QCOMPARE(portReport->horizontalScrollBar()->maximum(), ColumnsWidth(portReport) - portReport->viewport()->width());
    vktest::SaveShot(&ports, QStringLiteral("orvik_port_summary_long_texts"));
  }

  void peltoColumnsAndRows() {
    Peltos dlg;
    vkreport::ReportControl* report = dlg.GetReport();
    const char* captions[9] = {"Pelto",      "Slot",           "Active",      "IP Address", "Output Range",
                               "Serial Num", "Sync Reference", "Temperature", "Power"};
    const int widths[9] = {60, 80, 60, 100, 100, 160, 100, 70, 70};
    QCOMPARE(report->GetColumnCount(), 9);
    for (int c = 0; c < 9; ++c) {
      QCOMPARE(report->GetColumn(c)->GetCaption(), QString::fromLatin1(captions[c]));
      // Exact here, where the port columns need only reach a minimum. It is read before the dialog
      // is shown and before any row is added.
      QCOMPARE(report->GetColumn(c)->GetWidth(), widths[c]);
      QVERIFY(report->GetColumn(c)->IsAutoSize());
      QVERIFY(!report->GetColumn(c)->IsSortable());
    }
    QVERIFY(report->IsAutoColumnSizing());
    QCOMPARE(report->font().pixelSize(), 14);
    dlg.AddRecord(0, QStringLiteral("Pelto1"), QStringLiteral("Primary"), 1, QStringLiteral("10.1.1.10"),
                  QStringLiteral("1 - 512"), QStringLiteral("SN"), QStringLiteral("PAL"), false, 75,
                  QStringLiteral("Error"));
    // An inactive slot with filler texts and a bad temperature: its cells must turn into dashes,
    // and the temperature must stay uncoloured.
    dlg.AddRecord(1, QStringLiteral("Pelto1"), QStringLiteral("Redundant"), 0, QStringLiteral("x"), QStringLiteral("x"),
                  QStringLiteral("x"), QStringLiteral("x"), false, 0, QStringLiteral("x"));
    dlg.AddRecord(2, QStringLiteral("Pelto2"), QStringLiteral("Primary"), 1, QStringLiteral("10.1.1.12"),
                  QStringLiteral("513 - 1024"), QStringLiteral("SN2"), QStringLiteral("PAL"), true, 30,
                  QStringLiteral("N/A"));
    QCOMPARE(RowTexts(report, 0), (QStringList{"Pelto1", "Primary", "Yes", "10.1.1.10", "1 - 512", "SN", "PAL",
                                               QStringLiteral("75 \u02DAC"), "Error"}));
    QCOMPARE(RowTexts(report, 1), (QStringList{"Pelto1", "Redundant", "No", "-", "-", "-", "-", "-", "-"}));
    // The power cell takes its colour from the text handed in, as no flags are passed for it:
    // "Error" gives red and "N/A" in row 2 gives yellow.
    QCOMPARE(MetricsOf(report, 0, 8).textColor, std::optional<COLORREF>(kRed));
    QVERIFY(MetricsOf(report, 0, 8).bold);
    QCOMPARE(MetricsOf(report, 0, 7).textColor, std::optional<COLORREF>(kRed));
    QCOMPARE(MetricsOf(report, 2, 8).textColor, std::optional<COLORREF>(kYellow));
    QVERIFY(!MetricsOf(report, 2, 7).bold);
    QVERIFY(!MetricsOf(report, 1, 7).textColor);
    QVERIFY(!MetricsOf(report, 0, 3).bold);
    dlg.show();
    vktest::SaveShot(&dlg, QStringLiteral("orvik_pelto_summary"));

    // Refresh by key: name and slot stay; an unknown key changes nothing.
    dlg.RefreshRecord(1, 1, QStringLiteral("10.1.1.18"), QStringLiteral("1 - 512"), QStringLiteral("SR"),
                      QStringLiteral("NTSC"), true, 33, QStringLiteral("OK"));
    QCOMPARE(RowTexts(report, 1), (QStringList{"Pelto1", "Redundant", "Yes", "10.1.1.18", "1 - 512", "SR", "NTSC",
                                               QStringLiteral("33 \u02DAC"), "OK"}));
    // Going inactive hides the old values and also resets the temperature to good, although the
    // call passes false.
    dlg.RefreshRecord(0, 0, QString(), QString(), QString(), QString(), false, 0, QString());
    QCOMPARE(RowTexts(report, 0), (QStringList{"Pelto1", "Primary", "No", "-", "-", "-", "-", "-", "-"}));
    QVERIFY(dlg.FindRecord(0)->IsTemperatureGood());
    dlg.RefreshRecord(7, 1, QString(), QString(), QString(), QString(), false, 0, QString());
    QVERIFY(!dlg.FindRecord(7));
    // Neither refreshing nor looking up key 7 may have added a row.
    QCOMPARE(report->GetRecordCount(), 3);
  }
};

}  // namespace test_orvik_summaries

// The test class carries Q_OBJECT in a source file, so its moc output must be included here;
// without it the meta-object that lists the test slots would be missing.
VK_QTEST_MAIN(test_orvik_summaries::TestOrvikSummaries)
#include "test_orvik_summaries.moc"
