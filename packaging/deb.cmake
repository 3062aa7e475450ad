# The settings of the Debian package's build (make deb: cmake -C packaging/deb.cmake).
# Only this build is hardened as Debian builds its packages; make test's
# sanitizer build and make's build keep their own flags.
set(CMAKE_BUILD_TYPE Release CACHE STRING "" FORCE)
set(QV_TESTS OFF CACHE BOOL "" FORCE)
set(QV_DEB ON CACHE BOOL "" FORCE)
set(QV_GZIP_MAN ON CACHE BOOL "" FORCE)
# FORCE: a build folder made before keeps none of its old flags.
# _FORTIFY_SOURCE is undefined first: some compilers define a level of their own.
set(CMAKE_CXX_FLAGS "-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2 -fstack-protector-strong -Wformat -Werror=format-security -fPIE"
    CACHE STRING "" FORCE)
set(CMAKE_EXE_LINKER_FLAGS "-pie -Wl,-z,relro -Wl,-z,now" CACHE STRING "" FORCE)
