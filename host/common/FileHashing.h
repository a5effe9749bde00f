#pragma once

#include "host/Cancellation.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace voltisk {

// The files to hash, opened and read by one host in its own way. Used by one thread at a time
// (the reading thread), never at the same time as the host's other calls need it.
class HashSource {
  public:
    virtual ~HashSource() = default;
    virtual bool open(size_t index) = 0;
    // Up to `size` bytes of the open file; 0 at its end, -1 on an error.
    virtual long long read(char* buffer, size_t size) = 0;
    virtual void close() = 0;
};

// One SHA-256 computation, by the platform's own library.
class Sha256 {
  public:
    virtual ~Sha256() = default;
    // Begins a new hash, dropping whatever the last one had been given.
    virtual bool start() = 0;
    virtual bool add(const char* bytes, size_t size) = 0;
    virtual bool finish(std::array<uint8_t, 32>& digest) = 0;
};

// The hashes of files 0 to count - 1 of `source`, as lower-case hexadecimal ("" for a file that
// could not be opened or read). One thread reads, in pieces of a few MiB, while this one hashes
// the piece before: reading and hashing overlap, within a file and from one file to the next.
std::vector<std::string> hashFiles(size_t count, HashSource& source, Sha256& sha,
                                   const Cancellation* cancel = nullptr);

} // namespace voltisk
