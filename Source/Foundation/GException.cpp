/*
 * Fetches an exception's message text and shows it in a message box.
 */
#include "GException.h"

#include "GUtils.h"

void GException::ShowExceptionMessage(const std::exception* exception)
{
    GUtils::MessageBoxW(GUtils::OSGetExceptionMessage(exception));
}
