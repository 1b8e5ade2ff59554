# 32-bit ARM Linux with hardware floating point (the instruction set of armeabi-v7a phones), built
# with Debian's cross compiler and run under qemu.
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(YUMBELLE_CROSS_TRIPLET arm-linux-gnueabihf)
set(YUMBELLE_QEMU_ARCH arm)
set(YUMBELLE_DEBIAN_ARCH armhf)
# GCC notes every function whose argument passing changed in GCC 7.1 on this ABI: the whole
# program is built by one compiler, so the notes say nothing about it.
set(CMAKE_C_FLAGS_INIT "-Wno-psabi")
set(CMAKE_CXX_FLAGS_INIT "-Wno-psabi")
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
