// One numeric value shown in step by up to three dialog controls: a text
// edit, a stepper and a slider (0 to 100). Whichever the user changes, the
// value follows, the other controls follow it, and the target hears which
// control it was. The value stays within a range, on a step.
//
// Bindings register under a key the panel chooses, so that a dialog's
// handlers, which know only control IDs, find them (FindBinding).
#pragma once

#include "GXPlatformWindow.h"

#include <cstdint>

class GXControlBindingTarget;

class GXControlBinding
{
public:
    // Range 0 to 100, step 1, value 0; a control ID of 0 means none.
    GXControlBinding(GXPlatformWindow* dialog, std::int32_t bindingKey, std::int32_t textEditID,
                     std::int32_t stepperID, std::int32_t sliderID);
    ~GXControlBinding();
    GXControlBinding(const GXControlBinding&) = delete;
    GXControlBinding& operator=(const GXControlBinding&) = delete;

    // The binding registered under the key; null when none is or it is gone.
    static GXControlBinding* FindBinding(std::int32_t bindingKey);

    // Sets the range and the stepper's span, and brings the value into the
    // range. A range without steps (a step that is not positive or not a
    // number, a maximum not above the minimum) leaves the stepper and the
    // slider at 0.
    void SetRange(double minimum, double maximum, double step);
    // Takes a value within the range and shows it; any other is ignored.
    void SetValue(double value);
    // How the text edit writes the value (GTextUtils::ConvertNumberToString).
    void SetNumberFormat(std::int32_t format, std::int32_t precision);
    void EnableControls(bool enable);

    // Writing the value to each control.
    void SetTextEdit();
    void SetStepper();
    void SetSlider();

    // The user changed a control (the dialog's handlers call these).
    void OnTextEditChanged();
    void OnTextEditKillFocus();
    void OnStepperChanged();
    void OnSliderChanged();

    void SetTarget(GXControlBindingTarget* target) { mTarget = target; }
    GXControlBindingTarget* GetTarget() const { return mTarget; }
    double GetMinimum() const { return mMinimum; }
    double GetMaximum() const { return mMaximum; }
    double GetStep() const { return mStep; }
    double GetValue() const { return mValue; }
    std::int32_t GetBindingKey() const { return mBindingKey; }

private:
    // The range has whole steps from its minimum to its maximum.
    bool HasSteps() const;
    void Notify(std::int32_t source);

    double mMinimum = 0.0;
    double mMaximum = 100.0;
    double mStep = 1.0;
    double mValue = 0.0;
    std::int32_t mTextEditID;
    std::int32_t mStepperID;
    std::int32_t mSliderID;
    std::int32_t mBindingKey;
    GXPlatformWindow* mDialog;
    GXControlBindingTarget* mTarget = nullptr;
    std::int32_t mNumberFormat = 0;
    std::int32_t mPrecision = 0;
    bool mUpdating = false;
};
