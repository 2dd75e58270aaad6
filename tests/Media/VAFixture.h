// Movies and pictures under video analysis on the page of MovieFixture, at
// 72 screen pixels per inch, and the mouse as the page window delivers it:
// events at element-local points, classified by the element's areas and
// handed through the page.
#pragma once

#include "MovieFixture.h"

#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GPage.h"
#include "GUIQuickTimePicture.h"
#include "GXButtonControl.h"
#include "GXMouseEvent.h"
#include "GXVAController.h"
#include "SNewPictureInfo.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Answers the point-series menu for the test's lifetime, recording what was
// offered.
class MenuAnswer
{
public:
    explicit MenuAnswer(int command)
    {
        GXVAController::SetMenuAnswerForTesting(
            [this, command](const std::vector<std::wstring>& items, int checked)
            {
                mItems = items;
                mChecked = checked;
                ++mCalls;
                return command;
            });
    }
    ~MenuAnswer() { GXVAController::SetMenuAnswerForTesting(nullptr); }
    MenuAnswer(const MenuAnswer&) = delete;
    MenuAnswer& operator=(const MenuAnswer&) = delete;

    std::vector<std::wstring> mItems;
    int mChecked = -2;
    int mCalls = 0;
};

class VAFixture : public MovieFixture
{
protected:
    VAFixture()
    {
        mPage->GetDrawingContext().SetTransformation(GRealRect(0.0, 0.0, 10.0, 7.5),
                                                     GRealRect(0.0, 0.0, 720.0, 540.0));
    }

    // A picture of 216 by 144 pixels (3 by 2 inches) set up for motion
    // analysis, as Insert > Picture makes one, its areas laid out.
    GUIQuickTimePicture* AnalysedPicture()
    {
        QImage image(216, 144, QImage::Format_RGB32);
        image.fill(QColor(90, 140, 200));
        EXPECT_TRUE(image.save(QString::fromStdString(mFolder.Narrow("analysed.png"))));
        auto* picture = new GUIQuickTimePicture(mPage);
        picture->SetXBounds(GRealRect(1.0, 1.0, 3.0, 2.0));
        GFileRef file(mFolder.Wide("analysed.png"), 0);
        SNewPictureInfo info;
        info.m_analysisType = 0;
        info.m_file = &file;
        EXPECT_NE(-1, picture->Message(258, &info));
        EXPECT_TRUE(mPage->InsertObject(picture, 0, false));
        LayOut(picture);
        return picture;
    }

    // A picture set up for gel analysis, as Insert > Picture makes one; the
    // image the test gives, or a dark one of 216 by 144 pixels.
    GUIQuickTimePicture* GelPicture(QImage image = QImage())
    {
        if (image.isNull())
        {
            image = QImage(216, 144, QImage::Format_RGB32);
            image.fill(QColor(30, 30, 30));
        }
        EXPECT_TRUE(image.save(QString::fromStdString(mFolder.Narrow("gel.png"))));
        auto* picture = new GUIQuickTimePicture(mPage);
        picture->SetXBounds(GRealRect(1.0, 1.0, 3.0, 2.0));
        GFileRef file(mFolder.Wide("gel.png"), 0);
        SNewPictureInfo info;
        info.m_analysisType = kVATypeGel;
        info.m_file = &file;
        EXPECT_NE(-1, picture->Message(258, &info));
        EXPECT_TRUE(mPage->InsertObject(picture, 0, false));
        LayOut(picture);
        return picture;
    }

    // A generated movie of 320 by 240 pixels (30 frames at 25 per second)
    // with its analysis column shown, as the movie bar's toggle does it.
    GUIQuickTimeMovie* AnalysedMovie(const std::string& name = "analysed.mp4")
    {
        MovieSpec spec;
        spec.width = 320;
        spec.height = 240;
        spec.container = "mp4";
        GUIQuickTimeMovie* movie = Insert(Movie(name, spec));
        EXPECT_NE(nullptr, movie);
        if (!movie)
            return nullptr;
        movie->ShowVAControls();
        LayOut(movie);
        return movie;
    }

    void LayOut(GUIQuickTime* media) { media->ResizeElementAreas(&mPage->GetDrawingContext()); }

    // The element-local point at the fractions of the content's width and
    // height.
    static GRealPoint InContent(const GUIQuickTime* media, double fx, double fy)
    {
        const GRealRect content = media->GetContentAreaRect();
        return GRealPoint(content.left + fx * content.Width(), content.top + fy * content.Height());
    }
    // The element-local point at the fractions of the drawn frame's width
    // and height.
    static GRealPoint InFrame(const GUIQuickTime* media, double fx, double fy)
    {
        const GRealRect frame = media->GetFrameRect();
        return GRealPoint(frame.left + fx * frame.Width(), frame.top + fy * frame.Height());
    }
    static GRealPoint InArea(const GUIQuickTime* media, const wchar_t* area)
    {
        const GRealRect rect = media->GetElementAreaRect(area);
        return GRealPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }

    // --- The mouse through the element and the page ---
    static void Deliver(GUIQuickTime* media, const GRealPoint& local, int button, bool down, int clicks)
    {
        GXMouseEvent event;
        event.position = local;
        event.button = button;
        event.buttonDown = down;
        event.clickCount = clicks;
        media->XHandleMouseEvent(event);
    }
    static void PressAt(GUIQuickTime* media, const GRealPoint& local, int clicks = 1)
    {
        Deliver(media, local, 1, true, clicks);
    }
    static void DragTo(GUIQuickTime* media, const GRealPoint& local) { Deliver(media, local, 0, true, 0); }
    static void ReleaseAt(GUIQuickTime* media, const GRealPoint& local)
    {
        Deliver(media, local, 1, false, 0);
    }
    static void ClickAt(GUIQuickTime* media, const GRealPoint& local)
    {
        PressAt(media, local);
        ReleaseAt(media, local);
    }
    static void DragFromTo(GUIQuickTime* media, const GRealPoint& from, const GRealPoint& to)
    {
        PressAt(media, from);
        DragTo(media, to);
        ReleaseAt(media, to);
    }

    // --- The buttons of the analysis column ---
    static GXButtonControl* Button(const GUIQuickTime* media, std::int32_t id)
    {
        return dynamic_cast<GXButtonControl*>(media->vaController->GetControl(id));
    }
    // The button's state as it would be drawn now.
    static int State(const GUIQuickTime* media, std::int32_t id)
    {
        media->vaController->UpdateControls();
        return Button(media, id)->GetState();
    }
    static void ClickButton(GUIQuickTime* media, std::int32_t id)
    {
        media->vaController->PositionControls();
        const GRealRect bounds = media->vaController->GetControl(id)->GetBounds();
        ClickAt(media, GRealPoint((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2));
    }

    // --- The analysis's data ---
    static GColumn* Column(int id) { return dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(id)); }
    static const SVAPointSeries& Series(const GUIQuickTime* media, std::size_t i = 0)
    {
        return media->videoAnalysis.data.pointSeries.at(i);
    }
    static std::vector<double> Values(int columnID)
    {
        std::vector<double> values;
        if (const GColumn* column = Column(columnID))
            for (std::uint32_t row = 0; row < column->GetNumCells(); ++row)
            {
                double value = 0.0;
                values.push_back(column->GetValue(row, value, true) ? value : NAN);
            }
        return values;
    }
    // Where the marked point of the row stands, element-local.
    static GRealPoint PageOfRow(const GUIQuickTime* media, std::size_t series, std::uint32_t row)
    {
        const SVAPointSeries& s = Series(media, series);
        const GVideoAnalysis& va = media->videoAnalysis;
        return va.ConvertVAPointMovieToPage(
            va.data.origin, va.data.pixelDistance, va.data.actualDistance, va.data.rotationAngle,
            GRealPoint(Column(s.xColumnID)->GetValueAt(row), Column(s.yColumnID)->GetValueAt(row)));
    }
    int UndoCount() const { return static_cast<int>(mBrain.GetUndoStack().size()); }
};
