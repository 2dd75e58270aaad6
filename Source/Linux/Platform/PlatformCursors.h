// The program's cursor resources. Where a resource is one of the usual
// pointers (arrow, resize arrows, hands, cross-hair, I-beam, prohibition
// sign, wait) the desktop's own cursor stands for it; the others (wavy and
// bracketed arrows, column glyphs, window frames, pencil) are drawn here as
// 32 x 32 images, black with a white rim on a clear ground, resource 1687 in
// colour, each with its hot spot.
#pragma once

#include <QCursor>

class PlatformCursors
{
public:
    // The resource numbers the program uses.
    static bool IsResource(int resource);
    // The cursor of the resource, made on first use and kept for the life
    // of the process (main thread only); null for an unknown number.
    static const QCursor* Load(int resource);
};
