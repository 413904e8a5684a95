# The two everyday commands: `make run` and `make test`.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_GEN ?=
WERROR ?= $(if $(CI),ON,OFF)

.PHONY: all setup setup-test setup-web build run serve test soak web web-build web-test-build bench fuzz install clean \
	cluster-test

all: build

setup:
	@scripts/setup.sh

setup-test:
	@scripts/setup.sh --test

build/CMakeCache.txt:
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DENABLE_TESTS=OFF -DLUDO_WERROR=$(WERROR)

build: setup build/CMakeCache.txt
	cmake --build build -j $(JOBS)

run: build
	./build/src/app/ludo $(ARGS)

# The room server on 127.0.0.1:7777 (see docs/ONLINE.md); SERVE_ARGS="--web build-web" also serves the page.
serve: setup build/CMakeCache.txt
	cmake --build build -j $(JOBS) --target ludo-server
	./build/src/server/ludo-server $(SERVE_ARGS)

build-test/CMakeCache.txt:
	cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DENABLE_SANITIZERS=ON -DLUDO_WERROR=$(WERROR)

test: setup-test build-test/CMakeCache.txt
	cmake --build build-test -j $(JOBS)
	cd build-test && ctest --output-on-failure -j $(JOBS) --timeout 600
	@JOBS=$(JOBS) scripts/test-web.sh

# Three ludo-server nodes on one Redis, all on 127.0.0.1, play ROOMS rooms to the end through a SIGKILL, a SIGTERM
# and Redis stopped for REDIS_STOP seconds (tests/cluster/cluster_play.py).
ROOMS ?= 200
REDIS_STOP ?= 10
# Debian's interpreter, which has python3-websockets and python3-redis, also where another comes first on the PATH.
CLUSTER_PYTHON ?= /usr/bin/python3
cluster-test: setup-test build/CMakeCache.txt
	cmake --build build -j $(JOBS) --target ludo ludo-server
	$(CLUSTER_PYTHON) tests/cluster/cluster_play.py --server build/src/server/ludo-server --ludo build/src/app/ludo \
		--rooms $(ROOMS) --redis-stop-s $(REDIS_STOP) $(CLUSTER_ARGS)

# The game for the browser, in build-web/. Debian's WebAssembly compiler needs Debian's node modules, also
# where another node comes first on the PATH.
WEB_NODE_PATH := $(if $(NODE_PATH),$(NODE_PATH):/usr/share/nodejs,/usr/share/nodejs)

setup-web:
	@scripts/setup.sh --web

# Its compiler (clang) warns where the desktop's does not: warnings are shown, never fatal here.
build-web/CMakeCache.txt:
	NODE_PATH=$(WEB_NODE_PATH) emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=MinSizeRel -DLUDO_WERROR=OFF

web-build: build-web/CMakeCache.txt
	NODE_PATH=$(WEB_NODE_PATH) cmake --build build-web -j $(JOBS)

# The page with the browser test's hooks, which the shipped one lacks.
build-web-test/CMakeCache.txt:
	NODE_PATH=$(WEB_NODE_PATH) emcmake cmake -S . -B build-web-test -DCMAKE_BUILD_TYPE=MinSizeRel -DLUDO_WERROR=OFF \
		-DLUDO_WEB_TEST_HOOKS=ON

web-test-build: build-web-test/CMakeCache.txt
	NODE_PATH=$(WEB_NODE_PATH) cmake --build build-web-test -j $(JOBS)

web: setup-web
	@$(MAKE) --no-print-directory web-build
	@scripts/web-size.sh build-web
	@echo "The game for the browser is in build-web/. To play it here:"
	@echo "  cd build-web && python3 -m http.server 8000 --bind 127.0.0.1"
	@echo "then open http://127.0.0.1:8000/ (a page with WebAssembly must come from a server, not a file)."

# Endurance: MATCHES headless runs of the whole game with random taps, under the sanitizers (see README).
MATCHES ?= 1000
SOAK_JOBS ?= $(shell n=$$(nproc 2>/dev/null || echo 2); [ $$n -gt 4 ] && n=4; echo $$n)
build-soak/CMakeCache.txt:
	cmake -S . -B build-soak -DCMAKE_BUILD_TYPE=RelWithDebInfo -DENABLE_SANITIZERS=ON -DENABLE_TESTS=OFF -DLUDO_WERROR=$(WERROR)

soak: setup build-soak/CMakeCache.txt
	cmake --build build-soak -j $(JOBS) --target ludo_soak
	SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy build-soak/src/app/ludo_soak --matches $(MATCHES) --jobs $(SOAK_JOBS) $(SOAK_ARGS)

build-release/CMakeCache.txt:
	cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DENABLE_BENCHMARKS=ON

bench: setup build-release/CMakeCache.txt
	cmake --build build-release -j $(JOBS)
	@for b in build-release/bench/bench_*; do [ -x "$$b" ] && "$$b" || exit 1; done

build-fuzz/CMakeCache.txt:
	CXX=clang++-14 CC=clang-14 cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DENABLE_FUZZERS=ON -DENABLE_SANITIZERS=ON

fuzz: setup build-fuzz/CMakeCache.txt
	cmake --build build-fuzz -j $(JOBS)
	@echo "Fuzzers are in build-fuzz/fuzz/ (see fuzz/README.md)"

install: build
	cmake --install build --prefix $(or $(PREFIX),$(HOME)/.local)

clean:
	rm -rf build build-test build-release build-fuzz build-soak build-web build-web-test
