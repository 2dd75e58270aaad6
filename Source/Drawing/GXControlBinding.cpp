/*
 * Holds one number and mirrors it in a text edit, a stepper and a slider. Values set from code go
 * through SetValue, which writes the controls without telling the target; changes by the user
 * enter through the On... handlers, which update the value and the controls and end in Notify.
 * While a control is being written, mUpdating is set, so a handler called by that write returns at
 * once instead of looping. The map that finds bindings by key holds plain pointers and owns none
 * of them.
 */
#include "GXControlBinding.h"

#include "GDialogs.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "GXControlBindingTarget.h"

#include <cmath>
#include <limits>
#include <map>
#include <string>

namespace
{
// Every binding of the process by key; a deleted binding leaves its key
// with null.
std::map<std::int32_t, GXControlBinding*>& BindingMap()
{
    static std::map<std::int32_t, GXControlBinding*> map;
    return map;
}

// A number a control can hold; 0 for one that is none.
int ControlInt(double value)
{
    // NaN and the infinities end here, and the limits below clamp the rest, because casting a
    // double outside the range of int is undefined: 3e9 becomes 2147483647.
    if (!std::isfinite(value))
        return 0;
    if (value >= std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (value <= std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// A control position: rounded half up.
int Position(double value)
{
    // Halves go up below zero too: 2.5 gives 3, -2.5 gives -2.
    return ControlInt(std::floor(value + 0.5));
}

// Sets the flag for the length of one control write.
class SUpdating
{
public:
    explicit SUpdating(bool& flag) : mFlag(flag) { mFlag = true; }
    // Clears the flag rather than restoring its former value, so these objects must not nest; the
    // setters assert that first.
    ~SUpdating() { mFlag = false; }
    SUpdating(const SUpdating&) = delete;
    SUpdating& operator=(const SUpdating&) = delete;

private:
    bool& mFlag;
};
} // namespace

GXControlBinding::GXControlBinding(GXPlatformWindow* dialog, std::int32_t bindingKey, std::int32_t textEditID,
                                   std::int32_t stepperID, std::int32_t sliderID)
    : mTextEditID(textEditID), mStepperID(stepperID), mSliderID(sliderID), mBindingKey(bindingKey), mDialog(dialog)
{
    // A second binding under the same key takes over the entry, and FindBinding then returns the
    // newer one.
    BindingMap()[bindingKey] = this;
}

GXControlBinding::~GXControlBinding()
{
    // A later binding under the same key keeps its entry.
    auto it = BindingMap().find(mBindingKey);
    if (it != BindingMap().end() && it->second == this)
        it->second = nullptr;
}

GXControlBinding* GXControlBinding::FindBinding(std::int32_t bindingKey)
{
    auto it = BindingMap().find(bindingKey);
    return it == BindingMap().end() ? nullptr : it->second;
}

bool GXControlBinding::HasSteps() const
{
    // Two finite ends can still lie too far apart: -1e308 to 1e308 overflows to infinity. NaN
    // fails the comparisons.
    return mStep > 0.0 && std::isfinite(mStep) && mMaximum > mMinimum && std::isfinite(mMaximum - mMinimum);
}

void GXControlBinding::SetRange(double minimum, double maximum, double step)
{
    mMinimum = minimum;
    mMaximum = maximum;
    mStep = step;
    // The span counts whole steps and drops the rest: 0 to 1 in steps of 0.3 gives 3.
    if (mStepperID != 0)
        GDialogs::OSSetSpinRange(mDialog, mStepperID, 0,
                                    HasSteps() ? ControlInt((maximum - minimum) / step) : 0);
    double value = mValue;
    if (value < minimum)
        value = minimum;
    if (value > maximum)
        value = maximum;
    // Runs even when the value is unchanged, since its positions depend on the range: 50 moves the
    // slider from 50 to 25 when 0 to 100 becomes 0 to 200.
    SetValue(value);
    // A maximum below the minimum takes no value; the positions still go to 0.
    if (!HasSteps())
    {
        SetStepper();
        SetSlider();
    }
}

void GXControlBinding::SetValue(double value)
{
    // Written as a negation so that NaN, which fails both comparisons, is refused as well.
    if (!(mMinimum <= value && value <= mMaximum))
        return;
    mValue = value;
    SetTextEdit();
    SetStepper();
    SetSlider();
}

void GXControlBinding::SetNumberFormat(std::int32_t format, std::int32_t precision)
{
    mNumberFormat = format;
    mPrecision = precision;
    SetTextEdit();
}

void GXControlBinding::EnableControls(bool enable)
{
    if (mTextEditID != 0)
        GDialogs::OSEnableControl(mDialog, mTextEditID, enable);
    if (mStepperID != 0)
        GDialogs::OSEnableControl(mDialog, mStepperID, enable);
    if (mSliderID != 0)
        GDialogs::OSEnableControl(mDialog, mSliderID, enable);
}

void GXControlBinding::SetTextEdit()
{
    if (!GUtils::Assert(!mUpdating, "GXControlBinding", "GXControlBinding::SetTextEdit", __LINE__))
        return;
    if (mTextEditID == 0)
        return;
    SUpdating updating(mUpdating);
    GDialogs::OSSetControlText(mDialog, mTextEditID,
                               GTextUtils::ConvertNumberToString(mValue, mPrecision, mNumberFormat, false));
}

void GXControlBinding::SetStepper()
{
    if (!GUtils::Assert(!mUpdating, "GXControlBinding", "GXControlBinding::SetStepper", __LINE__))
        return;
    if (mStepperID == 0)
        return;
    SUpdating updating(mUpdating);
    // Rounds only the position, not the value: with minimum 10 and step 2.5, a value of 16 shows
    // position 2 and stays 16.
    GDialogs::OSSetSpinPosition(mDialog, mStepperID, HasSteps() ? Position((mValue - mMinimum) / mStep) : 0);
}

void GXControlBinding::SetSlider()
{
    if (!GUtils::Assert(!mUpdating, "GXControlBinding", "GXControlBinding::SetSlider", __LINE__))
        return;
    if (mSliderID == 0)
        return;
    SUpdating updating(mUpdating);
    GDialogs::OSSetSliderValue(mDialog, mSliderID,
                               HasSteps() ? Position((mValue - mMinimum) * 100.0 / (mMaximum - mMinimum)) : 0);
}

void GXControlBinding::Notify(std::int32_t source)
{
    if (mTarget)
        mTarget->BindingValueChanged(this, mValue, source);
}

void GXControlBinding::OnTextEditChanged()
{
    if (mUpdating)
        return;
    std::wstring text;
    GDialogs::OSGetControlText(mDialog, mTextEditID, &text);
    const double value = GTextUtils::ConvertStringToNumber(text);
    // Refused text leaves the value and the other controls as they were, and the target hears
    // nothing.
    if (!(mMinimum <= value && value <= mMaximum))
        return;
    // The text stays as the user types it.
    mValue = value;
    SetStepper();
    SetSlider();
    Notify(GXControlBindingTarget::kFromTextEdit);
}

// Leaving the edit shows the last accepted value again, whatever was typed
// last.
void GXControlBinding::OnTextEditKillFocus()
{
    if (mUpdating)
        return;
    SetTextEdit();
    SetStepper();
    SetSlider();
    // Sent even when the value has not changed, so the target can tell that editing ended.
    Notify(GXControlBindingTarget::kFromTextEditLeft);
}

void GXControlBinding::OnStepperChanged()
{
    if (mUpdating)
        return;
    int position = 0;
    GDialogs::OSGetSpinPosition(mDialog, mStepperID, &position);
    // Counts from the minimum, so a value between steps lands on one: 16 at position 2, with
    // minimum 10 and step 2.5, becomes 17.5 at position 3.
    SetValue(position * mStep + mMinimum);
    Notify(GXControlBindingTarget::kFromStepper);
}

void GXControlBinding::OnSliderChanged()
{
    if (mUpdating)
        return;
    int position = 0;
    GDialogs::OSGetNewSliderValue(mDialog, mSliderID, &position);
    // One position is a hundredth of the range, whatever the step: 37 over 0 to 50 gives 18.5.
    SetValue(mMinimum + position / 100.0 * (mMaximum - mMinimum));
    Notify(GXControlBindingTarget::kFromSlider);
}
