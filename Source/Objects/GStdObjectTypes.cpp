#include "GStdObject.h"

#include "GTextUtils.h"
#include "GUtils.h"

// --- Type codes and their names ---

namespace
{

struct STypeName
{
    int type;
    const wchar_t* key;
    bool nameToType; // GetStdType can return the code
    bool typeToName; // GetStdTypeName can name the code
};

// In the order in which a name is tried: when two texts are equal, the earlier
// row wins. Not every code goes both ways.
const STypeName kTypeNames[] = {
    {2, L"ZUZI_TYPE_NAME_APPBRAIN", true, true},
    {4, L"ZUZI_TYPE_NAME_DUDBRAIN", true, true},
    {5, L"ZUZI_TYPE_NAME_DOCUMENT", true, true},
    {6, L"ZUZI_TYPE_NAME_DATAWORLD", true, true},
    {7, L"ZUZI_TYPE_NAME_MAINWINDOW", true, true},
    {8, L"ZUZI_TYPE_NAME_DATABROWSER", true, true},
    {9, L"ZUZI_TYPE_NAME_REPLAYWINDOW", true, true},
    {31, L"ZUZI_TYPE_NAME_DUDINTERFACEWINDOW", true, true},
    {12, L"ZUZI_TYPE_NAME_MATHENGINE", true, true},
    {13, L"ZUZI_TYPE_NAME_SOURCESERVER", true, true},
    {14, L"ZUZI_TYPE_NAME_TEMPORARYOBJECTS", true, true},
    {17, L"ZUZI_TYPE_NAME_SOURCE_TICALCULATOR", true, true},
    {18, L"ZUZI_TYPE_NAME_SOURCE_TICALCULATORZ80", true, true},
    {19, L"ZUZI_TYPE_NAME_SOURCE_TICALCULATOR68K", true, true},
    {20, L"ZUZI_TYPE_NAME_SOURCE_TICALCULATORCBL2", true, true},
    {21, L"ZUZI_TYPE_NAME_SOURCE_TICALCULATORCBL", true, true},
    {22, L"ZUZI_TYPE_NAME_SOURCE_TICALCULATORCARS", true, true},
    {23, L"ZUZI_TYPE_NAME_SOURCE_TICALCULATORTITALK", true, true},
    {24, L"ZUZI_TYPE_NAME_SOURCE_TITARVIKIMPORT", true, true},
    {25, L"ZUZI_TYPE_NAME_SOURCE_TEXTIMPORT", true, true},
    {26, L"ZUZI_TYPE_NAME_SOURCE_CALCCOLUMN", true, true},
    {27, L"ZUZI_TYPE_NAME_SOURCE_HISTOGRAM", true, true},
    {28, L"ZUZI_TYPE_NAME_SOURCE_FFT", true, true},
    {29, L"ZUZI_TYPE_NAME_SOURCE_FUNCTION", true, true},
    {30, L"ZUZI_TYPE_NAME_SOURCE_REPLAY", true, true},
    {32, L"ZUZI_TYPE_NAME_SOURCE_DUD_TARVIK", true, true},
    {33, L"ZUZI_TYPE_NAME_SOURCE_DUD_WREN", true, true},
    {34, L"ZUZI_TYPE_NAME_SOURCE_DUD_MINIGC", true, true},
    {35, L"ZUZI_TYPE_NAME_SOURCE_DUD_USBDIRECTTEMP", true, true},
    {36, L"ZUZI_TYPE_NAME_SOURCE_DUD_TYNDREL", true, true},
    {37, L"ZUZI_TYPE_NAME_SOURCE_DUD_OHAUSSCOUTPRO", true, true},
    {38, L"ZUZI_TYPE_NAME_SOURCE_DUD_SPECTROMETER", true, true},
    {39, L"ZUZI_TYPE_NAME_SOURCE_DUD_GPSGARMIN", true, true},
    {40, L"ZUZI_TYPE_NAME_SOURCE_DUD_DCU", true, true},
    {41, L"ZUZI_TYPE_NAME_SOURCE_DUD_BRIGHTWING", true, true},
    {42, L"ZUZI_TYPE_NAME_SOURCE_DUD_PROBETRIX", true, true},
    {43, L"ZUZI_TYPE_NAME_SOURCE_DUD_SOLVANTA", true, true},
    {44, L"ZUZI_TYPE_NAME_SOURCE_DUD_SOLVANTA_MINI", true, true},
    {45, L"ZUZI_TYPE_NAME_SOURCE_DUD_HGPS", false, true},
    {46, L"ZUZI_TYPE_NAME_SOURCE_DUD_WATTSUP", false, true},
    {47, L"ZUZI_TYPE_NAME_DEVICEIO_SERIAL", true, true},
    {48, L"ZUZI_TYPE_NAME_DEVICEIO_BLACKLINK", true, true},
    {49, L"ZUZI_TYPE_NAME_DEVICEIO_USBGRAPHLINK", true, true},
    {50, L"ZUZI_TYPE_NAME_DEVICEIO_USBTARVIK", true, true},
    {61, L"ZUZI_TYPE_NAME_DEVICEIO_USBGARMIN", true, true},
    {51, L"ZUZI_TYPE_NAME_DEVICEIO_USBOHAUSSCOUTPRO", true, true},
    {52, L"ZUZI_TYPE_NAME_DEVICEIO_USBSPECTROMETER", true, true},
    {53, L"ZUZI_TYPE_NAME_DEVICEIO_USBDIRECTTEMP", true, true},
    {54, L"ZUZI_TYPE_NAME_DEVICEIO_USBPROBETRIX", true, true},
    {55, L"ZUZI_TYPE_NAME_DEVICEIO_WREN", true, false},
    {56, L"ZUZI_TYPE_NAME_DEVICEIO_MINIGC", true, true},
    {57, L"ZUZI_TYPE_NAME_DEVICEIO_TYNDREL", true, true},
    {58, L"ZUZI_TYPE_NAME_DEVICEIO_USBTI_CARS", true, true},
    {59, L"ZUZI_TYPE_NAME_DEVICEIO_TI_TALK", true, true},
    {63, L"ZUZI_TYPE_NAME_DEVICEIO_HGPS", false, true},
    {65, L"ZUZI_TYPE_NAME_DATASET", true, true},
    {66, L"ZUZI_TYPE_NAME_DATA", true, true},
    {67, L"ZUZI_TYPE_NAME_FUNCTIONMODEL", true, true},
    {68, L"ZUZI_TYPE_NAME_DATACOLUMN", true, true},
    {69, L"ZUZI_TYPE_NAME_PAGE", true, true},
    {70, L"ZUZI_TYPE_NAME_PAGEGRAPHCARTESIAN", true, true},
    {71, L"ZUZI_TYPE_NAME_PAGEGRAPHHISTOGRAM", true, true},
    {72, L"ZUZI_TYPE_NAME_PAGEGRAPHFFT", true, true},
    {73, L"ZUZI_TYPE_NAME_PAGETABLE", true, true},
    {74, L"ZUZI_TYPE_NAME_PAGEQTMOVIE", true, true},
    {75, L"ZUZI_TYPE_NAME_PAGEQTPICTURE", true, true},
    {76, L"ZUZI_TYPE_NAME_PAGEDIGITALMETER", true, true},
    {77, L"ZUZI_TYPE_NAME_PAGETHERMOMETER", true, true},
    {78, L"ZUZI_TYPE_NAME_PAGEGAUGE", true, true},
    {79, L"ZUZI_TYPE_NAME_PAGEANIMATEDMETER", true, true},
    {80, L"ZUZI_TYPE_NAME_PAGETEXT", true, true},
    {81, L"ZUZI_TYPE_NAME_PAGETEXTANNOTATION", true, true},
    {82, L"ZUZI_TYPE_NAME_PAGERECTANGLE", true, true},
    {83, L"ZUZI_TYPE_NAME_PAGEOVAL", true, true},
    {84, L"ZUZI_TYPE_NAME_PAGEHELPERPOINTSTANGENT", true, true},
    {85, L"ZUZI_TYPE_NAME_PAGEHELPERDATAINTEGRAL", true, true},
    {86, L"ZUZI_TYPE_NAME_PAGEHELPERDATAGCPEAKINTEGRAL", true, true},
    {87, L"ZUZI_TYPE_NAME_PAGEHELPERDATAINTERPCALC", true, true},
    {88, L"ZUZI_TYPE_NAME_PAGEHELPERDATASTATISTICS", true, true},
    {89, L"ZUZI_TYPE_NAME_PAGEHELPERDATACURVEFIT", true, true},
    {90, L"ZUZI_TYPE_NAME_PAGEHELPERLEGEND", true, true},
    {91, L"ZUZI_TYPE_NAME_PAGEHELPERPHOTODISTANCE", true, true},
    {93, L"ZUZI_TYPE_NAME_PAGEARROWHEAD", true, true},
    {94, L"ZUZI_TYPE_NAME_PAGECONSTANT", true, true},
    {95, L"ZUZI_TYPE_NAME_PAGEDUMMY", true, true},
};

} // namespace

std::wstring GStdObject::GetStdTypeName(int type)
{
    for (const STypeName& entry : kTypeNames)
        if (entry.type == type && entry.typeToName)
            return GTextUtils::GetStringByKey(entry.key);
    GUtils::Trace(L"Unknown type: " + GTextUtils::ConvertIntToString(type), __FILE__,
                  "GStdObject::GetStdTypeName", __LINE__);
    return std::wstring();
}

int GStdObject::GetStdType(const std::wstring& name)
{
    // Looked up anew each time: the texts follow the string table.
    for (const STypeName& entry : kTypeNames)
        if (entry.nameToType && GTextUtils::GetStringByKey(entry.key) == name)
            return entry.type;
    GUtils::Trace(L"Unknown name: " + name, __FILE__, "GStdObject::GetStdType", __LINE__);
    return 0;
}
