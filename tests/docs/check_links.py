"""Every relative link of README.md and docs/*.md names a file of the
source tree and, with a #fragment, one of that page's headings.

    check_links.py SOURCE_DIR
"""

import glob
import os
import re
import sys

LINK = re.compile(r"\]\(([^)\s]+)\)")


def anchors(path):
    """The fragments of a Markdown page's headings, as GitHub makes them."""
    found = set()
    inside_code = False
    for line in open(path, encoding="utf-8"):
        if line.startswith("```"):
            inside_code = not inside_code
        if inside_code or not line.startswith("#"):
            continue
        title = line.lstrip("#").strip().lower()
        title = re.sub(r"[^\w\- ]", "", title)
        found.add(title.replace(" ", "-"))
    return found


def main():
    source = sys.argv[1]
    pages = [os.path.join(source, "README.md")] + sorted(
        glob.glob(os.path.join(source, "docs", "*.md")))
    problems = []
    for page in pages:
        text = open(page, encoding="utf-8").read()
        for target in LINK.findall(text):
            if re.match(r"[a-z]+:", target):
                continue
            path, _, fragment = target.partition("#")
            path = os.path.normpath(
                os.path.join(os.path.dirname(page), path)) if path else page
            name = os.path.relpath(page, source)
            if not os.path.exists(path):
                problems.append(f"{name}: {target}: no such file")
            elif fragment and fragment not in anchors(path):
                problems.append(f"{name}: {target}: no such heading")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
