# Shared by the ARM Linux toolchain files: Debian's cross compilers for YUMBELLE_CROSS_TRIPLET,
# the target's libraries installed as multiarch packages (scripts/install-deps.sh, test set), and
# qemu's user-mode emulator so that ctest, test discovery and the build-time content generator run
# the target's programs on this machine.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${YUMBELLE_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${YUMBELLE_CROSS_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${YUMBELLE_CROSS_TRIPLET})

# Headers and libraries come from the multiarch folders under /usr; programs (javac, the code
# generators) are the host's.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)

# pkg-config reads only the target's .pc files.
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/${YUMBELLE_CROSS_TRIPLET}/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

find_program(YUMBELLE_QEMU qemu-${YUMBELLE_QEMU_ARCH}-static qemu-${YUMBELLE_QEMU_ARCH} REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${YUMBELLE_QEMU})

# The JNI suite links the target's JVM; the Java test doubles are compiled by the host's javac.
set(JAVA_HOME /usr/lib/jvm/java-17-openjdk-${YUMBELLE_DEBIAN_ARCH} CACHE PATH "The target's JDK")
find_program(Java_JAVAC_EXECUTABLE javac)
find_program(Java_JAVA_EXECUTABLE java)
