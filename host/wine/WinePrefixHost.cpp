/*
 * Answers a program's Windows-style requests for registry, files, drives, shell, hashing and HTTP
 * out of a Wine prefix on Linux. Windows paths go through m_paths first, and system calls then
 * work on the native result. Registry questions go to two hives, read once, either on first use or
 * ahead of time by a thread that machineHive and userHive join before handing out a reference.
 * Folders, environment and regional settings are looked up in those hives first and fall back to
 * defaults. Functions given in the options replace the real launch, pause, clock and HTTP request.
 */
#include "host/wine/WinePrefixHost.h"
#include "host/common/FileHashing.h"

#include "host/Cancellation.h"

#include "host/Regional.h"
#include "host/common/ScratchBuffer.h"
#include "host/text/Text.h"
#include "host/text/Wildcard.h"
#include "host/wine/CurlHttp.h"
#include "host/wine/DirListing.h"
#include "host/wine/PendingFiles.h"
#include "host/wine/Processors.h"
#include "host/wine/RegeditExport.h"
#include "host/wine/ShellLink.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <pthread.h>
#include <pwd.h>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace voltisk {

namespace {

class WineRegKey : public RegKey {
  public:
    // The keys are borrowed from the host's hives, so this object must not outlive the host.
    // Either pointer may be null, as openKey asks only that one of them is there.
    WineRegKey(const WineRegistryHive::Key* first, const WineRegistryHive::Key* second)
        : m_first(first), m_second(second) {}
    Expected<std::string> readString(std::string_view valueName) const override {
        const RegValue* value = m_first ? m_first->value(valueName) : nullptr;
        if (!value && m_second) value = m_second->value(valueName);
        // A missing value reads as an empty string and is no error, while a value of another type
        // is one. The second key is asked only when the first lacks the value, so a wrong type in
        // the first is reported and not passed over.
        if (!value) return std::string();
        if (!value->isString()) return RegistryError::invalidType(valueName);
        return value->text;
    }

  private:
    const WineRegistryHive::Key* m_first;  // the user's classes for HKEY_CLASSES_ROOT
    const WineRegistryHive::Key* m_second; // the machine's classes
};

std::string loginName() {
    if (const char* user = std::getenv("USER"); user && *user) return user;
    if (passwd* pw = ::getpwuid(::getuid())) return pw->pw_name;
    return "user";
}

std::string envLocale() {
    // POSIX's own order: LC_ALL overrides the category's variable, and LANG is the fallback. An
    // empty value counts as unset.
    for (const char* name : {"LC_ALL", "LC_TIME", "LANG"})
        if (const char* v = std::getenv(name); v && *v) return v;
    return "C";
}

DateTime toLocal(time_t t) {
    tm local{};
    ::localtime_r(&t, &local);
    // tm counts years from 1900 and months from 0: tm_year 124 with tm_mon 0 is January 2024.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

// Starts a program found through PATH without waiting for it; a start that fails is passed over
// silently. The pointers in argv borrow from `args`, which has to live only until posix_spawnp
// returns.
void spawnDetached(const std::vector<std::string>& args) {
    if (args.empty()) return;
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // double fork through posix_spawn of a short-lived child is not needed: the child is
    // reaped by a thread so that no zombie is left behind.
    pid_t pid = 0;
    // The thread takes the pid by value, since it runs on after this function has returned.
    if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0)
        std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
}

} // namespace

// m_paths is built from m_options, so m_options has to be initialised first. A prefix left empty
// is then filled in from m_paths, which leaves both with the same path.
WinePrefixHost::WinePrefixHost(Options options)
    : m_options(std::move(options)), m_paths(m_options.prefix.empty() ? defaultPrefix() : m_options.prefix) {
    if (m_options.prefix.empty()) m_options.prefix = m_paths.prefix();
    if (m_options.userName.empty()) m_options.userName = loginName();
    if (m_options.locale.empty()) m_options.locale = envLocale();
}

WinePrefixHost::~WinePrefixHost() {
    // The thread writes into the two hives, so it must end before they are destroyed; destroying a
    // std::thread that is still joinable would also end the process.
    if (m_prefetch.joinable()) m_prefetch.join();
    if (!m_privateTemp.empty()) ::rmdir(m_privateTemp.c_str()); // only when left empty
}

std::string WinePrefixHost::defaultPrefix() {
    if (const char* p = std::getenv("WINEPREFIX"); p && *p) return p;
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "/root") + "/.wine";
}

void WinePrefixHost::prefetchRegistry() {
    // Does nothing once a prefetch has started or a hive is loaded. It does not take m_hivesMutex,
    // so it belongs before the moment other threads ask for a hive.
    if (m_prefetch.joinable() || m_machine || m_user) return;
    // Both hives are created here, before the thread starts, which then only fills them. The
    // accessors see a hive that exists and rely on the join to know that it is complete.
    m_machine.emplace();
    m_user.emplace();
    m_prefetch = std::thread([this] {
        m_machine->loadFile(m_paths.prefix() + "/system.reg");
        m_user->loadFile(m_paths.prefix() + "/user.reg");
    });
}

const WineRegistryHive& WinePrefixHost::machineHive() {
    // The lock lets one thread alone join the prefetch or load the file; others wait and find the
    // hive ready. After that the hive is only read, so the reference is used without the lock, and
    // later changes to the file are not seen.
    const std::lock_guard lock(m_hivesMutex);
    if (m_prefetch.joinable()) m_prefetch.join();
    if (!m_machine) {
        m_machine.emplace();
        m_machine->loadFile(m_paths.prefix() + "/system.reg");
    }
    return *m_machine;
}

const WineRegistryHive& WinePrefixHost::userHive() {
    const std::lock_guard lock(m_hivesMutex);
    if (m_prefetch.joinable()) m_prefetch.join();
    if (!m_user) {
        m_user.emplace();
        m_user->loadFile(m_paths.prefix() + "/user.reg");
    }
    return *m_user;
}

namespace {
// A hive whose file is there but could not be read is no empty registry: the caller hears of it.
std::optional<HostFailure> unreadable(const WineRegistryHive& hive, const WinePaths& paths,
                                      const char* file) {
    if (!hive.unreadable()) return std::nullopt;
    return HostFailure::unreadable("Cannot read the registry file \"" + paths.prefix() + "/" + file +
                                   "\": it is no regular file or cannot be opened");
}
} // namespace

// HKEY_CLASSES_ROOT is the one root that passes both conditions below and so needs both hives:
// ".fpl" is looked up as "Software\Classes\.fpl" in each. The key is absent only when neither has
// it. An unreadable hive file ends the call first, even if the other hive holds the key.
Expected<std::unique_ptr<RegKey>> WinePrefixHost::openKey(RegRoot root, std::string_view path) {
    const WineRegistryHive* machine = nullptr;
    const WineRegistryHive* user = nullptr;
    // the user's classes are looked at before the machine's
    if (root != RegRoot::LocalMachine) {
        if (auto failure = unreadable(userHive(), m_paths, "user.reg")) return *failure;
        user = &userHive();
    }
    if (root != RegRoot::CurrentUser) {
        if (auto failure = unreadable(machineHive(), m_paths, "system.reg")) return *failure;
        machine = &machineHive();
    }
    const WineRegistryHive::Key* first = nullptr;
    const WineRegistryHive::Key* second = nullptr;
    switch (root) {
    case RegRoot::LocalMachine:
        first = machine->find(path);
        break;
    case RegRoot::CurrentUser:
        first = user->find(path);
        break;
    case RegRoot::ClassesRoot: {
        const std::string classes = "Software\\Classes\\" + std::string(path);
        first = user->find(classes);
        second = machine->find(classes);
        break;
    }
    }
    if (!first && !second) return HostFailure::absent();
    return std::unique_ptr<RegKey>(std::make_unique<WineRegKey>(first, second));
}

bool WinePrefixHost::fileExists(std::string_view path) {
    struct stat st;
    // Whatever is there and is no folder counts as a file, with links followed; a dangling link
    // does not exist.
    return m_paths.stat(path, st) && !S_ISDIR(st.st_mode);
}

bool WinePrefixHost::directoryExists(std::string_view path) {
    struct stat st;
    return m_paths.stat(path, st) && S_ISDIR(st.st_mode);
}

std::optional<FileIdentity> WinePrefixHost::directoryIdentity(std::string_view path) {
    struct stat st;
    if (!m_paths.stat(path, st) || !S_ISDIR(st.st_mode)) return std::nullopt;
    // Device and inode together name one folder, so two spellings of a path, or a link and its
    // target, give equal identities.
    return FileIdentity{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

bool WinePrefixHost::showDotFiles() {
    // The answer is read once and kept. userHive takes m_hivesMutex while this lock is held, so
    // code holding m_hivesMutex must not call here.
    const std::lock_guard lock(m_dotFilesMutex);
    if (!m_showDotFiles) {
        bool show = false;
        // Only the first character counts: "Y", "true" and "1" show dot files, "N" does not. The
        // test for empty text comes first because strchr also finds the closing NUL, which would
        // make an empty value a yes.
        if (auto* key = userHive().find("Software\\Wine"))
            if (auto* v = key->value("ShowDotFiles"); v && v->isString())
                show = !v->text.empty() && std::strchr("yYtT1", v->text[0]) != nullptr;
        m_showDotFiles = show;
    }
    return *m_showDotFiles;
}

std::optional<DirEntry> WinePrefixHost::describe(int dirFd, const std::string& nativeDir,
                                                 const std::string& name, bool fileAttributes) {
    struct stat st;
    // The first look does not follow links and tells whether the entry is one; for a link, a
    // second look gets the kind and size of its target.
    if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
    DirEntry entry;
    entry.name = name;
    bool link = S_ISLNK(st.st_mode);
    if (link && ::fstatat(dirFd, name.c_str(), &st, 0) != 0) return std::nullopt; // dangling
    if (S_ISDIR(st.st_mode)) {
        // Only a link to a folder is marked as a reparse point; a link to a file shows as the file
        // itself.
        entry.attributes = attr::Directory | (link ? attr::ReparsePoint : 0);
    } else {
        entry.attributes = attr::Archive;
        entry.size = st.st_size;
    }
    // Read-only means that nobody may write: mode 0444 gets the mark, 0644 does not.
    if (!(st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH))) entry.attributes |= attr::ReadOnly;

    ssize_t n = -1;
    char buf[64];
    // Reading the attribute costs one more system call per entry, so it is left out for files when
    // the caller does not need it. Folders are asked every time.
    if (fileAttributes || entry.isDirectory()) {
        std::string full = nativeDir + "/" + name;
        // One byte of the buffer is kept back for the NUL added below. A failed call, as for a
        // file without this attribute, leaves n negative and the dot rule decides.
        n = ::lgetxattr(full.c_str(), "user.DOSATTRIB", buf, sizeof buf - 1);
    }
    if (n > 0) {
        // The value is a number written as text, and base 0 lets strtoul read it as hexadecimal or
        // decimal: "0x2" and "2" give the same word.
        buf[n] = '\0';
        // Wine keeps hidden and system from this word; not content-indexed is kept as well so
        // that such directories can be represented.
        uint32_t dos = static_cast<uint32_t>(std::strtoul(buf, nullptr, 0));
        entry.attributes |= dos & (attr::Hidden | attr::System | attr::NotContentIndexed);
    } else if (name.size() > 1 && name[0] == '.' && name != ".." && !showDotFiles()) {
        // Reached only when no attribute was read, so a stored word outweighs the leading dot. "."
        // and ".." are not hidden by this rule.
        entry.attributes |= attr::Hidden;
    }
    return entry;
}

void WinePrefixHost::enumerate(std::string_view pattern, uint32_t wanted, const EntryVisitor& visit,
                               Detail detail) {
    // "C:\maps\*.trn" is cut into the folder "C:\maps" and the mask "*.trn". A pattern without a
    // separator, or with nothing after the last one, lists nothing.
    size_t cut = pattern.find_last_of("\\/");
    if (cut == std::string_view::npos) return;
    std::string_view mask = pattern.substr(cut + 1);
    std::string_view directory = pattern.substr(0, cut);
    if (mask.empty()) return;
    // For "C:\*" the folder part is just "C:", so the separator is put back to name the drive's
    // root.
    std::string native =
        m_paths.toNative(directory.size() == 2 ? std::string(directory) + "\\" : std::string(directory));
    if (native.empty()) return;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(native.c_str()), ::closedir);
    if (!dir) return;
    // The descriptor belongs to `dir` and is closed with it; describe uses it to look at names
    // relative to the open folder.
    const int fd = ::dirfd(dir.get());
    // files are delivered whatever their hidden and system bits when both are wanted
    const bool fileAttributes =
        detail == Detail::Full || (wanted & (attr::Hidden | attr::System)) != (attr::Hidden | attr::System);
    // and, when only their kind is asked for, a regular file as the listing says it is
    const bool kindsAlone = detail == Detail::KindsOfFiles && !fileAttributes;

    // A name the mask leaves out costs no system call.
    auto deliver = [&](const std::string& name, bool withFileAttributes) {
        if (!matchesWildcard(name, mask)) return;
        const std::optional<DirEntry> entry = describe(fd, native, name, withFileAttributes);
        // Either the entry vanished after it was listed or its link points nowhere. Only a link
        // that is still there is reported, and only to a caller who asked for what is left out.
        if (!entry) {
            struct stat st;
            if ((wanted & attr::LeftOut) && ::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISLNK(st.st_mode)) {
                DirEntry dangling{name, attr::LeftOut | attr::ReparsePoint, 0,
                                  DirEntry::LeftOut::DanglingLink};
                visit(dangling);
            }
            return;
        }
        // One special kind that `wanted` lacks is enough to drop the entry; attributes outside
        // AllSpecialKinds have no say here.
        if (((entry->attributes & attr::AllSpecialKinds) & ~wanted) != 0) return;
        visit(*entry);
    };
    // Windows lists "." and ".." first, except at the root of a drive.
    const bool driveRoot = splitPath(directory.substr(std::min<size_t>(2, directory.size()))).empty();
    // Both go through the mask like other names, ahead of the sorted listing.
    if (!driveRoot)
        for (const char* dot : {".", ".."})
            deliver(dot, true);

    std::vector<std::string> unshown;
    std::vector<unsigned char> types;
    const std::vector<std::string> names =
        listedNames(dir.get(), (wanted & attr::LeftOut) ? &unshown : nullptr, kindsAlone ? &types : nullptr);
    for (size_t i = 0; i < names.size(); ++i) {
        // The listing's own type is enough here, so no stat is made and the size is given as 0.
        // Links, folders and entries whose file system reports no type take the full way through
        // deliver.
        if (kindsAlone && types[i] == DT_REG) {
            if (!matchesWildcard(names[i], mask)) continue;
            visit(DirEntry{names[i], attr::Archive, 0});
            continue;
        }
        deliver(names[i], fileAttributes);
    }
    for (const std::string& name : unshown)
        if (matchesWildcard(name, mask)) {
            DirEntry entry{escapedNonUtf8(name), attr::LeftOut, 0, DirEntry::LeftOut::Name};
            visit(entry);
        }
}

// Reads the rest of an open folder and returns its names sorted, without "." and "..". `unshown`
// receives the names left out, in the order read; `types` receives each returned name's d_type at
// the same index.
std::vector<std::string> WinePrefixHost::listedNames(DIR* dir, std::vector<std::string>* unshown,
                                                     std::vector<unsigned char>* types) {
    std::vector<std::string> names;
    std::vector<unsigned char> listedTypes;
    bool ascii = true;
    while (dirent* e = ::readdir(dir)) {
        const char* name = e->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
        // Names Windows cannot hold are left out rather than mangled (and handed to a caller
        // that wants to say so).
        bool plain = true, beyondAscii = false;
        // Stops at the first reserved character. beyondAscii may then be incomplete, which does no
        // harm: such a name is dropped before that flag is used.
        for (const char* c = name; *c && plain; ++c) {
            const auto b = static_cast<unsigned char>(*c);
            beyondAscii |= b >= 0x80;
            plain = !(b == '\\' || b == '<' || b == '>' || b == ':' || b == '"' || b == '|' || b == '?' ||
                      b == '*');
        }
        if (!plain || (beyondAscii && !isValidUtf8(name))) {
            if (unshown) unshown->emplace_back(name);
            continue;
        }
        // One name beyond ASCII sends the whole folder to the slower sort, since all names must be
        // compared by one rule.
        ascii &= !beyondAscii;
        names.emplace_back(name);
        if (types) listedTypes.push_back(e->d_type);
    }
    // In Wine's order: by the names upper-cased, compared in UTF-16 (upcaseKey), a tie by the
    // names themselves. Names of ASCII alone (nearly all, and every tile) compare as their
    // upper-cased bytes do: their first sixteen are packed into two numbers, so that most
    // comparisons of a folder of thousands of tiles are two integer ones.
    std::vector<uint32_t> order(names.size());
    if (ascii) {
        auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
        struct Packed {
            uint64_t high = 0, low = 0;
            uint32_t index = 0;
        };
        std::vector<Packed> packed(names.size());
        for (uint32_t i = 0; i < names.size(); ++i) {
            packed[i].index = i;
            // The first character goes into the highest byte, so comparing the numbers compares
            // the characters in order: "ab" gives 0x4142000000000000. Unused bytes stay 0, which
            // puts "ab" before "abc".
            for (size_t k = 0; k < 16 && k < names[i].size(); ++k)
                (k < 8 ? packed[i].high : packed[i].low) |=
                    uint64_t{static_cast<unsigned char>(upper(names[i][k]))} << (8 * (7 - k % 8));
        }
        std::sort(packed.begin(), packed.end(), [&](const Packed& a, const Packed& b) {
            if (a.high != b.high) return a.high < b.high;
            if (a.low != b.low) return a.low < b.low;
            const std::string &x = names[a.index], &y = names[b.index]; // the same first sixteen, upper-cased
            // Skipped when either name has sixteen characters or fewer; lengths and then the bytes
            // as written decide. "A.trn" and "a.trn" tie until the last step, where the capital
            // comes first.
            for (size_t k = 16; k < x.size() && k < y.size(); ++k)
                if (upper(x[k]) != upper(y[k])) return upper(x[k]) < upper(y[k]);
            if (x.size() != y.size()) return x.size() < y.size();
            return x < y;
        });
        for (size_t i = 0; i < packed.size(); ++i)
            order[i] = packed[i].index;
    } else {
        for (uint32_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::vector<std::u16string> keys;
        keys.reserve(names.size());
        for (const std::string& name : names)
            keys.push_back(upcaseKey(name));
        // Sorts indices and leaves names and keys in place, since both are looked up by index
        // during the sort. The names are moved only afterwards.
        std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
            const int c = keys[a].compare(keys[b]);
            return c != 0 ? c < 0 : names[a] < names[b];
        });
    }
    std::vector<std::string> sorted;
    sorted.reserve(names.size());
    for (uint32_t i : order)
        sorted.push_back(std::move(names[i]));
    if (types) {
        // The types follow the same order as the names, so that enumerate can read both with one
        // index.
        types->clear();
        for (uint32_t i : order)
            types->push_back(listedTypes[i]);
    }
    return sorted;
}

int64_t WinePrefixHost::fileSize(std::string_view path) {
    struct stat st;
    // -1 means that nothing is there; a folder has size 0.
    if (!m_paths.stat(path, st)) return -1;
    return S_ISDIR(st.st_mode) ? 0 : static_cast<int64_t>(st.st_size);
}

std::optional<DateTime> WinePrefixHost::modificationTime(std::string_view path) {
    struct stat st;
    if (!m_paths.stat(path, st)) return std::nullopt;
    DateTime t = toLocal(st.st_mtime);
    // An odd second goes down to the even one before it: 37 becomes 36.
    t.second &= ~1; // the two-second steps of the packed DOS form
    return t;
}

namespace {
// Reads until `size` bytes or the end; the bytes read, -1 on an error.
long long readFully(int fd, char* buffer, size_t size) {
    // read may give less than asked without being at the end, hence the loop. A count below `size`
    // therefore means the end was reached, which readFile relies on. An error gives -1 even after
    // some bytes have arrived.
    size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, buffer + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    return static_cast<long long>(got);
}

// A regular file opened for reading (WinePaths::openRegular: a device, a pipe or a folder is
// refused without waiting), closed with the object.
class NativeInputFile : public InputFile {
  public:
    explicit NativeInputFile(int fd) : m_fd(fd) {}
    ~NativeInputFile() override { ::close(m_fd); }
    // Two copies would close the same descriptor twice, and the number may by then belong to
    // another file.
    NativeInputFile(const NativeInputFile&) = delete;
    NativeInputFile& operator=(const NativeInputFile&) = delete;
    std::string read(size_t count) override {
        // What atEnd read ahead goes out first, then the file fills the rest: with one byte ahead,
        // read(10) asks the file for 9. An error looks like the end here and gives a shorter
        // string.
        std::string bytes = std::exchange(m_ahead, {});
        if (bytes.size() < count) {
            const size_t had = bytes.size();
            bytes.resize(count);
            const long long got = readFully(m_fd, bytes.data() + had, count - had);
            bytes.resize(had + static_cast<size_t>(std::max(got, 0LL)));
        }
        return bytes;
    }
    bool atEnd() override {
        // The end shows only by trying to read, so one byte is fetched and kept for the next read
        // or skip.
        if (m_ahead.empty()) m_ahead = read(1);
        return m_ahead.empty();
    }
    bool skip(uint64_t count) override {
        // Bytes read ahead already lie behind the descriptor's position, so they are taken off the
        // count: with one ahead, skip(5) moves the descriptor by 4.
        const uint64_t ahead = std::min<uint64_t>(count, m_ahead.size());
        m_ahead.erase(0, static_cast<size_t>(ahead));
        count -= ahead;
        struct stat st;
        const off_t here = ::lseek(m_fd, 0, SEEK_CUR);
        // lseek would gladly go past the end of a file, so the bytes left are compared with the
        // count first.
        if (here < 0 || ::fstat(m_fd, &st) != 0 || static_cast<uint64_t>(st.st_size - here) < count)
            return false;
        return ::lseek(m_fd, static_cast<off_t>(count), SEEK_CUR) >= 0;
    }

  private:
    int m_fd;
    std::string m_ahead; // read to tell the end, not handed out yet
};

// What a failed call of this thread says: absent where nothing is there.
HostFailure failureOfErrno(HostFailure::Kind kind) {
    // errno is copied before anything else can change it; call this directly after the failed
    // call. Only a reader hears "absent": when writing, a missing folder is a failure with its own
    // text.
    const int error = errno;
    if (kind == HostFailure::Kind::Unreadable && (error == ENOENT || error == ENOTDIR))
        return {HostFailure::Kind::Absent, {}};
    return {kind, error ? std::strerror(error) : "failed"};
}

// The file a Windows path names, opened for reading; the failure names the path when it is no
// regular file or cannot be opened, and is absent when nothing is there.
Expected<int> openExisting(WinePaths& paths, std::string_view path) {
    // Cleared because a path that parse turns down makes no system call: errno still 0 afterwards
    // tells that case from a failed open.
    errno = 0;
    const int fd = paths.openForReading(path);
    if (fd >= 0) return fd;
    // (no error said: the path is on no drive of the prefix)
    if (errno == 0 || errno == ENOENT || errno == ENOTDIR) return HostFailure::absent();
    return HostFailure::unreadable("Cannot open file \"" + std::string(path) + "\"");
}
} // namespace

Expected<std::string> WinePrefixHost::readFile(std::string_view path, size_t limit) {
    const Expected<int> opened = openExisting(m_paths, path);
    if (!opened) return opened.failure();
    const int fd = *opened;
    std::string text;
    // The size known beforehand is only a hint (the file may change while read, a file of the
    // system says 0 and has no end): one buffer of the file's size when it is within the bound,
    // not a string that grows and is copied out; the bound is kept on the bytes read.
    struct stat st;
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
        // A file known to be too large is refused before any of it is read.
        if (static_cast<uint64_t>(st.st_size) > limit) {
            ::close(fd);
            return FileTooLarge::failure(path, limit);
        }
        text.reserve(static_cast<size_t>(st.st_size) + 1);
    }
    char chunk[65536];
    while (true) {
        // whole pieces even near the bound: some files of the system read only in their own units
        const size_t wanted = sizeof chunk;
        const long long got = readFully(fd, chunk, wanted);
        if (got < 0) {
            ::close(fd);
            return HostFailure::unreadable("Cannot read file \"" + std::string(path) + "\"");
        }
        text.append(chunk, static_cast<size_t>(got));
        // Checked after each piece, so the text held goes beyond the limit by at most one piece of
        // 65536 bytes.
        if (text.size() > limit) {
            ::close(fd);
            return FileTooLarge::failure(path, limit);
        }
        // A short piece is the end. A file of exactly 65536 bytes takes a second round, which
        // reads 0 bytes.
        if (got < static_cast<long long>(wanted)) break;
    }
    ::close(fd);
    return text;
}

Expected<std::unique_ptr<InputFile>> WinePrefixHost::openForReading(std::string_view path) {
    const Expected<int> opened = openExisting(m_paths, path);
    if (!opened) return opened.failure();
    // From here the object owns the descriptor and closes it.
    return std::unique_ptr<InputFile>(std::make_unique<NativeInputFile>(*opened));
}

Expected<std::string> WinePrefixHost::readStart(std::string_view path, size_t count) {
    // Keeps an error left over from an earlier call from being reported for a path that never
    // reached the system.
    errno = 0;
    const int fd = m_paths.openForReading(path);
    if (fd < 0) return failureOfErrno(HostFailure::Kind::Unreadable);
    // whole pages asked for: some files of the system read only in their own units
    constexpr size_t kPage = 4096;
    // Rounded up to whole pages: a count of 100 reads up to 4096 bytes and 4097 up to 8192. The
    // surplus is cut off before returning.
    std::string bytes((count + kPage - 1) / kPage * kPage, '\0');
    const long long got = readFully(fd, bytes.data(), bytes.size());
    // Taken before close, which may change errno; used only when the read failed.
    const HostFailure failed = failureOfErrno(HostFailure::Kind::Unreadable);
    ::close(fd);
    if (got < 0) return failed;
    bytes.resize(std::min(static_cast<size_t>(got), count));
    return bytes;
}

// Writes a temporary file beside the target and renames it over the target, so a reader finds the
// old content or the new, not a part of it. Being in the same folder keeps the rename within one
// file system. On failure the temporary is removed and the old file stays as it was.
Expected<void> WinePrefixHost::replaceFile(std::string_view path, std::string_view bytes) {
    std::string native = m_paths.toNative(path);
    if (native.empty()) return HostFailure{HostFailure::Kind::Unwritable, "on no drive of the prefix"};
    struct stat st;
    // stat follows links, so a link to a folder is refused as well; the rename would otherwise put
    // the file in the link's place.
    if (::stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return HostFailure{HostFailure::Kind::Unwritable, std::strerror(EISDIR)};
    std::string temp = native + ".XXXXXX";
    // the temporary is known to the interruption handler from the moment it exists
    sigset_t interruptions, previous;
    sigemptyset(&interruptions);
    sigaddset(&interruptions, SIGINT);
    sigaddset(&interruptions, SIGTERM);
    ::pthread_sigmask(SIG_BLOCK, &interruptions, &previous);
    // mkstemp writes the name it chose into `temp`, which must therefore be registered, renamed
    // and removed only after this call.
    int fd = ::mkstemp(temp.data());
    // Gives its slot back when the function returns, which on each path is after the rename or the
    // unlink.
    std::optional<PendingFile> pending;
    if (fd >= 0) pending.emplace(temp);
    // Read while errno still belongs to mkstemp, and used only when it failed.
    const HostFailure notMade = failureOfErrno(HostFailure::Kind::Unwritable);
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (fd < 0) return notMade;
    bool ok = true;
    size_t done = 0;
    while (ok && done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A write may take only part of the bytes, and the loop goes on from there. A write of 0
        // bytes counts as failure, or the loop could run on without progress. Empty `bytes` skip
        // the loop and give an empty file.
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    // The mask can be read only by setting it, so it is put straight back. mkstemp creates the
    // file for its owner alone; with a mask of 022 the fchmod gives it 0644, as a normally created
    // file would have.
    mode_t mask = ::umask(0);
    ::umask(mask);
    ok = ok && ::fchmod(fd, 0666 & ~mask) == 0;
    // close stands first so that it runs even after an earlier failure. Its own failure counts
    // too, since some file systems report a lost write only here.
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), native.c_str()) == 0;
    if (ok) return {};
    const HostFailure failed = failureOfErrno(HostFailure::Kind::Unwritable); // before the unlink
    ::unlink(temp.c_str());
    return failed;
}

bool WinePrefixHost::deleteFile(std::string_view path) {
    std::string native = m_paths.toNative(path);
    // unlink removes a link and not its target, and refuses folders.
    return !native.empty() && ::unlink(native.c_str()) == 0;
}

namespace {
// The system calls beneath BufferedScratchFile. It owns the descriptor of a file that
// createScratchFile has already unlinked, so closing it also gives back the disk space.
class NativeScratchFile : public BufferedScratchFile {
  public:
    explicit NativeScratchFile(int fd) : m_fd(fd) {}
    ~NativeScratchFile() override { ::close(m_fd); }

  protected:
    // May return fewer bytes than asked; 0 is the end and -1 an error.
    long long rawRead(char* into, size_t size) override {
        while (true) {
            ssize_t got = ::read(m_fd, into, size);
            if (got < 0 && errno == EINTR) continue;
            return got;
        }
    }
    bool rawWrite(std::string_view bytes) override {
        while (!bytes.empty()) {
            ssize_t n = ::write(m_fd, bytes.data(), bytes.size());
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            bytes.remove_prefix(static_cast<size_t>(n));
        }
        return true;
    }
    bool rawSeekToStart() override { return ::lseek(m_fd, 0, SEEK_SET) == 0; }

  private:
    int m_fd;
};
} // namespace

std::unique_ptr<ScratchFile> WinePrefixHost::createScratchFile(std::string_view path) {
    std::string native = m_paths.toNative(path);
    if (native.empty()) return nullptr;
    // O_EXCL: whatever holds the name (a file, a link even dangling, a FIFO) makes this fail
    int fd = ::open(native.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return nullptr;
    // the file lives on through its descriptor: nothing is left behind, whatever happens next
    ::unlink(native.c_str());
    return std::make_unique<NativeScratchFile>(fd);
}

uint32_t WinePrefixHost::driveType(std::string_view root) {
    if (root.empty()) return drive::NoRootDir;
    char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(root[0])));
    std::string folder = m_paths.driveFolder(letter);
    if (folder.empty()) return drive::NoRootDir;
    // A type set in Wine's registry outweighs what the file system says. A word not listed here
    // falls through to statfs, just as a missing value does.
    if (auto* key = machineHive().find("Software\\Wine\\Drives")) {
        if (auto* v = key->value(std::string(1, letter) + ":"); v && v->isString()) {
            std::string kind = foldCase(v->text);
            if (kind == "hd") return drive::Fixed;
            if (kind == "network") return drive::Remote;
            if (kind == "cdrom") return drive::CdRom;
            if (kind == "floppy") return drive::Removable;
            if (kind == "ramdisk") return drive::RamDisk;
        }
    }
    struct statfs fs;
    if (::statfs(folder.c_str(), &fs) != 0) return drive::NoRootDir;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x6969UL:     // NFS
    case 0x517BUL:     // SMB
    case 0xFF534D42UL: // CIFS
    case 0xFE534D42UL: // SMB2
    case 0x65735546UL: // FUSE (sshfs and friends)
        return drive::Remote;
    case 0x9660UL:     // ISO 9660
    case 0x15013346UL: // UDF
        return drive::CdRom;
    default:
        return drive::Fixed;
    }
}

DiskSpace WinePrefixHost::diskSpace(std::string_view root) {
    std::string folder = root.empty() ? std::string() : m_paths.driveFolder(root[0]);
    struct statvfs vfs;
    if (folder.empty() || ::statvfs(folder.c_str(), &vfs) != 0) return {-1, -1};
    // Blocks are counted in units of f_frsize: 1000 blocks of 4096 are 4096000 bytes. They are
    // widened to 64 bits before multiplying. The total comes first, then the free space; -1 in
    // both means unknown.
    return {static_cast<int64_t>(vfs.f_blocks) * static_cast<int64_t>(vfs.f_frsize),
            static_cast<int64_t>(vfs.f_bfree) * static_cast<int64_t>(vfs.f_frsize)};
}

uint32_t WinePrefixHost::setCriticalErrorMode(uint32_t mode) {
    uint32_t previous = m_errorMode;
    m_errorMode = mode; // Wine shows no such dialogs; the mode is only kept
    return previous;
}

std::string WinePrefixHost::executablePath() {
    // Asked of the system only until an answer is found. A program file on no drive of the prefix
    // gives an empty path, and the next call tries again.
    if (m_options.executablePath.empty()) {
        char buf[4096];
        ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
        // readlink writes no closing NUL, so the length has to be passed along.
        if (n > 0) m_options.executablePath = m_paths.fromNative(std::string(buf, static_cast<size_t>(n)));
    }
    return m_options.executablePath;
}

std::string WinePrefixHost::expandProfileVariables(std::string text) {
    const std::string profile = "C:\\users\\" + m_options.userName;
    text = replaceAll(std::move(text), "%USERPROFILE%", profile);
    text = replaceAll(std::move(text), "%SystemRoot%", "C:\\windows");
    text = replaceAll(std::move(text), "%SystemDrive%", "C:");
    return text;
}

std::string WinePrefixHost::specialFolder(int csidl) {
    const char* valueName = csidl == csidl::Personal  ? "Personal"
                            : csidl == csidl::Desktop ? "Desktop"
                                                      : nullptr;
    // Folders other than these two have no lookup here and give an empty path.
    if (!valueName) return {};
    std::string path;
    for (const char* keyPath : {"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders",
                                "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"}) {
        // The first key with a non-empty text wins. "User Shell Folders" comes first, and its text
        // may still hold variables to expand.
        if (auto* key = userHive().find(keyPath))
            if (auto* v = key->value(valueName); v && v->isString() && !v->text.empty()) {
                path = expandProfileVariables(v->text);
                break;
            }
    }
    if (path.empty())
        path = "C:\\users\\" + m_options.userName + (csidl == csidl::Personal ? "\\Documents" : "\\Desktop");
    return withoutTrailingSeparators(path).substr(0, 260);
}

std::string WinePrefixHost::environment(std::string_view name) {
    // Answered from the options before the registry is asked, so that both agree with the profile
    // path used by specialFolder.
    if (equalsNoCase(name, "USERNAME")) return m_options.userName;
    if (equalsNoCase(name, "USERPROFILE")) return "C:\\users\\" + m_options.userName;
    // Wine builds the Windows environment from these keys, the user's first.
    if (auto* key = userHive().find("Environment"))
        if (auto* v = key->value(name); v && v->isString()) return expandProfileVariables(v->text);
    if (auto* key = machineHive().find("System\\CurrentControlSet\\Control\\Session Manager\\Environment"))
        if (auto* v = key->value(name); v && v->isString()) return expandProfileVariables(v->text);
    if (equalsNoCase(name, "TEMP") || equalsNoCase(name, "TMP"))
        return {}; // Unix values are not Windows paths
    // getenv needs a closing NUL, which a string_view does not promise, hence the copy. An unset
    // variable reads as empty.
    const char* v = std::getenv(std::string(name).c_str());
    return v ? v : "";
}

std::string WinePrefixHost::privateTempDirectory() {
    // Made on the first call and kept for the host's lifetime; after a failure the next call tries
    // again. mkdtemp puts the final name into `pattern`.
    if (m_privateTemp.empty()) {
        const char* base = std::getenv("XDG_RUNTIME_DIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/voltisk-XXXXXX";
        if (::mkdtemp(pattern.data())) m_privateTemp = pattern; // mode 0700
    }
    return m_privateTemp.empty() ? std::string() : m_paths.fromNative(m_privateTemp);
}

std::string WinePrefixHost::userDataDirectory(bool create) {
    std::string base = m_options.dataHome;
    if (base.empty()) {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        // The XDG rules call for an absolute path, so a relative value is passed over in favour of
        // $HOME.
        if (xdg && *xdg == '/')
            base = xdg;
        else if (home && *home)
            base = std::string(home) + "/.local/share";
        else
            return {};
    }
    const std::string dir = base + "/voltisk";
    // Without `create` the folder may be missing. fromNative can still name it as long as its
    // parent exists; otherwise the answer is empty.
    if (create) {
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (ec) return {};
    }
    // the program sees it through the drive that holds it (Wine's Z: holds the whole system)
    return m_paths.fromNative(dir);
}

// Only regedit is run, by the prefix's own writer: it ends at once.
ProgramRun WinePrefixHost::runHidden(std::string_view program, std::string_view parameters) {
    // Any other program gets a default ProgramRun and is not started.
    if (!equalsNoCase(fileNamePart(program), "regedit.exe") && !equalsNoCase(program, "regedit")) return {};
    return {ProgramRun::End::Ended, regeditStandIn(*this, parameters) ? 0u : 1u};
}

std::string WinePrefixHost::runAndCapture(std::string_view program, const std::vector<std::string>& args) {
    // args[1] is the whole command line for cmd.exe; arguments after it are not looked at.
    if (!equalsNoCase(fileNamePart(program), "cmd.exe") || args.size() < 2 || !equalsNoCase(args[0], "/c"))
        return {};
    return dirCommandStandIn(*this, args[1]);
}

void WinePrefixHost::openInShell(std::string_view target, std::string_view parameters) {
    // The target stays one argument of its own, so a space or "&" in a URL is not split or
    // interpreted by a shell.
    std::vector<std::string> args{"xdg-open"};
    if (equalsNoCase(fileNamePart(target), "explorer.exe")) {
        std::string native = parameters.empty() ? std::string() : m_paths.toNative(parameters);
        // With no folder given, or one that cannot be mapped, the documents folder is opened.
        if (native.empty()) native = m_paths.toNative(specialFolder(csidl::Personal));
        if (native.empty()) return;
        args.push_back(native);
    } else if (startsWith(foldCase(target), "https://") || startsWith(foldCase(target), "http://")) {
        args.emplace_back(target);
    } else {
        return; // nothing else is handed to the desktop
    }
    if (m_options.launch)
        m_options.launch(args);
    else
        spawnDetached(args);
}

Expected<void> WinePrefixHost::createShortcut(std::string_view linkPath, std::string_view target,
                                              std::string_view workingDirectory) {
    // a failed save is silent, as the shell's own
    (void)replaceFile(linkPath, makeShellLink(target, workingDirectory, directoryExists(target)));
    return {};
}

// A pause function from the options comes first and replaces the wait entirely, even when `cancel`
// is given. Otherwise `cancel` does the waiting, and the plain sleep is for callers without one.
void WinePrefixHost::pause(int milliseconds, const Cancellation* cancel) {
    if (m_options.pause)
        m_options.pause(milliseconds);
    else if (cancel)
        cancel->sleep(milliseconds);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

namespace {

// The files of one hashing, opened by their resolved native paths.
class NativeHashSource : public HashSource {
  public:
    explicit NativeHashSource(std::vector<std::string> natives) : m_natives(std::move(natives)) {}
    ~NativeHashSource() override { close(); }
    bool open(size_t index) override {
        // An empty entry is a path that toNative could not map; it fails alone, and the others
        // keep their index.
        if (m_natives[index].empty()) return false;
        m_fd = WinePaths::openRegular(m_natives[index]);
        if (m_fd < 0) return false;
        ::posix_fadvise(m_fd, 0, 0, POSIX_FADV_SEQUENTIAL);
        // the next files are asked of the disk now, while this one is read: on a cold cache
        // the disk always has requests waiting
        for (; m_askedUpTo < std::min(index + kAskedAhead, m_natives.size() - 1); ++m_askedUpTo) {
            // m_askedUpTo only grows, so each file is asked for once: opening file 0 of ten asks
            // for 1 to 4, and opening file 1 adds only 5.
            const std::string& next = m_natives[m_askedUpTo + 1];
            const int ahead = next.empty() ? -1 : WinePaths::openRegular(next);
            // A file that cannot be opened now is just not asked for early; its own turn reports
            // the failure.
            if (ahead < 0) continue;
            ::posix_fadvise(ahead, 0, 0, POSIX_FADV_WILLNEED);
            ::close(ahead);
        }
        return true;
    }
    long long read(char* buffer, size_t size) override { return readFully(m_fd, buffer, size); }
    void close() override {
        // -1 marks the file as closed, so the destructor may call this again after the caller has.
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
    }

  private:
    static constexpr size_t kAskedAhead = 4;
    std::vector<std::string> m_natives;
    size_t m_askedUpTo = 0; // the files up to this one were asked for
    int m_fd = -1;
};

// SHA-256 or MD5 by OpenSSL's libcrypto.
class OpenSslDigester : public Digester {
  public:
    explicit OpenSslDigester(const EVP_MD* kind) : m_kind(kind), m_context(EVP_MD_CTX_new()) {}
    ~OpenSslDigester() override { EVP_MD_CTX_free(m_context); }
    OpenSslDigester(const OpenSslDigester&) = delete;
    OpenSslDigester& operator=(const OpenSslDigester&) = delete;
    // The constructor cannot report a failed allocation, so a null context shows up here. Each
    // start resets the context, which lets one digester serve many files in turn.
    bool start() override { return m_context && EVP_DigestInit_ex(m_context, m_kind, nullptr) == 1; }
    bool add(const char* bytes, size_t size) override {
        return EVP_DigestUpdate(m_context, bytes, size) == 1;
    }
    bool finish(FileDigest& out) override {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int size = 0;
        // OpenSSL sets `size` to the digest's real length, 16 bytes for MD5 and 32 for SHA-256;
        // only that much of the buffer is turned into text.
        if (EVP_DigestFinal_ex(m_context, digest, &size) != 1) return false;
        out.hex = hexDigits(digest, size);
        return true;
    }

  private:
    const EVP_MD* m_kind;
    EVP_MD_CTX* m_context;
};

} // namespace

std::vector<FileDigest> WinePrefixHost::digestFiles(const std::vector<std::string>& paths, Digest digest,
                                                    const Cancellation* cancel) {
    // Resolved up front, one entry per path even when it is empty, so that an index means the same
    // file in both lists.
    std::vector<std::string> natives;
    natives.reserve(paths.size());
    for (const std::string& path : paths)
        natives.push_back(m_paths.toNative(path));
    NativeHashSource source(std::move(natives));
    if (digest == Digest::ByteSum) {
        ByteSumDigester sum;
        return voltisk::digestFiles(paths.size(), source, sum, cancel);
    }
    // Whatever is neither the byte sum nor MD5 is hashed with SHA-256.
    OpenSslDigester library(digest == Digest::Md5 ? EVP_md5() : EVP_sha256());
    return voltisk::digestFiles(paths.size(), source, library, cancel);
}

HttpAnswer WinePrefixHost::httpGet(std::string_view url, const Cancellation* cancel) {
    // A function from the options gets the URL alone; the cancellation and the wait limit apply
    // only to the real request.
    if (m_options.http) return m_options.http(url);
    HttpLimits limits;
    limits.cancel = cancel;
    limits.waitSeconds = m_options.httpWaitSeconds;
    return curlHttpGet(url, limits);
}

int WinePrefixHost::processors() {
    return allowedProcessors();
}

DateTime WinePrefixHost::now() {
    if (m_options.clock) return m_options.clock();
    return toLocal(std::time(nullptr));
}

RegionalSettings WinePrefixHost::regional() {
    // The locale fills in all the settings first, and the registry then replaces single ones. A
    // missing, empty or non-text value leaves the locale's choice in place.
    RegionalSettings settings = regionalForLocale(m_options.locale);
    if (auto* key = userHive().find("Control Panel\\International")) {
        auto take = [&](const char* name, std::string& field) {
            if (auto* v = key->value(name); v && v->isString() && !v->text.empty()) field = v->text;
        };
        take("sShortDate", settings.shortDate);
        take("sTimeFormat", settings.longTime);
        take("sDate", settings.dateSeparator);
        take("sDecimal", settings.decimalSeparator);
        take("s1159", settings.amSymbol);
        take("s2359", settings.pmSymbol);
    }
    return settings;
}

std::string WinePrefixHost::toNativePath(std::string_view windowsPath) {
    return m_paths.toNative(windowsPath);
}

std::string WinePrefixHost::fromNativePath(std::string_view nativePath) {
    return m_paths.fromNative(nativePath);
}

} // namespace voltisk
