# Third-party libraries, all from Debian packages (scripts/deps installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(OpenSSL REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2 SDL2_image SDL2_ttf SDL2_mixer)

add_library(tidemoor_thirdparty INTERFACE)
target_link_libraries(tidemoor_thirdparty INTERFACE
  PkgConfig::SDL2 SQLite::SQLite3 CURL::libcurl nlohmann_json::nlohmann_json Threads::Threads)

# The tests' and benchmarks' local https server (tests/common/TestServer.h).
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
add_library(tidemoor_testserver INTERFACE)
target_link_libraries(tidemoor_testserver INTERFACE PkgConfig::HTTPLIB OpenSSL::SSL OpenSSL::Crypto)

find_package(GTest)
find_package(benchmark)
