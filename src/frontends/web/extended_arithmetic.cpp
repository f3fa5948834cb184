// The extended arithmetic's operations where long double is binary128, made
// here once for the page and compiled for speed (see this folder's CMakeLists.txt): the
// copies the rest of the program would make are compiled for size, and the
// linker keeps the first it meets, which is this one.

#include "model/numbers.hpp"

#if __LDBL_MANT_DIG__ == 113
template class wavesynth::RoundedExtended<long double, wavesynth::LongDoubleLibrary>;
#endif
