# Third-party libraries, all from Debian packages. Each one is looked for when a target first links
# it: vx_module, vx_tool, the tests' and the benchmarks' functions do it for their LIBS, and a folder
# that links a library with target_link_libraries names it to vx_require first. So a build of a part of
# the tree needs only the libraries of that part: the compose side and the pack tools (VX_COMPOSE_ONLY)
# configure without FluidSynth, curl, libarchive, SQLite, libidn2, cpp-httplib, libsecret or Qt.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

# The pkg-config module behind each PkgConfig::<NAME> target.
set(VX_PKG_CONFIG_MODULES
  ZSTD=libzstd
  FLUIDSYNTH=fluidsynth
  CURL=libcurl
  ARCHIVE=libarchive
  SQLITE=sqlite3
  PQ=libpq             # the reference server's PostgreSQL back end
  IDN2=libidn2          # the reference server compares e-mail domains in their ASCII form (IDNA)
  ICU=icu-uc            # and addresses with their Unicode letters folded
  SECRET=libsecret-1    # the desktop secret store of the account password
  GCRYPT=libgcrypt      # the keyring tests' played prompter encrypts the typed password with it
  HTTPLIB=cpp-httplib   # as Debian builds it: its OpenSSL, zlib and Brotli switches come with it
  SNDFILE=sndfile)      # the tests read the exported audio with it

# vx_require(<target>...): finds the third-party libraries of the targets named (PkgConfig::<NAME>,
# Qt6::<Component>, OpenSSL::<Component>, ZLIB::ZLIB, OpenMP::OpenMP_CXX, nlohmann_json::nlohmann_json),
# each once, as targets every folder sees. Names of the tree's own targets are passed over.
macro(vx_require)
  foreach(_vx_dependency ${ARGN})
    if(NOT TARGET "${_vx_dependency}")
      if(_vx_dependency MATCHES "^Qt6::(.+)$")
        find_package(Qt6 REQUIRED COMPONENTS ${CMAKE_MATCH_1} GLOBAL)
      elseif(_vx_dependency MATCHES "^OpenSSL::(.+)$")
        find_package(OpenSSL REQUIRED COMPONENTS ${CMAKE_MATCH_1} GLOBAL)
      elseif(_vx_dependency STREQUAL "ZLIB::ZLIB")
        find_package(ZLIB REQUIRED GLOBAL)
      elseif(_vx_dependency STREQUAL "OpenMP::OpenMP_CXX")
        # FluidSynth loads SoundFonts on OpenMP threads; the synthesiser driver sets their number.
        find_package(OpenMP REQUIRED COMPONENTS CXX GLOBAL)
      elseif(_vx_dependency STREQUAL "nlohmann_json::nlohmann_json")
        find_package(nlohmann_json 3.10 REQUIRED GLOBAL)
      elseif(_vx_dependency MATCHES "^PkgConfig::")
        string(REGEX REPLACE "^PkgConfig::" "" _vx_prefix "${_vx_dependency}")
        set(_vx_module "")
        foreach(_vx_entry ${VX_PKG_CONFIG_MODULES})
          if(_vx_entry MATCHES "^${_vx_prefix}=(.+)$")
            set(_vx_module ${CMAKE_MATCH_1})
          endif()
        endforeach()
        if(NOT _vx_module)
          message(FATAL_ERROR "${_vx_dependency}: no pkg-config module is known for it (VX_PKG_CONFIG_MODULES)")
        endif()
        pkg_check_modules(${_vx_prefix} REQUIRED IMPORTED_TARGET GLOBAL ${_vx_module})
      endif()
    endif()
  endforeach()
endmacro()

include(VxSubdirs)
