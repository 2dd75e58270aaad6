// The application's help: every help button and help command shows one page
// of the HTML help by its topic number. The pages live in the help folder of
// the interface language in use.
#pragma once

#include <string>

class GHelp
{
public:
    // Topics are numbered 0 to kTopicCount - 1.
    static constexpr int kTopicCount = 157;

    // The page name of the topic; empty for a number outside the table.
    static std::wstring GetTopicPageName(int topic);

    // Shows the page of the topic. A topic outside the table is an internal
    // error and shows nothing; a page that cannot be found is named in a
    // message box.
    static void OSDisplayHTMLHelpPage(int topic);
};
