# ARM64 Linux against the Debian arm64 root that scripts/arm64_sysroot.sh
# makes: the target's headers, libraries and Qt come from the root, Qt's
# build tools (moc, rcc, lupdate, lrelease) from this machine's Qt, which
# is the same version.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Normalised: a path with ".." in it is not recognised as inside the root,
# and CMake would look for Qt's modules under the root twice.
get_filename_component(_tobrin_root "${CMAKE_CURRENT_LIST_DIR}/../build/arm64-sysroot/root" ABSOLUTE)
set(TOBRIN_ARM64_ROOT "${_tobrin_root}" CACHE PATH "the arm64 root of scripts/arm64_sysroot.sh")
set(CMAKE_SYSROOT "${TOBRIN_ARM64_ROOT}")
set(CMAKE_FIND_ROOT_PATH "${TOBRIN_ARM64_ROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The host's Qt tools: all three are needed for Qt to find them.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
set(Qt6HostInfo_DIR /usr/lib/x86_64-linux-gnu/cmake/Qt6HostInfo)

# Tests run under qemu-user, with the root as the target's file system.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L "${TOBRIN_ARM64_ROOT}")
