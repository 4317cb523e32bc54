// quillbay-cli's command line read into what it asks for.
#include "CliArguments.h"

#include "PageOptionTexts.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

// Turns the argument list into either a filled request or an error text. Usage, help and version
// are settled before any parsing; otherwise a single pass puts each argument into the inputs or
// hands it to the option reader, which may also consume the argument after it. Everything gathers
// in m_request, and an empty m_error means that all is well so far, so the pass ends at the first
// mistake. Rules that involve several options wait for CheckWhole, which runs only after a pass
// without errors, so options may come in any order.
std::string MillimetresText(double millimetres)
{
    char text[32];
    // %g drops trailing zeros, so 12.5 gives "12.5" and 20.0 gives "20", where std::to_string
    // would give "20.000000". Six significant digits fit well within 32 characters.
    std::snprintf(text, sizeof text, "%g", millimetres);
    return text;
}

bool Equals(const std::string& text, const char* word) { return text == word; }

bool EqualsIgnoringCase(const std::string& text, const char* word)
{
    return _stricmp(text.c_str(), word) == 0;
}

// Writes size only when text names a known size; a refused text leaves the earlier choice in
// place.
bool ParsePageSize(const std::string& text, PageSize& size)
{
    if (EqualsIgnoringCase(text, "picture"))
        size = PageSize::Picture;
    else if (EqualsIgnoringCase(text, "a4"))
        size = PageSize::A4;
    else if (EqualsIgnoringCase(text, "letter"))
        size = PageSize::Letter;
    else
        return false;
    return true;
}

// N, recorded or recorded:N: the resolution of picture-sized pages, or each file's own with N for a
// file that records none.
bool ParseResolution(const std::string& text, PageOptions& options)
{
    const std::string kRecorded = "recorded";
    // Only a colon may follow the word: "recorded:200" leaves ":200" and hands "200" to ParseDpi,
    // "recorded" alone keeps the dpi already in options, and "recordedX" is refused.
    if (text.size() >= kRecorded.size() && EqualsIgnoringCase(text.substr(0, kRecorded.size()), kRecorded.c_str())) {
        const std::string rest = text.substr(kRecorded.size());
        if (!rest.empty() && (rest[0] != ':' || !ParseDpi(rest.substr(1), options.dpi)))
            return false;
        options.size = PageSize::Recorded;
        return true;
    }
    if (!ParseDpi(text, options.dpi))
        return false;
    options.size = PageSize::PictureAtDpi;
    return true;
}

// Walks the arguments once; each option that takes a value reads it as "--name value" or
// "--name=value".
class ArgumentReader {
public:
    explicit ArgumentReader(const std::vector<std::string>& arguments) : m_arguments(arguments) {}

    // Call once per reader: m_request and m_error are not reset between calls.
    ParsedArguments Read()
    {
        ParsedArguments result;
        // ok is true although nothing was asked for, so the caller shows the help text instead of
        // an error; the separate action lets it still return a failing exit code.
        if (m_arguments.empty()) {
            result.ok = true;
            result.request.action = CliRequest::Action::ShowUsage;
            return result;
        }
        // Asked for anywhere before --, they answer whatever else the line holds, mistakes included.
        if (AsksFor({"--help", "-h", "/?"})) {
            result.ok = true;
            result.request.action = CliRequest::Action::ShowHelp;
            return result;
        }
        if (AsksFor({"--version"})) {
            result.ok = true;
            result.request.action = CliRequest::Action::ShowVersion;
            return result;
        }
        bool optionsEnded = false;
        // The header does not advance m_next because ReadOption may move it too. For "-o out.pdf
        // a.jpg" the loop takes -o and leaves m_next at 1, the option takes out.pdf and leaves it
        // at 2, and a.jpg is then read as an input.
        for (m_next = 0; m_next < m_arguments.size() && m_error.empty();) {
            const std::string& argument = m_arguments[m_next++];
            // optionsEnded is tested first, so after -- even a second -- is an input.
            if (optionsEnded || !LooksLikeOption(argument))
                m_request.inputs.push_back(argument);
            else if (Equals(argument, "--"))
                optionsEnded = true;
            else
                ReadOption(argument);
        }
        if (m_error.empty())
            CheckWhole();
        result.ok = m_error.empty();
        result.error = m_error;
        result.request = m_request;
        return result;
    }

private:
    // Compares raw arguments without knowing which are option values, so "--title --help" shows
    // the help. The match is exact and case-sensitive.
    bool AsksFor(std::initializer_list<const char*> names) const
    {
        for (const std::string& argument : m_arguments) {
            if (argument == "--")
                return false;
            for (const char* name : names) {
                if (argument == name)
                    return true;
            }
        }
        return false;
    }

    // A lone - counts as an option, so it ends as an unknown option and not as a file name.
    static bool LooksLikeOption(const std::string& argument)
    {
        return (argument.size() > 1 && argument[0] == '-') || argument == "-" || argument == "/?";
    }

    void ReadOption(const std::string& argument)
    {
        std::string name = argument;
        std::string inlineValue;
        bool hasInlineValue = false;
        size_t equals = argument.find('=');
        // Only names with two dashes are split, and at the first equals sign: "--title=a=b" gives
        // the value "a=b", while "-o=x.pdf" stays whole and is refused as unknown.
        if (argument.compare(0, 2, "--") == 0 && equals != std::string::npos) {
            name = argument.substr(0, equals);
            inlineValue = argument.substr(equals + 1);
            hasInlineValue = true;
        }
        // Fetches the option's value, inline or from the next argument, which is taken even when
        // it starts with a dash. On false m_error is already set and out is untouched, so callers
        // must not go on to set an error of their own; the && tests below rely on that.
        auto value = [&](std::string& out) {
            if (hasInlineValue) {
                out = inlineValue;
                return true;
            }
            if (m_next >= m_arguments.size()) {
                m_error = name + " needs a value";
                return false;
            }
            out = m_arguments[m_next++];
            return true;
        };

        std::string text;
        if (Equals(name, "-o") || Equals(name, "--output")) {
            if (!value(text))
                return;
            // An empty outputPath stands for "not given yet". That holds because an empty name is
            // refused just below and never stored.
            if (!m_request.outputPath.empty())
                m_error = "the output is given twice (\"" + m_request.outputPath + "\" and \"" + text + "\")";
            else if (text.empty())
                m_error = name + " needs a file name";
            else
                m_request.outputPath = text;
        } else if (Equals(name, "--page-size")) {
            if (value(text) && !ParsePageSize(text, m_request.pageOptions.size))
                m_error = "--page-size takes picture, a4 or letter, not \"" + text + "\"";
            // Kept as typed, for CheckWhole's message about --dpi with a paper size.
            m_sizeGiven = m_error.empty() ? text : m_sizeGiven;
        } else if (Equals(name, "--dpi")) {
            // Parsed into a copy, because ParseResolution also changes size. Writing that into
            // pageOptions would overwrite a --page-size read earlier, and CheckWhole could no
            // longer see the conflict.
            PageOptions resolution = m_request.pageOptions;
            if (value(text) && !ParseResolution(text, resolution))
                m_error = "--dpi takes a whole number of dots per inch from " + std::to_string(kMinDpi) + " to " +
                          std::to_string(kMaxDpi) + ", recorded or recorded:N, not \"" + text + "\"";
            m_resolution = resolution;
            m_dpiGiven = true;
        } else if (Equals(name, "--margin")) {
            if (value(text) && !ParseMarginMm(text, m_request.pageOptions.marginMm))
                m_error = "--margin takes millimetres from 0 to " + MillimetresText(kMaxMarginMm) + ", not \"" + text + "\"";
            m_marginGiven = true;
        } else if (Equals(name, "--shrink")) {
            if (value(text) && !ParseShrink(text, m_request.pageOptions.shrink))
                m_error = "--shrink takes email, screen or PIXELS[:QUALITY] (pixels " + std::to_string(kMinShrinkSide) +
                          " to " + std::to_string(kMaxShrinkSide) + ", quality " + std::to_string(kMinShrinkQuality) +
                          " to 100), not \"" + text + "\"";
        } else if (Equals(name, "--title")) {
            // "--title=" counts as given with an empty text, so the output's name does not replace
            // it.
            m_request.titleGiven = value(m_request.properties.title);
        } else if (Equals(name, "--author")) {
            value(m_request.properties.author);
        } else if (Equals(name, "--subject")) {
            value(m_request.properties.subject);
        } else if (Equals(name, "--keywords")) {
            value(m_request.properties.keywords);
        } else if (hasInlineValue) {
            // Must stay after the options that take values and before the plain switches: it is
            // what refuses "--force=yes", which would otherwise pass as --force.
            m_error = "unknown option \"" + argument + "\"";
        } else if (Equals(name, "--no-orientation")) {
            m_request.pageOptions.applyOrientation = false;
        } else if (Equals(name, "--sort")) {
            m_request.sort = true;
        } else if (Equals(name, "--force")) {
            m_request.force = true;
        } else if (Equals(name, "--bookmarks")) {
            m_request.bookmarks = true;
        } else if (Equals(name, "--skip-bad")) {
            m_request.skipBad = true;
        } else if (Equals(name, "--quiet") || Equals(name, "-q")) {
            m_request.quiet = true;
        } else {
            m_error = "unknown option \"" + argument + "\" (a file whose name starts with - goes after --)";
        }
    }

    // What only the whole line can tell: the options that belong together, and what must be there.
    void CheckWhole()
    {
        PageOptions& options = m_request.pageOptions;
        // Read before the --dpi result is merged below, while size still holds what --page-size
        // chose.
        const bool paperSize = options.size == PageSize::A4 || options.size == PageSize::Letter;
        if (m_dpiGiven && paperSize)
            m_error = "--dpi sets the size of picture-sized pages; --page-size " + m_sizeGiven + " has a fixed size";
        else if (m_marginGiven && !paperSize)
            m_error = "--margin applies to --page-size a4 or letter";
        else if (m_request.outputPath.empty())
            m_error = "no output: give -o OUT.pdf";
        else if (m_request.inputs.empty())
            m_error = "no pictures: give picture files, folders or patterns such as *.jpg";
        // Puts --dpi into effect: "--page-size picture --dpi 200" ends as PictureAtDpi with dpi
        // 200, whichever option came first.
        if (m_dpiGiven && options.size == PageSize::Picture) {
            options.size = m_resolution.size;
            options.dpi = m_resolution.dpi;
        }
    }

    // Held by reference, so the caller's vector must outlive the reader.
    const std::vector<std::string>& m_arguments;
    size_t m_next = 0;
    CliRequest m_request;
    std::string m_error;
    std::string m_sizeGiven;
    bool m_dpiGiven = false;
    PageOptions m_resolution;  // what --dpi asked for: its size and resolution
    bool m_marginGiven = false;
};

}  // namespace

ParsedArguments ParseArguments(const std::vector<std::string>& arguments)
{
    return ArgumentReader(arguments).Read();
}
