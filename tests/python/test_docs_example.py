"""The Python example of the README and of docs/python.md prints what its
comments say it prints."""

import contextlib
import io
import pathlib
import re

import pytest

SOURCE = pathlib.Path(__file__).resolve().parents[2]


def example(page):
    """The page's one Python block, and the output its comments promise:
    the text after '#' on each line that prints."""
    text = (SOURCE / page).read_text(encoding="utf-8")
    blocks = re.findall(r"```python\n(.*?)```", text, re.S)
    assert len(blocks) == 1, f"{page} holds {len(blocks)} Python examples"
    promised = []
    for line in blocks[0].splitlines():
        match = re.match(r"print\(.*\)\s+# (.*)$", line)
        if match:
            promised.append(match.group(1).strip())
    return blocks[0], promised


@pytest.mark.parametrize("page", ["README.md", "docs/python.md"])
def test_the_example_prints_what_its_comments_say(page, tmp_path,
                                                  monkeypatch):
    code, promised = example(page)
    assert promised, f"{page}'s example says nothing of its output"
    monkeypatch.chdir(tmp_path)  # it saves a key file
    printed = io.StringIO()
    with contextlib.redirect_stdout(printed):
        exec(compile(code, page, "exec"), {})
    assert printed.getvalue().splitlines() == promised
