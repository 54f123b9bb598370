#!/usr/bin/env python3
"""The README and the two pages beside it, read as a reader follows them:
every relative link and image names a file that is there, every #anchor a
heading of the page it points into; the README links both pages and stays a
first page of under 400 lines. Web addresses are not followed.

    links_check.py SOURCE_DIR
"""
import os
import re
import sys

PAGES = ["README.md", "docs/authoring.md", "benchmarks/README.md"]
README_MAX_LINES = 400

LINK = re.compile(r"!?\[[^\]]*\]\(([^)\s]+)\)")
FENCE = re.compile(r"^```.*?^```", re.S | re.M)
CODE = re.compile(r"`[^`\n]*`")


def prose(text):
    """The text without code blocks and code spans, which hold no links."""
    return CODE.sub("", FENCE.sub("", text))


def anchors(text):
    """The anchors a page's headings get, as the site that shows it makes them."""
    seen = {}
    out = set()
    for line in FENCE.sub("", text).splitlines():
        m = re.match(r"#{1,6}\s+(.*?)\s*#*\s*$", line)
        if not m:
            continue
        slug = re.sub(r"[^\w\- ]", "", m.group(1).lower()).replace(" ", "-")
        n = seen.get(slug, 0)
        seen[slug] = n + 1
        out.add(slug if n == 0 else "%s-%d" % (slug, n))
    return out


def main():
    root = sys.argv[1]
    faults = []
    for page in PAGES:
        path = os.path.join(root, page)
        text = open(path, encoding="utf-8").read()
        for target in LINK.findall(prose(text)):
            if re.match(r"[a-z]+:", target):
                continue
            file_part, _, anchor = target.partition("#")
            linked = os.path.normpath(os.path.join(os.path.dirname(path), file_part)) if file_part else path
            if not os.path.exists(linked):
                faults.append("%s: %s: no such file" % (page, target))
                continue
            if anchor and anchor not in anchors(open(linked, encoding="utf-8").read()):
                faults.append("%s: %s: no such heading" % (page, target))
    readme = open(os.path.join(root, "README.md"), encoding="utf-8").read()
    for page in PAGES[1:]:
        if "](%s)" % page not in readme:
            faults.append("README.md does not link %s" % page)
    lines = readme.count("\n")
    if lines >= README_MAX_LINES:
        faults.append("README.md has %d lines; a first page has under %d" % (lines, README_MAX_LINES))
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
