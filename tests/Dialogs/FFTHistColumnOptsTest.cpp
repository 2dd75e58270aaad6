// The options of FFT and histogram columns, run by the data world on two
// histogram columns and by its factory: settings the columns differ on stay
// theirs, a chosen precision turns automatic precision off, and significant
// figures never show 0.
#include "BrainFixture.h"
#include "ModalDialogs.h"

#include "CWinDialogTemplate.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDialogs.h"
#include "GFFTHistColumnOptsDlg.h"
#include "GTextUtils.h"
#include "SColumnDisplayOptions.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace
{
using Dlg = GFFTHistColumnOptsDlg;

// The cast gives null for a control that is not a combo box, so an id must name a control of the
// expected kind before the result is used.
QComboBox* Combo(QWidget* dialog, int id)
{
    return qobject_cast<QComboBox*>(CWinDialogTemplate::FindControl(dialog, id));
}

QAbstractButton* Button(QWidget* dialog, int id)
{
    return qobject_cast<QAbstractButton*>(CWinDialogTemplate::FindControl(dialog, id));
}

class FFTHistColumnOptions : public BrainFixture
{
protected:
    // Members are initialised before the constructor body, so the user interface scope is already
    // in force when this call is made.
    FFTHistColumnOptions() { Brain(); }
    ScopedUserInterface mUserInterface{true};
};

// One colour box stands for both columns. With standard colours 3 and 9 there is no common choice
// to show, so the box has no selection (index -1), and closing with button 1 must write neither
// colour over the other.
TEST_F(FFTHistColumnOptions, ColoursTheColumnsDifferOnStayTheirs)
{
    GDataWorld* world = Brain().GetDataWorld();
    GDataSet* histogram = world->CreateDataSet(L"Histogram");
    histogram->SetHistogram(true);
    std::vector<int> ids;
    std::vector<GXColor> colors{GXColor::GetStandardColor(3), GXColor::GetStandardColor(9)};
    for (int i = 0; i < 2; ++i)
    {
        GColumn* column = world->AddNewColumn(histogram->GetName(), i == 0 ? L"Count" : L"Bins");
        ASSERT_NE(column, nullptr);
        SColumnDisplayOptions options = column->GetDisplayOptions();
        options.colorSet = true;
        options.color = colors[static_cast<std::size_t>(i)];
        column->SetDisplayOptions(options);
        ids.push_back(column->GetID());
    }

    int colorSelection = 0;
    // The handler has to be registered before the command runs, because the command returns only
    // once the dialog is closed, and it is the handler that closes it. The index is copied out so
    // that it can be checked afterwards.
    WhenModalShows(
        [&](QWidget* dialog)
        {
            colorSelection = Combo(dialog, Dlg::kColorComboID)->currentIndex();
            // A picture is written only when the environment variable names a folder; an ordinary
            // run leaves no file behind.
            if (const char* folder = std::getenv("DUNMAR_RENDER_FOLDER"))
                dialog->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/fft-histogram-column-options.png"));
            Button(dialog, 1)->click();
        });
    world->EditFFTHistColumns(&ids);
    EXPECT_EQ(colorSelection, -1);
    for (int i = 0; i < 2; ++i)
    {
        const GXColor kept = world->GetColumn(ids[static_cast<std::size_t>(i)])->GetDisplayOptions().color;
        // Only the high byte of a 16-bit channel is compared, so a difference in the low byte
        // passes: 0x12FF and 0x1200 both give 0x12.
        EXPECT_EQ(kept.red >> 8, colors[static_cast<std::size_t>(i)].red >> 8) << i;
        EXPECT_EQ(kept.blue >> 8, colors[static_cast<std::size_t>(i)].blue >> 8) << i;
    }
}

// The record starts as decimal places, precision 0 and automatic. Clicking significant figures has
// to replace the entry 0 by 1 in the list and in the selection, and OK then stores precision 1
// with the automatic flag off.
TEST_F(FFTHistColumnOptions, AChosenPrecisionIsNeverAutomaticAndSignificantFiguresStartAtOne)
{
    SColumnDisplayOptions record;
    record.decimalPlacesModeSet = true;
    record.decimalPlacesMode = true;
    record.precisionSet = true;
    record.precision = 0;
    record.automaticPrecisionSet = true;
    record.automaticPrecision = true;
    std::wstring first;
    std::wstring afterKind;
    WhenModalShows(
        [&](QWidget* dialog)
        {
            QComboBox* precision = Combo(dialog, Dlg::kPrecisionComboID);
            EXPECT_EQ(precision->currentText(), QStringLiteral("0"));
            Button(dialog, Dlg::kSignificantFiguresID)->click();
            EXPECT_FALSE(Button(dialog, Dlg::kDecimalPlacesID)->isChecked());
            // The texts are read after the click on significant figures, since that click changes
            // the list, and before button 1 closes the dialog.
            first = precision->itemText(0).toStdWString();
            afterKind = precision->currentText().toStdWString();
            Button(dialog, 1)->click();
        });
    EXPECT_TRUE(GDialogs::DoFFTHistColumnOptsDlg(&record));
    EXPECT_EQ(first, GTextUtils::GetStringByKey(L"ZUZI_1"));
    EXPECT_EQ(afterKind, L"1");
    EXPECT_TRUE(record.decimalPlacesModeSet);
    EXPECT_FALSE(record.decimalPlacesMode);
    EXPECT_EQ(record.precision, 1);
    // The Set flag stays true while the value turns false: automatic precision is known to be off,
    // which differs from being unknown.
    EXPECT_TRUE(record.automaticPrecisionSet);
    EXPECT_FALSE(record.automaticPrecision);
}

// A value counts only when its Set flag is true. Precision 4 and the decimal places mode are
// filled in here without their flags, so the dialog must show them as undecided and OK must leave
// both flags off and the 4 untouched.
TEST_F(FFTHistColumnOptions, UnknownSettingsStayUnknown)
{
    SColumnDisplayOptions record;
    record.precision = 4;
    record.decimalPlacesMode = true;
    WhenModalShows(
        [&](QWidget* dialog)
        {
            EXPECT_EQ(Combo(dialog, Dlg::kPrecisionComboID)->currentIndex(), -1);
            EXPECT_FALSE(Button(dialog, Dlg::kDecimalPlacesID)->isChecked());
            EXPECT_FALSE(Button(dialog, Dlg::kSignificantFiguresID)->isChecked());
            // The check box uses its third state for unknown, since plain unchecked would mean a
            // known no.
            EXPECT_EQ(qobject_cast<QCheckBox*>(Button(dialog, Dlg::kScientificID))->checkState(),
                      Qt::PartiallyChecked);
            Button(dialog, 1)->click();
        });
    EXPECT_TRUE(GDialogs::DoFFTHistColumnOptsDlg(&record));
    EXPECT_FALSE(record.colorSet);
    EXPECT_FALSE(record.decimalPlacesModeSet);
    EXPECT_FALSE(record.precisionSet);
    EXPECT_FALSE(record.scientificSet);
    EXPECT_EQ(record.precision, 4);
}
} // namespace
