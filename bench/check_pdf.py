#!/usr/bin/env python3
"""Checks a PDF made from JPEG files: one page per file, in order, each page's one image stream
byte for byte the file it came from. The structure comes from qpdf, not from our writer's layout;
the stream bytes are then read straight from the file at the offsets qpdf reports. Prints one line;
exits 1 on the first difference.

    check_pdf.py OUTPUT.pdf JPEG...
"""
import json
import re
import subprocess
import sys

BLOCK = 1 << 20


def qpdf(*args):
    return subprocess.run(["qpdf", *args], check=True, stdout=subprocess.PIPE).stdout


def load_structure(pdf):
    """The page list, every object's dictionary (by "N G R") and every object's file offset."""
    info = json.loads(qpdf("--json=2", "--json-key=pages", "--json-key=qpdf", "--json-stream-data=none", pdf))
    objects = {key[4:]: value for key, value in info["qpdf"][1].items()}
    offsets = {}
    for line in qpdf("--show-xref", pdf).decode().splitlines():
        found = re.match(r"(\d+)/(\d+): uncompressed; offset = (\d+)", line)
        if found:
            offsets[f"{found[1]} {found[2]} R"] = int(found[3])
    return info["pages"], objects, offsets


def stream_equals_file(pdf_file, offset, length, path):
    """Whether the stream of the object at offset, length bytes long, is the file at path."""
    pdf_file.seek(offset)
    head = pdf_file.read(64 * 1024)
    keyword = re.search(rb"stream(\r\n|\n)", head)
    if not keyword:
        return False
    pdf_file.seek(offset + keyword.end())
    with open(path, "rb") as source:
        left = length
        while left > 0:
            ours = pdf_file.read(min(BLOCK, left))
            if not ours or ours != source.read(len(ours)):
                return False
            left -= len(ours)
        if source.read(1):
            return False
    return re.match(rb"(\r\n|\n|\r)?endstream", pdf_file.read(16)) is not None


def main():
    pdf, inputs = sys.argv[1], sys.argv[2:]
    pages, objects, offsets = load_structure(pdf)
    if len(pages) != len(inputs):
        print(f"{pdf}: {len(pages)} pages for {len(inputs)} files")
        return 1
    with open(pdf, "rb") as pdf_file:
        for number, (page, path) in enumerate(zip(pages, inputs), 1):
            if len(page["images"]) != 1:
                print(f"{pdf}: page {number} has {len(page['images'])} images")
                return 1
            image = page["images"][0]["object"]
            length = objects[image]["stream"]["dict"]["/Length"]
            if isinstance(length, str):  # an indirect length: "N G R"
                length = objects[length]["value"]
            if not stream_equals_file(pdf_file, offsets[image], length, path):
                print(f"{pdf}: page {number}'s image differs from {path}")
                return 1
    print(f"{pdf}: {len(pages)} pages, every image stream equal to its file")
    return 0


if __name__ == "__main__":
    sys.exit(main())
