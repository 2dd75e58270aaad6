// The bridge for scroll bars, sliders and up-down controls of the portable
// dialogs.
#include "GDialogs.h"

#include "GUtils.h"
#include "WUtils.h"

#include <QAbstractSlider>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVariant>

#include <algorithm>

namespace
{
// The range and page as the logic set them; the bar itself ends where the
// last page starts.
constexpr const char* kScrollMaximumProperty = "dunmarScrollMaximum";
// Dynamic properties on the bar itself, so each bar carries its own values and they go away with
// it.
constexpr const char* kScrollPageProperty = "dunmarScrollPage";

// Null when the control is missing or is not a scroll bar; the callers test only for that.
QScrollBar* ScrollBarOf(GXPlatformWindow* window, int controlID)
{
    return qobject_cast<QScrollBar*>(WUtils::GetDlgItem(window, controlID));
}

// A vertical slider shows larger values higher: the value is mirrored in
// the slider's range, so that it survives a set and a read on any range.
int Mirrored(const QAbstractSlider* slider, int value)
{
    // On a vertical slider with range 0 to 10 a value of 3 is stored as 7, and reading 7 gives 3
    // again. The range has to be in place before the value is set: if it grew to 0 to 20 in
    // between, the stored 7 would read back as 13.
    return slider->orientation() == Qt::Vertical ? slider->maximum() + slider->minimum() - value : value;
}

QSpinBox* SpinOf(GXPlatformWindow* window, int controlID)
{
    // A null window counts as a missing control, so the callers have a single test to make.
    return window ? qobject_cast<QSpinBox*>(WUtils::GetDlgItem(window, controlID)) : nullptr;
}
} // namespace

// --- Scroll bars ---

bool GDialogs::OSSetScrollRange(GXPlatformWindow* window, int controlID, int minimum, int maximum, int page)
{
    QScrollBar* bar = ScrollBarOf(window, controlID);
    if (!bar)
        return false;
    // The last position still fills the page: a list shorter than the page
    // does not scroll at all.
    const QSignalBlocker quiet(bar);
    // A page of 0 or less still moves the bar by one, and makes the last position equal to the
    // maximum.
    const int step = std::max(page, 1);
    // With 0 to 9 and a page of 4 the last start is 6, which shows 6 to 9. With 0 to 2 and a page
    // of 5 it would be -2, so the next line raises it to 0 and the bar cannot move. The sum is
    // done in 64 bits because a maximum near the lower int limit would overflow.
    const long long last = static_cast<long long>(maximum) - step + 1;
    bar->setRange(minimum, static_cast<int>(std::max<long long>(minimum, last)));
    bar->setPageStep(step);
    bar->setSingleStep(1);
    // The values are kept as given, since the bar can no longer tell them: in the example above it
    // holds 6, not 9, and a page of 0 became a step of 1.
    bar->setProperty(kScrollMaximumProperty, maximum);
    bar->setProperty(kScrollPageProperty, page);
    return true;
}

bool GDialogs::OSGetScrollRange(GXPlatformWindow* window, int controlID, int* minimum, int* maximum,
                                int* page)
{
    if (!GUtils::Assert(minimum != nullptr && maximum != nullptr, __FILE__, "GDialogs::OSGetScrollRange",
                        __LINE__))
        return false;
    const QScrollBar* bar = ScrollBarOf(window, controlID);
    if (!bar)
        return false;
    // A bar whose range was never set through OSSetScrollRange has neither property; its own
    // maximum and a page of 0 are reported then.
    const QVariant setMaximum = bar->property(kScrollMaximumProperty);
    const QVariant setPage = bar->property(kScrollPageProperty);
    *minimum = bar->minimum();
    *maximum = setMaximum.isValid() ? setMaximum.toInt() : bar->maximum();
    // The page is optional, unlike the two limits asserted above.
    if (page)
        *page = setPage.isValid() ? setPage.toInt() : 0;
    return true;
}

bool GDialogs::OSSetScrollPosition(GXPlatformWindow* window, int controlID, int position)
{
    QScrollBar* bar = ScrollBarOf(window, controlID);
    if (!bar)
        return false;
    // Blocked so that a position set by the program does not come back as a scroll by the user. Qt
    // clamps the position to the range, so the range goes first.
    const QSignalBlocker quiet(bar);
    bar->setValue(position);
    bar->update();
    return true;
}

void GDialogs::OSGetScrollPosition(GXPlatformWindow* window, int controlID, int* position)
{
    if (!GUtils::Assert(position != nullptr, __FILE__, "GDialogs::OSGetScrollPosition", __LINE__))
        return;
    // Without a bar the caller's variable keeps its old value, so it should hold a usable one
    // beforehand.
    if (const QScrollBar* bar = ScrollBarOf(window, controlID))
        *position = bar->value();
}

bool GDialogs::OSSetScrollBarValue(GXPlatformWindow* window, int controlID, int position)
{
    return OSSetScrollPosition(window, controlID, position);
}

void GDialogs::OSGetScrollBarValue(GXPlatformWindow* window, int controlID, int* position)
{
    OSGetScrollPosition(window, controlID, position);
}

// --- Sliders ---

bool GDialogs::OSSetSliderValue(GXPlatformWindow* window, int controlID, int value)
{
    auto* slider = qobject_cast<QAbstractSlider*>(WUtils::GetDlgItem(window, controlID));
    if (!slider)
        return false;
    const QSignalBlocker quiet(slider);
    // The mirrored value is clamped by Qt: 12 on a vertical 0 to 10 becomes -2, is held at 0 and
    // reads back as 10.
    slider->setValue(Mirrored(slider, value));
    slider->update();
    return true;
}

void GDialogs::OSGetNewSliderValue(GXPlatformWindow* window, int controlID, int* value)
{
    if (!GUtils::Assert(window != nullptr, __FILE__, "GDialogs::OSGetNewSliderValue", __LINE__))
        return;
    const auto* slider = qobject_cast<QAbstractSlider*>(WUtils::GetDlgItem(window, controlID));
    if (slider && value)
        *value = Mirrored(slider, slider->value());
}

// --- Up-down controls ---

void GDialogs::OSSetSpinRange(GXPlatformWindow* window, int controlID, int lower, int upper)
{
    if (QSpinBox* spin = SpinOf(window, controlID))
    {
        // A narrower range can change the current value, which would otherwise be signalled as an
        // edit.
        const QSignalBlocker quiet(spin);
        spin->setRange(lower, upper);
    }
}

void GDialogs::OSSetSpinPosition(GXPlatformWindow* window, int controlID, int position)
{
    if (QSpinBox* spin = SpinOf(window, controlID))
    {
        const QSignalBlocker quiet(spin);
        // Qt holds the value within the current range, so OSSetSpinRange has to come before this
        // call.
        spin->setValue(position);
    }
}

void GDialogs::OSGetSpinPosition(GXPlatformWindow* window, int controlID, int* position)
{
    QSpinBox* spin = SpinOf(window, controlID);
    if (spin && position)
        *position = spin->value();
}
