// Whole reads and writes on a file descriptor: the system may move fewer
// bytes than asked, and a signal may interrupt a call before it moves any.
#pragma once

#include <cerrno>
#include <cstddef>
#include <sys/types.h>
#include <unistd.h>

namespace PlatformFileIO
{
// Writes every byte at the descriptor's offset; false with errno set when a
// write fails.
inline bool WriteAll(int fd, const void* bytes, std::size_t count)
{
    const auto* next = static_cast<const char*>(bytes);
    while (count > 0)
    {
        const ssize_t written = ::write(fd, next, count);
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        next += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

// Reads count bytes from the offset; false at an error or when the file
// ends first.
inline bool ReadAllAt(int fd, void* bytes, std::size_t count, off_t offset)
{
    auto* next = static_cast<char*>(bytes);
    while (count > 0)
    {
        const ssize_t got = ::pread(fd, next, count, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        next += got;
        offset += got;
        count -= static_cast<std::size_t>(got);
    }
    return true;
}

// Writes every byte at the offset; false with errno set when a write fails.
inline bool WriteAllAt(int fd, const void* bytes, std::size_t count, off_t offset)
{
    const auto* next = static_cast<const char*>(bytes);
    while (count > 0)
    {
        const ssize_t written = ::pwrite(fd, next, count, offset);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        next += written;
        offset += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}
} // namespace PlatformFileIO
