# The hardening that Debian's own packages get from dpkg-buildflags (hardening=+all): a stack
# protector, fortified C library calls where the compiler optimises, and a read-only GOT
# bound at start (the compiler already makes position-independent programs). A flag this
# compiler or linker does not know is left out, so that no user's build fails on it.
option(PELMORA_HARDENING "Build with the hardening flags of Debian's packages" ON)

set(PELMORA_STACK_PROTECTED OFF)
set(PELMORA_BOUND_NOW OFF)
set(PELMORA_FORTIFIED OFF)
if(NOT PELMORA_HARDENING)
  return()
endif()

include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)

check_cxx_compiler_flag(-fstack-protector-strong PELMORA_HAS_STACK_PROTECTOR)
if(PELMORA_HAS_STACK_PROTECTOR)
  add_compile_options(-fstack-protector-strong)
  set(PELMORA_STACK_PROTECTED ON)
endif()
# As plain warnings: -Werror=format-security would fail a user's build on a warning.
check_cxx_compiler_flag(-Wformat-security PELMORA_HAS_FORMAT_SECURITY)
if(PELMORA_HAS_FORMAT_SECURITY)
  add_compile_options(-Wformat -Wformat-security)
endif()

check_linker_flag(CXX "LINKER:-z,relro,-z,now" PELMORA_HAS_BIND_NOW)
if(PELMORA_HAS_BIND_NOW)
  add_link_options("LINKER:-z,relro,-z,now")
  set(PELMORA_BOUND_NOW ON)
endif()

# _FORTIFY_SOURCE works only with optimisation (it warns without), and the sanitizers do its
# checks themselves, better: their builds go without it. A level the user's flags set already
# stays, rather than being redefined.
string(TOUPPER "${CMAKE_BUILD_TYPE}" build_type)
set(user_flags "${CMAKE_C_FLAGS} ${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${build_type}}")
if(CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$" AND NOT PELMORA_SANITIZE
   AND NOT PELMORA_FUZZ AND NOT user_flags MATCHES "_FORTIFY_SOURCE")
  add_compile_definitions(_FORTIFY_SOURCE=2)
  set(PELMORA_FORTIFIED ON)
endif()
