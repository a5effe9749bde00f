#pragma once

#include "host/Host.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace voltisk {

// A ScratchFile over a host's raw calls, reading through a buffer: the working copies are read
// a few bytes at a time.
class BufferedScratchFile : public ScratchFile {
  public:
    std::string read(size_t count) override;
    bool atEnd() override;
    bool write(std::string_view bytes) override { return rawWrite(bytes); }
    bool rewind() override;

  protected:
    // Bytes read into `into` (0 at the end, negative on failure).
    virtual long long rawRead(char* into, size_t size) = 0;
    virtual bool rawWrite(std::string_view bytes) = 0;
    virtual bool rawSeekToStart() = 0;

  private:
    bool fill();

    std::string m_buffer;
    size_t m_pos = 0;
    bool m_end = false;
};

} // namespace voltisk
