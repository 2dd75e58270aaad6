// A PNG of any size that takes little room on disk: 8 bits a channel in RGB,
// every pixel black, written row by row through zlib (8192 x 4096 pixels in
// about 100 KB, 4 bytes a pixel decoded). For tests and benchmarks of large
// pictures.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

inline std::string BlackRgbPng(std::uint32_t width, std::uint32_t height)
{
    std::string png("\x89PNG\r\n\x1a\n", 8);
    auto be32 = [](std::uint32_t value)
    {
        return std::string{static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                           static_cast<char>(value >> 8), static_cast<char>(value)};
    };
    auto chunk = [&](const char* type, const std::string& data)
    {
        const std::string body = std::string(type, 4) + data;
        png += be32(static_cast<std::uint32_t>(data.size())) + body +
               be32(static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                                     static_cast<uInt>(body.size()))));
    };
    chunk("IHDR", be32(width) + be32(height) + std::string("\x08\x02\x00\x00\x00", 5));
    z_stream z{};
    if (deflateInit(&z, 9) != Z_OK)
        return std::string();
    const std::string row(1 + std::size_t{width} * 3, '\0');
    std::string packed;
    std::vector<unsigned char> out(1 << 16);
    for (std::uint32_t y = 0; y <= height; ++y)
    {
        const bool last = y == height;
        z.next_in = last ? nullptr : reinterpret_cast<Bytef*>(const_cast<char*>(row.data()));
        z.avail_in = last ? 0 : static_cast<uInt>(row.size());
        do
        {
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            packed.append(reinterpret_cast<const char*>(out.data()), out.size() - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    chunk("IDAT", packed);
    chunk("IEND", "");
    return png;
}
