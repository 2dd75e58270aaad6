// The memory the decoded pictures and movies of the document may take
// together: one budget for every movie and picture object, counted once per
// decoded file however many objects show it. A decode asks for its bytes
// before it allocates them and is refused past the budget; the bytes come
// back when the last object showing the decode lets it go. Any thread.
#pragma once

#include <cstdint>

class GMediaBudget
{
public:
    // 1 GiB: a document of pictures and movies stays well inside the memory
    // of a small laptop beside its data and the program.
    static constexpr std::uint64_t kBudgetBytes = std::uint64_t{1} << 30;
    // What a movie's decoding is counted at, per pixel of its picture: the
    // decoder's own pictures (the one shown, those it refers to, the one it
    // hands out, at up to 1.5 bytes a pixel) and the converted rows.
    static constexpr std::uint64_t kMovieBytesPerPixel = 9;
    // A decoded picture: 4 bytes a pixel.
    static constexpr std::uint64_t kPictureBytesPerPixel = 4;

    // Bytes held for one decode, given back when it goes. Movable only.
    class Reservation
    {
    public:
        Reservation() = default;
        ~Reservation() { Release(); }
        Reservation(Reservation&& other) noexcept : mBytes(other.mBytes) { other.mBytes = 0; }
        Reservation& operator=(Reservation&& other) noexcept;
        Reservation(const Reservation&) = delete;
        Reservation& operator=(const Reservation&) = delete;

        // Whether the bytes were granted (a reservation of 0 bytes always is).
        bool IsGranted() const { return mGranted; }
        std::uint64_t GetBytes() const { return mBytes; }
        void Release();

    private:
        friend class GMediaBudget;
        std::uint64_t mBytes = 0;
        bool mGranted = true;
    };

    // The bytes, when they fit beside what is held; otherwise a reservation
    // that is not granted (and holds nothing).
    static Reservation Reserve(std::uint64_t bytes);
    // What all decodes hold now.
    static std::uint64_t GetHeldBytes();
    // The budget in force: kBudgetBytes, or what a test set.
    static std::uint64_t GetBudgetBytes();
    // A budget of the bytes given (0: back to kBudgetBytes). For tests and
    // benchmarks.
    static void SetBudgetBytesForTesting(std::uint64_t bytes);
};
