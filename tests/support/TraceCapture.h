// Gathers the traces written while it lives.
#pragma once

#include "GUtils.h"

#include <sstream>
#include <string>

class TraceCapture
{
public:
    TraceCapture() { GUtils::SetDebugDumpStream(&mText); }
    ~TraceCapture() { GUtils::SetDebugDumpStream(nullptr); }
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;
    std::wstring Text() const { return mText.str(); }

private:
    std::wostringstream mText;
};
