/*
 * Moves the pointer and the count on by what each write took: of 100 bytes with 60 taken, 40 go to
 * the next call.
 */
#include "VxWriteAll.h"

#include <unistd.h>

#include <cerrno>

bool VxWriteAll(int aFd, const char* aData, std::size_t aSize) {
  while (aSize > 0) {
    const ssize_t put = ::write(aFd, aData, aSize);
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // Without this exit, a write that takes nothing would be repeated forever.
    if (put == 0) {
      errno = EIO;
      return false;
    }
    aData += put;
    aSize -= static_cast<std::size_t>(put);
  }
  return true;
}
