# Front door: `make run` builds and starts the program in run/, `make test` runs every test;
# both first install (or name) the Debian packages they lack. `make package` builds the
# Debian package, `make package_source` the source tarball. Plain `make`, `make build` and
# `make install` build with what is there and never install packages.
BUILD ?= build
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

# Ninja when there is one, make otherwise; an existing build tree keeps its generator.
generator = $(if $(wildcard $(1)/CMakeCache.txt),,$(if $(shell command -v ninja 2>/dev/null),-G Ninja))
CONFIGURE = cmake -S . -B $(BUILD) $(call generator,$(BUILD)) $(CMAKE_FLAGS)

.PHONY: all build install run test package package_source clean

all: build

build:
	$(CONFIGURE)
	cmake --build $(BUILD) -j $(JOBS)

# DESTDIR is honoured; the prefix is the configured one (CMAKE_INSTALL_PREFIX), as the
# paths in vp(1) are.
install: build
	DESTDIR=$(DESTDIR) cmake --install $(BUILD)

# Only the two programs it starts; a build tree made before is used as it is.
run:
	@tools/install_packages.sh build
	@[ -f $(BUILD)/CMakeCache.txt ] || $(CONFIGURE)
	cmake --build $(BUILD) -j $(JOBS) --target vp fakemodem
	@mkdir -p run
	@[ -f run/title.dat ] || cp $(BUILD)/title.dat run/title.dat
	cd run && ../tools/run_with_fakemodem.sh $(abspath $(BUILD))

# Configured again each time, so packages installed since are found.
test:
	@tools/install_packages.sh test
	$(CONFIGURE)
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure --no-tests=error -j $(JOBS) --timeout 300

# The package is built in a tree of its own, configured for /usr as installed, with
# Debian's hardening flags; file paths in the binary are relative to the source tree, and
# every date is SOURCE_DATE_EPOCH (by default the time of debian/changelog's last entry),
# so the same sources give the same .deb wherever and by whomever they are built.
PACKAGE_BUILD = $(BUILD)/package
PACKAGE_EPOCH = $(or $(SOURCE_DATE_EPOCH),$(shell dpkg-parsechangelog -STimestamp))
DEB_FLAGS = DEB_BUILD_MAINT_OPTIONS="hardening=+all reproducible=+all" dpkg-buildflags --get
package:
	@tools/install_packages.sh package
	cmake -S . -B $(PACKAGE_BUILD) $(call generator,$(PACKAGE_BUILD)) \
	    -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_BUILD_TYPE=Release -DVP_TESTS=OFF -DVP_BENCH=OFF \
	    -DCMAKE_CXX_FLAGS="$$($(DEB_FLAGS) CPPFLAGS) $$($(DEB_FLAGS) CXXFLAGS) -ffile-prefix-map=$(CURDIR)=." \
	    -DCMAKE_EXE_LINKER_FLAGS="$$($(DEB_FLAGS) LDFLAGS)" $(CMAKE_FLAGS)
	SOURCE_DATE_EPOCH=$(PACKAGE_EPOCH) cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	@# The files CPack writes itself (debian-binary, the archives) take their modes from the umask.
	cd $(PACKAGE_BUILD) && umask 022 && SOURCE_DATE_EPOCH=$(PACKAGE_EPOCH) cpack -G DEB -B $(abspath $(BUILD))

# vantaphone-VERSION.tar.gz: the sources under one folder, without build trees.
package_source:
	@[ -f $(PACKAGE_BUILD)/CMakeCache.txt ] || cmake -S . -B $(PACKAGE_BUILD) $(call generator,$(PACKAGE_BUILD)) -DVP_TESTS=OFF -DVP_BENCH=OFF
	cd $(PACKAGE_BUILD) && cpack --config CPackSourceConfig.cmake -B $(abspath $(BUILD))

clean:
	rm -rf $(BUILD)
