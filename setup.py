"""Builds gepfit's Python module with the project's own CMake build.

pyproject.toml holds the package's metadata; this file only runs CMake,
for the interpreter that runs pip, and puts the module it builds beside
the package's Python files. GEPFIT_BUILD_DIR names a CMake build folder
to build in (one of `make`'s, say) instead of a fresh one.
"""

import glob
import os
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext


class cmake_module(build_ext):
    def build_extension(self, ext):
        source = os.path.abspath(os.path.dirname(__file__))
        build = os.environ.get("GEPFIT_BUILD_DIR") or os.path.join(
            os.path.abspath(self.build_temp), "cmake"
        )
        # A build folder of the caller's is configured already.
        if not os.path.exists(os.path.join(build, "CMakeCache.txt")):
            subprocess.run(
                [
                    "cmake", "-S", source, "-B", build,
                    "-DCMAKE_BUILD_TYPE=Release",
                    "-DPython3_EXECUTABLE=" + sys.executable,
                    "-DGEPFIT_BUILD_TESTS=OFF", "-DGEPFIT_BUILD_BENCH=OFF",
                ],
                check=True,
            )
        jobs = str(os.cpu_count() or 1)
        subprocess.run(
            ["cmake", "--build", build, "-j", jobs, "--target", "_gepfit"],
            check=True,
        )
        built = glob.glob(os.path.join(build, "python", "gepfit", "_gepfit*.so"))
        if len(built) != 1:
            sys.exit("gepfit: CMake built no Python module in " + build)
        target = self.get_ext_fullpath(ext.name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copyfile(built[0], target)


setup(
    ext_modules=[Extension("gepfit._gepfit", sources=[])],
    cmdclass={"build_ext": cmake_module},
)
