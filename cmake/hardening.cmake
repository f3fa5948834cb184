# The hardening of a Debian package's programs (WAVESYNTH_HARDENING, which
# the package presets set): Debian's hardening build flags, and the guard of
# the control flow that the target's architecture has: landing pads and a
# shadow stack on amd64 (-fcf-protection), signed return addresses and
# branch targets on arm64 (-mbranch-protection=standard). The options of one
# architecture are refused by the other's compiler.
if(NOT WAVESYNTH_HARDENING)
  return()
endif()
add_compile_options(-D_FORTIFY_SOURCE=2 -fstack-protector-strong -fstack-clash-protection)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
  add_compile_options(-fcf-protection)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
  add_compile_options(-mbranch-protection=standard)
else()
  message(WARNING "no control-flow protection known for ${CMAKE_SYSTEM_PROCESSOR}")
endif()
# Relocations read-only and bound at start; GCC's programs are
# position-independent on Debian by default.
add_link_options(-Wl,-z,relro -Wl,-z,now)
