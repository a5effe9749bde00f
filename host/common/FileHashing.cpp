/*
 * Hashes a series of files with one thread reading and the calling thread hashing. readAll sends
 * each file through the Pipe as Bytes pieces followed by one End or Failed, and hashFiles takes
 * them in that order, so a single Sha256 serves one file after another. Buffers travel back
 * through the Pipe for reuse, which bounds memory and makes a fast reader wait. The source is
 * touched only by the reader, the Sha256 only by the caller.
 */
#include "host/common/FileHashing.h"

#include <condition_variable>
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
        // Waiting here is what holds the reader back: once kPieces buffers exist, it sleeps until
        // the hashing side returns one or stops.
        m_changed.wait(lock, [&] { return m_stop || !m_free.empty() || m_made < kPieces; });
        if (m_stop) return nullptr;
        if (!m_free.empty()) {
            auto buffer = std::move(m_free.back());
            m_free.pop_back();
            return buffer;
        }
        ++m_made;
        return std::make_unique<char[]>(kPieceBytes);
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
        // Stopping does not wake this wait into returning; it relies on the reader closing each
        // file with End or Failed.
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
    // A file that fails to open never asks for a buffer, so the stop must also be looked for
    // between files.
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

std::string hex(const std::array<uint8_t, 32>& digest) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(64);
    for (uint8_t b : digest) {
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

} // namespace

std::vector<std::string> hashFiles(size_t count, HashSource& source, Sha256& sha,
                                   const Cancellation* cancel) {
    std::vector<std::string> hashes(count);
    if (count == 0) return hashes;
    Pipe pipe;
    std::thread reader([&] { readAll(count, source, pipe); });
    // Runs on every way out, exceptions included. The stop comes before the join because the
    // reader may be asleep waiting for a buffer, and a std::thread destroyed while joinable ends
    // the process.
    struct Join {
        Pipe& pipe;
        std::thread& reader;
        ~Join() {
            pipe.stop();
            reader.join();
        }
    } join{pipe, reader};

    size_t done = 0;
    bool sound = sha.start();
    while (done < count) {
        if (cancel) cancel->check();
        Piece piece = pipe.pop();
        switch (piece.kind) {
        case Piece::Bytes:
            // After a failed add the file's remaining pieces are still taken and their buffers
            // returned, or the reader would stall; its hash stays empty.
            sound = sound && sha.add(piece.bytes.get(), piece.size);
            pipe.giveBack(std::move(piece.bytes));
            // Continues the while loop, so done counts finished files, not pieces.
            continue;
        case Piece::End: {
            std::array<uint8_t, 32> digest{};
            if (sound && sha.finish(digest)) hashes[piece.file] = hex(digest);
            break;
        }
        case Piece::Failed: // no hash; the next start() drops what was added
            break;
        }
        ++done;
        if (done < count) sound = sha.start();
    }
    return hashes;
}

} // namespace voltisk
