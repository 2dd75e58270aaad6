// A rectangle of whole numbers (screen pixels), stored top, left, bottom, right.
#pragma once

class GIntRect
{
public:
    GIntRect() = default;
    GIntRect(int t, int l, int b, int r) : top(t), left(l), bottom(b), right(r) {}

    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
};
