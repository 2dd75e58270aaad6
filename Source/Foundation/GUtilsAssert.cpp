// Assertions: the entry point, the application-error dialog's texts and the
// report file. The handler itself (locking, the debug dump, ending the
// process) is the platform's: GUtils::OSHandleAssert.
#include "GUtils.h"

#include "GApplicationBrain.h"
#include "GDialogs.h"
#include "GFileRef.h"
#include "GPreferences.h"
#include "GQZTStream.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "SGAppErrorDlgOptions.h"

#include <atomic>

namespace
{
std::atomic<bool> sAssertThrows{false};
}

bool GUtils::Assert(bool condition, const char* sourceFile, const char* function, int line,
                    std::wstring message)
{
    if (condition)
        return true;
    return OSHandleAssert(condition, sourceFile, function, line, std::move(message));
}

void GUtils::SetAssertThrows(bool on)
{
    sAssertThrows.store(on);
}

bool GUtils::GetAssertThrows()
{
    return sAssertThrows.load();
}

void GUtils::AssertDialog(const std::wstring& sourceFile, const std::wstring& function, int line,
                          const std::wstring& message, const std::wstring& debugTrace,
                          const std::wstring& stackText)
{
    const std::wstring lineText = GTextUtils::ConvertIntToString(line);
    if (IsLogging())
        WriteToLog(L"Assert Failed! " + message + L" " + sourceFile + L" " + function + L" " + lineText,
                   __FILE__, "GUtils::AssertDialog", __LINE__);

    const std::wstring headline = GTextUtils::GetStringByKey(L"ZUZI_ASSERT_MESSAGE");
    std::wstring info = GTextUtils::GetStringByKey(L"ZUZI_ASSERT_INFO");
    if (headline.empty() || info.empty() || lineText.empty())
        return;
    info = GTextUtils::ReplaceAll(info, GTextUtils::GetStringByKey(L"ZUZI_ASSERT_TESTINGINFO_SUB"),
                                  message.empty() ? GTextUtils::GetStringByKey(L"ZUZI_NONE") : message);
    info = GTextUtils::ReplaceAll(info, GTextUtils::GetStringByKey(L"ZUZI_ASSERT_FILE_SUB"), sourceFile);
    info = GTextUtils::ReplaceAll(info, GTextUtils::GetStringByKey(L"ZUZI_ASSERT_FUNCTION_SUB"), function);
    if (line >= 0)
        info = GTextUtils::ReplaceAll(info, GTextUtils::GetStringByKey(L"ZUZI_ASSERT_LINE_SUB"), lineText);

    Trace(debugTrace, __FILE__, "GUtils::AssertDialog", __LINE__);

    SGAppErrorDlgOptions options;
    options.message = headline;
    options.info = info;
    options.report = BuildAssertReport(sourceFile, function, line, message, stackText, debugTrace);
    GDialogs::DoAppErrorDlg(&options);
}

std::wstring GUtils::BuildAssertReport(const std::wstring& sourceFile, const std::wstring& function, int line,
                                       const std::wstring& message, const std::wstring& stackText,
                                       const std::wstring& debugTrace)
{
    std::wstring data = GTextUtils::GetStringByKey(L"ZUZI_ASSERT_DATA_FORMAT");
    if (!data.empty())
    {
        std::wstring application = GApplicationBrain::GetApplicationName();
        // The preferences are reached without asserting: this runs while a
        // failure is reported.
        if (GApplicationBrain* brain = GetAppBrain())
            application += L" " + (brain->GetPreferences() ? brain->GetPreferences()->GetProductVersion()
                                                           : std::wstring());
        application += L" Build Date/Time: " + GTimeUtils::GetBuildDateTimeString();

        const std::pair<const wchar_t*, std::wstring> fields[] = {
            {L"ZUZI_ASSERT_TESTINGINFO_SUB", message},
            {L"ZUZI_ASSERT_FILE_SUB", sourceFile},
            {L"ZUZI_ASSERT_FUNCTION_SUB", function},
            {L"ZUZI_ASSERT_LINE_SUB", GTextUtils::ConvertIntToString(line)},
            {L"ZUZI_ASSERT_APP_SUB", application},
            {L"ZUZI_ASSERT_OS_SUB", OSGetWindowsVersionName()},
            {L"ZUZI_ASSERT_JUNGO_SUB", OSGetUSBDriverKitVersion()},
            {L"ZUZI_ASSERT_STACKTRACE_SUB", stackText},
            {L"ZUZI_ASSERT_DEBUGTRACE_SUB", debugTrace},
        };
        for (const auto& [key, value] : fields)
            data = GTextUtils::ReplaceAll(data, GTextUtils::GetStringByKey(key), value);
    }

    const std::wstring templateName = GTextUtils::GetStringByKey(L"ZUZI_ASSERT_TEMPLATE_NAME");
    const std::wstring templatePath = OSGetSupportFolder() + templateName;
    std::wstring text;
    if (!ReadFileIntoString(templatePath, &text))
        return templatePath;
    text = GTextUtils::ReplaceAll(text, L"ReplaceMe", data);

    const std::wstring outputPath = OSGetApplicationTemporaryFolder() + templateName;
    GFileRef report(outputPath, 1);
    if (report.OSOpenFStream(GFileRef::kOut, false))
    {
        *report.GetStream() << text;
        report.CloseFStream();
    }
    return outputPath;
}
