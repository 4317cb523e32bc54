#!/usr/bin/env python3
"""Reads an XMP packet on standard input, which must be well-formed XML, and prints the text of each
field named on the command line as "NAME = TEXT", one a line."""
import sys
import xml.dom.minidom


def text(node):
    return "".join(child.data if child.nodeType == child.TEXT_NODE else text(child) for child in node.childNodes)


packet = xml.dom.minidom.parseString(sys.stdin.buffer.read())
for name in sys.argv[1:]:
    found = packet.getElementsByTagName(name)
    sys.stdout.buffer.write(f"{name} = {text(found[0]) if found else '(none)'}\n".encode())
