// The main view: the heartbeat and its gate, the first device poll, the
// deferred tooltip, the placing of the page windows, the margins in the desk
// colour, the layout and network-warning settings, printing pages with
// footers.
#include "BrainFixture.h"
#include "GDynamicMenus.h"
#include "SGUIGraphFFTOptions.h"
#include "SGUIGraphHistogramMultiDlgOptions.h"

#include "CWinChildView.h"
#include "CWinFileDialogs.h"
#include "CWinCollectionToolbar.h"
#include "CWinStandardToolbar.h"
#include "CWinMainFrame.h"
#include "CWinTarn.h"
#include "CWinToolTipWnd.h"
#include "CWinSmartDialog.h"
#include "CWinXPage.h"
#include "GDocument.h"
#include "GDrawing.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GPreferences.h"
#include "GTextUtils.h"
#include "GUIText.h"
#include "GDataWorld.h"
#include "GDataSet.h"
#include "GColumn.h"
#include "GTableOptionsDlg.h"
#include "GUITable.h"
#include "GUIGraph2D.h"
#include "GUIHelperData.h"
#include "GUIHelperDataGCPeakIntegral.h"
#include "GUIHelperGCPeakIntegralSummary.h"
#include "DialogDoubles.h"
#include "SGCPeakIntegralSummaryOptions.h"
#include "ModalDialogs.h"
#include "PlatformClipboard.h"
#include "PlatformPrinter.h"
#include "ScopedDeviceListing.h"
#include "WUtils.h"
#include "WinNetworkInstallation.h"
#include "WinXPage.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QGuiApplication>
#include <QSet>
#include <QImage>
#include <QAbstractButton>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// A brain that lists the messages it gets (posted ones when delivered).
class ListeningBrain : public GApplicationBrain
{
public:
    using GApplicationBrain::GApplicationBrain;
    int Message(int message, void* data) override
    {
        mMessages.push_back(message);
        if (message == 595)
            mKeys.push_back(*static_cast<int*>(data));
        if (message == kProbe || message == 595)
            return 0;
        return GApplicationBrain::Message(message, data);
    }
    bool Got(int message) const
    {
        return std::find(mMessages.begin(), mMessages.end(), message) != mMessages.end();
    }
    static constexpr int kProbe = 9990;
    std::vector<int> mMessages;
    std::vector<int> mKeys;
};

class MainView : public BrainFixture
{
protected:
    MainView() : mBrain(MakeBrainOf<ListeningBrain>())
    {
        CWinChildView::ResetFirstPoll();
        CWinChildView::ResetFirstDraw(false);
        gRepollForDevices = false;
    }
    ~MainView() override
    {
        mFrame->WatchDeviceChanges(false);
        gRepollForDevices = false;
        CWinChildView::ResetFirstPoll();
        CWinChildView::ResetFirstDraw(true);
        CWinChildView::KillTimer(CWinChildView::kTimerID400);
        DeleteBrain();
    }

    // A page of the document, 10 by 7.5 and current.
    GPage* AddPage()
    {
        GDocument& document = *mBrain.GetDocument();
        GPage* page = document.CreatePage();
        page->SetXBounds(GRealRect(0, 0, 10, 7.5));
        EXPECT_TRUE(document.InsertObject(page, 0, false));
        for (int i = 0; i < document.GetPageCount(); ++i)
            if (document.GetPagePtr(static_cast<unsigned>(i)) == page)
                document.SetCurrentPageIndex(i, false);
        return page;
    }

    // One heartbeat tick; whether it delivered the queued probe.
    bool Tick()
    {
        mBrain.mMessages.clear();
        GMessenger::PostMessageToObject(2, ListeningBrain::kProbe, __func__, __FILE__, __LINE__);
        CWinChildView::OnTimer(CWinChildView::kHeartbeatTimerID);
        const bool delivered = mBrain.Got(ListeningBrain::kProbe);
        GMessenger::ClearPendingMessages();
        return delivered;
    }

    // The polls see no device of the machine.
    ScopedDeviceListing mListing;
    ListeningBrain& mBrain;
};

TEST_F(MainView, TheHeartbeatWorksOnlyWhileNoDialogBoxOrMenuIsOpen)
{
    CWinTarn& app = *CWinTarn::GetApp();
    const struct
    {
        const char* name;
        int dialog;
        bool box;
        bool menu;
        bool works;
    } cases[] = {
        {"nothing open", -1, false, false, true},
        {"sensor confirmation", 3019, false, false, true},
        {"another dialog", 2930, false, false, false},
        {"a file dialog", 0, false, false, false},
        {"a message box", -1, true, false, false},
        {"a popup menu", -1, false, true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.dialog >= 0)
            app.PushInDialogID(c.dialog);
        if (c.box)
            app.PushInAMessageBox();
        WUtils::SetTrackingPopupMenu(c.menu);
        gRepollForDevices = true;
        // Past the unforced polls' interval, so that a re-poll runs.
        mClock.Advance(CWinMainFrame::kPollIntervalMs);
        const std::uint32_t before = mFrame->GetLastPollTime();
        EXPECT_EQ(c.works, Tick());
        EXPECT_EQ(c.works ? mClock.Now() : before, mFrame->GetLastPollTime());
        // A poll that found no installation pending asks for no other.
        EXPECT_EQ(!c.works, gRepollForDevices);
        WUtils::SetTrackingPopupMenu(false);
        if (c.box)
            app.PopInAMessageBox();
        if (c.dialog >= 0)
            app.PopInDialogID();
    }
}

TEST_F(MainView, TheFirstForcedPollComesOnceJustAfterThreeSecondsAndAReRequestPollsUnforced)
{
    // The brain was made at the clock's start.
    Tick();
    mClock.Advance(3000);
    Tick();
    EXPECT_EQ(0u, mFrame->GetLastPollTime());
    // A pending re-poll goes first, unforced, also past the three seconds.
    mClock.Advance(1);
    gRepollForDevices = true;
    Tick();
    const std::uint32_t unforced = mClock.Now();
    EXPECT_EQ(unforced, mFrame->GetLastPollTime());
    EXPECT_FALSE(gRepollForDevices);
    // The next tick's poll is forced: the unforced polls' interval does not
    // hold it back.
    mClock.Advance(1);
    Tick();
    EXPECT_EQ(unforced + 1, mFrame->GetLastPollTime());
    mClock.Advance(10000);
    Tick();
    Tick();
    EXPECT_EQ(unforced + 1, mFrame->GetLastPollTime()) << "the first forced poll comes once";
}

TEST_F(MainView, NoTimerIsDispatchedWithoutABrain)
{
    DeleteBrain();
    gRepollForDevices = true;
    CWinChildView::OnTimer(CWinChildView::kHeartbeatTimerID);
    EXPECT_EQ(0u, mFrame->GetLastPollTime());
}

TEST_F(MainView, TheDeferredTooltipShowsItsTextOnceTheTimerFires)
{
    CWinToolTipWnd* tip = mFrame->GetToolTipWnd();
    ASSERT_NE(nullptr, tip);
    mView->RequestToolTip(L"Temperature", 40, 50);
    EXPECT_TRUE(CWinChildView::IsTimerRunning(CWinChildView::kTimerID400));
    EXPECT_FALSE(tip->isVisible());
    CWinChildView::OnTimer(CWinChildView::kTimerID400);
    EXPECT_FALSE(CWinChildView::IsTimerRunning(CWinChildView::kTimerID400));
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(std::wstring(L"Temperature"), tip->GetText());

    // The same text again neither hides the tip nor starts the timer.
    mView->RequestToolTip(L"Temperature", 90, 90);
    EXPECT_TRUE(tip->isVisible());
    EXPECT_FALSE(CWinChildView::IsTimerRunning(CWinChildView::kTimerID400));
    // An empty text hides it and starts nothing.
    mView->RequestToolTip(std::wstring(), 0, 0);
    EXPECT_FALSE(tip->isVisible());
    EXPECT_FALSE(CWinChildView::IsTimerRunning(CWinChildView::kTimerID400));
    // A new text starts the wait again.
    mView->RequestToolTip(L"Pressure", 1, 2);
    EXPECT_TRUE(CWinChildView::IsTimerRunning(CWinChildView::kTimerID400));
}

TEST_F(MainView, PageWindowsAreCentredAtTheirPagesProportionsInWholePixels)
{
    GPage* page = AddPage();
    ASSERT_NE(nullptr, page->OSGetWindow());
    QWidget* window = page->OSGetWindow()->GetWindow();
    EXPECT_EQ(std::make_pair(0, 0), mView->GetPageWindowOffset());
    mView->setFixedSize(1000, 500);
    mBrain.mMessages.clear();
    mView->ResizePageRect();
    EXPECT_TRUE(mBrain.Got(581));
    EXPECT_EQ(QRect(166, 0, 667, 500), window->geometry());
    EXPECT_EQ(std::make_pair(166, 0), mView->GetPageWindowOffset());

    // An empty view moves nothing.
    mView->setFixedSize(0, 0);
    mView->ResizePageRect();
    EXPECT_EQ(QRect(166, 0, 667, 500), window->geometry());
}

TEST_F(MainView, WithoutACurrentPageTheOffsetIsZero)
{
    mView->setFixedSize(1000, 500);
    mView->ResizePageRect();
    DeleteBrain();
    EXPECT_EQ(std::make_pair(0, 0), mView->GetPageWindowOffset());
}

TEST_F(MainView, TheViewPaintsTheMarginsAroundThePageInThePalettesMidColour)
{
    GPage* page = AddPage();
    page->OSGetWindow()->Show();
    mView->setFixedSize(1000, 500);
    mView->ResizePageRect();
    QImage image(1000, 500, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        mView->OnDraw(&painter);
    }
    const QRgb desk = mView->palette().color(QPalette::Mid).rgb();
    EXPECT_EQ(desk, mView->GetMarginColor().rgb());
    EXPECT_NE(qRgb(0, 0, 0), desk) << "a desk, not a black hole";
    EXPECT_NE(qRgb(255, 255, 255), desk) << "told apart from the page";
    EXPECT_EQ(desk, image.pixel(0, 0));
    EXPECT_EQ(desk, image.pixel(165, 499));
    EXPECT_EQ(desk, image.pixel(832, 250));
    EXPECT_EQ(desk, image.pixel(999, 0));
    EXPECT_EQ(qRgb(255, 255, 255), image.pixel(166, 250));
    EXPECT_EQ(qRgb(255, 255, 255), image.pixel(831, 250));

    // While the frame prints, nothing is drawn.
    image.fill(Qt::white);
    CWinChildView::sSuppressScreenDraw = true;
    {
        QPainter painter(&image);
        mView->OnDraw(&painter);
    }
    CWinChildView::sSuppressScreenDraw = false;
    EXPECT_EQ(qRgb(255, 255, 255), image.pixel(0, 0));
}

TEST_F(MainView, OnlyTheExactSettingTextsTurnTheNetworkWarningAndRightToLeftOn)
{
    const struct
    {
        const char* text;
        bool on;
    } cases[] = {{"yes", true}, {"Yes", false}, {"no", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        SetSetting("ZUZI_SHOW_NETWORK_WARNING", c.text);
        CWinChildView::ResetFirstDraw(false);
        const int before = WinGetNetworkInstallationInfoRequests();
        QImage image(10, 10, QImage::Format_RGB32);
        QPainter painter(&image);
        mView->OnDraw(&painter);
        mView->OnDraw(&painter);
        EXPECT_EQ(before + (c.on ? 1 : 0), WinGetNetworkInstallationInfoRequests());
    }

    const struct
    {
        const char* text;
        Qt::LayoutDirection direction;
    } layouts[] = {{"true", Qt::RightToLeft}, {"TRUE", Qt::LeftToRight}, {"false", Qt::LeftToRight}};
    for (const auto& c : layouts)
    {
        SetSetting("ZUZI_RTL_LAYOUT_FOR_PAGE", c.text);
        CWinChildView view;
        EXPECT_EQ(c.direction, view.layoutDirection()) << c.text;
    }
}

TEST_F(MainView, TypedCharactersReachThePageByTheirWholeCode)
{
    for (const QString& text : {QStringLiteral("\u010D"), QStringLiteral("\u0109"), QStringLiteral("%"),
                                QStringLiteral("\r"), QStringLiteral(" ")})
    {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QCoreApplication::sendEvent(mView, &press);
    }
    EXPECT_EQ((std::vector<int>{0, 0, 0, 7, 13}), mBrain.mKeys);
}

TEST_F(MainView, AnEightBitTextGoesOnTheClipboardUpToItsFirstZeroAndClosesIt)
{
    const unsigned format = PlatformClipboard::RegisterFormat(L"Dunmar Rozo 8-bit test");
    ASSERT_TRUE(PlatformClipboard::Open(mView));
    EXPECT_TRUE(mView->SetClipboardText(std::string("Run 1\0rest", 10), format));
    EXPECT_EQ(nullptr, PlatformClipboard::GetOwner()) << "closed";
    ASSERT_TRUE(PlatformClipboard::Open(mView));
    std::string bytes;
    EXPECT_TRUE(PlatformClipboard::GetBytes(format, &bytes));
    EXPECT_EQ(std::string("Run 1\0", 6), bytes);
    EXPECT_TRUE(mView->SetClipboardText(std::string("Temperature (\xC2\xB0" "C)"), PlatformClipboard::kUnicodeText));
    ASSERT_TRUE(PlatformClipboard::Open(mView));
    std::wstring text;
    EXPECT_TRUE(PlatformClipboard::GetData(PlatformClipboard::kUnicodeText, &text));
    EXPECT_EQ(L"Temperature (\u00B0C)", text);
    EXPECT_TRUE(PlatformClipboard::Close());
    EXPECT_FALSE(mView->SetClipboardText(std::string("not opened"), format)) << "only a clipboard the view opened";
}

// A printer on an image that takes the pages chosen, and a drawer that lists
// the sheets it is asked for.
class RangePrinter : public PlatformPrinter
{
public:
    RangePrinter() : mImage(85, 110, QImage::Format_RGB32), mPrevious(Install(this)) {}
    ~RangePrinter() override
    {
        Install(mPrevious);
        GDrawing::SetDefaultPageGeometry();
        GDrawing::sPrinterScale = 72.0;
        GDrawing::sPrinterPixelsPerInch = 300.0;
    }
    bool ChoosePages(bool showDialog, int minPage, int maxPage, int* fromPage, int* toPage) override
    {
        mDialog = showDialog;
        mOffered = {minPage, maxPage};
        *fromPage = mFrom;
        *toPage = mTo;
        return true;
    }
    QPainter* GetPainter() override { return mPainter.get(); }
    bool StartDoc(const std::wstring&) override
    {
        mPainter = std::make_unique<QPainter>(&mImage);
        return true;
    }
    bool StartPage() override
    {
        ++mSheets;
        return true;
    }
    bool EndPage() override { return true; }
    void EndDoc() override { mPainter.reset(); }

    int mFrom = 1;
    int mTo = 1;
    bool mDialog = false;
    std::pair<int, int> mOffered;
    int mSheets = 0;

private:
    QImage mImage;
    std::unique_ptr<QPainter> mPainter;
    PlatformPrinter* mPrevious;
};

class SheetDrawer : public WinXPage
{
public:
    SheetDrawer() : mPrevious(Install(this)) {}
    ~SheetDrawer() override { Install(mPrevious); }
    std::vector<std::wstring> mFooters;
    std::vector<GRealRect> mPages;
    std::vector<bool> mInPage;

protected:
    void Draw(QPainter*, const GRealRect& pageRect, const GIntRect&, const std::vector<GUIObject*>&,
              GXDrawingContext*, int, const std::wstring& footer, bool footerInPageRect) override
    {
        mFooters.push_back(footer);
        mPages.push_back(pageRect);
        mInPage.push_back(footerInPageRect);
    }

private:
    WinXPage* mPrevious;
};

TEST_F(MainView, PrintingPagesTwoToThreeOfFivePrintsExactlyThoseWithTheirFooters)
{
    GDocument& document = *mBrain.GetDocument();
    while (document.GetPageCount() < 5)
        AddPage();
    ASSERT_EQ(5, document.GetPageCount());
    std::vector<GPage*> pages;
    for (unsigned i = 0; i < 5; ++i)
    {
        pages.push_back(document.GetPagePtr(i));
        pages.back()->SetXBounds(GRealRect(0, 0, 10 + i, 7.5));
    }
    mBrain.GetPreferences()->mPrintOptions.mShowFooter = true;
    RangePrinter printer;
    printer.mFrom = 2;
    printer.mTo = 3;
    SheetDrawer drawer;
    mBrain.mMessages.clear();
    mView->Print(true);
    EXPECT_TRUE(printer.mDialog);
    EXPECT_EQ(std::make_pair(1, 5), printer.mOffered);
    EXPECT_EQ(2, printer.mSheets);
    ASSERT_EQ(2u, drawer.mFooters.size());
    EXPECT_FALSE(drawer.mFooters[0].empty());
    EXPECT_NE(drawer.mFooters[0], drawer.mFooters[1]);
    EXPECT_EQ(mBrain.GetFooterString(pages[1]), drawer.mFooters[0]);
    EXPECT_EQ(mBrain.GetFooterString(pages[2]), drawer.mFooters[1]);
    EXPECT_EQ(GRealRect(0, 0, 11, 7.5), drawer.mPages[0]);
    EXPECT_EQ(GRealRect(0, 0, 12, 7.5), drawer.mPages[1]);
    EXPECT_EQ((std::vector<bool>{false, false}), drawer.mInPage);
    // Movies and a replay stop before each sheet.
    EXPECT_TRUE(mBrain.Got(477));
    EXPECT_TRUE(mBrain.Got(178));
    EXPECT_TRUE(CWinChildView::sPrintWithDialog);

    // Without the dialog, every page.
    printer.mFrom = 1;
    printer.mTo = 5;
    printer.mSheets = 0;
    mView->Print(false);
    EXPECT_FALSE(printer.mDialog);
    EXPECT_EQ(5, printer.mSheets);
    CWinChildView::sPrintWithDialog = true;
}

// Printing on a computer without a printer: the real printer layer offers a
// PDF file, which the file dialog's answerer names in the user's place.
class NoPrinter : public MainView
{
protected:
    void SetUp() override
    {
        if (PlatformPrinter::HasSystemPrinter())
            GTEST_SKIP() << "a printer is installed here";
        CWinFileDialogs::SetAnswerer(
            [this](const CWinFileDialogs::Request& request, std::wstring* chosen)
            {
                mRequests.push_back(request);
                *chosen = mChosen;
                return !mChosen.empty();
            });
    }
    ~NoPrinter() override
    {
        CWinFileDialogs::SetAnswerer({});
        GDrawing::SetDefaultPageGeometry();
        GDrawing::sPrinterScale = 72.0;
        GDrawing::sPrinterPixelsPerInch = 300.0;
    }
    // The sheets of a PDF file, -1 when it is none.
    static int PdfSheets(const std::wstring& path)
    {
        QFile file(QString::fromStdWString(path));
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        const QByteArray bytes = file.readAll();
        if (!bytes.startsWith("%PDF-"))
            return -1;
        return static_cast<int>(bytes.count("/Type /Page\n"));
    }

    std::vector<CWinFileDialogs::Request> mRequests;
    std::wstring mChosen;
};

// The printer layer with a printer to choose, whose print dialog the test
// answers as the user would.
class DialogPrinter : public PlatformPrinter
{
public:
    DialogPrinter() : mPrevious(Install(this)) {}
    ~DialogPrinter() override { Install(mPrevious == this ? nullptr : mPrevious); }

    // What the user does in the dialog before OK; nothing leaves it as it
    // opened.
    std::function<void(QPrinter*)> mUser;
    int mDialogs = 0;

protected:
    bool HasPrinterToChoose() override { return true; }
    bool RunPrintDialog(QPrinter* printer, int, int) override
    {
        ++mDialogs;
        if (mUser)
            mUser(printer);
        return true;
    }

private:
    PlatformPrinter* mPrevious;
};

// The pages a user chose for one print are that print's: the next print,
// without the dialog or with the dialog as it opens, prints every page.
TEST_F(NoPrinter, ThePagesChosenForOnePrintAreNotCarriedIntoTheNext)
{
    ScopedUserInterface userInterface(true);
    GDocument& document = *mBrain.GetDocument();
    while (document.GetPageCount() < 5)
        AddPage();
    const int pages = document.GetPageCount();
    DialogPrinter printer;
    const std::wstring file = TemporaryFolder() + L"chosen.pdf";
    printer.mUser = [&](QPrinter* chosen)
    {
        chosen->setOutputFileName(QString::fromStdWString(file));
        chosen->setPrintRange(QPrinter::PageRange);
        chosen->setFromTo(2, 3);
    };
    mView->Print(true);
    EXPECT_EQ(1, printer.mDialogs);
    EXPECT_EQ(2, PdfSheets(file));

    mView->Print(false);
    EXPECT_EQ(1, printer.mDialogs);
    EXPECT_EQ(pages, PdfSheets(file)) << "without the dialog";

    printer.mUser = nullptr;
    mView->Print(true);
    EXPECT_EQ(2, printer.mDialogs);
    EXPECT_EQ(pages, PdfSheets(file)) << "with the dialog as it opens";
}

TEST_F(NoPrinter, PrintingSavesEveryPageAsThePdfFileTheUserNames)
{
    AddPage();
    AddPage();
    const int pages = mBrain.GetDocument()->GetPageCount();
    ASSERT_GE(pages, 2);

    // Cancel in the file dialog prints nothing and tells nothing.
    {
        ScopedMessageBoxLog boxes;
        mView->Print(true);
        ASSERT_EQ(1u, mRequests.size());
        EXPECT_EQ(CWinFileDialogs::Kind::Save, mRequests[0].kind);
        EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_PRINT_TO_PDF_TITLE"), mRequests[0].title);
        EXPECT_EQ(L"pdf", mRequests[0].defaultExtension);
        EXPECT_TRUE(boxes.Texts().empty());
    }

    // With and without the print dialog, every page goes to the file.
    for (const bool withDialog : {true, false})
    {
        SCOPED_TRACE(withDialog);
        mChosen = TemporaryFolder() + (withDialog ? L"dialog.pdf" : L"direct.pdf");
        mView->Print(withDialog);
        EXPECT_EQ(pages, PdfSheets(mChosen));
    }
    EXPECT_EQ(3u, mRequests.size());

    // A file that cannot be written: the user is told which, and why.
    ScopedMessageBoxLog boxes;
    mChosen = TemporaryFolder() + L"no such folder/lab.pdf";
    mView->Print(true);
    ASSERT_EQ(1u, boxes.Texts().size());
    EXPECT_NE(std::wstring::npos, boxes.Texts()[0].find(mChosen));
    EXPECT_FALSE(QFile::exists(QString::fromStdWString(mChosen)));

    // For a person to look at: the save dialog a user meets on Print.
    if (const char* folder = std::getenv("DUNMAR_SHOT_DIR"))
    {
        CWinFileDialogs::SetAnswerer({});
        QString title;
        WhenModalShows(
            [folder, &title](QWidget* dialog)
            {
                title = dialog->windowTitle();
                dialog->grab().save(QString::fromStdString(std::string(folder) + "/170b-print-without-printer.png"));
                dialog->close();
            });
        mView->Print(true);
        EXPECT_EQ(QString::fromStdWString(GTextUtils::GetStringByKey(L"ZUZI_PRINT_TO_PDF_TITLE")), title);
    }
}

TEST_F(NoPrinter, WithoutAUserInterfaceNothingIsWritten)
{
    // Nobody chooses a file: no proposed name is taken as chosen.
    CWinFileDialogs::SetAnswerer({});
    const QDir here = QDir::current();
    const QStringList before = here.entryList({QStringLiteral("*.pdf")});
    mView->Print(false);
    EXPECT_EQ(before, here.entryList({QStringLiteral("*.pdf")}));
}

// Collects Qt's warnings while it exists.
class ScopedQtWarnings
{
public:
    ScopedQtWarnings() : mPrevious(qInstallMessageHandler(&Handle)) { Texts().clear(); }
    ~ScopedQtWarnings() { qInstallMessageHandler(mPrevious); }
    static QStringList& Texts()
    {
        static QStringList texts;
        return texts;
    }

private:
    static void Handle(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (type != QtDebugMsg && type != QtInfoMsg)
            Texts() << text;
    }
    QtMessageHandler mPrevious;
};

TEST_F(NoPrinter, PageSetupChoosesTheSheetsOrientationWithoutWarnings)
{
    ScopedUserInterface userInterface(true);
    CWinTarn& app = *CWinTarn::GetApp();
    app.SetLandscapeChosen(false);
    ScopedQtWarnings warnings;
    for (const int button : {1, 0, 2})
    {
        SCOPED_TRACE(button);
        std::wstring message;
        WhenModalShows(
            [button, &message](QWidget* dialog)
            {
                if (auto* label = dialog->findChild<QLabel*>(QStringLiteral("1764")))
                    message = label->text().toStdWString();
                if (auto* push = dialog->findChild<QPushButton*>(QString::number(1765 + button)))
                    push->click();
                else
                    dialog->close();
            });
        // Landscape, then portrait; Cancel leaves portrait.
        EXPECT_EQ(button != 2, app.DoPageSetup());
        EXPECT_EQ(button == 1, app.IsLandscapeChosen());
        EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_PAGE_SETUP_NO_PRINTER"), message);
    }
    EXPECT_TRUE(warnings.Texts().isEmpty()) << warnings.Texts().join(QLatin1Char('\n')).toStdString();
}

} // namespace

namespace
{
// The main window as a person first sees it: a screenshot for a person to
// look at (main-window.png in the build folder), with a text box and a
// rectangle on the page.
class FirstWindow : public BrainFixture
{
protected:
    FirstWindow() { CWinChildView::ResetFirstDraw(true); }
    ~FirstWindow() override
    {
        mFrame->hide();
        CWinTarn::GetApp()->DeleteTheApplicationBrain();
        CWinChildView::ResetFirstDraw(true);
        GMessenger::ClearPendingMessages();
    }

    // The window as at start-up, shown at that size, once its brain came
    // with the first shown frame's events (seconds on a busy machine).
    GApplicationBrain* Start(int width, int height)
    {
        if (mFrame->OnCreate() != 0)
            return nullptr;
        mFrame->resize(width, height);
        mFrame->show();
        QElapsedTimer waited;
        waited.start();
        while (!GetAppBrain() && waited.elapsed() < 10000)
        {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(5);
        }
        return GetAppBrain();
    }
    // Lets the window draw what changed: the heartbeat delivers the posted
    // messages, the page repaints.
    void Settle()
    {
        for (int i = 0; i < 10; ++i)
        {
            CWinChildView::OnTimer(CWinChildView::kHeartbeatTimerID);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }
    // Settles until the condition holds: a loaded machine may take more
    // than one settling to paint.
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
    // The screenshot beside main-window.png, for a person to look at.
    QImage Shoot(const QString& name)
    {
        Settle();
        const QImage shot = mFrame->grab().toImage();
        const QString bin = QString::fromLocal8Bit(qgetenv("DUNMAR_BIN_DIR"));
        shot.save(bin.isEmpty() ? QDir(QDir::tempPath()).filePath(name) : QDir(bin).filePath(QStringLiteral("../") + name));
        return shot;
    }
    static constexpr int kTable = 73;
    static constexpr int kGraph = 70;
    // The page's objects of the type, in page order.
    static std::vector<GUIObject*> ObjectsOf(GPage& page, int type)
    {
        std::vector<GUIObject*> objects;
        for (int id : page.GetObjectIDsByTypeVector({type}))
            if (auto* object = dynamic_cast<GUIObject*>(GStdObject::GetObjectPtrFromID(id)))
                objects.push_back(object);
        return objects;
    }
};

TEST_F(FirstWindow, ThePageIsDrawnBetweenMarginsInTheDeskColour)
{
    // A screenshot as a person sees it needs an X server: the ShellScreenshot
    // test runs this one under xvfb-run.
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "no X server";
    // As at start-up: the menu bar of the menu description.
    ASSERT_EQ(0, mFrame->OnCreate());
    mFrame->resize(1400, 700);
    mFrame->show();
    // The brain comes with the first shown frame's events; a busy machine
    // (the other test programs run beside this one) can take seconds.
    QElapsedTimer waited;
    waited.start();
    while (!GetAppBrain() && waited.elapsed() < 10000)
    {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    GApplicationBrain* brain = GetAppBrain();
    ASSERT_NE(nullptr, brain);
    GPage* page = brain->GetCurrentPage();
    ASSERT_NE(nullptr, page);
    GDocument& document = *brain->GetDocument();
    const GRealRect bounds = page->GetXBounds();
    auto* text = dynamic_cast<GUIText*>(document.CreateGUIObjectOfType(80, page));
    ASSERT_NE(nullptr, text);
    text->SetXBounds(GRealRect(bounds.left + 0.5, bounds.top + 0.5, bounds.left + 4.5, bounds.top + 1.5));
    text->SetText(L"Motion on an incline: trial 3");
    ASSERT_TRUE(page->InsertObject(text, 0, false));
    auto* rect = document.CreateGUIObjectOfType(82, page);
    ASSERT_NE(nullptr, rect);
    static_cast<GUIObject*>(rect)->SetXBounds(
        GRealRect(bounds.left + 1.0, bounds.top + 2.5, bounds.left + 5.0, bounds.top + 5.0));
    ASSERT_TRUE(page->InsertObject(rect, 0, false));
    // The page took the view's proportions when it was made; a window of
    // other proportions shows it between margins in the desk colour.
    mFrame->resize(1000, 800);
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    mView->ResizePageRect();
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);

    const QImage shot = mFrame->grab().toImage();
    const QString bin = QString::fromLocal8Bit(qgetenv("DUNMAR_BIN_DIR"));
    shot.save(bin.isEmpty() ? QDir(QDir::tempPath()).filePath(QStringLiteral("main-window.png"))
                            : QDir(bin).filePath(QStringLiteral("../main-window.png")));
    const QPoint view = mView->mapTo(mFrame.get(), QPoint(0, 0));
    const QRect window = page->OSGetWindow()->GetWindow()->geometry().translated(view);
    ASSERT_TRUE(window.width() > 0 && window.height() > 0);
    // Margins in the desk colour beside or above and below the page, which
    // keeps its proportions in a view of others.
    EXPECT_NE(QRect(view, mView->size()), window);
    EXPECT_TRUE(window.left() > view.x() || window.top() > view.y());
    const QRgb desk = mView->GetMarginColor().rgb();
    EXPECT_NE(qRgb(0, 0, 0), desk);
    EXPECT_EQ(desk, shot.pixel(view.x() + 1, view.y() + 1) | 0xFF000000u);
    EXPECT_EQ(desk, shot.pixel(view.x() + mView->width() - 2, view.y() + mView->height() - 2) | 0xFF000000u);
    // The page shows more than one colour.
    QSet<QRgb> colours;
    for (int y = window.top(); y < window.bottom(); y += 3)
        for (int x = window.left(); x < window.right(); x += 3)
            colours.insert(shot.pixel(x, y));
    EXPECT_GT(colours.size(), 2);

    // The menu bar above the view, with the titles of the description.
    QMenuBar* bar = mFrame->menuBar();
    ASSERT_TRUE(bar->isVisible());
    const QRect barRect(bar->mapTo(mFrame.get(), QPoint(0, 0)), bar->size());
    EXPECT_GT(barRect.height(), 10);
    EXPECT_LE(barRect.bottom(), view.y());
    EXPECT_EQ(mFrame->GetMenuBar()->GetMenuItemCount(), bar->actions().size());
    // Its titles are drawn: more than the bar's own colour under the first one.
    const QRect first = bar->actionGeometry(bar->actions().value(0)).translated(barRect.topLeft());
    QSet<QRgb> ink;
    for (int y = first.top(); y <= first.bottom(); ++y)
        for (int x = first.left(); x <= first.right(); ++x)
            ink.insert(shot.pixel(x, y));
    EXPECT_GT(ink.size(), 1);

    // Both toolbars in one row above the view, below the menu bar, their
    // buttons drawn with pictures.
    CWinStandardToolbar* standard = mFrame->GetStandardToolbar();
    CWinCollectionToolbar* collection = mFrame->GetCollectionToolbar();
    ASSERT_NE(nullptr, standard);
    ASSERT_NE(nullptr, collection);
    for (CWinSmartToolbar* toolbar : {static_cast<CWinSmartToolbar*>(standard),
                                      static_cast<CWinSmartToolbar*>(collection)})
    {
        SCOPED_TRACE(toolbar->objectName().toStdString());
        ASSERT_TRUE(toolbar->isVisible());
        const QRect band(toolbar->mapTo(mFrame.get(), QPoint(0, 0)), toolbar->size());
        EXPECT_GE(band.top(), barRect.bottom());
        EXPECT_LE(band.bottom(), view.y());
        // The band asks for the toolbar's ideal width (the window may squeeze it).
        EXPECT_EQ(toolbar->GetIdealWidth(), toolbar->GetBandWidth());
        QSet<QRgb> buttonInk;
        for (int y = band.top(); y <= band.bottom(); ++y)
            for (int x = band.left(); x <= band.right(); x += 2)
                buttonInk.insert(shot.pixel(x, y));
        EXPECT_GT(buttonInk.size(), 20) << "pictures, not a plain bar";
    }
    EXPECT_EQ(standard->mapTo(mFrame.get(), QPoint(0, 0)).y(), collection->mapTo(mFrame.get(), QPoint(0, 0)).y());
    EXPECT_GT(collection->mapTo(mFrame.get(), QPoint(0, 0)).x(), standard->mapTo(mFrame.get(), QPoint(0, 0)).x());

    // The first menu, open under its title: its items drawn by the menu
    // itself (main-window-menu.png beside the screenshot).
    COwnerDrawMenu* menu = mFrame->GetMenuBar()->GetSubMenu(0);
    ASSERT_NE(nullptr, menu);
    menu->popup(mFrame->mapToGlobal(QPoint(first.left(), barRect.bottom() + 1)));
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(WUtils::IsTrackingPopupMenu());
    const QImage open = menu->grab().toImage();
    open.save(bin.isEmpty() ? QDir(QDir::tempPath()).filePath(QStringLiteral("main-window-menu.png"))
                            : QDir(bin).filePath(QStringLiteral("../main-window-menu.png")));
    const QRect item = menu->actionGeometry(menu->GetItemAction(0));
    QSet<QRgb> itemInk;
    for (int y = item.top(); y <= item.bottom(); ++y)
        for (int x = item.left(); x <= item.right(); ++x)
            itemInk.insert(open.pixel(x, y));
    EXPECT_GT(itemInk.size(), 1);
    menu->hide();
    QCoreApplication::processEvents();
    EXPECT_FALSE(WUtils::IsTrackingPopupMenu());

    // With a second page the page button opens the list of pages under it
    // (main-window-pages.png beside the screenshot).
    document.InsertObject(document.CreatePage(), 0, false);
    mFrame->UpdateToolbarBands();
    ASSERT_TRUE(standard->IsButtonEnabled(CWinStandardToolbar::kPageButton));
    COwnerDrawMenu* pages = standard->GetPageMenu();
    ASSERT_NE(nullptr, pages);
    ASSERT_EQ(2, pages->GetMenuItemCount());
    QImage list;
    QTimer::singleShot(200,
                       [&]
                       {
                           if (pages->isVisible())
                               list = pages->grab().toImage();
                           pages->close();
                       });
    mFrame->OnPageListDropDown(CWinStandardToolbar::kPageButton);
    ASSERT_FALSE(list.isNull()) << "the list was open";
    list.save(bin.isEmpty() ? QDir(QDir::tempPath()).filePath(QStringLiteral("main-window-pages.png"))
                            : QDir(bin).filePath(QStringLiteral("../main-window-pages.png")));
    EXPECT_GT(list.height(), 2 * 10);
}

// A lesson's first minutes as a person sees them (statistics-over-selection.png
// beside main-window.png): a table filled with 200 points, Insert > Graph,
// a drag over x 50..150 and Analyze > Statistics, whose box counts the 101
// points of the selection.
TEST_F(FirstWindow, ATableAGraphAndTheStatisticsOfASelection)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "no X server";
    GApplicationBrain* brain = Start(1300, 850);
    ASSERT_NE(nullptr, brain);
    GPage* page = brain->GetCurrentPage();
    ASSERT_NE(nullptr, page);
    GDataWorld& world = *brain->GetDataWorld();

    // A data set of two columns shown by Insert > Table, whose cells are
    // then filled as typing fills them.
    // A new experiment's own data set when it has one.
    auto* set = dynamic_cast<GDataSet*>(GStdObject::GetObjectPtrFromID(world.GetLatestDataSetID()));
    if (!set)
        set = world.CreateDataSet(L"Data Set");
    ASSERT_NE(nullptr, set);
    GColumn* x = set->GetChildCount() > 0 ? dynamic_cast<GColumn*>(set->GetChildPtrFromIndex(0)) : set->CreateColumn(L"X");
    GColumn* y = set->GetChildCount() > 1 ? dynamic_cast<GColumn*>(set->GetChildPtrFromIndex(1)) : set->CreateColumn(L"Y");
    ASSERT_TRUE(x && y);
    ASSERT_TRUE(mFrame->OnCommand(5623));
    Settle();
    ASSERT_EQ(1u, ObjectsOf(*page, kTable).size());
    for (std::uint32_t row = 0; row < 200; ++row)
    {
        x->SetCellFromText(row, std::to_wstring(row));
        y->SetCellFromText(row, GTextUtils::ConvertNumberToRoundedString(20.0 + 0.5 * row + 8.0 * std::sin(row / 9.0), 4));
    }
    ASSERT_EQ(200u, y->GetNumCells());

    // Insert > Graph over the data, a selection of x 50..150 as a drag
    // leaves it, and Analyze > Statistics.
    ASSERT_TRUE(mFrame->OnCommand(5595));
    Settle();
    const std::vector<GUIObject*> graphs = ObjectsOf(*page, kGraph);
    ASSERT_EQ(1u, graphs.size());
    auto* graph = dynamic_cast<GUIGraph2D*>(graphs.front());
    ASSERT_NE(nullptr, graph);
    // The inserted graph plots the first data set's columns; these are in
    // a set of their own here, so Y against X is chosen as the graph's
    // column menus choose it, and Autoscale pressed.
    if (graph->TracePairs().empty())
    {
        graph->AddTrace(y->GetID(), x->GetID());
        graph->DoAutoscale(0, nullptr);
    }
    // Beside the table.
    const GRealRect bounds = page->GetXBounds();
    graph->SetXBounds(GRealRect(bounds.left + 3.6, bounds.top + 0.8, bounds.right - 0.3, bounds.bottom - 0.3));
    // Its autoscale waits for the graph's first layout, which the first
    // paint brings.
    graph->InvalidateAndRedraw();
    EXPECT_TRUE(SettleUntil([&] { return graph->GetXMax() >= 199.0; }));
    EXPECT_LE(graph->GetXMin(), 0.0);
    EXPECT_GE(graph->GetXMax(), 199.0);
    graph->SetSelectionRect(GRealRect(50, graph->GetYMax(), 150, graph->GetYMin()), true);
    ASSERT_TRUE(graph->IsSelectionActive());
    ASSERT_TRUE(mFrame->OnCommand(3114));
    const QImage shot = Shoot(QStringLiteral("statistics-over-selection.png"));
    EXPECT_FALSE(shot.isNull());
    const std::vector<int> boxes = graph->GetSubordinateObjectIDs(88);
    ASSERT_EQ(1u, boxes.size());
    auto* box = dynamic_cast<GUIHelperData*>(GStdObject::GetObjectPtrFromID(boxes.front()));
    ASSERT_NE(nullptr, box);
    EXPECT_DOUBLE_EQ(50.0, std::min(box->GetRangeMin(), box->GetRangeMax()));
    EXPECT_DOUBLE_EQ(150.0, std::max(box->GetRangeMin(), box->GetRangeMax()));
    const std::vector<std::wstring> lines = box->GetContentLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(std::wstring::npos, lines.back().find(L"count: 101")) << GTextUtils::ConvertWideToNarrow(lines.back());
}

// A double-click on a table opens its options (table-options.png beside
// main-window.png); Bold ticked there makes the table bold as one undo step.
TEST_F(FirstWindow, ADoubleClickOnATableOpensItsOptionsAndTheAnswerTakesEffect)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "no X server";
    GApplicationBrain* brain = Start(1100, 750);
    ASSERT_NE(nullptr, brain);
    GPage* page = brain->GetCurrentPage();
    ASSERT_NE(nullptr, page);
    GDataWorld& world = *brain->GetDataWorld();
    auto* set = dynamic_cast<GDataSet*>(GStdObject::GetObjectPtrFromID(world.GetLatestDataSetID()));
    if (!set)
        set = world.CreateDataSet(L"Data Set");
    ASSERT_NE(nullptr, set);
    GColumn* x = set->GetChildCount() > 0 ? dynamic_cast<GColumn*>(set->GetChildPtrFromIndex(0)) : set->CreateColumn(L"X");
    ASSERT_NE(nullptr, x);
    for (std::uint32_t row = 0; row < 5; ++row)
        x->SetCellFromText(row, std::to_wstring(row));
    ASSERT_TRUE(mFrame->OnCommand(5623));
    Settle();
    const std::vector<GUIObject*> tables = ObjectsOf(*page, kTable);
    ASSERT_EQ(1u, tables.size());
    auto* table = dynamic_cast<GUITable*>(tables.front());
    ASSERT_NE(nullptr, table);
    ASSERT_FALSE(table->GetSGUITableDlgOptions().bold);
    table->SetSelected(true);
    Settle();

    ASSERT_NE(nullptr, page->OSGetWindow());
    QWidget* widget = page->OSGetWindow()->GetWindow();
    ASSERT_NE(nullptr, widget);
    const GRealRect pageBounds = page->GetXBounds();
    const GRealRect bounds = table->GetXBounds();
    const QPoint pixel(static_cast<int>((bounds.left + bounds.right) / 2 * widget->width() / pageBounds.Width()),
                       static_cast<int>((bounds.top + bounds.bottom) / 2 * widget->height() / pageBounds.Height()));
    bool shown = false;
    WhenModalShows(
        [&](QWidget* modal)
        {
            auto* dialog = dynamic_cast<CWinSmartDialog*>(modal);
            ASSERT_NE(nullptr, dialog);
            shown = true;
            auto* bold = dynamic_cast<QAbstractButton*>(dialog->GetDlgItem(GTableOptionsDlg::kBoldID));
            ASSERT_NE(nullptr, bold);
            bold->click();
            QCoreApplication::processEvents();
            const QString bin = QString::fromLocal8Bit(qgetenv("DUNMAR_BIN_DIR"));
            dialog->grab().save(bin.isEmpty() ? QDir(QDir::tempPath()).filePath(QStringLiteral("table-options.png"))
                                              : QDir(bin).filePath(QStringLiteral("../table-options.png")));
            dynamic_cast<QAbstractButton*>(dialog->GetDlgItem(CWinSmartDialog::kIDOK))->click();
        });
    ScopedMessageBoxLog boxes;
    // Input waits until the program has started, as the running program marks it.
    CWinTarn::GetApp()->SetInitialised(true);
    const QPointF local(pixel);
    const QPointF global(widget->mapToGlobal(pixel));
    QMouseEvent press(QEvent::MouseButtonDblClick, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    CWinTarn::GetApp()->SetInitialised(false);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(table->GetSGUITableDlgOptions().bold);
    ASSERT_FALSE(brain->GetUndoStack().empty());
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_ONTABLEOPTIONS"), brain->GetUndoStack().back().label);
    EXPECT_TRUE(boxes.Texts().empty()) << GTextUtils::ConvertWideToNarrow(boxes.Texts().front());
    EXPECT_FALSE(Shoot(QStringLiteral("table-bold.png")).isNull());
}

// A double-click on a histogram's bars, or on an FFT graph's plot, opens
// the graph's options, as one on the table or the axes of any graph does;
// on a cartesian graph's plot away from its points it opens nothing.
TEST_F(FirstWindow, ADoubleClickOnAHistogramOrAnFFTGraphOpensItsOptions)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "no X server";
    GApplicationBrain* brain = Start(1100, 750);
    ASSERT_NE(nullptr, brain);
    GPage* page = brain->GetCurrentPage();
    ASSERT_NE(nullptr, page);
    GDataSet* set = brain->GetDataWorld()->CreateDataSet(L"Spread");
    GColumn* time = set->CreateColumn(L"Time");
    GColumn* value = set->CreateColumn(L"Value");
    for (std::uint32_t row = 0; row < 64; ++row)
    {
        time->SetCellFromText(row, std::to_wstring(row));
        value->SetCellFromText(row, std::to_wstring((row * 7) % 11));
    }
    ScopedDialogDouble<bool, SGUIGraphHistogramMultiDlgOptions*> histogramOptions(
        &GDialogs::DoGraphHistogramOptionsDlg, [](SGUIGraphHistogramMultiDlgOptions*) { return false; });
    ScopedDialogDouble<bool, SGUIGraphFFTOptions*> fftOptions(&GDialogs::DoGraphFFTOptionsDlg,
                                                              [](SGUIGraphFFTOptions*) { return false; });
    ScopedMessageBoxLog boxes;
    // The centre of the graph's plot area, in the page window.
    const auto doubleClick = [&](GUIObject& graph)
    {
        page->SelectAll(false);
        graph.SetSelected(true);
        // A graph's plot area is laid out when it is first drawn, which a
        // loaded machine may not have done yet.
        ASSERT_TRUE(SettleUntil([&] { return graph.GetElementAreaRect(L"GXE_Graph2DDataArea").Width() > 0; }))
            << "the graph was drawn";
        QWidget* widget = page->OSGetWindow()->GetWindow();
        const GRealRect pageBounds = page->GetXBounds();
        const GRealRect bounds = graph.GetXBounds();
        const GRealRect plot = graph.GetElementAreaRect(L"GXE_Graph2DDataArea");
        const double x = bounds.left + (plot.left + plot.right) / 2;
        const double y = bounds.top + (plot.top + plot.bottom) / 2;
        const QPoint pixel(static_cast<int>(x * widget->width() / pageBounds.Width()),
                           static_cast<int>(y * widget->height() / pageBounds.Height()));
        CWinTarn::GetApp()->SetInitialised(true);
        QMouseEvent press(QEvent::MouseButtonDblClick, QPointF(pixel), QPointF(widget->mapToGlobal(pixel)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &press);
        CWinTarn::GetApp()->SetInitialised(false);
        Settle();
    };
    for (const auto& insert : {std::pair{L"HstG", 71}, std::pair{L"FFTG", 72}})
    {
        SCOPED_TRACE(GTextUtils::ConvertWideToNarrow(insert.first));
        page->SelectAll(false);
        ASSERT_TRUE(mFrame->OnCommand(GDynamicMenus::OSGetCommandIDFromMenuCode(insert.first)));
        Settle();
        const std::vector<GUIObject*> graphs = ObjectsOf(*page, insert.second);
        ASSERT_EQ(1u, graphs.size());
        doubleClick(*graphs.front());
    }
    EXPECT_EQ(1, histogramOptions.Calls()) << "the histogram's options";
    EXPECT_EQ(1, fftOptions.Calls()) << "the FFT graph's options";
    EXPECT_TRUE(boxes.Texts().empty());
}

// Analyze > Peak Integration over a chromatogram (gc-peaks.png beside
// main-window.png). The integration dialog comes with the chromatograph: a
// stand-in marks two peaks as the user would; the graph hangs them, numbered,
// and their summary table, which makes room for itself below the plot.
TEST_F(FirstWindow, PeakIntegrationHangsNumberedPeaksAndTheirSummaryOnTheGraph)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "no X server";
    GApplicationBrain* brain = Start(1300, 850);
    ASSERT_NE(nullptr, brain);
    GPage* page = brain->GetCurrentPage();
    ASSERT_NE(nullptr, page);
    GDataSet* set = brain->GetDataWorld()->CreateDataSet(L"Chromatogram");
    GColumn* time = set->CreateColumn(L"Time");
    GColumn* signal = set->CreateColumn(L"Signal");
    for (std::uint32_t row = 0; row <= 200; ++row)
    {
        const double t = row * 0.05;
        time->SetCellFromText(row, GTextUtils::ConvertNumberToRoundedString(t, 2));
        const double y = 0.2 + 5.0 * std::exp(-std::pow((t - 3.0) / 0.3, 2)) +
                         3.0 * std::exp(-std::pow((t - 6.5) / 0.4, 2));
        signal->SetCellFromText(row, GTextUtils::ConvertNumberToRoundedString(y, 4));
    }
    ASSERT_TRUE(mFrame->OnCommand(5595));
    Settle();
    const std::vector<GUIObject*> graphs = ObjectsOf(*page, kGraph);
    ASSERT_EQ(1u, graphs.size());
    auto* graph = dynamic_cast<GUIGraph2D*>(graphs.front());
    ASSERT_NE(nullptr, graph);
    graph->RemoveAllTraces();
    graph->AddTrace(signal->GetID(), time->GetID());
    graph->DoAutoscale(0, nullptr);
    const GRealRect bounds = page->GetXBounds();
    graph->SetXBounds(GRealRect(bounds.left + 0.3, bounds.top + 0.5, bounds.right - 0.3, bounds.bottom - 0.3));
    graph->InvalidateAndRedraw();
    EXPECT_TRUE(SettleUntil([&] { return graph->GetXMax() >= 10.0; }));
    const double bottomBefore = graph->GetXBounds().bottom;

    ScopedDialogDouble integration(
        &GDialogs::DoGCPeakIntegrationDlg,
        [&](SGCPeakIntegralSummaryOptions* options)
        {
            const struct
            {
                double from, to;
                const wchar_t* compound;
            } marked[] = {{2.0, 4.0, L"Methanol"}, {5.3, 7.7, L"Ethanol"}};
            std::uint16_t number = 0;
            for (const auto& m : marked)
            {
                auto* peak =
                    dynamic_cast<GUIHelperDataGCPeakIntegral*>(GDocument::CreateGUIObjectOfType(86, nullptr));
                peak->SetRange(m.from, m.to, options->columnID);
                peak->SetInitialized(true);
                peak->SetPeakNumber(++number);
                peak->SetCompoundName(m.compound);
                options->peaks.push_back(peak);
            }
            return true;
        });
    ASSERT_TRUE(mFrame->OnCommand(3095));
    EXPECT_EQ(1, integration.Calls());
    const std::vector<int> summaries = graph->GetSubordinateObjectIDs(92);
    ASSERT_EQ(1u, summaries.size());
    auto* summary = dynamic_cast<GUIHelperGCPeakIntegralSummary*>(GStdObject::GetObjectPtrFromID(summaries.front()));
    ASSERT_NE(nullptr, summary);
    EXPECT_TRUE(SettleUntil([&] { return !summary->IsInitialBoundsPending(); }));
    const QImage shot = Shoot(QStringLiteral("gc-peaks.png"));
    EXPECT_FALSE(shot.isNull());
    EXPECT_LT(graph->GetXBounds().bottom, bottomBefore) << "the graph made room for the table";
    const std::vector<std::wstring> lines = summary->GetContentLines();
    ASSERT_EQ(4u, lines.size());
    EXPECT_EQ(0u, lines[2].find(L"1\tMethanol\t3.000\t")) << GTextUtils::ConvertWideToNarrow(lines[2]);
    EXPECT_EQ(0u, lines[3].find(L"2\tEthanol\t6.500\t")) << GTextUtils::ConvertWideToNarrow(lines[3]);
}

// A table of a million rows (table-million-rows.png beside
// main-window.png): four columns made as an import makes them, shown from
// their last rows; the table draws only what is in view, so this is quick.
TEST_F(FirstWindow, ATableOfAMillionRowsShowsItsLastRows)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "no X server";
    GApplicationBrain* brain = Start(1300, 850);
    ASSERT_NE(nullptr, brain);
    GPage* page = brain->GetCurrentPage();
    ASSERT_NE(nullptr, page);
    GDataWorld& world = *brain->GetDataWorld();

    constexpr std::uint32_t kRows = 1000000;
    GDataSet* run = world.CreateDataSet(L"Million");
    ASSERT_NE(nullptr, run);
    const wchar_t* names[] = {L"Time", L"Position", L"Velocity", L"Acceleration"};
    std::vector<GColumn*> columns;
    for (int c = 0; c < 4; ++c)
    {
        GColumn* column = run->CreateColumn(names[c]);
        ASSERT_NE(nullptr, column);
        std::vector<double> values(kRows);
        for (std::uint32_t row = 0; row < kRows; ++row)
            values[row] = c == 0 ? row * 0.001 : c == 1 ? 0.5 * row : c == 2 ? row % 1000 : -1.0 * (row % 7);
        column->SetValues(0, values);
        columns.push_back(column);
    }
    ASSERT_EQ(kRows, columns.back()->GetNumCells());

    ASSERT_TRUE(mFrame->OnCommand(5623));
    Settle();
    const std::vector<GUIObject*> tables = ObjectsOf(*page, kTable);
    ASSERT_EQ(1u, tables.size());
    auto* table = dynamic_cast<GUITable*>(tables.front());
    ASSERT_NE(nullptr, table);
    // The table shows the four columns of the new run.
    const std::vector<int> shown = table->GetColumnIDs();
    for (GColumn* column : columns)
        EXPECT_NE(shown.end(), std::find(shown.begin(), shown.end(), column->GetID())) << column->GetName().size();
    EXPECT_EQ(static_cast<int>(kRows), table->GetRowCount());
    // Wide enough for the four columns, below the page's hint.
    const GRealRect bounds = page->GetXBounds();
    table->SetXBounds(GRealRect(bounds.left + 0.3, bounds.top + 0.8, bounds.left + 5.3, bounds.bottom - 0.3));
    // Scrolled to its end: the last row in view is row 1,000,000.
    Settle();
    const int inView = table->GetVisibleRowCount();
    ASSERT_GT(inView, 3);
    table->SetStartIndex(static_cast<int>(kRows) - inView);
    table->InvalidateAndRedraw();
    EXPECT_EQ(static_cast<int>(kRows) - inView, table->GetStartIndex());

    const QImage shot = Shoot(QStringLiteral("table-million-rows.png"));
    EXPECT_FALSE(shot.isNull());
}
} // namespace
