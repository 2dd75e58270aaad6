// The picture object: inserting pictures the test draws at run time,
// refusing what is no picture, reloading from a document, its areas and
// drawing, its options and its document tags.
#include "MediaFixture.h"

#include "CWinFileDialogs.h"
#include "CWinXPage.h"
#include "WinXPage.h"
#include "DialogDoubles.h"
#include "GDialogs.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GFileRef.h"
#include "GTextUtils.h"
#include "GUIQuickTimePicture.h"
#include "GXBitmap.h"
#include "GXStClip.h"
#include "ModalDialogs.h"
#include "SNewPictureInfo.h"
#include "SPictureOptions.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QString>

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
// The element's content as written, empty when absent.
std::wstring Element(const std::wstring& text, const std::wstring& name)
{
    // The closing bracket is part of the search, so a name that begins a longer one, as
    // QTTopMovieControllerVisible does, is not taken for it. A tag with attributes is not found.
    const std::wstring open = L"<" + name + L">";
    const auto start = text.find(open);
    if (start == std::wstring::npos)
        return std::wstring();
    const auto end = text.find(L"</" + name + L">", start);
    return text.substr(start + open.size(), end - start - open.size());
}

// True when one of the recorded drawing calls holds the text anywhere in it, so tests can look for
// a file name or a size without knowing the whole call.
bool Contains(const std::vector<std::string>& calls, const std::string& part)
{
    return std::any_of(calls.begin(), calls.end(),
                       [&](const std::string& call) { return call.find(part) != std::string::npos; });
}

// Insert() takes the path of a new picture, which loads its file before it reaches the page.
// Named() takes that of a picture in a document, which loads nothing until a message such as 147
// tells it to. The two differ in how bounds, messages to the user and the analysis origin are
// treated, so a test must choose the one that fits.
class PictureObject : public MediaFixture
{
protected:
    // A picture of the size written into the test's folder (its format from
    // the name's extension); its full path.
    std::wstring Picture(const std::string& name, int width, int height, QColor colour = QColor(200, 40, 40))
    {
        // Qt picks the file format from the extension. One plain colour without transparency lets
        // a test find the picture again by its pixels.
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(colour);
        EXPECT_TRUE(image.save(QString::fromStdString(mFolder.Narrow(name))));
        return mFolder.Wide(name);
    }

    // A picture as the page makes one for a file it has (258 with a record),
    // put on the page; null when it gave up.
    GUIQuickTimePicture* Insert(const std::wstring& path, int type = -1, bool arrange = false, int* answer = nullptr)
    {
        auto* picture = new GUIQuickTimePicture(mPage);
        picture->SetXBounds(GRealRect(1.0, 1.0, 3.0, 2.0));
        // The record only points to this local object, so both are good just for the message sent
        // below.
        GFileRef file(path, 0);
        SNewPictureInfo info;
        info.m_analysisType = type;
        info.m_autoArrange = arrange;
        info.m_file = &file;
        const int result = picture->Message(258, &info);
        if (answer)
            *answer = result;
        // A refused picture is not on the page yet, so nothing else will delete it. The answer is
        // handed out first, which lets the caller see the -1 as well as the null.
        if (result == -1)
        {
            delete picture;
            return nullptr;
        }
        EXPECT_TRUE(mPage->InsertObject(picture, 0, false));
        return picture;
    }

    // A picture as a document read it: its file named, nothing loaded.
    GUIQuickTimePicture* Named(const std::wstring& path)
    {
        auto* picture = new GUIQuickTimePicture(mPage);
        EXPECT_TRUE(mPage->InsertObject(picture, 0, false));
        picture->SetXBounds(GRealRect(1.0, 1.0, 3.0, 2.0));
        // The path is set directly, past the loading code, so the object knows its file but has
        // not tried to open it.
        picture->absolutePath = path;
        return picture;
    }

    // The length on the page, in inches, of n window pixels. It depends on the transformation last
    // set on the page's drawing context, so that must be in place before the result means
    // anything.
    double PagePixels(double n) { return mPage->GetDrawingContext().DeviceToLogicalDistance(n); }

    TestFolder mFolder;
};

TEST_F(PictureObject, ANewPictureTakesItsSizeAndOneWiderThanTheMaximumIsScaledDown)
{
    struct Case
    {
        const char* name;
        int width;
        int height;
        // The factor expected from the default maximum width of 800 pixels: 1000 wide gives 0.8,
        // and the height shrinks with it, from 400 to 320. A picture of exactly 800 is not scaled.
        double scale;
    } cases[] = {{"small.png", 20, 10, 1.0}, {"wide.jpg", 1000, 400, 0.8}, {"edge.bmp", 800, 20, 1.0}};
    // The page as a paint leaves it: 72 of its window's pixels an inch.
    const GRealRect page = mPage->GetXBounds();
    // The natural size is worked out through this transformation, so it has to be set before the
    // first picture goes in. At 72 pixels an inch, 20 pixels make about 0.278 inch.
    mPage->GetDrawingContext().SetTransformation(page, GRealRect(0, 0, page.Width() * 72, page.Height() * 72));
    ASSERT_NEAR(1.0 / 72, PagePixels(1), 1e-9);
    for (const Case& c : cases)
    {
        GUIQuickTimePicture* picture = Insert(Picture(c.name, c.width, c.height));
        ASSERT_NE(nullptr, picture) << c.name;
        EXPECT_TRUE(picture->fileFound);
        // The pixel size stays that of the file even when the picture is scaled down; only the
        // natural size on the page shrinks.
        EXPECT_EQ(c.width, picture->pixelWidth) << c.name;
        EXPECT_EQ(c.height, picture->pixelHeight) << c.name;
        EXPECT_NEAR(PagePixels(c.width) * c.scale, picture->naturalWidth, 1e-5) << c.name;
        EXPECT_NEAR(PagePixels(c.height) * c.scale, picture->naturalHeight, 1e-5) << c.name;
        // The frame goes round the picture, so the bounds grow by one margin on each side, while
        // the left edge stays where the bounds first put it.
        const double frame = picture->GetFrameMargin();
        EXPECT_DOUBLE_EQ(1.0, picture->GetXBounds().left);
        EXPECT_NEAR(picture->naturalWidth + 2 * frame, picture->GetXBounds().Width(), 1e-9) << c.name;
        EXPECT_NEAR(picture->naturalHeight + 2 * frame, picture->GetXBounds().Height(), 1e-9) << c.name;
        EXPECT_FALSE(picture->HasVAControls());
        EXPECT_FALSE(picture->HasTopControls());
    }
    // The maximum is a setting.
    SetSetting("ZUZI_MOVEIMAGE_MAX_WIDTH", "500");
    GUIQuickTimePicture* picture = Insert(Picture("half.png", 1000, 100));
    ASSERT_NE(nullptr, picture);
    EXPECT_NEAR(PagePixels(1000) * 0.5, picture->naturalWidth, 1e-5);
}

TEST_F(PictureObject, AnAnalysedPictureHasTheColumnAndStripAndAutoArrangePostsToThePage)
{
    for (int type : {-1, 0, 1})
    {
        // Messages left from an earlier pass would make the search below find a post that this
        // insertion did not make.
        GMessenger::ClearPendingMessages();
        GUIQuickTimePicture* picture = Insert(Picture("analysed.png", 40, 30), type, type == 1);
        ASSERT_NE(nullptr, picture);
        EXPECT_EQ(type, picture->GetVAType());
        EXPECT_EQ(type != -1, picture->HasVAControls()) << type;
        EXPECT_EQ(type != -1, picture->HasTopControls()) << type;
        EXPECT_EQ(type != -1, picture->vaInitialised) << type;
        EXPECT_EQ(type != -1 ? kControlBarShown : kControlBarHidden, picture->vaControlsState);
        EXPECT_EQ(type != -1 ? kControlBarShown : kControlBarHidden, picture->topControlsState);
        EXPECT_TRUE(picture->videoAnalysis.data.multiplePointsPerFrame);
        const bool posted = std::any_of(GMessenger::sPendingMessages.begin(), GMessenger::sPendingMessages.end(),
                                        [&](const SPendingMessage& m)
                                        { return m.message == 439 && m.target == mPage->GetID(); });
        // Only the last type is inserted with automatic arranging, so only there may message 439
        // be waiting for the page.
        EXPECT_EQ(type == 1, posted) << type;
    }
    // The column and strip lie beside and above the content.
    GUIQuickTimePicture* picture = Insert(Picture("areas.png", 40, 30), 0);
    ASSERT_NE(nullptr, picture);
    // The margins and the areas read below are worked out here, so this has to come first.
    picture->ResizeElementAreas(&mPage->GetDrawingContext());
    // Areas are in the object's own coordinates, so the bounds are moved to start at 0, 0 before
    // they are compared.
    const GRealRect b(0.0, 0.0, picture->GetXBounds().Width(), picture->GetXBounds().Height());
    const GRealRect m = picture->controlMargins;
    EXPECT_GT(m.right, 0.0);
    EXPECT_GT(m.top, 0.0);
    EXPECT_EQ(GRealRect(0.0, m.top, b.right - m.right, b.bottom - m.bottom), picture->GetContentAreaRect());
    // The strips keep off the ring of the handles, where nothing of the
    // object is drawn, over the content's margin: the frame lies clear of
    // them, and there they take the mouse.
    const GRealRect drawn = picture->GetBackgroundAreaRect();
    ASSERT_TRUE(drawn.IsInside(b) && drawn != b);
    // The column takes the whole right margin from the top down, and the strip ends where the
    // column begins. The corner therefore belongs to the column, and the two do not overlap.
    EXPECT_EQ(GRealRect(drawn.right - m.right, drawn.top, drawn.right, drawn.bottom - m.bottom),
              picture->GetElementAreaRect(L"PictureVAControl"));
    EXPECT_EQ(GRealRect(drawn.left, drawn.top, drawn.right - m.right, drawn.top + m.top),
              picture->GetElementAreaRect(L"PictureTopControl"));
    for (const wchar_t* strip : {L"PictureVAControl", L"PictureTopControl"})
        EXPECT_FALSE(picture->GetElementAreaRect(strip).Intersects(picture->GetFrameRect()));
    struct Expected
    {
        const wchar_t* name;
        int kind;
        bool control;
    };
    for (const Expected& e : {Expected{L"GXE_PictureContent", 9, false}, Expected{L"PictureVAControl", 9, true},
                              Expected{L"PictureTopControl", -2, true}})
    {
        const GXElementArea area = picture->GetElementArea(e.name);
        // Control areas have priority 1 and the content 2. The kinds differ too: the content and
        // the column share kind 9, while the strip has -2.
        EXPECT_EQ(e.control ? 1 : 2, area.priority) << e.name;
        EXPECT_EQ(53, area.cursor) << e.name;
        EXPECT_EQ(e.kind, area.kind) << e.name;
        EXPECT_EQ(e.control, GUIQuickTimePicture::IsControlArea(e.name)) << e.name;
    }
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_RMB_PICTURE"), picture->GetContextualMenuKey());
}

TEST_F(PictureObject, InsertPictureAsksForAFileAndACancelLeavesThePageEmpty)
{
    const std::wstring path = Picture("menu.png", 60, 40);
    // The answerer below captures this by reference, so changing it later turns the same answerer
    // from Cancel to OK.
    bool accept = false;
    CWinFileDialogs::Request asked;
    CWinFileDialogs::SetAnswerer(
        [&](const CWinFileDialogs::Request& request, std::wstring* chosen)
        {
            // The path is filled in even on a cancel, so the test shows that the return value
            // decides and not a path left behind.
            asked = request;
            *chosen = path;
            return accept;
        });
    // Without a record the message asks for the file itself. A cancel answers -1 and leaves the
    // object as if no load had been tried, with no analysis type.
    GUIQuickTimePicture lone(mPage);
    EXPECT_EQ(-1, lone.Message(258, nullptr));
    EXPECT_EQ(-1, lone.GetVAType());
    EXPECT_FALSE(lone.WasLoadAttempted());
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_IMAGE_FILE_FILTER"), asked.filter);
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_IMAGE_FILE_EXTENSION"), asked.defaultExtension);
    EXPECT_TRUE(asked.title.empty());
    EXPECT_TRUE(asked.imageDialog);

    // Insert > Picture, cancelled: nothing on the page.
    Page().OnInsertObject(401, nullptr);
    // 75 is the type under which the page lists picture objects, whereas 401 above is the command
    // that inserts one.
    EXPECT_TRUE(mPage->GetObjectIDsByTypeVector({75}).empty());
    accept = true;
    const int undos = UndoSteps();
    Page().OnInsertObject(401, nullptr);
    const std::vector<int> ids = mPage->GetObjectIDsByTypeVector({75});
    ASSERT_EQ(1u, ids.size());
    auto* picture = dynamic_cast<GUIQuickTimePicture*>(mPage->GetDeepChildPtrFromID(ids[0]));
    ASSERT_NE(nullptr, picture);
    EXPECT_EQ(path, picture->absolutePath);
    EXPECT_TRUE(picture->fileFound);
    ASSERT_NE(nullptr, picture->GetBitmap());
    EXPECT_EQ(60u, picture->GetBitmap()->GetWidth());
    EXPECT_EQ(undos + 1, UndoSteps());
    // The answerer refers to local variables of this test, so it must be gone before they are.
    CWinFileDialogs::SetAnswerer(nullptr);
}

// A PNG whose header claims a picture of width by height pixels (the data
// that follows is that of a small one).
std::string PngClaiming(const std::string& small, std::uint32_t width, std::uint32_t height)
{
    std::string bytes = small;
    // The header chunk: length (4), "IHDR" at 12, width at 16, height at 20,
    // five more bytes, then its CRC at 29 over "IHDR" and the 13 data bytes.
    for (int i = 0; i < 4; ++i)
    {
        // PNG numbers are written with the highest byte first: 60000 becomes the bytes 00 00 EA
        // 60.
        bytes[16 + i] = static_cast<char>((width >> (24 - 8 * i)) & 0xFF);
        bytes[20 + i] = static_cast<char>((height >> (24 - 8 * i)) & 0xFF);
    }
    // The 17 bytes are the four of the chunk's name and its 13 of data. With the old checksum a
    // reader would see a damaged header, and the picture would not get as far as being judged by
    // its size.
    const auto crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(bytes.data() + 12), 17));
    for (int i = 0; i < 4; ++i)
        bytes[29 + i] = static_cast<char>((crc >> (24 - 8 * i)) & 0xFF);
    return bytes;
}

TEST_F(PictureObject, WhatTheImageReadersCannotShowIsRefusedAndTheUserIsTold)
{
    Picture("whole.png", 300, 200);
    const std::string whole = TestFolder::ReadBytes(mFolder.Path() / "whole.png");
    TestFolder::WriteBytes(mFolder.Path() / "text.png", "This is no picture at all.\n");
    // Half the file still begins with a sound header, so this one fails only when the pixels are
    // read.
    TestFolder::WriteBytes(mFolder.Path() / "cut.png", whole.substr(0, whole.size() / 2));
    TestFolder::WriteBytes(mFolder.Path() / "empty.png", "");
    TestFolder::WriteBytes(mFolder.Path() / "huge.png", PngClaiming(whole, 60000, 60000));
    // A folder with a picture's name exists but is no file, so the user is told the same as for a
    // path that is absent.
    std::filesystem::create_directory(mFolder.Path() / "folder.png");
    const std::wstring invalid = GTextUtils::GetStringByKey(L"ZUZI_QT_INVALIDIMAGEFILE");
    const std::wstring notFound = GTextUtils::GetStringByKey(L"ZUZI_QT_FILENOTFOUND");
    const std::wstring tooLarge = GTextUtils::GetStringByKey(L"ZUZI_QT_TOOLARGE");
    const std::pair<std::string, std::wstring> cases[] = {
        {"text.png", invalid},     {"cut.png", invalid},      {"empty.png", invalid},
        {"huge.png", tooLarge},    {"absent.png", notFound},  {"folder.png", notFound},
    };
    for (const auto& [name, text] : cases)
    {
        // A new log for each case, so the comparison below also proves that exactly one message
        // was shown.
        ScopedMessageBoxLog boxes;
        int answer = 0;
        EXPECT_EQ(nullptr, Insert(mFolder.Wide(name), 0, false, &answer)) << name;
        EXPECT_EQ(-1, answer) << name;
        EXPECT_EQ(std::vector<std::wstring>{text}, boxes.Texts()) << name;
    }
    EXPECT_TRUE(mPage->GetObjectIDsByTypeVector({75}).empty());

    // A document's picture whose file went bad stays, showing nothing.
    GUIQuickTimePicture* read = Named(mFolder.Wide("text.png"));
    ScopedMessageBoxLog boxes;
    read->Message(147, nullptr);
    // Loading for a document stays quiet where an insertion would tell the user. The file counts
    // as found because it is there, but with no pixel size there is nothing to draw.
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_TRUE(read->fileFound);
    EXPECT_EQ(0, read->pixelWidth);
    RecordedDrawing drawing;
    read->XDrawSelf(&drawing.context);
    EXPECT_FALSE(Contains(drawing.device.mCalls, "image "));
}

// A black picture of one bit a pixel: a few kilobytes in the file for any
// size, and little memory decoded.
std::string BlackPng(std::uint32_t width, std::uint32_t height)
{
    const auto bigEndian = [](std::string& bytes, std::uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            bytes += static_cast<char>((value >> (24 - 8 * i)) & 0xFF);
    };
    std::string png = "\x89PNG\r\n\x1a\n";
    const auto chunk = [&](const char* type, const std::string& data)
    {
        // The length counts the data alone, while the checksum below covers the chunk's name as
        // well.
        bigEndian(png, static_cast<std::uint32_t>(data.size()));
        const std::string body = std::string(type, 4) + data;
        png += body;
        bigEndian(png, static_cast<std::uint32_t>(
                           crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
    };
    std::string header;
    bigEndian(header, width);
    bigEndian(header, height);
    // Bit depth 1, grey, deflate, no filter method, not interlaced.
    header += std::string("\x01\x00\x00\x00\x00", 5);
    chunk("IHDR", header);
    // Each row: filter type 0 and the row's bits, all 0.
    const std::string rows((1 + (width + 7) / 8) * static_cast<std::size_t>(height), '\0');
    // The bound is the most that the packed data can take. compress2 then puts the true size in
    // its place, and the string is cut to that, or the chunk would carry bytes that are no part of
    // the stream. For 5792 x 5792 there are 725 bytes a row, about 4.2 million in all, before
    // packing.
    uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
    std::string packed(packedSize, '\0');
    EXPECT_EQ(Z_OK, compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                              reinterpret_cast<const Bytef*>(rows.data()), static_cast<uLong>(rows.size()), 9));
    packed.resize(packedSize);
    chunk("IDAT", packed);
    chunk("IEND", "");
    return png;
}

TEST_F(PictureObject, APictureLargerThan8192PixelsASideOr2To25PixelsIsRefused)
{
    // Each refused case breaks one limit by itself: 8193 x 1 and 20000 x 20 have few pixels but
    // too long a side, and 5793 x 5793 has sides well below 8192 but too many pixels.
    const struct
    {
        std::uint32_t width;
        std::uint32_t height;
        bool shown;
    } cases[] = {
        {8192, 1, true},    {8193, 1, false},    {1, 8193, false},   {20000, 20, false},
        // 5792 x 5792 is 33,547,264 pixels, 5793 x 5793 is 33,558,849: 2^25 lies between.
        {5792, 5792, true}, {5793, 5793, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height) + ".png";
        TestFolder::WriteBytes(mFolder.Path() / name, BlackPng(c.width, c.height));
        ScopedMessageBoxLog boxes;
        int answer = 0;
        GUIQuickTimePicture* picture = Insert(mFolder.Wide(name), 0, false, &answer);
        if (c.shown)
        {
            ASSERT_NE(nullptr, picture);
            EXPECT_EQ(static_cast<std::int32_t>(c.width), picture->pixelWidth);
            EXPECT_EQ(static_cast<std::int32_t>(c.height), picture->pixelHeight);
            EXPECT_TRUE(boxes.Texts().empty());
            // Each shown picture is removed again, so the large ones do not pile up on the page
            // from case to case.
            GStdObject::DeleteChildByID(mPage, picture->GetID());
        }
        else
        {
            EXPECT_EQ(nullptr, picture);
            EXPECT_EQ(-1, answer);
            EXPECT_EQ(std::vector<std::wstring>{GTextUtils::GetStringByKey(L"ZUZI_QT_TOOLARGE")}, boxes.Texts());
        }
    }
}

TEST_F(PictureObject, ItDrawsNothingBeforeItsFirstLoadThenTheNoticeOrThePicture)
{
    GUIQuickTimePicture* missing = Named(mFolder.Wide("gone.png"));
    RecordedDrawing before;
    missing->XDrawSelf(&before.context);
    missing->XDrawAfterCachedBitmap(&before.context);
    // Until a load has been tried the object cannot know that its file is missing, so it must not
    // draw the notice yet.
    EXPECT_TRUE(before.device.mCalls.empty());

    missing->Message(147, nullptr);
    EXPECT_TRUE(missing->WasLoadAttempted());
    EXPECT_FALSE(missing->fileFound);
    RecordedDrawing after;
    missing->XDrawSelf(&after.context);
    EXPECT_TRUE(Contains(after.device.mCalls, "gone.png"));
    // The recorder is used again for the overlay, so an unchanged count means that the second call
    // added nothing.
    const std::size_t drawn = after.device.mCalls.size();
    // Without the file not even the selection overlay is drawn.
    missing->SetSelected(true);
    missing->XDrawAfterCachedBitmap(&after.context);
    EXPECT_EQ(drawn, after.device.mCalls.size());

    GUIQuickTimePicture* shown = Named(Picture("shown.png", 20, 10));
    shown->Message(147, nullptr);
    RecordedDrawing picture;
    shown->XDrawSelf(&picture.context);
    EXPECT_TRUE(Contains(picture.device.mCalls, "image "));
    EXPECT_TRUE(Contains(picture.device.mCalls, " 20x10"));
    // The file's name is drawn only as part of the notice, so its absence shows that the picture
    // took the notice's place.
    EXPECT_FALSE(Contains(picture.device.mCalls, "shown.png"));
}

TEST_F(PictureObject, AReloadKeepsTheWrittenBoundsAndSetsTheOriginOnlyWhenAsked)
{
    const std::wstring path = Picture("stored.png", 30, 20);
    // Each of the four messages makes an unloaded picture load its file. 148 is paired with a
    // document that brought its own analysis, the other three with one that had none.
    for (int message : {147, 148, 149, 150})
    {
        GUIQuickTimePicture* picture = Named(path);
        picture->needsVAOriginInit = message != 148;
        // A place that a reset would not choose, so the test can tell an origin that was kept from
        // one that was set.
        picture->videoAnalysis.data.origin = GRealPoint(0.25, 0.25);
        const GRealRect before = picture->GetXBounds();
        picture->Message(message, nullptr);
        EXPECT_TRUE(picture->fileFound) << message;
        EXPECT_EQ(30, picture->pixelWidth) << message;
        // The bounds were written with the frame: they stay, and the
        // content lies within the frame.
        const double frame = picture->GetFrameMargin();
        EXPECT_EQ(before, picture->GetXBounds()) << message;
        EXPECT_DOUBLE_EQ(before.Width() - frame, picture->GetBackgroundAreaRect().Width()) << message;
        // The analysis was written for the picture as these bounds show it,
        // in its proportions.
        const GRealRect old = picture->videoAnalysis.data.oldContentRect;
        // The bounds are 2 wide and 1 high, but the picture is 30 x 20, so the content has to keep
        // 30 / 20 = 1.5 and not take the shape of the bounds.
        EXPECT_NEAR(1.5, old.Width() / old.Height(), 1e-12) << message;
        EXPECT_FALSE(picture->needsVAOriginInit);
        // The origin goes to the picture's bottom-left corner only when the
        // document had no analysis.
        EXPECT_EQ(message != 148, picture->videoAnalysis.data.origin.x == 0.0) << message;
        // Drawn, nothing of the analysis moves: the picture is where it was.
        const GRealPoint origin = picture->videoAnalysis.data.origin;
        RecordedDrawing drawing;
        picture->XDrawSelf(&drawing.context);
        picture->XDrawAfterCachedBitmap(&drawing.context);
        EXPECT_EQ(origin, picture->videoAnalysis.data.origin) << message;
        if (message != 148)
        {
            // Heights run downwards from the top, so the bottom-left corner has x 0 and y equal to
            // the frame's height.
            EXPECT_DOUBLE_EQ(picture->GetFrameRect().Height(), origin.y) << message;
        }
        // The broadcasts reach loaded pictures too: they stay as they are.
        const GRealRect loaded = picture->GetXBounds();
        for (int again : {147, 148, 149, 150})
            picture->Message(again, nullptr);
        EXPECT_EQ(loaded, picture->GetXBounds()) << message;
    }
}

TEST_F(PictureObject, OptionsGiveAnAnalysisOnlyToAPictureWithoutOne)
{
    // A type other than -1 is kept whatever the options ask: 0 stays 0 when given -1 or 1, and 1
    // stays 1 when given 0. A plain picture takes the type it is given, and with type 0 it gets
    // the column but not the strip, unlike a picture inserted with type 0.
    struct Case
    {
        int from;
        int to;
        int type;
        bool column;
        bool strip;
    } cases[] = {{-1, 0, 0, true, false}, {-1, 1, 1, true, true},  {-1, -1, -1, false, false},
                 {0, -1, 0, true, true},  {0, 1, 0, true, true},   {1, 0, 1, true, true}};
    const std::wstring path = Picture("kinds.png", 40, 30);
    for (const Case& c : cases)
    {
        GUIQuickTimePicture* picture = Insert(path, c.from);
        ASSERT_NE(nullptr, picture);
        SPictureOptions options;
        // The options start as the picture's own, so the type changed below is the only difference
        // that is applied.
        picture->GetPictureOptions(options);
        EXPECT_TRUE(options.fileValid);
        EXPECT_EQ(path, options.filePath);
        EXPECT_EQ(c.from, options.analysisType);
        EXPECT_EQ(c.from != -1, options.analysisOn);
        options.analysisType = c.to;
        picture->ApplyPictureOptions(options);
        picture->ResizeElementAreas(&mPage->GetDrawingContext());
        EXPECT_EQ(c.type, picture->GetVAType()) << c.from << " to " << c.to;
        EXPECT_EQ(c.column, picture->HasVAControls()) << c.from << " to " << c.to;
        EXPECT_EQ(c.strip, picture->HasTopControls()) << c.from << " to " << c.to;
    }
}

TEST_F(PictureObject, ANewFileReloadsAndOneThatCannotBeShownKeepsThePicture)
{
    GUIQuickTimePicture* picture = Insert(Picture("first.png", 40, 30), 0);
    ASSERT_NE(nullptr, picture);
    picture->ResizeElementAreas(&mPage->GetDrawingContext());
    const GRealRect content = picture->GetContentAreaRect();
    SPictureOptions options;
    picture->GetPictureOptions(options);

    options.filePath = Picture("second.png", 80, 60);
    picture->ApplyPictureOptions(options);
    EXPECT_EQ(options.filePath, picture->absolutePath);
    EXPECT_EQ(80, picture->pixelWidth);
    ASSERT_NE(nullptr, picture->GetBitmap());
    EXPECT_EQ(80u, picture->GetBitmap()->GetWidth());
    // The control sets keep their room beside the new content.
    picture->ResizeElementAreas(&mPage->GetDrawingContext());
    // Two margins, one for each side. Taken off the content area they leave the picture alone,
    // which must double exactly as the pixels do, from 40 x 30 to 80 x 60. Comparing the areas
    // with their margins would not give a factor of 2.
    const double frame = 2 * picture->GetFrameMargin();
    EXPECT_NEAR(2 * (content.Width() - frame), picture->GetContentAreaRect().Width() - frame, 1e-5);
    EXPECT_NEAR(2 * (content.Height() - frame), picture->GetContentAreaRect().Height() - frame, 1e-5);

    TestFolder::WriteBytes(mFolder.Path() / "bad.png", "no picture");
    const GRealRect bounds = picture->GetXBounds();
    // Comparing the pointer and not just the size shows that the refused file did not replace the
    // bitmap at all.
    const GXBitmap* second = picture->GetBitmap();
    ScopedMessageBoxLog boxes;
    SPictureOptions bad = options;
    bad.filePath = mFolder.Wide("bad.png");
    picture->ApplyPictureOptions(bad);
    EXPECT_EQ(std::vector<std::wstring>{GTextUtils::GetStringByKey(L"ZUZI_QT_INVALIDIMAGEFILE")}, boxes.Texts());
    EXPECT_EQ(options.filePath, picture->absolutePath);
    EXPECT_EQ(second, picture->GetBitmap());
    EXPECT_EQ(80, picture->pixelWidth);
    EXPECT_TRUE(picture->fileFound);
    EXPECT_EQ(bounds, picture->GetXBounds());

    // A record whose file is not valid leaves the file alone.
    SPictureOptions shared = bad;
    // The path still names the bad file. That no message appears shows that the file was not even
    // tried.
    shared.fileValid = false;
    boxes.Clear();
    picture->ApplyPictureOptions(shared);
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_EQ(options.filePath, picture->absolutePath);
}

TEST_F(PictureObject, ResettingTheRotationTurnsTheMarksBackWhereTheyAreOnThePage)
{
    GUIQuickTimePicture* picture = Insert(Picture("marks.png", 100, 80), 0);
    ASSERT_NE(nullptr, picture);
    GDataSet* run = mBrain.GetDataWorld()->CreateDataSet(L"Marks");
    GColumn* x = run->CreateColumn(L"X");
    GColumn* y = run->CreateColumn(L"Y");
    x->AppendValue(10.0);
    y->AppendValue(5.0);
    GVideoAnalysis& va = picture->videoAnalysis;
    // The series ties the two columns to the analysis as the x and y of its marks. A reset finds
    // the values it has to turn through this entry.
    va.data.pointSeries = {SVAPointSeries{run->GetID(), 0, x->GetID(), y->GetID(), 0, false}};
    va.data.rotationAngle = 0.5;
    // Where the mark lies on the page while the analysis is still turned by 0.5, worked out before
    // the reset changes the angle and the columns.
    const GRealPoint page = va.ConvertVAPointMovieToPage(va.data.origin, va.data.pixelDistance,
                                                         va.data.actualDistance, 0.5, GRealPoint(10.0, 5.0));
    SPictureOptions options;
    picture->GetPictureOptions(options);
    options.resetRotation = true;
    picture->ApplyPictureOptions(options);
    EXPECT_EQ(0.0, va.data.rotationAngle);
    // The same conversion with angle 0 and the values now in the columns. Landing on the same spot
    // means that the reset rewrote the data to make up for the lost rotation.
    const GRealPoint now = va.ConvertVAPointMovieToPage(va.data.origin, va.data.pixelDistance,
                                                        va.data.actualDistance, 0.0,
                                                        GRealPoint(x->GetValueAt(0), y->GetValueAt(0)));
    EXPECT_NEAR(page.x, now.x, 1e-9);
    EXPECT_NEAR(page.y, now.y, 1e-9);
}

TEST_F(PictureObject, TheOptionsDialogWorksOnACopyAndThePageAppliesItToEverySelectedPicture)
{
    SPictureOptions options;
    options.filePath = L"/pictures/a.png";
    bool accept = false;
    std::vector<bool> validShown;
    // The double takes the dialog's place while it is in scope. It changes the record on every
    // call, accepted or not, so a change that leaks through after a cancel would show.
    ScopedDialogDouble dialog(&GDialogs::DoPictureOptionsDlg,
                              [&](SPictureOptions* shown)
                              {
                                  validShown.push_back(shown->fileValid);
                                  shown->filePath = L"/pictures/b.png";
                                  shown->analysisType = 0;
                                  return accept;
                              });
    // The dialog was cancelled, so the changes it made to its copy are dropped and the caller's
    // record keeps its path and type.
    EXPECT_FALSE(GUIQuickTimePicture::RunPictureOptionsDialog(options));
    EXPECT_EQ(L"/pictures/a.png", options.filePath);
    EXPECT_EQ(-1, options.analysisType);
    accept = true;
    EXPECT_TRUE(GUIQuickTimePicture::RunPictureOptionsDialog(options));
    EXPECT_EQ(L"/pictures/b.png", options.filePath);

    // Two pictures of different files: the file is not offered, the
    // analysis goes to both, as one undo step.
    GUIQuickTimePicture* one = Insert(Picture("one.png", 20, 20));
    GUIQuickTimePicture* two = Insert(Picture("two.png", 20, 20));
    ASSERT_TRUE(one && two);
    // The two calls above left entries of their own, and the comparison below expects just the one
    // from the page.
    validShown.clear();
    const int undos = UndoSteps();
    EXPECT_TRUE(mPage->EditQTPictureOptions({one, two}));
    // For several pictures the file is marked as not valid. The path that the double writes is
    // then ignored, and each picture keeps its own file while both take the analysis type.
    EXPECT_EQ(std::vector<bool>{false}, validShown);
    EXPECT_EQ(undos + 1, UndoSteps());
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_ONQTPICTUREOPTIONS"), mBrain.mUndoLabels.back());
    EXPECT_EQ(mFolder.Wide("one.png"), one->absolutePath);
    EXPECT_EQ(mFolder.Wide("two.png"), two->absolutePath);
    EXPECT_EQ(0, one->GetVAType());
    EXPECT_EQ(0, two->GetVAType());
}

TEST_F(PictureObject, ASavedPictureOpensAgainAndAMotionAnalysisWritesItsStripAsTwo)
{
    const std::wstring path = Picture("saved.png", 50, 40);
    std::vector<std::pair<double, double>> sizes;
    for (int type : {-1, 0, 1})
    {
        GUIQuickTimePicture* picture = Insert(path, type);
        ASSERT_NE(nullptr, picture);
        sizes.emplace_back(picture->GetXBounds().Width(), picture->GetXBounds().Height());
        const std::wstring written = WrittenElements(*picture);
        const std::wstring state = std::to_wstring(picture->topControlsState);
        // Two tags carry the strip's state. The plain one holds 2 for type 0 whatever the state
        // is, and the one ending in _3_5 holds the true state. For the other types both agree.
        EXPECT_EQ(type == 0 ? L"2" : state, Element(written, L"QTTopMovieControllerVisible")) << type;
        EXPECT_EQ(state, Element(written, L"QTTopMovieControllerVisible_3_5")) << type;
    }

    // The page written and read back as the document does, then opened.
    const std::wstring section = Written(Page());
    GPage* reopened = ReadPage(section);
    const std::vector<int> ids = reopened->GetObjectIDsByTypeVector({75});
    ASSERT_EQ(3u, ids.size());
    std::vector<std::pair<double, double>> reopenedSizes;
    for (int id : ids)
    {
        auto* picture = dynamic_cast<GUIQuickTimePicture*>(reopened->GetDeepChildPtrFromID(id));
        ASSERT_NE(nullptr, picture);
        // A picture read from a document has only its path, so it is told to load before its
        // bitmap and bounds are looked at.
        picture->Message(147, nullptr);
        EXPECT_EQ(path, picture->absolutePath);
        EXPECT_TRUE(picture->fileFound);
        ASSERT_NE(nullptr, picture->GetBitmap());
        EXPECT_EQ(50u, picture->GetBitmap()->GetWidth());
        reopenedSizes.emplace_back(picture->GetXBounds().Width(), picture->GetXBounds().Height());
    }
    // Reopened, the plain picture keeps its size: the frame that loading
    // adds is not added to one already written. (The analysed ones get
    // their column and strip back when they are laid out.)
    std::sort(sizes.begin(), sizes.end());
    // Sorting both lists frees the test from the order in which the reopened page gives its
    // objects. The smallest pair is taken for the plain picture, which has neither column nor
    // strip.
    std::sort(reopenedSizes.begin(), reopenedSizes.end());
    EXPECT_NEAR(sizes[0].first, reopenedSizes[0].first, 1e-9);
    EXPECT_NEAR(sizes[0].second, reopenedSizes[0].second, 1e-9);
}

TEST_F(PictureObject, APictureInsertedFromTheMenuShowsOnThePage)
{
    // The pixels are counted by this exact colour, so the other picture on the page has a clearly
    // different one.
    const QColor colour(30, 110, 220);
    const std::wstring path = Picture("shown-on-page.png", 160, 90, colour);
    CWinFileDialogs::SetAnswerer(
        [&](const CWinFileDialogs::Request&, std::wstring* chosen)
        {
            *chosen = path;
            return true;
        });
    mPage->SetXBounds(GRealRect(0, 0, 10, 7.5));
    mFrame->show();
    mPage->ShowPage();
    ASSERT_TRUE(mPage->OSHasWindow());
    // The page has been drawn once before the user reaches its menu.
    QWidget* window = mPage->OSGetWindow()->GetWindow();
    // Grabbing the window makes it paint, which leaves the page's transformation as a user's page
    // would have it when the picture's size is worked out.
    window->grab();
    Page().OnInsertObject(401, nullptr);
    CWinFileDialogs::SetAnswerer(nullptr);
    const std::vector<int> ids = mPage->GetObjectIDsByTypeVector({75});
    ASSERT_EQ(1u, ids.size());
    auto* picture = dynamic_cast<GUIQuickTimePicture*>(mPage->GetDeepChildPtrFromID(ids[0]));
    ASSERT_NE(nullptr, picture);
    picture->InvalidateAndRedraw();
    // Beside it a picture set up for motion analysis, and one whose file
    // went missing after the document was saved.
    GFileRef other(Picture("analysed-on-page.png", 120, 80, QColor(40, 160, 60)), 0);
    SNewPictureInfo info;
    info.m_analysisType = 0;
    info.m_file = &other;
    // The record names the file, so no dialog is needed; its answerer has already been taken away.
    const int analysedID = mPage->CreateNewUIObject(401, &info);
    auto* analysed = dynamic_cast<GUIQuickTimePicture*>(mPage->GetDeepChildPtrFromID(analysedID));
    ASSERT_NE(nullptr, analysed);
    GRealRect moved = analysed->GetXBounds();
    // Moved four inches to the right, so that it does not cover the first picture, whose pixels
    // are counted below.
    moved.Offset(4.0, 0.0);
    analysed->SetXBounds(moved);
    GUIQuickTimePicture* missing = Named(mFolder.Wide("missing-on-page.png"));
    missing->SetXBounds(GRealRect(1.0, 4.0, 4.0, 5.5));
    // Named() only puts the object on the page, so this step is made here, before the picture is
    // shown in a real window.
    missing->OS_XInitializeOSUIObject(mPage);
    missing->Message(147, nullptr);
    mPage->SelectAll(false);
    mPage->MarkAllObjectsStale();
    // Redraws wait as events, so they have to be handled before the window is grabbed.
    QApplication::processEvents();
    const QImage shot = window->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    // The shot is kept for a person to look at and no expectation reads the file. It goes beside
    // the folder named by the variable, or into the temporary folder when that is not set.
    const QString bin = QString::fromLocal8Bit(qgetenv("DUNMAR_BIN_DIR"));
    shot.save(bin.isEmpty() ? QDir(QDir::tempPath()).filePath("picture-page.png")
                            : QDir(bin).filePath("../picture-page.png"));
    int matching = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixelColor(x, y) == colour)
                ++matching;
    // The picture's pixels are on the page, about at its size on the screen.
    const double scale = window->width() / (10.0 * GDrawing::sScreenPixelsPerInch);
    EXPECT_GT(matching, 160 * 90 * scale * scale / 2);
    EXPECT_LT(matching, 160 * 90 * scale * scale * 2);
}
} // namespace
