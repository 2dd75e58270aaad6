// The document's section of the native file: writing it, reading it back,
// and what the object readers ask of the document while a file is read.
#include "GDocument.h"

#include "GApplicationBrain.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDrawing.h"
#include "GFileIO.h"
#include "GFileNumberFacet.h"
#include "GMathEngine.h"
#include "GMessageIds.h"
#include "GPage.h"
#include "GPreferences.h"
#include "GReplayWindow.h"
#include "GSourceServer.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUIObject.h"
#include "GUtils.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>
#include <sstream>

namespace
{
using T = GFileIO::ETag;

// A double as file streams write it, at the given precision, whatever the
// locale of the stream the caller passes.
std::wstring FileNumber(double value, std::streamsize precision)
{
    // A stream of its own keeps the caller's locale and precision out of the result and leaves
    // both unchanged. The file locale is set before the number is written because it decides how
    // the digits and the decimal mark come out.
    std::wostringstream text;
    text.imbue(GFileNumberFacet::GetFileLocale());
    text.precision(precision);
    text << value;
    return text.str();
}

int FileIOPrecision()
{
    return static_cast<int>(GFileNumberFacet::GetFileIOPrecision());
}

// A constant's value or step: twelve decimals, as files have always held
// them, unless that form loses significant digits that the general form
// keeps (6.626e-34 would be written as 0); readers accept both.
std::wstring ConstantNumber(double value)
{
    // The fixed form is the default result; the steps below only decide whether it may stand. For
    // 1/3 it gives 0.333333333333.
    const std::wstring fixed = GTextUtils::ConvertNumberToString(value, 12, 1, true);
    // Infinity and NaN skip the comparison, which could not settle them: a NaN is unequal even to
    // itself.
    if (!std::isfinite(value))
        return fixed;
    // The value as twelve significant digits can hold it, read back as a number. Comparing against
    // this rather than the raw value keeps digits beyond the twelfth from forcing the general
    // form.
    const double significant =
        GTextUtils::ConvertStringToNumber(GTextUtils::ConvertNumberToString(value, 12, 0, true));
    // The fixed form is kept if it gives that number back. 0.5 becomes 0.500000000000 and reads as
    // 0.5, so it passes; 6.626e-34 becomes twelve zero decimals, reads as 0 and fails.
    if (GTextUtils::ConvertStringToNumber(GTextUtils::ConvertNumberToString(significant, 12, 1, true)) ==
        significant)
        return fixed;
    // Written from the full value, not from the one rounded to twelve digits, so no more is lost
    // than the file precision requires.
    return FileNumber(value, FileIOPrecision());
}

// Only the number 1 counts as set; 0, 2 or -1 read as not set.
bool IsFlag(const std::wstring& text)
{
    return GTextUtils::ConvertStringToInteger(text) == 1;
}

// The word at the index, empty past the end.
std::wstring WordAt(const std::vector<std::wstring>& words, size_t index)
{
    // Lets the readers below ask for a fixed number of words from a line that may hold fewer,
    // without indexing past the end.
    return index < words.size() ? words[index] : std::wstring();
}

int ClampToInt(std::int64_t value)
{
    // The clamp comes before the cast, which would otherwise change a number outside the range of
    // int. 3000000000 becomes 2147483647.
    return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

// Texts that users type, and texts kept from the file read (a damaged file
// can leave markup in them), stay inside their tag whatever they hold.
std::wstring TagText(const std::wstring& text)
{
    // The reading side undoes this with UnescapeCharacters. A new text tag written through here
    // needs that call in ProcessTag as well.
    return GTextUtils::EscapeForTag(text, false);
}
} // namespace

// --- Writing ---

void GDocument::WriteToXDUDStream(std::wostream& stream)
{
    // The brain may be null, so what depends on it is tested below: the version then comes from
    // the platform call and the replay window's tags are left out.
    GApplicationBrain* brain = GetAppBrain();
    // Separates the numbers of the two rectangles below. The key has to yield white space, since
    // ProcessTag takes those rectangles apart with SplitAtWhiteSpace.
    const std::wstring space = GTextUtils::GetStringByKey(L"ZUZI_SPACE");

    GFileIO::WriteStartTag(stream, T::kTagDocument, true);
    // Written here and again just before the end tag. ProcessTag flips mCoherent at each one, so a
    // whole section leaves the flag as it was, while a section cut off in between leaves it
    // flipped.
    GFileIO::WriteInt(stream, T::kTagFileCoherence, 1);
    GPreferences* prefs = brain ? brain->GetPreferences() : nullptr;
    GFileIO::WriteTag(stream, T::kTagVersion,
                      prefs ? prefs->GetProductVersion() : GPreferences::OSGetProductVersion());
    GFileIO::WriteTag(stream, T::kTagCharset, GTextUtils::GetStringByKey(L"ZUZI_UNICODE_FILE_ENCODING"));
    GFileIO::WriteTag(stream, T::kTagApplicationBuildDateTime, GTimeUtils::GetBuildDateTimeString());
    GFileIO::WriteTag(stream, T::kTagCopyright, GTextUtils::GetStringByKey(L"ZUZI_COPYRIGHT"));
    GFileIO::WriteTag(stream, T::kTagFileName, TagText(mFileName));
    GFileIO::WriteTag(stream, T::kTagFileIDString, TagText(mFileIDString));
    GFileIO::WriteInt(stream, T::kTagCreatorOS, 2);
    GFileIO::WriteInt(stream, T::kTagCreatorApp, 2);
    GFileIO::WriteTag(stream, T::kTagAbsoluteVersion, TagText(mAbsoluteVersion));
    GFileIO::WriteFlag(stream, T::kTagRadians, UseRadians());
    GFileIO::WriteInt(stream, T::kTagNumDerivativePoints, mNumDerivativePoints);
    GFileIO::WriteInt(stream, T::kTagNumSmoothingPoints, mNumSmoothingPoints);
    GFileIO::WriteFlag(stream, T::kTagShowZeroOnToolbar, mShowZeroOnToolbar);
    GFileIO::WriteFlag(stream, T::kTagShowGraphMatchOnToolbar, mShowGraphMatchOnToolbar);
    GFileIO::WriteFlag(stream, T::kTagGraphMatchUseConstant, mGraphMatchUseConstant);
    GFileIO::WriteFlag(stream, T::kTagGraphMatchUseLinear, mGraphMatchUseLinear);
    GFileIO::WriteFlag(stream, T::kTagGraphMatchUseQuadratic, mGraphMatchUseQuadratic);
    GFileIO::WriteInt(stream, T::kTagGraphMatchNumSections, mGraphMatchNumSections);
    GFileIO::WriteFlag(stream, T::kTagStationery, mStationery);
    GFileIO::WriteTag(stream, T::kTagCreationDateTime, TagText(mCreationDateTime));
    // Taken at the moment of writing, unlike the creation time above, which is kept from the
    // document. Two writes of an unchanged document can therefore differ here.
    GFileIO::WriteTag(stream, T::kTagModifiedDateTime, GTimeUtils::GetCurrentDateTimeString());

    const GPage* page = GetCurrentPage();
    // Without a current page a default rectangle is written, so the tag is present either way.
    const GRealRect bounds = page ? page->GetXBounds() : GRealRect();
    const std::streamsize precision = stream.precision();
    // Order is left, top, right, bottom, as the reader expects. The precision is that of the
    // caller's stream, but FileNumber supplies the file locale.
    GFileIO::WriteTag(stream, T::kTagPageBounds,
                      FileNumber(bounds.left, precision) + space + FileNumber(bounds.top, precision) + space +
                          FileNumber(bounds.right, precision) + space + FileNumber(bounds.bottom, precision));
    // The screen this document is written on. It has to go out before the replay window's
    // position, because ReadReplayWindowPosition scales by the rectangle already read.
    const GIntRect& screen = GDrawing::sScreenRect;
    GFileIO::WriteTag(stream, T::kTagScreenResolution,
                      GTextUtils::ConvertIntToString(screen.left) + space +
                          GTextUtils::ConvertIntToString(screen.top) + space +
                          GTextUtils::ConvertIntToString(screen.right) + space +
                          GTextUtils::ConvertIntToString(screen.bottom));
    GFileIO::WriteInt(stream, T::kTagMathType, mMathType);
    GFileIO::WriteFlag(stream, T::kTagAllowOptionsDialogs, mAllowOptionsDialogs);
    GFileIO::WriteFlag(stream, T::kTagAllowAutoCurveFit, mAllowAutoCurveFit);

    GUtils::Assert(mCustomCurveFits.size() == mCustomCurveFitDescriptions.size(), __FILE__,
                   "GDocument::WriteToXDUDStream", __LINE__);
    // Fits and descriptions are parallel lists. The assertion above reports unequal lengths;
    // stopping at the shorter list keeps both indexes in range even then.
    for (size_t i = 0; i < mCustomCurveFits.size() && i < mCustomCurveFitDescriptions.size(); ++i)
    {
        // The equation is first turned into its internal form and then escaped. The reader
        // reverses the two steps, unescaping before it localizes. The description must follow its
        // fit directly, because the reader gives it to the last fit read.
        GFileIO::WriteTag(stream, T::kTagCustomCurveFit,
                          TagText(GMathEngine::ConvertEquationToInternalForm(mCustomCurveFits[i])));
        GFileIO::WriteTag(stream, T::kTagCustomCurveFitDescription, TagText(mCustomCurveFitDescriptions[i]));
    }

    if (GReplayWindow* replay = brain ? brain->GetReplayWindow() : nullptr)
    {
        const GIntRect frame = replay->GetBounds();
        const std::wstring speed = FileNumber(replay->GetSpeed(), precision);
        // Builds one line of six words. A visible window at 100, 80, 500, 300 with speed 2 gives
        // "1 100 80 500 300 2".
        std::wstring position = replay->OSIsVisible() ? L"1" : L"0";
        for (int edge : {frame.left, frame.top, frame.right, frame.bottom})
            position += L" " + GTextUtils::ConvertIntToString(edge);
        GFileIO::WriteTag(stream, T::kTagReplayWindowPosition, position + L" " + speed);
        GFileIO::WriteTag(stream, T::kTagReplayWindowSpeed, speed);
        GFileIO::WriteFlag(stream, T::kTagReplayWindowRepeat, replay->GetLoop());
    }

    GFileIO::WriteFlag(stream, T::kTagSensorConflictEnabled, mSensorConflictEnabled);
    WriteMathConstants(stream);

    // A page writes its own block into the same stream, in page order; ProcessTag makes a new page
    // for each such block.
    for (int i = 0; i < GetPageCount(); ++i)
        if (GPage* each = GetPagePtr(static_cast<unsigned>(i)))
            each->Message(Msg::kWriteBlock, &stream);
    // A negative index, which stands for no place in the page list, is written as 0.
    GFileIO::WriteInt(stream, T::kTagCurrentPageIndex, std::max(mCurrentPageIndex, 0));

    // The data sets, the sources and the controller's settings.
    for (int id : {6, 13, 4})
        if (GStdObject* object = GetObjectPtrFromID(id))
            object->Message(Msg::kWriteBlock, &stream);

    GFileIO::WriteInt(stream, T::kTagFileCoherence, 1);
    GFileIO::WriteEndTag(stream, T::kTagDocument, true);
}

// Writes the constants as runs of six tags. The name must stay last: on reading, it is the tag
// that closes a constant and commits the fields gathered before it.
void GDocument::WriteMathConstants(std::wostream& stream)
{
    for (const SMathConstant& constant : mMathConstants)
    {
        GFileIO::WriteTag(stream, T::kTagMathConstantValue, ConstantNumber(constant.value));
        GFileIO::WriteInt(stream, T::kTagMathConstantNumPlaces, constant.places);
        GFileIO::WriteTag(stream, T::kTagMathConstantIncrement, ConstantNumber(constant.increment));
        GFileIO::WriteFlag(stream, T::kTagMathConstantEditable, constant.editable);
        GFileIO::WriteTag(stream, T::kTagMathConstantUnits, TagText(constant.units));
        // The name is stored in English and localized again on reading, so a built-in name can
        // match under another language. It is translated first and escaped afterwards.
        GFileIO::WriteTag(stream, T::kTagMathConstantName,
                          TagText(GTextUtils::GetEnglishStringFromLocalized(constant.name)));
    }
}

// --- Reading ---

void GDocument::ReadFromFile(GFileIO& reader)
{
    // A constant of this file never takes a field left over from another.
    mPendingMathConstant = SMathConstant();
    // The fields are filled by ProcessTag during this call, so what depends on the whole section
    // has to come after it.
    GStdObject::ReadFromFile(reader);

    // A check only: a child that is not a page is reported but stays in place.
    for (int i = 0; i < GetChildCount(); ++i)
        GUtils::Assert(dynamic_cast<GPage*>(GetChildPtrFromIndex(i)) != nullptr, __FILE__,
                       "GDocument::ReadFromFile", __LINE__);
    // Refreshing waits until the end because the writer puts the pages before the data sets.
    // Objects drawn as their page was read could not yet show data that comes later in the file.
    if (GPage* page = GetCurrentPage())
    {
        page->MessageToAllChildren(Msg::kRedraw, nullptr, true);
        page->MarkAllObjectsStale();
    }
}

// Handles one tag and returns true once it is dealt with. Blocks are handed to the object that
// owns them, single values go into members, and a tag not listed here goes to GStdObject. False
// comes back when the object a block needs is missing.
bool GDocument::ProcessTag(GFileIO& reader, int tag)
{
    // No change notification leaves the document while it reads.
    StSuspendedBroadcasts quiet(*this);
    GApplicationBrain* brain = GetAppBrain();
    // These three fetch the tag's text only when called. The cases that hand the reader to another
    // object, and the default case, therefore pass it on untouched. A case should call one of them
    // once.
    auto content = [&] { return reader.GetTagContent(tag); };
    auto flag = [&] { return IsFlag(content()); };
    auto integer = [&] { return GTextUtils::ConvertStringToInteger(content()); };

    switch (tag)
    {
    case T::kTagFileCoherence:
        content();
        // A flip rather than an assignment, since the tag stands at both ends of the section. A
        // second one restores the value the first one changed.
        mCoherent = !mCoherent;
        return true;
    case T::kTagDUDBrain:
    {
        GStdObject* controller = GetObjectPtrFromID(4);
        if (!controller)
            return false;
        controller->Message(Msg::kReadControllerBlock, &reader);
        return true;
    }
    case T::kTagDataSet:
    {
        GDataWorld* world = brain ? brain->GetDataWorld() : nullptr;
        // Freed, with what it read, when the read throws (runs out of memory).
        std::unique_ptr<GDataSet> dataSet(
            world ? dynamic_cast<GDataSet*>(GDataWorld::CreateDataObject(65, world)) : nullptr);
        // Covers both a missing data world and a failed creation. Nothing of the block has been
        // read at this point.
        if (!dataSet)
            return false;
        dataSet->ReadFromFile(reader);
        // The data set is read completely before the data world receives it. From release() on,
        // the pointer here no longer owns it.
        world->AddDataSet(dataSet.release());
        return true;
    }
    case T::kTagDataSourceServer:
    {
        GSourceServer* server = brain ? brain->GetSourceServer() : nullptr;
        if (!server)
            return false;
        server->ReadFromFile(reader);
        return true;
    }
    case T::kTagPage:
    {
        // Owned here until the document accepts it, so a throw during the read frees the page and
        // what it has read so far.
        std::unique_ptr<GPage> page(CreatePage());
        page->ReadFromFile(reader);
        // Ownership passes on only if the insertion succeeds. Otherwise the page is freed at the
        // end of this block, and the tag still counts as handled.
        if (InsertObject(page.get(), 0, false))
            page.release();
        return true;
    }
    case T::kTagVersion:
        mFileVersion = content();
        return true;
    case T::kTagApplicationBuildDateTime:
        mFileBuildDate = content();
        return true;
    case T::kTagFileIDString:
        // The escaping that TagText added is removed here, so saving the document again does not
        // escape the text twice.
        mFileIDString = GTextUtils::UnescapeCharacters(content());
        return true;
    case T::kTagCreatorOS:
        mCreatorOS = integer();
        return true;
    case T::kTagCreatorApp:
        mCreatorApp = integer();
        return true;
    case T::kTagAbsoluteVersion:
        mAbsoluteVersion = GTextUtils::UnescapeCharacters(content());
        return true;
    case T::kTagRadians:
        SetUseRadians(flag());
        return true;
    case T::kTagNumSmoothingPoints:
        SetNumSmoothingPoints(integer());
        return true;
    case T::kTagNumDerivativePoints:
        SetNumDerivativePoints(integer());
        return true;
    case T::kTagShowZeroOnToolbar:
        SetShowZeroOnToolbar(flag(), false);
        return true;
    case T::kTagShowGraphMatchOnToolbar:
        mShowGraphMatchOnToolbar = flag();
        return true;
    case T::kTagGraphMatchUseConstant:
        mGraphMatchUseConstant = flag();
        return true;
    case T::kTagGraphMatchUseLinear:
        mGraphMatchUseLinear = flag();
        return true;
    case T::kTagGraphMatchUseQuadratic:
        mGraphMatchUseQuadratic = flag();
        return true;
    case T::kTagGraphMatchNumSections:
        mGraphMatchNumSections = integer();
        return true;
    case T::kTagStationery:
        mStationery = flag();
        return true;
    case T::kTagCreationDateTime:
        mCreationDateTime = GTextUtils::UnescapeCharacters(content());
        return true;
    case T::kTagPageBounds:
    {
        // A line with fewer than four words does not fail: WordAt gives an empty text for each
        // missing one.
        const std::vector<std::wstring> words = GTextUtils::SplitAtWhiteSpace(content());
        mFilePageBounds = GRealRect(GTextUtils::ConvertStringToNumber(WordAt(words, 0)),
                                    GTextUtils::ConvertStringToNumber(WordAt(words, 1)),
                                    GTextUtils::ConvertStringToNumber(WordAt(words, 2)),
                                    GTextUtils::ConvertStringToNumber(WordAt(words, 3)));
        return true;
    }
    case T::kTagScreenResolution:
    {
        // Kept as the screen of the writing machine. ReadReplayWindowPosition needs it, so this
        // tag has to come before the window's position in the file.
        const std::vector<std::wstring> words = GTextUtils::SplitAtWhiteSpace(content());
        mFileScreenRect = GIntRect(GTextUtils::ConvertStringToInteger(WordAt(words, 0)),
                                   GTextUtils::ConvertStringToInteger(WordAt(words, 1)),
                                   GTextUtils::ConvertStringToInteger(WordAt(words, 2)),
                                   GTextUtils::ConvertStringToInteger(WordAt(words, 3)));
        return true;
    }
    case T::kTagMathType:
        mMathType = integer();
        return true;
    case T::kTagAllowOptionsDialogs:
        mAllowOptionsDialogs = flag();
        return true;
    case T::kTagAllowAutoCurveFit:
        mAllowAutoCurveFit = flag();
        return true;
    case T::kTagSensorConflictEnabled:
        mSensorConflictEnabled = flag();
        return true;
    case T::kTagCustomCurveFit:
        // Unescaped first and then localized, the reverse of the writer's order.
        mCustomCurveFits.push_back(
            GMathEngine::ConvertEquationToLocalizedForm(GTextUtils::UnescapeCharacters(content())));
        // An empty description is added with each fit, so the two lists stay the same length even
        // if the file has no description for it. The next description tag fills this entry.
        mCustomCurveFitDescriptions.emplace_back();
        return true;
    case T::kTagCustomCurveFitDescription:
    {
        // Only a fit read just before and still without a description takes it.
        std::wstring description = GTextUtils::UnescapeCharacters(content());
        if (!mCustomCurveFitDescriptions.empty() && mCustomCurveFitDescriptions.back().empty())
            mCustomCurveFitDescriptions.back() = description;
        return true;
    }
    case T::kTagCharset:
        // The writer puts this tag near the top, ahead of the file name and the other texts that
        // users type.
        reader.SetFileEncoding(content());
        return true;
    case T::kTagMathConstant:
        ReadOlderMathConstant(content());
        return true;
    case T::kTagMathConstantValue:
        // This tag and the next four only fill the pending constant. Nothing reaches the
        // document's list until the name arrives.
        mPendingMathConstant.value = GTextUtils::ConvertStringToNumber(content());
        return true;
    case T::kTagMathConstantNumPlaces:
        mPendingMathConstant.places = integer();
        return true;
    case T::kTagMathConstantIncrement:
        mPendingMathConstant.increment = GTextUtils::ConvertStringToNumber(content());
        return true;
    case T::kTagMathConstantEditable:
        mPendingMathConstant.editable = flag();
        return true;
    case T::kTagMathConstantUnits:
        mPendingMathConstant.units = GTextUtils::UnescapeCharacters(content());
        return true;
    case T::kTagMathConstantName:
        // Localized before the commit, because the search for a constant of the same name compares
        // it with the names the document holds.
        mPendingMathConstant.name =
            GTextUtils::GetLocalizedStringFromEnglish(GTextUtils::UnescapeCharacters(content()), L"_");
        // The name ends the constant, so a field that came after it would count towards the next
        // one.
        CommitPendingMathConstant();
        return true;
    // Snapshot tags change the selection, sensor units and outputs: outside
    // an undo restore (a file, a page-object text) they are passed over.
    case T::kTagUndoSelectedObjects:
    {
        // The text is taken from the reader before the test, so the tag is used up whether or not
        // it is acted on. The two cases below do the same.
        const std::wstring text = content();
        if (mRestoringUndo)
            ReadUndoSelectedObjects(text);
        return true;
    }
    case T::kTagUndoUnitConversion:
    {
        const std::wstring text = content();
        if (mRestoringUndo)
            ReadUndoUnitConversion(text);
        return true;
    }
    case T::kTagUndoCollectionAndDCUTrigger:
    {
        const std::wstring text = content();
        if (mRestoringUndo)
            ReadUndoCollectionAndDCUTrigger(text);
        return true;
    }
    case T::kTagReplayWindowPosition:
        ReadReplayWindowPosition(content());
        return true;
    case T::kTagReplayWindowSpeed:
    {
        // Read even when there is no replay window to receive it, so the tag is used up in either
        // case.
        const double speed = GTextUtils::ConvertStringToNumber(content());
        if (GReplayWindow* replay = brain ? brain->GetReplayWindow() : nullptr)
        {
            replay->SetSpeed(speed);
            replay->UpdateSpeedControls();
        }
        return true;
    }
    case T::kTagReplayWindowRepeat:
    {
        const bool repeat = flag();
        if (GReplayWindow* replay = brain ? brain->GetReplayWindow() : nullptr)
        {
            replay->SetLoop(repeat);
            replay->UpdateSpeedControls();
        }
        return true;
    }
    default:
        // Tags shared by all objects are the base class's concern, and so is the answer for a tag
        // neither class knows.
        return GStdObject::ProcessTag(reader, tag);
    }
}

// Adds the gathered constant to the document unless its name is already taken. The pending fields
// are not cleared afterwards: the older one-line form relies on this for its units.
void GDocument::CommitPendingMathConstant()
{
    // A number with something after it reads as the leading number as it
    // stands: the constant takes what the number alone gives (±1e99 at
    // most), so that it saves and reads back the same.
    mPendingMathConstant.value = GUtils::LimitMagnitude(mPendingMathConstant.value);
    mPendingMathConstant.increment = GUtils::LimitMagnitude(mPendingMathConstant.increment);
    // A constant the document has already keeps its value.
    if (FindMathConstantIndex(mMathConstants, mPendingMathConstant.name) < 0)
        mMathConstants.push_back(mPendingMathConstant);
}

// "MathConstant": value, places, increment, editable flag and a one-word
// name, separated by white space; the units stay those of the constant read
// before.
void GDocument::ReadOlderMathConstant(const std::wstring& content)
{
    // "9.8 2 0.1 1 g" gives value 9.8, 2 places, increment 0.1, editable, and the name g. A name
    // containing a space would lose what follows the space, since only the fifth word is taken.
    const std::vector<std::wstring> words = GTextUtils::SplitAtWhiteSpace(content);
    mPendingMathConstant.value = GTextUtils::ConvertStringToNumber(WordAt(words, 0));
    mPendingMathConstant.places = GTextUtils::ConvertStringToInteger(WordAt(words, 1));
    mPendingMathConstant.increment = GTextUtils::ConvertStringToNumber(WordAt(words, 2));
    mPendingMathConstant.editable = IsFlag(WordAt(words, 3));
    mPendingMathConstant.name = GTextUtils::GetLocalizedStringFromEnglish(WordAt(words, 4), L"_");
    CommitPendingMathConstant();
}

// Shown flag, left, top, right, bottom (and the speed, which has its own
// tag). The place is scaled from the screen the file was written on to this
// one; the window keeps its size. The numbers come from the file, so the
// arithmetic is 64-bit and the result is kept within int.
void GDocument::ReadReplayWindowPosition(const std::wstring& content)
{
    GApplicationBrain* brain = GetAppBrain();
    GReplayWindow* replay = brain ? brain->GetReplayWindow() : nullptr;
    if (!replay)
        return;
    // Word 0 is the shown flag and words 1 and 2 the corner. The stored right, bottom and speed
    // are not used, because the window keeps its present size.
    const std::vector<std::wstring> words = GTextUtils::SplitAtWhiteSpace(content);
    std::int64_t left = GTextUtils::ConvertStringToInteger(WordAt(words, 1));
    std::int64_t top = GTextUtils::ConvertStringToInteger(WordAt(words, 2));
    // A set flag shows the window; a flag that is not set does not hide one already open.
    if (IsFlag(WordAt(words, 0)))
        replay->Show();

    const GIntRect written = mFileScreenRect;
    const GIntRect current = GDrawing::sScreenRect;
    const std::int64_t writtenWidth = std::int64_t(written.right) - written.left;
    const std::int64_t writtenHeight = std::int64_t(written.bottom) - written.top;
    // Guards the divisions below. If the written screen has no width or no height, the corner is
    // used exactly as stored.
    if (writtenWidth != 0 && writtenHeight != 0)
    {
        // Multiplied before dividing, so the whole-number division does not round the ratio. With
        // a written screen 1000 wide and 800 high and a present one of 2000 by 600, the corner
        // 100, 80 becomes 200, 60.
        left = ClampToInt(left * (std::int64_t(current.right) - current.left) / writtenWidth);
        top = ClampToInt(top * (std::int64_t(current.bottom) - current.top) / writtenHeight);
    }
    // Taken from the window as it is now. A frame 400 wide and 220 high placed at 200, 60 ends up
    // with its right edge at 600 and its bottom at 280.
    const GIntRect frame = replay->GetBounds();
    const std::int64_t width = std::int64_t(frame.right) - frame.left;
    const std::int64_t height = std::int64_t(frame.bottom) - frame.top;
    replay->SetBounds(GIntRect(static_cast<int>(left), static_cast<int>(top), ClampToInt(left + width),
                               ClampToInt(top + height)));
}

// The count, then the IDs: each that names a page object selects it.
void GDocument::ReadUndoSelectedObjects(const std::wstring& content)
{
    for (int id : GUtils::ConvertStringToIntVector(content))
        if (auto* object = dynamic_cast<GUIObject*>(GetObjectPtrFromID(id)))
            object->SetSelected(true);
}

// --- Around a save ---

void GDocument::RestoreMaximizedTables()
{
    // Affects the current page only; tables on other pages are left as they are.
    if (GPage* page = GetCurrentPage())
        page->RestoreMaximizedTables(true);
}

// Counterpart of RestoreMaximizedTables for the same page. The message goes to all its tables
// (type 73), not just to those that were restored, so it is left to the table to know whether it
// applies.
void GDocument::RemaximizeTables()
{
    if (GPage* page = GetCurrentPage())
        for (GStdObject* table : page->GetChildPtrVectorOfType(73))
            table->Message(Msg::kRemaximizeTable, nullptr);
}
