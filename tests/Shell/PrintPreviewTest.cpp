// File > Print Preview: the template of the page orientation, the page
// scroll bar and the thumbnail it moves, the printing options, and Print or
// Cancel as the frame's command runs them.
#include "BrainFixture.h"

#include "CPrintPreviewButton.h"
#include "CWinPrintPreviewDlg.h"
#include "CWinSmartDialog.h"
#include "CWinTarn.h"
#include "DialogDoubles.h"
#include "GApplicationBrain.h"
#include "GDocument.h"
#include "GDrawing.h"
#include "GPage.h"
#include "GPreferences.h"
#include "ModalDialogs.h"
#include "PlatformPrinter.h"
#include "SPrintOptions.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTimer>

#include <functional>

namespace
{
// A printer that records each print job asked for and prints nothing.
class RecordingPrinter : public PlatformPrinter
{
public:
    RecordingPrinter() : mPrevious(Install(this)) {}
    ~RecordingPrinter() override { Install(mPrevious); }
    bool ChoosePages(bool, int, int, int*, int*) override
    {
        ++mJobs;
        return false;
    }
    int mJobs = 0;

private:
    PlatformPrinter* mPrevious;
};

// Counts the paints of a widget.
class PaintCounter : public QObject
{
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++mPaints;
        return false;
    }
    int mPaints = 0;
};

bool WaitFor(const std::function<bool()>& condition)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

class PrintPreview : public BrainFixture
{
protected:
    PrintPreview() : mBrain(MakeBrain())
    {
        // The frame's Print asks no printing options first.
        mBrain.GetPreferences()->mPrintOptions.mAlwaysShowDialog = false;
    }
    ~PrintPreview() override
    {
        CWinTarn::GetApp()->SetLandscapeChosen(false);
        DeleteBrain();
    }

    // The document holds that many pages and the current one is the index.
    void MakePages(int count, int current)
    {
        GDocument& document = *mBrain.GetDocument();
        while (document.GetPageCount() < count)
        {
            GPage* page = document.CreatePage();
            page->SetXBounds(GRealRect(0, 0, 10, 7.5));
            ASSERT_TRUE(document.InsertObject(page, 0, false));
        }
        ASSERT_EQ(count, document.GetPageCount());
        document.SetCurrentPageIndex(current, false);
        ASSERT_EQ(current, document.GetCurrentPageIndex());
    }

    static QScrollBar* ScrollBar(CWinPrintPreviewDlg& dialog)
    {
        return qobject_cast<QScrollBar*>(dialog.GetDlgItem(CWinPrintPreviewDlg::kScrollBarID));
    }

    GApplicationBrain& mBrain;
};

TEST_F(PrintPreview, OpensOnTheCurrentPageWithAScrollBarOnlyForMoreThanOnePage)
{
    struct Case
    {
        int pages;
        int current;
        bool scrollBar;
    };
    for (const Case& c : {Case{1, 0, false}, Case{3, 2, true}, Case{5, 1, true}})
    {
        SCOPED_TRACE(c.pages);
        MakePages(c.pages, c.current);
        CWinPrintPreviewDlg dialog(CWinPrintPreviewDlg::kPortraitTemplateID);
        dialog.OnInitDialog();
        QScrollBar* bar = ScrollBar(dialog);
        ASSERT_NE(nullptr, bar);
        EXPECT_EQ(c.scrollBar, bar->isVisibleTo(&dialog));
        EXPECT_EQ(0, bar->minimum());
        EXPECT_EQ(c.pages - 1, bar->maximum());
        EXPECT_EQ(c.current, bar->value());
        EXPECT_EQ(c.current, dialog.GetThumbnail().GetPageIndex());
        // The thumbnail took the template's place.
        EXPECT_EQ(&dialog.GetThumbnail(), dialog.GetDlgItem(CWinPrintPreviewDlg::kThumbnailID));
        EXPECT_EQ(&dialog, dialog.GetThumbnail().parentWidget());
        EXPECT_EQ(CWinPrintPreviewDlg::kPortraitTemplateID, CWinTarn::GetApp()->GetTopDialogID());
    }
}

// The user's moves of the real scroll bar: every step is one page, the
// ends stop it, and the thumbnail shows the page while the thumb is dragged.
TEST_F(PrintPreview, EveryStepOfTheScrollBarMovesOnePageAndTheThumbnailFollows)
{
    struct Case
    {
        int start;
        QAbstractSlider::SliderAction action;
        int shown;
    };
    for (const Case& c : {Case{1, QAbstractSlider::SliderPageStepAdd, 2},
                          Case{1, QAbstractSlider::SliderSingleStepAdd, 2},
                          Case{0, QAbstractSlider::SliderPageStepSub, 0},
                          Case{3, QAbstractSlider::SliderPageStepSub, 2},
                          Case{4, QAbstractSlider::SliderPageStepAdd, 4},
                          Case{2, QAbstractSlider::SliderToMaximum, 4},
                          Case{2, QAbstractSlider::SliderToMinimum, 0}})
    {
        SCOPED_TRACE(testing::Message() << c.start << " " << c.action);
        MakePages(5, c.start);
        CWinPrintPreviewDlg dialog(CWinPrintPreviewDlg::kLandscapeTemplateID);
        dialog.OnInitDialog();
        QScrollBar* bar = ScrollBar(dialog);
        ASSERT_NE(nullptr, bar);
        bar->triggerAction(c.action);
        EXPECT_EQ(c.shown, bar->value());
        EXPECT_EQ(c.shown, dialog.GetThumbnail().GetPageIndex());
        EXPECT_EQ(c.start, mBrain.GetDocument()->GetCurrentPageIndex()) << "the document's page stays";
    }

    MakePages(5, 0);
    CWinPrintPreviewDlg dialog(CWinPrintPreviewDlg::kLandscapeTemplateID);
    dialog.OnInitDialog();
    QScrollBar* bar = ScrollBar(dialog);
    ASSERT_NE(nullptr, bar);
    bar->setSliderDown(true);
    for (const int page : {1, 3, 2})
    {
        bar->setSliderPosition(page);
        EXPECT_EQ(page, dialog.GetThumbnail().GetPageIndex()) << "while dragging";
    }
    bar->setSliderDown(false);
    // The end of a scroll leaves the page shown.
    dialog.OnVScroll(8, 0, bar);
    EXPECT_EQ(2, dialog.GetThumbnail().GetPageIndex());
}

// Printing Options runs the document's printing options; after OK the new
// settings are the preferences' and the thumbnail paints again.
TEST_F(PrintPreview, AfterPrintingOptionsAndOkTheThumbnailIsPaintedAgain)
{
    MakePages(2, 0);
    GPreferences& preferences = *mBrain.GetPreferences();
    preferences.mPrintOptions.mFooterName = L"Lab 1";
    ScopedDialogDouble options(&GDialogs::DoPrintOptionsDlg,
                               [](SPrintOptions* chosen)
                               {
                                   chosen->mShowFooter = true;
                                   chosen->mFooterName = L"Lab 2";
                                   return true;
                               });
    ScopedUserInterface userInterface(true);
    CWinPrintPreviewDlg dialog(CWinPrintPreviewDlg::kPortraitTemplateID);
    PaintCounter counter;
    int paintsBefore = -1;
    WhenModalShows(
        [&](QWidget*)
        {
            dialog.GetThumbnail().installEventFilter(&counter);
            QCoreApplication::processEvents();
            paintsBefore = counter.mPaints;
            qobject_cast<QAbstractButton*>(dialog.GetDlgItem(CWinPrintPreviewDlg::kPrintingOptionsID))->click();
            WaitFor([&] { return counter.mPaints > paintsBefore; });
            qobject_cast<QAbstractButton*>(dialog.GetDlgItem(CWinSmartDialog::kIDCancel))->click();
        });
    EXPECT_EQ(CWinSmartDialog::kIDCancel, dialog.DoModal());
    EXPECT_EQ(1, options.Calls());
    EXPECT_EQ(L"Lab 2", preferences.mPrintOptions.mFooterName);
    EXPECT_GE(paintsBefore, 0);
    EXPECT_GT(counter.mPaints, paintsBefore);
}

// The frame's command: the template of the orientation; Print ends the
// preview with its id and the frame prints once; Cancel prints nothing.
TEST_F(PrintPreview, TheFrameCommandPrintsOnceAfterPrintAndNothingAfterCancel)
{
    struct Case
    {
        bool landscape;
        int button;
        int jobs;
        int templateID;
    };
    for (const Case& c : {Case{true, CWinPrintPreviewDlg::kPrintButtonID, 1, 3000},
                          Case{false, CWinPrintPreviewDlg::kPrintButtonID, 1, 3001},
                          Case{false, CWinSmartDialog::kIDCancel, 0, 3001}})
    {
        SCOPED_TRACE(testing::Message() << c.landscape << " " << c.button);
        MakePages(3, 1);
        CWinTarn::GetApp()->SetLandscapeChosen(c.landscape);
        RecordingPrinter printer;
        ScopedUserInterface userInterface(true);
        int shownTemplate = 0;
        WhenModalShows(
            [&](QWidget* window)
            {
                auto* preview = dynamic_cast<CWinPrintPreviewDlg*>(window);
                if (!preview)
                {
                    window->close();
                    return;
                }
                shownTemplate = preview->GetTemplateID();
                // From the page of the document's current page, one on.
                qobject_cast<QScrollBar*>(preview->GetDlgItem(CWinPrintPreviewDlg::kScrollBarID))
                    ->triggerAction(QAbstractSlider::SliderPageStepAdd);
                qobject_cast<QAbstractButton*>(preview->GetDlgItem(c.button))->click();
            });
        ASSERT_TRUE(mFrame->OnCommand(4337));
        EXPECT_EQ(c.templateID, shownTemplate);
        EXPECT_EQ(c.jobs, printer.mJobs);
        EXPECT_EQ(1, mBrain.GetDocument()->GetCurrentPageIndex()) << "the preview leaves the document's page";
        EXPECT_EQ(0, CWinTarn::GetApp()->GetTopDialogID());
    }
}

// For a person to look at (print-preview-*.png in the build folder): the
// preview from the frame's command, a text page on a wide and a tall sheet.
TEST_F(PrintPreview, ScreenshotOfBothOrientations)
{
    MakePages(2, 0);
    mBrain.GetPreferences()->mPrintOptions.mShowFooter = true;
    mBrain.GetPreferences()->mPrintOptions.mFooterName = L"Lab group 3";
    for (const bool landscape : {true, false})
    {
        CWinTarn::GetApp()->SetLandscapeChosen(landscape);
        ScopedUserInterface userInterface(true);
        QImage shot;
        WhenModalShows(
            [&](QWidget* window)
            {
                QCoreApplication::processEvents();
                shot = window->grab().toImage();
                window->close();
            });
        ASSERT_TRUE(mFrame->OnCommand(4337));
        ASSERT_FALSE(shot.isNull());
        EXPECT_TRUE(shot.save(landscape ? QStringLiteral("print-preview-landscape.png")
                                        : QStringLiteral("print-preview-portrait.png")));
    }
}
} // namespace
