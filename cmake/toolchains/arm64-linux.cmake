# 64-bit ARM Linux (the instruction set of arm64-v8a phones), built with Debian's cross compiler
# and run under qemu.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(YUMBELLE_CROSS_TRIPLET aarch64-linux-gnu)
set(YUMBELLE_QEMU_ARCH aarch64)
set(YUMBELLE_DEBIAN_ARCH arm64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
