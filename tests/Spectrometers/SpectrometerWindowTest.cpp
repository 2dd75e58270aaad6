// The spectrometer's panel window over its model: the settings typed into
// the window reach their own handlers once the model is stored, Delete
// stays inside the window, Update Spectrometer asks for the firmware update
// only while nothing collects, and Help opens the panel's page.
#include "SpectrometerDialogFixture.h"

#include "CWinDUDSpectrometerInterfaceDlg.h"
#include "CWinSensorSiteButton.h"
#include "DialogDoubles.h"
#include "GDialogs.h"
#include "GDocument.h"
#include "GHelp.h"
#include "GPage.h"
#include "GUIObject.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace
{
using Panel = ZIVASpectrometerInterface;
using Window = CWinDUDSpectrometerInterfaceDlg;

// Runs queued events until the condition holds or ten seconds pass.
template <typename Condition> bool WaitFor(Condition condition)
{
    // The condition is asked before any event runs, so one that already holds returns at once. It
    // is called again on every pass and must be cheap and repeatable.
    QElapsedTimer timer;
    timer.start();
    // Each pass hands out events for at most about 50 ms, so a steady flow of them cannot keep the
    // loop from looking at the timer.
    while (!condition() && timer.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    // Asked once more, so a condition met by the last batch of events counts even when the time
    // has run out.
    return condition();
}

void Press(QWidget* target, int key, const QString& text = {})
{
    // sendEvent delivers before it returns, so the events can live on the stack and the target's
    // handlers have run by the time Press ends.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &release);
}

// The user replaces the edit's text with the digits, key by key.
void TypeDigits(QLineEdit* edit, const std::string& digits)
{
    // With everything selected the first digit replaces the old text and the rest follow it: "50"
    // over "15" passes through "5" before it is "50", so callers can judge only the final state.
    edit->selectAll();
    // Qt's digit keys are consecutive, so '7' becomes Key_0 + 7. The line edit inserts the event's
    // text, not the key code, so both are given. A sign or a decimal point would map to a wrong
    // key.
    for (const char digit : digits)
        Press(edit, Qt::Key_0 + (digit - '0'), QString(QChar(digit)));
}

class SpectrometerWindow : public SpectrometerDialogFixture
{
protected:
    // A USB2000 without a device: sample time 15, smoothing 0, 10 samples,
    // 400 to 700 nm.
    SteeredSpectrometer& AddOfflineSource()
    {
        // These starting values all differ from the ones typed later, so a setting that did not
        // change can be told from one that did.
        SteeredSpectrometer& source = AddSource();
        source.SetModelForTest(ZIVASpectrometerSource::kModelUSB2000);
        source.SetSampleTime(15);
        source.SetBoxcarWidth(0);
        source.SetNumScans(10);
        source.SetWavelengthRange(400, 700);
        return source;
    }
    // Null when the platform window is of another class, so callers assert the result before using
    // it.
    static Window* WindowOf(Panel& panel) { return dynamic_cast<Window*>(panel.GetPlatformWindow()); }
    static QLineEdit* Edit(Panel& panel, int id)
    {
        // Null both for an unknown ID and for a control that is not a line edit.
        return qobject_cast<QLineEdit*>(panel.GetPlatformWindow()->GetDlgItem(id));
    }
    static void Click(Panel& panel, int id)
    {
        auto* button = qobject_cast<QAbstractButton*>(panel.GetPlatformWindow()->GetDlgItem(id));
        // A fatal assertion leaves only this function; the calling test is marked failed but goes
        // on. click() does nothing on a disabled button.
        ASSERT_NE(nullptr, button);
        button->click();
    }
    // Sample time, smoothing, samples, range minimum and maximum.
    static std::vector<double> Settings(SteeredSpectrometer& source)
    {
        // The order matters: the setting column of the typed cases is an index into this vector.
        // Everything becomes a double so that one comparison covers all five settings.
        return {static_cast<double>(source.GetSampleTime()), static_cast<double>(source.GetBoxcarWidth()),
                static_cast<double>(source.GetNumScans()), source.GetWavelengthRangeMin(),
                source.GetWavelengthRangeMax()};
    }
};
} // namespace

TEST_F(SpectrometerWindow, EachTypedSettingReachesItsOwnHandler)
{
    SteeredSpectrometer& source = AddOfflineSource();
    Panel& panel = PanelOf(source);
    // The window gets its model as the panel shows; without this call the typed digits would
    // change nothing.
    panel.Show();
    Window* window = WindowOf(panel);
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(3037, window->GetTemplateID());
    EXPECT_EQ(&panel, window->GetSpectrometerInterface());
    EXPECT_EQ(source.GetID(), window->GetSiteButton(1)->GetSourceID());
    EXPECT_EQ(L"15", Edit(panel, Panel::kSampleTimeID)->text().toStdWString())
        << "the model filled the panel";

    const struct
    {
        int editID;
        const char* typed;
        // The index of the setting in the vector from Settings().
        std::size_t setting;
        double expected;
    } cases[] = {
        {Panel::kSampleTimeID, "50", 0, 50}, {Panel::kBoxcarID, "20", 1, 20},
        {Panel::kAverageID, "100", 2, 100},  {Panel::kRangeMinID, "450", 3, 450},
        {Panel::kRangeMaxID, "900", 4, 900},
    };
    // The changes pile up: the third pass expects 50, 20, 100, 400 and 700. The minimum comes
    // before the maximum, and the finished range stays in order at each step, first 450 to 700,
    // then 450 to 900.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.editID);
        // Taken from the source just before typing, with one entry replaced, so a handler wired to
        // the wrong setting fails twice: its own entry is unchanged and another one moved.
        std::vector<double> expected = Settings(source);
        expected[c.setting] = c.expected;
        QLineEdit* edit = Edit(panel, c.editID);
        ASSERT_NE(nullptr, edit);
        TypeDigits(edit, c.typed);
        // The edit must still hold what was typed, so a refresh from the model that rewrote it
        // would be noticed.
        EXPECT_EQ(QString::fromLatin1(c.typed), edit->text());
        EXPECT_EQ(expected, Settings(source));
    }
    Render(window, "220-spectrometer-window.png");

    // Restore Defaults is the model's.
    Click(panel, Window::kRestoreDefaultsID);
    // The average is 100 by now, so a 10 in both the edit and the source has to come from the
    // button.
    EXPECT_EQ(L"10", Edit(panel, Panel::kAverageID)->text().toStdWString());
    EXPECT_EQ(10, source.GetNumScans());
}

TEST_F(SpectrometerWindow, BeforeTheModelIsStoredTheWindowsHandlersDoNothing)
{
    SteeredSpectrometer& source = AddOfflineSource();
    // Restore Defaults would set 10 samples, so 40 makes a click that got through visible.
    source.SetNumScans(40);
    Panel& panel = PanelOf(source);
    Window* window = WindowOf(panel);
    ASSERT_NE(nullptr, window);
    ASSERT_EQ(nullptr, window->GetSpectrometerInterface()) << "stored only as the panel shows";
    const std::vector<double> before = Settings(source);
    // No setting of the source is 500 at this point, so any handler that reached it would alter
    // the snapshot.
    for (const int id : Window::kEditIDs)
        TypeDigits(Edit(panel, id), "500");
    Click(panel, Window::kRestoreDefaultsID);
    Click(panel, ZIVAInterface::kFirmwareUpdateButtonID);
    window->UpdateControls();
    EXPECT_EQ(before, Settings(source));
    EXPECT_TRUE(C().mFirmwareSourceIDs.empty());
    std::wstring product;
    // The window still carries the text it was made with, which UpdateControls would have replaced
    // had there been a model.
    GDialogs::OSGetControlText(window, Panel::kProductNameID, &product);
    EXPECT_EQ(L"runtime product name", product) << "no refresh without the model";
}

TEST_F(SpectrometerWindow, UpdateSpectrometerAsksForTheUpdateOfItsSourceOnlyWhileNothingCollects)
{
    SteeredSpectrometer& source = AddOfflineSource();
    Panel& panel = PanelOf(source);
    panel.Show();
    Click(panel, ZIVAInterface::kFirmwareUpdateButtonID);
    // The whole list is compared, so one click must give exactly one request, and with this
    // source's ID.
    EXPECT_EQ(std::vector<int>{source.GetID()}, C().mFirmwareSourceIDs);
    C().mCollecting = true;
    // The list keeps its single entry; a request let through here would add a second.
    Click(panel, ZIVAInterface::kFirmwareUpdateButtonID);
    EXPECT_EQ(std::vector<int>{source.GetID()}, C().mFirmwareSourceIDs) << "nothing while collecting";
    C().mCollecting = false;
}

TEST_F(SpectrometerWindow, DeleteDeletesInTheFocusedEditAndNeverThePagesSelectedObject)
{
    // The frame's keys, where Delete deletes the selected page objects.
    Brain();
    // OnCreate runs only when the frame has no key table yet. Without the table Delete could not
    // reach the page's objects, and the checks below would prove nothing.
    if (!mFrame->HasAcceleratorTable())
    {
        ASSERT_EQ(0, mFrame->OnCreate());
    }
    GPage* page = Brain().GetCurrentPage();
    ASSERT_NE(nullptr, page);
    auto* selected = dynamic_cast<GUIObject*>(Brain().GetDocument()->CreateGUIObjectOfType(70, page));
    ASSERT_NE(nullptr, selected);
    ASSERT_TRUE(page->InsertObject(selected, 0, false));
    selected->SetSelected(true);
    // The ID is kept because the pointer would dangle if Delete removed the object; looking the ID
    // up tells whether it is still there without touching it.
    const int selectedID = selected->GetID();
    ASSERT_EQ(selected, Brain().GetFirstSelectedObject());

    SteeredSpectrometer& source = AddOfflineSource();
    Panel& panel = PanelOf(source);
    panel.Show();
    Window* window = WindowOf(panel);
    ASSERT_NE(nullptr, window);
    window->activateWindow();
    QLineEdit* edit = Edit(panel, Panel::kSampleTimeID);
    ASSERT_NE(nullptr, edit);
    // setText does not emit textEdited, which Qt keeps for the user's own edits; the Delete key
    // below is such an edit.
    edit->setText(QStringLiteral("1234"));
    // The caret stands between 1 and 2, so Delete gives "134", while a Backspace would give "234".
    edit->setCursorPosition(1);
    edit->setFocus();
    // Focus moves only once the window is active, which may take some turns of the event loop.
    ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() == edit; }));
    Press(edit, Qt::Key_Delete);
    EXPECT_EQ(QStringLiteral("134"), edit->text()) << "the character after the caret";
    EXPECT_EQ(134, source.GetSampleTime()) << "a change the user made";
    ASSERT_EQ(selected, GStdObject::GetObjectPtrFromID(selectedID));
    EXPECT_EQ(selected, Brain().GetFirstSelectedObject());

    // On a button Delete does nothing at all.
    QWidget* help = window->GetDlgItem(2153);
    // Control 2153 is the Help button, the same one the Help test clicks.
    help->setFocus();
    ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() == help; }));
    Press(help, Qt::Key_Delete);
    EXPECT_EQ(QStringLiteral("134"), edit->text());
    ASSERT_EQ(selected, GStdObject::GetObjectPtrFromID(selectedID));
    EXPECT_EQ(selected, Brain().GetFirstSelectedObject());
}

TEST_F(SpectrometerWindow, HelpOpensThePanelsPage)
{
    SteeredSpectrometer& source = AddOfflineSource();
    Panel& panel = PanelOf(source);
    // Declared before the double, whose function holds a reference to it, so it is destroyed after
    // the double.
    std::vector<std::wstring> opened;
    ScopedDialogDouble<void, const std::wstring&> opener(
        &GDialogs::OSOpenURL, [&](const std::wstring& address) { opened.push_back(address); });
    // The panel has not been shown, so Help works without a stored model, unlike the settings.
    Click(panel, 2153);
    ASSERT_EQ(1u, opened.size());
    // Only the page's name is looked for; the rest of the address is left open.
    EXPECT_NE(std::wstring::npos, opened[0].find(GHelp::GetTopicPageName(95)));
}
