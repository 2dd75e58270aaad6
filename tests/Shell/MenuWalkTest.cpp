// A lesson's window as a user meets it: a run of Time and Position, a table
// and a graph of it. Every command of the menu description, issued there as
// the menus issue it, opens a window, changes the document or what the window
// shows, or is disabled; the exceptions are listed with their reasons. Beside
// the walk, what a user walking the menus found wrong: the graph's axis title
// and legend after fits, where new analysis boxes go, where an export starts,
// the recent-file list, and the dialogs that did not close on Escape, named
// the menu's command otherwise, or showed an unlabelled version.
#include "BrainFixture.h"

#include "CPainterDC.h"
#include "CWinChildView.h"
#include "CWinDataBrowserDlg.h"
#include "CWinFileDialogs.h"
#include "CWinMainFrame.h"
#include "CWinManualCurveFitOptsDlg.h"
#include "CWinSmartDialog.h"
#include "CWinSmartRichEdit.h"
#include "CWinTarn.h"
#include "CWinXPage.h"
#include "DialogDoubles.h"
#include "GAboutDlg.h"
#include "GCellVector.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDialogs.h"
#include "GDocument.h"
#include "GDrawing.h"
#include "GDynamicMenus.h"
#include "GFileIO.h"
#include "GFileNumberFacet.h"
#include "GManualCurveFitOptsDlg.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GPreferences.h"
#include "GTextUtils.h"
#include "GUIGraph2D.h"
#include "GUIHelper.h"
#include "GUIHelperDataCurveFit.h"
#include "GUIHelperLegend.h"
#include "GUIText.h"
#include "GUtils.h"
#include "GXDrawingContext.h"
#include "ModalDialogs.h"
#include "PlatformPrinter.h"
#include "PlatformTonePlayer.h"
#include "ScopedDeviceListing.h"
#include "ZIVABrain.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

int CommandOf(const std::wstring& code)
{
    return GDynamicMenus::OSGetCommandIDFromMenuCode(code);
}

// One command of the menu description: its code, whether it stands for the
// entries of a list the program fills, and the popups (by text key) it sits
// in, outermost first; none for the toolbar's buttons and the keys.
struct SDescribedCommand
{
    std::wstring code;
    bool dynamic = false;
    std::vector<std::wstring> popups;
    bool inMenuBar = false;
};

// Every command code of the menu description, each once, in the order of
// the description: the menu bar, the toolbars and keys, the right-button
// menus.
std::vector<SDescribedCommand> DescribedCommands(const QString& path)
{
    std::vector<SDescribedCommand> commands;
    std::set<std::wstring> seen;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return commands;
    QXmlStreamReader reader(&file);
    std::vector<std::wstring> popups;
    bool menuBar = false;
    while (!reader.atEnd())
    {
        reader.readNext();
        const QString name = reader.name().toString();
        if (reader.isStartElement())
        {
            const std::wstring code = reader.attributes().value(QStringLiteral("MenuResourceID")).toString().toStdWString();
            if (name == QStringLiteral("MenuBar"))
                menuBar = true;
            else if (name == QStringLiteral("MENUPOPUP"))
                popups.push_back(reader.attributes().value(QStringLiteral("MenuName")).toString().toStdWString());
            else if ((name == QStringLiteral("MENUITEM") || name == QStringLiteral("TOOLBARITEM") ||
                      name == QStringLiteral("ACCEL")) &&
                     !code.empty() && seen.insert(code).second)
            {
                SDescribedCommand command;
                command.code = code;
                command.dynamic = reader.attributes().value(QStringLiteral("DynamicMenu")) == QStringLiteral("1");
                if (name == QStringLiteral("MENUITEM"))
                    command.popups = popups;
                command.inMenuBar = menuBar && name == QStringLiteral("MENUITEM");
                commands.push_back(command);
            }
        }
        else if (reader.isEndElement())
        {
            if (name == QStringLiteral("MenuBar"))
                menuBar = false;
            else if (name == QStringLiteral("MENUPOPUP") && !popups.empty())
                popups.pop_back();
        }
    }
    return commands;
}

// What a command showed: the windows that opened (modal ones are closed
// again with their cancelling answer, message boxes with the answer that
// changes nothing), the file dialogs asked for (cancelled) and the addresses
// handed to the web browser.
class WindowWatch : public QObject
{
public:
    explicit WindowWatch(QWidget* frame) : mFrame(frame)
    {
        qApp->installEventFilter(this);
        mCloser.setInterval(1);
        QObject::connect(&mCloser, &QTimer::timeout, &mCloser, [this] { CloseModal(); });
        mCloser.start();
        CWinFileDialogs::SetAnswerer(
            [this](const CWinFileDialogs::Request& request, std::wstring*)
            {
                mShown.push_back(L"file dialog in " + request.initialFolder);
                return false;
            });
        GDialogs::SetStandIn(&GDialogs::OSOpenURL,
                             [this](const std::wstring& address) { mShown.push_back(L"web page " + address); });
    }
    ~WindowWatch() override
    {
        qApp->removeEventFilter(this);
        CWinFileDialogs::SetAnswerer({});
        GDialogs::SetStandIn(&GDialogs::OSOpenURL, {});
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !widget->isWindow() || widget == mFrame ||
            (widget->windowFlags() & Qt::WindowType_Mask) == Qt::ToolTip)
            return false;
        if (event->type() == QEvent::Show)
        {
            mShown.push_back(L"window " + Describe(widget));
            if (!widget->isModal() && !qobject_cast<QMenu*>(widget))
                mOpenWindows.push_back(widget);
        }
        else if (event->type() == QEvent::Hide)
            mHidden.push_back(Describe(widget));
        return false;
    }

    // The floating windows the command opened are closed again, so that the
    // next command starts from the lesson's window.
    void CloseOpenWindows()
    {
        for (const QPointer<QWidget>& window : mOpenWindows)
            if (window && window->isVisible())
                window->hide();
        mOpenWindows.clear();
    }
    void Clear()
    {
        mShown.clear();
        mHidden.clear();
    }
    const std::vector<std::wstring>& Shown() const { return mShown; }
    const std::vector<std::wstring>& Hidden() const { return mHidden; }

private:
    static std::wstring Describe(QWidget* widget)
    {
        return (widget->metaObject()->className() + QStringLiteral(" \"") + widget->windowTitle() +
                QStringLiteral("\""))
            .toStdWString();
    }
    void CloseModal()
    {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
            menu->close();
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (auto* box = qobject_cast<QMessageBox*>(modal))
        {
            for (QMessageBox::StandardButton safe : {QMessageBox::Cancel, QMessageBox::No})
                if (QAbstractButton* button = box->button(safe))
                {
                    button->click();
                    return;
                }
            if (!box->buttons().isEmpty())
                box->buttons().front()->click();
            return;
        }
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            static_cast<QDialog*>(dialog)->reject();
        else
            modal->close();
    }

    QWidget* mFrame;
    QTimer mCloser;
    std::vector<std::wstring> mShown;
    std::vector<std::wstring> mHidden;
    std::vector<QPointer<QWidget>> mOpenWindows;
};

// The lesson's window: the program's main window at the size given, once
// the first paint has started its brain, with a run of Time (s) and
// Position (m), a table of it and a graph of Position against Time.
class LessonWindow : public BrainFixture
{
protected:
    LessonWindow() { CWinChildView::ResetFirstDraw(true); }
    ~LessonWindow() override
    {
        CWinFileDialogs::SetAnswerer({});
        mFrame->hide();
        CWinTarn::GetApp()->DeleteTheApplicationBrain();
        CWinChildView::ResetFirstDraw(true);
        GMessenger::ClearPendingMessages();
    }

    GApplicationBrain* Start(int width = 1300, int height = 850)
    {
        if (mFrame->OnCreate() != 0)
            return nullptr;
        // As the program starts: the view makes its floating windows (the
        // Data Browser among them) before the first paint makes the brain.
        mView->OnInitialUpdate();
        // The tests give the heartbeat themselves (Settle), when they wait.
        CWinChildView::KillTimer(CWinChildView::kHeartbeatTimerID);
        mFrame->resize(width, height);
        mFrame->show();
        QElapsedTimer waited;
        waited.start();
        while (!GetAppBrain() && waited.elapsed() < 20000)
        {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(5);
        }
        return GetAppBrain();
    }
    // The heartbeat delivers the posted messages; the page repaints.
    void Settle()
    {
        for (int i = 0; i < 6; ++i)
        {
            CWinChildView::OnTimer(CWinChildView::kHeartbeatTimerID);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }
    template <typename Condition>
    bool SettleUntil(Condition condition, int seconds = 20)
    {
        QElapsedTimer clock;
        clock.start();
        while (!condition())
        {
            if (clock.elapsed() > seconds * 1000)
                return false;
            Settle();
        }
        return true;
    }
    static QString ShotPath(const QString& name)
    {
        const QString bin = QString::fromLocal8Bit(qgetenv("DUNMAR_BIN_DIR"));
        return bin.isEmpty() ? QDir(QDir::tempPath()).filePath(name) : QDir(bin).filePath(QStringLiteral("../") + name);
    }

    // The run, the table (Insert > Table) and the graph (Insert > Graph),
    // the table at the left and the graph beside it.
    void MakeLesson()
    {
        GApplicationBrain* brain = GetAppBrain();
        ASSERT_NE(nullptr, brain);
        mPage = brain->GetCurrentPage();
        ASSERT_NE(nullptr, mPage);
        GDataWorld& world = *brain->GetDataWorld();
        mRun = dynamic_cast<GDataSet*>(GStdObject::GetObjectPtrFromID(world.GetLatestDataSetID()));
        if (!mRun)
            mRun = world.CreateDataSet(L"Run 1");
        ASSERT_NE(nullptr, mRun);
        mTime = mRun->GetChildCount() > 0 ? dynamic_cast<GColumn*>(mRun->GetChildPtrFromIndex(0))
                                          : mRun->CreateColumn(L"Time");
        mPosition = mRun->GetChildCount() > 1 ? dynamic_cast<GColumn*>(mRun->GetChildPtrFromIndex(1))
                                              : mRun->CreateColumn(L"Position");
        ASSERT_TRUE(mTime && mPosition);
        mTime->SetName(L"Time", true);
        mTime->SetUnits(L"s");
        mPosition->SetName(L"Position", true);
        mPosition->SetUnits(L"m");
        // A cart released on a slope: x = 0.3 t^2 + 0.2 t + 0.5, at 0.5 s.
        for (std::uint32_t row = 0; row <= 20; ++row)
        {
            const double t = row * 0.5;
            mTime->SetCellFromText(row, GTextUtils::ConvertNumberToRoundedString(t, 4));
            mPosition->SetCellFromText(row, GTextUtils::ConvertNumberToRoundedString(0.3 * t * t + 0.2 * t + 0.5, 6));
        }
        ASSERT_TRUE(mFrame->OnCommand(CommandOf(L"Tabl")));
        Settle();
        ASSERT_TRUE(mFrame->OnCommand(CommandOf(L"Graf")));
        Settle();
        const std::vector<int> tables = mPage->GetObjectIDsByTypeVector({73});
        const std::vector<int> graphs = mPage->GetObjectIDsByTypeVector({70});
        ASSERT_EQ(1u, tables.size());
        ASSERT_EQ(1u, graphs.size());
        mTable = dynamic_cast<GUIObject*>(GStdObject::GetObjectPtrFromID(tables.front()));
        mGraph = dynamic_cast<GUIGraph2D*>(GStdObject::GetObjectPtrFromID(graphs.front()));
        ASSERT_TRUE(mTable && mGraph);
        if (mGraph->GetPlottedColumnIDsOfType68(false).empty())
            mGraph->AddTrace(mPosition->GetID(), mTime->GetID());
        const GRealRect page = mPage->GetXBounds();
        mTable->SetXBounds(GRealRect(page.left + 0.2, page.top + 0.3, page.left + 3.2, page.bottom - 0.3));
        mGraph->SetXBounds(GRealRect(page.left + 3.5, page.top + 0.3, page.right - 0.3, page.bottom - 0.3));
        mGraph->DoAutoscale(0, nullptr);
        mGraph->InvalidateAndRedraw();
        ASSERT_TRUE(SettleUntil([&] { return mGraph->GetXMax() >= 10.0 && mGraph->GetDataAreaRect().Width() > 0; }));
        mPage->SelectAll(false);
        mPage->SelectObjectsByID({mGraph->GetID()});
        Settle();
    }

    // Lays the page out as a paint does, on a device of the screen's kind.
    GXDrawingContext* Measuring()
    {
        mImage = QImage(16, 16, QImage::Format_RGB32);
        mDevice = std::make_unique<CPainterDC>(static_cast<QPaintDevice*>(&mImage));
        mContext = std::make_unique<GXDrawingContext>(true);
        const GRealRect page = mPage->GetXBounds();
        mContext->SetTransformation(page, GRealRect(0, 0, page.Width() * 96.0, page.Height() * 96.0));
        mContext->mDeviceContext = mDevice.get();
        return mContext.get();
    }

    std::vector<GUIHelper*> BoxesOf(GUIGraph2D* graph, int type) const
    {
        std::vector<GUIHelper*> boxes;
        for (int id : graph->GetSubordinateObjectIDs(type))
            if (auto* box = dynamic_cast<GUIHelper*>(GStdObject::GetObjectPtrFromID(id)))
                boxes.push_back(box);
        return boxes;
    }

    // No port or device of the machine is listed: a connect command would
    // otherwise open and wait on whatever serial port the machine has.
    ScopedDeviceListing mListing;
    GPage* mPage = nullptr;
    GDataSet* mRun = nullptr;
    GColumn* mTime = nullptr;
    GColumn* mPosition = nullptr;
    GUIObject* mTable = nullptr;
    GUIGraph2D* mGraph = nullptr;
    QImage mImage;
    std::unique_ptr<CPainterDC> mDevice;
    std::unique_ptr<GXDrawingContext> mContext;
};
} // namespace

// --- The graph after fits ---

// Two linear fits on the graph: the Y-axis title still names the plotted
// column with its units and nothing else; the legend names each fit's
// column before its model.
TEST_F(LessonWindow, AfterTwoFitsTheAxisTitleNamesTheColumnAndTheLegendNamesEachFitsColumn)
{
    ASSERT_NE(nullptr, Start());
    MakeLesson();
    const int linearFit = CommandOf(L"LnFt");
    for (int fit = 0; fit < 2; ++fit)
    {
        mPage->SelectAll(false);
        mPage->SelectObjectsByID({mGraph->GetID()});
        ASSERT_TRUE(mFrame->OnCommand(linearFit));
        Settle();
    }
    ASSERT_EQ(2u, BoxesOf(mGraph, 89).size());
    ASSERT_EQ(2u, mGraph->GetDistinctFunctionModelIDs().size()) << "both models are drawn";
    GXDrawingContext* context = Measuring();
    const GFontSpec font = GUIGraph2D::GetDefaultGraphFont();
    std::vector<std::wstring> title;
    for (const SAxisTitleRun& run : mGraph->GetYAxisDisplayStrings(context, 20.0, font))
        title.push_back(run.text);
    EXPECT_EQ(std::vector<std::wstring>{L"Position (m)"}, title);

    mPage->SelectAll(false);
    mPage->SelectObjectsByID({mGraph->GetID()});
    ASSERT_TRUE(mFrame->OnCommand(CommandOf(L"Lgnd")));
    Settle();
    const std::vector<GUIHelper*> legends = BoxesOf(mGraph, 90);
    ASSERT_EQ(1u, legends.size());
    auto* legend = dynamic_cast<GUIHelperLegend*>(legends.front());
    ASSERT_NE(nullptr, legend);
    legend->RebuildContent();
    const std::wstring column = mPosition->GetQualifiedDisplayName();
    const std::vector<std::wstring> lines = legend->GetContentLines();
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ(L" " + column, lines[0]);
    for (std::size_t line = 1; line < 3; ++line)
    {
        const std::wstring start = L" " + column + L": ";
        EXPECT_EQ(start, lines[line].substr(0, start.size())) << GTextUtils::ConvertWideToNarrow(lines[line]);
        EXPECT_NE(std::wstring::npos, lines[line].find(L"b")) << "then the model's equation";
    }
    mGraph->InvalidateAndRedraw();
    Settle();
    EXPECT_TRUE(mFrame->grab().save(ShotPath(QStringLiteral("two-fits-axis-title.png"))));
}

// --- New analysis boxes ---

// Statistics, an integral and two linear fits: once laid out, each box lies
// inside the plot area, and no two overlap.
TEST_F(LessonWindow, FourNewBoxesOverlapNoneAndStayInsideThePlotArea)
{
    ASSERT_NE(nullptr, Start());
    MakeLesson();
    for (const wchar_t* code : {L"Stat", L"Intg", L"LnFt", L"LnFt"})
    {
        mPage->SelectAll(false);
        mPage->SelectObjectsByID({mGraph->GetID()});
        ASSERT_TRUE(mFrame->OnCommand(CommandOf(code))) << GTextUtils::ConvertWideToNarrow(code);
        Settle();
    }
    std::vector<GUIHelper*> boxes;
    for (int type : {88, 85, 89})
        for (GUIHelper* box : BoxesOf(mGraph, type))
            boxes.push_back(box);
    ASSERT_EQ(4u, boxes.size());
    mGraph->InvalidateAndRedraw();
    ASSERT_TRUE(SettleUntil(
        [&]
        {
            return std::none_of(boxes.begin(), boxes.end(),
                                [](GUIHelper* box) { return box->IsWaitingForFreeSpace(); });
        }));
    GRealRect plot = mGraph->GetDataAreaRect();
    const GRealRect graph = mGraph->GetXBounds();
    plot.Offset(graph.left, graph.top);
    for (std::size_t i = 0; i < boxes.size(); ++i)
    {
        const GRealRect a = boxes[i]->GetXBounds();
        SCOPED_TRACE(i);
        EXPECT_GT(a.Height(), 0.3) << "laid out to its text";
        EXPECT_TRUE(a.IsInside(plot)) << a.left << " " << a.top << " " << a.right << " " << a.bottom << " in "
                                      << plot.left << " " << plot.top << " " << plot.right << " " << plot.bottom;
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(a.Intersects(boxes[j]->GetXBounds())) << i << " and " << j;
    }
    EXPECT_TRUE(mFrame->grab().save(ShotPath(QStringLiteral("four-analysis-boxes.png"))));
}

// --- The walk ---

namespace
{
// The commands that, in this window, may rightly show no window and change
// neither the document nor what the window shows, with the reason.
const std::map<std::wstring, const char*> kQuietCommands = {
    {L"DTS1", "Debug > Nothing: the debug menu's empty command"},
    {L"DTRC", "Debug > Trace: writes the program's objects to the diagnostic trace"},
    {L"DJAW", "Debug > Screen Reader Text: fills the hidden screen-reader lists and traces them"},
};

// Never issued here: the fatal error report ends the program by design.
const std::map<std::wstring, const char*> kNotIssued = {
    {L"DASS", "Debug > Assert: the fatal error report, which ends the program"},
};

// The tones a command plays, recorded instead of sounded.
class ToneRecorder : public PlatformTonePlayer
{
public:
    ToneRecorder() { PlatformTonePlayer::Install(this); }
    ~ToneRecorder() override { PlatformTonePlayer::Install(nullptr); }
    void PlayTone(int frequency, int) override
    {
        if (frequency > 0)
            ++tones;
    }
    // The recording hears every tone.
    bool CanPlayTones() override { return true; }
    int tones = 0;
};

// A command that acts only in a situation the lesson does not have by
// itself: what is selected when it is issued, what is done to the lesson
// just before (nothing when empty), and why.
struct SSituation
{
    int selected = 70;
    std::function<void(GPage&)> make;
    const char* why = "";
};

GUIGraph2D* GraphOf(GPage& page)
{
    const std::vector<int> graphs = page.GetObjectIDsByTypeVector({70});
    return graphs.empty() ? nullptr : dynamic_cast<GUIGraph2D*>(GStdObject::GetObjectPtrFromID(graphs.front()));
}

// The graph zoomed into a corner of its data: an autoscale has something to
// undo.
void ZoomGraph(GPage& page)
{
    if (GUIGraph2D* graph = GraphOf(page))
    {
        graph->SetAxisRanges(2.0, 4.0, 5.0, 8.0, 5.0, 8.0);
        graph->InvalidateAndRedraw();
    }
}

// The table moved onto the graph with the graph in front, and the object of
// the type chosen: the layering commands have something to put in front of
// or behind another.
void LayerTableUnderGraph(GPage& page, int chosenType)
{
    const std::vector<int> tables = page.GetObjectIDsByTypeVector({73});
    GUIGraph2D* graph = GraphOf(page);
    auto* table =
        tables.empty() ? nullptr : dynamic_cast<GUIObject*>(GStdObject::GetObjectPtrFromID(tables.front()));
    if (!graph || !table)
        return;
    GRealRect bounds = table->GetXBounds();
    bounds.Offset(graph->GetXBounds().left + 0.5 - bounds.left, 0.0);
    table->SetXBounds(bounds);
    page.MoveObjectsToFront({graph->GetID()});
    page.SelectAll(false);
    page.SelectObjectsByID(page.GetObjectIDsByTypeVector({chosenType}));
    page.OS_XInvalidateAll();
}

const std::map<std::wstring, SSituation> kSituations = {
    {L"AScl", {70, ZoomGraph, "Analyze > Autoscale: the lesson's graph is autoscaled already"}},
    {L"ASc0", {70, ZoomGraph, "Analyze > Autoscale From 0: the lesson's graph is autoscaled already"}},
    {L"AScg", {70, ZoomGraph, "the toolbar's Autoscale: the lesson's graph is autoscaled already"}},
    {L"MvFw", {73, {}, "Page > Bring Forward: the graph lies in front already; the table lies behind it"}},
    {L"PAP1",
     {0,
      [](GPage&)
      {
          // A second page, shown: the list's first entry is then another page.
          GDocument* document = GetAppBrain()->GetDocument();
          document->InsertObject(document->CreatePage(), 0, false);
          document->SetCurrentPageIndex(1, true);
      },
      "Page > Go To Page > Page 1: the lesson's one page is shown already"}},
    {L"Ylnk",
     {70,
      [](GPage& page)
      {
          // A second graph (Insert > Graph), both chosen.
          if (CWinMainFrame* frame = CWinTarn::GetApp()->GetMainFrame())
              frame->OnMenuCommand(CommandOf(L"Graf"), -1);
          page.SelectAll(false);
          page.SelectObjectsByID(page.GetObjectIDsByTypeVector({70}));
      },
      "Page > Link Vertical Axes: the command links the chosen graphs; the lesson has one"}},
    {L"MvFr",
     {73, [](GPage& page) { LayerTableUnderGraph(page, 73); },
      "Page > Bring to Front: the lesson's table and graph lie side by side; the table under the graph is "
      "chosen"}},
    {L"MvBw",
     {70, [](GPage& page) { LayerTableUnderGraph(page, 70); },
      "Page > Send Backward: the lesson's table and graph lie side by side; the graph over the table is "
      "chosen"}},
    {L"MvBk",
     {70, [](GPage& page) { LayerTableUnderGraph(page, 70); },
      "Page > Send to Back: the lesson's table and graph lie side by side; the graph over the table is "
      "chosen"}},
    {L"UEnW",
     {70,
      [](GPage& page)
      {
          // A page of another shape than the window's, as one saved on
          // another screen.
          GRealRect bounds = page.GetXBounds();
          bounds.bottom = bounds.top + bounds.Height() * 0.7;
          page.SetXBounds(bounds);
          page.OS_XInvalidateAll();
      },
      "Page > Use Entire Window: the lesson's page has the window's shape already"}},
    {L"EHIA",
     {70,
      [](GPage&)
      {
          // An interface (one added offline) whose window is on the screen.
          if (CWinMainFrame* frame = CWinTarn::GetApp()->GetMainFrame())
              frame->OnMenuCommand(CommandOf(L"AdTR"), -1);
      },
      "Experiment > Hide Interfaces: the lesson has no interface window to hide"}},
    {L"ENSC",
     {70,
      [](GPage&)
      {
          if (CWinMainFrame* frame = CWinTarn::GetApp()->GetMainFrame())
          {
              frame->OnMenuCommand(CommandOf(L"AdTR"), -1);
              frame->OnMenuCommand(CommandOf(L"EHIA"), -1);
          }
      },
      "Experiment > Set Up Sensors > (an interface): the lesson has no interface; one added offline, its "
      "window hidden, is shown again"}},
};
} // namespace

// Every command code of the menu description (the menu bar, the toolbars,
// the keys and the right-button menus), issued as the menus issue it with
// the graph, else the table, else nothing selected (or in its situation):
// each one that is enabled opens a window, changes the document, changes
// what the window shows, plays a sound, or changes its own menu item (the
// check mark of a mode, the length the extend command offers).
TEST_F(LessonWindow, EveryCommandOfTheMenuDescriptionOpensAWindowOrChangesSomethingOrIsDisabled)
{
    // Needs an X server (windows really shown and grabbed): the
    // LessonWindowScreenshot test runs it under xvfb-run.
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "no X server";
    // The developer's commands too: the Debug menu shown, as "/debug" shows it.
    CWinTarn::GetApp()->SetDebugMenuShown(true);
    struct DebugMenuHidden
    {
        ~DebugMenuHidden() { CWinTarn::GetApp()->SetDebugMenuShown(false); }
    } debugMenuHidden;
    ASSERT_NE(nullptr, Start());
    MakeLesson();
    GApplicationBrain* brain = GetAppBrain();
    GDocument* document = brain->GetDocument();
    ASSERT_NE(nullptr, document);

    const std::vector<SDescribedCommand> commands =
        DescribedCommands(QString::fromStdWString(SupportFolder() + L"Menus.xml"));
    ASSERT_GT(commands.size(), 200u);

    // The lesson as it is now, to come back to after a command that took
    // its objects or data away.
    std::wstringstream snapshot;
    std::vector<GCellVector> cells;
    document->CreateUndo(snapshot, cells, true, true);
    const std::wstring lesson = snapshot.str();

    const auto serialized = [&]
    {
        std::wostringstream stream;
        stream.imbue(GFileNumberFacet::GetFileLocale());
        GFileIO::sNestingDepth = 0;
        std::vector<GCellVector> data;
        document->CreateUndo(stream, data, true, false);
        std::wstring text = stream.str();
        for (const GCellVector& column : data)
            text += L"|" + std::to_wstring(column.Size());
        return text + L"|" + std::to_wstring(brain->GetUndoStack().size()) + L"|" +
               std::to_wstring(document->GetCurrentPageIndex());
    };
    const auto shot = [&]
    {
        Settle();
        return mFrame->grab().toImage();
    };
    // The run (the data set, which an undo makes anew), the graph and the
    // table on the one page.
    const auto intact = [&]
    {
        GPage* page = brain->GetCurrentPage();
        if (!page || document->GetChildCount() != 1 || page->GetObjectIDsByTypeVector({70}).size() != 1 ||
            page->GetObjectIDsByTypeVector({73}).size() != 1)
            return false;
        GDataWorld* world = brain->GetDataWorld();
        for (int id : world ? world->GetChildIDVector() : std::vector<int>())
            if (auto* set = dynamic_cast<GDataSet*>(GStdObject::GetObjectPtrFromID(id)); set && set->GetChildCount() >= 2)
                if (auto* column = dynamic_cast<GColumn*>(set->GetChildPtrFromIndex(1));
                    column && column->GetName() == L"Position" && column->GetNumCells() >= 21)
                    return true;
        return false;
    };
    const auto select = [&](int type)
    {
        GPage* page = brain->GetCurrentPage();
        if (!page)
            return;
        page->SelectAll(false);
        if (type != 0)
            page->SelectObjectsByID(page->GetObjectIDsByTypeVector({type}));
        Settle();
    };

    WindowWatch watch(mFrame.get());
    ScopedUserInterface userInterface(true);
    bool clipboardChanged = false;
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, &watch,
                     [&] { clipboardChanged = true; });

    // What the window shows stands still while nothing happens.
    {
        const QImage before = shot();
        const std::wstring text = serialized();
        EXPECT_EQ(before, shot()) << "the window changes by itself";
        EXPECT_EQ(text, serialized()) << "the document changes by itself";
    }

    ToneRecorder tones;
    bool restoreLesson = false;
    std::vector<std::string> dead;
    std::vector<std::string> walked;
    std::vector<std::string> disabled;
    for (const SDescribedCommand& command : commands)
    {
        const std::string name = GTextUtils::ConvertWideToNarrow(command.code);
        SCOPED_TRACE(name);
        if (kNotIssued.count(command.code))
            continue;
        const int id = CommandOf(command.code);
        ASSERT_GT(id, 0) << "every code has its command";
        std::cerr << "WALK " << name << std::endl;

        bool issued = false;
        const auto situation = kSituations.find(command.code);
        const bool inSituation = situation != kSituations.end();
        std::vector<int> selections{70, 73, 0};
        if (inSituation)
            selections = {situation->second.selected};
        for (const int selected : selections)
        {
            if (!intact() || restoreLesson)
            {
                restoreLesson = false;
                // The lesson's snapshot was taken before any interface was
                // added: the interfaces the walk added go first, as a user
                // would remove them, so that no sensor is left holding a
                // column the restored lesson does not have.
                if (ZIVABrain* controller = brain->GetDUDBrainPtr())
                    controller->RemoveAllInterfaces();
                std::wistringstream stream(lesson);
                document->RestoreUndo(&stream, cells, true, true);
                // Shown as an undo shows it, and laid out before it is used.
                document->SetCurrentPageIndex(0, true);
                brain->GetCurrentPage()->MarkAllObjectsStale();
                ASSERT_TRUE(SettleUntil(
                    [&]
                    {
                        GUIGraph2D* graph = GraphOf(*brain->GetCurrentPage());
                        return graph && graph->GetDataAreaRect().Width() > 0;
                    }))
                    << "the lesson's graph is drawn again after " << name;
                ASSERT_TRUE(intact()) << "the lesson came back after " << name;
            }
            select(selected);
            if (inSituation && situation->second.make)
            {
                situation->second.make(*brain->GetCurrentPage());
                Settle();
                // What the situation made goes again after the command.
                restoreLesson = true;
            }
            document->SetModified(true);
            // The command's item as its menu shows it when it opens.
            COwnerDrawMenu* menu = nullptr;
            int position = -1;
            bool enabled = false;
            // The popups open one after the other, each from its item in
            // the one before; a popup whose item is grey cannot be opened.
            bool reachable = true;
            const auto openMenus = [&]
            {
                reachable = true;
                COwnerDrawMenu* parent = nullptr;
                for (const std::wstring& key : command.popups)
                {
                    menu = CWinMainFrame::GetSubMenuByKey(mFrame->GetMenuBar(), L"", Text(key.c_str()));
                    ASSERT_NE(nullptr, menu) << GTextUtils::ConvertWideToNarrow(key);
                    if (parent)
                        for (int i = 0; i < parent->GetMenuItemCount(); ++i)
                            if (parent->GetSubMenu(i) == menu && parent->IsItemGrayed(i))
                                reachable = false;
                    mFrame->OnInitMenuPopup(menu);
                    parent = menu;
                }
            };
            if (command.inMenuBar && !command.popups.empty())
            {
                openMenus();
                // A list's first entry (past the fixed entries some lists
                // begin with) has the list's first ID.
                if (command.dynamic)
                {
                    for (int i = menu->GetMenuItemCount() - 1; i >= 0; --i)
                        if (!menu->GetSubMenu(i) && static_cast<int>(menu->GetRecords()[i].command) == id)
                            position = i;
                }
                else
                    for (int i = 0; i < menu->GetMenuItemCount(); ++i)
                        if (!menu->GetSubMenu(i) && static_cast<int>(menu->GetRecords()[i].command) == id)
                            position = i;
                // A command its menu leaves out in this document (one that
                // applies to other hardware or documents) cannot be chosen.
                enabled = reachable && position >= 0 && !menu->IsItemGrayed(position) &&
                          menu->GetItemAction(position)->isEnabled();
            }
            else
            {
                CWinMainFrame::SCommandUpdate update;
                update.commandID = id;
                enabled = mFrame->OnUpdateCommand(update) ? update.enabled : true;
            }
            if (!enabled)
                continue;

            // The item's text and check mark as its menu shows them.
            const auto item = [&]
            {
                if (!menu || command.dynamic || position < 0 || position >= menu->GetMenuItemCount())
                    return std::wstring();
                const COwnerDrawMenuItem& record = menu->GetRecords()[static_cast<std::size_t>(position)];
                return record.label + L"|" + std::to_wstring(record.checkState);
            };
            const std::wstring itemBefore = item();
            const std::wstring before = serialized();
            const QImage beforeShot = shot();
            watch.Clear();
            clipboardChanged = false;
            tones.tones = 0;
            if (menu)
                menu->GetItemAction(position)->trigger();
            else
                mFrame->OnMenuCommand(id, -1);
            const QImage afterShot = shot();
            bool changed = serialized() != before || afterShot != beforeShot || clipboardChanged ||
                           !watch.Shown().empty() || !watch.Hidden().empty() || tones.tones > 0;
            if (!changed && menu && !command.dynamic)
            {
                openMenus();
                changed = item() != itemBefore;
            }
            watch.CloseOpenWindows();
            if (ZIVABrain* controller = brain->GetDUDBrainPtr(); controller && controller->IsCollecting())
                mFrame->OnMenuCommand(CommandOf(L"Coll"), -1);
            issued = true;
            if (!changed && !kQuietCommands.count(command.code))
                dead.push_back(name + " (selected " + std::to_string(selected) +
                               (inSituation ? std::string(", given: ") + situation->second.why : std::string()) + ")");
            if (changed && kQuietCommands.count(command.code))
                ADD_FAILURE() << name << " is listed as quiet but showed or changed something";
            break;
        }
        (issued ? walked : disabled).push_back(name);
    }
    std::string list;
    for (const std::string& name : dead)
        list += name + " ";
    EXPECT_TRUE(dead.empty()) << "commands that did nothing: " << list;
    std::string off;
    for (const std::string& name : disabled)
        off += name + " ";
    std::cout << "walked " << walked.size() << " commands; disabled here: " << off << std::endl;
    EXPECT_GT(walked.size(), 100u);
}

// The lesson in prediction mode: the Analyze menu shows Draw Prediction
// checked; with nothing to retrieve, the Remote popup's lists are grey and
// the GPS list, opened all the same, shows its "(None)" entry grey
// (analyze-prediction.png, remote-empty-lists.png in the build folder).
TEST_F(LessonWindow, ScreenshotOfPredictionModeAndTheEmptyRemoteLists)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "no X server";
    ASSERT_NE(nullptr, Start());
    MakeLesson();
    mFrame->OnMenuCommand(CommandOf(L"Pred"), -1);
    Settle();
    ASSERT_TRUE(mPage->GetPredictionMode());

    // Each popup opens from its item, as a person opens it; the image shows
    // them side by side.
    const auto shoot = [&](const std::vector<const wchar_t*>& keys, const QString& file)
    {
        std::vector<COwnerDrawMenu*> menus;
        for (const wchar_t* key : keys)
            menus.push_back(CWinMainFrame::GetSubMenuByKey(mFrame->GetMenuBar(), L"", Text(key)));
        for (COwnerDrawMenu* menu : menus)
            ASSERT_NE(nullptr, menu);
        std::vector<int> tops{0};
        menus[0]->popup(mFrame->mapToGlobal(QPoint(200, 30)));
        Settle();
        for (std::size_t m = 1; m < menus.size(); ++m)
            for (int i = 0; i < menus[m - 1]->GetMenuItemCount(); ++i)
                if (menus[m - 1]->GetSubMenu(i) == menus[m])
                {
                    const QRect item = menus[m - 1]->actionGeometry(menus[m - 1]->GetItemAction(i));
                    menus[m]->popup(menus[m - 1]->mapToGlobal(item.topRight()));
                    tops.push_back(tops.back() + item.top());
                    Settle();
                }
        ASSERT_EQ(menus.size(), tops.size());
        int width = 0;
        int height = 0;
        for (std::size_t m = 0; m < menus.size(); ++m)
        {
            width += menus[m]->width();
            height = std::max(height, tops[m] + menus[m]->height());
        }
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            int left = 0;
            for (std::size_t m = 0; m < menus.size(); ++m)
            {
                painter.drawImage(left, tops[m], menus[m]->grab().toImage());
                left += menus[m]->width();
            }
        }
        for (auto m = menus.rbegin(); m != menus.rend(); ++m)
            (*m)->hide();
        Settle();
        EXPECT_TRUE(image.save(ShotPath(file)));
    };

    COwnerDrawMenu* analyze = CWinMainFrame::GetSubMenuByKey(mFrame->GetMenuBar(), L"", Text(L"ZUZI_MENU_ANALYZE"));
    ASSERT_NE(nullptr, analyze);
    mFrame->OnInitMenuPopup(analyze);
    const int predict = CommandOf(L"Pred");
    bool checked = false;
    for (int i = 0; i < analyze->GetMenuItemCount(); ++i)
        if (static_cast<int>(analyze->GetRecords()[static_cast<std::size_t>(i)].command) == predict)
            checked = analyze->IsItemChecked(i);
    EXPECT_TRUE(checked);
    shoot({L"ZUZI_MENU_ANALYZE"}, QStringLiteral("analyze-prediction.png"));

    COwnerDrawMenu* gps =
        CWinMainFrame::GetSubMenuByKey(mFrame->GetMenuBar(), L"", Text(L"ZUZI_MENU_EXPERIMENT_RETRIEVE_REMOTE_GPS"));
    ASSERT_NE(nullptr, gps);
    shoot({L"ZUZI_MENU_EXPERIMENT", L"ZUZI_MENU_EXPERIMENT_REMOTE", L"ZUZI_MENU_EXPERIMENT_RETRIEVE_REMOTE_GPS"},
          QStringLiteral("remote-empty-lists.png"));
    ASSERT_EQ(1, gps->GetMenuItemCount());
    EXPECT_TRUE(gps->IsItemGrayed(0));
}

// --- Files ---

namespace
{
// Answers the file dialogs with the path given (cancelling when it is
// empty), keeping what each was asked.
struct FileDialogAnswers
{
    FileDialogAnswers()
    {
        CWinFileDialogs::SetAnswerer(
            [this](const CWinFileDialogs::Request& request, std::wstring* chosen)
            {
                requests.push_back(request);
                if (answer.empty())
                    return false;
                *chosen = answer;
                return true;
            });
    }
    ~FileDialogAnswers() { CWinFileDialogs::SetAnswerer({}); }
    std::wstring answer;
    std::vector<CWinFileDialogs::Request> requests;
};
} // namespace

// File > Export As > Text of the document lesson1 saved in a folder of its
// own: the dialog starts in that folder and proposes the document's name.
TEST_F(LessonWindow, AnExportStartsInTheDocumentsFolderUnderItsName)
{
    ASSERT_NE(nullptr, Start());
    MakeLesson();
    const std::filesystem::path folder = std::filesystem::path(TemporaryFolder()) / "lessons";
    std::filesystem::create_directories(folder);
    FileDialogAnswers files;
    files.answer = (folder / "lesson1.tvrk").wstring();
    ASSERT_TRUE(mFrame->OnCommand(CommandOf(L"FSas")));
    Settle();
    ASSERT_TRUE(std::filesystem::exists(folder / "lesson1.tvrk"));

    for (const wchar_t* code : {L"ExTx", L"ExCS"})
    {
        SCOPED_TRACE(GTextUtils::ConvertWideToNarrow(code));
        files.requests.clear();
        files.answer.clear();
        ASSERT_TRUE(mFrame->OnCommand(CommandOf(code)));
        ASSERT_EQ(1u, files.requests.size());
        EXPECT_EQ(CWinFileDialogs::Kind::Save, files.requests[0].kind);
        EXPECT_EQ(folder.wstring() + L"/", files.requests[0].initialFolder);
        EXPECT_EQ(L"lesson1", files.requests[0].proposedName);
    }
    // Chosen there, the export is written beside the document.
    files.answer = (folder / "lesson1.txt").wstring();
    ASSERT_TRUE(mFrame->OnCommand(CommandOf(L"ExTx")));
    EXPECT_TRUE(std::filesystem::exists(folder / "lesson1.txt"));
}

// The lesson saved, opened again from the disk, and exported: the export
// starts beside it, whatever folder the program runs in; the next export
// starts where the last one went. An untitled experiment's export starts in
// a folder that is there, never in one that is not.
TEST_F(LessonWindow, AnExportStartsBesideTheReopenedDocumentThenWhereTheLastExportWent)
{
    ASSERT_NE(nullptr, Start());
    MakeLesson();
    const std::filesystem::path folder = std::filesystem::path(TemporaryFolder()) / "saved lessons";
    const std::filesystem::path exports = std::filesystem::path(TemporaryFolder()) / "exports";
    std::filesystem::create_directories(folder);
    std::filesystem::create_directories(exports);
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path("/");
    FileDialogAnswers files;
    {
        ScopedMessageBoxLog boxes({false});
        files.answer = (folder / "lesson1.tvrk").wstring();
        ASSERT_TRUE(mFrame->OnCommand(CommandOf(L"FSas")));
        Settle();
        ASSERT_TRUE(mFrame->OnCommand(CommandOf(L"FNew")));
        Settle();
        ASSERT_TRUE(mFrame->OnCommand(CommandOf(L"FOpN")));
        Settle();
    }
    files.requests.clear();
    files.answer = (exports / "lesson1.csv").wstring();
    ASSERT_TRUE(mFrame->OnCommand(CommandOf(L"ExCS")));
    ASSERT_EQ(1u, files.requests.size());
    EXPECT_EQ(folder.wstring() + L"/", files.requests[0].initialFolder) << "beside the reopened document";
    EXPECT_EQ(L"lesson1", files.requests[0].proposedName);
    EXPECT_TRUE(std::filesystem::exists(exports / "lesson1.csv"));
    files.requests.clear();
    files.answer.clear();
    ASSERT_TRUE(mFrame->OnCommand(CommandOf(L"ExTx")));
    ASSERT_EQ(1u, files.requests.size());
    EXPECT_EQ(exports.wstring() + L"/", files.requests[0].initialFolder) << "where the last export went";

    // An untitled experiment, the last export's folder gone: a folder that
    // is there.
    std::filesystem::remove_all(exports);
    {
        ScopedMessageBoxLog boxes({false});
        ASSERT_TRUE(mFrame->OnCommand(CommandOf(L"FNew")));
        Settle();
    }
    files.requests.clear();
    ASSERT_TRUE(mFrame->OnCommand(CommandOf(L"ExTx")));
    ASSERT_EQ(1u, files.requests.size());
    const std::wstring start = files.requests[0].initialFolder;
    EXPECT_TRUE(start.empty() || std::filesystem::is_directory(std::filesystem::path(start))) << start;
    EXPECT_NE(L"/", start);
    std::filesystem::current_path(before);
}

// The same lesson opened by its path with the program started in its folder
// and again from another folder, once by a path that climbs out and back: File
// > Open Recent shows it once, by its absolute path, and so does the list the
// program keeps for its next start.
TEST_F(LessonWindow, TheSameFileOpenedFromTwoFoldersIsOneRecentEntryByItsAbsolutePath)
{
    ASSERT_NE(nullptr, Start());
    MakeLesson();
    const std::filesystem::path lessons = std::filesystem::path(TemporaryFolder()) / "lessons";
    const std::filesystem::path other = std::filesystem::path(TemporaryFolder()) / "other";
    std::filesystem::create_directories(lessons);
    std::filesystem::create_directories(other);
    const std::wstring path = (lessons / "lesson1.tvrk").wstring();
    FileDialogAnswers files;
    files.answer = path;
    ASSERT_TRUE(mFrame->OnCommand(CommandOf(L"FSas")));
    Settle();

    ScopedMessageBoxLog boxes({false});
    std::filesystem::current_path(lessons);
    ASSERT_TRUE(mFrame->OnCommand(CommandOf(L"FOpN")));
    Settle();
    std::filesystem::current_path(other);
    files.answer = (other / ".." / "lessons" / "." / "lesson1.tvrk").wstring();
    ASSERT_TRUE(mFrame->OnCommand(CommandOf(L"FOpN")));
    Settle();

    COwnerDrawMenu* file = CWinMainFrame::GetSubMenuByKey(mFrame->GetMenuBar(), L"", Text(L"ZUZI_MENU_FILE"));
    COwnerDrawMenu* recent =
        CWinMainFrame::GetSubMenuByKey(mFrame->GetMenuBar(), L"", Text(L"ZUZI_MENU_FILE_OPEN_RECENT"));
    ASSERT_TRUE(file && recent);
    mFrame->OnInitMenuPopup(file);
    mFrame->OnInitMenuPopup(recent);
    std::vector<std::wstring> labels;
    for (const COwnerDrawMenuItem& record : recent->GetRecords())
        labels.push_back(record.label);
    EXPECT_EQ(std::vector<std::wstring>{path}, labels);
    EXPECT_EQ(std::vector<std::wstring>{path}, GetAppBrain()->GetPreferences()->GetRecentFileList());

    GetAppBrain()->GetPreferences()->WritePreferences();
    GPreferences next;
    next.ReadPreferences();
    EXPECT_EQ(std::vector<std::wstring>{path}, next.GetRecentFileList());
}

// --- Dialogs ---

// Data > New Manual Column closes on Escape, making no column.
TEST_F(LessonWindow, TheNewManualColumnDialogClosesOnEscape)
{
    ASSERT_NE(nullptr, Start());
    MakeLesson();
    const std::size_t columns = mRun->GetChildCount();
    ScopedUserInterface userInterface(true);
    bool shown = false;
    bool closed = false;
    bool inField = false;
    WhenModalShows(
        [&](QWidget* dialog)
        {
            shown = true;
            dialog->activateWindow();
            QCoreApplication::processEvents();
            // The dialog's own focus child: the window manager may make the
            // dialog active only later on a loaded machine.
            QWidget* focus = dialog->focusWidget() ? dialog->focusWidget() : QApplication::focusWidget();
            QWidget* target = focus && dialog->isAncestorOf(focus) ? focus : dialog;
            // The key reaches the name field first, which must leave it to
            // the dialog.
            inField = dynamic_cast<CWinSmartRichEdit*>(target) != nullptr;
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &release);
            QCoreApplication::processEvents();
            closed = !dialog->isVisible();
            // Should Escape be swallowed, the test goes on.
            if (!closed)
                QTimer::singleShot(0, dialog, [dialog] { static_cast<QDialog*>(dialog)->reject(); });
        });
    ASSERT_TRUE(mFrame->OnCommand(CommandOf(L"MCol")));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(inField) << "the Escape was typed in the dialog's name field";
    EXPECT_TRUE(closed);
    EXPECT_EQ(columns, mRun->GetChildCount());
}

// Data > User Parameters opens the window of that name.
TEST_F(LessonWindow, TheUserParametersCommandAndItsWindowHaveOneName)
{
    ASSERT_NE(nullptr, Start());
    MakeLesson();
    std::wstring command = Text(L"ZUZI_MENU_DATA_MATH_CONSTANTS");
    std::erase(command, L'&');
    while (!command.empty() && command.back() == L'.')
        command.pop_back();
    ScopedUserInterface userInterface(true);
    QString title;
    WhenModalShows(
        [&](QWidget* dialog)
        {
            title = dialog->windowTitle();
            static_cast<QDialog*>(dialog)->reject();
        });
    ASSERT_TRUE(mFrame->OnCommand(CommandOf(L"EMaC")));
    EXPECT_EQ(L"User Parameters", title.toStdWString());
    EXPECT_EQ(title.toStdWString(), command);
}

// Help > About names each library beside its version, and says so of one
// that this system does not have (the Solvanta library, here).
TEST_F(LessonWindow, TheAboutBoxNamesEachLibraryAndSaysWhenOneIsMissing)
{
    ASSERT_NE(nullptr, Start());
    ScopedUserInterface userInterface(true);
    std::wstring usb;
    std::wstring solvanta;
    WhenModalShows(
        [&](QWidget* modal)
        {
            auto* dialog = dynamic_cast<CWinSmartDialog*>(modal);
            ASSERT_NE(nullptr, dialog);
            GDialogs::OSGetControlText(dialog, GAboutDlg::kDriverKitVersionID, &usb);
            GDialogs::OSGetControlText(dialog, GAboutDlg::kRKIOVersionID, &solvanta);
            // Each line shows whole, wrapped within its room.
            for (int id : {int(GAboutDlg::kDriverKitVersionID), int(GAboutDlg::kRKIOVersionID)})
            {
                auto* label = qobject_cast<QLabel*>(dialog->GetDlgItem(id));
                ASSERT_NE(nullptr, label);
                EXPECT_TRUE(label->wordWrap());
                EXPECT_LE(label->heightForWidth(label->width()), label->height()) << label->text().toStdString();
            }
            QCoreApplication::processEvents();
            dialog->grab().save(ShotPath(QStringLiteral("about-box.png")));
            static_cast<QDialog*>(dialog)->reject();
        });
    ASSERT_TRUE(mFrame->OnCommand(CommandOf(L"HAKQ")));
    const std::wstring version = GUtils::OSGetUSBDriverKitVersion();
    EXPECT_EQ(L"USB library: " + (version.empty() ? std::wstring(L"not available on this system") : version), usb);
    EXPECT_EQ(L"Solvanta library: not available on this system", solvanta);
}

// A linear fit turned manual, selected: Options > Linear Fit opens the
// manual fit's options, with a row for each coefficient.
TEST_F(LessonWindow, AManualFitsOptionsCommandOpensTheManualFitsOptions)
{
    ASSERT_NE(nullptr, Start());
    MakeLesson();
    ASSERT_TRUE(mFrame->OnCommand(CommandOf(L"LnFt")));
    Settle();
    const std::vector<GUIHelper*> fits = BoxesOf(mGraph, 89);
    ASSERT_EQ(1u, fits.size());
    auto* fit = dynamic_cast<GUIHelperDataCurveFit*>(fits.front());
    ASSERT_NE(nullptr, fit);
    fit->SetCurveFitMethod(GUIHelperDataCurveFit::kManualFit);
    fit->InitializeParameterIncrements();
    mPage->SelectAll(false);
    mPage->SelectObjectsByID({fit->GetID()});
    Settle();

    const int command = CommandOf(L"HFOp");
    CWinMainFrame::SCommandUpdate update;
    update.commandID = command;
    ASSERT_TRUE(mFrame->OnUpdateCommand(update));
    EXPECT_TRUE(update.enabled);
    ScopedUserInterface userInterface(true);
    QString title;
    int rows = 0;
    WhenModalShows(
        [&](QWidget* modal)
        {
            auto* dialog = dynamic_cast<CWinManualCurveFitOptsDlg*>(modal);
            ASSERT_NE(nullptr, dialog);
            title = dialog->windowTitle();
            for (int row = 0; row < GManualCurveFitOptsDlg::kRows; ++row)
                if (QWidget* value = dialog->GetDlgItem(GManualCurveFitOptsDlg::kFirstValueID + row);
                    value && value->isVisibleTo(dialog))
                    ++rows;
            QCoreApplication::processEvents();
            dialog->grab().save(ShotPath(QStringLiteral("manual-fit-options.png")));
            static_cast<QDialog*>(dialog)->reject();
        });
    mFrame->OnMenuCommand(command, -1);
    EXPECT_EQ(QStringLiteral("Manual Curve Fit Options"), title);
    EXPECT_EQ(2, rows) << "slope and intercept";
}

// --- Printing the lesson ---

namespace
{
// A printer of sheets of a QImage each, white, at 100 dots per inch on a
// Letter sheet, so that the test sees what the page's print job draws.
class SheetPrinter : public PlatformPrinter
{
public:
    static constexpr int kDotsPerInch = 100;

    SheetPrinter() : mPrevious(Install(this)) {}
    ~SheetPrinter() override
    {
        EndDoc();
        Install(mPrevious);
    }
    bool ChoosePrinter() override { return true; }
    bool ChoosePages(bool, int minPage, int maxPage, int* fromPage, int* toPage) override
    {
        *fromPage = minPage;
        *toPage = maxPage;
        return true;
    }
    int GetResolution() override { return kDotsPerInch; }
    GRealRect GetPaperRect() override { return GRealRect(0, 0, 8.5, 11); }
    GRealRect GetPrintableRect() override { return GRealRect(0.25, 0.25, 8.25, 10.75); }
    std::unique_ptr<CDC> CreateMeasuringDC() override
    {
        mMeasured = Blank();
        return std::make_unique<CPainterDC>(static_cast<QPaintDevice*>(&mMeasured));
    }
    bool StartDoc(const std::wstring&) override { return true; }
    bool StartPage() override
    {
        mSheets.push_back(Blank());
        mPainter = std::make_unique<QPainter>(&mSheets.back());
        return true;
    }
    QPainter* GetPainter() override { return mPainter.get(); }
    bool EndPage() override
    {
        mPainter.reset();
        return true;
    }
    void EndDoc() override { mPainter.reset(); }

    std::vector<QImage> mSheets;

private:
    static QImage Blank()
    {
        QImage sheet(8 * kDotsPerInch, 105 * kDotsPerInch / 10, QImage::Format_RGB32);
        sheet.fill(Qt::white);
        const int dotsPerMeter = qRound(kDotsPerInch / 0.0254);
        sheet.setDotsPerMeterX(dotsPerMeter);
        sheet.setDotsPerMeterY(dotsPerMeter);
        return sheet;
    }
    PlatformPrinter* mPrevious;
    std::unique_ptr<QPainter> mPainter;
    QImage mMeasured;
};

// Pixels of the rectangle of the image darker than the grey level.
int DarkPixels(const QImage& image, const QRect& rect, int level = 100)
{
    int dark = 0;
    const QRect inside = rect & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (qGray(image.pixel(x, y)) < level)
                ++dark;
    return dark;
}

// The page's auto-created texts: the start-up hint.
std::vector<GUIObject*> Hints(GPage& page)
{
    std::vector<GUIObject*> hints;
    for (GUIObject* object : page.GetGUIObjectPtrVector())
        if (object->IsAutoCreated() && object->GetType() == 80)
            hints.push_back(object);
    return hints;
}
} // namespace

// The start-up hint on the empty page: shown, never printed, and gone as
// soon as the page has content.
TEST_F(LessonWindow, TheStartUpHintGoesWhenThePageHasContentAndNeverPrints)
{
    GApplicationBrain* brain = Start();
    ASSERT_NE(nullptr, brain);
    GMessenger::SendMessageToObject(4, 516, nullptr);
    Settle();
    GPage* page = brain->GetCurrentPage();
    ASSERT_NE(nullptr, page);
    ASSERT_EQ(1u, Hints(*page).size()) << "no interface: the empty page says what to do";
    auto* hint = dynamic_cast<GUIText*>(Hints(*page).front());
    ASSERT_NE(nullptr, hint);
    EXPECT_EQ(Text(L"ZUZI_DEFAULT_JQ_TEXT_NO_SOURCES"), hint->GetText());

    // Printed, the page is a blank sheet.
    {
        SheetPrinter printer;
        ASSERT_TRUE(mFrame->OnCommand(CommandOf(L"Prin")));
        ASSERT_EQ(1u, printer.mSheets.size());
        EXPECT_EQ(0, DarkPixels(printer.mSheets.front(), printer.mSheets.front().rect()))
            << "the hint is not printed";
    }

    // File > New without an interface: an empty page again, with its hint.
    ASSERT_TRUE(mFrame->OnCommand(CommandOf(L"FNew")));
    GMessenger::SendMessageToObject(4, 516, nullptr);
    Settle();
    page = brain->GetCurrentPage();
    EXPECT_EQ(1u, Hints(*page).size());

    // A table and a graph (Insert > Table, Insert > Graph) with data in
    // them: the page has content and the hint is gone, for good.
    MakeLesson();
    GMessenger::SendMessageToObject(4, 516, nullptr);
    Settle();
    EXPECT_TRUE(Hints(*mPage).empty());
    EXPECT_EQ(2u, mPage->GetGUIObjectPtrVector().size()) << "the table and the graph";
}

// An analysis box prints as the page shows it, without its close and
// minimise squares, which are the screen's.
TEST_F(LessonWindow, APrintedBoxHasNoCloseOrMinimiseSquares)
{
    ASSERT_NE(nullptr, Start());
    MakeLesson();
    mPage->SelectAll(false);
    mPage->SelectObjectsByID({mGraph->GetID()});
    ASSERT_TRUE(mFrame->OnCommand(CommandOf(L"Stat")));
    Settle();
    const std::vector<GUIHelper*> boxes = BoxesOf(mGraph, 88);
    ASSERT_EQ(1u, boxes.size());
    GUIHelper* box = boxes.front();
    mPage->SelectAll(false);
    mPage->OS_XInvalidateAll();
    Settle();
    // As the screen shows it; its areas are where that drawing put them.
    const QImage screen = mPage->OSGetWindow()->GetWindow()->grab().toImage();
    const GRealRect bounds = box->GetXBounds();
    const auto inPage = [&](const wchar_t* area)
    {
        GRealRect r = box->GetElementAreaRect(area);
        r.Offset(bounds.left, bounds.top);
        return r;
    };
    const GRealRect squares[] = {inPage(L"GXE_HelperClose"), inPage(L"GXE_HelperMinimize")};
    const GRealRect text(bounds.left, squares[0].bottom, bounds.right, bounds.bottom);

    // On the screen the close square shows its cross, and both squares
    // their bevelled frames (the minimise square is too narrow for its bar).
    const auto onScreen = [&](const GRealRect& r, int inset)
    {
        const auto device = mPage->GetDrawingContext().LogicalToDevice(r);
        return QRect(QPoint(device.left, device.top), QPoint(device.right - 1, device.bottom - 1))
            .adjusted(inset, inset, -inset, -inset);
    };
    EXPECT_GT(DarkPixels(screen, onScreen(squares[0], 1)), 0);
    for (const GRealRect& square : squares)
        EXPECT_GT(DarkPixels(screen, onScreen(square, 0), 200), 0);

    // On paper: the box and its text, not the squares.
    SheetPrinter printer;
    ASSERT_TRUE(mFrame->OnCommand(CommandOf(L"Prin")));
    ASSERT_EQ(1u, printer.mSheets.size());
    const QImage& sheet = printer.mSheets.front();
    sheet.save(ShotPath(QStringLiteral("printed-box.png")));
    const GRealRect pageRect = mPage->GetXBounds();
    const GIntRect area = GDrawing::sDevicePageRect;
    const GRealRect fitted =
        GRealRect(area.left, area.top, area.right, area.bottom).FitCentered(pageRect, GRealRect());
    const auto onPaper = [&](const GRealRect& r)
    {
        const double sx = fitted.Width() / pageRect.Width();
        const double sy = fitted.Height() / pageRect.Height();
        return QRect(QPoint(qRound(fitted.left + (r.left - pageRect.left) * sx),
                            qRound(fitted.top + (r.top - pageRect.top) * sy)),
                     QPoint(qRound(fitted.left + (r.right - pageRect.left) * sx) - 1,
                            qRound(fitted.top + (r.bottom - pageRect.top) * sy) - 1))
            .adjusted(2, 2, -2, -2);
    };
    for (const GRealRect& square : squares)
        EXPECT_EQ(0, DarkPixels(sheet, onPaper(square), 200)) << "no control on paper";
    EXPECT_GT(DarkPixels(sheet, onPaper(text)), 0) << "the box's statistics are printed";
}
