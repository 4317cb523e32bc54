// The document's properties in both forms a reader looks for: the Info dictionary and XMP metadata.
#include "PdfMetadata.h"

namespace {

// The ranges choose one to four bytes: the first byte carries the length mark and the top bits,
// each later one six bits under 0x80. U+20AC takes the third branch: 0xE0 | 2, 0x80 | 2, 0x80 |
// 0x2C, which gives E2 82 AC. Surrogates are not refused here, so XmlEscaped asks IsXmlCharacter
// first.
void AppendUtf8(std::string& text, char32_t c)
{
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (c >> 18));
        text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The gaps between the ranges are what matters: control characters other than tab, LF and CR, the
// surrogates D800 to DFFF, and FFFE and FFFF. One of these in the packet would make the whole XML
// ill-formed.
bool IsXmlCharacter(char32_t c)
{
    return c == '\t' || c == '\n' || c == '\r' || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           c >= 0x10000;
}

// One property's element, or nothing when it is empty.
std::string Element(const char* name, const std::string& value, const char* open = "", const char* close = "")
{
    // Only the value is escaped; `open` and `close` go in as markup and must balance each other.
    // Testing the value first keeps an unset property from leaving an empty list behind.
    if (value.empty())
        return std::string();
    return std::string("   <") + name + ">" + open + XmlEscaped(value) + close + "</" + name + ">\r\n";
}

// Title and description are language alternatives in XMP, so even a single text needs the list
// around it, with x-default as its language.
const char kAlternative[] = "<rdf:Alt><rdf:li xml:lang=\"x-default\">";
const char kAlternativeEnd[] = "</rdf:li></rdf:Alt>";

}  // namespace

// Works on code points rather than bytes, so that the character test sees whole characters; what
// passes is encoded again. "A&B" becomes "A&amp;B".
std::string XmlEscaped(const std::string& utf8)
{
    std::string text;
    for (char32_t c : CodePointsOf(utf8)) {
        switch (c) {
        case '&':
            text += "&amp;";
            break;
        case '<':
            text += "&lt;";
            break;
        case '>':
            text += "&gt;";
            break;
        case '"':
            text += "&quot;";
            break;
        case '\'':
            text += "&apos;";
            break;
        case '\r':
            text += "&#13;";  // a bare CR would be read as a line end
            break;
        default:
            // A character that fails is dropped without a trace and the text goes on after it:
            // 'a', U+0001, 'b' becomes "ab".
            if (IsXmlCharacter(c))
                AppendUtf8(text, c);
        }
    }
    return text;
}

std::string InfoDictionary(const PdfMetadata& metadata)
{
    const PdfProperties& p = metadata.properties;
    // The values are references into `metadata`, so no string is copied; the table must not
    // outlive this call.
    const struct {
        const char* key;
        const std::string& value;
    } fields[] = {{"Title", p.title},       {"Author", p.author},         {"Subject", p.subject},
                  {"Keywords", p.keywords}, {"Producer", metadata.producer}};
    std::string dictionary = "<<";
    // PdfTextString's result goes in without delimiters added here, unlike the date below, which
    // gets its parentheses in this function.
    for (const auto& field : fields)
        if (!field.value.empty())
            dictionary += std::string("/") + field.key + " " + PdfTextString(field.value) + "\r\n";
    // The date is written whatever else is set, so the dictionary has at least this one entry.
    return dictionary + "/CreationDate (" + PdfDate(metadata.created) + ")>>";
}

std::string XmpPacket(const PdfMetadata& metadata)
{
    // Title, author and subject here are the same strings InfoDictionary writes, under the names
    // dc:title, dc:creator and dc:description. A property changed in one function needs the same
    // change in the other, or the two forms disagree.
    const PdfProperties& p = metadata.properties;
    // The three escaped bytes are U+FEFF in UTF-8, which marks the packet's encoding, and end="r"
    // at the bottom marks it read-only. The author string becomes one item of the ordered list,
    // even if it names several people.
    return "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\r\n"
           "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\r\n"
           " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\r\n"
           "  <rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\"\r\n"
           "    xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">\r\n"
           "   <dc:format>application/pdf</dc:format>\r\n" +
           Element("dc:title", p.title, kAlternative, kAlternativeEnd) +
           Element("dc:creator", p.author, "<rdf:Seq><rdf:li>", "</rdf:li></rdf:Seq>") +
           Element("dc:description", p.subject, kAlternative, kAlternativeEnd) + Element("pdf:Keywords", p.keywords) +
           Element("pdf:Producer", metadata.producer) + Element("xmp:CreateDate", IsoDate(metadata.created)) +
           "  </rdf:Description>\r\n"
           " </rdf:RDF>\r\n"
           "</x:xmpmeta>\r\n"
           "<?xpacket end=\"r\"?>";
}
