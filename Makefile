# Quorvel: two commands do all set-up on a fresh Debian 12 machine.
#   make play   installs what is missing, builds and plays
#   make test   installs what is missing, builds and passes every test (again under ASan/UBSan)
#   make balance plays every level with every bot profile and writes docs/balance.md
#   make bake-nav builds the arena's navigation tiles into assets/Resources/NavTiles/
#   make fuzz   builds the libFuzzer harnesses with clang and runs each FUZZ_SECONDS (default 60)
#   make format formats the C++ with .clang-format (tools/format.sh --check only lists what is not)
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD ?= build
SAN_BUILD ?= build-san
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
CMAKE_FLAGS ?=

.PHONY: all deps build play test test-fast test-san bench balance bake-nav fuzz format clean

all: build

deps:
	@./tools/install-deps.sh

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

play: build
	@./tools/play.sh $(BUILD)/app/quorvel $(ARGS)

test-fast: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

$(SAN_BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DQUORVEL_SANITIZE=ON -DQUORVEL_BENCH=OFF $(CMAKE_FLAGS)

# LeakSanitizer does not follow __tls_get_addr (intercept_tls_get_addr=0): with the GL driver's
# libraries loaded it recorded a dynamic TLS block with a garbage address, and its tracer crashed on it
# (signal 11) at the leak check after a render test had passed, depending on the build's layout.
test-san: deps $(SAN_BUILD)/CMakeCache.txt
	cmake --build $(SAN_BUILD) -j $(JOBS)
	cd $(SAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS)

test: test-fast test-san

bench: build
	$(BUILD)/bench/quorvel_bench
	$(BUILD)/app/quorvel sim --levels 1-10 --seed 7

# The balance report: every level, every bot profile, SEEDS seeds (default 50), on every core.
SEEDS ?= 50
balance: build
	$(BUILD)/app/quorvel balance --seeds $(SEEDS) --out docs

# The navigation tiles of the battle arena with each obstacle layout, built ahead of the level starts
# (docs/generated-content.md): run again after changing the arena, a layout or the navigation build.
bake-nav: build
	$(BUILD)/app/quorvel bake-nav

# The libFuzzer harnesses (clang), each run FUZZ_SECONDS from its seed corpus; findings in fuzz-out/.
$(FUZZ_BUILD)/CMakeCache.txt: | deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_FUZZ=ON -DQUORVEL_BENCH=OFF $(CMAKE_FLAGS)

fuzz: deps $(FUZZ_BUILD)/CMakeCache.txt
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target quorvel_fuzzers
	./tools/run-fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

format: deps
	./tools/format.sh

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(FUZZ_BUILD)
