"""cmake --install puts the programs in PREFIX/bin and the manual pages in
PREFIX/share/man/man1, where they run and read.

    check_install.py CMAKE BUILD_DIR SOURCE_DIR PREFIX
"""

import filecmp
import os
import shutil
import subprocess
import sys


def main():
    cmake, build, source, prefix = sys.argv[1:5]
    shutil.rmtree(prefix, ignore_errors=True)
    subprocess.run([cmake, "--install", build, "--prefix", prefix],
                   check=True, stdout=subprocess.DEVNULL)
    problems = []
    for program in ("gepfit", "gepkey"):
        path = os.path.join(prefix, "bin", program)
        done = subprocess.run([path, "--version"], capture_output=True,
                              text=True, check=False)
        if done.returncode != 0 or not done.stdout.startswith(program + " "):
            problems.append(f"{path} --version: {done.returncode} "
                            f"{done.stdout!r}")
        page = os.path.join(prefix, "share", "man", "man1", program + ".1")
        if not os.path.exists(page) or not filecmp.cmp(
                page, os.path.join(source, "docs", "man", program + ".1"),
                shallow=False):
            problems.append(f"{page}: not the manual page of the source")
    for problem in problems:
        print(problem)
    shutil.rmtree(prefix, ignore_errors=True)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
