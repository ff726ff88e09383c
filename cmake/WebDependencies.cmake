# The web build's outside libraries: built with emcc from Debian's source packages into
# SHARDFALL_WEB_PREFIX by scripts/web.sh, plus Debian's header-only libraries copied beside them
# (the host's /usr/include must never reach emcc: its glibc headers do not fit the browser's libc).
set(SHARDFALL_WEB_PREFIX "" CACHE PATH "Prefix with the outside libraries built for the web")
if(NOT SHARDFALL_WEB_PREFIX)
  message(FATAL_ERROR "the web build needs SHARDFALL_WEB_PREFIX (scripts/web.sh sets it)")
endif()
list(PREPEND CMAKE_FIND_ROOT_PATH ${SHARDFALL_WEB_PREFIX})
set(WEB_INCLUDE ${SHARDFALL_WEB_PREFIX}/include)
set(WEB_LIB ${SHARDFALL_WEB_PREFIX}/lib)

find_package(box2d REQUIRED CONFIG)
find_package(SDL2 REQUIRED CONFIG)

function(web_static name file)
  add_library(${name} STATIC IMPORTED)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION ${WEB_LIB}/${file}
    INTERFACE_INCLUDE_DIRECTORIES ${WEB_INCLUDE})
endfunction()
function(web_headers name)
  add_library(${name} INTERFACE IMPORTED)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${WEB_INCLUDE})
endfunction()

web_static(SQLite::SQLite3 libsqlite3.a)
web_static(OpenSSL::Crypto libcrypto.a)
web_static(PkgConfig::SDL2_MIXER libSDL2_mixer.a)
set_target_properties(PkgConfig::SDL2_MIXER PROPERTIES INTERFACE_LINK_LIBRARIES SDL2::SDL2)
web_static(PkgConfig::PUGIXML libpugixml.a)
# FFmpeg's static libraries, in link order, with just the decoders the house ads need.
add_library(PkgConfig::FFMPEG INTERFACE IMPORTED)
set_target_properties(PkgConfig::FFMPEG PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${WEB_INCLUDE}
  INTERFACE_LINK_LIBRARIES "${WEB_LIB}/libavformat.a;${WEB_LIB}/libavcodec.a;${WEB_LIB}/libswscale.a;${WEB_LIB}/libswresample.a;${WEB_LIB}/libavutil.a")
web_headers(nlohmann_json::nlohmann_json)
web_headers(spdlog::spdlog)
# spdlog and fmt header-only: the browser build has no compiled copies of them.
set_target_properties(spdlog::spdlog PROPERTIES INTERFACE_COMPILE_DEFINITIONS "FMT_HEADER_ONLY")
# Desktop-only libraries: nothing on the web path includes them; empty targets keep the link lines
# of the native build valid.
foreach(t PkgConfig::EPOXY CURL::libcurl)
  add_library(${t} INTERFACE IMPORTED)
endforeach()
add_library(Threads::Threads INTERFACE IMPORTED)
set(STB_INCLUDE_DIR ${WEB_INCLUDE})
set(ASIO_INCLUDE_DIR ${WEB_INCLUDE})
set(CLI11_INCLUDE_DIR ${WEB_INCLUDE})

# Whole archives keep the components' self-registration in the link (wasm-ld speaks GNU ld here).
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
