# Third-party libraries, all from Debian packages.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
# FluidSynth loads SoundFonts on OpenMP threads; the synthesiser driver sets their number.
find_package(OpenMP REQUIRED COMPONENTS CXX)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(ZLIB REQUIRED)
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
pkg_check_modules(ZSTD REQUIRED IMPORTED_TARGET libzstd)
pkg_check_modules(FLUIDSYNTH REQUIRED IMPORTED_TARGET fluidsynth)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(ARCHIVE REQUIRED IMPORTED_TARGET libarchive)
pkg_check_modules(SQLITE REQUIRED IMPORTED_TARGET sqlite3)
# The reference server compares e-mail domains in their ASCII form (IDNA), and addresses with their
# Unicode letters folded (ICU).
pkg_check_modules(IDN2 REQUIRED IMPORTED_TARGET libidn2)
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc)
pkg_check_modules(SECRET IMPORTED_TARGET libsecret-1)
find_path(HTTPLIB_INCLUDE_DIR httplib.h REQUIRED)
if(VX_BUILD_GUI)
  find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets UiTools Test)
else()
  find_package(Qt6 REQUIRED COMPONENTS Core Gui Test)
endif()
