// The Debug menu's commands in the main frame: the screen-reader lists of
// the view filled and traced, the log switch, the diagnostic requests to the
// application brain, the forced graph size and the fatal report on demand;
// and what the keys do before there is a page.
#include "AssertionTesting.h"
#include "BrainFixture.h"

#include "COwnerDrawMenu.h"
#include "CWinChildView.h"
#include "CWinMainFrame.h"
#include "CWinTarn.h"
#include "ControllerDouble.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUIGraph.h"
#include "GUIText.h"
#include "ModalDialogs.h"
#include "ScopedDesktopFolder.h"
#include "ScopedEnvironment.h"
#include "TestBrains.h"
#include "TestFolder.h"
#include "TraceCapture.h"
#include "ZIVASensor.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
std::wstring Key(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// Keeps the diagnostic messages from going further and lists each with
// the number of message boxes shown before it.
class DebugBrain : public GApplicationBrain
{
public:
    using GApplicationBrain::GApplicationBrain;
    // Kept numbers return 0 here and never reach the base class, so a diagnostic request is
    // recorded but not carried out. Every other message passes through, which lets the brain start
    // up and work as usual.
    int Message(int message, void* data) override
    {
        if (std::find(std::begin(kKept), std::end(kKept), message) != std::end(kKept))
        {
            // The box count is read at the moment the message arrives, so a 1 means the box had
            // already been shown and a box that came later would leave 0. Without a log attached
            // the count is 0.
            mSent.emplace_back(message, mBoxes ? mBoxes->Texts().size() : 0u);
            return 0;
        }
        return GApplicationBrain::Message(message, data);
    }
    // 4242 is the number a test posts to the queue itself; the others are those the menu commands
    // are expected to send.
    static constexpr int kKept[] = {16, 17, 18, 19, 57, 625, 4242};
    // Borrowed, not owned: null, or a log that must outlive its use here.
    const ScopedMessageBoxLog* mBoxes = nullptr;
    std::vector<std::pair<int, std::size_t>> mSent;
};

struct DebugObjects : TopLevelObjects
{
    DebugObjects() : TopLevelObjects(kAll & ~kController) {}
    // The caller gets the new object, and a plain pointer to it stays in made so that tests can
    // add sensors to it. The method is const, hence the mutable member.
    ZIVABrain* CreateDUDBrain(GApplicationBrain&) const override { return made = new TestDUDBrain; }
    mutable TestDUDBrain* made = nullptr;
};

class DebugCommands : public BrainFixture
{
protected:
    DebugCommands() : mBrain(MakeBrainOf<DebugBrain>(mObjects))
    {
        // As "/debug" on the command line asks.
        CWinTarn::GetApp()->SetDebugMenuShown(true);
        // The frame is created only after the Debug menu has been switched on, and the messages
        // this queues are dropped so that a test sees only its own.
        EXPECT_EQ(0, mFrame->OnCreate());
        GMessenger::ClearPendingMessages();
    }
    ~DebugCommands() override
    {
        // The switch belongs to the application object, which outlasts the test, so it is put
        // back. The brain goes while mObjects still exists, and the queue is cleared last to catch
        // whatever the deletion posts.
        CWinTarn::GetApp()->SetDebugMenuShown(false);
        DeleteBrain();
        GMessenger::ClearPendingMessages();
    }

    // The view's hidden screen-reader lists, as its first draw makes them.
    void MakeScreenReaderLists()
    {
        // The pointers are static, but the widgets belong to mView as their parent and go with it.
        CWinChildView::sPageObjectsList = new QListWidget(mView);
        // Without multiple selection, choosing a second entry would drop the first, and the tests
        // expect two selected at once.
        CWinChildView::sPageObjectsList->setSelectionMode(QAbstractItemView::MultiSelection);
        CWinChildView::sPageObjectsList->hide();
        CWinChildView::sSensorsList = new QListWidget(mView);
        CWinChildView::sSensorsList->hide();
    }
    // The item of the Debug menu with the command, chosen.
    void Choose(int command)
    {
        COwnerDrawMenu* menu =
            CWinMainFrame::GetSubMenuByKey(mFrame->GetMenuBar(), L"", Key(L"ZUZI_MENU_DEBUG"));
        ASSERT_NE(nullptr, menu);
        // Record i and action i are taken to describe the same item. Triggering the action tests
        // the menu's connection to the frame as well, which a direct OnCommand call leaves out.
        for (int i = 0; i < menu->GetMenuItemCount(); ++i)
            if (static_cast<int>(menu->GetRecords()[static_cast<std::size_t>(i)].command) == command)
            {
                menu->GetItemAction(i)->trigger();
                return;
            }
        ADD_FAILURE() << "no item for " << command;
    }
    static std::vector<std::wstring> Entries(const QListWidget& list)
    {
        std::vector<std::wstring> texts;
        for (int i = 0; i < list.count(); ++i)
            texts.push_back(list.item(i)->text().toStdWString());
        return texts;
    }
    static std::size_t Count(const std::wstring& text, const std::wstring& part)
    {
        std::size_t count = 0;
        // The search resumes behind each match, so overlapping matches count once: "aa" is found
        // once in "aaa". The part must not be empty, or the position would never advance.
        for (std::size_t at = text.find(part); at != std::wstring::npos;
             at = text.find(part, at + part.size()))
            ++count;
        return count;
    }

    DebugObjects mObjects;
    DebugBrain& mBrain;
};
} // namespace

TEST_F(DebugCommands, TheScreenReaderListsHoldThePageObjectsAndSensorsUnderOneHeadingEach)
{
    // Before the view has made its lists the command finds nothing to fill.
    CWinChildView::sPageObjectsList = nullptr;
    CWinChildView::sSensorsList = nullptr;
    // The command still counts as handled, although both lists are null.
    EXPECT_TRUE(mFrame->OnCommand(3647));
    MakeScreenReaderLists();

    GPage* page = mBrain.GetCurrentPage();
    ASSERT_NE(nullptr, page);
    // Tops the page up to five children, whatever it starts with. With two present, i runs from 2
    // to 4, and the first added note gets the rectangle (1, 3, 4, 4).
    for (int i = page->GetChildCount(); i < 5; ++i)
    {
        auto* text = dynamic_cast<GUIText*>(mBrain.GetDocument()->CreateGUIObjectOfType(80, page));
        ASSERT_NE(nullptr, text);
        text->SetXBounds(GRealRect(1, 1 + i, 4, 2 + i));
        ASSERT_TRUE(page->InsertObject(text, 0, false));
        text->SetText(L"Note " + std::to_wstring(i));
    }
    ASSERT_EQ(5, page->GetChildCount());
    // Each child is set one way or the other, so a selection left by the insertion cannot disturb
    // the result.
    for (int i = 0; i < 5; ++i)
        dynamic_cast<GUIObject*>(page->GetChildPtrFromIndex(i))->SetSelected(i == 1 || i == 3);
    std::vector<std::wstring> texts;
    std::vector<bool> selected;
    page->GetJAWSStrings(&texts, &selected);

    // A sensor with a reading and one without.
    GDataSet* set = mBrain.GetDataWorld()->CreateDataSet(L"Run");
    ASSERT_NE(nullptr, set);
    GColumn* reading = set->AddNewColumn(L"Force", L"F", L"N", false, true);
    // Only this column gets a value; the Angle column stays empty to give the sensor without a
    // reading.
    reading->SetLatestValue(2.5);
    GColumn* empty = set->AddNewColumn(L"Angle", L"A", L"deg", false, true);
    ZIVASensor* force = mObjects.made->AddSensor(0, 1, L"DFS", {reading->GetID()});
    force->SetLongName(L"Force");
    ZIVASensor* angle = mObjects.made->AddSensor(0, 2, L"ANG", {empty->GetID()});
    angle->SetLongName(L"Angle");

    // The stamp is read once, and both rounds below are compared with it exactly, so the clock
    // must give the same value throughout the test.
    const std::wstring stamp = std::to_wstring(static_cast<std::int32_t>(GTimeUtils::GetMilliseconds()));
    const std::wstring objectsHeading =
        GTextUtils::ReplaceAll(Key(L"ZUZI_JAWS_PAGE_OBJECTS"), Key(L"ZUZI_JAWS_PAGE_OBJECTS_SUB"), stamp);
    const std::wstring sensorsHeading =
        GTextUtils::ReplaceAll(Key(L"ZUZI_JAWS_SENSORS"), Key(L"ZUZI_JAWS_SENSORS_SUB"), stamp);
    // Proves that the placeholder was in the heading text and was replaced; otherwise the
    // comparison below would say nothing about the stamp.
    ASSERT_NE(std::wstring::npos, objectsHeading.find(stamp));
    std::vector<std::wstring> expectedObjects = {objectsHeading};
    expectedObjects.insert(expectedObjects.end(), texts.begin(), texts.end());
    // A sensor with a reading lists name, value with unit, and long name. Without one the entry
    // ends after the first bar, and even the long name is left out.
    const std::vector<std::wstring> expectedSensors = {
        sensorsHeading,
        force->GetPrependedName(true, false) + L"|" + reading->GetLiveReadoutText() + L" N|Force",
        angle->GetPrependedName(true, false) + L"|",
    };

    // Twice from the Debug menu: one heading each, the same entries.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        // A new capture for each round keeps the counts below from adding up over both.
        TraceCapture trace;
        Choose(3647);
        QListWidget& objects = *CWinChildView::sPageObjectsList;
        EXPECT_EQ(expectedObjects, Entries(objects));
        // The heading takes row 0, so child i stands in row i + 1: the selected children 1 and 3
        // are rows 2 and 4.
        for (int i = 0; i < objects.count(); ++i)
            EXPECT_EQ(i == 2 || i == 4, objects.item(i)->isSelected()) << i;
        EXPECT_EQ(expectedSensors, Entries(*CWinChildView::sSensorsList));
        // The trace marks exactly the selected entries.
        EXPECT_EQ(2u, Count(trace.Text(), L" *"));
        EXPECT_EQ(1u, Count(trace.Text(), texts[1] + L" *"));
        EXPECT_EQ(1u, Count(trace.Text(), texts[3] + L" *"));
        EXPECT_EQ(1u, Count(trace.Text(), objectsHeading));
        EXPECT_EQ(1u, Count(trace.Text(), expectedSensors[2]));
    }
}

TEST_F(DebugCommands, TheLogCommandOpensTheLogNamingItsPathAndThenClosesIt)
{
    ScopedDesktopFolder folder;
    // The command toggles the log, so the test only makes sense from a closed one.
    ASSERT_FALSE(GUtils::IsLogging());

    ScopedMessageBoxLog boxes;
    Choose(6019);
    ASSERT_TRUE(GUtils::IsLogging());
    ASSERT_EQ(1u, boxes.Texts().size());
    const std::wstring opened = boxes.Texts()[0];
    bool named = false;
    // The log's file name is not assumed: it is enough that the box contains the full path of some
    // file now in the folder.
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        if (entry.is_regular_file())
            named = named || opened.find(entry.path().wstring()) != std::wstring::npos;
    EXPECT_TRUE(named) << GTextUtils::ConvertWideToNarrow(opened);
    Choose(6019);
    EXPECT_FALSE(GUtils::IsLogging());
    EXPECT_EQ((std::vector<std::wstring>{opened, Key(L"ZUZI_CLOSING_LOGFILE")}), boxes.Texts());
}

TEST_F(DebugCommands, EachDiagnosticCommandSendsItsMessageWithoutDeliveringQueuedOnes)
{
    const std::pair<int, int> commands[] = {{6020, 16}, {5895, 17}, {3447, 18},
                                            {5533, 19}, {3650, 57}, {3648, 625}};
    ScopedMessageBoxLog boxes;
    mBrain.mBoxes = &boxes;
    // Object 2 is where the recording brain receives it, as the last check shows. Had a command
    // delivered the queue, 4242 would join that command's own message and the count of one would
    // fail.
    GMessenger::PostMessageToObject(2, 4242, "DebugCommands", __FILE__, __LINE__);
    for (const auto& [command, message] : commands)
    {
        SCOPED_TRACE(command);
        mBrain.mSent.clear();
        boxes.Clear();
        EXPECT_TRUE(mFrame->OnCommand(command));
        ASSERT_EQ(1u, mBrain.mSent.size());
        EXPECT_EQ(message, mBrain.mSent[0].first);
        // The clearing one tells the user first.
        if (command == 3447)
        {
            EXPECT_EQ(1u, mBrain.mSent[0].second);
            EXPECT_EQ(std::vector<std::wstring>{Key(L"ZUZI_CLEARING_AUTOCREATED_FLAG")}, boxes.Texts());
        }
        else
            EXPECT_TRUE(boxes.Texts().empty());
    }
    // The queued message still waits: no command delivered it.
    mBrain.mSent.clear();
    GMessenger::DeliverAllPendingMessages();
    EXPECT_EQ((std::vector<std::pair<int, std::size_t>>{{4242, 0u}}), mBrain.mSent);
    // The log ends with this function, but the brain lives until the fixture's destructor and may
    // still record messages.
    mBrain.mBoxes = nullptr;
}

TEST_F(DebugCommands, ForceGraphSizeSizesTheSelectedGraphAndWithoutABrainTheKeysDoNothing)
{
    GPage* page = mBrain.GetCurrentPage();
    ASSERT_NE(nullptr, page);
    auto* graph = dynamic_cast<GUIGraph*>(mBrain.GetDocument()->CreateGUIObjectOfType(70, page));
    ASSERT_NE(nullptr, graph);
    graph->SetXBounds(GRealRect(1, 1, 4, 2));
    ASSERT_TRUE(page->InsertObject(graph, 0, false));
    graph->SetSelected(true);
    EXPECT_TRUE(mFrame->OnCommand(4344));
    const GRealRect bounds = graph->GetXBounds();
    EXPECT_DOUBLE_EQ(1.0, bounds.left);
    EXPECT_DOUBLE_EQ(1.0, bounds.top);
    // The ratio wanted is 500 / 800 = 0.625. The bounds set above are 3 by 1, so this holds only
    // if the command changed them.
    EXPECT_NEAR(500.0 / 800.0, (bounds.bottom - bounds.top) / (bounds.right - bounds.left), 1e-9);

    // The accelerators work from the frame's creation, before the first
    // paint makes the brain and its page.
    MakeScreenReaderLists();
    // The page and graph pointers must not be used from here on. The fixture's destructor calls
    // DeleteBrain again, so it has to cope with a brain already gone.
    DeleteBrain();
    EXPECT_TRUE(mFrame->OnCommand(4344));
    EXPECT_TRUE(mFrame->OnCommand(3647));
    // The lists do exist this time, so it is the absent brain that leaves them empty.
    EXPECT_EQ(0, CWinChildView::sPageObjectsList->count());
}

TEST_F(DebugCommands, TheAssertCommandEndsInTheFatalReport)
{
    EXPECT_ASSERTION(mFrame->OnCommand(3646), "CWinMainFrame::OnDebugAssert");
}

TEST_F(DebugCommands, ScreenshotOfTheDebugMenuAndTheLogBox)
{
    // Needs an X server: the ConnectionMenusScreenshot test runs it under xvfb-run.
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "no X server";
    ScopedDesktopFolder folder;

    mFrame->resize(1200, 800);
    mFrame->show();
    const auto settle = []
    {
        // Handling one event can queue others, so the loop runs several times, each pass limited
        // to about 20 ms.
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    };
    settle();
    COwnerDrawMenu* menu = CWinMainFrame::GetSubMenuByKey(mFrame->GetMenuBar(), L"", Key(L"ZUZI_MENU_DEBUG"));
    ASSERT_NE(nullptr, menu);
    // Unlike exec, popup returns at once, so the open menu can be drawn and grabbed.
    menu->popup(mFrame->mapToGlobal(QPoint(400, 30)));
    settle();
    const QString bin = QString::fromLocal8Bit(qgetenv("DUNMAR_BIN_DIR"));
    const auto path = [&](const char* name)
    {
        // With a build folder given, the picture goes to the folder above it; otherwise to the
        // temporary folder.
        const QString file = QString::fromLatin1(name);
        return bin.isEmpty() ? QDir(QDir::tempPath()).filePath(file) : QDir(bin).filePath("../" + file);
    };
    EXPECT_TRUE(menu->grab().save(path("debug-menu.png")));

    // The log item chosen in the open menu: the box names the log's path.
    ScopedUserInterface ui(true);
    std::wstring shown;
    // Set up before the item is triggered, because the modal box holds up the trigger call until
    // something closes it.
    WhenModalShows(
        [&](QWidget* box)
        {
            box->grab().save(path("debug-log-box.png"));
            for (QLabel* label : box->findChildren<QLabel*>())
                shown += label->text().toStdWString();
            // Return closes the box, so the picture and the label texts have to be taken first.
            PressKey(box, Qt::Key_Return);
        });
    for (int i = 0; i < menu->GetMenuItemCount(); ++i)
        if (static_cast<int>(menu->GetRecords()[static_cast<std::size_t>(i)].command) == 6019)
            menu->GetItemAction(i)->trigger();
    menu->hide();
    settle();
    EXPECT_TRUE(GUtils::IsLogging());
    EXPECT_NE(std::wstring::npos, shown.find(folder.Path().wstring()))
        << GTextUtils::ConvertWideToNarrow(shown);
    // The open log is state of the whole process, and the log command's test requires it closed at
    // its start.
    GUtils::CloseLogFile();
}
