// Numbers go into a document's text with a period whatever the user's
// decimal mark: the preferences' number locale is the classic one for the
// scope, and the user's comes back on every way out, exceptions included.
// Saves and undo snapshots both write under it.
#pragma once

#include "GDocument.h"
#include "GPreferences.h"

#include <locale>

class StFileNumberLocale
{
public:
    StFileNumberLocale(GPreferences* prefs, GDocument& document) : mPrefs(prefs), mDocument(document)
    {
        if (!mPrefs)
            return;
        mSaved = mPrefs->mNumberLocale;
        if (mPrefs->GetDecimalSeparator() != L'.')
            mDocument.SetDecimalMarkChanged(true);
        mPrefs->mNumberLocale = std::locale::classic();
        mPrefs->UpdateDecimalPoint();
    }
    ~StFileNumberLocale()
    {
        if (mPrefs)
        {
            mPrefs->mNumberLocale = mSaved;
            mPrefs->UpdateDecimalPoint();
        }
        mDocument.SetDecimalMarkChanged(false);
    }
    StFileNumberLocale(const StFileNumberLocale&) = delete;
    StFileNumberLocale& operator=(const StFileNumberLocale&) = delete;

private:
    GPreferences* mPrefs;
    GDocument& mDocument;
    std::locale mSaved;
};
