// An 8-bit string in the system code page, with the printf-style formatting the program's texts use.
#include "CString.h"

#include "ResourceModule.h"

#include <cstdio>
#include <cstring>

CString::CString(LPCTSTR psz) : m_text(psz ? psz : "") {}

CString::CString(LPCTSTR pch, int nLength)
{
    if (pch && nLength > 0)
        m_text.assign(pch, static_cast<size_t>(nLength));
}

CString& CString::operator=(LPCTSTR psz)
{
    m_text = psz ? psz : "";
    return *this;
}

int CString::Compare(LPCTSTR psz) const
{
    return std::strcmp(m_text.c_str(), psz ? psz : "");
}

CString& CString::operator+=(const CString& str)
{
    m_text += str.m_text;
    return *this;
}

CString& CString::operator+=(LPCTSTR psz)
{
    if (psz)
        m_text += psz;
    return *this;
}

CString& CString::operator+=(TCHAR ch)
{
    m_text += ch;
    return *this;
}

void CString::Format(LPCTSTR pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    FormatV(pszFormat, args);
    va_end(args);
}

void CString::FormatV(LPCTSTR pszFormat, va_list args)
{
    // Some runtimes answer -1 instead of the needed length when the buffer is short: then grow and retry.
    std::string buffer(256, '\0');
    for (;;) {
        va_list attempt;
        va_copy(attempt, args);
        int written = std::vsnprintf(&buffer[0], buffer.size(), pszFormat, attempt);
        va_end(attempt);
        if (written >= 0 && static_cast<size_t>(written) < buffer.size()) {
            buffer.resize(static_cast<size_t>(written));
            m_text = std::move(buffer);
            return;
        }
        buffer.resize(written >= 0 ? static_cast<size_t>(written) + 1 : buffer.size() * 2);
    }
}

BOOL CString::LoadString(UINT nID)
{
    // A length of 0 asks for a read-only pointer to the resource text itself, so no length guess is needed.
    LPCWSTR text = nullptr;
    int length = ::LoadStringW(AfxGetResourceHandle(), nID, reinterpret_cast<LPWSTR>(&text), 0);
    if (length <= 0 || !text)
        return FALSE;
    int bytes = ::WideCharToMultiByte(CP_ACP, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string converted(static_cast<size_t>(bytes), '\0');
    if (bytes > 0)
        ::WideCharToMultiByte(CP_ACP, 0, text, length, &converted[0], bytes, nullptr, nullptr);
    m_text = std::move(converted);
    return TRUE;
}

LPTSTR CString::GetBuffer(int nMinBufLength)
{
    // Room for the zero inside the string itself: an API may write a character there before it is
    // ended (Wine's list view does).
    if (nMinBufLength + 1 > GetLength())
        m_text.resize(static_cast<size_t>(nMinBufLength) + 1);
    return &m_text[0];
}

void CString::ReleaseBuffer(int nNewLength)
{
    if (nNewLength < 0)
        nNewLength = static_cast<int>(std::strlen(m_text.c_str()));
    m_text.resize(static_cast<size_t>(nNewLength));
}

CString operator+(const CString& left, const CString& right)
{
    CString result(left);
    result += right;
    return result;
}

CString operator+(const CString& left, LPCTSTR right)
{
    CString result(left);
    result += right;
    return result;
}

CString operator+(LPCTSTR left, const CString& right)
{
    CString result(left);
    result += right;
    return result;
}

bool operator==(const CString& left, const CString& right) { return left.Compare(right) == 0; }
bool operator==(const CString& left, LPCTSTR right) { return left.Compare(right) == 0; }
bool operator==(LPCTSTR left, const CString& right) { return right.Compare(left) == 0; }
bool operator!=(const CString& left, const CString& right) { return left.Compare(right) != 0; }
bool operator!=(const CString& left, LPCTSTR right) { return left.Compare(right) != 0; }
bool operator!=(LPCTSTR left, const CString& right) { return right.Compare(left) != 0; }
bool operator<(const CString& left, const CString& right) { return left.Compare(right) < 0; }
bool operator<(const CString& left, LPCTSTR right) { return left.Compare(right) < 0; }
bool operator<(LPCTSTR left, const CString& right) { return right.Compare(left) > 0; }
