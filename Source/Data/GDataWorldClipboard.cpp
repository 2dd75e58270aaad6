// GDataWorld: data objects as text markup and through the clipboard.
#include "GDataWorld.h"

// The markup comes with the clipboard: nothing is copied or inserted yet.
int GDataWorld::CopyDataObjects(const std::vector<int>*)
{
    return -1;
}

int GDataWorld::DataObjectsToTextMarkup(const std::vector<int>*, std::wstring& markup)
{
    markup.clear();
    return 0;
}

int GDataWorld::DataObjectsFromTextMarkup(const std::wstring&, const std::wstring&)
{
    return 0;
}
