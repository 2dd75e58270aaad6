// The memory the document's pictures and movies take together: one decode
// of a file shared by the objects that show it, pictures decoded at the size
// they are shown, one budget for all of them refused past with a message
// before a picture of the file is made, and the files a document could not
// show told once per open. Crafted files are written by the test: a
// 106 KB PNG of 8192 x 4096 pixels, FFmpeg's movies.
#include "MovieFixture.h"

#include "GApplicationBrain.h"
#include "GDialogs.h"
#include "CraftedPng.h"
#include "DialogDoubles.h"
#include "GDocument.h"
#include "GFileRef.h"
#include "GMediaBudget.h"
#include "GTextUtils.h"
#include "GUIQuickTimePicture.h"
#include "GXBitmap.h"
#include "LargestAllocation.h"
#include "ModalDialogs.h"
#include "PlatformMovie.h"
#include "SNewPictureInfo.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

class MediaBudget : public MovieFixture
{
protected:
    MediaBudget() { mHeldBefore = GMediaBudget::GetHeldBytes(); }
    ~MediaBudget() override { GMediaBudget::SetBudgetBytesForTesting(0); }

    // A picture object made for the file as Insert > Picture makes one, put
    // on the page; null when it gave up.
    GUIQuickTimePicture* InsertPicture(const std::wstring& path)
    {
        auto* picture = new GUIQuickTimePicture(mPage);
        picture->SetXBounds(GRealRect(1.0, 1.0, 3.0, 2.0));
        GFileRef file(path, 0);
        SNewPictureInfo info;
        info.m_file = &file;
        if (picture->Message(258, &info) == -1)
        {
            delete picture;
            return nullptr;
        }
        EXPECT_TRUE(mPage->InsertObject(picture, 0, false));
        return picture;
    }
    std::wstring Written(const std::string& name, const std::string& bytes)
    {
        TestFolder::WriteBytes(mFolder.Path() / name, bytes);
        return mFolder.Wide(name);
    }
    std::uint64_t Held() const { return GMediaBudget::GetHeldBytes() - mHeldBefore; }

    // The document saved at the path and opened again, its movies and
    // pictures read back from it.
    bool SaveAndOpen(const std::wstring& path)
    {
        GFileRef file(path, 0);
        Document().SetFileRef(file);
        if (!Document().DoSaveCurrentFile(0, false, nullptr, L"", false, true))
            return false;
        return Open(path);
    }
    bool Open(const std::wstring& path)
    {
        GFileRef file(path, 0);
        ScopedDialogDouble keep(&GDialogs::DoSaveChangesDlg, [](const std::wstring&) { return 1; });
        return Document().OpenFile(&file, false, L"", false);
    }
    // The document's objects of the kind (objects are made anew by opening).
    template <typename Kind> std::vector<Kind*> ObjectsOfTheDocument(int type)
    {
        std::vector<Kind*> found;
        for (int id : Document().GetObjectIDsOfType(type))
            if (auto* object = dynamic_cast<Kind*>(GStdObject::GetObjectPtrFromID(id)))
                found.push_back(object);
        return found;
    }

    std::uint64_t mHeldBefore = 0;
};

// Ten pictures of one 8192 x 4096 PNG (4 bytes a pixel, 128 MiB decoded
// whole) hold one decode between them, a quarter of the picture each way
// (2048 x 1024, 8 MiB: no less than the 800 pixels a new picture is shown
// at); read back from the document they share one decode for the size
// their bounds show (1024 x 512); one drawn larger has it decoded again for
// that size.
TEST_F(MediaBudget, PicturesOfOneFileShareOneDecodeAtTheSizeTheyAreShown)
{
    const std::string png = BlackRgbPng(8192, 4096);
    ASSERT_LT(png.size(), 200000u);
    const std::wstring path = Written("wide.png", png);
    std::vector<GUIQuickTimePicture*> pictures;
    for (int i = 0; i < 10; ++i)
    {
        pictures.push_back(InsertPicture(path));
        ASSERT_NE(nullptr, pictures.back());
    }
    for (const GUIQuickTimePicture* picture : pictures)
    {
        EXPECT_EQ(8192, picture->pixelWidth);
        EXPECT_EQ(4096, picture->pixelHeight);
        EXPECT_EQ(2048u, picture->GetBitmap()->GetDecodedWidth());
        EXPECT_EQ(1024u, picture->GetBitmap()->GetDecodedHeight());
    }
    EXPECT_EQ(2048u * 1024u * 4u, Held());

    ASSERT_TRUE(SaveAndOpen(mFolder.Wide("pictures.tvrk")));
    pictures = ObjectsOfTheDocument<GUIQuickTimePicture>(75);
    ASSERT_EQ(10u, pictures.size());
    for (const GUIQuickTimePicture* picture : pictures)
    {
        ASSERT_NE(nullptr, picture->GetBitmap());
        EXPECT_EQ(1024u, picture->GetBitmap()->GetDecodedWidth());
    }
    EXPECT_EQ(1024u * 512u * 4u, Held());

    // Printed at 150 pixels an inch: decoded again, for that one, at the
    // size it is drawn (1666 pixels wide: a quarter of the picture).
    GUIQuickTimePicture* printed = pictures.front();
    QImage image(150 * 12, 150, QImage::Format_RGB32);
    QPainter painter(&image);
    CPainterDC device(&painter);
    GXDrawingContext context(true);
    context.SetTransformation(GRealRect(0.0, 0.0, 12.0, 1.0), GRealRect(0.0, 0.0, 150.0 * 12, 150.0));
    context.mDeviceContext = &device;
    printed->XDrawSelf(&context);
    painter.end();
    const double drawn = printed->GetFrameRect().Width() * 150.0;
    EXPECT_GE(printed->GetBitmap()->GetDecodedWidth(), drawn);
    EXPECT_LT(printed->GetBitmap()->GetDecodedWidth(), 2 * drawn + 2);
    for (const GUIQuickTimePicture* picture : pictures)
    {
        if (picture != printed)
        {
            EXPECT_EQ(1024u, picture->GetBitmap()->GetDecodedWidth());
        }
    }
}

// Ten movie objects on one movie share its reading and decoding, counted
// once against the budget; each shows its own frame, drawn into a picture of
// its own that counts too.
TEST_F(MediaBudget, MoviesOfOneFileShareOneDecoderAndEachShowsItsOwnFrame)
{
    MovieSpec spec;
    spec.codec = "mjpeg";
    const std::wstring path = Movie("shared.avi", spec);
    std::vector<GUIQuickTimeMovie*> movies;
    std::uint64_t heldByOne = 0;
    for (int i = 0; i < 10; ++i)
    {
        movies.push_back(Insert(path));
        ASSERT_NE(nullptr, movies.back());
        if (i == 0)
            heldByOne = Held();
    }
    EXPECT_GE(heldByOne, 64u * 48u * GMediaBudget::kMovieBytesPerPixel);
    for (const GUIQuickTimeMovie* movie : movies)
        EXPECT_EQ(10, movie->movie->GetFileShareCount());
    // The movies' bar buttons are pictures counted too, shared as well.
    EXPECT_EQ(heldByOne, Held());
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 10; ++i)
        {
            const int frame = round == 0 ? 3 * i % 29 : 28 - 2 * i;
            movies[static_cast<std::size_t>(i)]->SetCurrentTimeValue(frame);
            EXPECT_NEAR(MovieFixtures::GreyOfFrame(frame), PaintedGrey(movies[static_cast<std::size_t>(i)]), 3)
                << i << " at " << frame;
        }
    // Written anew, the file is another: a movie of it decodes it afresh.
    Movie("shared.avi", spec);
    GUIQuickTimeMovie* fresh = Insert(path);
    ASSERT_NE(nullptr, fresh);
    EXPECT_EQ(1, fresh->movie->GetFileShareCount());
    // Each painted movie's own picture (RGB, its size on this page) counts.
    std::uint64_t surfaces = 0;
    for (const GUIQuickTimeMovie* movie : movies)
    {
        const auto* surface = static_cast<const QImage*>(movie->frameSurface);
        ASSERT_NE(nullptr, surface);
        surfaces += static_cast<std::uint64_t>(surface->width()) * surface->height() * 3;
    }
    EXPECT_EQ(heldByOne + 64u * 48u * GMediaBudget::kMovieBytesPerPixel + surfaces, Held());
    for (GUIQuickTimeMovie* movie : movies)
        GStdObject::DeleteChildByID(mPage, movie->GetID());
    EXPECT_EQ(heldByOne, Held());
}

// Past the budget a new movie or picture is refused with its message, and
// before a picture of its size is made.
TEST_F(MediaBudget, PastTheBudgetAMovieOrPictureIsRefusedWithItsMessageBeforeItsPicturesAreMade)
{
    MovieSpec spec;
    spec.codec = "mjpeg";
    spec.width = 1920;
    spec.height = 1080;
    spec.frames = 3;
    const std::wstring moviePath = Movie("hd.avi", spec);
    const std::wstring picturePath = Written("wide.png", BlackRgbPng(8192, 4096));
    // Room for a little beside what is held: not for a high-definition
    // movie (18.7 MB), nor for the picture's decode.
    GMediaBudget::SetBudgetBytesForTesting(GMediaBudget::GetHeldBytes() + 4000000);
    {
        ScopedMessageBoxLog boxes;
        const LargestAllocation largest;
        int answer = 0;
        EXPECT_EQ(nullptr, Insert(moviePath, &answer));
        EXPECT_EQ(nullptr, InsertPicture(picturePath));
        EXPECT_EQ((std::vector<std::wstring>{Text(L"ZUZI_QT_OVERBUDGET"), Text(L"ZUZI_QT_OVERBUDGET")}), boxes.Texts());
        if (largest.Bytes() >= 0)
        {
            EXPECT_LT(largest.Bytes(), 1920 * 1080) << "a picture of the file was made";
        }
    }
    EXPECT_EQ(0u, Held());
    // With room, both are shown.
    GMediaBudget::SetBudgetBytesForTesting(0);
    ScopedMessageBoxLog boxes;
    EXPECT_NE(nullptr, Insert(moviePath));
    EXPECT_NE(nullptr, InsertPicture(picturePath));
    EXPECT_TRUE(boxes.Texts().empty());
}

// A document whose files have changed since it was saved: one picture is
// text now, one is larger than any shown, a movie would pass the budget.
// Each object shows why in place of its picture, and the user is told once
// per open, in one message naming each file and why; the picture that can
// be shown is.
TEST_F(MediaBudget, OpeningADocumentTellsOnceWhichFilesCannotBeShownAndWhy)
{
    const std::wstring shown = Written("shown.png", BlackRgbPng(40, 30));
    const std::wstring text = Written("text.png", BlackRgbPng(40, 30));
    const std::wstring wide = Written("wide.png", BlackRgbPng(40, 30));
    MovieSpec spec;
    spec.codec = "mjpeg";
    spec.width = 1920;
    spec.height = 1080;
    spec.frames = 3;
    const std::wstring movie = Movie("hd.avi", spec);
    for (const std::wstring& path : {shown, text, wide})
        ASSERT_NE(nullptr, InsertPicture(path));
    ASSERT_NE(nullptr, Insert(movie));
    const std::wstring document = mFolder.Wide("lesson.tvrk");
    GFileRef file(document, 0);
    Document().SetFileRef(file);
    ASSERT_TRUE(Document().DoSaveCurrentFile(0, false, nullptr, L"", false, true));

    Written("text.png", "not a picture at all");
    Written("wide.png", BlackRgbPng(9000, 4));
    for (int open = 0; open < 2; ++open)
    {
        SCOPED_TRACE(open);
        // Nothing of this document held: room for the pictures, not the movie.
        GMediaBudget::SetBudgetBytesForTesting(mHeldBefore + 1000000);
        ScopedMessageBoxLog boxes;
        ASSERT_TRUE(Open(document));
        const std::wstring told = Text(L"ZUZI_QT_NOTSHOWN");
        ASSERT_EQ(1u, boxes.Texts().size());
        const std::wstring& message = boxes.Texts().front();
        EXPECT_EQ(0u, message.find(told.substr(0, told.find(L'%'))));
        for (const auto& [name, why] : {std::pair{L"\"text.png\": ", L"ZUZI_QT_INVALIDIMAGEFILE"},
                                        std::pair{L"\"wide.png\": ", L"ZUZI_QT_TOOLARGE"},
                                        std::pair{L"\"hd.avi\": ", L"ZUZI_QT_OVERBUDGET"}})
            EXPECT_NE(std::wstring::npos, message.find(std::wstring(name) + Text(why)))
                << std::string(message.begin(), message.end());
        EXPECT_EQ(std::wstring::npos, message.find(L"shown.png"));
        // The objects say it too.
        for (GUIQuickTimePicture* picture : ObjectsOfTheDocument<GUIQuickTimePicture>(75))
        {
            const bool fine = picture->GetAbsolutePath() == shown;
            EXPECT_EQ(fine, picture->ShowsPicture()) << std::string(picture->GetAbsolutePath().begin(),
                                                                    picture->GetAbsolutePath().end());
            EXPECT_EQ(fine, picture->refusal == 0);
        }
        const std::vector<GUIQuickTimeMovie*> movies = ObjectsOfTheDocument<GUIQuickTimeMovie>(74);
        ASSERT_EQ(1u, movies.size());
        EXPECT_EQ(GUIQuickTime::kMediaOverBudget, movies.front()->refusal);
        RecordedDrawing drawing;
        movies.front()->XDrawSelf(&drawing.context);
        EXPECT_TRUE(std::any_of(drawing.device.mCalls.begin(), drawing.device.mCalls.end(),
                                [](const std::string& call) { return call.find("hd.avi") != std::string::npos; }));
    }
}
} // namespace
