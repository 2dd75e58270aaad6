// The map-launch dialog on its window, driven as a user would: the rows of
// the positions and their scroll bar, the annotations of columns from two
// data sets, the colour range checks, the switches that leave nothing to
// show, and typed annotations kept per row.
#include "BrainFixture.h"
#include "CWinLaunchGoogleMapsDlg.h"
#include "DialogControls.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDialogsGPS.h"
#include "GLaunchGoogleMapsDlg.h"
#include "GTextUtils.h"
#include "ModalDialogs.h"
#include "SGoogleMapsSettings.h"
#include "WUtils.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace
{
using Dlg = GLaunchGoogleMapsDlg;
using namespace DialogControls;

// A fixture for tests that open the dialog for real. A test fills the world with columns, puts
// their IDs and the switches into mSettings and calls Run, whose action works the controls while
// the window is up. The checks inside the action see the live window, and those after Run see what
// the dialog wrote back into mSettings.
class LaunchGoogleMapsDialog : public BrainFixture
{
protected:
    LaunchGoogleMapsDialog()
    {
        mWorld = Brain().GetDataWorld();
        mRun = mWorld->CreateDataSet(L"Run");
    }

    // Returns the column as created in the set; the tests read its ID and qualified name and do
    // not delete it.
    GColumn* Column(GDataSet* set, const std::wstring& name, const std::vector<double>& values)
    {
        GColumn* column = set->CreateColumn(name);
        for (double value : values)
            column->AppendValue(value);
        return column;
    }

    // Positions along a line, with a speed column beside them.
    void MakePositions(int count)
    {
        // With a count of 10 the latitudes run from 45.00 to 45.09, the longitudes from 7.00 to
        // 7.09 and the speeds from 0 to 18.
        std::vector<double> latitudes, longitudes, speeds;
        for (int i = 0; i < count; ++i)
        {
            latitudes.push_back(45.0 + i / 100.0);
            longitudes.push_back(7.0 + i / 100.0);
            speeds.push_back(i * 2.0);
        }
        mLatitude = Column(mRun, L"Lat", latitudes);
        mLongitude = Column(mRun, L"Lon", longitudes);
        mSpeed = Column(mRun, L"Speed", speeds);
        // The settings name columns by ID, so this has to happen before Run. The speed serves both
        // as line column and as value column.
        mSettings.latitudeColumnID = mLatitude->GetID();
        mSettings.longitudeColumnID = mLongitude->GetID();
        mSettings.lineColumnID = mSpeed->GetID();
        mSettings.valueColumnID = mSpeed->GetID();
    }

    // Runs the dialog; the action acts on the shown window, which is then
    // cancelled unless it closed.
    bool Run(const std::function<void(CWinLaunchGoogleMapsDlg*)>& action)
    {
        bool ran = false;
        // The action has to be registered before the dialog opens, because DoLaunchGoogleMapsDlg
        // returns only once the window has closed.
        WhenModalShows(
            [&](QWidget* modal)
            {
                auto* dialog = dynamic_cast<CWinLaunchGoogleMapsDlg*>(modal);
                ASSERT_NE(dialog, nullptr);
                // Set after the ASSERT, which leaves just this lambda when it fails; the check of
                // ran below then reports that the action was not reached.
                ran = true;
                action(dialog);
                // An accepted OK has already hidden the window. After a refused OK, or an ASSERT
                // that left the action early, it is still up, and the reject lets the modal call
                // return.
                if (dialog->isVisible())
                    static_cast<QDialog*>(dialog)->reject();
            });
        const bool ok = GDialogs::DoLaunchGoogleMapsDlg(&mSettings);
        EXPECT_TRUE(ran);
        return ok;
    }

    // Writes a picture only if the environment variable names a folder. The folder must exist,
    // since saving does not create it, and a failed save does not fail the test.
    static void Save(QWidget* dialog, const char* name)
    {
        if (const char* folder = std::getenv("DUNMAR_RENDER_FOLDER"))
            dialog->grab().save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + QLatin1String(name));
    }

    // Counts the row buttons, whose IDs follow one another from kFirstRowButtonID. isVisibleTo
    // asks about the button relative to the dialog, so the answer does not depend on the dialog
    // being on screen.
    static int VisibleRows(QWidget* dialog)
    {
        int visible = 0;
        for (int i = 0; i < Dlg::kVisibleRows; ++i)
            visible += Item(dialog, Dlg::kFirstRowButtonID + i)->isVisibleTo(dialog) ? 1 : 0;
        return visible;
    }

    // Keeps the texts of message boxes in the order they appeared. Each test gets a new fixture
    // and with it a new log.
    ScopedMessageBoxLog mBoxes;
    GDataWorld* mWorld = nullptr;
    GDataSet* mRun = nullptr;
    GColumn* mLatitude = nullptr;
    GColumn* mLongitude = nullptr;
    GColumn* mSpeed = nullptr;
    // Input and result of the dialog at once. It lives through a whole test, so a second Run
    // starts from what the first one left.
    SGoogleMapsSettings mSettings;
};

TEST_F(LaunchGoogleMapsDialog, ManyPositionsScrollAndFewShowTheirRowsOnly)
{
    MakePositions(10);
    // With neither line nor markers the dialog switches OK off, and the click at the end of this
    // action needs it.
    mSettings.drawLine = true;
    mSettings.showMarkers = true;
    const bool ok = Run(
        [&](CWinLaunchGoogleMapsDlg* dialog)
        {
            auto* scroll = qobject_cast<QScrollBar*>(Item(dialog, Dlg::kScrollBarID));
            ASSERT_NE(scroll, nullptr);
            EXPECT_TRUE(scroll->isVisibleTo(dialog));
            EXPECT_EQ(7, VisibleRows(dialog));
            EXPECT_EQ(TextOf(dialog, Dlg::kLatitudeComboID), mLatitude->GetQualifiedName());
            EXPECT_TRUE(IsChecked(dialog, Dlg::kFirstRowButtonID));
            // The range comes from the speeds: 0 to 18 unsmoothed ends.
            EXPECT_FALSE(TextOf(dialog, Dlg::kMinimumEditID).empty());
            Save(dialog, "launch-google-maps.png");
            scroll->setValue(3);
            // The handler is called directly with the position just given to the bar, as a drag of
            // the thumb would report it.
            dialog->OnVScroll(WUtils::kThumbTrack, 3, scroll);
            // Rows count from 0 but captions from 1: with row 3 on top, the first button reads
            // "4:".
            EXPECT_EQ(3, dialog->GetLogic().GetFirstVisibleRow());
            EXPECT_NE(std::wstring::npos, TextOf(dialog, Dlg::kFirstRowButtonID).find(L"4:"))
                << GTextUtils::ConvertWideToNarrow(TextOf(dialog, Dlg::kFirstRowButtonID));
            // The scroll bar reaches the last position.
            EXPECT_EQ(3, scroll->maximum());
            // The seventh button shows row 3 + 6 = 9, captioned "10:"; a find result of 0 means
            // the caption begins with it.
            EXPECT_EQ(0u, TextOf(dialog, Dlg::kFirstRowButtonID + 6).find(L"10:"));
            Click(dialog, 1);
        });
    EXPECT_TRUE(ok);
    // Rows that were out of view get their annotation as well.
    EXPECT_EQ(10u, mSettings.annotations.size());

    // The first data set stays in the world, and the line and value columns still name its speeds;
    // just the position columns change.
    mRun = mWorld->CreateDataSet(L"Short");
    GColumn* latitude = Column(mRun, L"Lat", {45, 45.1, 45.2});
    GColumn* longitude = Column(mRun, L"Lon", {7, 7.1, 7.2});
    mSettings.latitudeColumnID = latitude->GetID();
    mSettings.longitudeColumnID = longitude->GetID();
    Run(
        [&](CWinLaunchGoogleMapsDlg* dialog)
        {
            // Three positions fit into the seven rows, so there is nothing to scroll.
            EXPECT_FALSE(Item(dialog, Dlg::kScrollBarID)->isVisibleTo(dialog));
            EXPECT_EQ(3, VisibleRows(dialog));
        });
}

// Latitude and longitude from two data sets: every other column of the
// document joins the annotations.
TEST_F(LaunchGoogleMapsDialog, ColumnsOfTwoDataSetsAnnotateWithEveryOtherColumn)
{
    MakePositions(2);
    GDataSet* second = mWorld->CreateDataSet(L"Second");
    Column(second, L"Temperature", {21.5, 22.5});
    GColumn* otherLongitude = Column(second, L"Lon2", {8, 8.1});
    Run(
        [&](CWinLaunchGoogleMapsDlg* dialog)
        {
            // Both positions come from "Run" so far, so its speed is listed while the temperature
            // of the other set is not.
            const std::wstring own = TextOf(dialog, Dlg::kAnnotationEditID);
            EXPECT_NE(std::wstring::npos, own.find(L"Speed")) << GTextUtils::ConvertWideToNarrow(own);
            EXPECT_EQ(std::wstring::npos, own.find(L"Temperature"));
            ChooseText(dialog, Dlg::kLongitudeComboID, otherLongitude->GetQualifiedName());
            const std::wstring both = TextOf(dialog, Dlg::kAnnotationEditID);
            // "Lon" has become an ordinary column now that "Lon2" gives the longitude. The colon
            // matters: a bare "Lon" would also be found in "Lon2".
            for (const wchar_t* name : {L"Speed", L"Temperature", L"Lon:"})
                EXPECT_NE(std::wstring::npos, both.find(name)) << GTextUtils::ConvertWideToNarrow(both);
        });
}

TEST_F(LaunchGoogleMapsDialog, TheColourRangeIsCheckedAndSomethingMustBeShown)
{
    MakePositions(3);
    mSettings.drawLine = true;
    mSettings.showMarkers = false;
    // A line coloured by its column with a range set by hand is the case in which the two range
    // edits are enabled and checked.
    mSettings.singleColor = false;
    mSettings.autoScale = false;
    const bool ok = Run(
        [&](CWinLaunchGoogleMapsDlg* dialog)
        {
            EXPECT_TRUE(IsEnabled(dialog, Dlg::kMinimumEditID));
            Type(dialog, Dlg::kMinimumEditID, L"5");
            // Equal ends are refused: the dialog stays open, shows one message and puts the focus
            // on the minimum.
            Type(dialog, Dlg::kMaximumEditID, L"5");
            Click(dialog, 1);
            EXPECT_TRUE(dialog->isVisible());
            ASSERT_EQ(1u, mBoxes.Texts().size());
            EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_GOOGLE_MAPS_DRAW_LINE_MINMAX_ERROR"), mBoxes.Texts()[0]);
            bool focused = false;
            GDialogs::OSIsFocused(dialog, Dlg::kMinimumEditID, &focused);
            EXPECT_TRUE(focused);
            // The minimum still holds a valid 5, so the message that follows is the one about the
            // maximum, second in the log.
            Type(dialog, Dlg::kMaximumEditID, L"x");
            Click(dialog, 1);
            ASSERT_EQ(2u, mBoxes.Texts().size());
            EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_GOOGLE_MAPS_DRAW_LINE_MAX_ERROR"), mBoxes.Texts()[1]);

            // Neither markers nor line: nothing to show, OK is off.
            Click(dialog, Dlg::kDrawLineID);
            EXPECT_FALSE(IsChecked(dialog, Dlg::kDrawLineID));
            EXPECT_FALSE(IsEnabled(dialog, 1));
            EXPECT_FALSE(IsEnabled(dialog, Dlg::kMinimumEditID));
            Click(dialog, Dlg::kShowMarkersID);
            EXPECT_TRUE(IsEnabled(dialog, 1));
            // The maximum still reads "x", yet OK is accepted: without a line the colour range is
            // not checked.
            Click(dialog, 1);
        });
    EXPECT_TRUE(ok);
    EXPECT_FALSE(mSettings.drawLine);
    EXPECT_TRUE(mSettings.showMarkers);
}

// Typed text stays with its row; a new latitude column rebuilds the rows.
TEST_F(LaunchGoogleMapsDialog, TypedAnnotationsStayWithTheirRowUntilTheLatitudeChanges)
{
    MakePositions(3);
    // It has as many values as the first latitude, so the number of rows stays at 3 and the change
    // shows in the texts alone.
    GColumn* otherLatitude = Column(mRun, L"Lat2", {46, 46.1, 46.2});
    mSettings.showMarkers = true;
    Run(
        [&](CWinLaunchGoogleMapsDlg* dialog)
        {
            auto* edit = qobject_cast<QPlainTextEdit*>(Item(dialog, Dlg::kAnnotationEditID));
            ASSERT_NE(edit, nullptr);
            // Setting the text from code emits the same textChanged signal as typing does.
            edit->setPlainText(QStringLiteral("Bridge"));
            Click(dialog, Dlg::kFirstRowButtonID + 2);
            EXPECT_EQ(2, dialog->GetLogic().GetSelectedRow());
            EXPECT_NE(L"Bridge", TextOf(dialog, Dlg::kAnnotationEditID));
            Click(dialog, Dlg::kFirstRowButtonID);
            EXPECT_EQ(L"Bridge", TextOf(dialog, Dlg::kAnnotationEditID));
            // The typed text is in the settings while the dialog is still open, before OK.
            EXPECT_EQ(L"Bridge", mSettings.annotations[0]);
            ChooseText(dialog, Dlg::kLatitudeComboID, otherLatitude->GetQualifiedName());
            EXPECT_NE(L"Bridge", TextOf(dialog, Dlg::kAnnotationEditID));
            Click(dialog, 1);
        });
    EXPECT_EQ(otherLatitude->GetID(), mSettings.latitudeColumnID);
    // An ASSERT, because the next line indexes the first annotation.
    ASSERT_EQ(3u, mSettings.annotations.size());
    EXPECT_EQ(std::wstring::npos, mSettings.annotations[0].find(L"Bridge"));
}
} // namespace
