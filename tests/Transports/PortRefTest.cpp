// The port reference: which fields make two references the same port, the
// deep copy of its byte block, and its element text.
#include "GPortRef.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <vector>

namespace
{
// Port references are compared, copied and written out as text here, with no device involved. The
// tests depend on one another's rule: the copy test uses the equality that the first one pins down
// field by field, and the element test shows that the text carries fewer fields than equality
// compares.
TEST(PortRef, EqualityComparesTheNamesTheIdsAndTheBlock)
{
    const unsigned char block[] = {1, 2, 3};
    const unsigned char other[] = {1, 2, 4};
    const GPortRef usb(GPortRef::kUSB, L"3 USB", L"3 USB", 0x08F7, 3, block, 3);
    // The copy differs from its source only in the three values set next, so the case using it
    // fails if equality looks at any of them.
    GPortRef carried = usb;
    carried.SetExtra(9);
    carried.SetLinkKind(2);
    carried.SetDeviceKind(7);
    struct Case
    {
        const char* name;
        GPortRef a;
        GPortRef b;
        bool equal;
    };
    // The vendor, product and block cases each change one thing against usb. In the block size
    // case the two bytes present are the same, so only the length tells the blocks apart. A
    // pointer given with size 0 counts as no block.
    const Case cases[] = {
        {"default against serial", GPortRef(), GPortRef(GPortRef::kSerial, L"", L""), false},
        {"extra, link and device kind do not count", usb, carried, true},
        {"OS device name", GPortRef(0, L"a", L"x", L"d", nullptr, 0), GPortRef(0, L"a", L"y", L"d", nullptr, 0),
         false},
        {"vendor", usb, GPortRef(GPortRef::kUSB, L"3 USB", L"3 USB", 0x08F8, 3, block, 3), false},
        {"product", usb, GPortRef(GPortRef::kUSB, L"3 USB", L"3 USB", 0x08F7, 4, block, 3), false},
        {"block bytes", usb, GPortRef(GPortRef::kUSB, L"3 USB", L"3 USB", 0x08F7, 3, other, 3), false},
        {"block size", usb, GPortRef(GPortRef::kUSB, L"3 USB", L"3 USB", 0x08F7, 3, block, 2), false},
        {"no block without a size", GPortRef(0, L"a", L"a", 0, 0, block, 0), GPortRef(0, L"a", L"a"), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.equal, c.a == c.b);
        // Comparing the other way round checks that equality is symmetric.
        EXPECT_EQ(c.equal, c.b == c.a);
    }
}

TEST(PortRef, CopiesOwnTheirBlock)
{
    std::vector<unsigned char> bytes(560);
    // The pattern makes neighbouring bytes differ, so a shifted or shortened copy shows. The last
    // byte is 559 * 7 = 3913, which is 73 modulo 256.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i * 7);
    const GPortRef fresh(GPortRef::kStackAddress, L"0011aabbccdd", L"Sensor", L"", bytes.data(), 560);
    GPortRef assigned;
    {
        auto original = std::make_unique<GPortRef>(fresh);
        GPortRef copied(*original);
        assigned = *original;
        // The source is destroyed while both copies live on. Had they shared its block, the
        // comparisons after this would read freed memory.
        original.reset();
        EXPECT_EQ(fresh, copied);
        EXPECT_NE(fresh.GetBytes(), copied.GetBytes()) << "a block of its own";
    }
    EXPECT_EQ(fresh, assigned);
    ASSERT_EQ(560u, assigned.GetByteCount());
    EXPECT_EQ(static_cast<unsigned char>(559 * 7), assigned.GetBytes()[559]);
    GPortRef& self = assigned;
    // An assignment that released its own block before copying would lose the bytes here.
    assigned = self;
    EXPECT_EQ(fresh, assigned) << "assigning itself changes nothing";
}

TEST(PortRef, TheElementHoldsTypeLocationAndDisplayNameOnly)
{
    std::wstring text;
    GPortRef(GPortRef::kSerial, L"ttyUSB0", L"ttyUSB0").WriteToXDUDStream(text);
    EXPECT_EQ(L"<PortRef PortType=\"0\" Location=\"ttyUSB0\" DisplayName=\"ttyUSB0\" />", text);

    const unsigned char block[] = {9, 9};
    // This write replaces the text of the first, or ProcessTag would meet the serial element
    // before this one.
    GPortRef(GPortRef::kUSB, L"5 USB", L"Wren 5", 0x08F7, 3, block, 2).WriteToXDUDStream(text);
    std::wistringstream stream(text);
    GPortRef read;
    read.ProcessTag(stream);
    EXPECT_EQ(GPortRef::kUSB, read.GetPortType());
    EXPECT_EQ(L"5 USB", read.GetLocation());
    EXPECT_EQ(L"Wren 5", read.GetDisplayName());
    // The ids and the block were set on the reference written but are not in the element, so they
    // keep their defaults, and the reference read back does not equal the one written.
    EXPECT_EQ(0, read.GetVendorID());
    EXPECT_EQ(0, read.GetProductID());
    EXPECT_EQ(L"", read.GetOSDeviceName());
    EXPECT_EQ(nullptr, read.GetBytes());
}
} // namespace
