// The page's clipboard: copying page objects as plain text, as a picture and
// as page-object text (the objects with the data they show), pasting that
// text back into this or another document, and dropping data objects on the
// page.
#include "GPage.h"

#include "GUIObject.h"

// --- Copying ---

// The page-object clipboard is being built: it takes nothing yet.
bool GPage::PageObjectsToClipboard(const std::list<GUIObject*>&)
{
    return false;
}

void GPage::CopyObjectsAsText(const std::list<GUIObject*>&) {}

void GPage::PageObjectsToText(const std::list<GUIObject*>&, std::wstring& text)
{
    text.clear();
}

void GPage::WriteDataForClipboard(std::wostream&, const std::vector<int>&) {}

// --- Pasting and dropping ---

bool GPage::AcceptsDragKind(int, void*)
{
    return false;
}

bool GPage::AcceptDragData(int, void*, const GRealPoint&)
{
    return false;
}

bool GPage::AcceptClipData(int, void*)
{
    return false;
}
