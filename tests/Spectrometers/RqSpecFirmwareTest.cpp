// The RqSpec (SP1) firmware update: the decimal firmware file, its checks,
// and the download in blocks handed to a spectrometer source whose device
// steps are recorded (the device protocol has its own tests).
#include "BrainFixture.h"
#include "ControllerDouble.h"
#include "GFirmwareUpdateStatusList.h"
#include "GFirmwareUpdaterRqSpec.h"
#include "GTextUtils.h"
#include "ModalDialogs.h"
#include "TestFolder.h"
#include "ZIVASpectrometerSource.h"
#include "ZIVATarvikSource.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
// One name for the file that Write makes, the one LocateFirmwareFile reports and the one in the
// expected messages. It also fits the pattern RqFirmware*.hex that the source gives for an SP1.
const char kFileName[] = "RqFirmwareTest203.hex";

// Live readouts that run until something stops them.
class Controller : public TestDUDBrain
{
public:
    bool AreLiveReadoutsRunning() const override { return mLive; }
    void StopAllLiveReadouts() override { mLive = false; }
    // Starts as true and nothing here sets it back, so a later true means that no one stopped the
    // readouts.
    bool mLive = true;
};

// An SP1 whose device steps are recorded; each can be refused.
class RecordingSpectrometer : public ZIVASpectrometerSource
{
public:
    explicit RecordingSpectrometer(Controller* controller) : ZIVASpectrometerSource(nullptr), mController(controller)
    {
        // Set by hand because an SP1 is the model that offers this update; the last test changes
        // it to others.
        mModelClass = kModelSP1;
        // A device is there: the update does not stop before it starts.
        SetDeviceNumber(1);
    }
    void SetModel(int model) { mModelClass = model; }
    // Ignores the pattern and returns the bare name, without the folder.
    std::wstring LocateFirmwareFile(const std::wstring&) override { return GTextUtils::ConvertNarrowToWide(kFileName); }
    void EnableStrobe(int lampType) override { Record("lamp " + std::to_string(lampType)); }
    // 0 accepts a step and -1 refuses it, here and in the two steps below.
    int EnterFirmwareUpdate(int byteCount) override
    {
        Record("enter " + std::to_string(byteCount));
        return mRefuseEnter ? -1 : 0;
    }
    int WriteFirmwareRecords(const unsigned char* bytes, int length) override
    {
        Record("block " + std::to_string(length));
        mImage.insert(mImage.end(), bytes, bytes + length);
        // Counts before comparing, so blocks are numbered from 1: an mRefuseBlock of 3 refuses the
        // third, and 0 refuses none. A refused block is still recorded in mCalls and mImage.
        return ++mBlocks == mRefuseBlock ? -1 : 0;
    }
    int EndFirmwareUpdate() override
    {
        Record("end");
        return mRefuseEnd ? -1 : 0;
    }

    std::vector<std::string> mCalls;
    std::vector<unsigned char> mImage;
    // Whether live readouts ran at any device step.
    bool mLiveDuringSteps = false;
    bool mRefuseEnter = false;
    int mRefuseBlock = 0;
    bool mRefuseEnd = false;

private:
    void Record(std::string call)
    {
        mCalls.push_back(std::move(call));
        // Once true it stays true, so one check at the end covers every recorded step, the lamp
        // included.
        mLiveDuringSteps = mLiveDuringSteps || mController->mLive;
    }
    // Borrowed from the brain's factory; the source must be gone before the controller is.
    Controller* mController;
    // Never reset, so a test that refuses a block needs a fresh source for each run.
    int mBlocks = 0;
};

// The updater with its reports followed as they come.
class FollowedUpdater : public GFirmwareUpdaterRqSpec
{
public:
    using GFirmwareUpdaterRqSpec::GFirmwareUpdaterRqSpec;
    // Keeps the report, then passes it on, so the updater behaves as it would unwatched. The
    // method is const, which is why the two lists are mutable.
    void SetInfoText(const std::wstring& text) const override
    {
        mInfo.push_back(text);
        GFirmwareUpdaterRqSpec::SetInfoText(text);
    }
    void SetProgress(int progress) const override
    {
        mProgress.push_back(progress);
        GFirmwareUpdaterRqSpec::SetProgress(progress);
    }
    mutable std::vector<std::wstring> mInfo;
    mutable std::vector<int> mProgress;
};

// Record r's 32 data numbers and its checksum, comma separated.
std::string Record(int r, const std::function<void(int, std::vector<long>&)>& change = {})
{
    std::vector<long> numbers;
    long sum = 0;
    for (int i = 0; i < 32; ++i)
    {
        // Number i of record r is (r * 7 + i * 13) % 256. Record 5, number 3 is 35 + 39 = 74.
        numbers.push_back((r * 7 + i * 13) % 256);
        sum += numbers.back();
    }
    // The low byte of the sum of the 32 numbers. Record 0 sums to 3376, and 3376 % 256 = 48.
    numbers.push_back(sum % 256);
    // Runs after the checksum is made, so a changed data number makes the record wrong unless the
    // sum moves by a multiple of 256 or the change also mends the checksum.
    if (change)
        change(r, numbers);
    std::string line;
    for (std::size_t i = 0; i < numbers.size(); ++i)
        line += (i ? "," : "") + std::to_string(numbers[i]);
    return line;
}

// 448 records of 33 numbers, 14784 in all, each record closed by the given line end.
std::string File(const std::function<void(int, std::vector<long>&)>& change = {}, const char* end = "\r\n")
{
    std::string text;
    for (int r = 0; r < 448; ++r)
        text += Record(r, change) + end;
    return text;
}

class RqSpecFirmware : public BrainFixture
{
protected:
    // Remembers the controller it makes, since the tests need its own type back. The method is
    // const, hence the mutable pointer.
    struct Factory : GTopLevelObjectFactory
    {
        ZIVABrain* CreateDUDBrain(GApplicationBrain&) const override { return controller = new Controller; }
        mutable Controller* controller = nullptr;
    };

    // The order matters: MakeBrain has the factory make the controller, which the source then
    // takes. The source is put on the status list so that its state can be asked for by id.
    RqSpecFirmware()
    {
        MakeBrain(mFactory);
        mSource = std::make_unique<RecordingSpectrometer>(mFactory.controller);
        EXPECT_TRUE(List().AddSource(mSource->GetID()));
    }
    // The source holds a plain pointer to the controller, so it goes before the brain; left to
    // member destruction it would go after. Removing a file that a test has already removed is no
    // error.
    ~RqSpecFirmware() override
    {
        std::filesystem::remove(Path());
        mSource.reset();
        DeleteBrain();
    }

    std::filesystem::path Path() const
    {
        return std::filesystem::path(GTextUtils::ConvertWideToNarrow(SupportFolder())) / kFileName;
    }
    void Write(const std::string& text) const { TestFolder::WriteBytes(Path(), text); }
    GFirmwareUpdateStatusList& List() { return mFactory.controller->GetFirmwareUpdateStatusList(); }
    // Builds the expected message from the same string tables, so a change of wording there does
    // not break the tests.
    static std::wstring Text(const wchar_t* key, const wchar_t* placeholder, const std::wstring& value)
    {
        return GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(key), GTextUtils::GetStringByKey(placeholder),
                                      value);
    }
    // Plain joining with no separator added. The messages are compared whole, so this must match
    // the updater's spelling of the path.
    std::wstring PathText() const { return SupportFolder() + GTextUtils::ConvertNarrowToWide(kFileName); }

    Factory mFactory;
    std::unique_ptr<RecordingSpectrometer> mSource;
};

TEST_F(RqSpecFirmware, AValidFileGoesToTheDeviceInBlocksOf462)
{
    Write(File());
    FollowedUpdater updater(mSource.get());
    // Starts at -1, so the 0 or 1 expected later shows that the update wrote it.
    std::int32_t code = -1;
    EXPECT_TRUE(updater.UpdateFirmware(&code));
    EXPECT_EQ(0, code);
    // State 1 follows a successful update; the refused files below leave 2.
    EXPECT_EQ(1, List().GetStatus(mSource->GetID()).state);

    // 448 records of 33 bytes are 14784 bytes, sent as 32 blocks of 462, which is 14 whole records
    // each.
    std::vector<std::string> wanted = {"lamp 0", "enter 14784"};
    for (int i = 0; i < 32; ++i)
        wanted.push_back("block 462");
    wanted.push_back("end");
    EXPECT_EQ(wanted, mSource->mCalls);
    EXPECT_FALSE(mSource->mLiveDuringSteps);
    // Worked out from the formula again and not from the file's text. The checksums are part of
    // the image, as every 33rd byte.
    std::vector<unsigned char> image;
    for (int r = 0; r < 448; ++r)
        for (int i = 0; i < 33; ++i)
        {
            long sum = 0;
            for (int k = 0; k < 32; ++k)
                sum += (r * 7 + k * 13) % 256;
            image.push_back(static_cast<unsigned char>(i < 32 ? (r * 7 + i * 13) % 256 : sum % 256));
        }
    EXPECT_EQ(image, mSource->mImage);

    // Reading reports at records 1, 41, ..., 441, then every block.
    // The run's start, then the reading's.
    std::vector<int> progress = {0, 0};
    // The count is of bytes read so far: record 1 gives 2 * 33 = 66, record 41 gives 1386 and
    // record 441 gives 14586.
    for (int r = 1; r < 448; r += 40)
        progress.push_back((r + 1) * 33);
    // The download starts again from 0, then ends at 14784 with the last block.
    progress.push_back(0);
    for (int offset = 462; offset <= 14784; offset += 462)
        progress.push_back(offset);
    EXPECT_EQ(progress, updater.mProgress);
    ASSERT_GE(updater.mInfo.size(), 2u);
    // The text counts what is left, while the progress counts what is done: after the first 66
    // bytes, 14784 - 66 = 14718 remain. The last text is for 0.
    EXPECT_EQ(GFirmwareUpdater::MakeProgressText(14718), updater.mInfo[0]);
    EXPECT_EQ(GFirmwareUpdater::MakeProgressText(0), updater.mInfo.back());
}

TEST_F(RqSpecFirmware, OnlyTheLowEightBitsOfEachNumberCount)
{
    std::string text = File([](int r, std::vector<long>& n) {
        // A data number above 255 is its low byte.
        if (r == 5)
            n[3] += 512;
        // A checksum written as 300 is compared as 44.
        if (r == 7)
        {
            long sum = 0;
            for (int i = 0; i < 32; ++i)
                sum += n[static_cast<std::size_t>(i)];
            // Moves the first number so that the sum ends in 44. Record 7 starts with 49 and its
            // sum ends in 80, so 49 becomes 13. Adding 256 keeps the value from going negative
            // before the remainder.
            n[0] = (n[0] + 44 - sum % 256 + 256) % 256;
            n[32] = 300;
        }
    });
    // A decimal part is cut off.
    const std::string eighth = Record(8);
    // Turns the first number of record 8 from 56 into 56.75, which must still be read as 56.
    text.insert(text.find(eighth) + eighth.find(','), ".75");
    Write(text);
    ScopedMessageBoxLog boxes;
    std::int32_t code = -1;
    GFirmwareUpdaterRqSpec(mSource.get()).UpdateFirmware(&code);
    EXPECT_EQ(0, code);
    EXPECT_TRUE(boxes.Texts().empty());
    ASSERT_EQ(14784u, mSource->mImage.size());
    // The image holds the low byte of the 300 in the file. Below, 74 + 512 = 586 has likewise gone
    // back to 74.
    EXPECT_EQ(44, mSource->mImage[7 * 33 + 32]);
    EXPECT_EQ((5 * 7 + 3 * 13) % 256, mSource->mImage[5 * 33 + 3]);
    EXPECT_EQ(8 * 7 % 256, mSource->mImage[8 * 33]);
}

// Every file that is not an image is refused before the device is touched,
// with the message that names the file.
TEST_F(RqSpecFirmware, FilesThatAreNotAnImageAreRefused)
{
    const std::wstring invalid = Text(L"ZUZI_FIRMWARE_FILE_INVALID_DATA", L"ZUZI_FIRMWARE_FILE_INVALID_DATA_SUB", PathText());
    const std::wstring checksum =
        Text(L"ZUZI_FIRMWARE_FILE_CHECKSUM_ERROR", L"ZUZI_FIRMWARE_FILE_CHECKSUM_ERROR_SUB", PathText());
    // Uses the one-character line end, so that pop_back removes all of the last one.
    std::string noLastEnd = File({}, "\n");
    noLastEnd.pop_back();
    std::string letter = File();
    letter[150] = 'x';
    std::string shortRecord = File();
    // Cuts off the last checksum together with its line end, then puts the line end back: still
    // 448 lines, but 14783 numbers.
    shortRecord.erase(shortRecord.rfind(','));
    shortRecord += "\r\n";
    std::string huge = File();
    // Goes in front of the last checksum's digits, 80, so the file reads 1e30080. The next case
    // makes inf80 in the same way.
    huge.replace(huge.rfind(',') + 1, 0, "1e300");
    std::string infinite = File();
    infinite.replace(infinite.rfind(',') + 1, 0, "inf");
    struct Case
    {
        const char* name;
        std::string text;
        std::wstring message;
    };
    // In the checksum case record 100 should end in 176 and says 177; its data stays as it was.
    const Case cases[] = {
        {"448 lines, the last without its line end", noLastEnd, invalid},
        {"a letter among the first 200 characters", letter, invalid},
        {"448 empty lines", std::string(448, '\n'), invalid},
        {"448 lines of blanks and commas", std::string(448 * 3, ',') + std::string(448, '\r'), invalid},
        {"the last record one number short", shortRecord, invalid},
        {"a number beyond the int range", huge, invalid},
        {"a number that is not finite", infinite, invalid},
        {"a wrong checksum", File([](int r, std::vector<long>& n) { n[32] += r == 100 ? 1 : 0; }), checksum},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Write(c.text);
        // The source is shared by all the cases, so the calls of the one before are dropped.
        mSource->mCalls.clear();
        ScopedMessageBoxLog boxes;
        std::int32_t code = -1;
        EXPECT_FALSE(GFirmwareUpdaterRqSpec(mSource.get()).UpdateFirmware(&code));
        EXPECT_EQ(1, code);
        // The lamp is set before the file is read. No "enter" follows, so the device was never put
        // into its update mode.
        EXPECT_EQ(std::vector<std::string>{"lamp 0"}, mSource->mCalls);
        ASSERT_EQ(1u, boxes.Texts().size());
        EXPECT_EQ(c.message, boxes.Texts()[0]);
        EXPECT_EQ(2, List().GetStatus(mSource->GetID()).state);
    }

    // With no file at all, the reading alone is tried and has its own message.
    std::filesystem::remove(Path());
    ScopedMessageBoxLog boxes;
    std::vector<unsigned char> image;
    EXPECT_FALSE(GFirmwareUpdaterRqSpec(mSource.get()).ReadFirmwareFile(&image));
    ASSERT_EQ(1u, boxes.Texts().size());
    EXPECT_EQ(Text(L"ZUZI_NO_FIRMWARE_FILE_FOUND", L"ZUZI_NO_FIRMWARE_FILE_FOUND_SUB", PathText()), boxes.Texts()[0]);
}

// The file holds the image and nothing more: separators may follow the last
// record, other numbers may not, and a file longer than any image's text is
// refused before it is read (a sparse file of 100 MB costs no disk here).
TEST_F(RqSpecFirmware, AFileHoldsTheImageAndNothingMore)
{
    const std::wstring invalid =
        Text(L"ZUZI_FIRMWARE_FILE_INVALID_DATA", L"ZUZI_FIRMWARE_FILE_INVALID_DATA_SUB", PathText());
    const std::wstring tooLarge =
        Text(L"ZUZI_FIRMWARE_FILE_TOO_LARGE", L"ZUZI_FIRMWARE_FILE_TOO_LARGE_SUB", PathText());
    std::string numbersToTheLimit = File();
    // Adds numbers while two more bytes fit; the resize then fills at most one byte with a blank.
    // The size is exactly the limit, so this file is refused for its numbers, and one more blank
    // makes it too large.
    while (numbersToTheLimit.size() + 2 <= GFirmwareUpdaterRqSpec::kLargestFileBytes)
        numbersToTheLimit += "7,";
    numbersToTheLimit.resize(GFirmwareUpdaterRqSpec::kLargestFileBytes, ' ');
    struct Case
    {
        const char* name;
        std::string text;
        // 0 leaves the file as written; any other value stretches it to that many bytes. An empty
        // message means that the file is accepted.
        std::uint64_t sparseSize;
        std::wstring message;
    };
    const Case cases[] = {
        {"blanks, commas and line ends after the image", File() + "\r\n , ,\t\n\n", 0, L""},
        {"one more number", File() + "7\r\n", 0, invalid},
        {"another image after the image", File() + File(), 0, invalid},
        {"numbers up to the longest file", numbersToTheLimit, 0, invalid},
        {"one byte past the longest file", numbersToTheLimit + " ", 0, tooLarge},
        {"100 MB", File(), std::uint64_t{100} << 20, tooLarge},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Write(c.text);
        if (c.sparseSize)
            std::filesystem::resize_file(Path(), c.sparseSize);
        // Makes sure that the file on disk has the intended size, without which the cases at the
        // limit would mean nothing.
        ASSERT_EQ(c.sparseSize ? c.sparseSize : c.text.size(), std::filesystem::file_size(Path()));
        ScopedMessageBoxLog boxes;
        std::vector<unsigned char> image;
        EXPECT_EQ(c.message.empty(), GFirmwareUpdaterRqSpec(mSource.get()).ReadFirmwareFile(&image));
        // Exactly one box for a refused file, and none for an accepted one.
        EXPECT_EQ(c.message.empty() ? std::vector<std::wstring>() : std::vector<std::wstring>{c.message},
                  boxes.Texts());
        if (c.message.empty())
        {
            EXPECT_EQ(std::size_t{GFirmwareUpdaterRqSpec::kImageBytes}, image.size());
        }
    }
}

TEST_F(RqSpecFirmware, ARefusedStepFailsTheUpdate)
{
    Write(File());
    struct Case
    {
        const char* name;
        bool enter;
        int block;
        bool end;
        // Counts the refused step too: lamp and enter make 2, three blocks more make 5, and lamp,
        // enter, 32 blocks and end make 35. After a refused block neither another block nor "end"
        // is sent.
        std::size_t calls;
    };
    const Case cases[] = {
        {"the start", true, 0, false, 2},
        {"the third block", false, 3, false, 5},
        {"the end", false, 0, true, 35},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh source for each case, so that its calls and its block count start from nothing.
        RecordingSpectrometer source(mFactory.controller);
        ASSERT_TRUE(List().AddSource(source.GetID()));
        source.mRefuseEnter = c.enter;
        source.mRefuseBlock = c.block;
        source.mRefuseEnd = c.end;
        FollowedUpdater updater(&source);
        std::int32_t code = -1;
        EXPECT_FALSE(updater.UpdateFirmware(&code));
        EXPECT_EQ(1, code);
        EXPECT_EQ(c.calls, source.mCalls.size());
        if (c.block)
        {
            EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_FIRMWAREUPDATER_STATUS_ERROR_WRITING"), updater.mInfo.back());
        }
    }
}

TEST_F(RqSpecFirmware, OnlyTheSP1OffersAnUpdateAndOnlyASpectrometerTakesOne)
{
    // The caller owns the updater that is made. The cast below also gives null if none was made.
    std::unique_ptr<GFirmwareUpdater> made(mSource->CreateFirmwareUpdater());
    EXPECT_NE(nullptr, dynamic_cast<GFirmwareUpdaterRqSpec*>(made.get()));
    EXPECT_EQ(L"RqFirmware*.hex", mSource->GetFirmwareFileNamePattern());
    for (const int model : {ZIVASpectrometerSource::kModelUSB2000, ZIVASpectrometerSource::kModelUSB4000,
                            ZIVASpectrometerSource::kModelSP2})
    {
        mSource->SetModel(model);
        EXPECT_EQ(L"", mSource->GetFirmwareFileNamePattern()) << model;
        EXPECT_FALSE(mSource->CanUpdateFirmware()) << model;
    }

    // A valid file and a device number are in place, so what is left to refuse is the kind of
    // source.
    Write(File());
    ZIVATarvikSource tarvik(nullptr);
    tarvik.SetDeviceNumber(1);
    ASSERT_TRUE(List().AddSource(tarvik.GetID()));
    ScopedMessageBoxLog boxes;
    std::int32_t code = -1;
    EXPECT_FALSE(GFirmwareUpdaterRqSpec(&tarvik).UpdateFirmware(&code));
    EXPECT_EQ(1, code);
    // Refused without a message and before the live readouts are stopped.
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_TRUE(mFactory.controller->mLive);
}
} // namespace
