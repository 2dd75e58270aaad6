// The peak integration dialog opened from its template on a chromatogram of
// three Gaussian peaks: the record's peaks on the preview, Add, the peak
// information, Split and Remove of groups, clicks on the preview, OK and
// Cancel, and the whole command from the graph.
#include "AssertionTesting.h"
#include "BrainFixture.h"
#include "CWinGCPeakIntegrationDlg.h"
#include "CWinSmartGraphButton.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDialogs.h"
#include "GDocument.h"
#include "GGCPeakIntegrationDlg.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GTemporaryObjects.h"
#include "GTextUtils.h"
#include "GUIGraph2D.h"
#include "GUIGraphCartesian.h"
#include "GUIHelperDataGCPeakIntegral.h"
#include "GXColor.h"
#include "GXMouseEvent.h"
#include "ModalDialogs.h"
#include "SGCPeakIntegralSummaryOptions.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Logic = GGCPeakIntegrationDlg;
using Peaks = std::vector<GUIHelperDataGCPeakIntegral*>;

std::wstring Key(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// Each test fills mOptions first and then calls Open(); the helpers that reach the dialog or its
// preview are valid only after that. Teardown deletes the peaks that nobody else owns.
class GCPeakIntegrationDialog : public BrainFixture
{
protected:
    GCPeakIntegrationDialog()
    {
        GDocument* document = Brain().GetDocument();
        mPage = new GPage(document);
        document->InsertObject(mPage, 0, false);
        document->SetCurrentPageIndex(document->GetChildIndexFromID(mPage->GetID()), false);
        mPage->SetXBounds(GRealRect(0, 0, 10, 7.5));
        GDataSet* run = Brain().GetDataWorld()->CreateDataSet(L"Run");
        mTime = run->CreateColumn(L"Time");
        mSignal = run->CreateColumn(L"Signal");
        mTriangles = run->CreateColumn(L"Triangles");
        // Three Gaussian peaks at 5, 15 and 25 minutes; beside them
        // triangles of areas 1 (at 2) and 3 (at 6) on a zero line.
        for (int i = 0; i <= 60; ++i)
        {
            // The 61 samples run from 0 to 30 in steps of 0.5. Those values are exact in binary,
            // so the comparisons with 2 and 6 below are reliable.
            const double t = i * 0.5;
            mTime->AppendValue(t);
            double y = 0;
            for (double centre : {5.0, 15.0, 25.0})
                y += std::exp(-(t - centre) * (t - centre) / 2);
            mSignal->AppendValue(y);
            // Each triangle falls to zero at the neighbouring samples, so its base is 1 wide and
            // its area is half its height: 2 gives 1 and 6 gives 3.
            mTriangles->AppendValue(t == 2 ? 2.0 : t == 6 ? 6.0 : 0.0);
        }
        mGraph = new GUIGraphCartesian(mPage);
        // A fatal ASSERT cannot be used in a constructor, hence EXPECT here.
        EXPECT_TRUE(mPage->InsertObject(mGraph, 0, false));
        mGraph->SetXBounds(GRealRect(0.5, 0.5, 9.5, 6.5));
        mGraph->AddTrace(mSignal->GetID(), mTime->GetID());
        mGraph->DoAutoscale(0, nullptr);
        mOptions.graphID = mGraph->GetID();
        mOptions.columnID = mSignal->GetID();
        // Messages queued while the page and graph were built are dropped, so that the test starts
        // without them.
        GMessenger::ClearPendingMessages();
    }
    // The order matters. The dialog goes first, as it works on mOptions and its peaks; the loose
    // peaks are then looked up by id, which has to happen before the brain is deleted.
    ~GCPeakIntegrationDialog() override
    {
        mDialog.reset();
        DeleteLoosePeaks();
        GMessenger::ClearPendingMessages();
        DeleteBrain();
    }
    // What the graph command does with the peaks it took off the graph.
    void DeleteLoosePeaks()
    {
        // The peaks in the record are added because after OK it can hold peaks the dialog made,
        // which RecordPeak never noted. An id listed twice does no harm: the second lookup finds
        // nothing, as the first pass deleted the object.
        for (GUIHelperDataGCPeakIntegral* peak : mOptions.peaks)
            mLoose.push_back(peak->GetID());
        for (int id : mLoose)
            if (GStdObject* peak = GStdObject::GetObjectPtrFromID(id))
            {
                GStdObject* parent = peak->GetParent();
                // A peak that its parent lists as a child is deleted through the parent, so that
                // no dead pointer stays in the parent's list. A peak without such a parent is
                // deleted directly.
                if (parent && parent->GetChildPtrFromID(id) == peak)
                    GStdObject::DeleteChildByID(parent, id);
                else
                    delete peak;
            }
        mLoose.clear();
        mOptions.peaks.clear();
    }

    // A loose peak over the range, as the graph command hands them over.
    GUIHelperDataGCPeakIntegral* RecordPeak(double from, double to, int number, GColumn* column = nullptr)
    {
        // Type number 86 creates a peak integral; the null parent leaves it loose, owned by no
        // page.
        auto* peak = dynamic_cast<GUIHelperDataGCPeakIntegral*>(GDocument::CreateGUIObjectOfType(86, nullptr));
        EXPECT_NE(nullptr, peak);
        peak->SetRange(from, to, (column ? column : mSignal)->GetID());
        peak->SetPeakNumber(static_cast<std::uint16_t>(number));
        peak->SetCompoundName(L"Old " + std::to_wstring(number));
        mOptions.peaks.push_back(peak);
        // The id is kept rather than the pointer, because the dialog may delete the peak before
        // the fixture cleans up.
        mLoose.push_back(peak->GetID());
        return peak;
    }
    // The new dialog is built before the assignment destroys an old one, so tests that open a
    // second time reset mDialog first. The peaks must be in mOptions by now, since opening moves
    // them out of it.
    CWinGCPeakIntegrationDlg& Open()
    {
        mDialog = std::make_unique<CWinGCPeakIntegrationDlg>(&mOptions);
        mDialog->OnInitDialog();
        // Drawn once, so that the preview has its areas and axes.
        mDialog->show();
        mDialog->GetGraphButton().grab();
        return *mDialog;
    }
    Logic& L() { return mDialog->GetLogic(); }
    GUIGraph2D* Preview() { return L().GetPreviewGraph(); }
    QWidget* Item(int id) { return mDialog->GetDlgItem(id); }
    std::wstring TextOf(int id)
    {
        std::wstring text;
        GDialogs::OSGetControlText(mDialog.get(), id, &text);
        return text;
    }
    // A control that does not exist counts as not enabled.
    bool Enabled(int id) { return Item(id) && Item(id)->isEnabled(); }
    void Click(int id)
    {
        auto* button = qobject_cast<QAbstractButton*>(Item(id));
        ASSERT_NE(nullptr, button) << id;
        button->click();
    }
    // QLineEdit emits textEdited only for input by a user, not for setText, so the signal is
    // emitted by hand to make the dialog treat the text as typed.
    void Type(int id, const QString& text)
    {
        auto* edit = qobject_cast<QLineEdit*>(Item(id));
        ASSERT_NE(nullptr, edit) << id;
        edit->setText(text);
        Q_EMIT edit->textEdited(text);
    }
    // The selection is set on the graph directly, without mouse events, so the dialog is told to
    // bring its buttons up to date.
    void Select(double from, double to)
    {
        Preview()->SetSelectionRect(GRealRect(from, 0, to, 1), false);
        L().UpdateButtons();
    }
    // A left press (and release) in the preview's data area at the x, as
    // the page hands it to the dialog; whether the dialog kept the press.
    bool ClickAt(double x)
    {
        GXMouseEvent event;
        event.button = 1;
        event.buttonDown = true;
        event.clickCount = 1;
        event.areaName = L"GXE_Graph2DDataArea";
        event.position = Preview()->DataToLocal(GRealPoint(x, 0.5), false);
        // Only the answer to the press is returned. The release reuses the event, and the
        // follow-up handler runs only when the dialog did not keep the release, which gives the
        // graph's own handling its place between the two.
        const bool kept = L().HandleHostedPageElementMouseEvent(event, Preview());
        event.buttonDown = false;
        event.clickCount = 0;
        if (!L().HandleHostedPageElementMouseEvent(event, Preview()))
            L().HandleHostedPageElementMouseEventAfter(event, Preview());
        return kept;
    }
    // Asking by id works for deleted objects too, where using the old pointer would be undefined.
    static bool Exists(int id) { return GStdObject::GetObjectPtrFromID(id) != nullptr; }
    GTemporaryObjects* Holder() { return Brain().GetTemporaryObjects(); }

    GPage* mPage = nullptr;
    GColumn* mTime = nullptr;
    GColumn* mSignal = nullptr;
    GColumn* mTriangles = nullptr;
    GUIGraphCartesian* mGraph = nullptr;
    SGCPeakIntegralSummaryOptions mOptions;
    std::unique_ptr<CWinGCPeakIntegrationDlg> mDialog;
    std::vector<int> mLoose;
};
} // namespace

TEST_F(GCPeakIntegrationDialog, TheRecordsPeaksShowOnThePreviewAndTheFirstAddIsNumberFour)
{
    // Braced initialisers are evaluated from left to right, so the record receives the peaks in
    // the order 1, 2, 3 that the comparison with GetPeaks() relies on.
    const Peaks old{RecordPeak(3, 7, 1), RecordPeak(13, 17, 2), RecordPeak(23, 27, 3)};
    Open();
    EXPECT_EQ(QStringLiteral("Peak Integration"), mDialog->windowTitle());
    ASSERT_NE(nullptr, Preview());
    EXPECT_TRUE(mOptions.peaks.empty()) << "moved into the dialog";
    EXPECT_EQ(old, L().GetPeaks());
    for (GUIHelperDataGCPeakIntegral* peak : old)
    {
        EXPECT_EQ(Preview()->GetID(), peak->GetSubordinateToID());
        EXPECT_TRUE(peak->IsInitialized());
    }
    EXPECT_EQ(13.0, old[1]->GetRangeMin());
    EXPECT_EQ(17.0, old[1]->GetRangeMax());
    EXPECT_EQ(Logic::kModeNone, L().GetMode());
    EXPECT_FALSE(Enabled(Logic::kAddID)) << "no selection yet";
    EXPECT_FALSE(Enabled(Logic::kSplitID));
    EXPECT_FALSE(Enabled(Logic::kRemoveID));

    // The range 8 to 12 lies in the gap between the peaks ending at 7 and starting at 13.
    Select(8, 12);
    ASSERT_TRUE(Enabled(Logic::kAddID));
    Click(Logic::kAddID);
    ASSERT_EQ(4u, L().GetPeaks().size());
    GUIHelperDataGCPeakIntegral* added = L().GetPeaks().back();
    EXPECT_EQ(4, added->GetPeakNumber());
    std::wstring name = Key(L"ZUZI_GCPEAKINTEGRATION_DEFAULT_COMPOUND_NAME");
    GTextUtils::ReplaceAllInPlace(name, L"%d", L"4");
    EXPECT_EQ(name, added->GetCompoundName());
    // If the text had no %d, the comparison above would pass with a name lacking its number; this
    // check rules that out.
    EXPECT_NE(std::wstring::npos, added->GetCompoundName().find(L"4"));
    EXPECT_EQ(name, TextOf(Logic::kCompoundID));
    EXPECT_EQ(L"4", TextOf(Logic::kPeakNumberID));
    EXPECT_EQ(8.0, added->GetRangeMin());
    EXPECT_EQ(12.0, added->GetRangeMax());
    EXPECT_EQ(added, L().GetLastAddedPeak());
    EXPECT_EQ(Logic::kModeAdded, L().GetMode());
    EXPECT_TRUE(Enabled(Logic::kPeakNumberID));
    EXPECT_FALSE(Preview()->IsSelectionActive()) << "the selection went into the peak";

    // Typing renames the added peak; a click elsewhere forgets it.
    Type(Logic::kCompoundID, QStringLiteral("Ethanol"));
    EXPECT_EQ(L"Ethanol", added->GetCompoundName());
    // The next Add shows its own peak: showing is no typing for the first.
    Select(28, 29);
    Click(Logic::kAddID);
    EXPECT_EQ(5, L().GetPeaks().back()->GetPeakNumber());
    EXPECT_EQ(L"Ethanol", added->GetCompoundName());
    EXPECT_EQ(4, added->GetPeakNumber());
    // At 20 there is no peak, as the nearest ranges end at 17 and begin at 23, so the dialog does
    // not keep the press and the added peak is no longer the target of typing.
    EXPECT_FALSE(ClickAt(20));
    EXPECT_EQ(nullptr, L().GetLastAddedPeak());
    Type(Logic::kCompoundID, QStringLiteral("Lost"));
    EXPECT_EQ(L"Ethanol", added->GetCompoundName());

    // Add without a selection only stores the fields.
    const std::size_t before = L().GetPeaks().size();
    Preview()->SetSelectionRect(GRealRect(), false);
    // The method is called directly because click() does nothing on a disabled button, and without
    // a selection Add may be disabled.
    L().OnAdd();
    EXPECT_EQ(before, L().GetPeaks().size());
}

TEST_F(GCPeakIntegrationDialog, PercentAreaIsOfTheDialogsTotalAndAllZeroAreasShowNotANumber)
{
    // The dialog is pointed at the triangles although the graph plots the signal, because their
    // areas are known exactly.
    mOptions.columnID = mTriangles->GetID();
    struct Case
    {
        // The peaks to record for one case; the expected area and percentage below belong to the
        // last of them.
        std::vector<std::pair<double, double>> ranges;
        std::wstring area;
        std::wstring percent;
    };
    const std::wstring nan = Key(L"ZUZI_NOT_A_NUMBER");
    // With both triangles the total is 1 + 3 = 4, so the last peak has 3 / 4 = 75 percent. The
    // ranges from 10 on lie on the zero line, where the share would be 0 / 0 and the text for not
    // a number is shown instead.
    const std::vector<Case> cases = {
        {{{5.5, 6.5}}, L"3.00", L"100.00"},
        {{{1.5, 2.5}, {5.5, 6.5}}, L"3.00", L"75.00"},
        {{{10, 12}}, L"0.00", nan},
        {{{10, 12}, {20, 22}}, L"0.00", nan},
    };
    for (const Case& c : cases)
    {
        for (const auto& [from, to] : c.ranges)
            RecordPeak(from, to, 1, mTriangles);
        Open();
        GUIHelperDataGCPeakIntegral* last = L().GetPeaks().back();
        // The middle of the last range hits that peak: (5.5 + 6.5) / 2 = 6.
        ASSERT_TRUE(ClickAt((last->GetRangeMin() + last->GetRangeMax()) / 2));
        EXPECT_EQ(last, L().GetSelectedPeak());
        EXPECT_EQ(c.area, TextOf(Logic::kAreaID));
        EXPECT_EQ(c.percent, TextOf(Logic::kPercentAreaID)) << c.ranges.size();
        Click(CWinSmartDialog::kIDCancel);
        mDialog.reset();
        // The record is shared by all cases. Peaks left from this one would otherwise join the
        // next total and change its percentages.
        DeleteLoosePeaks();
    }
}

TEST_F(GCPeakIntegrationDialog, SelectingShowsThePeakAndClickingAwayDeselects)
{
    GUIHelperDataGCPeakIntegral* peak = RecordPeak(13, 17, 2);
    Open();
    // The click is off the centre on purpose: the marker must take the clicked 15.5, while the
    // retention time shows the top of the peak at 15.000.
    ASSERT_TRUE(ClickAt(15.5)) << "the graph starts no selection";
    EXPECT_EQ(peak, L().GetSelectedPeak());
    EXPECT_EQ(Logic::kModeSelected, L().GetMode());
    EXPECT_TRUE(peak->GetFillWithBackgroundColor());
    EXPECT_EQ(GXColor::GetStandardColor(44), peak->GetBackgroundColor());
    EXPECT_EQ(15.5, peak->GetMarkerX());
    EXPECT_EQ(L"Old 2", TextOf(Logic::kCompoundID));
    EXPECT_EQ(L"2", TextOf(Logic::kPeakNumberID));
    EXPECT_EQ(L"15.000", TextOf(Logic::kRetentionTimeID));
    EXPECT_EQ(L"100.00", TextOf(Logic::kPercentAreaID));
    EXPECT_TRUE(Enabled(Logic::kPeakNumberID));
    EXPECT_TRUE(Enabled(Logic::kCompoundID));
    EXPECT_FALSE(Enabled(Logic::kAddID));
    EXPECT_TRUE(Enabled(Logic::kSplitID));
    EXPECT_TRUE(Enabled(Logic::kRemoveID));

    EXPECT_FALSE(ClickAt(8)) << "the graph may select";
    EXPECT_EQ(nullptr, L().GetSelectedPeak());
    EXPECT_EQ(Logic::kModeNone, L().GetMode());
    EXPECT_FALSE(peak->GetFillWithBackgroundColor());
    EXPECT_EQ(GXColor::GetStandardColor(41), peak->GetBackgroundColor());
    EXPECT_TRUE(std::isnan(peak->GetMarkerX()));
    EXPECT_FALSE(Enabled(Logic::kPeakNumberID));
    EXPECT_FALSE(Enabled(Logic::kCompoundID));
    EXPECT_FALSE(Enabled(Logic::kAddID));

    // A real drag over the button: the release with a selection enables Add.
    Click(Logic::kAutoscaleID);
    EXPECT_LT(Preview()->GetDataRange().right, 40) << "scaled to the chromatogram";
    CWinSmartGraphButton& button = mDialog->GetGraphButton();
    button.grab();
    // Data is converted to the graph's local units and then to button pixels. The scale is read at
    // each call, so the positions fit the axes as they are after autoscaling.
    const auto pixel = [&](double x)
    {
        const GRealPoint local = Preview()->DataToLocal(GRealPoint(x, 0.5), false);
        return QPointF(local.x * CWinSmartGraphButton::kPixelsPerUnit, local.y * CWinSmartGraphButton::kPixelsPerUnit);
    };
    const auto send = [&](QEvent::Type type, const QPointF& at, Qt::MouseButton changed, Qt::MouseButtons held)
    {
        QMouseEvent event(type, at, button.mapToGlobal(at), changed, held, Qt::NoModifier);
        QApplication::sendEvent(&button, &event);
    };
    send(QEvent::MouseButtonPress, pixel(8), Qt::LeftButton, Qt::LeftButton);
    // During a move no button changes, but the left one is reported as held; that is what makes
    // these moves a drag. The release below reports the reverse.
    send(QEvent::MouseMove, pixel(9), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, pixel(11), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, pixel(11), Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(Preview()->IsSelectionActive());
    EXPECT_TRUE(Enabled(Logic::kAddID));
    // A real press on the peak selects it.
    send(QEvent::MouseButtonPress, pixel(14), Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, pixel(14), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(peak, L().GetSelectedPeak());
    // The path is relative, so the picture lands in the working directory of the run.
    mDialog->grab().save(QStringLiteral("GCPeakIntegrationDialog.png"));
}

TEST_F(GCPeakIntegrationDialog, SplittingTwiceMakesOneGroupAndRemovingAPieceRemovesTheGroup)
{
    GUIHelperDataGCPeakIntegral* first = RecordPeak(11, 19, 1);
    GUIHelperDataGCPeakIntegral* other = RecordPeak(23, 27, 2);
    Open();
    ASSERT_TRUE(ClickAt(15));
    // The split happens at the marker the click left at 15: 11 to 19 becomes 11 to 15, kept by the
    // original peak, and 15 to 19 in a new one at the end of the list.
    Click(Logic::kSplitID);
    ASSERT_EQ(3u, L().GetPeaks().size());
    GUIHelperDataGCPeakIntegral* second = L().GetPeaks().back();
    EXPECT_EQ(15.0, first->GetRangeMax());
    EXPECT_EQ(15.0, second->GetRangeMin());
    EXPECT_EQ(19.0, second->GetRangeMax());
    EXPECT_EQ(Logic::kModeNone, L().GetMode());
    EXPECT_FALSE(Preview()->IsSelectionActive());

    // The new piece is split in turn at 17. All three pieces must then name the same leftmost and
    // rightmost peak, so splitting a piece extends its group instead of starting another.
    ASSERT_TRUE(ClickAt(17));
    EXPECT_EQ(second, L().GetSelectedPeak());
    Click(Logic::kSplitID);
    ASSERT_EQ(4u, L().GetPeaks().size());
    GUIHelperDataGCPeakIntegral* third = L().GetPeaks().back();
    for (GUIHelperDataGCPeakIntegral* piece : {first, second, third})
    {
        EXPECT_EQ(first, piece->GetLeftmostPeak());
        EXPECT_EQ(third, piece->GetRightmostPeak());
    }
    EXPECT_EQ(other, other->GetLeftmostPeak());

    // The ids are taken before Remove, since the three pointers are dead afterwards.
    const int ids[] = {first->GetID(), second->GetID(), third->GetID()};
    // The middle piece is chosen, so the removal has to reach its neighbours on both sides.
    ASSERT_TRUE(ClickAt(16));
    EXPECT_EQ(second, L().GetSelectedPeak());
    Click(Logic::kRemoveID);
    EXPECT_EQ(Peaks{other}, L().GetPeaks());
    for (int id : ids)
        EXPECT_FALSE(Exists(id));
    EXPECT_EQ(nullptr, L().GetSelectedPeak());
    EXPECT_EQ(L"", TextOf(Logic::kAreaID));

    // A lone peak goes alone.
    ASSERT_TRUE(ClickAt(25));
    Click(Logic::kRemoveID);
    EXPECT_TRUE(L().GetPeaks().empty());
}

// Ownership decides what Cancel deletes: the peak made by Add goes, the one the caller passed in
// stays. After OK the caller receives both, and they must outlive the dialog and its preview.
TEST_F(GCPeakIntegrationDialog, CancelDeletesThePeaksItMadeAndOKHandsBackTheEditedList)
{
    GUIHelperDataGCPeakIntegral* kept = RecordPeak(13, 17, 1);
    Open();
    Select(3, 7);
    Click(Logic::kAddID);
    const int addedID = L().GetPeaks().back()->GetID();
    Click(CWinSmartDialog::kIDCancel);
    EXPECT_TRUE(mOptions.peaks.empty());
    EXPECT_FALSE(Exists(addedID)) << "owned by nobody after Cancel";
    EXPECT_TRUE(Exists(kept->GetID())) << "the caller's undo deals with its own";
    EXPECT_FALSE(Holder()->IsDeepChildID(kept->GetID()));
    // The destructor is checked separately from Cancel, as it must not delete the caller's peak
    // either.
    mDialog.reset();
    EXPECT_TRUE(Exists(kept->GetID()));

    // OK: the peaks in order with the typed number and name.
    mOptions.peaks = {kept};
    // The first opening may have left the flag set; clearing it hands the peak over uninitialised
    // again.
    kept->SetInitialized(false);
    Open();
    Select(23, 27);
    Click(Logic::kAddID);
    GUIHelperDataGCPeakIntegral* added = L().GetPeaks().back();
    Type(Logic::kPeakNumberID, QStringLiteral("7"));
    // Selecting the other peak moves the fields to it. The 7 must already be stored in the added
    // peak by then, and Hexane must go to the kept one.
    ASSERT_TRUE(ClickAt(15));
    Type(Logic::kCompoundID, QStringLiteral("Hexane"));
    Click(CWinSmartDialog::kIDOK);
    EXPECT_EQ(CWinSmartDialog::kIDOK, mDialog->result());
    // The extra parentheses keep the macro from splitting the braced list at its comma.
    EXPECT_EQ((Peaks{kept, added}), mOptions.peaks);
    EXPECT_EQ(7, added->GetPeakNumber());
    EXPECT_EQ(L"Hexane", kept->GetCompoundName());
    EXPECT_FALSE(kept->GetFillWithBackgroundColor()) << "deselected";
    mDialog.reset();
    for (GUIHelperDataGCPeakIntegral* peak : mOptions.peaks)
        EXPECT_TRUE(Exists(peak->GetID())) << "the preview went without them";
}

TEST_F(GCPeakIntegrationDialog, APreviewOfTwoColumnsIsAnInternalError)
{
    // Without a column id in the record the dialog has to find the column from the graph. The
    // second trace makes that ambiguous, and the assertion must name the method that looks for it.
    mOptions.columnID = 0;
    mGraph->AddTrace(mTriangles->GetID(), mTime->GetID());
    EXPECT_ASSERTION(Open(), "GGCPeakIntegrationDlg::PlottedColumn");
}

TEST_F(GCPeakIntegrationDialog, TheGraphCommandOpensTheDialog)
{
    // Unlike the peaks of RecordPeak, this one belongs to the page and is attached to the graph,
    // so the command itself has to collect it for the dialog.
    auto* peak = dynamic_cast<GUIHelperDataGCPeakIntegral*>(GDocument::CreateGUIObjectOfType(86, mPage));
    ASSERT_NE(nullptr, peak);
    peak->SetRange(13, 17, mSignal->GetID());
    peak->SetInitialized(true);
    mGraph->AddHelperDataObjectWithOffset(peak, mSignal->GetID());
    ScopedUserInterface ui(true);
    std::size_t seen = 0;
    // The handler adds a second peak over 3 to 7 and accepts; DoGCPeakIntegration returns only
    // after that, so the counts below describe the finished graph.
    WhenModalShows(
        [&](QWidget* window)
        {
            auto* dialog = dynamic_cast<CWinGCPeakIntegrationDlg*>(window);
            ASSERT_NE(nullptr, dialog);
            seen = dialog->GetLogic().GetPeaks().size();
            dialog->GetLogic().GetPreviewGraph()->SetSelectionRect(GRealRect(3, 0, 7, 1), false);
            dialog->GetLogic().OnAdd();
            dialog->OnOK();
        });
    mGraph->DoGCPeakIntegration();
    EXPECT_EQ(1u, seen);
    const std::vector<int> peaks = mGraph->GetSubordinateObjectIDs(86);
    ASSERT_EQ(2u, peaks.size());
    // The original peak must come back as the same object and ahead of the new one, not as a copy
    // with another id.
    EXPECT_EQ(peak->GetID(), peaks.front());
    EXPECT_EQ(1u, mGraph->GetSubordinateObjectIDs(92).size()) << "a new summary";
}

TEST_F(GCPeakIntegrationDialog, WithoutAUserTheDialogClosesAsOKAndTheGraphKeepsItsPeaks)
{
    auto* peak = dynamic_cast<GUIHelperDataGCPeakIntegral*>(GDocument::CreateGUIObjectOfType(86, mPage));
    ASSERT_NE(nullptr, peak);
    peak->SetRange(13, 17, mSignal->GetID());
    peak->SetInitialized(true);
    mGraph->AddHelperDataObjectWithOffset(peak, mSignal->GetID());
    // With no user interface no handler is registered, so the command has to finish by itself.
    // Closing as OK matters, because the peaks were taken off the graph and have to be put back.
    ScopedUserInterface ui(false);

    mGraph->DoGCPeakIntegration();

    EXPECT_EQ((std::vector<int>{peak->GetID()}), mGraph->GetSubordinateObjectIDs(86));
    // The id alone could belong to a recreated peak; comparing the pointer shows that the same
    // object is on the page again.
    EXPECT_EQ(peak, mPage->GetChildPtrFromID(peak->GetID()));
}
