// The help pages the program ships: one page for every page name a help
// button or help command asks for (and pages about tasks, reached from the
// introduction), each readable as XML, with a title and a way back to the
// introduction, and no link that leads nowhere; every menu path a page
// names in bold is a path of the menu bar as it shows; every other name a
// page quotes in bold is a name the program shows, and the page of a dialog
// quotes no control of another dialog; the contents' headings are apart.
#include "BrainFixture.h"
#include "CWinDialogTemplate.h"
#include "GApplicationBrain.h"
#include "GDocument.h"
#include "GDynamicMenus.h"
#include "GFileRef.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "ModalDialogs.h"
#include "SMenuItem.h"

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QTextStream>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
// The page names of the help topics (each once; the topic that hides the
// help button names none).
const std::set<std::wstring> kTopicPages = {
    L"1ConnectInterface.html",
    L"AboutDunmarPro.html",
    L"AddPage.html",
    L"AnalogOut.html",
    L"AnimatedDisp.html",
    L"AnimatedDispOpts.html",
    L"BinAndCountsOptsTab.html",
    L"CalcSelectColumn.html",
    L"CalculatedColumn.html",
    L"CalculatorTransmits.html",
    L"Calibrate.html",
    L"CartGraphOptionsTab.html",
    L"ColumnDefinitionTab.html",
    L"ColumnOpts(XY).html",
    L"ColumnOptsFFTHist.html",
    L"CurveFit.html",
    L"CurveFitOptions.html",
    L"CurveFitting.html",
    L"CustomCurveFit.html",
    L"DataBrowser.html",
    L"DataCollection.html",
    L"DataSetOptions.html",
    L"DataSetsTab.html",
    L"DefTabColumnOpts.html",
    L"DefineFunction.html",
    L"DeleteDataSetOrColumn.html",
    L"DigitalEvents.html",
    L"Electro.html",
    L"EquationOptions.html",
    L"EventsWEntryMode.html",
    L"ExperimentMenu.html",
    L"FFTGraph.html",
    L"FullSpectrum.html",
    L"FunctionGenerator.html",
    L"GPS.html",
    L"GasChromatograph.html",
    L"GoogleMaps.html",
    L"GraphAxisLabelsHot.html",
    L"HelpIntro.html",
    L"HelperObjects.html",
    L"HideDataSet.html",
    L"HistoGraphOptsTab.html",
    L"ImportFromTarvik.html",
    L"ImportPalmTabwell.html",
    L"IntegralOptions.html",
    L"InterpolationCalculator.html",
    L"JotLink.html",
    L"JotMotion.html",
    L"JotTemp.html",
    L"LinearFitOptions.html",
    L"LoadDiffCalibFile.html",
    L"Meter.html",
    L"MeterOptions.html",
    L"MotionDetector.html",
    L"Movie.html",
    L"MovieOptions.html",
    L"NewCartesianGraph.html",
    L"NewFFTGraph.html",
    L"NewHistogram.html",
    L"NewOval.html",
    L"NewRectangle.html",
    L"OHausHowTo.html",
    L"OSUpdate.html",
    L"OceanOp.html",
    L"OptionsTab.html",
    L"OptsTab.html",
    L"OptsTabColumnOpts.html",
    L"OvalOptions.html",
    L"Page.html",
    L"PageOptions.html",
    L"PampSolvanta.html",
    L"ParameterControl.html",
    L"PeakIntegration.html",
    L"PhotoDistanceOptions.html",
    L"Picture.html",
    L"PictureOptions.html",
    L"Previous-NextPage.html",
    L"PrintPreview.html",
    L"PrintingOptions.html",
    L"Probetrix.html",
    L"RectangleOptions.html",
    L"RemoteSetup.html",
    L"Replay.html",
    L"RetrieveData.html",
    L"SelectCurveFitTrace.html",
    L"SelectedEventsMode.html",
    L"SensorConfirmation.html",
    L"SensorInfo.html",
    L"SettingsForFile.html",
    L"ShowDataSet.html",
    L"ShowSensors.html",
    L"Solvanta.html",
    L"SolvantaFileTransport.html",
    L"SolvantaMini.html",
    L"SortDataSet.html",
    L"SpecialSensors.html",
    L"SpectrometerDataCollection.html",
    L"SpectrometerSensorSetup.html",
    L"StatisticsOptions.html",
    L"SynchToGraphTime.html",
    L"TMRS.html",
    L"Table.html",
    L"TableOptions.html",
    L"TarvikInterface.html",
    L"Text.html",
    L"TextAnnotOptions.html",
    L"TextAnnotation.html",
    L"TextOptions.html",
    L"TimeBasedMode.html",
    L"TriggeringTab.html",
    L"TroubleNoInterface.html",
    L"UserParameters.html",
    L"UserPreferences.html",
    L"VAScale.html",
    L"VideoAnalysis.html",
    L"VideoCapture.html",
    L"VideoCaptureOptions.html",
    L"WattsUp.html",
    L"WattsUpRemote.html",
    L"WriteSensor.html",
    L"XY-OptionsTab.html",
    L"Zero.html",
};

// The help folder as the help command finds it: the language's folder beside
// the executable, then the folder name of the string tables.
std::filesystem::path HelpFolder()
{
    std::wstring text;
    EXPECT_TRUE(GTextUtils::FindStringByKey(L"ZUZI_HELP_FOLDER_NAME", &text));
    // The support folder is <language folder>/Support/.
    const std::filesystem::path language =
        std::filesystem::path(GUtils::OSGetSupportFolder()).parent_path().parent_path();
    return language / text;
}

struct SPage
{
    std::string error;
    QString root;
    QString title;
    std::set<QString> links;
};

SPage ReadPage(const std::filesystem::path& path)
{
    SPage page;
    QFile file(QString::fromStdString(path.string()));
    if (!file.open(QIODevice::ReadOnly))
    {
        page.error = "cannot open";
        return page;
    }
    QXmlStreamReader reader(&file);
    while (!reader.atEnd())
    {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (page.root.isEmpty())
            page.root = reader.name().toString();
        if (reader.name() == QLatin1String("title"))
            page.title = reader.readElementText().trimmed();
        else if (reader.name() == QLatin1String("a"))
            page.links.insert(reader.attributes().value(QLatin1String("href")).toString());
    }
    if (reader.hasError())
        page.error = reader.errorString().toStdString() + " at line " + std::to_string(reader.lineNumber());
    return page;
}

std::string Narrow(const std::wstring& text)
{
    return GTextUtils::ConvertWideToNarrow(text);
}

// A menu text as the menu shows it: "&" marks the mnemonic, "&&" is an "&".
QString Shown(const std::wstring& text)
{
    QString shown;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == L'&' && i + 1 < text.size())
            ++i;
        shown += QChar(static_cast<char16_t>(text[i]));
    }
    return shown;
}

// The bold texts of a page, in order.
std::vector<QString> BoldTexts(const std::filesystem::path& path)
{
    std::vector<QString> texts;
    QFile file(QString::fromStdString(path.string()));
    if (!file.open(QIODevice::ReadOnly))
        return texts;
    QXmlStreamReader reader(&file);
    while (!reader.atEnd())
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("b"))
            texts.push_back(reader.readElementText(QXmlStreamReader::IncludeChildElements).simplified());
    return texts;
}

// The bold texts of a page that name a menu path: "Menu > Item", at any depth.
std::vector<QStringList> BoldMenuPaths(const std::filesystem::path& path)
{
    std::vector<QStringList> paths;
    for (const QString& text : BoldTexts(path))
        if (text.contains(QStringLiteral(" > ")))
            paths.push_back(text.split(QStringLiteral(" > ")));
    return paths;
}

// A name as a page may quote it: without the mnemonic's "&" and a closing
// colon or full stop, which a label has and a sentence may leave out (an
// ellipsis stays).
QString Quotable(const std::wstring& text)
{
    QString name = Shown(text).simplified();
    if (name.endsWith(QLatin1Char(':')) ||
        (name.endsWith(QLatin1Char('.')) && !name.endsWith(QStringLiteral(".."))))
        name.chop(1);
    return name.trimmed();
}

// The names of a template: its title and its controls' captions, each also
// without the explanation in brackets it may end with ("Smart Sensor
// (retrieve calibration from sensor)").
void AddTemplateNames(const CWinDialogTemplate& dialog, std::set<QString>* names)
{
    names->insert(Quotable(dialog.caption));
    for (const CWinDialogTemplate::Control& control : dialog.controls)
    {
        names->insert(Quotable(control.caption));
        if (const std::size_t bracket = control.caption.find(L" ("); bracket != std::wstring::npos)
            names->insert(Quotable(control.caption.substr(0, bracket)));
    }
}

// Every text of the menu bar, the right-click menus and the toolbars.
std::set<QString> MenuNames()
{
    std::set<QString> names;
    QFile file(QString::fromStdWString(GUtils::OSGetSupportFolder() + L"Menus.xml"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader reader(&file);
    while (!reader.atEnd())
    {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        for (const char* attribute : {"MenuName", "ToolBarLabel"})
        {
            const QString key = reader.attributes().value(QLatin1String(attribute)).toString();
            if (!key.isEmpty())
                names.insert(Quotable(GTextUtils::GetStringByKey(key.toStdWString().c_str())));
        }
    }
    return names;
}

// Every text of the string tables, which fill captions, lists and menus at
// run time.
std::set<QString> StringTableNames()
{
    std::set<QString> names;
    static const QRegularExpression entry(QStringLiteral("^([A-Z0-9_]+) \""));
    for (const wchar_t* table : {L"LocalizableStrings.txt", L"UserSettings.txt"})
    {
        QFile file(QString::fromStdWString(GUtils::OSGetSupportFolder() + table));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << Narrow(table);
        QTextStream in(&file);
        while (!in.atEnd())
            if (const QRegularExpressionMatch match = entry.match(in.readLine()); match.hasMatch())
                names.insert(Quotable(GTextUtils::GetStringByKey(match.captured(1).toStdWString().c_str())));
    }
    return names;
}

// The dialogs whose help a page is: their templates, and whether they show
// as pages of a property sheet, whose own buttons are Done, Cancel and Help.
struct SDialogPage
{
    const wchar_t* page;
    std::vector<int> templates;
    bool sheet;
};
const SDialogPage kDialogPages[] = {
    {L"OptionsTab.html", {2919}, true},
    {L"OptsTab.html", {2919}, true},
    {L"OptsTabColumnOpts.html", {2919}, true},
    {L"ColumnOptsFFTHist.html", {2948}, false},
    {L"ColumnDefinitionTab.html", {2989, 2935}, true},
    {L"DefTabColumnOpts.html", {2989, 2901}, true},
    {L"DataSetsTab.html", {2935}, true},
    {L"ColumnOpts(XY).html", {2989, 2901, 2919}, true},
    {L"SortDataSet.html", {3048}, false},
    {L"DataSetOptions.html", {2933}, false},
    {L"AddPage.html", {2885}, false},
    {L"PageOptions.html", {2996, 2995, 2997}, false},
    {L"SettingsForFile.html", {2952}, false},
    {L"PrintingOptions.html", {2999}, false},
    {L"TableOptions.html", {3054}, false},
    {L"TextOptions.html", {3058}, false},
    {L"StatisticsOptions.html", {2978}, false},
    {L"IntegralOptions.html", {2971, 2957}, false},
    {L"DefineFunction.html", {2929, 2927}, false},
    {L"CartGraphOptionsTab.html", {2965, 2964, 2963, 2962}, true},
    {L"XY-OptionsTab.html", {2963, 2962, 2965, 2964, 3075, 3078, 2944}, true},
    {L"DataCollection.html", {2909, 2910, 2911, 2912, 2913, 2914, 3062}, true},
    {L"TimeBasedMode.html", {2909, 3062}, true},
    {L"EventsWEntryMode.html", {2910, 2946}, true},
    {L"SelectedEventsMode.html", {2911}, true},
    {L"DigitalEvents.html", {2912, 3043}, true},
    {L"TriggeringTab.html", {3062}, true},
    {L"Calibrate.html", {2906, 2905, 2907, 3021}, true},
    {L"EquationOptions.html", {2905}, true},
};

// Captions a dialog's controls take as it shows, which its page quotes.
const std::map<std::wstring, std::set<QString>> kShownCaptions = {
    // The X axis's scaling labels of the axes page.
    {L"XY-OptionsTab.html", {QStringLiteral("Left"), QStringLiteral("Right")}},
};

// Bold texts that quote what a page shows, not a name of the program.
const std::map<std::wstring, std::set<QString>> kNotNames = {
    {L"LinearFitOptions.html", {QStringLiteral("m"), QStringLiteral("b")}},
    {L"TMRS.html", {QStringLiteral("-Y"), QStringLiteral("-Z")}},
    {L"CurveFitting.html", {QStringLiteral("A, B, C \u2026")}},
};
} // namespace

TEST(ShippedHelp, EveryTopicHasAWellFormedPageThatLeadsBackToTheIntroduction)
{
    const std::filesystem::path folder = HelpFolder();
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;

    std::set<std::wstring> shipped;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        shipped.insert(entry.path().filename().wstring());
    // Every topic's page ships; the pages about tasks that no single dialog
    // opens ship beside them, reached from the introduction.
    for (const std::wstring& name : kTopicPages)
    {
        EXPECT_EQ(1u, shipped.count(name)) << GTextUtils::ConvertWideToNarrow(name);
    }

    for (const std::wstring& name : shipped)
    {
        SCOPED_TRACE(GTextUtils::ConvertWideToNarrow(name));
        const SPage page = ReadPage(folder / name);
        EXPECT_EQ("", page.error);
        EXPECT_EQ(QStringLiteral("html"), page.root);
        EXPECT_FALSE(page.title.isEmpty());
        if (name != L"HelpIntro.html")
        {
            EXPECT_EQ(1u, page.links.count(QStringLiteral("HelpIntro.html")));
        }
        for (const QString& link : page.links)
        {
            EXPECT_TRUE(std::filesystem::exists(folder / link.toStdWString())) << link.toStdString();
        }
    }

    // The introduction leads to every other page.
    const SPage intro = ReadPage(folder / L"HelpIntro.html");
    for (const std::wstring& name : shipped)
    {
        if (name != L"HelpIntro.html")
        {
            EXPECT_EQ(1u, intro.links.count(QString::fromStdWString(name)))
                << GTextUtils::ConvertWideToNarrow(name);
        }
    }
}

TEST(ShippedHelp, TheHelpFileNameHasAText)
{
    std::wstring text;
    EXPECT_TRUE(GTextUtils::FindStringByKey(L"ZUZI_HELP_FILE_NAME_JQ", &text));
    EXPECT_FALSE(text.empty());
}

// Items the program names at run time are quoted as they show: "Settings
// for <experiment>..." for the document's settings, the document named so.
class ShippedHelpMenus : public BrainFixture
{
};

TEST_F(ShippedHelpMenus, EveryMenuPathThePagesNameIsOnTheMenuBarAsItShows)
{
    Brain().GetDocument()->SetFileRef(GFileRef(TemporaryFolder() + L"<experiment>.tvrk", 0));
    GDynamicMenus menus;
    {
        ScopedMessageBoxLog boxes;
        menus.ReadMenuXMLFile();
        ASSERT_EQ(std::vector<std::wstring>{}, boxes.Texts());
    }
    // The text an item shows: the document's settings carry its name (the
    // other items the program renames read as in the menus when idle).
    const auto shown = [&](const SMenuItem& item)
    {
        if (item.code != L"fset")
            return Shown(item.text);
        const std::wstring text = menus.GetTextForMenuItem(item.code);
        return Shown(text.substr(0, text.find(L'\t')));
    };
    const std::filesystem::path folder = HelpFolder();
    std::size_t checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        for (const QStringList& path : BoldMenuPaths(entry.path()))
        {
            // Each step a shown item of the menu the step before opened.
            const GDynamicMenus::MenuItemList* level = &menus.GetMenuBar();
            bool found = true;
            for (const QString& step : path)
            {
                const SMenuItem* match = nullptr;
                for (const auto& item : *level)
                    if (!item->hidden && !item->separator && shown(*item) == step)
                    {
                        match = item.get();
                        break;
                    }
                if (match == nullptr)
                {
                    found = false;
                    break;
                }
                level = &match->children;
            }
            EXPECT_TRUE(found) << entry.path().filename().string() << ": "
                               << path.join(QStringLiteral(" > ")).toStdString();
            ++checked;
        }
    }
    // The pages do name menu paths: an empty scan would prove nothing.
    EXPECT_GT(checked, 0u);
}

TEST(ShippedHelp, EveryNameAPageQuotesIsOneTheProgramShowsAndADialogsPageQuotesItsOwn)
{
    std::set<QString> templateNames;
    for (const CWinDialogTemplate& dialog : CWinDialogTemplate::All())
        AddTemplateNames(dialog, &templateNames);
    const std::set<QString> menuNames = MenuNames();
    const std::set<QString> stringNames = StringTableNames();
    const std::set<QString> sheetButtons = {Quotable(GTextUtils::GetStringByKey(L"ZUZI_DONE")),
                                            Quotable(GTextUtils::GetStringByKey(L"ZUZI_CANCEL")),
                                            Quotable(GTextUtils::GetStringByKey(L"ZUZI_HELP"))};
    const std::filesystem::path folder = HelpFolder();
    std::size_t checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        const std::wstring page = entry.path().filename().wstring();
        const auto own = std::find_if(std::begin(kDialogPages), std::end(kDialogPages),
                                      [&](const SDialogPage& dialogPage) { return page == dialogPage.page; });
        std::set<QString> ownNames;
        if (own != std::end(kDialogPages))
        {
            for (const int id : own->templates)
            {
                if (const CWinDialogTemplate* dialog = CWinDialogTemplate::Find(id))
                    AddTemplateNames(*dialog, &ownNames);
                else
                    ADD_FAILURE() << "no template " << id;
            }
        }
        const auto notNames = kNotNames.find(page);
        for (const QString& bold : BoldTexts(entry.path()))
        {
            if (bold.contains(QStringLiteral(" > ")))
                continue;
            ++checked;
            const QString name = Quotable(bold.toStdWString());
            if (notNames != kNotNames.end() && notNames->second.count(name))
                continue;
            const std::string where = Narrow(page) + ": " + bold.toStdString();
            EXPECT_TRUE(templateNames.count(name) || menuNames.count(name) || stringNames.count(name) ||
                        sheetButtons.count(name))
                << where << " is no name the program shows";
            if (own == std::end(kDialogPages))
                continue;
            // A control's caption on a dialog's page is one of its own.
            const auto shown = kShownCaptions.find(page);
            if (templateNames.count(name) && !menuNames.count(name) &&
                !(own->sheet && sheetButtons.count(name)) &&
                !(shown != kShownCaptions.end() && shown->second.count(name)))
            {
                EXPECT_TRUE(ownNames.count(name)) << where << " is no control of the dialog";
            }
            // A sheet's own button is Done (its page may quote the OK of a
            // dialog it documents beside it).
            if (own->sheet && name == QStringLiteral("OK") && !ownNames.count(name))
                ADD_FAILURE() << where << ": the sheet's button is "
                              << Narrow(GTextUtils::GetStringByKey(L"ZUZI_DONE"));
        }
    }
    EXPECT_GT(checked, 300u);
}

// The contents list each topic under one heading: every heading holds two
// topics or more, and none is a part of another ("Movies" beside "Replay,
// movies and video analysis").
TEST(ShippedHelp, TheContentsHeadingsAreApartAndEachHoldsSeveralTopics)
{
    QFile file(QString::fromStdString((HelpFolder() / L"HelpIntro.html").string()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader reader(&file);
    std::vector<std::pair<QString, int>> sections;
    bool past = false;
    while (!reader.atEnd())
    {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (reader.name() == QLatin1String("h2"))
        {
            sections.emplace_back(reader.readElementText().simplified(), 0);
            past = true;
        }
        else if (past && reader.name() == QLatin1String("li") && !sections.empty())
            ++sections.back().second;
    }
    // The first heading is the introduction's own lesson.
    ASSERT_GT(sections.size(), 2u);
    const auto words = [](const QString& heading)
    {
        QString plain = heading.toLower();
        plain.replace(QRegularExpression(QStringLiteral("[^a-z ]")), QStringLiteral(" "));
        plain.replace(QRegularExpression(QStringLiteral("\\band\\b")), QStringLiteral(" "));
        return plain.simplified();
    };
    for (std::size_t i = 1; i < sections.size(); ++i)
    {
        SCOPED_TRACE(sections[i].first.toStdString());
        EXPECT_GE(sections[i].second, 2);
        // A heading of one word ("Analysis") may stand in another's.
        if (!words(sections[i].first).contains(QLatin1Char(' ')))
            continue;
        for (std::size_t j = 1; j < sections.size(); ++j)
            if (i != j)
            {
                EXPECT_FALSE(words(sections[j].first).contains(words(sections[i].first)))
                    << "within " << sections[j].first.toStdString();
            }
    }
}
