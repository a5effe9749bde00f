/*
 * Hashes a series of files with two threads that overlap reading and digesting. The reading thread
 * opens each file in turn and pushes its bytes in pieces through a queue, closing the file's run
 * with one end or failure marker. The calling thread pops the pieces in the same order, feeds them
 * to the digester and hands the buffers back for reuse. The queue, the spare buffers and the stop
 * flag share one mutex and one condition variable. A byte-sum digester and a hexadecimal formatter
 * stand beside this.
 */
#include "host/common/FileHashing.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace voltisk {

namespace {

constexpr size_t kPieceBytes = 4u << 20;
constexpr size_t kPieces = 4; // in flight at most: 16 MiB

struct Piece {
    size_t file = 0;
    // End and Failed carry no buffer, so they don't count against kPieces.
    enum Kind { Bytes, End, Failed } kind = Bytes;
    std::unique_ptr<char[]> bytes;
    size_t size = 0;
};

// The pieces between the reading thread and the hashing one.
class Pipe {
  public:
    // by the reader: a buffer to fill, once one is free; nullptr when the hashing gave up
    std::unique_ptr<char[]> freeBuffer() {
        std::unique_lock lock(m_mutex);
        // Blocks once kPieces buffers exist and none is spare, which holds the reader to the
        // digester's pace. A stop must also wake it, as no buffer may come back after that.
        m_changed.wait(lock, [&] { return m_stop || !m_free.empty() || m_made < kPieces; });
        if (m_stop) return nullptr;
        if (!m_free.empty()) {
            auto buffer = std::move(m_free.back());
            m_free.pop_back();
            return buffer;
        }
        ++m_made;
        return std::make_unique_for_overwrite<char[]>(kPieceBytes); // filled by the reads, never zeroed first
    }
    void push(Piece piece) {
        {
            std::lock_guard lock(m_mutex);
            m_full.push_back(std::move(piece));
        }
        m_changed.notify_all();
    }
    Piece pop() {
        std::unique_lock lock(m_mutex);
        // Doesn't look at m_stop: it relies on the reader pushing an End or Failed for each file
        // while the consumer still pops.
        m_changed.wait(lock, [&] { return !m_full.empty(); });
        Piece piece = std::move(m_full.front());
        m_full.pop_front();
        return piece;
    }
    void giveBack(std::unique_ptr<char[]> buffer) {
        if (!buffer) return;
        {
            std::lock_guard lock(m_mutex);
            m_free.push_back(std::move(buffer));
        }
        m_changed.notify_all();
    }
    void stop() {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
    }
    bool stopped() {
        std::lock_guard lock(m_mutex);
        return m_stop;
    }

  private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Piece> m_full;
    std::vector<std::unique_ptr<char[]>> m_free;
    size_t m_made = 0;
    bool m_stop = false;
};

void readAll(size_t count, HashSource& source, Pipe& pipe) {
    // A file that fails to open never asks for a buffer, so the stop is checked here as well.
    for (size_t file = 0; file < count && !pipe.stopped(); ++file) {
        if (!source.open(file)) {
            pipe.push({file, Piece::Failed, nullptr, 0});
            continue;
        }
        for (;;) {
            auto buffer = pipe.freeBuffer();
            if (!buffer) {
                source.close();
                return;
            }
            const long long got = source.read(buffer.get(), kPieceBytes);
            // A short read is not the end; only 0 is, and a negative count fails the file even
            // after earlier pieces went out.
            if (got <= 0) {
                pipe.giveBack(std::move(buffer));
                pipe.push({file, got == 0 ? Piece::End : Piece::Failed, nullptr, 0});
                break;
            }
            pipe.push({file, Piece::Bytes, std::move(buffer), static_cast<size_t>(got)});
        }
        source.close();
    }
}

} // namespace

std::string hexDigits(const uint8_t* bytes, size_t count) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(count * 2);
    for (size_t k = 0; k < count; ++k) {
        // High half first: 0xA7 gives "a7".
        text += digits[bytes[k] >> 4];
        text += digits[bytes[k] & 15];
    }
    return text;
}

bool ByteSumDigester::start() {
    m_sum = 0;
    return true;
}

bool ByteSumDigester::add(const char* bytes, size_t size) {
    // eight bytes at a time: the even and the odd bytes of a word summed in its four 16-bit
    // lanes, which 128 words cannot overflow (2 x 255 a word), then the lanes added up
    constexpr uint64_t kLanes = 0x00FF00FF00FF00FFull;
    // The largest count that fits a lane: 128 x 510 = 65280, while 129 x 510 = 65790 would pass
    // 65535.
    constexpr size_t kWordsPerRound = 128;
    const char* p = bytes;
    const char* const end = bytes + size;
    while (static_cast<size_t>(end - p) >= 8) {
        const size_t words = std::min(static_cast<size_t>(end - p) / 8, kWordsPerRound);
        uint64_t lanes = 0;
        for (size_t k = 0; k < words; ++k, p += 8) {
            uint64_t word;
            // Copied because p need not be aligned; byte order doesn't change the sum.
            std::memcpy(&word, p, 8);
            lanes += (word & kLanes) + ((word >> 8) & kLanes);
        }
        m_sum += (lanes & 0xFFFF) + ((lanes >> 16) & 0xFFFF) + ((lanes >> 32) & 0xFFFF) + (lanes >> 48);
    }
    // At most seven bytes remain. The unsigned cast makes 0xFF add 255, not -1.
    for (; p < end; ++p)
        m_sum += static_cast<unsigned char>(*p);
    return true;
}

bool ByteSumDigester::finish(FileDigest& out) {
    out.byteSum = static_cast<uint32_t>(m_sum);
    return true;
}

std::vector<FileDigest> digestFiles(size_t count, HashSource& source, Digester& digester,
                                    const Cancellation* cancel) {
    std::vector<FileDigest> digests(count);
    if (count == 0) return digests;
    Pipe pipe;
    std::thread reader([&] { readAll(count, source, pipe); });
    struct Join {
        Pipe& pipe;
        std::thread& reader;
        // Runs on return and on an exception alike. The stop comes first, or join could wait
        // forever on a reader blocked for a buffer.
        ~Join() {
            pipe.stop();
            reader.join();
        }
    } join{pipe, reader};

    size_t done = 0;
    uint64_t length = 0;
    // Once false, the file's remaining pieces are still popped and their buffers returned, so the
    // reader can move on to the next file.
    bool sound = digester.start();
    while (done < count) {
        if (cancel) cancel->check();
        Piece piece = pipe.pop();
        switch (piece.kind) {
        case Piece::Bytes:
            sound = sound && digester.add(piece.bytes.get(), piece.size);
            length += piece.size;
            pipe.giveBack(std::move(piece.bytes));
            // Goes back to the loop without counting a finished file; only End and Failed reach
            // the lines below the switch.
            continue;
        case Piece::End: {
            FileDigest& digest = digests[piece.file];
            digest.length = length;
            digest.read = sound && digester.finish(digest);
            break;
        }
        case Piece::Failed: // nothing read; the next start() drops what was added
            break;
        }
        ++done;
        length = 0;
        if (done < count) sound = digester.start();
    }
    return digests;
}

} // namespace voltisk
