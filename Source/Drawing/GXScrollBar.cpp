/*
 * Steps a scroll bar's position, clamped to the unsigned range.
 */
#include "GXScrollBar.h"

std::uint32_t GXScrollBar::ScrollBy(std::int32_t delta)
{
    // In 64 bits, 5 - 8 gives -3 and clamps to 0.
    const std::int64_t moved = static_cast<std::int64_t>(GetPosition()) + delta;
    const std::int64_t limit = static_cast<std::int64_t>(UINT32_MAX);
    const auto position = static_cast<std::uint32_t>(moved < 0 ? 0 : (moved > limit ? limit : moved));
    SetPosition(position);
    return position;
}
