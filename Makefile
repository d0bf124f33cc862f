# SPDX-License-Identifier: MIT
# Thin front door over CMake: `make run` and `make test` install what they
# need (tools/deps) and configure and build as needed on a fresh clone.
BUILD   ?= build
CHECKED ?= build-checked
# The Debian architecture of `make test-cross` (i386, armhf, s390x, ppc64el, ...).
ARCH    ?= s390x
CROSS   ?= build-cross-$(ARCH)
WINDOWS ?= build-windows
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)
# Where `make install` puts the program: PREFIX (default the build's
# configured prefix, /usr/local) under DESTDIR (default none), as packagers
# expect.
PREFIX  ?=
DESTDIR ?=
# The version, as CMake has it: the tarball and the package are named by it.
VERSION := $(shell tools/version)

# Before each target its Debian packages are looked for, and the missing
# ones installed (tools/deps says how, and when it cannot). DEPS=no skips
# the look, for a machine without apt-get that has what is needed.
DEPS ?= yes
deps = $(if $(filter no,$(DEPS)),@:,@tools/deps) $(1)

# Each build tree is configured by a preset of CMakePresets.json, which
# names every configuration made here; the tree is still the variable's.
# $(BUILD) is configured with the suite only once a target asks for it
# (`make`, `make test`: the suite preset); `make run` alone configures it
# without (the program preset), and the first `make test` afterwards adds
# the suite to the same tree.
preset = cmake --preset $(1) -B $(2)
suite_on  = grep -qx 'BUILD_TESTING:BOOL=ON' $(BUILD)/CMakeCache.txt 2>/dev/null

# The sub-makes CMake starts would otherwise announce every directory.
MAKEFLAGS += --no-print-directory

.PHONY: all program run test test-aarch64 test-cross windows test-windows checked bench bench-build fuzz install deb dist release clean
.PHONY: web test-web bench-web dos test-dos

all:
	$(call deps,program suite)
	@test -f $(BUILD)/Makefile && $(suite_on) || $(call preset,suite,$(BUILD))
	cmake --build $(BUILD) -j $(JOBS)

# The program alone, without the test binaries.
program:
	$(call deps,program)
	@test -f $(BUILD)/Makefile || $(call preset,program,$(BUILD))
	cmake --build $(BUILD) -j $(JOBS) --target average

# The program's exit status is the key's code, which make would take for a
# failure: it is shown instead.
run: program
	@$(BUILD)/dialogue/average; status=$$?; echo; echo "(exit status $$status)"

# Ends with the skipped tests and their reasons, which CTest keeps in its log.
test: all
	@cd $(BUILD) && ctest --output-on-failure --no-tests=error -j $(JOBS); status=$$?; \
	  $(CURDIR)/tests/skip_report .; exit $$status

# The whole suite on a cross build for the Debian architecture ARCH, run
# under user-mode emulation. cmake/cross-setup installs what it needs (or
# unpacks the target's libraries into $(CROSS)/sysroot where they cannot be
# installed beside this machine's own).
test-cross:
	$(call deps,program suite)
	cmake/cross-setup $(ARCH) $(CURDIR)/$(CROSS)/sysroot
	@test -f $(CROSS)/Makefile || ARCH=$(ARCH) $(call preset,cross,$(CROSS)) \
	  -DAVERAGE_SYSROOT=$(CURDIR)/$(CROSS)/sysroot
	cmake --build $(CROSS) -j $(JOBS)
	cd $(CROSS) && ctest --output-on-failure --no-tests=error -j $(JOBS)

# 64-bit ARM is one cross machine like the others; the name stays.
test-aarch64:
	@$(MAKE) test-cross ARCH=arm64

# The program for 64-bit Windows, cross-built with mingw-w64: leaves
# $(WINDOWS)/average.exe to copy to a Windows machine.
windows: $(WINDOWS)/Makefile
	cmake --build $(WINDOWS) -j $(JOBS) --target average
	@echo "$(WINDOWS)/average.exe"

# The suite on the Windows build, run under wine.
test-windows: $(WINDOWS)/Makefile
	cmake --build $(WINDOWS) -j $(JOBS)
	cd $(WINDOWS) && ctest --output-on-failure --no-tests=error -j $(JOBS)
	@cd tests/e2e && python3 -B list_cases.py --cannot-run Windows

# Debian's own Python: the console cases need its python3-pyte.
$(WINDOWS)/Makefile:
	$(call deps,windows)
	$(call preset,windows,$(WINDOWS))

# The web console, built with emscripten into $(WEB): average.js, which
# runs as `node $(WEB)/average.js` with the process's own handles, and the
# page index.html beside it, to open as a file or serve with any static
# server. `make test-web` runs its suite: the unit tests and the
# redirected cases under node, the page's cases in Chromium.
WEB ?= build-web
# emscripten's own tools find their acorn there, whichever node runs them.
web_env = NODE_PATH=/usr/share/nodejs$(if $(NODE_PATH),:$(NODE_PATH))

# Each looks again for the web group (the npm packages among them, which a
# pull may have changed since the build was configured).
web: $(WEB)/Makefile
	$(call deps,web)
	$(web_env) cmake --build $(WEB) -j $(JOBS) --target average page
	@echo "$(WEB)/index.html; node $(WEB)/average.js"

test-web: $(WEB)/Makefile
	$(call deps,web)
	$(web_env) cmake --build $(WEB) -j $(JOBS)
	cd $(WEB) && ctest --output-on-failure --no-tests=error -j $(JOBS)
	@cd tests/e2e && python3 -B list_cases.py --cannot-run Emscripten

# Its speed: what the page loads, its first prompt beside a bare page with
# the same terminal, a pasted session.
bench-web: web
	node bench/web.js $(WEB)

# (tools/deps web also runs npm ci.) Node as the tests' emulator: the
# toolchain's default adds an option this node refuses.
$(WEB)/Makefile:
	$(call deps,web)
	$(web_env) emcmake $(call preset,web,$(WEB)) -DCMAKE_CROSSCOMPILING_EMULATOR=$$(command -v node)

# The DOS program, DOS=build-dos/AVERAGE.COM, for a 386 or later: clang's
# 16-bit code linked into one .COM. `make test-dos` runs it under headless
# DOSBox: the redirected runs against the Linux program's bytes and
# statuses, the console runs through a key feeder and a screen dump.
DOS ?= build-dos
dos: $(DOS)/Makefile
	cmake --build $(DOS) -j $(JOBS)
	@echo "$(DOS)/AVERAGE.COM"

test-dos: dos program
	cd tests/dos && AVERAGE_DOS_BUILD=$(CURDIR)/$(DOS) AVERAGE_BIN=$(CURDIR)/$(BUILD)/dialogue/average \
	  python3 -B -m unittest -v test_dos

$(DOS)/Makefile:
	$(call deps,dos)
	$(call preset,dos,$(DOS))

# The whole suite again, built with address and undefined-behaviour checks.
checked:
	$(call deps,program suite)
	$(call preset,checked,$(CHECKED))
	cmake --build $(CHECKED) -j $(JOBS)
	cd $(CHECKED) && ASAN_OPTIONS=handle_sigfpe=0:detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS)

# The benchmarks built (CI stops here, so they cannot rot), then run.
bench-build:
	$(call deps,bench)
	$(call preset,bench,build-bench)
	cmake --build build-bench -j $(JOBS)

bench: bench-build
	bench/run build-bench

FUZZ_SECONDS ?= 600
fuzz:
	$(call deps,fuzz)
	tests/fuzz/run $(FUZZ_SECONDS)

install: program
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) $(if $(PREFIX),--prefix "$(PREFIX)")

# The Debian package, built from a clean copy of the tree's tracked files
# (into build-deb/), then checked: lintian, hardening-check, blhc.
deb:
	$(call deps,packaging)
	tools/deb build-deb

# The release tarball of the committed tree: average-$(VERSION).tar.gz,
# without debian/ (the package's own files travel with the package) but for
# debian/control, whose build dependencies tools/deps reads.
dist:
	git archive --format=tar.gz --prefix=average-$(VERSION)/ -o average-$(VERSION).tar.gz HEAD -- \
	  $$(git ls-tree -r --name-only HEAD | grep -v '^debian/') debian/control
	@echo "average-$(VERSION).tar.gz"

# The downloads, built from the committed tree (tools/release): each Linux
# machine's static program, the Windows one and the page, each tried before
# it is packed, and SHA256SUMS, in $(RELEASE)/.
RELEASE ?= build-release
release:
	$(call deps,release)
	JOBS=$(JOBS) tools/release $(RELEASE)

clean:
	rm -rf $(BUILD) $(CHECKED) build-aarch64 build-cross-* build-bench build-fuzz build-notest build-deb $(WINDOWS) $(RELEASE)
	rm -rf $(WEB) $(DOS)
