# The browser build (emscripten): the C libraries come from the prefix that
# scripts/web/build_deps.sh fills from Debian's source packages, as imported
# targets with the names the desktop build finds them by.
set(PROJECT_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH
    "Prefix of the browser build's C libraries (scripts/web/build_deps.sh)")
if(NOT EXISTS "${PROJECT_WEB_DEPS}/lib/libSDL2.a")
    message(FATAL_ERROR "No browser libraries in ${PROJECT_WEB_DEPS}: run scripts/web/build_deps.sh")
endif()

# Headers the browser's C++ library lacks (cmake/web-include), before its own.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/cmake/web-include)

# A throw must reach its catch (the JSON library throws); emscripten ignores them by default.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

function(web_library target file)
    add_library(${target} STATIC IMPORTED GLOBAL)
    set_target_properties(${target} PROPERTIES
        IMPORTED_LOCATION "${PROJECT_WEB_DEPS}/lib/${file}"
        INTERFACE_INCLUDE_DIRECTORIES "${PROJECT_WEB_DEPS}/include")
endfunction()

function(web_headers target)
    add_library(${target} INTERFACE IMPORTED GLOBAL)
    # -isystem from a copy: /usr/include never comes onto the path.
    set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${PROJECT_WEB_DEPS}/include")
endfunction()

web_headers(glm::glm)
web_headers(nlohmann_json::nlohmann_json)
web_library(OpenSSL::Crypto libcrypto.a)
web_library(SQLite::SQLite3 libsqlite3.a)
web_library(PkgConfig::SDL2 libSDL2.a)
set_property(TARGET PkgConfig::SDL2 APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES "${PROJECT_WEB_DEPS}/include/SDL2")
web_library(web_freetype libfreetype.a)
web_library(PkgConfig::SDL2_TTF libSDL2_ttf.a)
set_property(TARGET PkgConfig::SDL2_TTF APPEND PROPERTY INTERFACE_LINK_LIBRARIES web_freetype PkgConfig::SDL2)
web_library(PkgConfig::SDL2_IMAGE libSDL2_image.a)
set_property(TARGET PkgConfig::SDL2_IMAGE APPEND PROPERTY INTERFACE_LINK_LIBRARIES PkgConfig::SDL2)
