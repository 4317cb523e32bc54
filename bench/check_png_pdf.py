#!/usr/bin/python3
"""Checks a PDF made from PNG files pixel for pixel: one page per file, and on the pages asked for
(the first, the middle and the last when none are named) the page's image, as poppler's pdfimages
takes it out, holds exactly the picture's colours, and its soft mask exactly the picture's alpha.
Prints one line; exits 1 on the first difference.

    check_png_pdf.py OUTPUT.pdf PNG...
"""
import os
import subprocess
import sys
import tempfile

from PIL import Image


def page_count(pdf):
    return int(subprocess.run(["qpdf", "--show-npages", pdf], check=True, stdout=subprocess.PIPE).stdout)


def page_images(pdf, number, folder):
    """The page's images as pdfimages writes them, by their type ("image", "smask")."""
    listing = subprocess.run(["pdfimages", "-f", str(number), "-l", str(number), "-list", pdf], check=True,
                             stdout=subprocess.PIPE, text=True).stdout.splitlines()[2:]
    prefix = os.path.join(folder, "page%d" % number)
    subprocess.run(["pdfimages", "-f", str(number), "-l", str(number), "-png", pdf, prefix], check=True)
    names = sorted(n for n in os.listdir(folder) if n.startswith("page%d-" % number))
    return {line.split()[2]: os.path.join(folder, name) for line, name in zip(listing, names)}


def differs(page_file, expected):
    with Image.open(page_file) as page:
        page = page.convert(expected.mode)
        return page.size != expected.size or page.tobytes() != expected.tobytes()


def check_page(pdf, number, path, folder):
    images = page_images(pdf, number, folder)
    with Image.open(path) as picture:
        picture.load()
        alpha = picture.getchannel("A") if picture.mode in ("RGBA", "LA") else None
        colour = picture.convert("RGB" if picture.mode in ("RGB", "RGBA") else "L")
    if "image" not in images or differs(images["image"], colour):
        return "page %d's colours differ from %s" % (number, path)
    if alpha is not None and ("smask" not in images or differs(images["smask"], alpha)):
        return "page %d's soft mask differs from %s's alpha" % (number, path)
    if alpha is None and "smask" in images:
        return "page %d has a soft mask, but %s has no alpha" % (number, path)
    return None


def main():
    pdf, inputs = sys.argv[1], sys.argv[2:]
    pages = page_count(pdf)
    if pages != len(inputs):
        print("%s: %d pages for %d files" % (pdf, pages, len(inputs)))
        return 1
    sample = sorted({1, (pages + 1) // 2, pages})
    with tempfile.TemporaryDirectory() as folder:
        for number in sample:
            problem = check_page(pdf, number, inputs[number - 1], folder)
            if problem:
                print("%s: %s" % (pdf, problem))
                return 1
    print("%s: %d pages; pages %s exactly their pictures' pixels" % (pdf, pages, ", ".join(map(str, sample))))
    return 0


if __name__ == "__main__":
    sys.exit(main())
