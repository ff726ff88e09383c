# The tests: GoogleTest and GoogleMock ("[test]" in packages.txt).
find_package(GTest REQUIRED)
