// The program's resources read back from the executable: both dialog templates word for word, the
// About item's string, the icon's eight images, the manifest of this build and the version block.
#include "resource.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// The expected tables fill this struct by position, so a field moved or added in the middle would
// shift their values.
struct TemplateItem {
    int id;
    std::string className;
    std::string text;  // "#128" for a resource ordinal
    short x, y, cx, cy;
    DWORD style;
    DWORD exStyle;
};

// A template that was not found comes back as this struct's defaults, with no items. In the plain
// format weight, italic and charset also keep their zeros, as only the extended format stores
// them.
struct DialogTemplate {
    bool extended = false;
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    std::string menu, windowClass, caption;
    WORD pointSize = 0;
    WORD weight = 0;
    BYTE italic = 0;
    BYTE charset = 0;
    std::string typeface;
    std::vector<TemplateItem> items;
};

// Reads the little-endian words of a resource in the order the template lays them out.
class TemplateReader {
public:
    // The reader is given no length: each call moves on by just what it read, so the calls must
    // follow the template's layout exactly, fields of no interest included. The start is kept for
    // the alignment.
    explicit TemplateReader(const BYTE* data) : m_start(data), m_at(data) {}

    WORD Word() { return Take<WORD>(); }
    DWORD Dword() { return Take<DWORD>(); }
    short Short() { return Take<short>(); }
    BYTE Byte() { return Take<BYTE>(); }
    // Alignment is counted from the start of the template, not from the address in memory: offset
    // 30 moves on to 32, and 32 stays.
    void AlignToDword()
    {
        while ((m_at - m_start) % 4)
            ++m_at;
    }
    // The closing zero word is consumed as well, so the reader stands on the next field. Each
    // UTF-16 unit is cut to its low byte, which is enough for the plain English texts compared
    // here.
    std::string Text()
    {
        std::string text;
        for (WORD c = Word(); c; c = Word())
            text += static_cast<char>(c);
        return text;
    }
    // A name or, after 0xFFFF, an ordinal written as "#n".
    std::string NameOrOrdinal()
    {
        // This word decides the form. 0xFFFF means one more word with the ordinal, so 0xFFFF,
        // 0x0080 gives "#128"; zero means no name, and nothing follows it; anything else is
        // already the first letter of the name.
        WORD first = Word();
        if (first == 0xFFFF)
            return "#" + std::to_string(Word());
        std::string text(1, static_cast<char>(first));
        if (!first)
            return std::string();
        for (WORD c = Word(); c; c = Word())
            text += static_cast<char>(c);
        return text;
    }

private:
    // Copying the bytes instead of dereferencing a cast pointer lets a value be read from an
    // address that is not aligned for its type.
    template <class T>
    T Take()
    {
        T value;
        std::memcpy(&value, m_at, sizeof value);
        m_at += sizeof value;
        return value;
    }
    const BYTE* m_start;
    const BYTE* m_at;
};

// Templates may store the standard classes as ordinals; naming them lets the expected tables say
// "Button" for either form. A real class name, or an ordinal not in the table, is returned
// unchanged.
std::string ClassName(const std::string& nameOrOrdinal)
{
    static const std::pair<const char*, const char*> ordinals[] = {
        {"#128", "Button"}, {"#129", "Edit"}, {"#130", "Static"}, {"#131", "ListBox"}, {"#133", "ComboBox"}};
    for (const auto& [ordinal, name] : ordinals) {
        if (nameOrOrdinal == ordinal)
            return name;
    }
    return nameOrOrdinal;
}

// The null module stands for the running executable. The pointer leads into its loaded image, so
// it stays valid while the program runs and nothing has to be freed. If the resource is not found
// the result is null and size is left as it was.
const BYTE* ResourceData(LPCSTR name, LPCSTR type, DWORD* size = nullptr)
{
    HRSRC found = FindResourceA(nullptr, name, type);
    if (!found)
        return nullptr;
    if (size)
        *size = SizeofResource(nullptr, found);
    return static_cast<const BYTE*>(LockResource(LoadResource(nullptr, found)));
}

DialogTemplate ReadTemplate(UINT id)
{
    DialogTemplate result;
    const BYTE* data = ResourceData(MAKEINTRESOURCEA(id), RT_DIALOG);
    if (!data)
        return result;
    TemplateReader reader(data);
    WORD count = 0;
    // An extended template starts with a version word and then 0xFFFF, where a plain one has the
    // upper half of its style. The two also store style and extended style in opposite order, both
    // here and in each item.
    if (reinterpret_cast<const WORD*>(data)[1] == 0xFFFF) {
        result.extended = true;
        reader.Word();   // version
        reader.Word();   // signature
        reader.Dword();  // help id
        result.exStyle = reader.Dword();
        result.style = reader.Dword();
    } else {
        result.style = reader.Dword();
        result.exStyle = reader.Dword();
    }
    count = reader.Word();
    result.x = reader.Short();
    result.y = reader.Short();
    result.cx = reader.Short();
    result.cy = reader.Short();
    result.menu = reader.NameOrOrdinal();
    result.windowClass = reader.NameOrOrdinal();
    result.caption = reader.Text();
    // The font fields exist only when this style bit is set; reading them without it would take
    // the first control's bytes for a font.
    if (result.style & DS_SETFONT) {
        result.pointSize = reader.Word();
        if (result.extended) {
            result.weight = reader.Word();
            result.italic = reader.Byte();
            result.charset = reader.Byte();
        }
        result.typeface = reader.Text();
    }
    for (WORD i = 0; i < count; ++i) {
        // Items start on a DWORD boundary, and the texts before them have any length, so the
        // padding must be skipped before each one.
        reader.AlignToDword();
        TemplateItem item{};
        if (result.extended) {
            reader.Dword();  // help id
            item.exStyle = reader.Dword();
            item.style = reader.Dword();
        } else {
            item.style = reader.Dword();
            item.exStyle = reader.Dword();
        }
        item.x = reader.Short();
        item.y = reader.Short();
        item.cx = reader.Short();
        item.cy = reader.Short();
        // The id is 32 bits wide in the extended format and 16 in the plain one. Going through
        // short keeps the sign: 0xFFFF becomes -1, the id the About box's static controls are
        // expected to have.
        item.id = result.extended ? static_cast<int>(reader.Dword()) : static_cast<short>(reader.Word());
        item.className = ClassName(reader.NameOrOrdinal());
        item.text = reader.NameOrOrdinal();
        WORD extra = reader.Word();
        for (WORD b = 0; b < extra; ++b)
            reader.Byte();
        result.items.push_back(item);
    }
    return result;
}

// Controls are compared in template order, so a control that moved within the template fails even
// if its values are right. On a different count the assertion leaves this helper before anything
// is indexed, though the calling test runs on.
void ExpectItems(const std::vector<TemplateItem>& actual, const std::vector<TemplateItem>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("control #" + std::to_string(i + 1) + " " + expected[i].text);
        EXPECT_EQ(actual[i].id, expected[i].id);
        // Window class names are matched without regard to case; the resource compiler writes them
        // in capitals.
        EXPECT_EQ(lstrcmpiA(actual[i].className.c_str(), expected[i].className.c_str()), 0)
            << actual[i].className;
        EXPECT_EQ(actual[i].text, expected[i].text);
        EXPECT_EQ(actual[i].x, expected[i].x);
        EXPECT_EQ(actual[i].y, expected[i].y);
        EXPECT_EQ(actual[i].cx, expected[i].cx);
        EXPECT_EQ(actual[i].cy, expected[i].cy);
        EXPECT_EQ(actual[i].style, expected[i].style) << std::hex << actual[i].style;
        EXPECT_EQ(actual[i].exStyle, expected[i].exStyle);
    }
}

TEST(Resources, MainDialogTemplateIsLaidOutWordForWord)
{
    // With the resource missing, the defaults come back, and the check for the extended format
    // right below fails first.
    DialogTemplate main = ReadTemplate(IDD_MAIN);
    EXPECT_TRUE(main.extended);
    EXPECT_EQ(main.style, 0x90CA00C0u | WS_MAXIMIZEBOX | WS_THICKFRAME);
    EXPECT_EQ(main.exStyle, static_cast<DWORD>(WS_EX_APPWINDOW));
    EXPECT_EQ(main.x, 0);
    EXPECT_EQ(main.y, 0);
    EXPECT_EQ(main.cx, 480);
    EXPECT_EQ(main.cy, 341);
    EXPECT_EQ(main.caption, "Quillbay 1.0");
    EXPECT_EQ(main.menu, "");
    EXPECT_EQ(main.windowClass, "");
    EXPECT_EQ(main.pointSize, 8);
    EXPECT_EQ(main.weight, 0);
    EXPECT_EQ(main.italic, 0);
    EXPECT_EQ(main.charset, DEFAULT_CHARSET);
    EXPECT_EQ(main.typeface, "MS Sans Serif");

    // Positions are in dialog units and keep a margin of 7 in the 480 by 341 dialog: Remove All
    // ends at 425 + 48 = 473, as do the list at 7 + 466 and Convert at 406 + 67, and the bottom
    // row ends at 314 + 20 = 334.
    ExpectItems(main.items, {
        {IDC_ADD_FILES, "Button", "&Add Files...", 7, 7, 48, 19, 0x50010000, 0},
        {IDC_REMOVE, "Button", "&Remove", 58, 7, 48, 19, 0x50010000, 0},
        {IDC_MOVE_UP, "Button", "Move &Up", 109, 7, 48, 19, 0x50010000, 0},
        {IDC_MOVE_DOWN, "Button", "Move Do&wn", 160, 7, 48, 19, 0x50010000, 0},
        {IDC_ROTATE_LEFT, "Button", "Rotate &Left", 215, 7, 48, 19, 0x50010000, 0},
        {IDC_ROTATE_RIGHT, "Button", "Rotate Ri&ght", 266, 7, 48, 19, 0x50010000, 0},
        {IDC_VIEW, "Button", "&View", 323, 7, 48, 19, 0x50010000, 0},
        {IDC_SORT_FILES, "Button", "S&ort Files", 374, 7, 48, 19, 0x50010000, 0},
        {IDC_REMOVE_ALL, "Button", "R&emove All", 425, 7, 48, 19, 0x50010000, 0},
        {IDC_SAVE_PDF, "Button", "&Save to PDF...", 7, 33, 55, 19, 0x50010000, 0},
        // Long paths lose their middle, not their name; no & in a name is taken for a shortcut.
        {IDC_OUTPUT_PATH, "Static", " ", 65, 35, 408, 14, 0x50021200 | SS_PATHELLIPSIS | SS_NOPREFIX, 0},
        // The list shows the model's rows (owner data); its headers sort.
        {IDC_FILE_LIST, "SysListView32", "List1", 7, 57, 466, 209, 0x50810009 | LVS_OWNERDATA, 0},
        {IDC_PROGRESS, "msctls_progress32", "Progress1", 7, 271, 466, 13, 0x50800001, 0},
        {IDC_STATUS, "Static", "", 7, 289, 466, 14, 0x50021201 | SS_NOPREFIX | SS_ENDELLIPSIS, 0},
        {IDC_PAGE_OPTIONS, "Button", "&Page Options...", 7, 314, 67, 20, 0x50010000, 0},
        {IDC_PAGE_CHOICE, "Static", "", 80, 314, 248, 20, 0x50020200 | SS_NOPREFIX | SS_ENDELLIPSIS, 0},
        {IDC_PROPERTIES, "Button", "Propert&ies...", 334, 314, 67, 20, 0x50010000, 0},
        {IDC_CONVERT, "Button", "&Convert", 406, 314, 67, 20, 0x50010000, 0},
    });
}

TEST(Resources, AboutBoxTemplateIsLaidOutWordForWord)
{
    DialogTemplate about = ReadTemplate(IDD_ABOUTBOX);
    // This box uses the plain format, so there are no weight, italic or charset values to compare.
    EXPECT_FALSE(about.extended);
    EXPECT_EQ(about.style, 0x80C800C0u);
    EXPECT_EQ(about.exStyle, 0u);
    EXPECT_EQ(about.cx, 235);
    EXPECT_EQ(about.cy, 55);
    EXPECT_EQ(about.caption, "About Quillbay");
    EXPECT_EQ(about.pointSize, 8);
    EXPECT_EQ(about.typeface, "MS Sans Serif");
    // The count has to be settled first, as the lines below index items 2 and 4 directly.
    ASSERT_EQ(about.items.size(), 5u);
    // The notice and contact lines are ours to word; their place and style are fixed.
    about.items[2].text = about.items[2].text.empty() ? "(empty)" : "notice";
    // Any wording is replaced by a fixed word that the table expects; an empty line becomes
    // "(empty)" instead, which does not match and so still fails.
    about.items[4].text = about.items[4].text.empty() ? "(empty)" : "contact";
    ExpectItems(about.items, {
        {-1, "Static", "#" + std::to_string(IDR_MAINFRAME), 11, 17, 20, 20, 0x50000003, 0},
        {-1, "Static", "Quillbay Version 1.0", 40, 10, 119, 8, 0x50020080, 0},
        {-1, "Static", "notice", 40, 25, 119, 8, 0x50020000, 0},
        {IDOK, "Button", "OK", 178, 7, 50, 14, 0x50030001, 0},
        {-1, "Static", "contact", 40, 40, 119, 8, 0x50020000, 0},
    });
}

TEST(Resources, AboutItemStringIsTheOnlyOwnString)
{
    // LoadStringA returns the number of characters copied and zero when the string is missing.
    char text[64] = {};
    EXPECT_GT(LoadStringA(GetModuleHandleA(nullptr), IDS_ABOUTBOX, text, sizeof text), 0);
    EXPECT_STREQ(text, "&About Quillbay...");
}

TEST(Resources, IconHasSixteenToFortyEightPixelsAtEightAndThirtyTwoBits)
{
#pragma pack(push, 2)
    // Packing to 2 bytes gives the 14 bytes an entry has in the resource: 4 single bytes, 2 words,
    // a DWORD and a word. With default packing the struct would grow to 16 and each entry after
    // the first would be read from the wrong place.
    struct GroupIconEntry {
        BYTE width, height, colours, reserved;
        WORD planes, bitCount;
        DWORD bytes;
        WORD id;
    };
#pragma pack(pop)
    const BYTE* group = ResourceData(MAKEINTRESOURCEA(IDR_MAINFRAME), RT_GROUP_ICON);
    ASSERT_NE(group, nullptr);
    // The group starts with three words, the last being the count, so the entries begin at byte 6:
    // the second is at 6 + 14 = 20, the eighth at 6 + 98 = 104.
    WORD count = reinterpret_cast<const WORD*>(group)[2];
    ASSERT_EQ(count, 8);
    // A set drops duplicates, so eight entries can equal the eight expected pairs only if each
    // size and depth occurs exactly once.
    std::set<std::pair<int, int>> images;
    for (WORD i = 0; i < count; ++i) {
        GroupIconEntry entry;
        std::memcpy(&entry, group + 6 + i * sizeof entry, sizeof entry);
        EXPECT_EQ(entry.width, entry.height);
        images.insert({entry.width, entry.bitCount});
    }
    std::set<std::pair<int, int>> expected;
    for (int size : {16, 24, 32, 48})
        for (int bits : {8, 32})
            expected.insert({size, bits});
    EXPECT_EQ(images, expected);

    // The group's table only describes the images; loading one shows that Windows can make an icon
    // from it. It is loaded without LR_SHARED, so the test owns the handle and destroys it.
    HICON small = static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MAINFRAME), IMAGE_ICON,
                                               16, 16, 0));
    EXPECT_NE(small, nullptr);
    DestroyIcon(small);
}

TEST(Resources, ManifestAsksForCommonControlsSixOfThisArchitectureAndDpiAwareness)
{
    DWORD size = 0;
    const BYTE* data = ResourceData(MAKEINTRESOURCEA(1), RT_MANIFEST, &size);
    ASSERT_NE(data, nullptr);
    // The resource is not null-terminated, so the string is built from its size.
    std::string manifest(reinterpret_cast<const char*>(data), size);
#ifdef _WIN64
    const char* architecture = "processorArchitecture=\"amd64\"";
#else
    const char* architecture = "processorArchitecture=\"x86\"";
#endif
    EXPECT_NE(manifest.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""), std::string::npos)
        << manifest;
    // The search for the architecture starts at the controls' name, so an attribute that stands
    // earlier in the manifest cannot satisfy it. If the name is missing, the start is npos and the
    // second search fails too.
    size_t controls = manifest.find("Microsoft.Windows.Common-Controls");
    EXPECT_NE(manifest.find(architecture, controls), std::string::npos);
    EXPECT_NE(manifest.find(">true</dpiAware>"), std::string::npos);
}

TEST(Resources, VersionBlockNamesQuillbayOneZeroZeroOne)
{
    char path[MAX_PATH] = {};
    // The version functions take a file path, not a module, so the test asks for the path of its
    // own executable.
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeA(path, &handle);
    ASSERT_GT(size, 0u);
    std::vector<BYTE> block(size);
    ASSERT_TRUE(GetFileVersionInfoA(path, 0, size, block.data()));

    // VerQueryValueA hands out pointers into block, so block must outlive this one and those
    // queried below.
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    // MAKELONG takes the low word first: (0, 1) is 1.0 in the upper pair and (1, 0) is 0.1 in the
    // lower pair, together 1.0.0.1.
    EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(0, 1));
    EXPECT_EQ(fixed->dwFileVersionLS, MAKELONG(1, 0));
    EXPECT_EQ(fixed->dwProductVersionMS, MAKELONG(0, 1));
    EXPECT_EQ(fixed->dwProductVersionLS, MAKELONG(1, 0));

    WORD* translation = nullptr;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                               &length));
    // The length is in bytes here: 4 means a single pair of language and code page. Written as hex
    // digits, that pair is the "040904B0" in the path of the string queries below.
    ASSERT_EQ(length, 4u);
    EXPECT_EQ(translation[0], 0x0409);
    EXPECT_EQ(translation[1], 0x04B0);

    // A missing entry gives "(missing)" and an empty one gives "", so the two can be told apart.
    auto value = [&](const char* name) -> std::string {
        char* text = nullptr;
        UINT textLength = 0;
        std::string query = std::string("\\StringFileInfo\\040904B0\\") + name;
        if (!VerQueryValueA(block.data(), query.c_str(), reinterpret_cast<void**>(&text), &textLength))
            return "(missing)";
        return textLength ? std::string(text) : std::string();
    };
    EXPECT_EQ(value("FileDescription"), "Quillbay");
    EXPECT_EQ(value("InternalName"), "Quillbay");
    EXPECT_EQ(value("ProductName"), "Quillbay");
    EXPECT_EQ(value("FileVersion"), "1, 0, 0, 1");
    EXPECT_EQ(value("ProductVersion"), "1, 0, 0, 1");
    EXPECT_NE(value("LegalCopyright").find("Copyright"), std::string::npos);
    // These entries have to be present and empty; leaving one out of the version block would fail
    // with "(missing)".
    for (const char* empty : {"CompanyName", "Comments", "LegalTrademarks", "PrivateBuild", "SpecialBuild"})
        EXPECT_EQ(value(empty), "") << empty;
}

}  // namespace
