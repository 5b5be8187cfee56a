# The two set-up commands: `make play` and `make test`. Both install what they need first.
# `make web` builds the browser version into WEB_DIR, `make serve-web` serves it.
# A compiler named for the build (`make test CXX=clang++`) builds in a folder of its own,
# build-clang++ for that one, so that its objects and cache never mix with another's.
ifneq ($(filter command line environment,$(origin CXX)),)
BUILD_DIR ?= build-$(notdir $(CXX))
COMPILER_FLAGS := -DCMAKE_CXX_COMPILER=$(CXX)
endif
BUILD_DIR ?= build
WEB_DIR ?= build-web
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
WERROR ?= OFF
CMAKE_FLAGS ?=
PORT ?= 8080
# With emscripten installed (scripts/web/install-deps.sh), `make test` builds the browser version
# first and tests it too; WEB_TESTS=OFF leaves it out.
WEB_TESTS ?= $(if $(shell command -v emcc 2>/dev/null),ON,OFF)

.PHONY: deps configure build play test bench pot update-po clean web serve-web

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) -DMATHDRIFT_WERROR=$(WERROR) $(COMPILER_FLAGS) \
	  -DMATHDRIFT_WEB_TESTS=$(WEB_TESTS) -DMATHDRIFT_WEB_DIR=$(abspath $(WEB_DIR)) $(CMAKE_FLAGS) \
	  >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

play: build
	@$(BUILD_DIR)/app/mathdrift $(ARGS)

test: build $(if $(filter ON,$(WEB_TESTS)),web)
	@ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

web:
	@JOBS=$(JOBS) WERROR=$(WERROR) scripts/web/build.sh $(WEB_DIR)

serve-web:
	@python3 scripts/web/serve.py $(WEB_DIR)/site --port $(PORT)

# The translators' template from the marked texts of the sources, and the catalogues merged with
# it (new texts appear untranslated, changed ones fuzzy).
pot: configure
	@cmake --build $(BUILD_DIR) --target pot

update-po: pot
	@cmake --build $(BUILD_DIR) --target update-po

clean:
	@rm -rf $(BUILD_DIR)
