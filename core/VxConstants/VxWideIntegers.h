// The 128-bit integers (__int128, unsigned __int128) that the random generator's state, the number
// of a name, the range checks of typed numbers and the pitch shifts of phrases compute in. GCC and
// Clang offer them on 64-bit targets only (x86-64, aarch64, s390x, ppc64el, riscv64, ...): the program
// builds for 64-bit targets, and on a 32-bit one the build stops here with the reason.
#pragma once

#if !defined(__SIZEOF_INT128__)
static_assert(false,
              "Tuvora Music needs a 64-bit target: it computes with the 128-bit integers __int128, "
              "which this compiler target does not have");
#endif
