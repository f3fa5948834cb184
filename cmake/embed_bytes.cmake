# Turns a file into a C++ array of its bytes: -DINPUT=file -DOUTPUT=source
# -DNAME=identifier gives NAME (the bytes) and NAMESize (their count).
file(READ ${INPUT} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n    "
       bytes "${bytes}")
get_filename_component(source ${INPUT} NAME)
file(WRITE ${OUTPUT}
"// Generated from ${source}; do not edit.
#include <cstddef>
#include <cstdint>

namespace wavesynth {
extern const std::uint8_t ${NAME}[];
extern const std::size_t ${NAME}Size;
const std::uint8_t ${NAME}[] = {
    ${bytes}};
const std::size_t ${NAME}Size = sizeof ${NAME};
}  // namespace wavesynth
")
