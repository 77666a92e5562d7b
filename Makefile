# Two commands do the whole set-up: `make run` and `make test`.
BUILD_DIR ?= build
JOBS ?= 2
MAKEFLAGS += --no-print-directory
EXAMPLE ?= examples/formula.csv
# A short iteration limit per pass, so the example shows passes building on
# the variables that earlier passes appended.
EXAMPLE_ARGS ?= -i300

.PHONY: all deps configure programs build run test python bench bench-mpi quality sanitize fuzz clean

all: build

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release >/dev/null

# The two programs only; the tests and benchmarks build with `make test`
# and `make bench`.
programs: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target gepfit gepkey

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: programs
	./$(BUILD_DIR)/gepfit $(EXAMPLE_ARGS) $(EXAMPLE) $(BUILD_DIR)/formula.key

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# The Python package in $(BUILD_DIR)/python, for /usr/bin/python3.
python: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target gepfit_python
	@echo "export PYTHONPATH=$(abspath $(BUILD_DIR))/python"

# The linear fit (gsl_fit_linear against batches), fitness evaluation per
# generation (reference tree walk against the fast path, gsl_fit_linear
# against the batched fit), a whole pass and loading, with the ratios; then
# a whole pass on 10^6 rows, its peak memory and its thread scaling.
# Two-thread figures need an otherwise idle machine.
# Then the island search's figures: its evaluator's node evaluations per
# second and a default island's generations per second with the shares of
# its time (in gepfit_bench), and whole runs' generations per processor
# second at 10^3 to 10^6 rows. SPEED_BASE=<build of another commit> puts
# that build's figures beside and the ratios.
SPEED_BASE ?=
SPEED_REPEATS ?= 3
bench: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target gepfit_bench gepfit
	./$(BUILD_DIR)/bench/gepfit_bench
	python3 bench/large_run.py $(BUILD_DIR) 1000000 $(SPEED_REPEATS)
	python3 bench/compare_speed.py $(SPEED_BASE) $(BUILD_DIR) --repeats $(SPEED_REPEATS)

# gepfit-mpi's speed-up from 1 to 2 ranks of 8 islands, the cost of one
# migration at 2 ranks, and the efficiency these give at 64 and 1,024
# ranks. Needs an otherwise idle machine of two cores or more.
bench-mpi: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target gepfit gepfit-mpi gepfit-mpi-exchange-bench
	python3 scripts/bench_mpi.py $(BUILD_DIR)

# How often the search finds the exact law of twelve noise-free benchmark
# problems, three seeds each (QUALITY_SET=nguyen), then of the physical laws
# of the Feynman catalogue, without and with 1 % noise (QUALITY_SET=laws);
# then small real data sets against three standard regressors
# (QUALITY_SET=real); all three by default (QUALITY_SET=all).
# LAWS=I.12.1,II.6.15a runs only those laws, QUALITY_SECONDS limits each of their runs (60), QUALITY_THREADS is
# their -t (2); QUALITY_OPTIONS go to every run. The laws' results are also
# written to $(BUILD_DIR)/quality_laws.csv and .json.
QUALITY_OPTIONS ?=
# The laws again with each variable's unit in the header, at these noise
# levels, written to $(BUILD_DIR)/units/; QUALITY_UNITS=no skips them.
QUALITY_UNITS ?= yes
QUALITY_UNITS_NOISE ?= 0,0.01,0.1
QUALITY_SET ?= all
QUALITY_SECONDS ?= 60
QUALITY_THREADS ?= 2
LAWS ?=
# The real data sets' random 75/25 splits (QUALITY_SET=real), each run at
# gepfit's defaults on one thread; R (r-base-core) writes the data.
REAL_SPLITS ?= 3
# Debian's interpreter, which has python3-numpy and python3-sympy.
QUALITY_PYTHON ?= /usr/bin/python3
quality: programs
ifneq ($(filter $(QUALITY_SET),all nguyen laws real),$(QUALITY_SET))
	$(error QUALITY_SET is all, nguyen, laws or real, not "$(QUALITY_SET)")
endif
ifneq ($(filter $(QUALITY_SET),all nguyen),)
	$(QUALITY_PYTHON) scripts/quality.py $(BUILD_DIR) -- $(QUALITY_OPTIONS)
endif
ifneq ($(filter $(QUALITY_SET),all laws),)
	$(QUALITY_PYTHON) scripts/quality_laws.py $(BUILD_DIR) --laws "$(LAWS)" \
	  --seconds $(QUALITY_SECONDS) --threads $(QUALITY_THREADS) \
	  -- $(QUALITY_OPTIONS)
ifneq ($(QUALITY_UNITS),no)
	mkdir -p $(BUILD_DIR)/units
	$(QUALITY_PYTHON) scripts/quality_laws.py $(BUILD_DIR) --laws "$(LAWS)" \
	  --seconds $(QUALITY_SECONDS) --threads $(QUALITY_THREADS) --units \
	  --noise $(QUALITY_UNITS_NOISE) --out $(BUILD_DIR)/units \
	  -- $(QUALITY_OPTIONS)
endif
endif
ifneq ($(filter $(QUALITY_SET),all real),)
	@scripts/install-deps.sh real
	$(QUALITY_PYTHON) scripts/quality_real.py $(BUILD_DIR) \
	  --splits $(REAL_SPLITS) -- $(QUALITY_OPTIONS)
endif

# The whole test suite again, built with AddressSanitizer and
# UndefinedBehaviorSanitizer and with the assertions on; any report fails
# the run.
SANITIZE_DIR ?= build-sanitize
sanitize: deps
	@cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=Release \
	  -DGEPFIT_SANITIZE=ON -DGEPFIT_BUILD_BENCH=OFF >/dev/null
	@cmake --build $(SANITIZE_DIR) -j $(JOBS)
	cd $(SANITIZE_DIR) && ctest --output-on-failure -j $(JOBS)

# Each fuzz target for FUZZ_SECONDS, starting from the corpus in fuzz/corpus
# (copied, so the repository's corpus stays small).
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?= options loader karva key_file checkpoint units
fuzz:
	@scripts/install-deps.sh fuzz
	@cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_CXX_COMPILER=clang++ -DGEPFIT_BUILD_FUZZ=ON \
	  -DGEPFIT_BUILD_TESTS=OFF -DGEPFIT_BUILD_BENCH=OFF >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS) \
	  --target $(addsuffix _fuzz,$(FUZZ_TARGETS))
	@for target in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ_DIR)/corpus/$$target && \
	  cp fuzz/corpus/$$target/* $(FUZZ_DIR)/corpus/$$target/ && \
	  ./$(FUZZ_DIR)/fuzz/$${target}_fuzz -max_total_time=$(FUZZ_SECONDS) \
	    -print_final_stats=1 $(FUZZ_DIR)/corpus/$$target || exit 1; \
	done

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(FUZZ_DIR)
