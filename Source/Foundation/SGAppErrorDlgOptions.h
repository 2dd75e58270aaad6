// What the application-error dialog shows: the headline, the details, and the
// path of the report file that its report button opens.
#pragma once

#include <string>

struct SGAppErrorDlgOptions
{
    std::wstring message;
    std::wstring info;
    std::wstring report;
};
