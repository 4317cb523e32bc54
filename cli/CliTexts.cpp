// quillbay-cli's own texts.
#include "CliTexts.h"

#include "ExitCodes.h"
#include "PageOptions.h"
#include "PictureLibraries.h"
#include "PictureNames.h"
#include "QuillbayVersion.h"

// Builds the program's own console texts: the help, the version, and the prefix that marks a
// message as coming from this program. The functions keep no state and write nothing; they return
// strings that the caller sends to a stream. Help and version texts carry their own line ends,
// while message lines have none and rely on the caller's WriteLine to end them.
std::string HelpText()
{
    // Limits, extensions and exit codes are inserted from their constants, so those follow a
    // change by themselves. The defaults and presets are typed by hand, such as 150 for recorded,
    // 10 mm for the margin, and 1600 at quality 80 for email, and must be edited here when the
    // code behind them changes. The margin limit is cut to a whole number by the cast, so a limit
    // of 12.5 would read 12 here, while the --margin error would show 12.5.
    return "Usage: quillbay-cli -o OUT.pdf [options] FILE|FOLDER|PATTERN...\r\n"
           "\r\n"
           "Turns pictures into one PDF, one page per picture (every page of a TIFF of several), in\r\n"
           "the order given. JPEG data is copied into the PDF unchanged; PNG, TIFF, GIF and BMP\r\n"
           "pictures are carried losslessly. WebP, HEIC, AVIF, JPEG XL, JPEG 2000 and camera RAW\r\n"
           "files are refused: convert them first.\r\n"
           "\r\n"
           "  FILE       a picture\r\n"
           "  FOLDER     the pictures directly in it, in Explorer's order\r\n"
           "  PATTERN    a name with * or ?, such as photos\\*.jpg: the pictures it matches, in\r\n"
           "             Explorer's order\r\n"
           "Pictures are the files named " + PictureExtensionsText() + ".\r\n"
           "\r\n"
           "Options:\r\n"
           "  -o, --output FILE   the PDF to write\r\n"
           "  --force             replace FILE when it exists (without it, an existing FILE is left alone)\r\n"
           "  --skip-bad          leave refused pictures out (each is named) and write the others\r\n"
           "  --sort              all pages in Explorer's order of their paths, not the order given\r\n"
           "  --page-size SIZE    picture (the default: one pixel to one point), a4 or letter\r\n"
           "  --dpi N             picture-sized pages at N pixels per inch, " + std::to_string(kMinDpi) + " to " + std::to_string(kMaxDpi) + "\r\n"
           "  --dpi recorded[:N]  picture-sized pages at the resolution each file records; a file that\r\n"
           "                      records none (or less than " + std::to_string(kMinDpi) + " or more than " + std::to_string(kMaxDpi) + ") at N, or 150\r\n"
           "  --margin MM         the margin of a4 and letter pages, 0 to " + std::to_string(static_cast<int>(kMaxMarginMm)) + " mm (default 10)\r\n"
           "  --no-orientation    ignore the camera's orientation tag: pictures as stored\r\n"
           "  --shrink SIZE       a smaller PDF: JPEG pictures longer than SIZE are encoded again, turned\r\n"
           "                      upright; every other picture is copied unchanged. SIZE is email\r\n"
           "                      (1600 pixels, quality 80), screen (2400, 85) or PIXELS[:QUALITY]\r\n"
           "                      (quality 85 when not given)\r\n"
           "  --title TEXT        the PDF's title (default: the output's file name without .pdf)\r\n"
           "  --author TEXT       the PDF's author\r\n"
           "  --subject TEXT      the PDF's subject\r\n"
           "  --keywords TEXT     the PDF's keywords\r\n"
           "  --bookmarks         a bookmark for each page, named after its picture's file\r\n"
           "  -q, --quiet         no progress; problems are still written\r\n"
           "  --version           the version, then exit\r\n"
           "  -h, --help          this text, then exit\r\n"
           "  --                  what follows is a file, even when it starts with -\r\n"
           "\r\n"
           "Progress and problems go to standard error. Ctrl+C stops after the page being written\r\n"
           "and keeps a PDF of the pages done.\r\n"
           "\r\n"
           "Exit codes:\r\n"
           "  " + std::to_string(kExitDone) + "  the PDF is written\r\n"
           "  " + std::to_string(kExitFailed) + "  something else failed, such as too little memory\r\n"
           "  " + std::to_string(kExitBadArguments) + "  bad arguments, or none: nothing was read or written\r\n"
           "  " + std::to_string(kExitInputRefused) + "  a picture was refused: nothing was written; or an input names no\r\n"
           "     picture; or the pictures add up to more than one PDF can hold\r\n"
           "  " + std::to_string(kExitOutputProblem) + "  the output exists, is open in another program, is one of the pictures,\r\n"
           "     or could not be written\r\n"
           "  " + std::to_string(kExitStopped) + "  stopped by Ctrl+C: the PDF holds the pages done\r\n"
           "  " + std::to_string(kExitWrittenLeavingOut) + "  with --skip-bad: the PDF is written, with refused pictures left out\r\n";
}

std::string VersionText()
{
    // QUILLBAY_VERSION has to be a string literal, since it is joined to its neighbours by placing
    // them side by side; a variable or a number there would not compile.
    return "quillbay-cli " QUILLBAY_VERSION "\r\n" + PictureLibraryVersions() + "\r\n";
}

// Puts the program's name before a problem, so that its messages can be told apart when several
// programs share one error stream. An empty problem still gives the prefix alone.
std::string MessageLine(const std::string& problem)
{
    return "quillbay-cli: " + problem;
}

std::string HelpHint()
{
    // Goes through MessageLine so that the hint carries the same prefix as the error it follows;
    // after bad arguments the caller writes the two as separate lines.
    return MessageLine("run quillbay-cli --help for the options");
}
