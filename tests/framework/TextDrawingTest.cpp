// Text drawn and measured through CDC is the program's UTF-8 text, not its bytes read as code page
// 1252: the pixels and the extent match the wide calls given the same characters.
#include "CDC.h"
#include "CFont.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const int kWidth = 240;
const int kHeight = 24;

// A memory context over a white 32-bit bitmap, with a font that has Latin, Greek and Cyrillic.
class TextCanvas {
public:
    TextCanvas()
    {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = kWidth;
        info.bmiHeader.biHeight = -kHeight;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        m_bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_bits), nullptr, 0);
        m_dc.CreateCompatibleDC(nullptr);
        m_dc.SelectObject(static_cast<HGDIOBJ>(m_bitmap));
        LOGFONT logFont = {};
        logFont.lfHeight = -14;
        lstrcpyA(logFont.lfFaceName, "Tahoma");
        m_font.CreateFontIndirect(&logFont);
        m_dc.SelectObject(&m_font);
        RECT all = {0, 0, kWidth, kHeight};
        m_dc.FillSolidRect(&all, RGB(255, 255, 255));
        m_dc.SetBkMode(TRANSPARENT);
    }
    ~TextCanvas()
    {
        m_dc.DeleteDC();
        DeleteObject(m_bitmap);
    }

    CDC& Dc() { return m_dc; }
    std::vector<DWORD> Pixels() const
    {
        GdiFlush();
        return std::vector<DWORD>(m_bits, m_bits + kWidth * kHeight);
    }

private:
    CDC m_dc;
    CFont m_font;
    HBITMAP m_bitmap = nullptr;
    DWORD* m_bits = nullptr;
};

TEST(TextDrawing, NonAsciiTextIsDrawnAndMeasuredAsItsCharacters)
{
    ASSERT_EQ(GetACP(), static_cast<UINT>(CP_UTF8)) << "the test program's manifest asks for UTF-8";
    struct Case {
        const char* narrow;
        const wchar_t* wide;
    } const cases[] = {
        {"Отпуск 2024", L"Отпуск 2024"},
        {"Καλημέρα", L"Καλημέρα"},
        {"café crème", L"café crème"},
        {"plain.jpg 42%", L"plain.jpg 42%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.narrow);
        const int bytes = static_cast<int>(strlen(c.narrow));
        const int characters = static_cast<int>(wcslen(c.wide));

        TextCanvas ours;
        ASSERT_TRUE(ours.Dc().ExtTextOut(2, 2, 0, nullptr, c.narrow, static_cast<UINT>(bytes)));
        TextCanvas system;
        ExtTextOutW(system.Dc(), 2, 2, 0, nullptr, c.wide, static_cast<UINT>(characters), nullptr);
        EXPECT_EQ(ours.Pixels(), system.Pixels());

        SIZE wideExtent = {};
        GetTextExtentPoint32W(system.Dc(), c.wide, characters, &wideExtent);
        SIZE extent = ours.Dc().GetTextExtent(c.narrow, bytes);
        EXPECT_EQ(extent.cx, wideExtent.cx);
        EXPECT_EQ(extent.cy, wideExtent.cy);
        // Read as code page 1252, every byte past ASCII would be a character of its own.
        if (bytes != characters) {
            SIZE byteExtent = {};
            GetTextExtentPoint32A(system.Dc(), c.narrow, bytes, &byteExtent);
            EXPECT_NE(byteExtent.cx, wideExtent.cx);
        }
    }
}

TEST(TextDrawing, ACountCoversOnlyThatManyBytes)
{
    // "Ωμέγα" followed by more text: the first 10 bytes are its five two-byte letters.
    const char* text = "Ωμέγα and more";
    TextCanvas canvas;
    SIZE part = canvas.Dc().GetTextExtent(text, 10);
    SIZE expected = {};
    GetTextExtentPoint32W(canvas.Dc(), L"Ωμέγα", 5, &expected);
    EXPECT_EQ(part.cx, expected.cx);
    EXPECT_EQ(canvas.Dc().GetTextExtent(text, 0).cx, 0);
}

}  // namespace
