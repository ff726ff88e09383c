# The benchmarks and the peers they race: Google Benchmark, Clipper and Boost.Geometry ("[extras]"
# in packages.txt).
find_package(benchmark REQUIRED)
pkg_check_modules(POLYCLIPPING REQUIRED IMPORTED_TARGET polyclipping)
find_path(BOOST_GEOMETRY_INCLUDE_DIR boost/geometry.hpp REQUIRED)
