// What a page object that prints itself as a series of pages answers to the
// print command: how many pages, each page drawn on request, and the footer
// of each page.
#pragma once

#include "GRealRect.h"

#include <cstdint>
#include <string>

class GXDrawingContext;

class GXPrintClient
{
public:
    virtual ~GXPrintClient() = default;
    // The page rectangle is in the context's logical units.
    virtual std::uint32_t XPrGetNumberOfPages(GXDrawingContext* context, const GRealRect& page) = 0;
    // Pages count from 1.
    virtual void XPrDrawPage(std::uint32_t pageNumber, GXDrawingContext* context, const GRealRect& page) = 0;
    virtual std::wstring XPrGetFooterText(std::uint32_t) { return std::wstring(); }
};
