#pragma once

#include "host/Cancellation.h"
#include "host/HostTypes.h"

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

// One digest computation at a time: SHA-256 or MD5 by the platform's own library, or the byte
// sum (ByteSumDigester).
class Digester {
  public:
    virtual ~Digester() = default;
    // Begins a new digest, dropping whatever the last one had been given.
    virtual bool start() = 0;
    virtual bool add(const char* bytes, size_t size) = 0;
    // Puts the digest into `out` (its hex or its byteSum).
    virtual bool finish(FileDigest& out) = 0;
};

// The sum of the bytes modulo 2^32, the sum the simulator's own hashes of its tiles are made
// from.
class ByteSumDigester : public Digester {
  public:
    bool start() override;
    bool add(const char* bytes, size_t size) override;
    bool finish(FileDigest& out) override;

  private:
    uint64_t m_sum = 0;
};

// A digest's bytes in lower-case hexadecimal.
std::string hexDigits(const uint8_t* bytes, size_t count);

// The digests of files 0 to count - 1 of `source` (`read` false for a file that could not be
// opened or read). One thread reads, in pieces of a few MiB, while this one digests the piece
// before: reading and digesting overlap, within a file and from one file to the next.
std::vector<FileDigest> digestFiles(size_t count, HashSource& source, Digester& digester,
                                    const Cancellation* cancel = nullptr);

} // namespace voltisk
