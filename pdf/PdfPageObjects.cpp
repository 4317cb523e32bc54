// A page's own objects around its image: the page, its content stream, the stream's length and the
// resources that name the image.
#include "PdfPageObjects.h"

#include "PdfObjectTable.h"
#include "PdfText.h"

#include <cmath>
#include <cstdio>

namespace {

// The MediaBox as it always printed: the value to two decimals.
std::string BoxSide(double value)
{
    // A side that IsDrawable accepts is at most 1e7 and prints as "10000000.00", well within the
    // buffer.
    char text[48];
    snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// The whole object goes into `head`; with no stream bytes from the caller, `data` and `tail` stay
// empty.
PdfObjectPart TextObject(unsigned number, const std::string& body)
{
    PdfObjectPart part;
    part.number = number;
    part.head = std::to_string(number) + " 0 obj\r\n" + body + "\r\nendobj\r\n";
    return part;
}

}  // namespace

PdfPagePlan PlainPagePlan(int width, int height)
{
    // A negative size wraps to a huge unsigned value, which IsDrawable then refuses. The float
    // rounds whole numbers above 2^24, so 16777217 becomes 16777216.
    const double pageWidth = static_cast<float>(static_cast<unsigned>(width));
    const double pageHeight = static_cast<float>(static_cast<unsigned>(height));
    return {pageWidth, pageHeight, pageWidth, 0, 0, pageHeight, 0, 0};
}

bool IsDrawable(const PdfPagePlan& plan)
{
    // All eight numbers are checked, as each is printed in the page or its content. NaN compares
    // false with any limit, hence the separate isfinite test.
    const double numbers[] = {plan.pageWidth, plan.pageHeight, plan.a, plan.b, plan.c, plan.d, plan.e, plan.f};
    for (double number : numbers)
        if (!std::isfinite(number) || std::fabs(number) > 1e7)
            return false;
    // The MediaBox prints two decimals: 0.004 would come out as "0.00", while 0.005 rounds up to
    // "0.01".
    return plan.pageWidth >= 0.005 && plan.pageHeight >= 0.005;
}

PdfPageNumbers ReservePageNumbers(CPdfObjectTable& objects)
{
    // The order of these calls is the order in which AddPageParts adds the objects; change both
    // together.
    PdfPageNumbers numbers;
    numbers.page = objects.Reserve();
    numbers.content = objects.Reserve();
    numbers.contentLength = objects.Reserve();
    numbers.resources = objects.Reserve();
    return numbers;
}

void AddPageParts(const PdfPageNumbers& numbers, const PdfPageDrawing& drawing, std::vector<PdfObjectPart>& parts)
{
    const PdfPagePlan& plan = drawing.plan;
    parts.push_back(TextObject(numbers.page, "<<\r\n/Type /Page\r\n/Parent " + PdfReference(drawing.parent) +
                                                 "\r\n/MediaBox [ 0 0 " + BoxSide(plan.pageWidth) + " " +
                                                 BoxSide(plan.pageHeight) + " ]\r\n/Contents " +
                                                 PdfReference(numbers.content) + "\r\n/Resources " +
                                                 PdfReference(numbers.resources) + ">>"));
    // The move, then the picture's size, turn and mirroring.
    const std::string name = "/I" + std::to_string(drawing.imageIndex);
    // The later cm acts on the picture first, so it is scaled and turned about the origin and then
    // moved by (e, f), as the plan's formula says. For a plain 200 by 100 page the corner (1, 1)
    // lands on (200, 100). q and Q keep the change of coordinates to this picture.
    const std::string content = "q\r\n1 0 0 1 " + PdfFixed(plan.e) + " " + PdfFixed(plan.f) + " cm\r\n" +
                                PdfFactor(plan.a) + " " + PdfFactor(plan.b) + " " + PdfFactor(plan.c) + " " +
                                PdfFactor(plan.d) + " 0 0 cm\r\n" + name + " Do\r\nQ\r\n";
    // The stream is short text made here, so it travels in `head` with its dictionary instead of
    // in `data`.
    PdfObjectPart contentPart;
    contentPart.number = numbers.content;
    contentPart.head = std::to_string(numbers.content) + " 0 obj\r\n<</Length " +
                       PdfReference(numbers.contentLength) + ">>stream\r\n" + content + "endstream\r\nendobj\r\n";
    parts.push_back(contentPart);
    // Counts the bytes from "q" to the line end after "Q"; the stream and endstream keywords lie
    // outside `content` and must stay out of the length.
    parts.push_back(TextObject(numbers.contentLength, std::to_string(content.size())));
    // The key in /XObject is the same `name` that Do draws; if they differed, the page would not
    // find its picture.
    parts.push_back(TextObject(numbers.resources, std::string("<</ProcSet[/PDF/") + drawing.procSet +
                                                      "]/XObject<<" + name + " " + PdfReference(drawing.image) +
                                                      ">>>>"));
}
