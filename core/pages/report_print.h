#pragma once

#include <string>
#include <string_view>
#include <vector>

// What the printed and the PDF report share, whatever paints them: the lines of the text, the
// suggested file name and the page footer.
namespace mzr::pages {

// The report's lines without their ends; "\r\n" (the builder's and the file's) and "\n" (the
// text box's) both end a line, and the end of the last line adds no empty line after it.
std::vector<std::string> ReportLines(std::string_view text);

// The name the PDF export suggests: the model and the document's title without its ".mzr",
// "MZR-AB01 feeder 3.pdf"; an untitled document, or one titled by its model only, gives
// "MZR-AB01 report.pdf". Characters that
// no file system of the two platforms takes in a name (/ \ : * ? " < > | and controls) become
// "_", so that a title from another machine cannot name a folder.
std::string SuggestedReportFileName(std::string_view modelName, std::string_view documentTitle,
                                    std::string_view untitledTitle, std::string_view suffix);

// The name Save As suggests for a document that has no file yet: its title as a ".mzr" file
// ("MZR-AB01.mzr" after the model was chosen), the model's name while the title is the
// untitled one, and the same characters replaced as above.
std::string SuggestedSettingsFileName(std::string_view modelName, std::string_view documentTitle,
                                      std::string_view untitledTitle);

// The footer of page `page` (from 1) of `pageCount`: "Page 1 of 3".
std::string PageNumberText(int page, int pageCount);

}  // namespace mzr::pages
