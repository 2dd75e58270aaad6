// The message box for an exception caught where objects are created or
// files are accessed (out of memory, file errors).
#pragma once

#include <exception>

class GException
{
public:
    // Shows the exception's error message; the exception may be null. It
    // belongs to the catch clause that caught it, so it is not deleted here.
    static void ShowExceptionMessage(const std::exception* exception);
};
