# make run   - build and start qvrinfo
# make test  - build and run every test
# make install [PREFIX=/usr/local] [DESTDIR=...] - install the program and its manual page
# make package - build the Debian package into $(BUILD)/
# make lint   - check formatting, run clang-tidy and cppcheck; fails on a finding
# make format - format the sources in place
# make bench  - measure qvrinfo against the least a program can do; prints its tables
#               (a quick scan benchmark: make bench SCAN_BENCH="--count 1000 --samples 1";
#               the DAT and cache benchmarks take DAT_BENCH and CACHE_BENCH alike,
#               and LONG_BENCH=no leaves them out)
# make test-sanitize - every test again, built with AddressSanitizer and
#                      UndefinedBehaviorSanitizer; any report fails the run
# make windows - cross-build for 64-bit Windows into $(WINDOWS_BUILD)/
# make test-windows - that, its tests run under Wine, and the sessions
#                     compared with the POSIX build's
# make package-windows - the Windows ZIP into $(WINDOWS_BUILD)/
BUILD ?= build
WINDOWS_BUILD ?= build-windows
SANITIZE_BUILD ?= build-sanitize
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: run test test-sanitize build build-tests

run: build
	@./$(BUILD)/qvrinfo

test: build-tests
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

build:
	@bash tools/ensure-deps.sh build
	@echo "Building qvrinfo in $(BUILD)/ (a first build takes a while)"
	@# A tree configured before (by make test, say) keeps its settings, so
	@# its test binaries stay built; a new one starts without the tests.
	@if [ -f $(BUILD)/CMakeCache.txt ]; then cmake -S . -B $(BUILD) >/dev/null; \
	else cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DQVR_BUILD_TESTS=OFF >/dev/null; fi
	@# The build's progress shows, without the nested make's directory lines.
	@env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL cmake --build $(BUILD) -j$(JOBS) --target qvrinfo

build-tests:
	@bash tools/ensure-deps.sh test
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DQVR_BUILD_TESTS=ON
	cmake --build $(BUILD) -j$(JOBS)

# Packaging and static checks.
PREFIX ?= /usr/local
LINT_BUILD ?= build-lint
need = @command -v $(1) >/dev/null 2>&1 || { echo "make $@ needs $(1) (on Debian: apt-get install $(1))" >&2; exit 1; }
# clang-tidy and the formatter cover the program, its tests and the fuzz
# targets; cppcheck looks at the program's sources. The generated width
# table is left as generated.
LINT_SOURCES = $(sort $(shell find src tests fuzz -name '*.cpp'))
# The files that include Win32 or Windows C library headers are checked as
# the Windows build compiles them: in its compile commands, against the
# cross compiler's headers and C++ library.
WIN32_LINT_SOURCES = $(sort $(shell grep -rlE --include='*.cpp' '^\#include <(windows|io)\.h>' src tests fuzz))
HOST_LINT_SOURCES = $(filter-out $(WIN32_LINT_SOURCES),$(LINT_SOURCES))
WINDOWS_LINT_BUILD ?= build-lint-windows
MINGW_CXX = x86_64-w64-mingw32-g++-posix
FORMAT_FILES = $(sort $(shell find src tests fuzz -name '*.cpp' -o -name '*.hpp'))
# cppcheck's style findings left out, with the reason:
#   shadowFunction  - a local named like an accessor (row, col) hides nothing
#                     that could be called by mistake: the call would not compile.
#   useStlAlgorithm - a plain loop over a small table reads as well as an algorithm.
CPPCHECK_FLAGS = --std=c++20 --language=c++ --library=posix -I src \
	--enable=warning,style,performance,portability \
	--suppress=shadowFunction --suppress=useStlAlgorithm \
	--inline-suppr --error-exitcode=1 --quiet

.PHONY: install package lint lint-format lint-tidy lint-tidy-windows lint-cppcheck format

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

package: build
	cd $(BUILD) && cpack -G DEB

# Each check runs even when an earlier one failed, so one run shows all.
lint:
	@bash tools/ensure-deps.sh lint
	@status=0; \
	$(MAKE) --no-print-directory lint-format || status=1; \
	$(MAKE) --no-print-directory lint-tidy || status=1; \
	$(MAKE) --no-print-directory lint-tidy-windows || status=1; \
	$(MAKE) --no-print-directory lint-cppcheck || status=1; \
	if [ $$status = 0 ]; then echo "lint: clean"; else echo "lint: findings above" >&2; fi; \
	exit $$status

lint-format:
	$(call need,clang-format)
	clang-format --dry-run -Werror $(FORMAT_FILES)

lint-tidy:
	$(call need,clang-tidy)
	@# Configured with clang and every target on, so that the compile
	@# commands cover the tests and the fuzz targets too; nothing is built.
	@cmake -S . -B $(LINT_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
		-DQVR_BUILD_TESTS=ON -DQVR_FUZZ=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
	@echo "clang-tidy over $(words $(HOST_LINT_SOURCES)) files"
	@printf '%s\n' $(HOST_LINT_SOURCES) | xargs -P $(JOBS) -I{} bash -o pipefail -c \
		'clang-tidy -p $(LINT_BUILD) --quiet {} 2>&1 | { grep -v "^[0-9]* warnings\? generated\.$$" || true; }'

lint-tidy-windows:
	$(call need,clang-tidy)
	$(call need,$(MINGW_CXX))
	@bash tools/mingw-expat.sh $(WINDOWS_LINT_BUILD)/deps/expat
	@cmake -S . -B $(WINDOWS_LINT_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
		-DCMAKE_BUILD_TYPE=Debug -DQVR_BUILD_TESTS=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON --no-warn-unused-cli >/dev/null
	@echo "clang-tidy over $(words $(WIN32_LINT_SOURCES)) Windows files"
	@# clang finds the MinGW C headers by the target; the C++ library's
	@# folders are the cross compiler's first three include folders.
	@args="--extra-arg=--target=x86_64-w64-mingw32 --extra-arg=-nostdinc++"; \
	for dir in $$(echo | $(MINGW_CXX) -xc++ -E -v - 2>&1 | sed -n '/^#include <...>/,/^End/s/^ \(\/.*\)/\1/p' | head -3); do \
		args="$$args --extra-arg=-isystem$$dir"; done; \
	printf '%s\n' $(WIN32_LINT_SOURCES) | xargs -P $(JOBS) -I{} bash -o pipefail -c \
		"clang-tidy -p $(WINDOWS_LINT_BUILD) --quiet $$args {} 2>&1 | { grep -v '^[0-9]* warnings\? generated\.$$' || true; }"

lint-cppcheck:
	$(call need,cppcheck)
	cppcheck $(CPPCHECK_FLAGS) src

format:
	$(call need,clang-format)
	clang-format -i $(FORMAT_FILES)

# Benchmarks: qvrinfo and the reference program in a pseudo-terminal (bench/).
.PHONY: bench
# The start-up row compares against qvrinfo built from BEFORE (a git
# revision, exported with git archive: no worktree, no checkout).
BEFORE ?= main
BEFORE_TREE = $(BUILD)/bench-before
bench: build
	@bash tools/ensure-deps.sh bench
	@cc -O2 -Wall -Wextra -Wpedantic -o $(BUILD)/bench-reference bench/reference.c
	@cc -O2 -Wall -Wextra -Wpedantic -o $(BUILD)/bench-reference-identify bench/reference_identify.c -lz
	@cc -O2 -Wall -Wextra -Wpedantic -o $(BUILD)/bench-reference-dat bench/reference_dat.c -lz
	@cc -O2 -Wall -Wextra -Wpedantic -o $(BUILD)/bench-reference-verify bench/reference_verify.c -lz -lcrypto
	@cc -O2 -Wall -Wextra -Wpedantic -o $(BUILD)/bench-reference-stat bench/reference_stat.c
	@cmake -S . -B $(BUILD) -DQVR_BENCH_TOOLS=ON >/dev/null
	@env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL cmake --build $(BUILD) -j$(JOBS) --target qvr_make_image qvr_bench_dat_load >/dev/null
	@rm -rf $(BEFORE_TREE) && mkdir -p $(BEFORE_TREE)/src
	@git archive $(BEFORE) | tar -x -C $(BEFORE_TREE)/src
	@# An exported tree has no build-deps/ of its own: it takes this one's SQLite.
	@cmake -S $(BEFORE_TREE)/src -B $(BEFORE_TREE)/build -DCMAKE_BUILD_TYPE=Release -DQVR_BUILD_TESTS=OFF \
		-DQVR_SQLITE_PREFIX=$(CURDIR)/build-deps/sqlite-native --no-warn-unused-cli >/dev/null
	@env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL cmake --build $(BEFORE_TREE)/build -j$(JOBS) --target qvrinfo >/dev/null
	@python3 bench/run.py --qvrinfo $(BUILD)/qvrinfo --reference $(BUILD)/bench-reference
	@echo
	@python3 bench/identify.py --qvrinfo $(BUILD)/qvrinfo --make-image $(BUILD)/tests/support/qvr_make_image \
		--reference $(BUILD)/bench-reference-identify --before $(BEFORE_TREE)/build/qvrinfo
	@echo
	@python3 bench/scan.py --qvrinfo $(BUILD)/qvrinfo --reference $(BUILD)/bench-reference-identify $(SCAN_BENCH)
	@echo
	@echo "Loading a DAT (bench/dat_load.cpp):"
	@./$(BUILD)/bench/qvr_bench_dat_load
ifneq ($(LONG_BENCH),no)
	@echo
	@python3 bench/dat.py --qvrinfo $(BUILD)/qvrinfo --reference-dat $(BUILD)/bench-reference-dat \
		--reference-verify $(BUILD)/bench-reference-verify $(DAT_BENCH)
	@echo
	@python3 bench/cache.py --qvrinfo $(BUILD)/qvrinfo --reference-stat $(BUILD)/bench-reference-stat $(CACHE_BENCH)
endif

# A report ends the program with status 86, which no test expects, so an
# end-to-end test fails on it too. Leak checks need ptrace, which some
# containers forbid: they are left out there, and the run says so.
SANITIZE_OPTIONS = halt_on_error=1:abort_on_error=0:exitcode=86
test-sanitize:
	@bash tools/ensure-deps.sh test
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug -DQVR_SANITIZE=ON -DQVR_BUILD_TESTS=ON
	cmake --build $(SANITIZE_BUILD) -j$(JOBS)
	@leaks=1; \
	if ASAN_OPTIONS=detect_leaks=1 ./$(SANITIZE_BUILD)/qvrinfo </dev/null 2>&1 >/dev/null | grep -q 'LeakSanitizer has encountered a fatal error'; then \
	  echo "LeakSanitizer cannot run here: leak checks off"; leaks=0; \
	fi; \
	ASAN_OPTIONS=$(SANITIZE_OPTIONS):detect_leaks=$$leaks \
	UBSAN_OPTIONS=$(SANITIZE_OPTIONS):print_stacktrace=1 \
	ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j$(JOBS)

# Windows: cross-built with mingw-w64, tested under Wine (tools/wine-run.sh
# is the emulator CTest runs the test programs with).
.PHONY: windows test-windows package-windows
windows:
	@bash tools/ensure-deps.sh windows
	@bash tools/mingw-expat.sh $(WINDOWS_BUILD)/deps/expat
	cmake -S . -B $(WINDOWS_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
		-DCMAKE_BUILD_TYPE=Release -DQVR_BUILD_TESTS=ON
	cmake --build $(WINDOWS_BUILD) -j$(JOBS)

test-windows:
	@JOBS=$(JOBS) BUILD=$(BUILD) bash tools/windows-ci.sh $(WINDOWS_BUILD)

package-windows: windows
	cd $(WINDOWS_BUILD) && cpack -G ZIP
