// One toolbar of the menu description: its name as written and its buttons
// in order.
#pragma once

#include "SToolBarItem.h"

#include <memory>
#include <string>
#include <vector>

struct SToolBar
{
    std::wstring name;
    std::vector<std::unique_ptr<SToolBarItem>> items;
};
