/*
 * Holds the helpers that are built on a host's basic calls, and the turning of a HostFailure into
 * an exception. The helpers reach the system only through virtual calls such as enumerate,
 * readFile and digestFiles, so a wrapping host sees those too. Failures travel as values until
 * raise() picks the exception type for their kind.
 */
#include "host/Host.h"

#include "host/Regional.h"
#include "host/text/Bmp.h"
#include "host/text/Ini.h"
#include "host/text/Text.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace voltisk {

bool InputFile::skip(uint64_t count) {
    while (count > 0) {
        // Reading in pieces of at most 1 MiB bounds the memory used: 2.5 MiB is passed over as 1
        // MiB, 1 MiB and 512 KiB.
        const size_t piece = static_cast<size_t>(std::min<uint64_t>(count, 1 << 20));
        if (read(piece).size() < piece) return false;
        count -= piece;
    }
    return true;
}

std::vector<std::string> Host::sha256Files(const std::vector<std::string>& paths,
                                           const Cancellation* cancel) {
    std::vector<std::string> hashes;
    hashes.reserve(paths.size());
    // A file that was not read still gets its "" entry, which keeps the hashes in step with the
    // digests.
    for (FileDigest& digest : digestFiles(paths, Digest::Sha256, cancel))
        hashes.push_back(digest.read ? std::move(digest.hex) : std::string());
    return hashes;
}

std::vector<std::string> Host::listMatchingFiles(std::string_view directory, std::string_view mask) {
    std::string dir(directory);
    // Without the separator, "C:\x" and "*.c" would join as "C:\x*.c". An empty directory stays
    // empty, leaving the mask alone.
    if (!dir.empty() && !isSeparator(dir.back())) dir += '\\';
    std::vector<std::string> files;
    // every file is delivered, hidden or not: no file's attribute word is needed
    enumerate(
        dir + std::string(mask), attr::Hidden | attr::System,
        [&](const DirEntry& e) {
            if (!e.isDirectory()) files.push_back(dir + e.name);
        },
        Detail::SizesOfFiles);
    return files;
}

namespace {
// A bound in the largest binary unit that divides it: "16 MiB", "72 KiB", "100 bytes".
std::string boundText(size_t bytes) {
    // Only exact multiples move up a unit, so no bound is rounded: 1572864 gives "1536 KiB" and
    // 1536 gives "1536 bytes".
    if (bytes >= (size_t{1} << 20) && bytes % (size_t{1} << 20) == 0)
        return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}
} // namespace

// Built through failure(), so the message is the same as that of a failure returned first and
// raised later.
FileTooLarge::FileTooLarge(std::string_view path, size_t limit) : FileTooLarge(failure(path, limit)) {}

HostFailure FileTooLarge::failure(std::string_view path, size_t limit) {
    return {HostFailure::Kind::TooLarge,
            "File \"" + std::string(path) + "\" is larger than " + boundText(limit) + ": not read", limit};
}

void raise(const HostFailure& failure) {
    switch (failure.kind) {
    case HostFailure::Kind::TooLarge:
        throw FileTooLarge(failure);
    case HostFailure::Kind::WrongType:
        throw RegistryError(failure.reason);
    // An absent() failure carries no words, so the FileError raised for it has an empty message.
    case HostFailure::Kind::Absent:
    case HostFailure::Kind::Unreadable:
        throw FileError(failure.reason);
    case HostFailure::Kind::Unwritable:
    case HostFailure::Kind::Cancelled:
        break;
    }
    // Reached by the kinds that break out above; it also keeps the [[noreturn]] promise, since no
    // path falls off the end.
    throw HostError(failure.reason);
}

void valueOfFailure(const HostFailure& failure) {
    const std::string said = "a host call's result was read as a value, but it holds a failure: " +
                             (failure.reason.empty() ? std::string("absent") : failure.reason);
#ifdef NDEBUG
    throw std::logic_error(said);
#else
    std::fprintf(stderr, "%s\n", said.c_str());
    std::abort();
#endif
}

void failureOfValue() {
#ifdef NDEBUG
    throw std::logic_error("a host call's failure was asked of a result that holds a value");
#else
    std::fputs("a host call's failure was asked of a result that holds a value\n", stderr);
    std::abort();
#endif
}

Expected<std::string> Host::readIniKey(std::string_view path, std::string_view section,
                                       std::string_view key) {
    if (!fileExists(path)) return std::string();
    const Expected<std::string> text = readFile(path, kLargestIniFile);
    if (text.absent()) return std::string(); // gone since
    // Passes Unreadable or TooLarge on unchanged; it must come before *text, which on a failure
    // ends in valueOfFailure().
    if (!text) return text.failure();
    return iniValue(*text, section, key);
}

std::string Host::formatDateTime(const DateTime& when) {
    // The qualifier is needed: inside this member the plain name would find Host::formatDateTime
    // itself.
    return voltisk::formatDateTime(when, regional());
}

std::string Host::formatDatePattern(const DateTime& when) {
    return formatDayMonthYear(when, regional());
}

std::optional<std::pair<int32_t, int32_t>> Host::bmpSize(std::string_view path) {
    int64_t size = fileSize(path);
    if (size < 0) return std::nullopt;
    const Expected<std::unique_ptr<InputFile>> file = openForReading(path);
    if (!file) return std::nullopt;
    // Only the first 64 bytes are read; the parser gets the size of the whole file beside them.
    return parseBmpSize((*file)->read(64), size);
}

} // namespace voltisk
