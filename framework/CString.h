// An 8-bit string in the system code page, with the printf-style formatting the program's texts use.
#pragma once
#include <windows.h>

#include <cstdarg>
#include <string>

class CString {
public:
    CString() = default;
    CString(LPCTSTR psz);  // a null pointer gives an empty string
    CString(LPCTSTR pch, int nLength);
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    CString& operator=(LPCTSTR psz);

    int GetLength() const { return static_cast<int>(m_text.size()); }
    BOOL IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }
    operator LPCTSTR() const { return m_text.c_str(); }
    TCHAR GetAt(int nIndex) const { return m_text[static_cast<size_t>(nIndex)]; }
    TCHAR operator[](int nIndex) const { return GetAt(nIndex); }

    // Byte-wise like strcmp: <0, 0 or >0.
    int Compare(LPCTSTR psz) const;

    CString& operator+=(const CString& str);
    CString& operator+=(LPCTSTR psz);
    CString& operator+=(TCHAR ch);

    // printf-style; the result may be of any length. Pass a CString argument as (LPCTSTR)str.
    void Format(LPCTSTR pszFormat, ...) __attribute__((format(__MINGW_PRINTF_FORMAT, 2, 3)));
    void FormatV(LPCTSTR pszFormat, va_list args) __attribute__((format(__MINGW_PRINTF_FORMAT, 2, 0)));

    // The string resource nID of the program's module; FALSE (and the text unchanged) when it is missing.
    BOOL LoadString(UINT nID);

    // A writable buffer of at least nMinBufLength characters plus the terminating zero, for APIs that
    // fill a buffer; ReleaseBuffer must follow, and takes the length up to the first zero, or nNewLength.
    LPTSTR GetBuffer(int nMinBufLength);
    void ReleaseBuffer(int nNewLength = -1);

private:
    std::string m_text;
};

CString operator+(const CString& left, const CString& right);
CString operator+(const CString& left, LPCTSTR right);
CString operator+(LPCTSTR left, const CString& right);

// Overloads for both mixes, so that comparing with a literal is not ambiguous.
bool operator==(const CString& left, const CString& right);
bool operator==(const CString& left, LPCTSTR right);
bool operator==(LPCTSTR left, const CString& right);
bool operator!=(const CString& left, const CString& right);
bool operator!=(const CString& left, LPCTSTR right);
bool operator!=(LPCTSTR left, const CString& right);
bool operator<(const CString& left, const CString& right);
bool operator<(const CString& left, LPCTSTR right);
bool operator<(LPCTSTR left, const CString& right);
