// The calculator import driver: the catalogue's rows, the port list, and
// whole imports from simulated calculators (tests/peers/ticalc.cpp) and a
// simulated Tarvik (tests/peers/tarvik.cpp) on pseudo-terminals, with the
// import dialog replaced by a stand-in that scans and chooses as a user
// would.
#include "../Tarvik/TarvikPeer.h"
#include "BrainFixture.h"
#include "CWinProgressDlg.h"
#include "CWinTarn.h"
#include "DialogDoubles.h"
#include "LinkPeer.h"
#include "ModalDialogs.h"
#include "ScopedDeviceListing.h"

#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDialogs.h"
#include "GPreferences.h"
#include "GSourceServer.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GTIImport.h"
#include "GUIGraph2D.h"
#include "GUITable.h"
#include "GTextUtils.h"

#include <QApplication>
#include <QProgressBar>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace
{
typedef std::vector<std::string> Texts;

// Narrow text, because the catalogue's rows are std::string. Key below gives the wide form that
// message boxes and units are compared with.
std::string Heading(const wchar_t* key)
{
    return GTextUtils::ConvertWideToNarrow(GTextUtils::GetStringByKey(key));
}

std::wstring Key(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// Every position the progress window's bar takes; the hook runs at each.
class ProgressWatcher : public QObject
{
public:
    // The progress window is made and destroyed inside the import, where the test has no pointer
    // to it. A filter on the application sees the events of its objects all the same.
    ProgressWatcher() { qApp->installEventFilter(this); }
    ~ProgressWatcher() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A bar is taken up when it is shown, and only if its window is the progress dialog. A
        // second show of the same bar must not connect again, or each position would be recorded
        // twice.
        if (event->type() == QEvent::Show)
            if (auto* bar = qobject_cast<QProgressBar*>(watched))
                if (dynamic_cast<CWinProgressDlg*>(bar->window()) && !mWatched.count(bar))
                {
                    mWatched.insert(bar);
                    QObject::connect(bar, &QProgressBar::valueChanged, this,
                                     [this](int position)
                                     {
                                         // The signal comes only when the value changes, so a
                                         // position set twice in a row appears once.
                                         mPositions.push_back(position);
                                         if (mHook)
                                             mHook(position);
                                     });
                }
        // False passes the event on; the watcher only looks.
        return false;
    }

    std::vector<int> mPositions;
    // Called from within the import, at the moment the bar moves, so a test can interfere at a
    // chosen point of it.
    std::function<void(int)> mHook;

private:
    std::set<QObject*> mWatched;
};

class TIImport : public BrainFixture
{
protected:
    TIImport() { Brain(); }
    ~TIImport() override
    {
        // The calculator sources are children of the brain's source server, so the current one is
        // deleted while the brain still exists.
        GTIImport::DeleteCurrentSource();
        DeleteBrain();
    }

    // File > New: a new experiment, its page telling what to do.
    void NewExperiment()
    {
        Brain().Message(142, nullptr);
        // Messages still pending would otherwise change the page after a test has recorded its
        // state.
        GMessenger::DeliverAllPendingMessages();
    }
    // The type number picks the IDs and the cast then drops whatever is not an Object. Without a
    // current page the result is empty.
    template <typename Object> std::vector<Object*> PageObjects(int type)
    {
        std::vector<Object*> objects;
        GPage* page = Brain().GetCurrentPage();
        for (int id : page ? page->GetObjectIDsOfType(type) : std::vector<int>())
            if (auto* object = dynamic_cast<Object*>(page->GetChildPtrFromID(id)))
                objects.push_back(object);
        return objects;
    }
    // The serial port of the peer is the machine's only one.
    void OnlyPort(const std::string& node)
    {
        // The node is given with its folder here, "/dev/" and the peer's name; the settings take
        // the name alone.
        mListing.serialPorts.clear();
        mListing.AddSerialPort(node);
    }
    // A missing column gives an empty vector just as an empty one does, so a test that expects no
    // values must first check that the column exists.
    static std::vector<double> Values(GColumn* column)
    {
        std::vector<double> values;
        for (std::uint32_t row = 0; column && row < column->GetNumCells(); ++row)
            values.push_back(column->GetValueAt(row));
        return values;
    }
    // Counts the sources left in the server. GetCurrentSourceID tells of the current one only and
    // would miss one that was forgotten but not deleted.
    static int CalculatorSources()
    {
        int count = 0;
        GSourceServer* server = GetAppBrain()->GetSourceServer();
        for (int i = 0; i < server->GetChildCount(); ++i)
            if (dynamic_cast<GTICalculatorSource*>(server->GetChildPtrFromIndex(i)))
                ++count;
        return count;
    }

    ScopedDeviceListing mListing;
};

// The dialog's part: the port of the preferences, a scan and a catalogue,
// then the items chosen.
bool ScanAndChoose(SGTIImportSettings* settings, const std::string& port, STICatalogLists chosen)
{
    // Port and choice are the test's own; what the scan finds out beyond them, such as the model,
    // comes back in the same settings.
    settings->portName = GTextUtils::ConvertNarrowToWide(port);
    if (!GTIImport::ScanForCalculator(settings))
        return false;
    // Asked for as the dialog would, but not compared with the choice: a name missing in the
    // catalogue would still be passed on.
    STICatalogLists catalog;
    if (!GTIImport::RequestCatalog(&catalog, false))
        return false;
    // Filled in only now, because the scan is what makes the source. Callers leave the ID unset.
    chosen.sourceID = GTIImport::GetCurrentSourceID();
    settings->catalog = chosen;
    return true;
}
// The dialog's part for the lists named, on the port.
std::function<bool(SGTIImportSettings*)> ChoosingLists(const std::string& port, std::vector<std::string> lists)
{
    // Captured by value, since the returned function runs later, inside the import, when the
    // arguments are gone.
    return [port, lists](SGTIImportSettings* settings)
    {
        STICatalogLists chosen;
        chosen.lists = lists;
        return ScanAndChoose(settings, port, chosen);
    };
}
} // namespace

TEST(TIImportRows, SectionsAreHeadedAndOrderedByListNumberWithTheirCommonFolderCut)
{
    const std::string time = Heading(L"ZUZI_CBLTARVIK_TIME");
    const std::string lists = Heading(L"ZUZI_TI_LIST_SEPARATOR");
    const std::string tables = Heading(L"ZUZI_TI_CBLDATA_SEPARATOR");
    const std::string saved = Heading(L"ZUZI_TI_ARCHIVE_SEPARATOR");
    // L with a subscript one in UTF-8. The first case below shows that it sorts as number 1, ahead
    // of L2.
    const std::string l1 = "L\xE2\x82\x81";
    struct Case
    {
        Texts lists, tables, experiments;
        Texts rows;
        std::string listFolder, tableFolder;
    };
    // The first case puts the time first, then the numbers by value, so that L2 precedes L10, and
    // the unnumbered ABC last. A folder is cut only when the whole section shares it: main\L1 and
    // main\L2 lose it, main\L1 and other\L2 keep theirs. An empty section has no heading.
    const Case cases[] = {
        {{"L10", "L2", time, l1, "ABC"}, {}, {}, {lists, time, l1, "L2", "L10", "ABC"}, "", ""},
        {{"main\\L1", "main\\L2"}, {}, {}, {lists, "L1", "L2"}, "main\\", ""},
        {{"main\\L1", "other\\L2"}, {}, {}, {lists, "main\\L1", "other\\L2"}, "", ""},
        {{"L3", "L1"}, {"T", "L2"}, {"Run", "E2"}, {lists, "L1", "L3", tables, "L2", "T", saved, "E2", "Run"}, "", ""},
        {{}, {"main\\tab1"}, {}, {tables, "tab1"}, "", "main\\"},
        {{}, {}, {}, {}, "", ""},
    };
    for (const Case& c : cases)
    {
        const STICatalogRows rows = GTIImport::BuildCatalogList(c.lists, c.tables, c.experiments);
        EXPECT_EQ(c.rows, rows.items) << c.rows.size();
        // The counts leave the headings out: the fourth case has nine rows but counts of 2, 2 and
        // 2.
        EXPECT_EQ(static_cast<int>(c.lists.size()), rows.listCount);
        EXPECT_EQ(static_cast<int>(c.tables.size()), rows.dataTableCount);
        EXPECT_EQ(static_cast<int>(c.experiments.size()), rows.experimentCount);
        EXPECT_EQ(c.listFolder, rows.listFolder);
        EXPECT_EQ(c.tableFolder, rows.dataTableFolder);
    }
}

TEST_F(TIImport, ATarvikImportWithoutAnyPortSaysSoWithoutADialog)
{
    mListing.serialPorts.clear();
    ScopedDialogDouble dialog(&GDialogs::DoTIImportDlg, [](SGTIImportSettings*) { return true; });
    ScopedMessageBoxLog boxes;
    EXPECT_EQ(-1, GTIImport::Import(true));
    EXPECT_EQ(0, dialog.Calls());
    EXPECT_EQ(std::vector<std::wstring>{Key(L"ZUZI_NO_PORTS_FOUND")}, boxes.Texts());
    // A calculator is always offered its USB entries after the free ports.
    mListing.AddSerialPort("/dev/ttyS0");
    std::vector<int> kinds;
    EXPECT_EQ((std::vector<std::wstring>{L"ttyS0", Key(L"ZUZI_TI_GRAPH_LINK_USB_PORT_NAME"), Key(L"ZUZI_USB_DIRECT")}),
              GTIImport::GetPortList(false, &kinds));
    // The kinds run parallel to the names: 0 for the serial port, 1 for the link cable, 2 for
    // direct USB.
    EXPECT_EQ((std::vector<int>{0, 1, 2}), kinds);
}

TEST_F(TIImport, ThreeListsBecomeOneDataSetWithTheProgressInEqualStepsAndUndoRemovesIt)
{
    LinkPeer calculator({"73"});
    const GPortRef port = calculator.SerialPort();
    const std::string node = GTextUtils::ConvertWideToNarrow(port.GetDisplayName());
    OnlyPort("/dev/" + node);
    ScopedDialogDouble dialog(&GDialogs::DoTIImportDlg, ChoosingLists(node, {"L1", "L2", "ABC"}));
    // Gives the undo stack room, since the end of the test takes the import back.
    Brain().GetPreferences()->mUndoLevels = 3;
    ScopedMessageBoxLog boxes;
    // Must exist before the import starts, or the first positions would be missed.
    ProgressWatcher progress;
    EXPECT_EQ(0, GTIImport::Import(false));
    EXPECT_TRUE(boxes.Texts().empty());
    // Each list moves the bar by 33: L1 starts at 2, L2 at 35 and ABC at 68, and 99 marks the end.
    EXPECT_EQ((std::vector<int>{1, 2, 35, 68, 99}), progress.mPositions);

    GDataSet* dataSet = Brain().GetDataWorld()->GetDataSet(L"TI-83/84 Plus");
    ASSERT_NE(nullptr, dataSet);
    EXPECT_EQ((std::vector<double>{1, 2.5, -3}), Values(dataSet->GetColumnByName(L"L1")));
    // Checked before the values: L2 is empty on the calculator, yet it must arrive as a column.
    ASSERT_NE(nullptr, dataSet->GetColumnByName(L"L2"));
    EXPECT_TRUE(Values(dataSet->GetColumnByName(L"L2")).empty());
    EXPECT_EQ((std::vector<double>{10, 20}), Values(dataSet->GetColumnByName(L"ABC")));
    EXPECT_EQ(Key(L"ZUZI_DEFAULT_UNITS"), dataSet->GetColumnByName(L"ABC")->GetUnits());
    // The source is named by model and port, as in "TI-83/84 Plus (pts/3)".
    EXPECT_EQ(L"TI-83/84 Plus (" + GTextUtils::ConvertNarrowToWide(node) + L")", dataSet->GetSourceName());
    // The choices are kept for the next import, the source is gone.
    EXPECT_EQ(GTextUtils::ConvertNarrowToWide(node), Brain().GetPreferences()->mTIPortName);
    EXPECT_EQ(0x73, static_cast<unsigned char>(Brain().GetPreferences()->mTIModel));
    EXPECT_EQ(0, GTIImport::GetCurrentSourceID());
    EXPECT_EQ(0, CalculatorSources());

    // Reading the back of an empty stack is undefined, so the test stops here if the import left
    // no entry.
    ASSERT_FALSE(Brain().GetUndoStack().empty());
    EXPECT_EQ(Key(L"ZUZI_FILEIMPORTTI"), Brain().GetUndoStack().back().label);
    // One undo takes the whole data set away, not a single column.
    Brain().DoAppUndo();
    EXPECT_EQ(nullptr, Brain().GetDataWorld()->GetDataSet(L"TI-83/84 Plus"));
}

TEST_F(TIImport, ACalculatorUnpluggedAtTheSecondListLeavesTheFirstAndNamesTheList)
{
    LinkPeer calculator({"73"});
    const std::string node = GTextUtils::ConvertWideToNarrow(calculator.SerialPort().GetDisplayName());
    OnlyPort("/dev/" + node);
    // ABC stands in the middle on purpose: one list comes before the failure and one would come
    // after it.
    ScopedDialogDouble dialog(&GDialogs::DoTIImportDlg, ChoosingLists(node, {"L1", "ABC", "L2"}));
    ScopedMessageBoxLog boxes;
    ProgressWatcher progress;
    // The second item's progress shows just before it is asked for.
    progress.mHook = [&](int position)
    {
        // With three lists chosen, the bar stands at 35 when the second begins, so L1 is in by now
        // and ABC has not come.
        if (position == 35)
            calculator.End();
    };
    // Still 0, because L1 was imported. An import that brings nothing returns -1, as the damaged
    // list below shows.
    EXPECT_EQ(0, GTIImport::Import(false));
    GDataSet* dataSet = Brain().GetDataWorld()->GetDataSet(L"TI-83/84 Plus");
    ASSERT_NE(nullptr, dataSet);
    EXPECT_EQ((std::vector<double>{1, 2.5, -3}), Values(dataSet->GetColumnByName(L"L1")));
    EXPECT_EQ(nullptr, dataSet->GetColumnByName(L"ABC"));
    EXPECT_EQ(nullptr, dataSet->GetColumnByName(L"L2"));
    // One message, for ABC alone: L2, which did not come either, gets none of its own.
    ASSERT_EQ(1u, boxes.Texts().size());
    EXPECT_EQ(L"\"ABC\" could not be imported. The data imported before it was kept.", boxes.Texts()[0]);
    // The bar is brought to its end although the import stopped early.
    EXPECT_EQ(99, progress.mPositions.back());
}

// File > Import > Calculator as the menu runs it, into a new experiment:
// the lists come into a table, and the new graph plots the lists that hold
// values (ABC against L1), not the empty L2.
TEST_F(TIImport, TheImportsGraphPlotsTheListsThatHoldValues)
{
    LinkPeer calculator({"73"});
    const std::string node = GTextUtils::ConvertWideToNarrow(calculator.SerialPort().GetDisplayName());
    OnlyPort("/dev/" + node);
    ScopedDialogDouble dialog(&GDialogs::DoTIImportDlg, ChoosingLists(node, {"L1", "L2", "ABC"}));
    NewExperiment();
    ScopedMessageBoxLog boxes;
    EXPECT_EQ(0, Brain().Message(153, nullptr));
    EXPECT_TRUE(boxes.Texts().empty());
    GDataSet* dataSet = Brain().GetDataWorld()->GetDataSet(L"TI-83/84 Plus");
    ASSERT_NE(nullptr, dataSet);
    GColumn* l1 = dataSet->GetColumnByName(L"L1");
    GColumn* l2 = dataSet->GetColumnByName(L"L2");
    GColumn* abc = dataSet->GetColumnByName(L"ABC");
    // The pointers are used unchecked from here on.
    ASSERT_TRUE(l1 && l2 && abc);
    // Exactly one table and one graph: the import must not leave a second of either on the new
    // page.
    const std::vector<GUITable*> tables = PageObjects<GUITable>(73);
    ASSERT_EQ(1u, tables.size());
    for (const GColumn* column : {l1, l2, abc})
        EXPECT_TRUE(tables.front()->IsColumnInList(column->GetID())) << "the table shows every list imported";
    const std::vector<GUIGraph2D*> graphs = PageObjects<GUIGraph2D>(70);
    ASSERT_EQ(1u, graphs.size());
    // L1, the first list with values, is the base the graph plots against.
    EXPECT_EQ(l1->GetID(), graphs.front()->GetBaseColumnID());
    // The comparison is exact, so the empty L2 would be noticed among the plotted columns.
    EXPECT_EQ(std::vector<int>{abc->GetID()}, graphs.front()->GetPlottedColumnIDsOfType68(false));
}

// A list whose data comes damaged (its checksum wrong only in the high
// byte, which a check of the low byte alone would pass) is not imported:
// the user is told, and the numbers that were read are not taken. Nothing
// else was imported: no data set of nothing is left, nor a table for it.
TEST_F(TIImport, AListWithADamagedChecksumIsNotImported)
{
    LinkPeer calculator({"73", "bad-sum-high"});
    const std::string node = GTextUtils::ConvertWideToNarrow(calculator.SerialPort().GetDisplayName());
    OnlyPort("/dev/" + node);
    ScopedDialogDouble dialog(&GDialogs::DoTIImportDlg, ChoosingLists(node, {"L1"}));
    NewExperiment();
    // Recorded after the new experiment is made, so that its own objects and data sets count as
    // already there.
    const std::vector<int> before = Brain().GetCurrentPage()->GetChildIDVector();
    const std::vector<int> dataSetsBefore = Brain().GetDataWorld()->GetChildIDVectorOfType(65);
    ScopedMessageBoxLog boxes;
    // With the only list refused nothing was imported, hence -1 and not the 0 of a partial import.
    EXPECT_EQ(-1, Brain().Message(153, nullptr));
    ASSERT_EQ(1u, boxes.Texts().size());
    // Only the list's name is looked for, so the rest of the wording may change.
    EXPECT_NE(std::wstring::npos, boxes.Texts()[0].find(L"\"L1\"")) << boxes.Texts()[0];
    EXPECT_EQ(nullptr, Brain().GetDataWorld()->GetDataSet(L"TI-83/84 Plus")) << "no data set of nothing";
    // Comparing the IDs also catches an empty data set left under another name than the model's.
    EXPECT_EQ(dataSetsBefore, Brain().GetDataWorld()->GetChildIDVectorOfType(65));
    EXPECT_EQ(before, Brain().GetCurrentPage()->GetChildIDVector()) << "the page as it was: no empty table";
}

// A CBL 2 channel whose second block of points comes damaged is not
// imported: its later blocks would have joined on past the gap, a column of
// 700 points at the wrong times taken as whole.
TEST_F(TIImport, ACBL2ChannelWithADamagedBlockIsNotImported)
{
    LinkPeer unit({"42", "garble=5:1:0:501:1000"});
    const std::string node = GTextUtils::ConvertWideToNarrow(unit.SerialPort(0x42).GetDisplayName());
    OnlyPort("/dev/" + node);
    // Time is asked for first, so something has already been kept when CH1 fails and the message
    // about kept data applies.
    ScopedDialogDouble dialog(&GDialogs::DoTIImportDlg, ChoosingLists(node, {"Time", "CH1"}));
    ScopedMessageBoxLog boxes;
    GTIImport::Import(false);
    ASSERT_EQ(1u, boxes.Texts().size());
    EXPECT_EQ(L"\"CH1\" could not be imported. The data imported before it was kept.", boxes.Texts()[0]);
    GDataSet* dataSet = Brain().GetDataWorld()->GetDataSet(GTICalculatorSource::GetModelName(0x42));
    ASSERT_NE(nullptr, dataSet);
    // The time column is whole with 1200 points. CH1 without its 500 damaged ones would have had
    // 700, so the column is left out entirely instead of shortened.
    EXPECT_EQ(1200u, Values(dataSet->GetColumnByName(L"Time")).size());
    EXPECT_EQ(nullptr, dataSet->GetColumnByName(L"CH1"));
}

TEST_F(TIImport, ADataTableArrivesWithItsTitlesAsUnitsAndAListWithoutItsFolder)
{
    LinkPeer calculator({"98"});
    const std::string node = GTextUtils::ConvertWideToNarrow(calculator.SerialPort().GetDisplayName());
    OnlyPort("/dev/" + node);
    ScopedDialogDouble dialog(&GDialogs::DoTIImportDlg,
                              [&](SGTIImportSettings* settings)
                              {
                                  STICatalogLists chosen;
                                  // Items are asked for by their full names, folder included; the
                                  // column is then found as data1.
                                  chosen.lists = {"main\\data1"};
                                  chosen.dataTables = {"main\\tab1"};
                                  return ScanAndChoose(settings, node, chosen);
                              });
    EXPECT_EQ(0, GTIImport::Import(false));
    GDataSet* dataSet = Brain().GetDataWorld()->GetDataSet(GTICalculatorSource::GetModelName(0x98));
    ASSERT_NE(nullptr, dataSet);
    EXPECT_EQ((std::vector<double>{1.5, -2, 300}), Values(dataSet->GetColumnByName(L"data1")));
    // The table tab1 becomes one column for each of its own, c1 and c2, in the same data set as
    // the list.
    GColumn* time = dataSet->GetColumnByName(L"c1");
    GColumn* temperature = dataSet->GetColumnByName(L"c2");
    ASSERT_NE(nullptr, time);
    ASSERT_NE(nullptr, temperature);
    // The titles inside the table end up as units, while the columns keep the names c1 and c2.
    EXPECT_EQ(L"time", time->GetUnits());
    EXPECT_EQ(L"temp", temperature->GetUnits());
    EXPECT_EQ((std::vector<double>{3.5, 4}), Values(temperature));
}

TEST_F(TIImport, CancellingDeletesTheSourceTheScanMade)
{
    LinkPeer calculator({"73"});
    const std::string node = GTextUtils::ConvertWideToNarrow(calculator.SerialPort().GetDisplayName());
    OnlyPort("/dev/" + node);
    int scanned = 0;
    ScopedDialogDouble dialog(&GDialogs::DoTIImportDlg,
                              [&](SGTIImportSettings* settings)
                              {
                                  settings->portName = GTextUtils::ConvertNarrowToWide(node);
                                  EXPECT_TRUE(GTIImport::ScanForCalculator(settings));
                                  scanned = CalculatorSources();
                                  return false;
                              });
    const auto before = Brain().GetDataWorld()->GetChildCount();
    EXPECT_EQ(-1, GTIImport::Import(false));
    EXPECT_EQ(1, scanned);
    EXPECT_EQ(0, CalculatorSources());
    EXPECT_EQ(0, GTIImport::GetCurrentSourceID());
    EXPECT_EQ(before, Brain().GetDataWorld()->GetChildCount());
}

TEST_F(TIImport, ATarvikAskedForNoSavedExperimentsOffersItsChannels)
{
    TarvikPeer tarvik({"import", "points=3", "firmware=6"});
    SGTIImportSettings settings;
    // Model, port and link type are given directly, so this scan needs neither the dialog nor an
    // entry in the device listing.
    settings.model = GTICalculatorSource::kStandAloneTarvik;
    settings.portName = tarvik.Port().GetDisplayName();
    settings.linkType = SGTIImportSettings::kTarvikSerial;
    ASSERT_TRUE(GTIImport::ScanForCalculator(&settings));
    EXPECT_EQ(GTICalculatorSource::kStandAloneTarvik, settings.model);
    STICatalogLists catalog;
    // False asks for no saved experiments. With the same peer arguments the dialog's test lists E2
    // and Run, so the empty vector comes from the request and not from the Tarvik.
    EXPECT_TRUE(GTIImport::RequestCatalog(&catalog, false));
    EXPECT_TRUE(catalog.experiments.empty());
    // Without a source nothing is asked.
    GTIImport::DeleteCurrentSource();
    // The request works on the current source and returns false when there is none.
    EXPECT_FALSE(GTIImport::RequestCatalog(&catalog, false));
}
