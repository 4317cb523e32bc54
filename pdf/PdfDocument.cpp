// The document layer: a PDF's objects written front to back from one fixed-capacity record.
#include "PdfDocument.h"

#include "PdfColour.h"
#include "PdfOutput.h"
#include "PdfPagePlan.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char kImageFormat[] =
    "\r\n%u 0 obj\r\n<<\r\n/Length %llu\r\n/Type /XObject\r\n/Subtype /Image\r\n/Height %d\r\n/Width %d\r\n"
    "/ColorSpace /%s\r\n%s/BitsPerComponent 8\r\n/Filter [ /DCTDecode ]\r\n>>\r\nstream\r\n";
const char kImageEnd[] = "endstream\r\nendobj\r\n";
const char kPageFormat[] =
    "%u 0 obj\r\n<<\r\n/Type /Page\r\n/Parent 1 0 R\r\n/MediaBox [ 0 0 %.2f %.2f ]\r\n/Contents %u 0 R\r\n"
    "/Resources %u 0 R>>\r\nendobj\r\n";
// The move, then the picture's size, turn and mirroring; the second line's numbers come from
// format_factor.
const char kContentTextFormat[] = "q\r\n1 0 0 1 %.2f %.2f cm\r\n%s %s %s %s 0 0 cm\r\n/I%u Do\r\nQ\r\n";
const char kContentFormat[] = "%u 0 obj\r\n<</Length %u 0 R>>stream\r\n%sendstream\r\nendobj\r\n";
const char kLengthFormat[] = "%u 0 obj\r\n%d\r\nendobj\r\n";
const char kResourcesFormat[] = "%u 0 obj\r\n<</ProcSet[/PDF/%s]/XObject<</I%u %u 0 R>>>>\r\nendobj\r\n";
const char kCatalogFormat[] = "%u 0 obj\r\n<</Type/Catalog/Pages 1 0 R>>\r\nendobj\r\n";
const char kPageTreeFormat[] = "1 0 obj\r\n<</Type /Pages /Kids [%s] /Count %u>>\r\nendobj\r\n";
const char kKidFormat[] = "%u 0 R ";
const char kXrefFormat[] = "xref\r\n0 %u\r\n";
const char kTrailerFormat[] = "trailer\r\n<</Root %u 0 R /Size %u>>\r\n";
const char kStartXrefFormat[] = "startxref\r\n%llu\r\n%%%%EOF\r\n";

// A page's five objects, numbered in the order they are written.
struct PageObjects {
    unsigned image;
    unsigned page;
    unsigned content;
    unsigned content_length;
    unsigned resources;
};

PageObjects page_objects_from(unsigned first)
{
    return {first, first + 1, first + 2, first + 3, first + 4};
}
static_assert(sizeof(PageObjects) == PDF_OBJECTS_PER_PAGE * sizeof(unsigned), "one number per object of a page");

// The fixed capacities hold what the page limit allows at most; a change of the limit that outgrows
// them stops the build here.
constexpr size_t digits_of(unsigned long long value)
{
    size_t digits = 1;
    for (; value >= 10; value /= 10)
        ++digits;
    return digits;
}
// A format's length with its one conversion replaced by a value of the given digits.
constexpr size_t with_digits(size_t format_size, size_t conversion_length, size_t digits)
{
    return format_size - 1 - conversion_length + digits;
}
constexpr unsigned kLastCatalog = 2 + PDF_OBJECTS_PER_PAGE * PDF_MAX_PAGES;
constexpr size_t kids_length_at_limit()
{
    size_t length = 0;
    for (unsigned page = 0; page < PDF_MAX_PAGES; ++page)
        length += with_digits(sizeof kKidFormat, 2, digits_of(3 + PDF_OBJECTS_PER_PAGE * page));
    return length - 1;  // the last blank is dropped
}
constexpr size_t tail_length_at_limit()
{
    return with_digits(sizeof kCatalogFormat, 2, digits_of(kLastCatalog)) +
           with_digits(sizeof kPageTreeFormat, 2 + 2, kids_length_at_limit() + digits_of(PDF_MAX_PAGES)) +
           with_digits(sizeof kXrefFormat, 2, digits_of(kLastCatalog + 1)) +
           PDF_XREF_ENTRY_LENGTH * (kLastCatalog + 1) +
           with_digits(sizeof kTrailerFormat, 2 + 2, digits_of(kLastCatalog) + digits_of(kLastCatalog + 1)) +
           with_digits(sizeof kStartXrefFormat, 4 + 4, digits_of(PDF_MAX_OFFSET) + 2);  // "%%%%" prints "%%"
}
static_assert(kLastCatalog + 1 <= PDF_XREF_SLOTS, "a cross-reference slot for every object");
static_assert(kids_length_at_limit() < PDF_KIDS_CAPACITY, "the Kids list of the last page and its NUL");
static_assert(tail_length_at_limit() < PDF_TAIL_CAPACITY, "the closing text of the last page and its NUL");

struct ColourNames {
    const char* colour_space;
    const char* decode_line;  // empty or a whole line of the image dictionary
    const char* proc_set;
};

ColourNames colour_names(int colour)
{
    switch (colour) {
    case PDF_COLOUR_GREY:
        return {"DeviceGray", "", "ImageB"};
    case PDF_COLOUR_CMYK:
        return {"DeviceCMYK", "", "ImageC"};
    case PDF_COLOUR_CMYK_INVERTED:
        return {"DeviceCMYK", "/Decode [1 0 1 0 1 0 1 0]\r\n", "ImageC"};
    default:
        return {"DeviceRGB", "", "ImageC"};
    }
}

// A factor of the picture's matrix: a plain page's zeros print as "0", as they always did.
struct FactorText {
    char text[32];
};

// Rounded as printed, and never a negative zero, which would print as "-0.00".
double to_hundredths(double value)
{
    return std::round(value * 100.0) / 100.0 + 0.0;
}

FactorText format_factor(double value)
{
    FactorText factor;
    const double rounded = to_hundredths(value);
    if (rounded == 0.0)
        snprintf(factor.text, sizeof factor.text, "0");
    else
        snprintf(factor.text, sizeof factor.text, "%.2f", rounded);
    return factor;
}

// A page that prints as a box of zero size or as a number no reader takes is refused.
bool plan_is_drawable(const PdfPagePlan& plan)
{
    const double numbers[] = {plan.pageWidth, plan.pageHeight, plan.a, plan.b, plan.c, plan.d, plan.e, plan.f};
    for (double number : numbers)
        if (!std::isfinite(number) || std::fabs(number) > 1e7)
            return false;
    return plan.pageWidth >= 0.005 && plan.pageHeight >= 0.005;
}

// One object's text, formatted before anything of its page is written.
struct ObjectText {
    char text[512];
    size_t length;
};

bool format_object(ObjectText& object, const char* format, ...) __attribute__((format(__MINGW_PRINTF_FORMAT, 2, 3)));
bool format_object(ObjectText& object, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    int length = vsnprintf(object.text, sizeof object.text, format, arguments);
    va_end(arguments);
    object.length = length > 0 ? static_cast<size_t>(length) : 0;
    return length > 0 && static_cast<size_t>(length) < sizeof object.text;
}

// Counts the bytes as meant, whether or not they reach the file, so that offsets stay consistent.
void emit(PdfDoc* doc, const void* bytes, size_t count, bool& written)
{
    doc->byte_count += count;
    if (!pdf_output_write(bytes, count))
        written = false;
}

unsigned decimal_digits(unsigned value)
{
    unsigned digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

// Length of the Kids list with one more page appended, blank dropping included.
unsigned long long kids_length_with(const PdfDoc* doc, unsigned page_object)
{
    const unsigned entry_overhead = sizeof " 0 R " - 1;
    unsigned long long length = decimal_digits(page_object) + entry_overhead;
    for (const PdfPageNode* page = doc->first_page; page; page = page->next)
        length += decimal_digits(page->page_object) + entry_overhead;
    return length - 1;
}

// Whether the closing sections would still start at offsets that the ten-digit field can hold
// when a page of page_bytes were added as the last one. The start of the cross-reference section
// is the largest offset the file records.
bool page_fits_offsets(const PdfDoc* doc, unsigned long long page_bytes, const PageObjects& objects)
{
    if (doc->byte_count > PDF_MAX_OFFSET || page_bytes > PDF_MAX_OFFSET)
        return false;
    const unsigned catalog = objects.resources + 1;
    const unsigned long long closing = snprintf(nullptr, 0, kCatalogFormat, catalog) +
                                       snprintf(nullptr, 0, kPageTreeFormat, "", doc->page_count + 1) +
                                       kids_length_with(doc, objects.page);
    return doc->byte_count + page_bytes + closing <= PDF_MAX_OFFSET;
}

// False when the list does not fit, which the capacities rule out; the list is then cut.
bool format_kids(const PdfDoc* doc, char (&kids)[PDF_KIDS_CAPACITY])
{
    size_t used = 0;
    kids[0] = '\0';
    for (const PdfPageNode* page = doc->first_page; page; page = page->next) {
        int length = snprintf(kids + used, sizeof kids - used, kKidFormat, page->page_object);
        if (length < 0 || static_cast<size_t>(length) >= sizeof kids - used) {
            kids[used] = '\0';
            return false;
        }
        used += length;
    }
    if (used > 1 && kids[used - 1] == ' ')
        kids[used - 1] = '\0';
    return true;
}

// Composes the next closing section directly after the previous one in tail_text and writes it.
// False when it does not fit, which the fixed capacities rule out.
bool write_tail(PdfDoc* doc, size_t& used, bool& written, const char* format, ...)
    __attribute__((format(__MINGW_PRINTF_FORMAT, 4, 5)));
bool write_tail(PdfDoc* doc, size_t& used, bool& written, const char* format, ...)
{
    char* start = doc->tail_text + used;
    const size_t room = sizeof doc->tail_text - used;
    va_list arguments;
    va_start(arguments, format);
    int length = vsnprintf(start, room, format, arguments);
    va_end(arguments);
    if (length < 0 || static_cast<size_t>(length) >= room) {
        *start = '\0';
        return false;
    }
    used += length;
    emit(doc, start, length, written);
    return true;
}

bool write_xref_entries(PdfDoc* doc, size_t& used, bool& written, unsigned count)
{
    char* start = doc->tail_text + used;
    const size_t length = static_cast<size_t>(count) * PDF_XREF_ENTRY_LENGTH;
    if (count > PDF_XREF_SLOTS || length >= sizeof doc->tail_text - used)
        return false;
    for (unsigned i = 0; i < count; ++i)
        memcpy(start + i * PDF_XREF_ENTRY_LENGTH, doc->xref_slots[i], PDF_XREF_ENTRY_LENGTH);
    start[length] = '\0';
    used += length;
    emit(doc, start, length, written);
    return true;
}

void free_document(PdfDoc* doc)
{
    PdfPageNode* page = doc->first_page;
    while (page) {
        PdfPageNode* next = page->next;
        free(page);
        page = next;
    }
    free(doc);
}

}  // namespace

PdfDoc* pdf_doc_create()
{
    PdfDoc* doc = static_cast<PdfDoc*>(calloc(1, sizeof(PdfDoc)));
    if (!doc)
        return nullptr;
    doc->byte_count = 0;
    pdf_xref_set(doc, 0, 0, 'f');
    int length = snprintf(doc->header_text, sizeof doc->header_text, "%%PDF-1.3\r\n%%%c%s%c\r\n", 255,
                          "Mavrel Engine", 255);
    bool written = true;
    emit(doc, doc->header_text, length, written);
    doc->image_count = 0;
    doc->next_object = 2;
    return doc;
}

void pdf_xref_set(PdfDoc* doc, int index, unsigned long long offset, char kind)
{
    if (!doc)
        return;
    const unsigned slot = index == -1 ? doc->next_object : static_cast<unsigned>(index);
    if (slot >= PDF_XREF_SLOTS)
        return;
    // Offsets past ten digits never get here: such pages are refused.
    if (kind == 'f')
        snprintf(doc->xref_slots[slot], sizeof doc->xref_slots[slot], "%010llu 65535 f\r\n", offset);
    else
        snprintf(doc->xref_slots[slot], sizeof doc->xref_slots[slot], "%010llu 00000 %c\r\n", offset, kind);
}

PdfPagePlan pdf_plain_plan(int width, int height)
{
    const double page_width = static_cast<float>(static_cast<unsigned>(width));
    const double page_height = static_cast<float>(static_cast<unsigned>(height));
    return {page_width, page_height, page_width, 0, 0, page_height, 0, 0};
}

int pdf_doc_add_image(PdfDoc* doc, int width, int height, size_t length, const unsigned char* data, int colour)
{
    return pdf_doc_add_page(doc, width, height, length, data, colour, pdf_plain_plan(width, height));
}

int pdf_doc_add_page(PdfDoc* doc, int width, int height, size_t length, const unsigned char* data, int colour,
                     const PdfPagePlan& plan)
{
    // An empty stream or an empty page is no picture; a document whose writes failed is broken already.
    if (!doc || doc->page_count >= PDF_MAX_PAGES || !data || length == 0 || width <= 0 || height <= 0 ||
        !plan_is_drawable(plan) || pdf_output_failed())
        return 1;

    const PageObjects objects = page_objects_from(doc->next_object);
    const unsigned k = doc->image_count;
    const ColourNames names = colour_names(colour);

    char content_text[256];
    const int content_length =
        snprintf(content_text, sizeof content_text, kContentTextFormat, to_hundredths(plan.e), to_hundredths(plan.f),
                 format_factor(plan.a).text, format_factor(plan.b).text, format_factor(plan.c).text,
                 format_factor(plan.d).text, k);
    ObjectText image, page, content, content_length_object, resources;
    if (content_length <= 0 || static_cast<size_t>(content_length) >= sizeof content_text ||
        !format_object(image, kImageFormat, objects.image, static_cast<unsigned long long>(length), height, width,
                       names.colour_space, names.decode_line) ||
        !format_object(page, kPageFormat, objects.page, plan.pageWidth, plan.pageHeight, objects.content,
                       objects.resources) ||
        !format_object(content, kContentFormat, objects.content, objects.content_length, content_text) ||
        !format_object(content_length_object, kLengthFormat, objects.content_length, content_length) ||
        !format_object(resources, kResourcesFormat, objects.resources, names.proc_set, k, objects.image))
        return 1;

    const unsigned long long page_bytes = image.length + static_cast<unsigned long long>(length) +
                                          (sizeof kImageEnd - 1) + page.length + content.length +
                                          content_length_object.length + resources.length;
    if (length > PDF_MAX_OFFSET || !page_fits_offsets(doc, page_bytes, objects))
        return 1;

    PdfPageNode* node = static_cast<PdfPageNode*>(malloc(sizeof(PdfPageNode)));
    if (!node)
        return 1;
    node->next = nullptr;
    node->page_object = objects.page;

    // After a failed write the bookkeeping still goes on, so the record stays what was meant;
    // the failure itself is kept by the output and makes the page and the document fail.
    bool written = true;
    pdf_xref_set(doc, objects.image, doc->byte_count + 2, 'n');
    emit(doc, image.text, image.length, written);
    emit(doc, data, length, written);
    emit(doc, kImageEnd, sizeof kImageEnd - 1, written);

    const struct {
        unsigned number;
        const ObjectText* text;
    } following[] = {{objects.page, &page},
                     {objects.content, &content},
                     {objects.content_length, &content_length_object},
                     {objects.resources, &resources}};
    for (const auto& object : following) {
        pdf_xref_set(doc, object.number, doc->byte_count, 'n');
        emit(doc, object.text->text, object.text->length, written);
    }
    doc->next_object = objects.resources + 1;
    ++doc->image_count;
    ++doc->page_count;
    if (doc->last_page)
        doc->last_page->next = node;
    else
        doc->first_page = node;
    doc->last_page = node;
    return written ? 0 : 1;
}

unsigned long long pdf_doc_finish(PdfDoc* doc)
{
    if (!doc)
        return 0;

    const unsigned catalog = doc->next_object;
    size_t used = 0;
    bool written = true;
    bool composed = true;

    pdf_xref_set(doc, catalog, doc->byte_count, 'n');
    composed = write_tail(doc, used, written, kCatalogFormat, catalog) && composed;

    // The page tree is object 1 but comes last: only now are all its kids known.
    pdf_xref_set(doc, 1, doc->byte_count, 'n');
    char kids[PDF_KIDS_CAPACITY];
    composed = format_kids(doc, kids) && composed;
    composed = write_tail(doc, used, written, kPageTreeFormat, kids, doc->page_count) && composed;

    const unsigned long long xref_start = doc->byte_count;
    composed = write_tail(doc, used, written, kXrefFormat, catalog + 1) && composed;
    composed = write_xref_entries(doc, used, written, catalog + 1) && composed;
    composed = write_tail(doc, used, written, kTrailerFormat, catalog, catalog + 1) && composed;
    composed = write_tail(doc, used, written, kStartXrefFormat, xref_start) && composed;
    if (!composed)
        pdf_output_mark_failed();

    const size_t header_length = strlen(doc->header_text);
    const size_t tail_length = strlen(doc->tail_text);
    unsigned long long result = 0;
    if (header_length > 0 && tail_length > 0 && doc->byte_count > header_length + tail_length &&
        !pdf_output_failed())
        result = doc->byte_count;
    free_document(doc);
    return result;
}
