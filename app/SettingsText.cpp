// The settings file's lines: one key=value per setting, in a fixed order.
#include "SettingsText.h"

#include "PageOptionTexts.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace {

// Settings become text and come back through one set of keys: FormatSettings writes a line for
// each value, and ParseSettings starts from defaults and passes each split line to ApplySetting,
// which picks the field by key. Small readers check the values and write to their target only once
// the text has passed, so a bad value leaves the field as it was. Nothing is kept between calls. A
// key added on one side needs its match on the other, or the setting is lost at the next start.
struct PageSizeName {
    PageSize size;
    const char* name;
};

// Both directions use this table, so a size is read back by the word it was written with. Changing
// a word makes files that hold the old one fall back to the default size. The first entry also
// serves as the fallback in PageSizeText.
const PageSizeName kPageSizeNames[] = {
    {PageSize::Picture, "picture"},
    {PageSize::PictureAtDpi, "picture-at-dpi"},
    {PageSize::Recorded, "recorded"},
    {PageSize::A4, "a4"},
    {PageSize::Letter, "letter"},
};


// Takes a whole decimal number or nothing: "120" gives 120, while "120px" stops at the p and is
// refused. On failure *pValue is untouched.
bool ReadInteger(const std::string& text, long* pValue)
{
    // strtol would turn an empty text into 0 with end on the terminator, which passes the test
    // below.
    if (text.empty())
        return false;
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an older error would otherwise refuse
    // a good number.
    errno = 0;
    long value = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0')
        return false;
    *pValue = value;
    return true;
}

bool ReadFlag(const std::string& text, bool* pValue)
{
    if (text != "0" && text != "1")
        return false;
    *pValue = text == "1";
    return true;
}

// An unknown word matches no entry and leaves *pSize alone.
void ReadPageSize(const std::string& text, PageSize* pSize)
{
    for (const PageSizeName& entry : kPageSizeNames) {
        if (text == entry.name)
            *pSize = entry.size;
    }
}

const char* PageSizeText(PageSize size)
{
    for (const PageSizeName& entry : kPageSizeNames) {
        if (entry.size == size)
            return entry.name;
    }
    return kPageSizeNames[0].name;
}

void ReadDpi(const std::string& text, int* pDpi)
{
    // The window's and the command line's own rule, as for the margin.
    ParseDpi(text, *pDpi);
}

void ReadMargin(const std::string& text, double* pMarginMm)
{
    // The window's and the command line's own rule: a margin they refuse is never read back.
    ParseMarginMm(text, *pMarginMm);
}

// The four edges come as one value, so that a half-written place is never half taken.
void ReadWindowRect(const std::string& text, WindowPlace* pPlace)
{
    long edges[4] = {};
    std::istringstream parts(text);
    std::string part;
    // Four parts must be present and numeric; a return here leaves the place as it was, since
    // edges is only a local copy.
    for (long& edge : edges) {
        if (!std::getline(parts, part, ',') || !ReadInteger(part, &edge))
            return;
    }
    // A fifth part is refused, and so is a rectangle without width or height: "10,20,810,620" is
    // 800 by 600 and passes, "10,20,10,620" has no width and does not.
    if (std::getline(parts, part, ',') || edges[2] <= edges[0] || edges[3] <= edges[1])
        return;
    pPlace->normal = {edges[0], edges[1], edges[2], edges[3]};
    pPlace->known = true;
}

// A property typed in a one-line box holds no line break; one from elsewhere would end its line early
// and be read back as a key of its own.
std::string OneLine(std::string text)
{
    // Each break character becomes one space, so a CR LF pair leaves two.
    for (char& c : text) {
        if (c == '\r' || c == '\n')
            c = ' ';
    }
    return text;
}

// An unknown key reaches the end of the chain and changes nothing. When a key comes twice, the
// later line that can be read wins. For page.shrink the "off" test must stay ahead of the general
// one, which would otherwise hand that word to ParseShrink.
void ApplySetting(const std::string& key, const std::string& value, Settings* pSettings)
{
    if (key == "add.folder")
        pSettings->addFolder = value;
    else if (key == "output.path")
        pSettings->outputPath = value;
    else if (key == "window.rect")
        ReadWindowRect(value, &pSettings->window);
    else if (key == "window.maximized")
        ReadFlag(value, &pSettings->window.maximized);
    else if (key == "page.orientation")
        ReadFlag(value, &pSettings->pageOptions.applyOrientation);
    else if (key == "page.size")
        ReadPageSize(value, &pSettings->pageOptions.size);
    else if (key == "page.dpi")
        ReadDpi(value, &pSettings->pageOptions.dpi);
    else if (key == "page.margin-mm")
        ReadMargin(value, &pSettings->pageOptions.marginMm);
    else if (key == "page.shrink" && value == "off")
        pSettings->pageOptions.shrink = ShrinkOptions();
    else if (key == "page.shrink")
        ParseShrink(value, pSettings->pageOptions.shrink);
    else if (key == "pdf.title")
        pSettings->document.properties.title = value;
    else if (key == "pdf.author")
        pSettings->document.properties.author = value;
    else if (key == "pdf.subject")
        pSettings->document.properties.subject = value;
    else if (key == "pdf.keywords")
        pSettings->document.properties.keywords = value;
    else if (key == "pdf.bookmarks")
        ReadFlag(value, &pSettings->document.bookmarks);
    else if (key == "list.view" && (value == "details" || value == "pictures"))
        pSettings->listView = value == "pictures" ? ListView::Pictures : ListView::Details;
}

}  // namespace

std::string FormatSettings(const Settings& settings)
{
    std::ostringstream text;
    text << "# Quillbay's settings, written by the program when its window closes.\r\n";
    text << "add.folder=" << settings.addFolder << "\r\n";
    text << "output.path=" << settings.outputPath << "\r\n";
    // Without a known place both window lines are left out, so the next reading keeps the defaults
    // instead of an empty rectangle.
    if (settings.window.known) {
        const RECT& r = settings.window.normal;
        text << "window.rect=" << r.left << ',' << r.top << ',' << r.right << ',' << r.bottom << "\r\n";
        text << "window.maximized=" << (settings.window.maximized ? 1 : 0) << "\r\n";
    }
    const PageOptions& page = settings.pageOptions;
    text << "page.orientation=" << (page.applyOrientation ? 1 : 0) << "\r\n";
    text << "page.size=" << PageSizeText(page.size) << "\r\n";
    text << "page.dpi=" << page.dpi << "\r\n";
    text << "page.margin-mm=" << page.marginMm << "\r\n";
    text << "page.shrink=" << ShrinkText(page.shrink) << "\r\n";
    const PdfProperties& properties = settings.document.properties;
    text << "pdf.title=" << OneLine(properties.title) << "\r\n";
    text << "pdf.author=" << OneLine(properties.author) << "\r\n";
    text << "pdf.subject=" << OneLine(properties.subject) << "\r\n";
    text << "pdf.keywords=" << OneLine(properties.keywords) << "\r\n";
    text << "pdf.bookmarks=" << (settings.document.bookmarks ? 1 : 0) << "\r\n";
    text << "list.view=" << (settings.listView == ListView::Pictures ? "pictures" : "details") << "\r\n";
    return text.str();
}

Settings ParseSettings(const std::string& text)
{
    Settings settings;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // getline cuts at the line feed only. The carriage return left over would become part of
        // the value, and "1\r" would fail as a flag.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Only the first equals sign splits, so "pdf.title=a=b" gives the title "a=b". Spaces
        // around it are not trimmed.
        size_t equals = line.find('=');
        if (line.empty() || line[0] == '#' || equals == std::string::npos)
            continue;
        ApplySetting(line.substr(0, equals), line.substr(equals + 1), &settings);
    }
    return settings;
}
