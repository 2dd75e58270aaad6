// A smart sensor's 128-byte memory: its checksum, host and device forms and
// lot code; reading, applying and writing it through the sensor's source;
// the questions asked before it is overwritten; and the information texts
// built from it.
#include "ControllerDouble.h"
#include "FakeTransport.h"
#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GProgressMonitor.h"
#include "GTextUtils.h"
#include "ModalDialogs.h"
#include "ScopedFakeClock.h"
#include "ScopedTimeZone.h"
#include "TestBrains.h"
#include "TestDeviceSource.h"
#include "TestFolder.h"
#include "TraceCapture.h"
#include "ZIVASensor.h"
#include "ZIVASensorMap.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Image = std::array<unsigned char, 128>;

// Stores the float's bit pattern least significant byte first, whatever the byte order of the
// machine running the test: 0.5f is 0x3F000000 and becomes 00 00 00 3F. The caller keeps at + 3
// inside the image, since the index is not checked.
void PutFloat(Image& image, int at, float value)
{
    // The cast needs both types to be four bytes wide and keeps the exact bits, so values such as
    // -10.0f reach the image unrounded.
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        image[at + i] = static_cast<unsigned char>(bits >> (8 * i));
}

// Copies the characters without a terminator. The text ends in the image because the bytes behind
// it are still zero, so writing a shorter text over a longer one would leave the old tail in
// place.
void PutText(Image& image, int at, const char* text)
{
    std::memcpy(image.data() + at, text, std::strlen(text));
}

// A calibration page is 19 bytes: three floats of four bytes and a units field of seven. Page 2
// starts at 70 + 38 = 108 and ends at byte 126, right before the checksum, so 2 is the highest
// page that fits.
void PutPage(Image& image, int page, float k0, float k1, float k2, const char* units)
{
    const int at = 70 + 19 * page;
    PutFloat(image, at, k0);
    PutFloat(image, at + 4, k1);
    PutFloat(image, at + 8, k2);
    // Seven bytes are copied whatever the text's length, so the callers pad their literals with
    // \0. A units text of seven characters fills the field and leaves no room for a terminator.
    std::memcpy(image.data() + at + 12, units, 7);
}

// Has to follow the last change to the other bytes, or byte 127 holds the sum of an older image. A
// test that alters a known image calls it again unless it wants a stale sum.
void Seal(Image& image)
{
    image[127] = ZIVASensor::CalculateDDSDataChecksum(image.data());
}

// Sensor number 60, two pages: (m/s) and V.
Image KnownImage()
{
    // The braces zero the array. Bytes that are not set below, such as the ends of the two names
    // and the high byte of the 180 at 52, rely on that.
    Image image{};
    image[0] = 1;
    image[1] = 60;
    image[2] = 0x45; // serial number 0x012345 = 74565
    image[3] = 0x23;
    image[4] = 0x01;
    image[5] = 0x21; // year 21
    image[6] = 0x07; // week 07
    // The manufacturer number, shown as 2 in both the information text and the listing.
    image[7] = 2;
    PutText(image, 8, "Smart Probe");
    PutText(image, 28, "SP");
    image[40] = 3;
    // Two values share this byte: the listing shows the high digit 4 as the significant figures
    // and the low digit 2 as the precision.
    image[41] = 0x42;
    image[42] = 15;
    image[43] = 4;
    // Byte 44 holds the shortest sample period and byte 48 the typical one; a record filled from
    // the image gets them as maxDelta and delta.
    PutFloat(image, 44, 0.02f);
    PutFloat(image, 48, 0.5f);
    image[52] = 180; // 16-bit values, least significant byte first
    image[54] = 0x2C;
    image[55] = 0x01; // 300
    image[56] = 1;
    // With the byte before it this gives 0x012C = 300, the warm-up time.
    image[57] = 5;
    // Bytes 56 to 58 are the experiment type, the interface operation and the equation type. The
    // last is signed, as the listing test shows with 0xFE.
    image[58] = 1;
    PutFloat(image, 59, -10.0f);
    PutFloat(image, 63, 110.0f);
    image[67] = 10;
    // The index of the last page, not the number of pages: 1 stands for two pages, 0 and 1. Tests
    // raise it to 4 or 5 to claim more pages than fit.
    image[68] = 1;
    // The page that is active, counted from 0.
    image[69] = 0;
    PutPage(image, 0, 1.5f, 2.0f, 0.0f, "(m/s)\0\0");
    PutPage(image, 1, -3.0f, 0.25f, 0.0f, "V\0\0\0\0\0\0");
    // Last, because the sum depends on the bytes set above.
    Seal(image);
    return image;
}

// A device family holding one memory per channel: it answers the auto-ID,
// can fail a read or a write and records what was written.
class MemorySource : public TestDeviceSource
{
public:
    // What one write call received, copied during the call. The progress value and text are taken
    // at that moment, because the monitor moves on or is gone by the time the test looks.
    struct Write
    {
        int channel;
        Image image;
        bool progress;
        std::uint32_t progressValue;
        std::wstring progressDetail;
    };

    // The device is held by reference, so it has to be declared before the source and outlive it.
    MemorySource(int type, FakeDevice& device) : TestDeviceSource(type, nullptr), mDevice(device) {}

    // Puts a transport over the fake device in place of a real connection, so that opening the
    // source succeeds without hardware.
    int InitDevice(const GPortRef* portRef) override
    {
        mDeviceIO = new FakeTransport(this, portRef, mDevice);
        return 0;
    }
    // The port is set before the device is opened, and the device number after. A test that wants
    // a closed device leaves this call out.
    void Open()
    {
        const GPortRef port(2, L"1-1", L"Device");
        SetPortRef(port);
        OpenDevice(&port);
        SetDeviceNumber(1);
    }
    // A forced error comes before the lookup, so it wins even when the channel has a memory. A
    // channel without one gives -7. The buffer is left untouched on both paths and otherwise
    // receives 128 bytes, whatever length was passed.
    int DUDReadSensorDDSMemoryBlock(int channel, unsigned char* buffer, int) override
    {
        if (mReadError != 0)
            return mReadError;
        const auto found = mMemories.find(channel);
        if (found == mMemories.end())
            return -7;
        std::memcpy(buffer, found->second.data(), 128);
        return 0;
    }
    // The attempt is recorded before the forced error is looked at, so failed writes count in
    // mWrites too. The stored memory changes on success alone, as on a device that refused the
    // data.
    int DUDWriteSensorDDSMemoryBlock(int channel, const unsigned char* image, GProgressMonitor* progress,
                                     int) override
    {
        // Without a monitor the entry gets a zero value and an empty text; the flag tells that
        // apart from a monitor standing at 0.
        Write write{channel, {}, progress != nullptr, progress ? progress->GetValue() : 0,
                    progress ? progress->mDetail : std::wstring()};
        std::memcpy(write.image.data(), image, 128);
        mWrites.push_back(write);
        if (mWriteError != 0)
            return mWriteError;
        mMemories[channel] = write.image;
        return 0;
    }
    // A channel without an entry answers false and leaves the output alone. An entry of 0 is still
    // an answer, which the case of a zero auto-ID uses.
    bool QueryChannelForID(int channel, int* autoID) override
    {
        const auto found = mIDs.find(channel);
        if (found == mIDs.end())
            return false;
        *autoID = found->second;
        return true;
    }

    // The memories by channel. A test replaces an entry to change what the next read returns.
    std::map<int, Image> mMemories;
    // Kept apart from the sensor number in byte 1 of the image, so that the ID a channel answers
    // and the image can disagree.
    std::map<int, int> mIDs;
    // Zero lets the call succeed; another value is returned as it is until the test resets it.
    int mReadError = 0;
    int mWriteError = 0;
    std::vector<Write> mWrites;

private:
    FakeDevice& mDevice;
};

// Makes a calibration with two coefficients, 0 and 1. A page from the memory gives three, so the
// tests can tell a calibration built from the image from one made here. The kind is 1 for smart
// memory, 2 for the catalogue and 3 for the document.
SCalibrationRecord Calibration(const std::wstring& idName, const std::wstring& units, int idValue, int kind)
{
    SCalibrationRecord record;
    record.idName = idName;
    record.units = units;
    record.prettyUnits = units;
    record.idValue = idValue;
    record.storageKind = kind;
    record.equationType = 1;
    record.coefficients = {0.0, 1.0};
    return record;
}

// A smart sensor type of two auto-IDs (60, 61) with a catalogue calibration
// for m/s, an old smart-memory calibration and a document calibration.
SSensorRecord SmartRecord()
{
    SSensorRecord record;
    record.idName = L"SMART";
    record.longName = L"Smart Probe Type";
    record.dds = true;
    record.baseAutoID = 60;
    record.numAutoIDs = 2;
    record.switchLabels = {L"Low", L"High"};
    // This calibration shares its units with page 0 of the known image, so its texts and display
    // range are what page 0 should take over. They differ from each other so that a mix-up shows.
    SCalibrationRecord speed = Calibration(L"speed", L"m/s", 60, 2);
    speed.prettyUnits = L"metres/s";
    speed.userName = L"Speed";
    speed.rangeDesc = L"0 to 5 m/s";
    speed.columnName = L"Velocity";
    speed.shortColumnName = L"v";
    speed.yMin = -1;
    speed.yMax = 6;
    speed.numPlaces = 3;
    speed.experimentType = 4;
    // The smart-memory calibration stands between the two others on purpose: after applying, the
    // others have to keep their order with the pages behind them.
    record.calibrations = {speed, Calibration(L"_unique_calb_id_0", L"m", 60, 1),
                           Calibration(L"kept", L"V", 60, 3)};
    return record;
}

// The catalogue the confirmations and the catalogue lists read.
std::string CatalogueXML()
{
    // Calibration b alone carries the ID value 61, so a query for 61 can be told from one for the
    // whole list. PLAIN has no DDS attribute and stands for a known sensor without smart memory;
    // the number 99 belongs to no entry.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SensorMap Version=\"1.0\">\n"
           "<Sensor ID_Name=\"SMART\" Type=\"Analog5V\" CHType=\"analog-in\" DDS=\"1\" BaseID=\"60\" "
           "NumAutoIDs=\"2\"><LocalName>Smart Probe Type</LocalName>"
           "<SwitchLabel60>Low</SwitchLabel60><SwitchLabel61>High</SwitchLabel61>"
           "<CalibrationList DefaultIndex=\"0\" DefaultCalIDName=\"\">"
           "<Calibration IDName=\"a\" Units=\"m/s\" UserName=\"Speed\" RangeDesc=\"fast\"/>"
           "<Calibration IDName=\"b\" Units=\"m\" IDValue=\"61\"/>"
           "<Calibration IDName=\"c\" Units=\"cm\" DDSIndex=\"0\"/>"
           "</CalibrationList></Sensor>\n"
           "<Sensor ID_Name=\"OTHER\" Type=\"Analog5V\" CHType=\"analog-in\" DDS=\"1\" BaseID=\"70\" "
           "NumAutoIDs=\"1\"><LocalName>Other Probe</LocalName></Sensor>\n"
           "<Sensor ID_Name=\"PLAIN\" Type=\"Analog5V\" CHType=\"analog-in\" BaseID=\"80\" "
           "NumAutoIDs=\"1\"><LocalName>Plain Probe</LocalName></Sensor>\n"
           "</SensorMap>\n";
}

// Expected texts are looked up like this so that the tests follow the string table and not one
// wording of it.
std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// Joins name and kind, as in "speed:2", so that one comparison checks the order, the names and the
// kinds of a list.
std::vector<std::wstring> IDNames(const std::vector<SCalibrationRecord>& list)
{
    std::vector<std::wstring> names;
    for (const SCalibrationRecord& record : list)
        names.push_back(record.idName + L":" + std::to_wstring(record.storageKind));
    return names;
}
} // namespace

// --- The image on its own ---

TEST(SmartMemoryImage, ChecksumAndItsStrictAndLenientCheck)
{
    Image zeros{};
    // Zero bytes add up to 0, which is also their byte 127. The sum therefore matches on an erased
    // memory, and the check has to refuse such an image by other means, as the first uniform case
    // below expects.
    EXPECT_EQ(0, ZIVASensor::CalculateDDSDataChecksum(zeros.data()));
    Image known = KnownImage();
    const unsigned char sum = ZIVASensor::CalculateDDSDataChecksum(known.data());

    // Changing the lot code moves an XOR sum by the same bits, so byte 127 is moved along and
    // keeps its distance from the right sum. For year 0x10 and week 0x53 the shift is 0x31 ^ 0x54
    // = 0x65. With the default lot code the shift is 0 and the value is stored as passed.
    auto withByte127 = [&](unsigned char value, unsigned char year = 0x21, unsigned char week = 0x07)
    {
        Image image = known;
        image[5] = year;
        image[6] = week;
        image[127] = static_cast<unsigned char>(value ^ (year ^ 0x21) ^ (week ^ 0x07));
        return image;
    };
    // Mirrors the eight bits: bit 0 goes to bit 7, so 0x01 becomes 0x80.
    unsigned char reversed = 0;
    for (int bit = 0; bit < 8; ++bit)
        if (sum & (1 << bit))
            reversed |= static_cast<unsigned char>(1 << (7 - bit));
    // A sum that reads the same both ways would make the reversed case a right sum, and the strict
    // check would then accept it.
    ASSERT_NE(sum, reversed) << "the image must tell the reversed sum from the sum";
    // A byte 127 that is none of the sum, its complement or its reversal.
    unsigned char wrong = static_cast<unsigned char>(sum ^ 0x5A);
    // If the wrong byte equalled an accepted variant, the lenient check would pass for that reason
    // and the lot code cases would prove nothing.
    ASSERT_NE(wrong, static_cast<unsigned char>(~sum));
    ASSERT_NE(wrong, reversed);

    // 0x11 is a valid year and week in BCD, so this image would pass on its lot code alone. It has
    // to be refused because its bytes are all equal.
    Image uniform11;
    uniform11.fill(0x11);
    Image uniformFF;
    uniformFF.fill(0xFF);
    // The strict check wants the exact sum. The lenient one also takes the complement, the
    // reversal, or a wrong sum beside a plausible BCD lot code: week 0x53 passes, week 0x60 is too
    // high and the A in year 0x9A is no decimal digit.
    const struct
    {
        const char* what;
        Image image;
        bool strict;
        bool lenient;
    } cases[] = {
        {"the right sum", known, true, true},
        {"an erased memory of zero bytes", Image{}, false, false},
        {"a uniform image with a BCD lot code", uniform11, false, false},
        {"128 bytes of 0xFF", uniformFF, false, false},
        {"the complemented sum", withByte127(static_cast<unsigned char>(~sum)), false, true},
        {"the bit-reversed sum", withByte127(reversed), false, true},
        {"a wrong sum, lot 0x10 week 0x53", withByte127(wrong, 0x10, 0x53), false, true},
        {"a wrong sum, week 0x60", withByte127(wrong, 0x10, 0x60), false, false},
        {"a wrong sum, year 0x9A", withByte127(wrong, 0x9A, 0x07), false, false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.strict, ZIVASensor::VerifyDDSChecksum(c.image.data(), true)) << c.what;
        EXPECT_EQ(c.lenient, ZIVASensor::VerifyDDSChecksum(c.image.data(), false)) << c.what;
    }

    TraceCapture traces;
    Image bad = known;
    // One digit, so that the trace shows it as 0xa without a leading zero.
    bad[127] = 0x0A;
    // Byte 126 belongs to the third page, which this image does not use. XORing it with sum ^ 0xB0
    // turns the total into sum ^ sum ^ 0xB0 = 0xB0, a known value to look for in the trace.
    bad[126] ^= static_cast<unsigned char>(sum ^ 0xB0); // the sum becomes 0xb0
    EXPECT_FALSE(ZIVASensor::VerifyDDSChecksum(bad.data(), true));
    EXPECT_NE(std::wstring::npos,
              traces.Text().find(L"DDS CHECKSUM FAILED\nmy checksum value : 0xb0\nSensors's checksum value : 0xa\n"))
        << GTextUtils::ConvertWideToNarrow(traces.Text());
}

// Both directions are checked on one image: the host form cuts the page index and leaves the rest,
// and the device form computes byte 127 afresh.
TEST(SmartMemoryImage, HostAndDeviceFormsLimitThePagesAndSetTheChecksum)
{
    Image device = KnownImage();
    // Claims six pages where three fit; the host form must bring the index down to 2.
    device[68] = 5;
    device[127] = 0; // stale
    Image host;
    ZIVASensor::ConvertDDSToHost(host.data(), device.data());
    EXPECT_EQ(2, host[68]);
    // The stale byte 127 is part of this comparison: going to the host form neither checks nor
    // repairs the sum.
    for (int i = 0; i < 128; ++i)
    {
        if (i != 68)
        {
            EXPECT_EQ(device[i], host[i]) << i;
        }
    }

    Image back;
    // With false the lot code stays as it is. The returned sum, the stored byte and a fresh
    // calculation over the result must agree, which needs a sum that leaves byte 127 out.
    const unsigned char sum = ZIVASensor::ConvertDDSToDevice(back.data(), host.data(), false);
    EXPECT_EQ(ZIVASensor::CalculateDDSDataChecksum(back.data()), sum);
    EXPECT_EQ(sum, back[127]);
    EXPECT_TRUE(ZIVASensor::VerifyDDSChecksum(back.data(), true));
    // Stops before byte 127, the one byte that may differ here.
    for (int i = 0; i < 127; ++i)
        EXPECT_EQ(host[i], back[i]) << i;

    // Stamped with today's lot code.
    ScopedFakeClock clock;
    ScopedTimeZone zone("UTC");
    ZIVASensor::ConvertDDSToDevice(back.data(), host.data(), true);
    // The image already had the year 0x21, so it is the week that shows the stamp: 0x07 before,
    // 0x24 after.
    EXPECT_EQ(0x21, back[5]);
    // Counted from 0, day 165 gives 165 / 7 + 1 = 24, written in BCD as 0x24.
    EXPECT_EQ(0x24, back[6]) << "15 June 2021 is day 165";
    EXPECT_TRUE(ZIVASensor::VerifyDDSChecksum(back.data(), true));
}

// The local date decides, in every zone.
TEST(SmartMemoryImage, LotCodeOfTheLocalDateInBCD)
{
    for (const std::string& name : ScopedTimeZone::CalendarZones())
    {
        ScopedTimeZone zone(name.c_str());
        ScopedFakeClock clock;
        // The week is the day of the year, counted from 0, divided by 7, plus 1. 7 January is day
        // 6 and still week 1; 8 January is day 7 and week 2. 31 December is day 364, or 365 in a
        // leap year, and both give 53. The year keeps its last two digits, so 2000 becomes 0x00.
        const struct
        {
            int year, month, day;
            unsigned char week, yearByte;
        } cases[] = {
            {2021, 1, 1, 0x01, 0x21},  {2021, 1, 7, 0x01, 0x21},   {2021, 1, 8, 0x02, 0x21},
            {2024, 12, 31, 0x53, 0x24}, {2023, 12, 31, 0x53, 0x23}, {2000, 6, 15, 0x24, 0x00},
            {2099, 10, 10, 0x41, 0x99},
        };
        for (const auto& c : cases)
        {
            // Noon in the zone set above. In a zone far from UTC the two dates can differ, so a
            // stamp taken from the UTC date would fail for some of these days.
            clock.SetSeconds(ScopedTimeZone::Local(c.year, c.month, c.day, 12));
            // 0xEE is no BCD value, so a byte the call leaves unwritten cannot pass for a result.
            unsigned char week = 0xEE;
            unsigned char year = 0xEE;
            ZIVASensor::StampDDSLotCode(&week, &year);
            EXPECT_EQ(c.week, week) << name << " " << c.year << "-" << c.month << "-" << c.day;
            EXPECT_EQ(c.yearByte, year) << name << " " << c.year;
        }
    }
}

TEST(SmartMemoryImage, UnitsFieldsReadBackAsWritten)
{
    // An opening parenthesis is dropped and a closing one ends the text, so "(C)xyz!" gives C,
    // while "(mm" needs no closing one. Spaces around the text go as well. A field of seven
    // characters without a terminator is read to its end and no further.
    const struct
    {
        const char* field;
        const wchar_t* units;
    } cases[] = {
        {"(m/s)\0\0", L"m/s"}, {"       ", L""}, {"V\0\0\0\0\0\0", L"V"}, {"(mm\0\0\0\0", L"mm"},
        {"abcdefg", L"abcdefg"}, {" abcdef", L"abcdef"}, {"(C)xyz!", L"C"}, {"\0\0\0\0\0\0\0", L""},
        {"( )\0\0\0\0", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.units, ZIVASensor::CopyUnitsFromDDSField(reinterpret_cast<const unsigned char*>(c.field), 7))
            << c.field;

    // Whatever fits is read back as it was written.
    for (const wchar_t* units : {L"m/s", L"V", L"abcdef", L"abcdefg", L""})
    {
        // Left uninitialised, so writing a short or empty text has to end or pad the field itself.
        // "abcdefg" takes up the seven bytes and leaves no terminator.
        unsigned char field[7];
        ZIVASensor::CopyUnitsToDDSField(units, field, 7);
        EXPECT_EQ(units, ZIVASensor::CopyUnitsFromDDSField(field, 7)) << GTextUtils::ConvertWideToNarrow(units);
    }
}

// --- A sensor on a source ---

namespace
{
// An application brain with a data set, the controller double, and two
// memory sources: one that converts byte order and one of type 34, which
// hands images over as they are.
class SmartSensor : public ::testing::Test
{
protected:
    // The converting source gets a memory and an ID on channel 1. The raw source starts with
    // neither, so a test that uses it supplies what it needs first.
    SmartSensor()
    {
        mWorld = new GDataWorld(&mBrain);
        mBrain.InsertObject(mWorld, 0, false);
        mDataSet = new GDataSet(mWorld);
        mWorld->InsertObject(mDataSet, 0, false);
        mSource.Open();
        mRawSource.Open();
        mSource.mMemories[1] = KnownImage();
        mSource.mIDs[1] = 60;
    }

    // Makes a sensor on channel 1 with ID 60. The fixture owns it, and the reference stays good
    // when the vector grows because the vector holds pointers; it ends when a test clears
    // mSensors. No memory is read here.
    ZIVASensor& Sensor(const SSensorRecord& record = SmartRecord(), MemorySource* source = nullptr)
    {
        auto sensor = std::make_unique<ZIVASensor>();
        sensor->SetSensorMapRecord(record);
        // The sensor gets the source's ID, not a pointer. The source is looked up when it is
        // needed, which is how a test can give a sensor a source that does not exist.
        sensor->SetSourceID((source ? source : &mSource)->GetID());
        sensor->SetChannelIndex(1);
        sensor->SetIDValue(60);
        mSensors.push_back(std::move(sensor));
        return *mSensors.back();
    }
    // Takes a copy, so that an image from before a write can be compared with the sensor's image
    // after it.
    static Image Raw(const ZIVASensor& sensor)
    {
        Image image;
        std::memcpy(image.data(), sensor.GetDDSRawImage(), 128);
        return image;
    }
    static Image Host(const ZIVASensor& sensor)
    {
        Image image;
        std::memcpy(image.data(), sensor.GetDDSHostImage(), 128);
        return image;
    }

    // Members are built in this order and destroyed in reverse. The brain comes first because the
    // world is created with its address.
    GApplicationBrain mBrain{TopLevelObjects(TopLevelObjects::kTemporaryObjects)};
    GDataWorld* mWorld;
    GDataSet* mDataSet;
    TestDUDBrain mController;
    ScopedDUDBrain mControllerScope{&mController};
    // The devices stand before the sources, which keep references to them.
    FakeDevice mDevice;
    FakeDevice mRawDevice;
    MemorySource mSource{40, mDevice};
    MemorySource mRawSource{34, mRawDevice};
    // Last, so the sensors are destroyed before the sources and the brain they work with.
    std::vector<std::unique_ptr<ZIVASensor>> mSensors;
};

// The same with the catalogue of CatalogueXML loaded.
class SmartSensorCatalogue : public SmartSensor
{
protected:
    // The file must exist before the map is loaded. EXPECT is used because the fatal ASSERT form
    // cannot be used in a constructor.
    SmartSensorCatalogue()
    {
        TestFolder::WriteBytes(mFolder.Path() / "sensormap.xml", CatalogueXML());
        EXPECT_TRUE(ZIVASensorMap::LoadMapFromFolder(mFolder.Wide("")));
    }
    // The map is static and outlives the fixture, so it is dropped here; otherwise later tests
    // would find these entries.
    ~SmartSensorCatalogue() override { ZIVASensorMap::DiscardMap(); }

    TestFolder mFolder;
};
} // namespace

TEST_F(SmartSensor, ReadingKeepsTheImagesOnlyWhenTheReadAndTheCheckSucceed)
{
    // Claims six pages with a valid sum. The read succeeds, and the host form shows whether the
    // source's type limits the index.
    Image wide = KnownImage();
    wide[68] = 5;
    Seal(wide);
    Image bad = KnownImage();
    bad[127] ^= 0x5A;
    // A wrong sum alone could still pass the lenient check on its lot code. The year 0x9A is not
    // BCD and closes that way too.
    bad[5] = 0x9A;
    // The raw image is expected unchanged even where the host form is limited. After a failed
    // first read both images are still zero, hence 0 for hostPages.
    const struct
    {
        const char* what;
        MemorySource* source;
        Image memory;
        int readError;
        int result;
        bool valid;
        unsigned char hostPages;
    } cases[] = {
        {"a converting source", &mSource, wide, 0, 0, true, 2},
        {"a source of type 34 keeps the raw image", &mRawSource, wide, 0, 0, true, 5},
        {"a read error is passed on", &mSource, wide, -12, -12, false, 0},
        {"a bad checksum", &mSource, bad, 0, -1, false, 0},
    };
    for (const auto& c : cases)
    {
        c.source->mMemories[1] = c.memory;
        c.source->mReadError = c.readError;
        ZIVASensor& sensor = Sensor(SmartRecord(), c.source);
        // With false the memory is read and kept but not applied to the calibrations.
        EXPECT_EQ(c.result, sensor.ReadDDSMemory(false)) << c.what;
        EXPECT_EQ(c.valid, sensor.IsDDSMemoryValid()) << c.what;
        EXPECT_EQ(c.valid ? c.memory : Image{}, Raw(sensor)) << c.what;
        EXPECT_EQ(c.hostPages, Host(sensor)[68]) << c.what;
        // Both cases on the converting source share this field, so the error has to be taken back.
        c.source->mReadError = 0;

        // A later failure keeps what the sensor has.
        if (c.valid)
        {
            // First a bad checksum, then a read error on top of it. Each returns its own code, and
            // neither may clear the valid image from the first read.
            c.source->mMemories[1] = bad;
            EXPECT_EQ(-1, sensor.ReadDDSMemory(true)) << c.what;
            c.source->mReadError = -3;
            EXPECT_EQ(-3, sensor.ReadDDSMemory(true)) << c.what;
            c.source->mReadError = 0;
            EXPECT_TRUE(sensor.IsDDSMemoryValid()) << c.what;
            EXPECT_EQ(c.memory, Raw(sensor)) << c.what;
        }
    }
    // A strict catalogue entry refuses a lenient sum.
    Image complemented = KnownImage();
    // The complement passes the lenient check and fails the strict one, so the two reads below
    // differ by the record's flag alone.
    complemented[127] = static_cast<unsigned char>(~complemented[127]);
    mSource.mMemories[1] = complemented;
    SSensorRecord strict = SmartRecord();
    strict.strictChecksumRequired = true;
    EXPECT_EQ(-1, Sensor(strict).ReadDDSMemory(false));
    EXPECT_EQ(0, Sensor().ReadDDSMemory(false));
}

TEST_F(SmartSensor, ASensorWithoutItsSourceFailsQuietly)
{
    ZIVASensor& sensor = Sensor();
    // An ID that no source in the test has.
    sensor.SetSourceID(987654);
    TraceCapture traces;
    // A missing source is an expected state, such as an unplugged device, so it is traced and must
    // not raise an assertion. The count is compared after the calls because other tests may have
    // raised it.
    const unsigned failures = GUtils::GetAssertFailureCount();
    Image image = KnownImage();
    EXPECT_EQ(-1, sensor.ReadDDSMemory(true));
    EXPECT_EQ(-1, sensor.WriteDDSMemory(image.data()));
    EXPECT_FALSE(sensor.ReidentifySensor());
    // Even the forced question answers false, because there is nothing to write to.
    EXPECT_FALSE(sensor.ConfirmDDSBurn(image.data(), true));
    EXPECT_EQ(-1, sensor.SendDDSMemory(image.data(), false, true));
    EXPECT_EQ(failures, GUtils::GetAssertFailureCount());
    EXPECT_NE(std::wstring::npos, traces.Text().find(L"No source 987654"));
    EXPECT_FALSE(sensor.IsDDSMemoryValid());
}

// The kind-1 calibrations become one per page: unique ID names, the
// image's equation, op and coefficients, texts from the catalogue's
// calibration of the units or made up from the entry.
TEST_F(SmartSensor, ApplyingReplacesTheSmartCalibrationsByThePages)
{
    ZIVASensor& sensor = Sensor();
    // Starts on the document's calibration in V, so that the later change to page 0 in m/s can be
    // seen.
    sensor.SetCurrentCalibration(SmartRecord().calibrations[2]);
    // This flag and the next are requests for the next application of a memory. Both are cleared
    // once it has been done, so that a later read does not override the user's choice.
    sensor.SetUsePageUnits(true);
    sensor.SetSelectSmartCalibrationWhenRead(true);
    ASSERT_EQ(0, sensor.ReadDDSMemory(true));

    const std::vector<SCalibrationRecord> list = sensor.GetCalibrationList();
    // The other two calibrations stay in front in their old order. The old smart one is gone,
    // although its name returns for page 0.
    EXPECT_EQ((std::vector<std::wstring>{L"speed:2", L"kept:3", L"_unique_calb_id_0:1", L"_unique_calb_id_1:1"}),
              IDNames(list));
    const SCalibrationRecord& speed = list[2];
    EXPECT_EQ(L"m/s", speed.units);
    EXPECT_EQ(0, speed.ddsIndex);
    EXPECT_EQ(1, speed.equationType);
    EXPECT_EQ(60, speed.idValue);
    // From byte 57 of the image; the equation type comes from byte 58.
    EXPECT_EQ(5, speed.interfaceOp);
    // These values are exact in binary, so passing from float to double leaves nothing to round
    // and they can be compared directly.
    EXPECT_EQ((std::vector<double>{1.5, 2.0, 0.0}), speed.coefficients);
    EXPECT_EQ(L"metres/s", speed.prettyUnits);
    EXPECT_EQ(L"Speed", speed.userName);
    EXPECT_EQ(L"0 to 5 m/s", speed.rangeDesc);
    EXPECT_EQ(L"Velocity", speed.columnName);
    EXPECT_EQ(L"v", speed.shortColumnName);
    EXPECT_EQ(-1.0, speed.yMin);
    EXPECT_EQ(6.0, speed.yMax);
    EXPECT_EQ(3, speed.numPlaces);
    EXPECT_EQ(4, speed.experimentType);

    const SCalibrationRecord& volts = list[3];
    EXPECT_EQ(L"V", volts.units);
    EXPECT_EQ(1, volts.ddsIndex);
    EXPECT_EQ((std::vector<double>{-3.0, 0.25, 0.0}), volts.coefficients);
    // Filling a copy of the finished record again must change nothing. The calibration "kept" also
    // has the units V, but it belongs to the document and is not taken as the catalogue's.
    SCalibrationRecord filled = volts;
    ZIVASensor::FillInCalibrationRecord(SmartRecord(), filled, nullptr);
    EXPECT_EQ(filled.columnName, volts.columnName) << "no catalogue calibration of V: made up from the entry";
    EXPECT_EQ(filled.prettyUnits, volts.prettyUnits);

    // The flags asked for the active page (0) and its units.
    EXPECT_EQ(0, sensor.GetCalibrationDDSIndex());
    EXPECT_EQ(L"m/s", sensor.GetCalibrationUnits());
    EXPECT_FALSE(sensor.GetUsePageUnits());
    EXPECT_FALSE(sensor.GetSelectSmartCalibrationWhenRead());

    // Three pages at most, however many the image claims.
    Image wide = KnownImage();
    wide[68] = 5;
    PutPage(wide, 2, 7, 8, 9, "(cm)\0\0\0");
    Seal(wide);
    // Both sources are tried because the raw one leaves the index at 5, so the limit of three
    // pages must also hold when the pages are applied.
    for (MemorySource* source : {&mSource, &mRawSource})
    {
        source->mMemories[1] = wide;
        // The raw source has no ID of its own, and a channel without an answer would leave the
        // calibrations as they were.
        source->mIDs[1] = 60;
        ZIVASensor& other = Sensor(SmartRecord(), source);
        ASSERT_EQ(0, other.ReadDDSMemory(true));
        // Two calibrations that stay plus three pages.
        EXPECT_EQ(5u, other.GetCalibrationList().size()) << source->GetType();
        EXPECT_EQ(L"_unique_calb_id_2", other.GetCalibrationList().back().idName);
    }
}

// An unknown sensor has no catalogue data worth keeping, so its range of IDs shrinks to the one
// that answered and its names, rates and calibrations come from the image.
TEST_F(SmartSensor, AnUnknownSensorTakesItsIdentityFromTheImage)
{
    SSensorRecord unknown = SmartRecord();
    unknown.idName = L"UNKNOWN_ANALOG";
    unknown.dds = false;
    unknown.unknown = true;
    // The range 20 to 219 contains 60, so the sensor can be identified before its entry is
    // narrowed.
    unknown.baseAutoID = 20;
    unknown.numAutoIDs = 200;
    ZIVASensor& sensor = Sensor(unknown);
    mSource.mIDs[1] = 60;
    ASSERT_EQ(0, sensor.ReadDDSMemory(true));
    const SSensorRecord& record = sensor.GetSensorMapRecord();
    EXPECT_EQ(60, record.baseAutoID);
    EXPECT_EQ(1, record.numAutoIDs);
    EXPECT_EQ(L"Smart Probe", record.columnName);
    EXPECT_EQ(L"Smart Probe", record.shortNameBase);
    EXPECT_EQ(L"SP", record.shortColumnName);
    EXPECT_EQ(3.0, record.uncertainty);
    EXPECT_EQ(15.0, record.averageCurrent);
    // Compared as floats because the image holds floats: 0.02f widened to double is not the double
    // 0.02.
    EXPECT_EQ(0.5f, static_cast<float>(record.delta));
    EXPECT_EQ(0.02f, static_cast<float>(record.maxDelta));
    EXPECT_EQ(180, record.numSamples);
    EXPECT_EQ(300.0, record.warmUpTime);
    // A known sensor keeps its catalogue and document calibrations; here the two pages are the
    // whole list.
    EXPECT_EQ((std::vector<std::wstring>{L"_unique_calb_id_0:1", L"_unique_calb_id_1:1"}),
              IDNames(record.calibrations))
        << "the catalogue's calibrations are gone";
}

// Applying needs a sensor the channel still identifies, within its range.
TEST_F(SmartSensor, NothingIsAppliedToASensorThatCannotBeReidentified)
{
    const std::vector<std::wstring> before = IDNames(SmartRecord().calibrations);
    // The entry covers 60 and 61, so 59 and 70 lie just below and above it. Each of the other
    // cases removes one more condition: the answer, the smart flag or the open device.
    const struct
    {
        const char* what;
        int channelID; // -1: the channel answers no ID
        bool dds;
        bool collecting;
        bool closed;
    } cases[] = {
        {"an ID outside the entry's range", 70, true, false, false},
        {"an ID below the range", 59, true, false, false},
        {"no ID", -1, true, false, false},
        {"neither smart nor unknown", 60, false, false, false},
        {"a closed device", 60, true, false, true},
    };
    for (const auto& c : cases)
    {
        // Each case has its own device and source, so that one of them can stay closed.
        FakeDevice device;
        MemorySource source(40, device);
        if (!c.closed)
            source.Open();
        source.mMemories[1] = KnownImage();
        if (c.channelID >= 0)
            source.mIDs[1] = c.channelID;
        SSensorRecord record = SmartRecord();
        record.dds = c.dds;
        ZIVASensor& sensor = Sensor(record, &source);
        sensor.SetSelectSmartCalibrationWhenRead(true);
        // The read itself succeeds and the image is kept, even though applying it fails. The
        // result of applying is seen on the direct call below.
        EXPECT_EQ(0, sensor.ReadDDSMemory(true)) << c.what;
        EXPECT_TRUE(sensor.IsDDSMemoryValid()) << c.what;
        EXPECT_EQ(before, IDNames(sensor.GetCalibrationList())) << c.what;
        EXPECT_EQ(-1, sensor.ApplyDDSMemory(false)) << c.what;
        // The request stays pending until a memory is really applied.
        EXPECT_TRUE(sensor.GetSelectSmartCalibrationWhenRead()) << c.what;
        // Drops the sensor before its source goes out of scope at the end of the turn.
        mSensors.clear();
    }
}

// A page beyond the image's pages falls back to the active page, and an
// active page beyond them to page 0.
TEST_F(SmartSensor, SelectingAPageOfTheMemory)
{
    // Page 7 with active page 1 gives 1. With active page 5 both are beyond the two pages and 0 is
    // left. A page inside the range wins over the active one, and page 2 is refused because this
    // image stops at page 1, although a third would fit.
    const struct
    {
        int page;
        unsigned char active;
        int chosen;
    } cases[] = {{7, 1, 1}, {7, 5, 0}, {-1, 1, 1}, {0, 1, 0}, {1, 0, 1}, {2, 0, 0}};
    for (const auto& c : cases)
    {
        Image image = KnownImage();
        image[69] = c.active;
        // The active page is part of the sum, so the image needs a new one to be read at all.
        Seal(image);
        mSource.mMemories[1] = image;
        ZIVASensor& sensor = Sensor();
        ASSERT_EQ(0, sensor.ReadDDSMemory(true));
        sensor.SelectSmartSensorCalibration(L"", true, c.page, false);
        EXPECT_EQ(c.chosen, sensor.GetCalibrationDDSIndex()) << c.page << " " << int(c.active);
        EXPECT_EQ(c.chosen == 0 ? L"m/s" : L"V", sensor.GetCalibrationUnits());
        mSensors.clear();
    }
    // Nothing without valid memory.
    ZIVASensor& sensor = Sensor();
    // The units m/s are in the catalogue list, yet without a valid memory no page is chosen and
    // the index stays -1.
    sensor.SelectSmartSensorCalibration(L"m/s", false, 0, false);
    EXPECT_EQ(-1, sensor.GetCalibrationDDSIndex());
}

TEST_F(SmartSensor, WritingSetsTheChecksumAndKeepsTheOldImageWhenTheWriteFails)
{
    ZIVASensor& sensor = Sensor();
    ASSERT_EQ(0, sensor.ReadDDSMemory(false));
    const Image before = Raw(sensor);

    // A copied image with a stale checksum.
    Image copy = KnownImage();
    // Changes the serial number, so the new image can be told from the old one in the sensor and
    // on the device.
    copy[2] = 0x99;
    copy[127] = 0x00;
    mSource.mWriteError = -9;
    EXPECT_EQ(-9, sensor.WriteDDSMemory(copy.data()));
    // The sensor's images follow the device, not the attempt. Had they been replaced before the
    // write, they would now describe a memory that does not exist.
    EXPECT_EQ(before, Raw(sensor)) << "the device does not hold the new image";
    EXPECT_EQ(before, Host(sensor));
    EXPECT_EQ(KnownImage(), mSource.mMemories[1]);

    mSource.mWriteError = 0;
    EXPECT_EQ(0, sensor.WriteDDSMemory(copy.data()));
    // The refused attempt counts as well.
    ASSERT_EQ(2u, mSource.mWrites.size());
    EXPECT_EQ(1, mSource.mWrites.back().channel);
    // This way of writing hands no progress monitor to the source; SendDDSMemory can.
    EXPECT_FALSE(mSource.mWrites.back().progress);
    const Image written = mSource.mWrites.back().image;
    EXPECT_TRUE(ZIVASensor::VerifyDDSChecksum(written.data(), true)) << "byte 127 set before the write";
    EXPECT_EQ(0x99, written[2]);
    // The sensor's image comes from a read after the write, so it carries the corrected byte 127
    // and not the 0x00 that was passed in.
    EXPECT_EQ(written, Raw(sensor)) << "read back";
    EXPECT_EQ(0x99, Host(sensor)[2]);
}

TEST_F(SmartSensor, SendingSetsTheChecksumWhateverTheByteOrderAndShowsProgress)
{
    ScopedFakeClock clock;
    ScopedTimeZone zone("UTC");
    // A burn-table image carries no checksum.
    Image image = KnownImage();
    // Five pages claimed, which separates the sources: the converting one sends 2, the one of type
    // 34 sends the byte unchanged.
    image[68] = 4;
    image[127] = 0;
    for (MemorySource* source : {&mSource, &mRawSource})
        for (bool stamp : {false, true})
        {
            const std::string what = std::to_string(source->GetType()) + (stamp ? " stamped" : "");
            ZIVASensor& sensor = Sensor(SmartRecord(), source);
            EXPECT_EQ(0, sensor.SendDDSMemory(image.data(), stamp, false)) << what;
            ASSERT_FALSE(source->mWrites.empty());
            const Image written = source->mWrites.back().image;
            EXPECT_TRUE(ZIVASensor::VerifyDDSChecksum(written.data(), true)) << what;
            EXPECT_EQ(source == &mSource ? 2 : 4, written[68]) << what;
            // The fixed clock gives week 24. Without the stamp the week 07 of the image must be
            // sent on.
            EXPECT_EQ(stamp ? 0x24 : 0x07, written[6]) << what;
            EXPECT_EQ(0x21, written[5]) << what;
            EXPECT_EQ(1, source->mWrites.back().channel) << what;
        }

    // With the progress window: at 20, sending; the window goes on every path.
    ScopedUserInterface ui(true);
    // Counts visible windows instead of looking for a certain one, so a progress window left open
    // shows whatever its class.
    auto visibleWindows = []
    {
        int count = 0;
        for (QWidget* widget : QApplication::topLevelWidgets())
            count += widget->isVisible() ? 1 : 0;
        return count;
    };
    // Taken before the sends, because other windows may already be open.
    const int windows = visibleWindows();
    // A failed write returns early on the way out and must close the window too.
    for (int error : {0, -4})
    {
        mSource.mWriteError = error;
        EXPECT_EQ(error, Sensor().SendDDSMemory(image.data(), false, true));
        const MemorySource::Write& write = mSource.mWrites.back();
        EXPECT_TRUE(write.progress);
        // The value stored during the write call, so the window stood at 20 before any data went
        // out.
        EXPECT_EQ(20u, write.progressValue);
        EXPECT_EQ(Text(L"ZUZI_BURNING_DDS_SENDINGDATA_STATUS"), write.progressDetail);
        EXPECT_EQ(windows, visibleWindows()) << error;
    }
}

namespace
{
// Answers the custom box with its button and keeps its message.
void AnswerCustomBox(int button, std::wstring* message)
{
    // Registered before the box opens, because the modal call blocks until a button is clicked.
    // The message pointer must stay valid until then.
    WhenModalShows(
        [button, message](QWidget* dialog)
        {
            *message = dialog->findChild<QLabel*>(QStringLiteral("1764"))->text().toStdWString();
            // The buttons are found by object name, counting up from 1765: 0 clicks "1765" and 1
            // clicks "1766". The text is read first, because the click closes the box.
            dialog->findChild<QPushButton*>(QString::number(1765 + button))->click();
        });
}
} // namespace

TEST_F(SmartSensor, ConfirmingAWriteAsksAccordingToTheSensorOnTheChannel)
{
    const Image image = KnownImage(); // sensor number 60
    // Without force, an ID other than the image's 60 brings a plain message with no choice. With
    // force it becomes a question, worded differently for another sensor and for none. An ID of 0
    // counts as no sensor, although the channel does answer.
    const struct
    {
        const char* what;
        int channelID; // -1: none answers
        bool force;
        const wchar_t* key;
        bool custom;
    } cases[] = {
        {"the same sensor", 60, false, L"ZUZI_BURN_SENSOR_MEMORY_WARNING", true},
        {"the same sensor, forced", 60, true, L"ZUZI_BURN_SENSOR_MEMORY_WARNING", true},
        {"another sensor", 70, false, L"ZUZI_CANNOT_BURN", false},
        {"no sensor", -1, false, L"ZUZI_CANNOT_BURN", false},
        {"another sensor, forced", 70, true, L"ZUZI_BURN_DIFFERENT_SENSOR_WARNING", true},
        {"no sensor, forced", -1, true, L"ZUZI_BURN_CORRUPTED_SENSOR_WARNING", true},
        {"a zero auto-ID, forced", 0, true, L"ZUZI_BURN_CORRUPTED_SENSOR_WARNING", true},
    };
    for (const auto& c : cases)
    {
        // Removes the ID of the case before, so that "none answers" really has no entry.
        mSource.mIDs.erase(1);
        if (c.channelID >= 0)
            mSource.mIDs[1] = c.channelID;
        ZIVASensor& sensor = Sensor();
        // Button 0 confirms and button 1 declines. Plain messages run through both turns as well
        // and give false each time.
        for (int button : {0, 1})
        {
            ScopedMessageBoxLog boxes;
            std::wstring message;
            if (c.custom)
                AnswerCustomBox(button, &message);
            const bool answer = sensor.ConfirmDDSBurn(image.data(), c.force);
            if (c.custom)
            {
                EXPECT_EQ(Text(c.key), message) << c.what;
                EXPECT_EQ(button == 0, answer) << c.what;
                EXPECT_TRUE(boxes.Texts().empty()) << c.what;
            }
            else
            {
                // One box and no more: after the refusal nothing else is asked.
                EXPECT_EQ((std::vector<std::wstring>{Text(c.key)}), boxes.Texts()) << c.what;
                EXPECT_FALSE(answer) << c.what;
            }
        }
    }
}

TEST_F(SmartSensorCatalogue, ConfirmingAChangeOfSensorTypeNamesBothTypes)
{
    // An entry with switch labels is named with the label of the ID: 60 gives Low and 61 gives
    // High. OTHER has no labels and appears by its name alone.
    const std::wstring low = L"Smart Probe Type" + Text(L"ZUZI_SPACE") + Text(L"ZUZI_LPAREN") + L"Low" +
                             Text(L"ZUZI_RPAREN");
    const std::wstring high = L"Smart Probe Type" + Text(L"ZUZI_SPACE") + Text(L"ZUZI_LPAREN") + L"High" +
                              Text(L"ZUZI_RPAREN");
    // Fills the two placeholders of the warning, first the old type and then the new one.
    auto change = [](const std::wstring& from, const std::wstring& to)
    {
        std::wstring text = GTextUtils::ReplaceAll(Text(L"ZUZI_BURNING_DDS_CHANGE_WARNING"),
                                                   Text(L"ZUZI_BURNING_DDS_CHANGE_OLDTYPE_SUB"), from);
        return GTextUtils::ReplaceAll(text, Text(L"ZUZI_BURNING_DDS_CHANGE_NEWTYPE_SUB"), to);
    };
    // 61 to 60 stays within one entry but still counts as a change, because the switch position
    // differs. When either side is not a known smart sensor there are no two types to name, and
    // the general warning is asked.
    const struct
    {
        int from;
        int to;
        std::wstring question;
    } cases[] = {
        {60, 70, change(low, L"Other Probe")},
        {70, 61, change(L"Other Probe", high)},
        {61, 60, change(high, low)},
        {60, 80, Text(L"ZUZI_BURNING_DDS_WARNING")}, // not a smart sensor
        {99, 70, Text(L"ZUZI_BURNING_DDS_WARNING")}, // not in the catalogue
    };
    for (const auto& c : cases)
        for (bool yes : {true, false})
        {
            // The list holds the answer the box will give, so both outcomes pass through the same
            // question.
            ScopedMessageBoxLog boxes({yes});
            EXPECT_EQ(yes, ZIVASensor::ConfirmDDSBurnChange(c.from, c.to)) << c.from << " " << c.to;
            EXPECT_EQ((std::vector<std::wstring>{c.question}), boxes.Texts()) << c.from << " " << c.to;
        }
}

// Without a user nothing may overwrite a sensor's memory.
TEST_F(SmartSensorCatalogue, WithoutUserInterfaceNoWriteIsConfirmed)
{
    // With no user to ask, a question counts as answered No and the refusal is traced.
    ScopedUserInterface noUI(false);
    TraceCapture traces;
    EXPECT_FALSE(ZIVASensor::ConfirmDDSBurnChange(60, 70));
    EXPECT_FALSE(ZIVASensor::ConfirmDDSBurnChange(99, 70));
    EXPECT_NE(std::wstring::npos, traces.Text().find(L"answered No"));
    const Image image = KnownImage();
    // 60 is the sensor of the image and 70 another one, so both forced questions are covered;
    // neither may go through unanswered.
    for (int channelID : {60, 70})
    {
        mSource.mIDs[1] = channelID;
        EXPECT_FALSE(Sensor().ConfirmDDSBurn(image.data(), true)) << channelID;
    }
}

TEST_F(SmartSensorCatalogue, CalibrationListsOfTheCatalogueAndOfAnImage)
{
    // An ID of 0 does not narrow the list, while 61 below leaves just the calibration with that ID
    // value. Calibration c counts as a catalogue one in spite of its DDSIndex.
    EXPECT_EQ((std::vector<std::wstring>{L"a:2", L"b:2", L"c:2"}),
              IDNames(ZIVASensor::GetCatalogCalibrations(L"SMART", 0)));
    EXPECT_EQ((std::vector<std::wstring>{L"b:2"}), IDNames(ZIVASensor::GetCatalogCalibrations(L"SMART", 61)));
    EXPECT_TRUE(ZIVASensor::GetCatalogCalibrations(L"NONE", 0).empty());

    Image image = KnownImage();
    // No new checksum is needed, because the list is built from the bytes directly and not through
    // a read.
    PutPage(image, 2, 7, 8, 9, "(cm)\0\0\0");
    const std::vector<SCalibrationRecord> pages =
        ZIVASensor::MakeCalibrationsFromDDS(L"SMART", image.data(), image.data() + 70, 3);
    // The number of pages comes from the argument: byte 68 still says two pages, and three are
    // made. The last call asks for one and gets one.
    ASSERT_EQ(3u, pages.size());
    const wchar_t* units[] = {L"m/s", L"V", L"cm"};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(i, pages[i].ddsIndex);
        EXPECT_EQ(1, pages[i].storageKind);
        EXPECT_EQ(units[i], pages[i].units);
    }
    // Page 0 has the units of calibration a and takes over its texts, the same rule that applying
    // a memory follows.
    EXPECT_EQ(L"Speed", pages[0].userName) << "the catalogue's calibration of m/s";
    EXPECT_EQ(L"fast", pages[0].rangeDesc);
    EXPECT_EQ((std::vector<double>{7, 8, 9}), pages[2].coefficients);
    EXPECT_EQ(1u, ZIVASensor::MakeCalibrationsFromDDS(L"SMART", image.data(), image.data() + 70, 1).size());

    // The calibration flow hands its list back to the sensor.
    ZIVASensor& sensor = Sensor();
    sensor.SetCalibrationList(pages);
    EXPECT_EQ(IDNames(pages), IDNames(sensor.GetCalibrationList()));
}

// --- Information texts ---

namespace
{
// The not-applicable text, or the value.
std::wstring Or(bool applies, const std::wstring& value)
{
    // Both arguments are evaluated, so callers pass an empty text for the value that does not
    // apply.
    return applies ? value : Text(L"ZUZI_NOT_APPLICABLE");
}

// Building the expectation from the template ties a value to its label, so the same number on
// another line does not satisfy the test. The placeholder has to occur in the template.
std::wstring InfoLine(const wchar_t* placeholder, const std::wstring& value)
{
    // The template's line of the placeholder, filled in.
    const std::wstring text = Text(L"ZUZI_SENSOR_INFO_TEXT");
    const std::wstring key = Text(placeholder);
    const std::size_t at = text.find(key);
    // Without a line break before the placeholder the line starts at 0, otherwise one character
    // behind the break.
    const std::size_t begin = text.rfind(L'\n', at) == std::wstring::npos ? 0 : text.rfind(L'\n', at) + 1;
    // On the last line this is npos. The length then exceeds what is left, and substr stops at the
    // end of the text.
    const std::size_t end = text.find(L'\n', at);
    return GTextUtils::ReplaceAll(text.substr(begin, end - begin), key, value);
}

bool Has(const std::wstring& text, const std::wstring& line)
{
    return text.find(line) != std::wstring::npos;
}
} // namespace

TEST_F(SmartSensorCatalogue, RatesOfTheInformationText)
{
    // A rate is 1 divided by the period: 0.05 gives 20 and 0.01 gives 100. A zero period gives no
    // typical rate, and a maximum of 0. A maximum below the typical rate is not shown: 0.001 gives
    // 1000 against 100. The sensor USB_MD has 25 as its maximum in place of the calculated 100.
    const struct
    {
        const wchar_t* idName;
        double delta;
        double maxDelta;
        std::wstring typical;
        std::wstring maximum;
    } cases[] = {
        {L"X", 0.0, 0.0, Or(false, L""), L"0"},
        {L"X", 0.0, 0.01, Or(false, L""), L"100"},
        {L"USB_MD", 0.05, 0.01, L"20", L"25"},
        {L"X", 0.05, 0.01, L"20", L"100"},
        {L"X", 0.001, 0.01, L"1000", Or(false, L"")},
        {L"X", 0.003, 0.0, L"333.3333", Or(false, L"")},
    };
    for (const auto& c : cases)
    {
        // An unknown sensor's own record is its catalogue record.
        SSensorRecord record;
        record.idName = c.idName;
        record.unknown = true;
        record.delta = c.delta;
        record.maxDelta = c.maxDelta;
        const std::wstring text = Sensor(record).GetSensorInfoText();
        EXPECT_TRUE(Has(text, InfoLine(L"ZUZI_SENSOR_INFO_TYPICAL_RATE", c.typical)))
            << GTextUtils::ConvertWideToNarrow(text);
        EXPECT_TRUE(Has(text, InfoLine(L"ZUZI_SENSOR_INFO_MAXRATE", c.maximum)))
            << GTextUtils::ConvertWideToNarrow(text);
    }
}

TEST_F(SmartSensorCatalogue, InformationTextOfACatalogueSensorWithAndWithoutMemory)
{
    auto* column = new GColumn(mDataSet);
    column->SetName(L"Speedy", false);
    mDataSet->InsertObject(column, 0, false);

    SSensorRecord record = SmartRecord(); // the catalogue's entry of the name is used
    // A value the catalogue entry does not have. If it appeared in the text, the sensor's own
    // record would have been used.
    record.uncertainty = 99;
    ZIVASensor& sensor = Sensor(record);
    // A second sensor whose memory is not read, so the fields that come from the image have no
    // value.
    const std::wstring blank = Sensor(record).GetSensorInfoText();
    EXPECT_TRUE(Has(blank, InfoLine(L"ZUZI_SENSOR_INFO_COLUMN", Or(false, L""))));
    EXPECT_TRUE(Has(blank, InfoLine(L"ZUZI_SENSOR_INFO_SERIAL_NUMBER", Or(false, L""))));
    EXPECT_TRUE(Has(blank, InfoLine(L"ZUZI_SENSOR_INFO_HARDWARE_UNCERTAINTY", Or(false, L""))))
        << "the catalogue has none";
    EXPECT_TRUE(Has(blank, InfoLine(L"ZUZI_SENSOR_INFO_MF_ID", Or(false, L""))));
    // Week and year stand on the same line of the template, so the year's placeholder is filled in
    // the line that InfoLine returned. Without a memory the week reads as not applicable and the
    // year is blank.
    std::wstring lot = GTextUtils::ReplaceAll(InfoLine(L"ZUZI_SENSOR_INFO_LOT_CODE_WW", Or(false, L"")),
                                              Text(L"ZUZI_SENSOR_INFO_LOT_CODE_YY"), Text(L"ZUZI_BLANK"));
    EXPECT_TRUE(Has(blank, lot)) << GTextUtils::ConvertWideToNarrow(blank);

    Image image = KnownImage();
    // The A is no decimal digit. With a right sum the image is still read, and the text shows a
    // question mark for that digit: "2?".
    image[6] = 0x2A;
    Seal(image);
    mSource.mMemories[1] = image;
    // Links the sensor to the column, whose name then replaces the not-applicable text.
    sensor.SetSensorColumnIDs({column->GetID()});
    ASSERT_EQ(0, sensor.ReadDDSMemory(false));
    const std::wstring text = sensor.GetSensorInfoText();
    EXPECT_TRUE(Has(text, InfoLine(L"ZUZI_SENSOR_INFO_COLUMN", L"Speedy")));
    EXPECT_TRUE(Has(text, InfoLine(L"ZUZI_SENSOR_INFO_AUTOID", L"60")));
    EXPECT_TRUE(Has(text, InfoLine(L"ZUZI_SENSOR_INFO_SERIAL_NUMBER", L"74565")));
    EXPECT_TRUE(Has(text, InfoLine(L"ZUZI_SENSOR_INFO_MF_ID", L"2")));
    lot = GTextUtils::ReplaceAll(InfoLine(L"ZUZI_SENSOR_INFO_LOT_CODE_WW", L"2" + Text(L"ZUZI_QUESTIONMARK")),
                                 Text(L"ZUZI_SENSOR_INFO_LOT_CODE_YY"), L"21");
    EXPECT_TRUE(Has(text, lot)) << GTextUtils::ConvertWideToNarrow(text);

    // A sensor type without auto-IDs.
    SSensorRecord plain = record;
    // The catalogue entry of the same name still has two IDs, so this line of the text depends on
    // the sensor's own record.
    plain.numAutoIDs = 0;
    EXPECT_TRUE(Has(Sensor(plain).GetSensorInfoText(), InfoLine(L"ZUZI_SENSOR_INFO_AUTOID", Or(false, L""))));
}

TEST_F(SmartSensor, HardwareValuesOfTheInformationText)
{
    const double kNaN = std::numeric_limits<double>::quiet_NaN();
    // Neither zero nor a negative number is shown as a value. NaN compares false with any number,
    // so a test for "not above zero" has to be written so that NaN falls on the not-applicable
    // side.
    const struct
    {
        double uncertainty;
        double current;
        std::wstring uncertaintyText;
        std::wstring currentText;
    } cases[] = {
        {0.5, 12.25, L"0.5" + Text(L"ZUZI_SENSOR_INFO_HARDWARE_UNCERTAINTY_UNITS"),
         L"12.25" + Text(L"ZUZI_SENSOR_INFO_AVE_CUR_UNITS")},
        {0.0, -1.0, Or(false, L""), Or(false, L"")},
        {kNaN, kNaN, Or(false, L""), Or(false, L"")},
    };
    for (const auto& c : cases)
    {
        SSensorRecord record;
        // Makes the sensor's own record the source of the values; this fixture loads no catalogue.
        record.unknown = true;
        record.uncertainty = c.uncertainty;
        record.averageCurrent = c.current;
        const std::wstring text = Sensor(record).GetSensorInfoText();
        EXPECT_TRUE(Has(text, InfoLine(L"ZUZI_SENSOR_INFO_HARDWARE_UNCERTAINTY", c.uncertaintyText)))
            << GTextUtils::ConvertWideToNarrow(text);
        EXPECT_TRUE(Has(text, InfoLine(L"ZUZI_SENSOR_INFO_AVE_CUR", c.currentText)))
            << GTextUtils::ConvertWideToNarrow(text);
    }
}

TEST_F(SmartSensor, ListingOfTheMemory)
{
    ZIVASensor& sensor = Sensor();
    // Before the first successful read the listing is empty, not a list of zeros.
    EXPECT_EQ(L"", sensor.GetSmartSensorParameterText()) << "no valid memory";
    Image image = KnownImage();
    // Read as a signed byte, 0xFE is 254 - 256 = -2.
    image[58] = 0xFE; // equation type -2
    Seal(image);
    mSource.mMemories[1] = image;
    ASSERT_EQ(0, sensor.ReadDDSMemory(false));
    // The lot code is shown as week and then year. The page count is byte 68 plus one, and the
    // units keep the parentheses they have in the memory, unlike the units of a calibration.
    const std::wstring expected = L"Memory map version: 1\n"
                                  L"Sensor number: 60\n"
                                  L"Serial number: 74565\n"
                                  L"Lot code: 07 21\n"
                                  L"Manufacturer: 2\n"
                                  L"Long name: Smart Probe\n"
                                  L"Short name: SP\n"
                                  L"Uncertainty: 3\n"
                                  L"Significant figures: 4\n"
                                  L"Precision: 2\n"
                                  L"Average current: 15\n"
                                  L"Averaging: 4\n"
                                  L"Shortest sample period: 0.02\n"
                                  L"Typical sample period: 0.5\n"
                                  L"Typical number of samples: 180\n"
                                  L"Warm-up time: 300\n"
                                  L"Experiment type: 1\n"
                                  L"Interface operation: 5\n"
                                  L"Equation type: -2\n"
                                  L"Display minimum: -10\n"
                                  L"Display maximum: 110\n"
                                  L"Axis ticks: 10\n"
                                  L"Calibration pages: 2\n"
                                  L"Active calibration page: 0\n"
                                  L"\n"
                                  L"Page 0: K0 = 1.5, K1 = 2, K2 = 0, units (m/s)\n"
                                  L"Page 1: K0 = -3, K1 = 0.25, K2 = 0, units V\n";
    EXPECT_EQ(expected, sensor.GetSmartSensorParameterText());
}

TEST_F(SmartSensor, ChannelLabelWithTheCalibrationsRange)
{
    ZIVASensor& sensor = Sensor();
    // This calibration has no range description, so the label is the sensor's long name without
    // brackets.
    sensor.SetCurrentCalibration(SmartRecord().calibrations[1]);
    EXPECT_EQ(L"Smart Probe Type", sensor.GetColumnNameWithRange()) << "no range";
    sensor.SetCurrentCalibration(SmartRecord().calibrations[0]);
    const std::wstring expected =
        GTextUtils::ReplaceAll(GTextUtils::ReplaceAll(Text(L"ZUZI_SENSOR_NAME_WITH_RANGE"),
                                                      Text(L"ZUZI_SENSOR_NAME_WITH_RANGE_SENSOR_SUB"),
                                                      L"Smart Probe Type"),
                               Text(L"ZUZI_SENSOR_NAME_WITH_RANGE_RANGE_SUB"), L"0 to 5 m/s");
    EXPECT_EQ(expected, sensor.GetColumnNameWithRange());
    // Pins the finished text as well, because an expectation built from the string table alone
    // would follow a changed template without notice.
    EXPECT_EQ(L"Smart Probe Type (0 to 5 m/s)", expected);
}
