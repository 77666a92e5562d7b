#!/usr/bin/env bash
# Installs the Debian packages gepfit needs to build and test (Open MPI for
# gepfit-mpi and its tests, procps for their pgrep), only those that
# are missing. Quiet when everything is already there. With the argument
# "fuzz" it also installs what the fuzz targets need (clang and its runtimes).
# Debian's python3 with NumPy and SymPy serve the laws benchmark and its
# checks, which the tests run.
set -euo pipefail

packages=(
  g++ cmake make
  libgsl-dev libcli11-dev zlib1g-dev libsleef-dev libudunits2-dev
  libgtest-dev libgmock-dev
  libbenchmark-dev
  valgrind
  libopenmpi-dev openmpi-bin procps
  python3 python3-numpy python3-sympy
  pybind11-dev python3-dev python3-sklearn python3-pytest python3-pandas
  python3-pip python3-setuptools python3-wheel python3-venv
)
if [ "${1:-}" = "fuzz" ]; then
  packages+=(clang libclang-rt-14-dev libomp-14-dev)
fi
# The real-data benchmark's data sets come with R.
if [ "${1:-}" = "real" ]; then
  packages+=(r-base-core)
fi

missing=()
for pkg in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
echo "Installing missing packages: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq </dev/null
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
