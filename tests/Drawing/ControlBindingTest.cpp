// Control bindings: one value shown by a text edit, a stepper and a slider
// of a dialog, the value's range and step, the user's changes through each
// control, and the registry of bindings by key.
#include "CWinSmartDialog.h"
#include "PlainDialog.h"
#include "GXControlBinding.h"
#include "GXControlBindingTarget.h"

#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
constexpr int kEditID = 1301;
constexpr int kStepperID = 1302;
constexpr int kSliderID = 1303;
// Further bindings in the tests use keys 78 to 81, so they never displace this one.
constexpr int kKey = 77;

// One call of the target, kept whole so that a test can compare the calls in order. Source is 0
// for the stepper, 1 for the slider, 2 for typing and 3 for leaving the edit.
struct SNotice
{
    double value;
    std::int32_t source;
    friend bool operator==(const SNotice& a, const SNotice& b) { return a.value == b.value && a.source == b.source; }
};

class RecordingTarget : public GXControlBindingTarget
{
public:
    void BindingValueChanged(GXControlBinding*, double value, std::int32_t source) override
    {
        mNotices.push_back({value, source});
    }
    std::vector<SNotice> mNotices;
};

// The dialog is the Qt parent of the three controls and deletes them. Members are destroyed in
// reverse order, so the binding goes before the target and the dialog it was given; keep it
// declared after both.
class ControlBinding : public ::testing::Test
{
protected:
    ControlBinding()
    {
        mEdit = new QLineEdit(&mDialog);
        CWinSmartDialog::SetControlID(mEdit, kEditID);
        mStepper = new QSpinBox(&mDialog);
        CWinSmartDialog::SetControlID(mStepper, kStepperID);
        mSlider = new QSlider(Qt::Horizontal, &mDialog);
        mSlider->setRange(0, 100);
        CWinSmartDialog::SetControlID(mSlider, kSliderID);
        // Program changes must not look like the user's.
        QObject::connect(mStepper, &QSpinBox::valueChanged, [this] { ++mSignals; });
        QObject::connect(mSlider, &QSlider::valueChanged, [this] { ++mSignals; });
        QObject::connect(mEdit, &QLineEdit::textChanged, [this] { ++mSignals; });
        mBinding.SetTarget(&mTarget);
    }

    // Plays the user's typing: setText changes the edit, and the explicit call lets the binding
    // read it. The connections above only count signals.
    void Type(const QString& text)
    {
        mEdit->setText(text);
        mBinding.OnTextEditChanged();
    }

    PlainDialog mDialog{9000, nullptr, true};
    QLineEdit* mEdit = nullptr;
    QSpinBox* mStepper = nullptr;
    QSlider* mSlider = nullptr;
    RecordingTarget mTarget;
    // Built before the constructor body makes the controls, so the dialog has none with these IDs
    // yet. The binding has to find them by ID later on.
    GXControlBinding mBinding{&mDialog, kKey, kEditID, kStepperID, kSliderID};
    int mSignals = 0;
};

TEST_F(ControlBinding, AFreshBindingRunsFrom0To100InSteps1AtValue0)
{
    EXPECT_EQ(0.0, mBinding.GetMinimum());
    EXPECT_EQ(100.0, mBinding.GetMaximum());
    EXPECT_EQ(1.0, mBinding.GetStep());
    EXPECT_EQ(0.0, mBinding.GetValue());
    EXPECT_EQ(&mBinding, GXControlBinding::FindBinding(kKey));
}

TEST_F(ControlBinding, TheRangeAndTheValueSetTheControls)
{
    // A width of 90 in steps of 5 makes 18 steps: the stepper counts steps from 0 to 18, not
    // values.
    mBinding.SetRange(30, 120, 5);
    EXPECT_EQ(0, mStepper->minimum());
    EXPECT_EQ(18, mStepper->maximum());
    EXPECT_EQ(30.0, mBinding.GetValue()); // raised into the range

    // Value 35 is one step above 30; on the slider it is 5 of 90, or 5.56 percent.
    mBinding.SetValue(35);
    EXPECT_EQ(35.0, mBinding.GetValue());
    EXPECT_EQ(1, mStepper->value());
    EXPECT_EQ(6, mSlider->value()); // 5.56 rounded
    EXPECT_EQ(QString("35"), mEdit->text());

    mBinding.SetValue(121); // outside: ignored
    mBinding.SetValue(std::nan(""));
    EXPECT_EQ(35.0, mBinding.GetValue());

    mBinding.SetNumberFormat(1, 2);
    EXPECT_EQ(QString("35.00"), mEdit->text());
    // The controls did change above, yet none emitted a signal; otherwise a program change would
    // come back as the user's.
    EXPECT_EQ(0, mSignals);
    EXPECT_TRUE(mTarget.mNotices.empty());
}

TEST_F(ControlBinding, ANewRangeBringsTheValueIntoIt)
{
    mBinding.SetValue(5);
    mBinding.SetRange(10, 20, 1);
    EXPECT_EQ(10.0, mBinding.GetValue());
    // The value stands at 10 here and is lowered to the new maximum 8: eight steps of 1, and 100
    // percent on the slider.
    mBinding.SetRange(0, 8, 1);
    EXPECT_EQ(8.0, mBinding.GetValue());
    EXPECT_EQ(8, mStepper->value());
    EXPECT_EQ(100, mSlider->value());
}

TEST_F(ControlBinding, TypingANumberInTheRangeMovesTheOtherControls)
{
    mBinding.SetValue(20);
    Type("150");
    Type("abc");
    EXPECT_EQ(20.0, mBinding.GetValue());
    EXPECT_EQ(20, mStepper->value());
    EXPECT_TRUE(mTarget.mNotices.empty());

    Type("50.0");
    EXPECT_EQ(50.0, mBinding.GetValue());
    EXPECT_EQ(50, mStepper->value());
    EXPECT_EQ(50, mSlider->value());
    EXPECT_EQ(QString("50.0"), mEdit->text()); // not rewritten while the user types
    EXPECT_EQ((std::vector<SNotice>{SNotice{50.0, 2}}), mTarget.mNotices);
}

TEST_F(ControlBinding, LeavingTheEditShowsTheLastAcceptedValueAgain)
{
    Type("42");
    Type("420");
    // Typing 42 was already reported with source 2; clearing the list leaves only the report of
    // the lost focus.
    mTarget.mNotices.clear();
    mBinding.OnTextEditKillFocus();
    EXPECT_EQ(QString("42"), mEdit->text());
    EXPECT_EQ(42, mStepper->value());
    EXPECT_EQ((std::vector<SNotice>{SNotice{42.0, 3}}), mTarget.mNotices);
}

TEST_F(ControlBinding, TheStepperAndTheSliderSetTheValueAndTellTheirSource)
{
    mBinding.SetRange(30, 120, 5);
    // Three steps of 5 above 30 make 45, which is 15 of 90 or 16.67 percent, shown as 17.
    mStepper->setValue(3);
    mBinding.OnStepperChanged();
    EXPECT_EQ(45.0, mBinding.GetValue());
    EXPECT_EQ(QString("45"), mEdit->text());
    EXPECT_EQ(17, mSlider->value());

    // Half of 90 above 30 is 75, which is step 9.
    mSlider->setValue(50);
    mBinding.OnSliderChanged();
    EXPECT_EQ(75.0, mBinding.GetValue());
    EXPECT_EQ(9, mStepper->value());

    // A stepper position past the range leaves the value; the target still hears.
    mStepper->setMaximum(40);
    // Position 40 would mean 30 + 40 * 5 = 230, above 120. The maximum is raised first because a
    // QSpinBox clamps setValue to its range.
    mStepper->setValue(40);
    mBinding.OnStepperChanged();
    EXPECT_EQ(75.0, mBinding.GetValue());
    EXPECT_EQ((std::vector<SNotice>{SNotice{45.0, 0}, SNotice{75.0, 1}, SNotice{75.0, 0}}), mTarget.mNotices);
}

TEST_F(ControlBinding, AVerticalSliderHasItsMaximumAtTheTop)
{
    // Positions count from the other end: value 30 stands at 100 - 30 = 70, and position 10 reads
    // back as 90.
    mSlider->setOrientation(Qt::Vertical);
    mBinding.SetValue(30);
    EXPECT_EQ(70, mSlider->value());
    mSlider->setValue(10);
    mBinding.OnSliderChanged();
    EXPECT_EQ(90.0, mBinding.GetValue());
}

// A range without whole steps has no stepper or slider position to give:
// both stand at 0 rather than at a conversion of an infinite number.
TEST_F(ControlBinding, ARangeWithoutStepsLeavesTheStepperAndSliderAt0)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        const char* what;
        double minimum, maximum, step;
    } cases[] = {
        {"step 0", 0, 100, 0},
        {"step not a number", 0, 100, nan},
        {"negative step", 0, 100, -1},
        {"maximum below minimum", 50, 10, 1},
        {"no width", 50, 50, 1},
        {"more steps than a control counts", 0, 1e300, 1e-300},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case starts from a working range with the slider at 50, so a 0 afterwards comes
        // from the new range and is no leftover.
        mBinding.SetRange(0, 100, 1);
        mBinding.SetValue(50);
        ASSERT_EQ(50, mSlider->value());
        mBinding.SetRange(c.minimum, c.maximum, c.step);
        EXPECT_EQ(0, mStepper->maximum());
        EXPECT_EQ(0, mStepper->value());
        EXPECT_EQ(0, mSlider->value());
    }
}

TEST_F(ControlBinding, MissingControlsAreHarmless)
{
    GXControlBinding loose(nullptr, 78, kEditID, kStepperID, kSliderID);
    loose.SetRange(0, 10, 1);
    loose.SetValue(4);
    loose.EnableControls(false);
    loose.OnStepperChanged(); // reads position 0
    EXPECT_EQ(0.0, loose.GetValue());

    // The dialog has no control 1399, and the other two IDs are 0. With no edit to read, the text
    // handler leaves the value at 7, and the fixture's own edit stays empty.
    GXControlBinding partial(&mDialog, 79, 0, 0, 1399);
    partial.SetValue(7);
    partial.OnTextEditChanged();
    EXPECT_EQ(7.0, partial.GetValue());
    EXPECT_EQ(QString(), mEdit->text());
}

TEST_F(ControlBinding, EnablingReachesEveryControl)
{
    mBinding.EnableControls(false);
    EXPECT_FALSE(mEdit->isEnabled());
    EXPECT_FALSE(mStepper->isEnabled());
    EXPECT_FALSE(mSlider->isEnabled());
    mBinding.EnableControls(true);
    EXPECT_TRUE(mEdit->isEnabled() && mStepper->isEnabled() && mSlider->isEnabled());
}

TEST_F(ControlBinding, ADeletedBindingIsNoLongerFound)
{
    EXPECT_EQ(nullptr, GXControlBinding::FindBinding(-5));
    {
        GXControlBinding gone(&mDialog, 80, 0, 0, 0);
        EXPECT_EQ(&gone, GXControlBinding::FindBinding(80));
    }
    EXPECT_EQ(nullptr, GXControlBinding::FindBinding(80));

    // A binding that took over the key keeps it when the first goes.
    auto* first = new GXControlBinding(&mDialog, 81, 0, 0, 0);
    // The newer binding replaces the older one under key 81. The first is on the heap so that it
    // can go while the second lives; its destruction must not remove an entry that is no longer
    // its own.
    GXControlBinding second(&mDialog, 81, 0, 0, 0);
    delete first;
    EXPECT_EQ(&second, GXControlBinding::FindBinding(81));
}
} // namespace
