/*
 * Serves small reads from a 64 KiB buffer that fill() reloads through the host's raw calls once it
 * is used up. read and atEnd both go through fill(), so testing for the end may itself read ahead,
 * without losing bytes.
 */
#include "host/common/ScratchBuffer.h"

#include <algorithm>

namespace voltisk {

namespace {
constexpr size_t kBufferSize = 1 << 16;
}

bool BufferedScratchFile::fill() {
    if (m_pos < m_buffer.size()) return true;
    if (m_end) return false;
    m_buffer.resize(kBufferSize);
    long long got = rawRead(m_buffer.data(), m_buffer.size());
    m_buffer.resize(got > 0 ? static_cast<size_t>(got) : 0);
    m_pos = 0;
    if (got <= 0) m_end = true; // a failed read ends the file as the reader sees it
    return got > 0;
}

std::string BufferedScratchFile::read(size_t count) {
    std::string bytes;
    while (bytes.size() < count && fill()) {
        size_t take = std::min(count - bytes.size(), m_buffer.size() - m_pos);
        bytes.append(m_buffer, m_pos, take);
        m_pos += take;
    }
    return bytes;
}

bool BufferedScratchFile::atEnd() {
    return !fill();
}

bool BufferedScratchFile::rewind() {
    // Dropping the buffer and the end mark makes the next read start afresh from the file.
    m_buffer.clear();
    m_pos = 0;
    m_end = false;
    return rawSeekToStart();
}

} // namespace voltisk
