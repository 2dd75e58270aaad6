// The bytes as a gzip file holds them, for tests that damage a document's
// text and store it compressed.
#pragma once

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

// One gzip member of the bytes, made by zlib at the level.
inline std::string GzipBytes(const std::string& bytes, int level = Z_DEFAULT_COMPRESSION)
{
    z_stream stream{};
    EXPECT_EQ(Z_OK, deflateInit2(&stream, level, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY));
    std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(Z_STREAM_END, deflate(&stream, Z_FINISH));
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}
