# The hardening Debian builds its packages with (dpkg-buildflags), for every
# binary of the project: position-independent executables, full RELRO
# (relocations read-only, symbols bound at start), the stack protector with
# stack-clash protection, format checks, and the glibc fortify checks. Fortify needs an optimising compiler, so Debug
# builds go without it; the package is always made from a Release build.
include(CheckCXXCompilerFlag)
include(CheckPIESupported)

check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
foreach(flag -fstack-clash-protection)
    string(MAKE_C_IDENTIFIER "QUILLON_HAS${flag}" has_flag)
    check_cxx_compiler_flag(${flag} ${has_flag})
    if(${has_flag})
        add_compile_options(${flag})
    endif()
endforeach()
add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
add_link_options(LINKER:-z,relro LINKER:-z,now)
