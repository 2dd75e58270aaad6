// Movies on the page of MediaFixture, made from files the test writes with
// FFmpeg into its own folder.
#pragma once

#include "MediaFixture.h"

#include "CPainterDC.h"
#include "GUIQuickTimeMovie.h"
#include "MovieFixtures.h"
#include "TestFolder.h"

#include <QImage>
#include <QPainter>

#include <string>

class MovieFixture : public MediaFixture
{
protected:
    // Writes the movie into the test's folder; its full path.
    std::wstring Movie(const std::string& name, const MovieSpec& spec = MovieSpec())
    {
        EXPECT_TRUE(MovieFixtures::WriteMovie(mFolder.Narrow(name), spec));
        return mFolder.Wide(name);
    }

    // A movie object as the page makes one for a file (259), then put on
    // the page; null when it gave up.
    GUIQuickTimeMovie* Insert(const std::wstring& path, int* answer = nullptr)
    {
        auto* movie = new GUIQuickTimeMovie(mPage);
        movie->SetXBounds(GRealRect(1.0, 1.0, 3.0, 2.0));
        std::wstring given = path;
        const int result = movie->Message(259, &given);
        if (answer)
            *answer = result;
        if (result == -1)
        {
            delete movie;
            return nullptr;
        }
        EXPECT_TRUE(mPage->InsertObject(movie, 0, false));
        return movie;
    }

    // A movie object as a document read it: its file named, nothing loaded.
    GUIQuickTimeMovie* Named(const std::wstring& path)
    {
        auto* movie = new GUIQuickTimeMovie(mPage);
        EXPECT_TRUE(mPage->InsertObject(movie, 0, false));
        movie->SetXBounds(GRealRect(1.0, 1.0, 3.0, 2.0));
        movie->absolutePath = path;
        return movie;
    }

    // The grey of the middle of the movie's content after a paint through
    // the page's own drawing context onto a picture.
    int PaintedGrey(GUIQuickTimeMovie* movie)
    {
        QImage image(720, 540, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        CPainterDC device(&painter);
        GXDrawingContext& context = mPage->GetDrawingContext();
        context.mDeviceContext = &device;
        movie->XDrawSelf(&context);
        context.mDeviceContext = nullptr;
        painter.end();
        const GRealRect content = movie->GetElementAreaRect(L"GXE_PictureContent");
        const GIntPoint middle = context.LogicalToDevice(
            GRealPoint((content.left + content.right) / 2, (content.top + content.bottom) / 2));
        EXPECT_TRUE(image.valid(middle.x, middle.y));
        return image.valid(middle.x, middle.y) ? qGray(image.pixel(middle.x, middle.y)) : -1;
    }

    TestFolder mFolder;
};
