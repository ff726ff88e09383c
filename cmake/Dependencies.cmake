# The libraries the game itself needs; every one comes from Debian's packages (see packages.txt).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(box2d REQUIRED)
find_package(SDL2 REQUIRED)
find_package(spdlog REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(SQLite3 REQUIRED)
# SQLite linked in from Debian's static library: as a shared library it binds 1600 of its own
# symbols at every start (Debian links it with -z now), about a tenth of a headless level run's
# dynamic linking. Its static library wants zlib and libm.
find_library(SQLITE3_STATIC_LIBRARY libsqlite3.a)
if(SQLITE3_STATIC_LIBRARY)
  find_package(ZLIB REQUIRED)
  set_target_properties(SQLite::SQLite3 PROPERTIES IMPORTED_LOCATION ${SQLITE3_STATIC_LIBRARY}
    INTERFACE_LINK_LIBRARIES "ZLIB::ZLIB;m")
endif()
find_package(OpenSSL REQUIRED)
find_package(CURL REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
find_path(STB_INCLUDE_DIR stb/stb_image.h REQUIRED)
find_path(ASIO_INCLUDE_DIR asio.hpp REQUIRED)
find_path(CLI11_INCLUDE_DIR CLI/CLI.hpp REQUIRED)
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libswresample libavutil)
pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)
