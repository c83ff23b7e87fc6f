// Writing a whole buffer to a file descriptor.
#pragma once

#include <cstddef>

// Writes the aSize bytes at aData to aFd: a write that a signal interrupted (EINTR) is made again, and
// after a short write the rest follows. True once every byte is written. False at the first other
// failure, with errno as that write left it (EIO when a write took no byte). Async-signal-safe: it
// allocates nothing, so a signal handler may call it.
bool VxWriteAll(int aFd, const char* aData, std::size_t aSize);
