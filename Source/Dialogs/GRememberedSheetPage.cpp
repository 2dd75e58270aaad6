/*
 * Keeps one page index per kind of sheet in a static array, in memory only. Reading, storing and
 * resetting all reach it through Pages, and IsKind checks a kind before it becomes an array index.
 */
#include "GRememberedSheetPage.h"

#include "GDialogs.h"
#include "GUtils.h"

#include <array>

namespace
{
std::array<int, static_cast<std::size_t>(GRememberedSheetPage::Kind::Count)>& Pages()
{
    static std::array<int, static_cast<std::size_t>(GRememberedSheetPage::Kind::Count)> pages{};
    return pages;
}

// Count is refused too: it is the array's size, one past the last valid index.
bool IsKind(GRememberedSheetPage::Kind kind)
{
    return GUtils::Assert(kind >= GRememberedSheetPage::Kind::ManualColumn && kind < GRememberedSheetPage::Kind::Count,
                          __FILE__, "GRememberedSheetPage", __LINE__);
}
} // namespace

int GRememberedSheetPage::Get(Kind kind)
{
    return IsKind(kind) ? Pages()[static_cast<std::size_t>(kind)] : 0;
}

void GRememberedSheetPage::StoreActivePage(Kind kind, GXPlatformWindow* sheet)
{
    if (!IsKind(kind))
        return;
    const int index = GDialogs::OSGetActivePageIndex(sheet);
    // A negative index means no active page was found, and the remembered one stays.
    if (index >= 0)
        Pages()[static_cast<std::size_t>(kind)] = index;
}

void GRememberedSheetPage::Reset()
{
    Pages().fill(0);
}
