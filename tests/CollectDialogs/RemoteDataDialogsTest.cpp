// The two questions about data a device logged while it was not connected,
// each run by its factory and answered through its window's buttons.
#include "BrainFixture.h"
#include "DialogDoubles.h"
#include "ModalDialogs.h"

#include "CWinDialogTemplate.h"
#include "CWinHelpViewer.h"
#include "CWinSmartDialog.h"
#include "GDialogs.h"
#include "GHelp.h"
#include "GRemoteDataDetectedDlg.h"
#include "GRemoteRetrieveDlg.h"
#include "GTextUtils.h"
#include "SRemoteDataDetectedDlgData.h"
#include "SRemoteRetrieveDlgData.h"

#include <QAbstractButton>
#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// Drives the detected-data question and the retrieve prompt through their GDialogs factories, with
// a callback set by WhenModalShows before each modal call. The callback checks the controls and
// clicks the buttons that close the window; afterwards the test reads the answer from the record,
// which must outlive the call. Both prompts share one fixture, which records opened addresses so
// that help can be checked whether it appears in the viewer or is passed on as an address.
QWidget* Control(QWidget* dialog, int id)
{
    return CWinDialogTemplate::FindControl(dialog, id);
}

bool Shown(QWidget* dialog, int id)
{
    QWidget* control = Control(dialog, id);
    // isVisibleTo asks whether the control would show once the dialog does, so a hidden container
    // between the two counts as well. A missing control counts as not shown.
    return control && control->isVisibleTo(dialog);
}

bool Checked(QWidget* dialog, int id)
{
    bool checked = false;
    GDialogs::OSIsButtonChecked(dialog, id, &checked);
    return checked;
}

std::wstring TextOf(QWidget* dialog, int id)
{
    std::wstring text;
    GDialogs::OSGetControlText(dialog, id, &text);
    return text;
}

void Click(QWidget* dialog, int id)
{
    // An id that is missing or is no button fails here and ends this helper, while the calling
    // callback goes on.
    auto* button = qobject_cast<QAbstractButton*>(Control(dialog, id));
    ASSERT_NE(button, nullptr) << id;
    button->click();
}

// mOpener's callback writes to mOpened, so the list is declared first and destroyed last.
class RemoteDataDialogs : public BrainFixture
{
protected:
    ScopedUserInterface mUserInterface{true};
    std::vector<std::wstring> mOpened;
    ScopedDialogDouble<void, const std::wstring&> mOpener{
        &GDialogs::OSOpenURL, [this](const std::wstring& address) { mOpened.push_back(address); }};

    // Closes the viewer while the members are still alive, then carries out pending deleteLater
    // calls so that no window reaches the next test.
    ~RemoteDataDialogs() override
    {
        if (CWinHelpViewer* viewer = CWinHelpViewer::GetViewer())
            viewer->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A visible viewer wins over recorded addresses. With no help shown the result is empty, so a
    // search for a page name fails.
    std::wstring HelpShown() const
    {
        CWinHelpViewer* viewer = CWinHelpViewer::GetViewer();
        if (viewer && viewer->isVisible())
            return viewer->GetPagePath();
        return mOpened.empty() ? std::wstring() : mOpened.back();
    }
};

TEST_F(RemoteDataDialogs, DetectedAnswersYesNoOrCancelWhereCancelIsOffered)
{
    // The answers are 0 for Yes, 1 for No and 2 for Cancel. There is no Cancel row without
    // allowCancel, because that button is then hidden.
    const struct
    {
        bool allowCancel;
        int button;
        int answer;
    } cases[] = {{true, GRemoteDataDetectedDlg::kYesID, 0},
                 {true, GRemoteDataDetectedDlg::kNoID, 1},
                 {true, GRemoteDataDetectedDlg::kCancelID, 2},
                 {false, GRemoteDataDetectedDlg::kYesID, 0},
                 {false, GRemoteDataDetectedDlg::kNoID, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.button) + (c.allowCancel ? " with Cancel" : " without Cancel"));
        SRemoteDataDetectedDlgData data;
        data.allowCancel = c.allowCancel;
        data.description = L"Tarvik\nline 2";
        // 7 is none of the answers, so a prompt that never wrote to the record would fail the
        // check below.
        data.answer = 7;
        WhenModalShows(
            [&](QWidget* dialog)
            {
                EXPECT_EQ(L"Remote Data Available", dialog->windowTitle().toStdWString());
                EXPECT_EQ(data.description, TextOf(dialog, GRemoteDataDetectedDlg::kDescriptionID));
                EXPECT_EQ(c.allowCancel, Shown(dialog, GRemoteDataDetectedDlg::kCancelID));
                EXPECT_TRUE(Shown(dialog, GRemoteDataDetectedDlg::kYesID));
                EXPECT_TRUE(Shown(dialog, GRemoteDataDetectedDlg::kNoID));
                EXPECT_TRUE(Shown(dialog, CWinSmartDialog::kHelpButtonID));
                Click(dialog, c.button);
            });
        GDialogs::DoRemoteDataDetectedDlg(&data);
        EXPECT_EQ(c.answer, data.answer);
    }
}

// Without Cancel, Escape does not leave the question unanswered; Help shows
// its page.
TEST_F(RemoteDataDialogs, DetectedWithoutCancelIgnoresEscape)
{
    SRemoteDataDetectedDlgData data;
    data.allowCancel = false;
    bool stayed = false;
    WhenModalShows(
        [&](QWidget* dialog)
        {
            PressKey(dialog, Qt::Key_Escape);
            // Noted here and checked after the call, since the No click below closes the window.
            // Without that click the modal call would not return if Escape is ignored as expected.
            stayed = dialog->isVisible();
            Click(dialog, CWinSmartDialog::kHelpButtonID);
            Click(dialog, GRemoteDataDetectedDlg::kNoID);
        });
    GDialogs::DoRemoteDataDetectedDlg(&data);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(1, data.answer);
    EXPECT_NE(std::wstring::npos,
              HelpShown().find(GHelp::GetTopicPageName(GRemoteDataDetectedDlg::kHelpTopic)));

    // Overrides the fixture's setting until the end of the test. With no user the factory returns
    // without a callback and answers 0, the same as Yes; the record held 1 from the first run, so
    // the 0 must have been written.
    ScopedUserInterface noUserInterface(false);
    GDialogs::DoRemoteDataDetectedDlg(&data);
    EXPECT_EQ(0, data.answer);
}

// The destination buttons are one group that leaves the hidden third
// choice alone; OK returns the destination, the make-available state and
// the sensors left out whatever they were.
TEST_F(RemoteDataDialogs, RetrieveReturnsTheDestinationAndBothFlags)
{
    // A click of 0 means that no destination button is clicked. In the first row destination 0
    // becomes 1 through the saved file button, and toggling turns makeAvailable from true to
    // false; the last row has an empty label and keeps its destination.
    const struct
    {
        int destination;
        std::wstring label;
        int click;
        int destinationAfter;
        bool toggleAvailable;
    } cases[] = {
        {0, L"Keep the data on Tarvik", GRemoteRetrieveDlg::kSavedFileID, 1, true},
        {1, L"Keep the data on Tarvik", GRemoteRetrieveDlg::kCurrentSessionID, 0, false},
        {1, L"", 0, 1, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.click);
        SRemoteRetrieveDlgData data;
        data.destination = c.destination;
        data.makeAvailable = true;
        data.makeAvailableLabel = c.label;
        // Starts as false so that the true expected after OK proves the prompt sets it, although
        // its check box is never shown.
        data.disableSensors = false;
        data.disableSensorsLabel = L"Leave the sensors out";
        WhenModalShows(
            [&](QWidget* dialog)
            {
                EXPECT_EQ(L"Retrieve Remote Data", dialog->windowTitle().toStdWString());
                // The choices name this program by its product name.
                const std::wstring product = GTextUtils::GetStringByKey(L"ZUZI_JQ_APPLICATION_NAME");
                EXPECT_NE(std::wstring::npos, TextOf(dialog, GRemoteRetrieveDlg::kCurrentSessionID)
                                                  .find(L"to any data now present in " + product + L"."));
                // The ampersand marks the button's keyboard shortcut and is part of the text read
                // back, so it belongs in the expected string.
                EXPECT_NE(std::wstring::npos, TextOf(dialog, GRemoteRetrieveDlg::kSavedFileID)
                                                  .find(L"into a &previously saved " + product + L" file."));
                // A picture of the dialog is saved only when this environment variable is set. The
                // file name is fixed, so each case overwrites the picture of the one before.
                if (const char* folder = std::getenv("DUNMAR_RENDER_FOLDER"))
                    dialog->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/retrieve-remote-data.png"));
                EXPECT_EQ(c.destination == 0, Checked(dialog, GRemoteRetrieveDlg::kCurrentSessionID));
                EXPECT_EQ(c.destination == 1, Checked(dialog, GRemoteRetrieveDlg::kSavedFileID));
                EXPECT_FALSE(Shown(dialog, GRemoteRetrieveDlg::kOpenFileID));
                EXPECT_FALSE(Shown(dialog, GRemoteRetrieveDlg::kDisableSensorsID));
                // An empty label hides the check box, yet it keeps the record's state, as the next
                // check shows.
                EXPECT_EQ(!c.label.empty(), Shown(dialog, GRemoteRetrieveDlg::kMakeAvailableID));
                EXPECT_TRUE(Checked(dialog, GRemoteRetrieveDlg::kMakeAvailableID));
                if (!c.label.empty())
                {
                    EXPECT_EQ(c.label, TextOf(dialog, GRemoteRetrieveDlg::kMakeAvailableID));
                }
                // Checked from code because the button is hidden. This comes before the
                // destination click, so that the click would clear it if it belonged to the same
                // exclusive group; it is expected to stay checked.
                GDialogs::OSSetButtonChecked(dialog, GRemoteRetrieveDlg::kOpenFileID, true);
                if (c.click != 0)
                    Click(dialog, c.click);
                EXPECT_EQ(c.destinationAfter == 0, Checked(dialog, GRemoteRetrieveDlg::kCurrentSessionID));
                EXPECT_EQ(c.destinationAfter == 1, Checked(dialog, GRemoteRetrieveDlg::kSavedFileID));
                EXPECT_TRUE(Checked(dialog, GRemoteRetrieveDlg::kOpenFileID));
                if (c.toggleAvailable)
                    Click(dialog, GRemoteRetrieveDlg::kMakeAvailableID);
                Click(dialog, CWinSmartDialog::kIDOK);
            });
        EXPECT_TRUE(GDialogs::DoRemoteRetrieveDlg(&data));
        EXPECT_EQ(c.destinationAfter, data.destination);
        // The flag started as true and one click turns it off, so it ends as the opposite of
        // toggleAvailable.
        EXPECT_EQ(!c.toggleAvailable, data.makeAvailable);
        EXPECT_TRUE(data.disableSensors);
    }
}

// Both choices are changed before Cancel, so a prompt that wrote them to the record early would be
// caught. Help is opened in between and must leave the prompt open for the Cancel click.
TEST_F(RemoteDataDialogs, RetrieveCancelLeavesTheRecord)
{
    SRemoteRetrieveDlgData data;
    data.destination = 0;
    data.makeAvailableLabel = L"Keep it";
    WhenModalShows(
        [&](QWidget* dialog)
        {
            Click(dialog, GRemoteRetrieveDlg::kSavedFileID);
            Click(dialog, GRemoteRetrieveDlg::kMakeAvailableID);
            Click(dialog, CWinSmartDialog::kHelpButtonID);
            Click(dialog, CWinSmartDialog::kIDCancel);
        });
    EXPECT_FALSE(GDialogs::DoRemoteRetrieveDlg(&data));
    EXPECT_EQ(0, data.destination);
    // The test never sets these two flags, so this relies on a new record starting with both
    // false.
    EXPECT_FALSE(data.makeAvailable);
    EXPECT_FALSE(data.disableSensors);
    EXPECT_NE(std::wstring::npos, HelpShown().find(GHelp::GetTopicPageName(GRemoteRetrieveDlg::kHelpTopic)));
}
} // namespace
