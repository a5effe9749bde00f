#include "host/wine/WineRegistry.h"

#include "host/text/Text.h"
#include "host/wine/Processors.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sched.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <unordered_map>

namespace voltisk {

namespace {

// A key name as Wine writes it, escapes and all, as text: "Caf\\xe9" is "Café".
std::string decodeKeyName(const std::string& escaped) {
    std::string quoted = "\"";
    for (size_t i = 0; i < escaped.size(); ++i) {
        if (escaped[i] == '"') quoted += '\\'; // a bare quote would end the string early
        quoted += escaped[i];
        if (escaped[i] == '\\' && i + 1 < escaped.size()) quoted += escaped[++i];
    }
    quoted += '"';
    std::string decoded;
    size_t pos = 0;
    return parseWineQuoted(quoted, pos, decoded) ? decoded : escaped;
}

// Parses "[Software\\Classes\\cndr2] 1700000000" into its components. A doubled backslash
// separates two keys; any other escape belongs to the name (Wine writes a character outside
// ASCII as \\x and its hexadecimal code, as in values).
bool parseKeyLine(std::string_view line, std::vector<std::string>& components, bool* rooted = nullptr) {
    if (rooted) *rooted = false;
    components.clear();
    std::string current; // as written, escapes kept
    for (size_t i = 1; i < line.size(); ++i) {
        char c = line[i];
        if (c == ']') {
            if (!current.empty()) components.push_back(decodeKeyName(current));
            // Keys written with an absolute root are taken relative to it.
            static const char* const roots[] = {"registry", "machine", "user"};
            while (!components.empty()) {
                std::string first = foldCase(components.front());
                if (std::find(std::begin(roots), std::end(roots), first) == std::end(roots)) break;
                bool user = first == "user";
                if (rooted) *rooted = true;
                components.erase(components.begin());
                if (user && !components.empty()) components.erase(components.begin()); // the SID
            }
            return !components.empty();
        }
        if (c == '\\') {
            if (i + 1 < line.size() && line[i + 1] == '\\') {
                ++i;
                if (!current.empty()) components.push_back(decodeKeyName(current));
                current.clear();
                continue;
            }
            // another escape: kept whole with what follows it, decoded with the name
            current += c;
            if (i + 1 < line.size()) current += line[++i];
            continue;
        }
        current += c;
    }
    return false;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool parseHexBytes(std::string_view text, std::string& out) {
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == ',' || c == ' ' || c == '\t') {
            ++i;
            continue;
        }
        if (i + 1 >= text.size() || hexDigit(c) < 0 || hexDigit(text[i + 1]) < 0) return false;
        out += static_cast<char>(hexDigit(c) * 16 + hexDigit(text[i + 1]));
        i += 2;
    }
    return true;
}

// Parses the data after "=" of a value line.
bool parseData(std::string_view data, RegValue& value) {
    size_t pos = 0;
    if (!data.empty() && data[0] == '"') {
        value.type = regtype::Sz;
        return parseWineQuoted(data, pos, value.text);
    }
    if (startsWith(data, "str(")) {
        size_t close = data.find("):");
        if (close == std::string_view::npos) return false;
        value.type =
            static_cast<uint32_t>(std::strtoul(std::string(data.substr(4, close - 4)).c_str(), nullptr, 16));
        pos = close + 2;
        return parseWineQuoted(data, pos, value.text);
    }
    if (startsWith(data, "dword:")) {
        std::string_view digits = trimControl(data.substr(6));
        if (digits.empty() || digits.size() > 8) return false;
        uint32_t v = 0;
        for (char c : digits) {
            if (hexDigit(c) < 0) return false;
            v = v * 16 + hexDigit(c);
        }
        value.type = regtype::Dword;
        value.bytes.clear();
        for (int k = 0; k < 4; ++k)
            value.bytes += static_cast<char>((v >> (8 * k)) & 0xFF);
        return true;
    }
    if (startsWith(data, "hex")) {
        size_t colon = data.find(':');
        if (colon == std::string_view::npos) return false;
        value.type = regtype::Binary;
        if (data.substr(3, 1) == "(") {
            size_t close = data.find(')');
            if (close == std::string_view::npos || close > colon) return false;
            value.type = static_cast<uint32_t>(
                std::strtoul(std::string(data.substr(4, close - 4)).c_str(), nullptr, 16));
        }
        if (!parseHexBytes(data.substr(colon + 1), value.bytes)) return false;
        if (value.hasText()) {
            // text types written as hex: UTF-16LE up to the terminator
            std::u16string units;
            for (size_t i = 0; i + 1 < value.bytes.size(); i += 2)
                units += static_cast<char16_t>(static_cast<unsigned char>(value.bytes[i]) |
                                               (static_cast<unsigned char>(value.bytes[i + 1]) << 8));
            while (!units.empty() && units.back() == 0)
                units.pop_back();
            value.text = utf16ToUtf8(units);
        }
        return true;
    }
    return false;
}

// Key lines are told apart by hashes of their first components (FNV-1a over the folded
// bytes), so that looking a key up compares one number per key line. A line that is not plain
// (an escape, a byte beyond ASCII, an empty component, a path relative to an absolute root)
// gets Unknown and is always looked at.
constexpr uint32_t Unknown = 0, Shorter = 1; // Shorter: the line has fewer components
constexpr uint32_t FnvBasis = 2166136261u, FnvPrime = 16777619u;
constexpr size_t Hashed = 3; // components

uint32_t finish(uint32_t h) {
    return h <= Shorter ? h + 2 : h;
}

using PrefixHashes = std::array<uint32_t, Hashed>; // of the first 1, 2 and 3 components

// For the raw key line starting at `text` ("[Software\\\\Classes..."): its prefix hashes.
PrefixHashes keyLineHashes(std::string_view text) {
    PrefixHashes out{Unknown, Unknown, Unknown};
    const PrefixHashes unknown = out;
    if (text.size() < 2) return unknown;
    const char lead = static_cast<char>(text[1] | 0x20);
    if (lead == 'r' || lead == 'm' || lead == 'u') return unknown;
    uint32_t h = FnvBasis;
    size_t done = 0;
    bool atStart = true;
    for (size_t i = 1; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80 || c == '\n' || c == '\r') return unknown;
        if (c == ']') {
            if (atStart) return unknown;
            out[done++] = finish(h);
            while (done < Hashed)
                out[done++] = Shorter;
            return out;
        }
        if (c == '\\') {
            if (i + 1 >= text.size() || text[i + 1] != '\\' || atStart) return unknown;
            out[done++] = finish(h);
            if (done == Hashed) return out;
            h = (h ^ '\\') * FnvPrime;
            ++i;
            atStart = true;
            continue;
        }
        atStart = false;
        h = (h ^ static_cast<uint32_t>(c >= 'A' && c <= 'Z' ? c + 32 : c)) * FnvPrime;
    }
    return unknown;
}

// Which of a key line's hashes `folded` (components joined by "\\") and its subkeys share,
// and its value; Unknown when the target is not plain ASCII.
std::pair<size_t, uint32_t> targetHash(std::string_view folded) {
    uint32_t h = FnvBasis;
    size_t separators = 0;
    for (char ch : folded) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x80) return {0, Unknown};
        if (c == '\\' && ++separators == Hashed) break;
        h = (h ^ c) * FnvPrime;
    }
    return {separators < Hashed ? separators : Hashed - 1, finish(h)};
}

// The value lines of one section: from `begin` up to the next key line or the end.
void parseSection(std::string_view text, size_t begin, size_t end,
                  std::vector<std::pair<std::string, RegValue>>& values,
                  std::unordered_map<std::string, size_t>& positions) {
    size_t pos = begin;
    auto nextLine = [&](std::string_view& line) {
        if (pos >= end) return false;
        size_t stop = text.find('\n', pos);
        if (stop == std::string_view::npos || stop > end) stop = end;
        line = text.substr(pos, stop - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        pos = stop + 1;
        return true;
    };
    std::string_view line;
    while (nextLine(line)) {
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        // hex data continues on the next lines after a trailing backslash; any other line is
        // read where it is
        std::string continued;
        std::string_view joined = line;
        if (joined.back() == '\\' && joined.find("=hex") != std::string_view::npos) {
            continued = std::string(line);
            std::string_view more;
            while (!continued.empty() && continued.back() == '\\' && nextLine(more)) {
                continued.pop_back();
                continued += trimControl(more);
            }
            joined = continued;
        }
        std::string name;
        size_t p = 0;
        if (joined[0] == '@') {
            p = 1;
        } else if (joined[0] == '"') {
            if (!parseWineQuoted(joined, p, name)) continue;
        } else {
            continue;
        }
        if (p >= joined.size() || joined[p] != '=') continue;
        RegValue value;
        if (!parseData(joined.substr(p + 1), value)) continue;
        auto [at, added] = positions.try_emplace(foldCase(name), values.size());
        if (added)
            values.emplace_back(std::move(name), std::move(value));
        else
            values[at->second].second = std::move(value);
    }
}

} // namespace

// Key lines read one after the other, each held to come after the one before it.
class WineRegistryHive::LineRun {
  public:
    // The line's key (its names as spelled, and folded) and whether it may follow the line
    // before it; false also for a line no key can be read from, which `usable` tells.
    bool read(const KeyLineAt& line) {
        bool rooted = false;
        usable = parseKeyLine(line.line, spelled, &rooted);
        if (!usable) return true; // not a key line after all: passed over
        if (rooted) return false; // a path from an absolute root: Wine writes none
        folded.resize(spelled.size());
        for (size_t k = 0; k < spelled.size(); ++k)
            folded[k] = foldCase(spelled[k]);
        const bool inOrder = !m_any || keyOrder(m_previous, folded) == KeyOrder::Before ||
                             keyOrder(m_previous, folded) == KeyOrder::Unknown;
        m_previous = folded;
        m_any = true;
        return inOrder;
    }
    bool usable = false;
    std::vector<std::string> spelled, folded;

  private:
    std::vector<std::string> m_previous;
    bool m_any = false;
};

const std::vector<std::pair<std::string, RegValue>>& WineRegistryHive::Key::values() const {
    const std::lock_guard lock(m_hive->m_reading);
    if (!m_parsed) {
        m_parsed = true;
        std::unordered_map<std::string, size_t> positions;
        for (const auto& [begin, end] : m_sections) {
            const std::string_view text = m_hive->sectionBytes(begin, end);
            parseSection(text, 0, text.size(), m_values, positions);
        }
        // the values hold what they need: a section's bytes read for them are not kept twice
        m_hive->dropLargeWindow();
    }
    return m_values;
}

const RegValue* WineRegistryHive::Key::value(std::string_view valueName) const {
    for (const auto& [name, value] : values())
        if (equalsNoCase(name, valueName)) return &value;
    return nullptr;
}

WineRegistryHive::~WineRegistryHive() {
    release();
}

void WineRegistryHive::release() {
    if (m_mapping) ::munmap(m_mapping, m_mappingSize);
    m_mapping = nullptr;
    m_mappingSize = 0;
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_size = 0;
    m_searched = false;
    m_window.clear();
    m_windowAt = 0;
    m_bytesRead = 0;
    m_copy.clear();
    m_text = {};
    m_valid = false;
    m_keyLines.clear();
    m_found.clear();
    m_missing.clear();
    m_tree.clear();
    m_branches.clear();
}

void WineRegistryHive::loadFile(const std::string& nativePath, size_t searchedFrom) {
    release();
    m_unreadable = false;
    // not blocking: a named pipe in the file's place would wait for a writer for ever
    const int fd = ::open(nativePath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat st;
    const bool regular = fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (fd >= 0 ? !regular : errno != ENOENT && errno != ENOTDIR) m_unreadable = true;
    if (!regular || ::fcntl(fd, F_SETFL, 0) != 0 || st.st_size <= 0) {
        if (fd >= 0) ::close(fd);
        index();
        return;
    }
    m_fd = fd;
    m_size = static_cast<size_t>(st.st_size);
    if (m_size < searchedFrom) {
        readWhole();
        return;
    }
    const std::string_view head = bytesAt(0, kRead);
    const size_t end = head.find('\n');
    std::string_view first = head.substr(0, end);
    if (!first.empty() && first.back() == '\r') first.remove_suffix(1);
    m_valid = first == kHeader && end != std::string_view::npos;
    if (head.size() < std::min(m_size, kRead)) m_unreadable = true; // a read error, not an end
    if (!m_valid) {
        ::close(m_fd);
        m_fd = -1;
        return;
    }
    m_searched = true;
    m_bodyStart = end + 1;
    // Bisecting finds what a whole reading finds only in a file whose every key line follows the
    // one before it in Wine's order: a key written twice, or out of place (by hand, by another
    // program), would be found otherwise than Wine finds it. The key lines are checked once, and
    // a file out of order is read whole.
    if (!inWineOrder()) readWhole();
}

namespace {
// How the names of two key lines compare in Wine's order, told from their bytes where they are
// plain ASCII names joined by "\\\\" (nearly every line of a real file); Unknown where only
// a full reading of both can tell.
KeyOrder rawKeyOrder(std::string_view a, std::string_view b) {
    auto down = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
    auto up = [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; };
    size_t i = 0;
    const size_t n = std::min(a.size(), b.size());
    while (i < n) {
        // most of two neighbours is the same bytes: passed over eight at a time
        while (i + 8 <= n && std::memcmp(a.data() + i, b.data() + i, 8) == 0)
            i += 8;
        while (i < n && a[i] == b[i])
            ++i;
        if (i == n) break;
        const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 0x80 || y >= 0x80) return KeyOrder::Unknown;
        if (x == '\\' || y == '\\') {
            // one name ends where the other goes on: the one that ends comes first; a single
            // backslash is an escape, which needs the full reading
            const bool aEnds = x == '\\' && i + 1 < a.size() && a[i + 1] == '\\';
            const bool bEnds = y == '\\' && i + 1 < b.size() && b[i + 1] == '\\';
            if (aEnds && y != '\\') return KeyOrder::Before;
            if (bEnds && x != '\\') return KeyOrder::After;
            return KeyOrder::Unknown;
        }
        if (down(x) == down(y)) { // the same letter in another case
            ++i;
            continue;
        }
        // folded down and up, the two must stand in the same order (see keyOrder)
        if ((down(x) < down(y)) != (up(x) < up(y))) return KeyOrder::Unknown;
        return down(x) < down(y) ? KeyOrder::Before : KeyOrder::After;
    }
    if (a.size() == b.size()) return KeyOrder::Within; // the same key twice
    // one name is the other's start: the shorter, or the parent, comes first
    return a.size() < b.size() ? KeyOrder::Before : KeyOrder::After;
}
} // namespace

bool WineRegistryHive::followsInOrder(std::string_view before, std::string_view line) {
    return followsInOrder(before, before.find(']'), line, line.find(']'));
}

bool WineRegistryHive::followsInOrder(std::string_view before, size_t was, std::string_view line,
                                      size_t close) {
    const KeyOrder raw = was == std::string_view::npos || close == std::string_view::npos
                             ? KeyOrder::Unknown
                             : rawKeyOrder(before.substr(1, was - 1), line.substr(1, close - 1));
    if (raw == KeyOrder::After || raw == KeyOrder::Within) return false;
    if (raw != KeyOrder::Unknown) return true;
    // the full reading of both: escapes, names beyond ASCII, a root
    LineRun run;
    run.read(KeyLineAt{0, 0, std::string(before)});
    return run.read(KeyLineAt{0, 0, std::string(line)});
}

WineRegistryHive::OrderedPart WineRegistryHive::orderedPart(size_t begin, size_t end) const {
    // read into the processor's cache, and scanned there; far longer than any key line Wine writes
    // (a name is at most 255 characters, each at most 6 bytes escaped)
    constexpr size_t kPiece = 64 << 10;
    // a piece after what was left of the piece before (a key line that began in it); on the
    // stack, as memory asked of the system costs each part's thread page faults under a lock
    // the others wait on; read into as it is, never zeroed
    std::array<char, 2 * kPiece> storage;
    char* const buffer = storage.data();
    size_t held = 0;
    OrderedPart part;
    size_t lastClose = std::string_view::npos; // where part.last's name ends
    auto take = [&](std::string_view line) {
        const size_t close = line.find(']');
        if (!part.first.empty() && !followsInOrder(part.last, lastClose, line, close)) return false;
        if (part.first.empty()) part.first.assign(line);
        part.last.assign(line);
        lastClose = close;
        return true;
    };
    // whether the byte before `begin` ends a line
    char before = '\n';
    if (begin > m_bodyStart && ::pread(m_fd, &before, 1, static_cast<off_t>(begin - 1)) != 1) before = 0;
    bool lineStart = before == '\n';
    size_t at = begin; // of the next byte to read
    while (at < m_size) {
        const size_t bufferAt = at - held; // the file offset of buffer[0]
        if (bufferAt >= end) break;        // every line that begins in the part was taken
        ssize_t got = 0;
        do
            got = ::pread(m_fd, buffer + held, kPiece, static_cast<off_t>(at));
        while (got < 0 && errno == EINTR);
        if (got <= 0) break;
        at += static_cast<size_t>(got);
        part.read += static_cast<size_t>(got);
        const std::string_view bytes(buffer, held + static_cast<size_t>(got));
        const bool last = at >= m_size;
        // the key lines are those that begin with "["
        size_t from = 0, keep = bytes.size();
        for (;;) {
            const size_t open = bytes.find('[', from);
            if (open == std::string_view::npos || bufferAt + open >= end) break;
            if (open == 0 ? !lineStart : bytes[open - 1] != '\n') { // a "[" within a value
                from = open + 1;
                continue;
            }
            const size_t lineEnd = bytes.find('\n', open);
            if (lineEnd == std::string_view::npos && !last && bytes.size() - open < kPiece) {
                keep = open; // the rest of the key line comes with the next piece
                break;
            }
            std::string_view line =
                bytes.substr(open, lineEnd == std::string_view::npos ? bytes.npos : lineEnd - open);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            // a key line beyond the piece is none Wine wrote: rather than be passed over (it may
            // name a key again), it has the file read whole
            if (line.size() >= kPiece || !take(line)) {
                part.ordered = false;
                return part;
            }
            if (lineEnd == std::string_view::npos) break;
            from = lineEnd;
        }
        lineStart = keep == bytes.size() ? bytes.back() == '\n'
                    : keep == 0          ? lineStart
                                         : bytes[keep - 1] == '\n';
        held = bytes.size() - keep;
        std::memmove(buffer, buffer + keep, held);
    }
    return part;
}

bool WineRegistryHive::inWineOrder() const {
    // the file in parts read side by side (reading and scanning tens of megabytes is the time of
    // the whole check), each part's lines in order, and each part's last line before the next's
    // first
    constexpr size_t kLeastPart = 2 << 20;
    const size_t body = m_size - m_bodyStart;
    const auto cores = static_cast<size_t>(allowedProcessors());
    const size_t count = std::clamp<size_t>(body / kLeastPart, 1, std::min<size_t>(cores, 8));
    std::vector<OrderedPart> parts(count);
    std::vector<std::thread> others;
    auto bounds = [&](size_t k) { return m_bodyStart + body / count * k; };
    for (size_t k = 1; k < count; ++k)
        others.emplace_back(
            [&, k] { parts[k] = orderedPart(bounds(k), k + 1 == count ? m_size : bounds(k + 1)); });
    parts[0] = orderedPart(m_bodyStart, count == 1 ? m_size : bounds(1));
    for (std::thread& other : others)
        other.join();
    for (const OrderedPart& part : parts)
        m_bytesRead += part.read;
    const OrderedPart* previous = nullptr;
    for (const OrderedPart& part : parts) {
        if (!part.ordered) return false;
        if (part.first.empty()) continue;
        if (previous && !followsInOrder(previous->last, part.first)) return false;
        previous = &part;
    }
    return true;
}

// The whole file into memory of its own whose pages are made at once: page by page, a prefix's
// megabytes of registry cost more in page faults than in reading, and a large file goes into
// huge pages where the system offers them (a few page faults instead of hundreds). (A mapping of
// the file itself would crash if another program cut the file while it is open.)
void WineRegistryHive::readWhole() const {
    m_searched = false;
    m_window.clear();
    m_missing.clear(); // looked for in vain in a file that was not in order
    const size_t size = m_size;
    void* buffer = MAP_FAILED;
    constexpr size_t kHuge = size_t{2} << 20;
    if (size >= kHuge / 2) {
        // a region of whole huge pages, aligned to one
        const size_t span = (size + kHuge - 1) / kHuge * kHuge;
        void* region =
            ::mmap(nullptr, span + kHuge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (region != MAP_FAILED) {
            const auto start = reinterpret_cast<uintptr_t>(region);
            const uintptr_t aligned = (start + kHuge - 1) / kHuge * kHuge;
            // keep only the aligned part
            if (aligned > start) ::munmap(region, aligned - start);
            if (const size_t tail = start + span + kHuge - (aligned + span); tail > 0)
                ::munmap(reinterpret_cast<void*>(aligned + span), tail);
            buffer = reinterpret_cast<void*>(aligned);
            ::madvise(buffer, span, MADV_HUGEPAGE); // advice only: without it, plain pages
            m_mapping = buffer;
            m_mappingSize = span;
        }
    }
    if (buffer == MAP_FAILED) {
        buffer =
            ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (buffer != MAP_FAILED) {
            m_mapping = buffer;
            m_mappingSize = size;
        }
    }
    if (buffer != MAP_FAILED) {
        size_t got = 0;
        while (got < size) {
            const ssize_t n =
                ::pread(m_fd, static_cast<char*>(buffer) + got, size - got, static_cast<off_t>(got));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) m_unreadable = true;
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        m_bytesRead += got;
        m_text = std::string_view(static_cast<const char*>(buffer), got);
    }
    ::close(m_fd);
    m_fd = -1;
    index();
}

void WineRegistryHive::loadText(std::string_view text) {
    release();
    m_copy.assign(text);
    m_text = m_copy;
    index();
}

// One pass over the bytes held for the key lines' places.
void WineRegistryHive::index() const {
    m_keyLines.clear();
    const size_t firstEnd = m_text.find('\n');
    std::string_view first = m_text.substr(0, firstEnd);
    if (!first.empty() && first.back() == '\r') first.remove_suffix(1);
    m_valid = first == kHeader && firstEnd != std::string::npos;
    if (!m_valid) return;
    const char* data = m_text.data();
    const size_t size = m_text.size();
    m_keyLines.reserve(size / 128); // about one key line in 128 bytes in the files Wine writes
    // A key line starts with '[' at the start of a line. Value lines seldom hold a '[', so the
    // file is searched for that character, not walked line by line.
    for (size_t pos = firstEnd + 1; pos < size;) {
        const void* bracket = std::memchr(data + pos, '[', size - pos);
        if (!bracket) break;
        pos = static_cast<size_t>(static_cast<const char*>(bracket) - data);
        if (data[pos - 1] == '\n') m_keyLines.push_back({pos, keyLineHashes(m_text.substr(pos))});
        ++pos;
    }
}

std::string_view WineRegistryHive::sectionBytes(size_t begin, size_t end) const {
    if (!m_searched) return begin < m_text.size() ? m_text.substr(begin, end - begin) : std::string_view();
    return bytesAt(begin, end - begin);
}

namespace {

std::string_view lineAt(std::string_view text, size_t pos) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

// The value lines after the key line at `pos`: up to the next key line.
std::pair<size_t, size_t> sectionAfter(std::string_view text, size_t pos, size_t nextKeyLine) {
    size_t end = text.find('\n', pos);
    size_t begin = end == std::string_view::npos ? text.size() : end + 1;
    return {begin, std::max(begin, nextKeyLine)};
}

// Whether a key line cannot name `target` (folded components joined by "\\") or one of its
// subkeys, decided on the raw line without parsing it. Only plain lines (ASCII, "\\\\"
// separators, no empty component, no absolute root) are judged; the others may match.
bool surelyOther(std::string_view line, std::string_view target) {
    if (line.size() < 2) return false;
    size_t i = 1, t = 0;
    bool atStart = true;
    // "[REGISTRY\\...", "[Machine\\..." and "[User\\..." name keys relative to a root
    const char first = static_cast<char>(line[1] | 0x20);
    if (first == 'r' || first == 'm' || first == 'u') return false;
    for (; i < line.size(); ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (c >= 0x80 || c == '\n' || c == '\r') return false;
        if (c == ']') return !atStart && t < target.size(); // the line's path ends before the target's
        if (c == '\\') {
            if (i + 1 >= line.size() || line[i + 1] != '\\' || atStart)
                return false; // an escape, or an empty component
            ++i;
            if (t == target.size()) return false; // a subkey of the target
            if (target[t] != '\\') return true;
            ++t;
            atStart = true;
            continue;
        }
        atStart = false;
        if (t >= target.size()) return false; // the target ends in the middle of a name: let the parser judge
        const char lower = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        if (lower != target[t]) return true;
        ++t;
    }
    return false;
}

} // namespace

const WineRegistryHive::Key* WineRegistryHive::find(std::string_view path) const {
    const std::lock_guard lock(m_reading);
    std::vector<std::string> wanted;
    std::string folded;
    for (size_t i = 0; i < path.size();) {
        size_t end = path.find('\\', i);
        if (end == std::string_view::npos) end = path.size();
        if (end > i) {
            wanted.push_back(foldCase(path.substr(i, end - i)));
            if (!folded.empty()) folded += '\\';
            folded += wanted.back();
        }
        i = end + 1;
    }
    if (wanted.empty() || !m_valid) return nullptr;

    if (!m_tree.empty()) {
        const Key* key = &m_tree.front();
        for (const std::string& component : wanted) {
            auto it = key->m_children.find(component);
            if (it == key->m_children.end()) return nullptr;
            key = it->second;
        }
        return key;
    }
    if (auto it = m_found.find(folded); it != m_found.end()) return &it->second;
    if (m_missing.count(folded)) return nullptr;

    Key key;
    bool exists = false;
    if (m_searched) {
        const Search result = findSearched(wanted, key);
        if (result == Search::OutOfOrder) {
            key = Key();
            readWhole();
        }
        exists = result == Search::Found;
    }
    if (!m_searched) exists = findIndexed(wanted, folded, key);
    if (!exists) {
        m_missing.insert(folded);
        return nullptr;
    }
    key.m_path = std::move(wanted);
    key.m_hive = this;
    return &m_found.emplace(folded, std::move(key)).first->second;
}

// The key lines that name it, or one of its subkeys (a key named only through its subkeys
// exists too).
bool WineRegistryHive::findIndexed(const std::vector<std::string>& wanted, const std::string& folded,
                                   Key& key) const {
    bool exists = false;
    std::vector<std::string> components;
    const auto [which, hash] = targetHash(folded);
    for (size_t n = 0; n < m_keyLines.size(); ++n) {
        const KeyLine& kl = m_keyLines[n];
        if (hash != Unknown && kl.hashes[which] != Unknown && kl.hashes[which] != hash) continue;
        // the raw text from the key line on: the test stops at the first difference
        if (surelyOther(m_text.substr(kl.offset), folded)) continue;
        if (!parseKeyLine(lineAt(m_text, kl.offset), components)) continue;
        if (components.size() < wanted.size()) continue;
        bool same = true;
        for (size_t k = 0; k < wanted.size() && same; ++k)
            same = foldCase(components[k]) == wanted[k];
        if (!same) continue;
        if (!exists) key.m_name = components[wanted.size() - 1];
        exists = true;
        if (components.size() == wanted.size())
            key.m_sections.push_back(sectionAfter(m_text, kl.offset, nextKeyLine(n)));
    }
    return exists;
}

size_t WineRegistryHive::nextKeyLine(size_t n) const {
    return n + 1 < m_keyLines.size() ? m_keyLines[n + 1].offset : m_text.size();
}

// Every key line makes its key and the parents it names.
void WineRegistryHive::buildTree() const {
    if (!m_tree.empty()) return;
    Key& root = m_tree.emplace_back();
    root.m_childrenKnown = true;
    root.m_hive = this;
    std::vector<std::string> components;
    for (size_t n = 0; n < m_keyLines.size(); ++n) {
        if (!parseKeyLine(lineAt(m_text, m_keyLines[n].offset), components)) continue;
        Key* key = &m_tree.front();
        for (const std::string& component : components) {
            auto [it, added] = key->m_children.try_emplace(foldCase(component), nullptr);
            if (added) {
                Key& child = m_tree.emplace_back();
                child.m_name = component;
                child.m_hive = this;
                child.m_childrenKnown = true;
                it->second = &child;
            }
            key = it->second;
        }
        key->m_sections.push_back(sectionAfter(m_text, m_keyLines[n].offset, nextKeyLine(n)));
    }
}

std::vector<const WineRegistryHive::Key*> WineRegistryHive::subkeys(const Key& key) const {
    const std::lock_guard lock(m_reading);
    if (!key.m_childrenKnown && m_searched && !readBranch(key)) {
        key.m_children.clear();
        readWhole();
    }
    const Key* known = &key;
    if (!key.m_childrenKnown) {
        // a key found before the tree existed is looked up again in it
        buildTree();
        known = &m_tree.front();
        for (const std::string& component : key.m_path) {
            auto it = known->m_children.find(component);
            if (it == known->m_children.end()) return {};
            known = it->second;
        }
    }
    std::vector<const Key*> out;
    out.reserve(known->m_children.size());
    for (const auto& [folded, child] : known->m_children)
        out.push_back(child);
    return out;
}

// ---- A file searched in place

// Bytes of the file from `offset`, `length` of them or fewer at its end, valid until the next read.
// A read of its own fetches at least kRead bytes, so that the next few lines come with it.
std::string_view WineRegistryHive::bytesAt(size_t offset, size_t length) const {
    if (offset >= m_size) return {};
    length = std::min(length, m_size - offset);
    const bool held = offset >= m_windowAt && offset - m_windowAt <= m_window.size() &&
                      (offset + length <= m_windowAt + m_window.size() || m_windowShort);
    if (!held) {
        const size_t want = std::min(std::max(length, kRead), m_size - offset);
        // a window once grown for a huge value is given back, not kept for small reads
        if (m_window.capacity() > std::max(4 * want, kLargeWindow)) std::string().swap(m_window);
        m_window.resize(want);
        size_t got = 0;
        while (got < want) {
            const ssize_t n =
                ::pread(m_fd, m_window.data() + got, want - got, static_cast<off_t>(offset + got));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break; // an error or a file cut short: it ends here
            got += static_cast<size_t>(n);
        }
        m_window.resize(got);
        m_windowAt = offset;
        m_windowShort = got < want;
        m_bytesRead += got;
    }
    return std::string_view(m_window).substr(offset - m_windowAt, length);
}

// Bytes of the file from `offset` on, as many as the last read holds (a new read when it holds
// fewer than a line's worth), none at its end.
void WineRegistryHive::dropLargeWindow() const {
    if (m_window.capacity() <= kLargeWindow) return;
    std::string().swap(m_window);
    m_windowAt = 0;
    m_windowShort = false;
}

std::string_view WineRegistryHive::heldFrom(size_t offset) const {
    constexpr size_t kLine = 512;
    const size_t held = m_windowAt + m_window.size();
    if (offset < m_windowAt || offset >= held || (held - offset < kLine && !m_windowShort))
        return bytesAt(offset, kRead);
    return std::string_view(m_window).substr(offset - m_windowAt);
}

// The first key line that starts at `from` or after it and before `limit`.
std::optional<WineRegistryHive::KeyLineAt> WineRegistryHive::keyLineFrom(size_t from, size_t limit) const {
    // a key line is a "[" that starts a line: the byte before `from` is read with it
    size_t at = std::max(from, m_bodyStart) - 1;
    while (at + 1 < limit) {
        const std::string_view block = heldFrom(at);
        if (block.size() < 2) return std::nullopt;
        const size_t hit = block.find("\n[");
        if (hit == std::string_view::npos) {
            at += block.size() - 1;
            continue;
        }
        KeyLineAt out;
        out.start = at + hit + 1;
        if (out.start >= limit) return std::nullopt;
        // the line, however long
        for (size_t pos = out.start;;) {
            const std::string_view more = heldFrom(pos);
            const size_t stop = more.find('\n');
            out.line.append(more.substr(0, stop));
            if (stop != std::string_view::npos || more.empty()) {
                out.end = stop == std::string_view::npos ? pos : pos + stop + 1;
                break;
            }
            pos += more.size();
        }
        if (!out.line.empty() && out.line.back() == '\r') out.line.pop_back();
        return out;
    }
    return std::nullopt;
}

// The first key line within the branch `wanted` (the key's own line, or its first subkey's):
// bisecting the file between the lines known to come before it and those known to come after.
WineRegistryHive::Search WineRegistryHive::findSearched(const std::vector<std::string>& wanted,
                                                        Key& key) const {
    std::optional<KeyLineAt> first; // the earliest line seen within the branch
    std::vector<std::string> firstNames;
    size_t lo = m_bodyStart, hi = m_size; // the branch's first line starts in [lo, hi) or at `first`
    while (hi - lo > kWindow) {
        const size_t mid = lo + (hi - lo) / 2;
        // the first line from the middle on whose place is known; lines whose place depends on the
        // version of Wine are passed over (they are not within the branch)
        LineRun run;
        KeyOrder order = KeyOrder::Unknown;
        std::optional<KeyLineAt> line;
        for (size_t from = mid; (line = keyLineFrom(from, hi)); from = line->end) {
            if (!run.read(*line)) return Search::OutOfOrder;
            if (run.usable && (order = keyOrder(run.folded, wanted)) != KeyOrder::Unknown) break;
        }
        if (!line) {
            hi = mid;
            continue;
        }
        const size_t end = line->end;
        if (order == KeyOrder::Within) {
            first = std::move(line);
            firstNames = run.spelled;
        }
        // the line after it too, so that a file out of order shows it soon
        if (const auto after = keyLineFrom(end, m_size); after && !run.read(*after))
            return Search::OutOfOrder;
        if (order == KeyOrder::Before)
            lo = std::min(end, hi); // a long line may reach past hi
        else
            hi = mid;
    }
    LineRun run;
    for (std::optional<KeyLineAt> line = keyLineFrom(lo, hi); line; line = keyLineFrom(line->end, hi)) {
        if (!run.read(*line)) return Search::OutOfOrder;
        if (!run.usable) continue;
        const KeyOrder order = keyOrder(run.folded, wanted);
        if (order == KeyOrder::After) break;
        if (order == KeyOrder::Within) {
            first = std::move(line);
            firstNames = run.spelled;
            break;
        }
    }
    if (!first) return Search::Missing;
    key.m_name = firstNames[wanted.size() - 1];
    key.m_firstLine = first->start;
    if (firstNames.size() == wanted.size()) key.m_sections.push_back({first->end, sectionEnd(first->end)});
    return Search::Found;
}

size_t WineRegistryHive::sectionEnd(size_t from) const {
    const std::optional<KeyLineAt> next = keyLineFrom(from, m_size);
    return next ? next->start : m_size;
}

// The branch of a key found in a searched file: its lines follow its first one, up to the
// first line outside it. False when they are out of order.
bool WineRegistryHive::readBranch(const Key& key) const {
    LineRun run;
    std::optional<KeyLineAt> next;
    for (std::optional<KeyLineAt> line = keyLineFrom(key.m_firstLine, m_size); line; line = std::move(next)) {
        if (!run.read(*line)) return false;
        next = keyLineFrom(line->end, m_size);
        if (!run.usable) continue;
        if (keyOrder(run.folded, key.m_path) != KeyOrder::Within) break;
        // the line's key, and the parents it names, beneath `key`
        const Key* node = &key;
        for (size_t k = key.m_path.size(); k < run.folded.size(); ++k) {
            auto [it, added] = node->m_children.try_emplace(run.folded[k], nullptr);
            if (added) {
                Key& child = m_branches.emplace_back();
                child.m_name = run.spelled[k];
                child.m_hive = this;
                child.m_childrenKnown = true;
                it->second = &child;
            }
            node = it->second;
        }
        if (node != &key) node->m_sections.push_back({line->end, next ? next->start : m_size});
    }
    key.m_childrenKnown = true;
    return true;
}

} // namespace voltisk
