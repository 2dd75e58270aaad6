// GDataSet: the DataSet block of documents, undo records and clipboard data.
#include "GDataSet.h"

#include "GColumn.h"
#include "GDataWorld.h"
#include "GFileIO.h"
#include "GFunctionModel.h"
#include "GMessageIds.h"
#include "GTextUtils.h"

#include <memory>

void GDataSet::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    using T = GFileIO::ETag;
    GFileIO::WriteStartTag(stream, T::kTagDataSet, true);
    GStdObject::WriteToXDUDStream(stream);
    // Texts that users type never end their tag.
    GFileIO::WriteTag(stream, T::kTagDataSetName, GTextUtils::EscapeForTag(mName, true));
    GFileIO::WriteTag(stream, T::kTagDataSetComments, GTextUtils::EscapeForTag(mComments, true));
    GFileIO::WriteTag(stream, T::kTagDataSetSourceName, GTextUtils::EscapeForTag(mSourceName, false));
    GFileIO::WriteFlag(stream, T::kTagDataSetShowInDataBrowser, mShowInDataBrowser);
    GFileIO::WriteFlag(stream, T::kTagDataSetHistogram, mHistogram);
    GFileIO::WriteFlag(stream, T::kTagDataSetFFT, mFFT);
    GFileIO::WriteFlag(stream, T::kTagDataSetLatest, mLatest);
    GFileIO::WriteFlag(stream, T::kTagDataSetAutoCreated, mAutoCreated);
    GFileIO::WriteFlag(stream, T::kTagDataSetStoredRun, mStoredRun);
    GFileIO::WriteFlag(stream, T::kTagDataSetPrediction, mPrediction);
    GFileIO::WriteFlag(stream, T::kTagDataSetVideoAnalysis, mVideoAnalysis);
    GFileIO::WriteFlag(stream, T::kTagDataSetGraphMatch, mGraphMatch);
    MessageToAllChildren(Msg::kWriteBlock, &stream, true);
    GFileIO::WriteEndTag(stream, T::kTagDataSet, true);
}

bool GDataSet::ProcessTag(GFileIO& reader, int tag)
{
    StSuspendedBroadcasts quiet(*this);
    using T = GFileIO::ETag;
    auto flag = [&] { return GTextUtils::ConvertStringToInteger(reader.GetTagContent(tag)) == 1; };

    switch (tag)
    {
    case T::kTagDataColumn:
    {
        // Freed, with what it read, when the read throws (runs out of memory).
        std::unique_ptr<GColumn> column(new GColumn(this));
        {
            StSuspendedBroadcasts quietColumn(*column);
            // Automatic precision is on only when the document says so.
            column->SetAutomaticDecimal(false);
            column->DeleteRows(0, static_cast<std::uint32_t>(-1));
            column->ReadFromFile(reader);
            // A stored colour and point style stay: no colour is chosen.
            AddDataObject(column.release(), false);
        }
        return true;
    }
    case T::kTagFunctionModel:
    {
        auto* model = new GFunctionModel(this);
        {
            StSuspendedBroadcasts quietModel(*model);
            model->ReadFromFile(reader);
            AddNewFunctionModel(model, false);
        }
        return true;
    }
    case T::kTagDataSetName:
    {
        // Older documents stored "&" as "&amp;"; that goes before the escapes,
        // so that an escaped "&" followed by "amp;" stays as written.
        std::wstring name = reader.GetTagContent(tag);
        GTextUtils::ReplaceAllInPlace(name, L"&amp;", L"&");
        name = GTextUtils::UnescapeCharacters(name);
        if (auto* world = dynamic_cast<GDataWorld*>(GetObjectPtrFromID(6)))
            name = world->MakeUniqueDataSetName(name);
        SetName(name);
        return true;
    }
    case T::kTagDataSetComments:
        mComments =
            GTextUtils::OSConvertLineEndings(GTextUtils::UnescapeCharacters(reader.GetTagContent(tag)));
        return true;
    case T::kTagDataSetSourceName:
        mSourceName = GTextUtils::UnescapeCharacters(reader.GetTagContent(tag));
        return true;
    case T::kTagDataSetShowInDataBrowser:
        mShowInDataBrowser = flag();
        return true;
    case T::kTagDataSetHistogram:
        mHistogram = flag();
        return true;
    case T::kTagDataSetFFT:
        mFFT = flag();
        return true;
    case T::kTagDataSetLatest:
        mLatest = flag();
        // Columns read before the flag (a damaged block) are drawn as the
        // run is, like those read after it.
        for (int id : GetChildIDVector())
            if (auto* object = dynamic_cast<GQZTData*>(GetObjectPtrFromID(id)))
                object->SetThickLines(mLatest);
        return true;
    case T::kTagDataSetAutoCreated:
        mAutoCreated = flag();
        return true;
    case T::kTagDataSetStoredRun:
        mStoredRun = flag();
        return true;
    case T::kTagDataSetPrediction:
        mPrediction = flag();
        return true;
    case T::kTagDataSetVideoAnalysis:
        mVideoAnalysis = flag();
        return true;
    case T::kTagDataSetGraphMatch:
        mGraphMatch = flag();
        return true;
    default:
        return GStdObject::ProcessTag(reader, tag);
    }
}
