// The open document: pages, math constants, open, save, import and print.
#pragma once

class GDocument
{
public:
    // The program-wide angle unit: radians (the default) or degrees.
    static bool UseRadians();
    static void SetUseRadians(bool useRadians);

private:
    static bool sUseRadians;
};
