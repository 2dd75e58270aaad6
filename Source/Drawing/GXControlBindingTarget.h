// The owner of control bindings: told of every change the user makes
// through one of a binding's controls.
#pragma once

#include <cstdint>

class GXControlBinding;

class GXControlBindingTarget
{
public:
    // The control that changed.
    enum : std::int32_t
    {
        kFromStepper = 0,
        kFromSlider = 1,
        kFromTextEdit = 2,
        kFromTextEditLeft = 3,
    };

    virtual ~GXControlBindingTarget() = default;
    virtual void BindingValueChanged(GXControlBinding* binding, double value, std::int32_t source) = 0;
};
