// The scale dialog of a video analysis on its offscreen window: the length
// and units it opens with, OK following the length, what OK and Cancel leave
// in the record, Help, and the factory that a drawn scale line runs.
#include "BrainFixture.h"
#include "CWinHelpViewer.h"
#include "CWinVAScaleDlg.h"
#include "DialogDoubles.h"
#include "GDialogs.h"
#include "GHelp.h"
#include "GTextUtils.h"
#include "ModalDialogs.h"
#include "SVAScaleOptions.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
std::wstring TextOf(CWinSmartDialog& dialog, int id)
{
    std::wstring text;
    GDialogs::OSGetControlText(&dialog, id, &text);
    return text;
}

// What the user types into an edit.
void Type(CWinSmartDialog& dialog, int id, const QString& text)
{
    auto* edit = qobject_cast<QLineEdit*>(dialog.GetDlgItem(id));
    // A failed ASSERT leaves just this helper, because it returns void; the calling test carries
    // on with the field unchanged.
    ASSERT_NE(nullptr, edit) << id;
    edit->setText(text);
    // QLineEdit::setText emits textChanged but not textEdited, so the signal that marks input by
    // the user is raised by hand, after the text is in place for any handler that reads the field.
    Q_EMIT edit->textEdited(text);
}

// Gives null for an id that is missing or is no button. The callers use the result unchecked, so
// pass ids of buttons that the dialog really has.
QAbstractButton* Button(CWinSmartDialog& dialog, int id)
{
    return qobject_cast<QAbstractButton*>(dialog.GetDlgItem(id));
}

class VAScaleDialog : public BrainFixture
{
protected:
    // Members are constructed before this body runs, so mUserInterface already exists when Brain()
    // is called. Keep that order if the setup moves.
    VAScaleDialog() { Brain(); }
    ScopedUserInterface mUserInterface{true};
};

TEST_F(VAScaleDialog, OpensWithTheLengthAndUnitsAndEmptyUnitsBecomeMetresForGood)
{
    struct Case
    {
        double value;
        std::wstring units;
        std::wstring shownValue;
        std::wstring shownUnits;
        bool okEnabled;
    };
    const std::wstring metres = GTextUtils::GetStringByKey(L"ZUZI_SENSORMAP_UNITS_METERS");
    // With an empty string here the first row would compare empty with empty and pass without any
    // units having been filled in.
    ASSERT_FALSE(metres.empty());
    const Case cases[] = {
        {1.0, L"", L"1", metres, true},
        {2.5, L"cm", L"2.5", L"cm", true},
        {0.125, L"ft", L"0.125", L"ft", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(GTextUtils::ConvertWideToNarrow(c.shownValue + L" " + c.units));
        SVAScaleOptions options;
        options.value = c.value;
        options.units = c.units;
        CWinVAScaleDlg dialog(&options);
        // The dialog is not run modally in this test, so its initialisation is called directly;
        // the fields are read right after it.
        dialog.OnInitDialog();
        EXPECT_EQ(c.shownValue, TextOf(dialog, GVAScaleDlg::kDistanceID));
        EXPECT_EQ(c.shownUnits, TextOf(dialog, GVAScaleDlg::kUnitsID));
        EXPECT_EQ(c.okEnabled, Button(dialog, CWinSmartDialog::kIDOK)->isEnabled());
        Button(dialog, CWinSmartDialog::kIDCancel)->click();
        EXPECT_EQ(CWinSmartDialog::kIDCancel, dialog.result());
        // Checked after Cancel on purpose. In the first row the record went in with empty units
        // and comes out with the metres text, so the default is written at opening and Cancel does
        // not take it back.
        EXPECT_EQ(c.shownUnits, options.units);
    }
}

TEST_F(VAScaleDialog, OKFollowsTheLengthAndReturnsItsSizeAndTheUnitsAsTyped)
{
    SVAScaleOptions options;
    options.value = 2.0;
    options.units = L"m";
    CWinVAScaleDlg dialog(&options);
    dialog.OnInitDialog();
    QAbstractButton* ok = Button(dialog, CWinSmartDialog::kIDOK);
    // Three ways to have no usable length: no number at all, an empty field, and a number too
    // large for a double, since 1e999 lies beyond about 1.8e308.
    for (const QString& typed : {QStringLiteral("abc"), QStringLiteral(""), QStringLiteral("1e999")})
    {
        Type(dialog, GVAScaleDlg::kDistanceID, typed);
        EXPECT_FALSE(ok->isEnabled()) << typed.toStdString();
        // A click on a disabled button does nothing, so OnOK is called directly to show that it
        // refuses a bad length by itself.
        dialog.OnOK();
        EXPECT_EQ(0, dialog.result()) << "the dialog stays open";
    }
    Type(dialog, GVAScaleDlg::kDistanceID, QStringLiteral("2.5"));
    EXPECT_TRUE(ok->isEnabled());
    // Typing alone has already moved the record from 2.0 to 2.5; no OK was accepted before this
    // line.
    EXPECT_EQ(2.5, options.value);

    struct Case
    {
        QString distance;
        QString units;
        double value;
        std::wstring unitsOut;
    };
    // A negative length loses its sign, zero is accepted, and units emptied by the user stay
    // empty: the metres default belongs to opening, not to OK.
    const Case cases[] = {
        {QStringLiteral("-3"), QStringLiteral("cm"), 3.0, L"cm"},
        {QStringLiteral("0"), QStringLiteral("m"), 0.0, L"m"},
        {QStringLiteral("2.5"), QStringLiteral(""), 2.5, L""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.distance.toStdString());
        SVAScaleOptions record;
        // No row expects this unit, so a match at the end shows that OK wrote the typed text.
        record.units = L"in";
        CWinVAScaleDlg confirmed(&record);
        confirmed.OnInitDialog();
        Type(confirmed, GVAScaleDlg::kDistanceID, c.distance);
        Type(confirmed, GVAScaleDlg::kUnitsID, c.units);
        Button(confirmed, CWinSmartDialog::kIDOK)->click();
        EXPECT_EQ(CWinSmartDialog::kIDOK, confirmed.result());
        EXPECT_EQ(c.value, record.value);
        // 0.0 and -0.0 compare equal, so the check above would let a negative zero through; the
        // sign bit tells them apart.
        EXPECT_FALSE(std::signbit(record.value));
        EXPECT_EQ(c.unitsOut, record.units);
    }
}

TEST_F(VAScaleDialog, TheWindowHasItsLabelsAndHelpOpensItsPage)
{
    SVAScaleOptions options;
    CWinVAScaleDlg dialog(&options);
    dialog.OnInitDialog();
    EXPECT_EQ(QStringLiteral("Scale"), dialog.windowTitle());
    dialog.show();
    ASSERT_TRUE(dialog.grab().save(QStringLiteral("VAScaleDialog.png")));
    dialog.hide();

    std::vector<std::wstring> opened;
    // Help may go out as an address or appear in the built-in viewer. The double records the first
    // way, and the lines below look at the viewer when nothing was recorded.
    ScopedDialogDouble<void, const std::wstring&> opener{
        &GDialogs::OSOpenURL, [&](const std::wstring& address) { opened.push_back(address); }};
    Button(dialog, CWinSmartDialog::kHelpButtonID)->click();
    CWinHelpViewer* viewer = CWinHelpViewer::GetViewer();
    const std::wstring shown = !opened.empty()
                                   ? opened.back()
                                   : (viewer && viewer->isVisible() ? viewer->GetPagePath() : std::wstring());
    EXPECT_NE(std::wstring::npos, shown.find(L"VAScale.html")) << GTextUtils::ConvertWideToNarrow(shown);
    EXPECT_EQ(L"VAScale.html", GHelp::GetTopicPageName(GVAScaleDlg::kHelpTopic));
    if (viewer)
        viewer->hide();
}

TEST_F(VAScaleDialog, TheFactoryRunsTheDialogOnTheRecordItself)
{
    SVAScaleOptions options;
    options.value = 4.0;
    // Set up before the call below, because DoVAScaleDlg does not return until its modal window
    // has been answered.
    WhenModalShows(
        [](QWidget* window)
        {
            auto* dialog = dynamic_cast<CWinVAScaleDlg*>(window);
            ASSERT_NE(nullptr, dialog);
            Type(*dialog, GVAScaleDlg::kDistanceID, QStringLiteral("-1.5"));
            Button(*dialog, CWinSmartDialog::kIDOK)->click();
        });
    EXPECT_TRUE(GDialogs::DoVAScaleDlg(&options));
    EXPECT_EQ(1.5, options.value);
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_SENSORMAP_UNITS_METERS"), options.units);

    SVAScaleOptions cancelled;
    WhenModalShows([](QWidget* window)
                   { Button(*dynamic_cast<CWinSmartDialog*>(window), CWinSmartDialog::kIDCancel)->click(); });
    EXPECT_FALSE(GDialogs::DoVAScaleDlg(&cancelled));
    // As with the window opened directly, a cancelled run still leaves the default units in the
    // record.
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_SENSORMAP_UNITS_METERS"), cancelled.units);
    // No answer is queued for this call, so null has to give false without a modal window waiting
    // for input.
    EXPECT_FALSE(GDialogs::DoVAScaleDlg(nullptr));
}
} // namespace
