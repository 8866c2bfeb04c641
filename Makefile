# Front door: `make run` builds and starts the program in run/, `make test` runs every test,
# `make package` builds the Debian package. Each first installs (or names) what it lacks.
BUILD ?= build
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

# Ninja when there is one, make otherwise; an existing build tree keeps its generator.
GENERATOR = $(if $(wildcard $(BUILD)/CMakeCache.txt),,$(if $(shell command -v ninja 2>/dev/null),-G Ninja))
CONFIGURE = cmake -S . -B $(BUILD) $(GENERATOR) $(CMAKE_FLAGS)

.PHONY: all build run test package clean

all: build

build:
	@tools/install_packages.sh build
	$(CONFIGURE)
	cmake --build $(BUILD) -j $(JOBS)

# Only the two programs it starts; a build tree made before is used as it is.
run:
	@tools/install_packages.sh build
	@[ -f $(BUILD)/CMakeCache.txt ] || $(CONFIGURE)
	cmake --build $(BUILD) -j $(JOBS) --target vp fakemodem
	@mkdir -p run
	@[ -f run/title.dat ] || cp data/title.dat run/title.dat
	cd run && ../tools/run_with_fakemodem.sh $(abspath $(BUILD))

# Configured again each time, so packages installed since are found.
test:
	@tools/install_packages.sh test
	$(CONFIGURE)
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure --no-tests=error -j $(JOBS) --timeout 300

package:
	@tools/install_packages.sh package
	$(CONFIGURE)
	cmake --build $(BUILD) -j $(JOBS) --target vp
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD)
