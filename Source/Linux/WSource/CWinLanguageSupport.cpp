/*
 * Stores the request unchanged; the chosen code does not depend on it.
 */
#include "CWinLanguageSupport.h"

void CWinLanguageSupport::LoadBestLanguage(const std::wstring& requested)
{
    mRequested = requested;
    mISOCode = L"en-US";
}
