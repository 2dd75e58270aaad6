// GXColor: the colours the screen can show.
#include "GXColor.h"

#include <QGuiApplication>
#include <QScreen>

// A true-colour screen shows every 8-bit colour; a 16-bit one keeps five
// bits of red and blue and six of green, each widened again by repeating its
// high bits, as such displays do.
PlatformRGB GXColor::OSNearestDisplayColor(const PlatformRGB& rgb)
{
    int depth = 24;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            depth = screen->depth();
    if (depth >= 24)
        return rgb;
    auto keep = [](std::uint8_t value, int bits)
    {
        const int kept = value >> (8 - bits);
        return static_cast<std::uint8_t>((kept << (8 - bits)) | (kept >> (2 * bits - 8)));
    };
    return PlatformRGB{keep(rgb.red, 5), keep(rgb.green, 6), keep(rgb.blue, 5)};
}
