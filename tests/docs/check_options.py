"""The options that gepfit --help and gepkey --help list are those of the
manual pages and of the documentation, with the same ranges and defaults.

    check_options.py GEPFIT GEPKEY SOURCE_DIR

--help is the one list: every option it names must have an entry in the
manual page and a row in the page's table of options, and neither may name
an option that --help does not. Prints each disagreement and exits with 1.
"""

import os
import re
import shutil
import subprocess
import sys

OPTION = re.compile(r"(?<![\w-])(--?[A-Za-z!][\w-]*)")
# The font macros whose arguments join without a space.
ALTERNATING = {"BI", "BR", "IB", "IR", "RB", "RI"}
RANGES = [
    re.compile(r"-?\d[\d.]* to \d[\d.]*"),
    re.compile(r"at least \d+"),
    re.compile(r"at most \d+"),
]


def squeeze(text):
    return " ".join(text.split())


def key_of(flag):
    """'-v#' -> '-v', '--genes=N' -> '--genes'."""
    match = OPTION.match(flag)
    return match.group(1) if match else None


def run(*args):
    done = subprocess.run(args, capture_output=True, text=True, check=False)
    if done.returncode != 0:
        raise SystemExit(f"{' '.join(args)} exited with {done.returncode}")
    return done.stdout


def gepfit_help(program):
    """{option: its --help text} of gepfit: an entry starts with '-' at the
    start of a line and goes on over the lines indented under it."""
    entries = {}
    current = None
    for line in run(program, "--help").splitlines():
        if line.startswith("-"):
            flag, _, text = line.partition(" ")
            current = key_of(flag)
            entries[current] = text
        elif current and line.startswith(" "):
            entries[current] += " " + line
        else:
            current = None
    return {key: squeeze(text) for key, text in entries.items()}


def cli11_options(text):
    """{option: its text} from a CLI11 help screen's Options section; an
    option with a short and a long name gives both."""
    entries = {}
    names = []
    inside = False
    for line in text.splitlines():
        if line.endswith(":") and not line.startswith(" "):
            inside = line == "Options:"
            names = []
            continue
        if not inside:
            continue
        match = re.match(r"  ((?:-[A-Za-z],)?--?[A-Za-z][\w-]*)(.*)", line)
        if match:
            names = match.group(1).split(",")
            for name in names:
                entries[name] = match.group(2)
        elif names and line.startswith("   "):
            for name in names:
                entries[name] += " " + line
    return {key: squeeze(text) for key, text in entries.items()}


def gepkey_help(program):
    """{option: (its text, the commands that take it)}, gepkey alone being
    the command 'gepkey'; and the list of commands."""
    top = run(program, "--help")
    commands = []
    inside = False
    for line in top.splitlines():
        if line.endswith(":") and not line.startswith(" "):
            inside = line == "Subcommands:"
        elif inside and line.strip():
            commands.append(line.split()[0])
    options = {}
    for command, text in [("gepkey", top)] + [
        (c, run(program, c, "--help")) for c in commands
    ]:
        for key, about in cli11_options(text).items():
            options.setdefault(key, (about, []))[1].append(command)
    return options, commands


def unroff(line):
    """The text of one roff line: the macro's arguments, joined as the
    alternating-font macros join them, without escapes."""
    words = line
    macro = re.match(r"\.([A-Z]{1,2})\s*(.*)", line)
    if macro:
        args = re.findall(r'"([^"]*)"|(\S+)', macro.group(2))
        parts = [a or b for a, b in args]
        joiner = "" if macro.group(1) in ALTERNATING else " "
        words = joiner.join(parts)
    words = re.sub(r"\\f[BIRP]", "", words)
    return words.replace("\\-", "-").replace("\\&", "").replace("\\(ha", "^")


def man_items(path):
    """{option: its tag and text} of each .TP item whose tag names options,
    and the bare words tagged under COMMANDS."""
    items = {}
    commands = []
    section = ""
    lines = open(path, encoding="utf-8").read().splitlines()
    i = 0
    while i < len(lines):
        line = lines[i]
        if line.startswith(".SH"):
            section = unroff(line)
        if line == ".TP" and i + 1 < len(lines):
            tag = unroff(lines[i + 1])
            body = []
            i += 2
            while i < len(lines) and not re.match(r"\.(TP|SH|SS|PP)\b", lines[i]):
                body.append(unroff(lines[i]))
                i += 1
            text = squeeze(tag + " " + " ".join(body))
            if tag.startswith("-"):
                for key in OPTION.findall(tag):
                    items[key] = text
            elif section == "COMMANDS":
                commands.append(tag.strip())
            continue
        i += 1
    return items, commands


def doc_rows(path):
    """{option: its table row} of each table row whose first cell names
    options in code spans."""
    rows = {}
    for line in open(path, encoding="utf-8").read().splitlines():
        if not line.startswith("|"):
            continue
        cells = re.split(r"(?<!\\)\|", line)
        spans = re.findall(r"`([^`]+)`", cells[1])
        if not spans or not all(s.startswith("-") for s in spans):
            continue
        for span in spans:
            rows[key_of(span)] = squeeze(line.replace("\\|", "|"))
    return rows


def stated(text):
    """The ranges and the bracketed defaults an option's --help states."""
    phrases = [m for pattern in RANGES for m in pattern.findall(text)]
    # A default that depends on the machine ("2 here") is left out.
    if " here " not in text:
        for default in re.findall(r"\[([^\]]*)\]", text):
            phrases += [d.strip() for d in default.split(";")]
    return phrases


class Report:
    def __init__(self):
        self.problems = []

    def __call__(self, problem):
        self.problems.append(problem)


def compare(program, help_text, man_path, doc_path, report):
    """Each option of --help in the manual page and the documentation, with
    what --help states of it; and nothing more in either."""
    items, _ = man_items(man_path)
    rows = doc_rows(doc_path)
    man_name, doc_name = os.path.basename(man_path), os.path.basename(doc_path)
    for key, text in help_text.items():
        for where, found in ((man_name, items), (doc_name, rows)):
            if key not in found:
                report(f"{program} {key}: missing from {where}")
                continue
            for phrase in stated(text):
                if phrase not in found[key]:
                    report(f"{program} {key}: {where} does not say '{phrase}' "
                           f"as --help does: {text}")
    for where, found in ((man_name, items), (doc_name, rows)):
        for key in sorted(set(found) - set(help_text)):
            report(f"{program}: {where} names {key}, which --help does not")


def check_gepkey_commands(options, commands, man_path, doc_path, report):
    """Each command is in both documents, and each option's entry and row
    say which commands take it."""
    items, man_commands = man_items(man_path)
    rows = doc_rows(doc_path)
    doc_text = open(doc_path, encoding="utf-8").read()
    if sorted(man_commands) != sorted(commands):
        report(f"gepkey commands {commands}, gepkey.1 describes {man_commands}")
    for command in commands:
        if f"`{command}`" not in doc_text:
            report(f"gepkey {command}: not described in gepkey.md")
    for key, (_, takers) in options.items():
        for where, text in (("gepkey.1", items.get(key, "")),
                            ("gepkey.md", rows.get(key, ""))):
            for command in takers:
                shared = command != "gepkey" and "every command" in text
                if not shared and not re.search(rf"\b{command}\b", text):
                    report(f"gepkey {key}: {where} does not say that "
                           f"{command} takes it")


def check_rendering(paths, report):
    """The manual pages format without a warning."""
    groff = shutil.which("groff")
    if not groff:
        return
    for path in paths:
        done = subprocess.run([groff, "-man", "-Tutf8", "-ww", "-z", path],
                              capture_output=True, text=True, check=False)
        if done.returncode != 0 or done.stderr:
            report(f"{path}: groff says {done.stderr.strip()}")


def main():
    gepfit, gepkey, source = sys.argv[1:4]
    man = os.path.join(source, "docs", "man")
    docs = os.path.join(source, "docs")
    report = Report()
    compare("gepfit", gepfit_help(gepfit), os.path.join(man, "gepfit.1"),
            os.path.join(docs, "gepfit.md"), report)
    options, commands = gepkey_help(gepkey)
    compare("gepkey", {k: v[0] for k, v in options.items()},
            os.path.join(man, "gepkey.1"), os.path.join(docs, "gepkey.md"),
            report)
    check_gepkey_commands(options, commands, os.path.join(man, "gepkey.1"),
                          os.path.join(docs, "gepkey.md"), report)
    check_rendering([os.path.join(man, p) for p in ("gepfit.1", "gepkey.1")],
                    report)
    for problem in report.problems:
        print(problem)
    return 1 if report.problems else 0


if __name__ == "__main__":
    sys.exit(main())
