// The device picture and the picture file dialog: the palette is the
// bitmap's colour table by the colour-count rule, a missing picture leaves
// the bitmap empty, and the dialog stays open on a file it cannot read.
#include "BrainFixture.h"
#include "TestFolder.h"

#include "CWinBitmap.h"
#include "CWinImageFileDlg.h"
#include "GUtils.h"

#include <QDir>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Builds small bitmap files in memory, byte by byte, stores them as numbered files in the support
// folder and loads them back by number through CWinBitmap. MakeDIB lays out headers, colour table
// and zero pixels with Put16 and Put32, and Ramp supplies tables whose entries can be told apart,
// so a loaded palette can be compared entry by entry with the one written. The picture file dialog
// has a fixture of its own on a temporary folder, where the path check and the dialog must agree
// about the same files.
void Put32(std::string& bytes, std::uint32_t value)
{
    // Low byte first, as the file format wants, whatever the byte order of the host: 40 is written
    // as 28 00 00 00 in hexadecimal.
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void Put16(std::string& bytes, std::uint16_t value)
{
    bytes.push_back(static_cast<char>(value & 0xFF));
    bytes.push_back(static_cast<char>(value >> 8));
}

// A device-independent bitmap file with the table's colours (table size
// entries, biClrUsed as given) and all pixels 0.
std::string MakeDIB(int width, int height, int bitCount, std::uint32_t clrUsed,
                    const std::vector<QRgb>& table)
{
    // Rows are padded to whole groups of four bytes. A row of 5 pixels at 4 bits has 20 bits, (20
    // + 31) / 32 = 1 group, so 4 bytes; 6 pixels at 24 bits have 144 bits, 5 groups, so 20 bytes.
    const std::uint32_t stride = ((static_cast<std::uint32_t>(width) * bitCount + 31) / 32) * 4;
    const std::uint32_t pixels = stride * static_cast<std::uint32_t>(height);
    // The pixels start after the 14-byte file header, the 40-byte info header and four bytes for
    // each table entry: 1078 for 256 colours, 54 for none.
    const std::uint32_t offset = 14 + 40 + 4 * static_cast<std::uint32_t>(table.size());
    // The order of the writes from here on is the layout of the file, so a field that is moved,
    // dropped or written in another width shifts all that follow it.
    std::string bytes = "BM";
    Put32(bytes, offset + pixels);
    Put32(bytes, 0);
    Put32(bytes, offset);
    Put32(bytes, 40);
    Put32(bytes, static_cast<std::uint32_t>(width));
    // A positive height means rows stored bottom up; with all pixels 0 the row order makes no
    // difference here.
    Put32(bytes, static_cast<std::uint32_t>(height));
    Put16(bytes, 1);
    Put16(bytes, static_cast<std::uint16_t>(bitCount));
    Put32(bytes, 0);
    Put32(bytes, pixels);
    Put32(bytes, 2835);
    Put32(bytes, 2835);
    // Written as given and not taken from the table's size, so a test can leave it 0 and have the
    // reader work out the count from the bit depth.
    Put32(bytes, clrUsed);
    Put32(bytes, 0);
    for (const QRgb colour : table)
    {
        // The file keeps a colour as blue, green, red and a spare byte, while qRgb carries an
        // opaque alpha. The palettes therefore compare equal only if the loader turns the order
        // round and sets full alpha.
        bytes.push_back(static_cast<char>(qBlue(colour)));
        bytes.push_back(static_cast<char>(qGreen(colour)));
        bytes.push_back(static_cast<char>(qRed(colour)));
        bytes.push_back('\0');
    }
    bytes.append(pixels, '\0');
    return bytes;
}

// Red is the index itself, so up to 256 entries all differ, and green runs the other way, so
// swapped channels or a shifted table show up. Entry 37 is (37, 218, 3), as 37 * 7 = 259 wraps to
// 3.
std::vector<QRgb> Ramp(int count)
{
    std::vector<QRgb> table;
    for (int i = 0; i < count; ++i)
        table.push_back(qRgb(i, 255 - i, (i * 7) & 0xFF));
    return table;
}
} // namespace

class DeviceBitmap : public BrainFixture
{
protected:
    // The number becomes the file name, 91001 giving Bitmaps/91001.bmp, which is how
    // LoadDIBResource is expected to find it.
    void Write(int id, const std::string& bytes)
    {
        TestFolder::WriteBytes(
            std::filesystem::path(SupportFolder()) / "Bitmaps" / (std::to_string(id) + ".bmp"), bytes);
    }
};

TEST_F(DeviceBitmap, ThePaletteFollowsTheColourCountRule)
{
    const std::vector<QRgb> full = Ramp(256);
    Write(91001, MakeDIB(12, 7, 8, 0, full));
    const std::vector<QRgb> sixteen = Ramp(16);
    Write(91002, MakeDIB(5, 3, 4, 0, sixteen));
    Write(91003, MakeDIB(6, 4, 24, 0, {}));
    // biClrUsed names a shorter table of an 8-bit picture.
    const std::vector<QRgb> few = Ramp(20);
    // With 20 entries the pixels begin at 54 + 80 = 134; a reader that assumed 256 colours for 8
    // bits would take pixel bytes for colours.
    Write(91004, MakeDIB(3, 3, 8, 20, few));

    CWinBitmap eight;
    ASSERT_TRUE(eight.LoadDIBResource(91001, 0));
    EXPECT_EQ(12, eight.GetWidth());
    EXPECT_EQ(7, eight.GetHeight());
    EXPECT_EQ(full, eight.GetPalette());
    EXPECT_FALSE(eight.GetImage().isNull());

    CWinBitmap four;
    ASSERT_TRUE(four.LoadDIBResource(91002, 0));
    EXPECT_EQ(sixteen, four.GetPalette());

    CWinBitmap trueColour;
    ASSERT_TRUE(trueColour.LoadDIBResource(91003, 0));
    EXPECT_TRUE(trueColour.GetPalette().empty());
    EXPECT_EQ(6, trueColour.GetWidth());

    CWinBitmap used;
    ASSERT_TRUE(used.LoadDIBResource(91004, 0));
    EXPECT_EQ(few, used.GetPalette());

    // The rule without a file: a count of 0 falls back to the bit depth, 256 for 8 bits, 2 for 1
    // bit and none for 32, while a count that is given wins even at 24 bits.
    EXPECT_EQ(256u, CWinBitmap::ColourCount(0, 8));
    EXPECT_EQ(2u, CWinBitmap::ColourCount(0, 1));
    EXPECT_EQ(0u, CWinBitmap::ColourCount(0, 32));
    EXPECT_EQ(7u, CWinBitmap::ColourCount(7, 24));
}

TEST_F(DeviceBitmap, AMissingOrTruncatedPictureLeavesTheBitmapEmpty)
{
    CWinBitmap missing;
    EXPECT_FALSE(missing.LoadDIBResource(91999, 0));
    EXPECT_EQ(0, missing.GetWidth());
    EXPECT_EQ(0, missing.GetHeight());
    EXPECT_TRUE(missing.GetPalette().empty());
    EXPECT_TRUE(missing.IsEmpty());

    // A table that claims more colours than the file holds.
    std::string cut = MakeDIB(4, 4, 8, 0, Ramp(256));
    // 154 bytes are left: both headers whole, but 25 of the 256 table entries. The failure
    // therefore has to come from the table's length and not from a bad header.
    cut.resize(14 + 40 + 100);
    Write(91005, cut);
    CWinBitmap truncated;
    EXPECT_FALSE(truncated.LoadDIBResource(91005, 0));
    EXPECT_EQ(0, truncated.GetWidth());
    EXPECT_TRUE(truncated.GetPalette().empty());
}

TEST_F(DeviceBitmap, TheDevicePicturesOfTheInterfacesAreThere)
{
    // These numbers are not written by the test, so the pictures must already be where the loader
    // looks; the number is printed with a failure because the loop shares one check.
    for (const int id : {1080, 1083, 6130})
    {
        CWinBitmap picture;
        EXPECT_TRUE(picture.LoadDIBResource(id, 0)) << id;
        EXPECT_GT(picture.GetWidth(), 0) << id;
    }
}

class PictureFileDialog : public ::testing::Test
{
protected:
    TestFolder mFolder;
};

TEST_F(PictureFileDialog, AMissingOrUnreadableFileKeepsItOpenAndAReadableOneCloses)
{
    const std::filesystem::path readable = mFolder.Path() / "leaf.png";
    // The content is no image at all, yet the file is expected to be accepted: the check is about
    // being able to read the file, not about decoding it.
    TestFolder::WriteBytes(readable, "picture");
    const std::filesystem::path locked = mFolder.Path() / "locked.png";
    TestFolder::WriteBytes(locked, "picture");
    ::chmod(locked.c_str(), 0);

    struct Case
    {
        std::filesystem::path path;
        bool refused;
        // Root can read a file whatever its permission bits say, so the locked case proves nothing
        // there and is passed over.
        bool skipAsRoot;
    } cases[] = {
        {mFolder.Path() / "gone.png", true, false},
        {locked, true, true},
        {readable, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path.string());
        if (c.skipAsRoot && ::geteuid() == 0)
            continue;
        EXPECT_EQ(c.refused, CWinImageFileDlg::RefusesPath(c.path.wstring()));
        CWinImageFileDlg dialog(true, L"png", L"Pictures (*.png)|*.png|All Files (*.*)|*.*||", 0);
        dialog.setDirectory(QString::fromStdString(mFolder.Path().string()));
        dialog.selectFile(QString::fromStdString(c.path.string()));
        // Shown first, so that being visible after accept can tell a dialog that stayed open from
        // one that closed.
        dialog.show();
        dialog.accept();
        EXPECT_EQ(c.refused, dialog.isVisible());
        // A refused accept must not finish the dialog, which leaves the result at Rejected, its
        // value from the start.
        EXPECT_EQ(c.refused ? QDialog::Rejected : QDialog::Accepted, dialog.result());
        dialog.hide();
    }
    ::chmod(locked.c_str(), 0600);
    // An empty path counts as refused too, so accepting with nothing chosen cannot pass as a
    // readable file.
    EXPECT_TRUE(CWinImageFileDlg::RefusesPath(L""));
}
