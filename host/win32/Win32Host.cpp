/*
 * Carries out file, registry, process, shell, network and clock work through Win32 calls. Text
 * arrives as UTF-8, goes through wide or winPath into the wide-character calls and comes back
 * through narrow. Files named for reading are opened by openRead, which accepts only files on a
 * disk. Failures are generally handed back as values, and where the system's own words are wanted
 * lastFailure must run before another call replaces the thread's error. The host itself keeps its
 * options and the path of a private temporary folder, which is made on first request and removed
 * on destruction if it is empty.
 */
#include "host/win32/Win32Host.h"
#include "host/common/HttpRequest.h"

#include "host/Cancellation.h"

#include "host/common/FileHashing.h"
#include "host/common/ScratchBuffer.h"
#include "host/text/Text.h"

// Winsock before windows.h, and windows.h before the shell's headers.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <windows.h>

#include <bcrypt.h>
#include <sddl.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace voltisk {

namespace {

// Converts in two calls, the first only for the length. Empty text returns early because the
// system call treats a length of 0 as an error. The length is passed without a terminator, which
// the wstring supplies itself.
std::wstring wide(std::string_view utf8) {
    if (utf8.empty()) return {};
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

// The same two steps the other way; length counts wide units without a terminating zero.
std::string narrow(const wchar_t* text, size_t length) {
    if (length == 0) return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), out.data(), n, nullptr, nullptr);
    return out;
}
std::string narrow(const std::wstring& text) {
    return narrow(text.data(), text.size());
}

// Windows collapses doubled separators itself, except in a few APIs: do it once here.
std::wstring winPath(std::string_view utf8) {
    std::wstring path = wide(utf8);
    std::wstring out;
    out.reserve(path.size());
    for (size_t i = 0; i < path.size(); ++i) {
        // Slashes are turned first, so that a mixed pair collapses too: "C:/a//b" becomes
        // "C:\a\b". In "//srv/x" the second separator sits at i = 1 and is kept.
        wchar_t c = path[i] == L'/' ? L'\\' : path[i];
        // keep a leading "\\" of a network path
        if (c == L'\\' && !out.empty() && out.back() == L'\\' && i > 1) continue;
        out += c;
    }
    return out;
}

HKEY rootKey(RegRoot root) {
    switch (root) {
    case RegRoot::ClassesRoot:
        return HKEY_CLASSES_ROOT;
    case RegRoot::CurrentUser:
        return HKEY_CURRENT_USER;
    case RegRoot::LocalMachine:
        return HKEY_LOCAL_MACHINE;
    }
    // A value outside the cases falls back to the current user's keys.
    return HKEY_CURRENT_USER;
}

// Owns an open registry key and closes it on destruction. A value that is missing or cannot be
// read gives an empty string; only one of a type other than text gives a failure.
class Win32RegKey : public RegKey {
  public:
    explicit Win32RegKey(HKEY key) : m_key(key) {}
    ~Win32RegKey() override { RegCloseKey(m_key); }
    Expected<std::string> readString(std::string_view valueName) const override {
        std::wstring name = wide(valueName);
        DWORD type = 0, size = 0;
        // Called without a buffer, this yields the type and the size in bytes, so the type can be
        // refused before anything is read.
        LONG rc = RegQueryValueExW(m_key, name.c_str(), nullptr, &type, nullptr, &size);
        if (rc == ERROR_FILE_NOT_FOUND) return std::string();
        if (rc != ERROR_SUCCESS && rc != ERROR_MORE_DATA) return std::string();
        if (type != REG_SZ && type != REG_EXPAND_SZ) return RegistryError::invalidType(valueName);
        // One unit more than reported: 10 bytes make 5 + 1 units, and 12 bytes are offered to the
        // second call.
        std::wstring data(size / sizeof(wchar_t) + 1, L'\0');
        DWORD bytes = static_cast<DWORD>(data.size() * sizeof(wchar_t));
        if (RegQueryValueExW(m_key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()),
                             &bytes) != ERROR_SUCCESS)
            return std::string();
        // bytes now holds what was really delivered, which replaces the earlier estimate.
        data.resize(bytes / sizeof(wchar_t));
        // Registry text may be stored with no terminating zero, with one or with several, so all
        // at the end are dropped.
        while (!data.empty() && data.back() == L'\0')
            data.pop_back();
        return narrow(data);
    }

  private:
    HKEY m_key;
};

// Closes a kernel handle on destruction. It cannot be copied, since two owners would close the
// same handle twice.
class Handle {
  public:
    explicit Handle(HANDLE h = INVALID_HANDLE_VALUE) : m_h(h) {}
    ~Handle() { reset(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return m_h; }
    // Win32 calls report failure with one value or the other: CreateFileW with
    // INVALID_HANDLE_VALUE, others with null. Neither may reach CloseHandle.
    bool valid() const { return m_h != INVALID_HANDLE_VALUE && m_h != nullptr; }
    // Closes what is held before taking h, so h must not be the handle already owned.
    void reset(HANDLE h = INVALID_HANDLE_VALUE) {
        if (valid()) CloseHandle(m_h);
        m_h = h;
    }

  private:
    HANDLE m_h;
};

// Reads a file from front to back through a handle it owns. read, skip and atEnd share one
// position, the file pointer the system keeps for the handle.
class Win32InputFile : public InputFile {
  public:
    explicit Win32InputFile(HANDLE h) : m_file(h) {}
    // Goes on until count bytes are there or nothing more comes. An error ends it like the end of
    // the file, so a short result can mean either. The full count is allocated beforehand.
    std::string read(size_t count) override {
        std::string bytes(count, '\0');
        size_t done = 0;
        while (done < count) {
            DWORD got = 0;
            if (!ReadFile(m_file.get(), bytes.data() + done, static_cast<DWORD>(count - done), &got,
                          nullptr) ||
                got == 0)
                break;
            done += got;
        }
        bytes.resize(done);
        return bytes;
    }
    // Moving by zero from the current place reports the position without changing it. If the
    // system cannot answer, the result is true, so that a reading loop stops.
    bool atEnd() override {
        LARGE_INTEGER size{}, position{}, zero{};
        if (!GetFileSizeEx(m_file.get(), &size) ||
            !SetFilePointerEx(m_file.get(), zero, &position, FILE_CURRENT))
            return true;
        return position.QuadPart >= size.QuadPart;
    }
    bool skip(uint64_t count) override {
        LARGE_INTEGER size{}, position{}, zero{}, step{};
        if (!GetFileSizeEx(m_file.get(), &size) ||
            !SetFilePointerEx(m_file.get(), zero, &position, FILE_CURRENT))
            return false;
        // The system would move past the end without complaint, so the room left is checked first:
        // at byte 90 of 100, skip(20) returns false and the position stays.
        if (static_cast<uint64_t>(size.QuadPart - position.QuadPart) < count) return false;
        step.QuadPart = static_cast<LONGLONG>(count);
        return SetFilePointerEx(m_file.get(), step, nullptr, FILE_CURRENT) != 0;
    }

  private:
    Handle m_file;
};

// Attributes of what a path names, links followed.
bool attributesOf(std::string_view path, DWORD& attributes) {
    if (path.empty()) return false;
    std::wstring p = winPath(path);
    attributes = GetFileAttributesW(p.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    // GetFileAttributesW describes the link itself; opening the path normally reaches its target.
    // An access of 0 is enough to ask for attributes, and backup semantics lets the open succeed
    // on a folder.
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        Handle h(CreateFileW(p.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        BY_HANDLE_FILE_INFORMATION info{};
        if (!h.valid() || !GetFileInformationByHandle(h.get(), &info)) return false; // a dangling link
        attributes = info.dwFileAttributes;
    }
    return true;
}

// A file opened for reading only when it is a file on a disk: a pipe, a console or another
// device (\\.\pipe\x, CON, NUL) could block a read for ever or never end, and a folder has
// nothing to read. INVALID_HANDLE_VALUE otherwise.
HANDLE openRead(std::string_view path, DWORD flags = FILE_ATTRIBUTE_NORMAL) {
    // Others may go on reading and writing the file, but without FILE_SHARE_DELETE they cannot
    // delete or rename it while it is open.
    HANDLE h = CreateFileW(winPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, flags, nullptr);
    // The kind can be asked only of an open handle, so a pipe or device is opened first and closed
    // again unread.
    if (h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_DISK) {
        CloseHandle(h);
        return INVALID_HANDLE_VALUE;
    }
    return h;
}

// Writes at most 1 MiB at a time, since WriteFile counts in 32 bits, and goes on where a partial
// write stopped. A write of 0 bytes counts as a failure, or the loop might never end.
bool writeAll(HANDLE h, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD wrote = 0;
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1 << 20));
        if (!WriteFile(h, bytes.data() + done, chunk, &wrote, nullptr) || wrote == 0) return false;
        done += wrote;
    }
    return true;
}

std::string localeInfo(LCTYPE type) {
    wchar_t buf[128];
    int n = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, buf, 128);
    // The count includes the terminating zero: 1 means an empty value and 0 a failure, and both
    // give an empty string.
    return n > 1 ? narrow(buf, static_cast<size_t>(n - 1)) : std::string();
}

} // namespace

Win32Host::Win32Host(Options options) : m_options(std::move(options)) {}

Win32Host::~Win32Host() {
    if (!m_privateTemp.empty()) RemoveDirectoryW(wide(m_privateTemp).c_str()); // only when left empty
}

// Ignores its parameters and splits the process's own UTF-16 command line, because a narrow argv
// has been through the ANSI code page and may have lost characters. Place 0, the program, is left
// out.
std::vector<std::string> Win32Host::arguments(int, char**) {
    int count = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> args;
    for (int i = 1; argv && i < count; ++i)
        args.push_back(narrow(argv[i], wcslen(argv[i])));
    // The array and its strings are one block, so a single LocalFree releases them, after the last
    // has been copied.
    if (argv) LocalFree(argv);
    return args;
}

Expected<std::unique_ptr<RegKey>> Win32Host::openKey(RegRoot root, std::string_view path) {
    // The path is taken relative to the root key, so separators in front of it are dropped.
    while (!path.empty() && path.front() == '\\')
        path.remove_prefix(1);
    HKEY key = nullptr;
    // Every failure reads as absent, a refused access included.
    if (RegOpenKeyExW(rootKey(root), wide(path).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return HostFailure::absent();
    return std::unique_ptr<RegKey>(std::make_unique<Win32RegKey>(key));
}

// A link counts as what it leads to, and a dangling one is neither a file nor a folder.
bool Win32Host::fileExists(std::string_view path) {
    DWORD a = 0;
    return attributesOf(path, a) && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool Win32Host::directoryExists(std::string_view path) {
    DWORD a = 0;
    return attributesOf(path, a) && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// The volume's serial number and the file index together name a folder whatever path leads to it,
// so two spellings of one place give the same pair.
std::optional<FileIdentity> Win32Host::directoryIdentity(std::string_view path) {
    // CreateFileW opens a folder only with backup semantics; no access right is requested, since
    // only information is read.
    HANDLE h = CreateFileW(winPath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info;
    const bool ok =
        GetFileInformationByHandle(h, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    CloseHandle(h);
    if (!ok) return std::nullopt;
    // The index comes in two halves of 32 bits; the cast before the shift keeps the upper one from
    // being lost.
    return FileIdentity{info.dwVolumeSerialNumber,
                        (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

// Calls visit during the search, one entry at a time, in the order the file system gives. A search
// that fails at the start looks like one that found nothing. Nothing here singles out "." and
// "..", so the visitor meets them whenever folders are let through.
void Win32Host::enumerate(std::string_view pattern, uint32_t wanted, const EntryVisitor& visit, Detail) {
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileExW(winPath(pattern).c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                                   nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE) return;
    // Closes the search even when visit throws. A search handle needs FindClose, so Handle with
    // its CloseHandle would not do.
    struct Closer {
        HANDLE h;
        ~Closer() { FindClose(h); }
    } closer{find};
    do {
        DirEntry e;
        e.attributes = data.dwFileAttributes;
        // An entry is skipped if it has any special kind that wanted lacks: one with kinds A and B
        // is left out when only A is wanted, while one with none passes. continue still runs the
        // loop's condition, so the search moves on.
        if ((e.attributes & attr::AllSpecialKinds & ~wanted) != 0) continue;
        e.name = narrow(data.cFileName, wcslen(data.cFileName));
        e.size =
            e.isDirectory()
                ? 0
                : static_cast<int64_t>((static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
        visit(e);
    } while (FindNextFileW(find, &data));
}

// Takes the size from the directory entry without opening the file, so a file another program
// holds locked can be measured too. -1 means not found, and a folder counts as 0. Wildcards in
// path would give the first match.
int64_t Win32Host::fileSize(std::string_view path) {
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(winPath(path).c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return -1;
    FindClose(find);
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return 0;
    return static_cast<int64_t>((static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
}

std::optional<DateTime> Win32Host::modificationTime(std::string_view path) {
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(winPath(path).c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return std::nullopt;
    FindClose(find);
    FILETIME local;
    WORD date = 0, time = 0;
    // The DOS form serves to split the time into fields. It starts at 1980 and counts in steps of
    // two seconds; a time it cannot hold gives no result.
    if (!FileTimeToLocalFileTime(&data.ftLastWriteTime, &local) ||
        !FileTimeToDosDateTime(&local, &date, &time))
        return std::nullopt;
    // The date packs 7 bits of year, 4 of month and 5 of day: 0x5A21 holds 45, 1 and 1, and the
    // year becomes 2025. Seconds are stored halved, so 15 stands for 30.
    return DateTime{1980 + (date >> 9), (date >> 5) & 0xF,  date & 0x1F,
                    time >> 11,         (time >> 5) & 0x3F, (time & 0x1F) * 2};
}

namespace {
// The file a path names, opened for reading: absent when nothing is there, the failure naming
// the path when it is a folder or cannot be opened.
Expected<HANDLE> openExisting(std::string_view path) {
    DWORD a = 0;
    // Asking for the attributes first is what tells absent from unreadable, as openRead gives the
    // same value for both.
    if (!attributesOf(path, a)) return HostFailure::absent();
    HANDLE h = !(a & FILE_ATTRIBUTE_DIRECTORY) ? openRead(path) : INVALID_HANDLE_VALUE;
    if (h == INVALID_HANDLE_VALUE)
        return HostFailure::unreadable("Cannot open file \"" + std::string(path) + "\"");
    // The handle now belongs to the caller, who has to close it.
    return h;
}
} // namespace

// Gives the whole file or a failure, never a part of it. A file of exactly limit bytes still
// passes.
Expected<std::string> Win32Host::readFile(std::string_view path, size_t limit) {
    const Expected<HANDLE> opened = openExisting(path);
    if (!opened) return opened.failure();
    Handle h(*opened);
    std::string bytes;
    LARGE_INTEGER size{};
    // the size is a hint only: the bound is kept on the bytes read
    if (GetFileSizeEx(h.get(), &size) && size.QuadPart > 0) {
        // A file already known to be too large is refused before any of it is read or memory is
        // reserved.
        if (static_cast<uint64_t>(size.QuadPart) > limit) return FileTooLarge::failure(path, limit);
        bytes.reserve(static_cast<size_t>(size.QuadPart) + 1);
    }
    char buf[65536];
    DWORD got = 0;
    while (true) {
        if (!ReadFile(h.get(), buf, sizeof buf, &got, nullptr))
            return HostFailure::unreadable("Cannot read file \"" + std::string(path) + "\"");
        if (got == 0) break;
        bytes.append(buf, got);
        // The file may have grown since its size was asked. Checking after each piece keeps the
        // excess to one buffer at most.
        if (bytes.size() > limit) return FileTooLarge::failure(path, limit);
    }
    return bytes;
}

Expected<std::unique_ptr<InputFile>> Win32Host::openForReading(std::string_view path) {
    const Expected<HANDLE> opened = openExisting(path);
    if (!opened) return opened.failure();
    return std::unique_ptr<InputFile>(std::make_unique<Win32InputFile>(*opened));
}

namespace {
// What the last failed call of this thread says, in the system's words.
HostFailure lastFailure(HostFailure::Kind kind) {
    // Fetched first, because the calls below may set an error of their own.
    const DWORD error = GetLastError();
    // Only for reading does a missing file or folder count as absent; when writing, a missing
    // folder is a failure to be explained.
    if (kind == HostFailure::Kind::Unreadable &&
        (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND))
        return {HostFailure::Kind::Absent, {}};
    // With ALLOCATE_BUFFER the system stores the address of its own buffer here, hence the cast,
    // and LocalFree releases it. IGNORE_INSERTS leaves placeholders such as %1 alone, as no
    // arguments are given for them.
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                            FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // An error the system has no message for is given by its number.
    std::wstring words = length ? std::wstring(text, length) : L"error " + std::to_wstring(error);
    if (text) LocalFree(text);
    // System messages end in a full stop and a line break, which would spoil a line the words are
    // put into.
    while (!words.empty() && (words.back() == L'\r' || words.back() == L'\n' || words.back() == L'.'))
        words.pop_back();
    return {kind, narrow(words)};
}
} // namespace

// Writes a new file beside the target and then renames it over the target, so a failed write
// leaves the old content untouched. Being in the same folder keeps the rename within one volume,
// with no copying.
Expected<void> Win32Host::replaceFile(std::string_view path, std::string_view bytes) {
    if (directoryExists(path)) return HostFailure{HostFailure::Kind::Unwritable, "a folder has that name"};
    std::wstring target = winPath(path);
    // The process id and tick count make a clash unlikely, and CREATE_NEW below fails on one
    // instead of overwriting.
    std::wstring temp = target + L"." + std::to_wstring(GetCurrentProcessId()) + L"-" +
                        std::to_wstring(GetTickCount64()) + L".tmp";
    bool ok;
    {
        // Opened without sharing, so the enclosing block has to close the handle before the file
        // can be renamed.
        Handle h(
            CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!h.valid()) return lastFailure(HostFailure::Kind::Unwritable);
        // The content is forced to the disk before the rename, or the final name could refer to
        // data not yet written if the machine stops.
        ok = writeAll(h.get(), bytes) && FlushFileBuffers(h.get());
    }
    // The move is tried only after a complete write and flush.
    ok = ok && MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (ok) return {};
    const HostFailure failed = lastFailure(HostFailure::Kind::Unwritable); // before the delete
    DeleteFileW(temp.c_str());
    return failed;
}

namespace {
// Supplies the system calls below BufferedScratchFile on a handle it owns. A raw read may return
// less than was asked, with 0 for the end and -1 for an error.
class Win32ScratchFile : public BufferedScratchFile {
  public:
    explicit Win32ScratchFile(HANDLE h) : m_file(h) {}

  protected:
    long long rawRead(char* into, size_t size) override {
        DWORD got = 0;
        if (!ReadFile(m_file.get(), into, static_cast<DWORD>(std::min<size_t>(size, 1 << 20)), &got, nullptr))
            return -1;
        return got;
    }
    bool rawWrite(std::string_view bytes) override { return writeAll(m_file.get(), bytes); }
    bool rawSeekToStart() override {
        LARGE_INTEGER zero{};
        return SetFilePointerEx(m_file.get(), zero, nullptr, FILE_BEGIN) != 0;
    }

  private:
    Handle m_file; // opened to be deleted on close
};
} // namespace

std::unique_ptr<ScratchFile> Win32Host::createScratchFile(std::string_view path) {
    // Only the owner may open it; CREATE_NEW fails on any existing name, and a reparse point is
    // not followed.
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    SECURITY_ATTRIBUTES security{sizeof(SECURITY_ATTRIBUTES), nullptr, FALSE};
    // In the descriptor text, P keeps the folder's inheritable entries out, and the single entry
    // gives full access (FA) to the owner rights identity (OW).
    if (ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;;FA;;;OW)", SDDL_REVISION_1, &descriptor,
                                                             nullptr))
        security.lpSecurityDescriptor = descriptor;
    // A share mode of 0 keeps others from opening the file while it is held. The temporary
    // attribute asks the system to keep the data in memory where it can.
    HANDLE h = CreateFileW(
        winPath(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, &security, CREATE_NEW,
        FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    // The descriptor is needed only during the creation and is freed whether or not that
    // succeeded.
    if (descriptor) LocalFree(descriptor);
    if (h == INVALID_HANDLE_VALUE) return nullptr;
    return std::make_unique<Win32ScratchFile>(h);
}

bool Win32Host::deleteFile(std::string_view path) {
    return DeleteFileW(winPath(path).c_str()) != 0;
}

uint32_t Win32Host::driveType(std::string_view root) {
    return GetDriveTypeW(wide(root).c_str());
}

DiskSpace Win32Host::diskSpace(std::string_view root) {
    ULARGE_INTEGER available{}, total{}, totalFree{};
    // The first figure, what the user's quota leaves, is asked for but not returned: the free
    // space given is the whole volume's. A failure gives -1 for both numbers.
    if (!GetDiskFreeSpaceExW(wide(root).c_str(), &available, &total, &totalFree)) return {-1, -1};
    return {static_cast<int64_t>(total.QuadPart), static_cast<int64_t>(totalFree.QuadPart)};
}

// The mode holds for the whole process. The former one is returned, so a caller can put it back.
uint32_t Win32Host::setCriticalErrorMode(uint32_t mode) {
    return SetErrorMode(mode);
}

std::string Win32Host::toNativePath(std::string_view windowsPath) {
    return std::string(windowsPath);
}

// Qt's dialogs give "C:/Backup": the logic's paths have Windows' own separators.
std::string Win32Host::fromNativePath(std::string_view nativePath) {
    std::string path(nativePath);
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

std::string Win32Host::executablePath() {
    // 32768 units is room for the longest path Windows handles. If the call fails, n is 0 and the
    // result is empty.
    std::wstring buf(32768, L'\0');
    DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
    return narrow(buf.data(), n);
}

std::string Win32Host::specialFolder(int csidl) {
    PIDLIST_ABSOLUTE pidl = nullptr;
    // Works in two steps, from the folder's number to an item list and from there to a path. A
    // folder that exists only in the shell has no path and gives an empty string.
    if (SHGetSpecialFolderLocation(nullptr, csidl, &pidl) != S_OK || !pidl) return {};
    wchar_t path[MAX_PATH + 1] = {};
    BOOL ok = SHGetPathFromIDListW(pidl, path);
    // The list belongs to the caller, so it is freed before the result is looked at.
    CoTaskMemFree(pidl);
    if (!ok) return {};
    return withoutTrailingSeparators(narrow(path, wcslen(path)));
}

// With create false the path is returned whether or not the folder exists. Only the last level is
// ever made, so the parent has to be there.
std::string Win32Host::userDataDirectory(bool create) {
    const std::string local = specialFolder(csidl::LocalAppData);
    if (local.empty()) return {};
    const std::string dir = local + "\\Voltisk";
    // A folder that already exists is no failure, which also covers two processes making it at the
    // same moment.
    if (create && !CreateDirectoryW(winPath(dir).c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        return {};
    return dir;
}

std::string Win32Host::environment(std::string_view name) {
    std::wstring n = wide(name);
    // This size includes the terminating zero, while the second call returns the length without
    // it, so the value is cut to got. An unset variable and an empty one both give an empty
    // string.
    DWORD size = GetEnvironmentVariableW(n.c_str(), nullptr, 0);
    if (size == 0) return {};
    std::wstring value(size, L'\0');
    DWORD got = GetEnvironmentVariableW(n.c_str(), value.data(), size);
    return narrow(value.data(), got);
}

// The folder is made once and its path remembered, so later calls get the same one. If making it
// fails, the member stays empty and the next call tries again.
std::string Win32Host::privateTempDirectory() {
    if (m_privateTemp.empty()) {
        // a new folder below this user's own temporary folder
        wchar_t base[MAX_PATH + 1];
        DWORD n = GetTempPathW(MAX_PATH + 1, base);
        if (n == 0) return {};
        // GetTempPathW ends its path with a separator, so the name can follow directly.
        std::wstring dir = std::wstring(base, n) + L"voltisk-" + std::to_wstring(GetCurrentProcessId()) +
                           L"-" + std::to_wstring(GetTickCount64());
        // CreateDirectoryW fails on an existing name, so a folder made by somebody else is not
        // taken over.
        if (CreateDirectoryW(dir.c_str(), nullptr)) m_privateTemp = narrow(dir);
    }
    return m_privateTemp;
}

ProgramRun Win32Host::runHidden(std::string_view program, std::string_view parameters) {
    // Kept in named strings because info holds only pointers into them, which must last through
    // the call.
    const std::wstring file = wide(program), arguments = wide(parameters);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    // NOCLOSEPROCESS hands over the process handle the wait needs, NO_UI suppresses error windows,
    // and NOASYNC makes the call finish its work before returning.
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    info.lpFile = file.c_str();
    info.lpParameters = arguments.c_str();
    info.nShow = SW_HIDE;
    // The call can succeed without a process, for instance when a running program takes over the
    // request; there is nothing to wait for then.
    if (!ShellExecuteExW(&info) || !info.hProcess) return {};
    Handle process(info.hProcess);
    // When the time is up the program is left running and only the handle is closed.
    if (WaitForSingleObject(process.get(), 1000u * kProgramWaitSeconds) != WAIT_OBJECT_0)
        return {ProgramRun::End::StillRunning, 0};
    DWORD code = 0;
    if (!GetExitCodeProcess(process.get(), &code)) return {ProgramRun::End::StillRunning, 0};
    return {ProgramRun::End::Ended, code};
}

// Returns what the program writes to standard output, as UTF-8. Arguments are joined with single
// spaces and no quoting, so one that contains spaces must arrive already quoted.
std::string Win32Host::runAndCapture(std::string_view program, const std::vector<std::string>& args) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return {};
    Handle reader(readEnd), writer(writeEnd);
    // The pipe was made with both ends inheritable, but the child needs only the one for writing,
    // so the reading end is taken out.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    std::wstring commandLine = wide(program);
    for (const std::string& a : args)
        commandLine += L" " + wide(a);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_HIDE;
    si.hStdOutput = writeEnd;
    // STARTF_USESTDHANDLES replaces all three streams together, so error output and input have to
    // be passed on explicitly.
    si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION pi{};
    // CreateProcessW may write into the command line, so it gets the string's own buffer rather
    // than a constant.
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                        nullptr, &si, &pi))
        return {};
    writer.reset(); // the child holds the only write end now: reading ends with its output
    std::string bytes;
    char buf[4096];
    DWORD got = 0;
    // Once the child's end is closed and the pipe is empty, ReadFile fails, which is the normal
    // way out. Reading comes before the wait because a child with more output than the pipe holds
    // would block and never exit.
    while (ReadFile(readEnd, buf, sizeof buf, &got, nullptr) && got > 0)
        bytes.append(buf, got);
    WaitForSingleObject(pi.hProcess, INFINITE);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    // the console writes its OEM code page; the logic works in UTF-8
    int n = MultiByteToWideChar(GetOEMCP(), 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(GetOEMCP(), 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), n);
    return narrow(text);
}

void Win32Host::openInShell(std::string_view target, std::string_view parameters) {
    // A null verb asks for the target's default action. The temporary strings live until the whole
    // statement ends, so their pointers hold during the call. The outcome is not looked at.
    ShellExecuteW(nullptr, nullptr, wide(target).c_str(),
                  parameters.empty() ? nullptr : wide(parameters).c_str(), nullptr, SW_SHOWNORMAL);
}

Expected<void> Win32Host::createShortcut(std::string_view linkPath, std::string_view target,
                                         std::string_view workingDirectory) {
    HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // Each successful initialisation needs its own CoUninitialize, also when COM was already
    // running on the thread. If the thread is in another kind of apartment the first call fails,
    // nothing is undone, and the link is still tried.
    struct Uninit {
        HRESULT hr;
        ~Uninit() {
            if (SUCCEEDED(hr)) CoUninitialize();
        }
    } uninit{init};
    IShellLinkW* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&link))))
        return HostFailure::unwritable("Cannot create the shell link object");
    // A second interface of the same object: IShellLinkW takes the fields and IPersistFile writes
    // them to disk. Each holds its own reference and is released separately.
    IPersistFile* file = nullptr;
    if (FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        link->Release();
        return HostFailure::unwritable("The shell link object has no IPersistFile interface");
    }
    link->SetPath(wide(target).c_str());
    link->SetWorkingDirectory(wide(workingDirectory).c_str());
    file->Save(winPath(linkPath).c_str(), FALSE); // a failed save is not reported
    // Both references go before the return, while COM is still initialised; uninit ends it
    // afterwards.
    file->Release();
    link->Release();
    return {};
}

void Win32Host::pause(int milliseconds, const Cancellation* cancel) {
    if (cancel)
        cancel->sleep(milliseconds);
    else
        Sleep(static_cast<DWORD>(milliseconds));
}

namespace {

// Reads until `size` bytes or the end; the bytes read, -1 on an error.
long long readFully(HANDLE file, char* buffer, size_t size) {
    size_t got = 0;
    while (got < size) {
        DWORD n = 0;
        // ReadFile counts in 32 bits, so a request is capped at 1 GiB and the loop asks for the
        // rest.
        const DWORD want = static_cast<DWORD>(std::min<size_t>(size - got, 1u << 30));
        // Bytes read before the error are given up: a partial count would look like a file that
        // ended early.
        if (!ReadFile(file, buffer + got, want, &n, nullptr)) return -1;
        if (n == 0) break;
        got += n;
    }
    return static_cast<long long>(got);
}

// Opens the listed files by index, one at a time. It refers to the caller's list without copying
// it, so the list must outlive it. open overwrites m_file, so the file before has to be closed
// first.
class Win32HashSource : public HashSource {
  public:
    explicit Win32HashSource(const std::vector<std::string>& paths) : m_paths(paths) {}
    ~Win32HashSource() override { close(); }
    bool open(size_t index) override {
        // The flag tells the cache that reading goes from front to back, so it can read ahead.
        m_file = openRead(m_paths[index], FILE_FLAG_SEQUENTIAL_SCAN);
        return m_file != INVALID_HANDLE_VALUE;
    }
    long long read(char* buffer, size_t size) override { return readFully(m_file, buffer, size); }
    // Can be called again without harm, as the destructor does after an ordinary close.
    void close() override {
        if (m_file != INVALID_HANDLE_VALUE) CloseHandle(m_file);
        m_file = INVALID_HANDLE_VALUE;
    }

  private:
    const std::vector<std::string>& m_paths;
    HANDLE m_file = INVALID_HANDLE_VALUE;
};

// SHA-256 or MD5 by the system's CNG (bcrypt.dll, Windows Vista and later).
class CngDigester : public Digester {
  public:
    // One provider serves many digests: start makes a hash, add feeds it and finish delivers and
    // drops it. A provider that cannot be opened is not reported here, but start then returns
    // false.
    CngDigester(const wchar_t* algorithm, size_t digestBytes) : m_digestBytes(digestBytes) {
        if (BCryptOpenAlgorithmProvider(&m_algorithm, algorithm, nullptr, 0) != 0) m_algorithm = nullptr;
    }
    ~CngDigester() override {
        // The hash goes before the provider it was made from.
        drop();
        if (m_algorithm) BCryptCloseAlgorithmProvider(m_algorithm, 0);
    }
    CngDigester(const CngDigester&) = delete;
    CngDigester& operator=(const CngDigester&) = delete;
    bool start() override {
        // Clears a hash left over from a digest that was broken off before finish.
        drop();
        return m_algorithm && BCryptCreateHash(m_algorithm, &m_hash, nullptr, 0, nullptr, 0, 0) == 0;
    }
    // Needs a start that succeeded. The library counts in 32 bits, so larger input is fed in
    // pieces of 1 GiB.
    bool add(const char* bytes, size_t size) override {
        while (size > 0) {
            const ULONG piece = static_cast<ULONG>(std::min<size_t>(size, 1u << 30));
            if (BCryptHashData(m_hash, reinterpret_cast<PUCHAR>(const_cast<char*>(bytes)), piece, 0) != 0)
                return false;
            bytes += piece;
            size -= piece;
        }
        return true;
    }
    bool finish(FileDigest& out) override {
        // The digests made here take 16 or 32 bytes; a length above 64 is refused below instead of
        // overrunning the buffer.
        uint8_t digest[64];
        const bool done = m_hash && m_digestBytes <= sizeof digest &&
                          BCryptFinishHash(m_hash, digest, static_cast<ULONG>(m_digestBytes), 0) == 0;
        // A finished hash takes no more data, so it is dropped whether or not the digest came out.
        drop();
        if (done) out.hex = hexDigits(digest, m_digestBytes);
        return done;
    }

  private:
    void drop() {
        if (m_hash) BCryptDestroyHash(m_hash);
        m_hash = nullptr;
    }
    size_t m_digestBytes;
    BCRYPT_ALG_HANDLE m_algorithm = nullptr;
    BCRYPT_HASH_HANDLE m_hash = nullptr;
};

} // namespace

Expected<std::string> Win32Host::readStart(std::string_view path, size_t count) {
    HANDLE file = openRead(path, 0);
    if (file == INVALID_HANDLE_VALUE) return lastFailure(HostFailure::Kind::Unreadable);
    std::string bytes(count, '\0');
    const long long got = readFully(file, bytes.data(), count);
    // Saved before CloseHandle, which could replace the thread's last error.
    const HostFailure failed = got < 0 ? lastFailure(HostFailure::Kind::Unreadable) : HostFailure{};
    CloseHandle(file);
    if (got < 0) return failed;
    // A file shorter than count gives just the bytes it has.
    bytes.resize(static_cast<size_t>(got));
    return bytes;
}

std::vector<FileDigest> Win32Host::digestFiles(const std::vector<std::string>& paths, Digest digest,
                                               const Cancellation* cancel) {
    Win32HashSource source(paths);
    if (digest == Digest::ByteSum) {
        ByteSumDigester sum;
        // The namespace is spelled out because the bare name would find this member function,
        // which hides the free one.
        return voltisk::digestFiles(paths.size(), source, sum, cancel);
    }
    // Algorithm and length must agree: 16 bytes for MD5, 32 for SHA-256. Any value other than
    // ByteSum and Md5 is taken as SHA-256.
    CngDigester library(digest == Digest::Md5 ? BCRYPT_MD5_ALGORITHM : BCRYPT_SHA256_ALGORITHM,
                        digest == Digest::Md5 ? 16 : 32);
    return voltisk::digestFiles(paths.size(), source, library, cancel);
}

HttpAnswer Win32Host::httpGet(std::string_view url, const Cancellation* cancel) {
    HttpLimits limits;
    limits.cancel = cancel;
    return winsockHttpGet(url, limits);
}

namespace {
// Waits up to `milliseconds` until the socket can be written (a connection made) or read, in
// slices of 50 ms so that a cancellation ends the wait at once. False when the time ran out,
// the wait was cancelled or the socket failed.
bool waitForSocket(SOCKET s, bool forWriting, ULONGLONG milliseconds, const Cancellation* cancel,
                   bool* ranOut = nullptr) {
    const ULONGLONG end = GetTickCount64() + milliseconds;
    for (;;) {
        if (cancel && cancel->cancelled()) return false;
        const ULONGLONG now = GetTickCount64();
        // Only this exit sets *ranOut, so a caller can tell an expired wait from a cancelled or
        // failed one.
        if (now >= end) {
            if (ranOut) *ranOut = true;
            return false;
        }
        // select overwrites the sets with its result, so they are filled anew in each round.
        fd_set ready, failed;
        FD_ZERO(&ready);
        FD_ZERO(&failed);
        FD_SET(s, &ready);
        FD_SET(s, &failed);
        // With 30 ms left the slice is 30, otherwise 50; the timeval takes it in microseconds, so
        // 50 becomes 50000.
        const ULONGLONG slice = std::min<ULONGLONG>(end - now, 50);
        timeval wait{0, static_cast<long>(slice * 1000)};
        // a failed connection shows in the exception set; for reading that set would mean
        // out-of-band data, which this exchange never asks for
        const int n = forWriting ? select(0, nullptr, &ready, &failed, &wait)
                                 : select(0, &ready, nullptr, nullptr, &wait);
        if (n < 0 || (forWriting && FD_ISSET(s, &failed))) return false;
        // An n of 0 means that the slice passed without an event, and the loop checks for
        // cancellation and time again.
        if (n > 0) return true;
    }
}
} // namespace

// The answer shows how far the exchange came: answered once a status line was read, complete only
// when the server closed the connection and any stated length matches the body.
HttpAnswer winsockHttpGet(std::string_view url, const HttpLimits& limits) {
    // A plain socket, so that the request is exactly ours: request line with HTTP/1.0, Host,
    // Keep-Alive, Connection and User-Agent, nothing else. No proxy; waits and sizes within
    // `limits` (beyond them the answer is incomplete).
    const ULONGLONG deadline = GetTickCount64() + 1000ULL * limits.wholeExchangeSeconds;
    HttpAnswer answer;
    // Only plain http is handled, and the scheme must be in lower case.
    if (!startsWith(url, "http://")) return answer;
    std::string_view rest = url.substr(7);
    // Without a slash the whole rest is the host, and the path asked for is "/".
    size_t slash = rest.find('/');
    std::string hostPort(rest.substr(0, slash));
    std::string path = slash == std::string_view::npos ? "/" : std::string(rest.substr(slash));
    std::string host = hostPort, port = "80";
    // "host:8080" splits into name and port for the lookup, while the Host header below keeps the
    // two together as written.
    if (size_t colon = hostPort.rfind(':'); colon != std::string::npos) {
        host = hostPort.substr(0, colon);
        port = hostPort.substr(colon + 1);
    }
    WSADATA wsa;
    if (WSAStartup(MAKEWORD(2, 2), &wsa) != 0) return answer;
    // Declared only after WSAStartup succeeded, so that each later return balances it exactly
    // once.
    struct Cleanup {
        ~Cleanup() { WSACleanup(); }
    } cleanup;
    addrinfo hints{}, *found = nullptr;
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    if (getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0) return answer;
    SOCKET s = INVALID_SOCKET;
    // Tries the addresses found, IPv6 or IPv4, in turn and stops at the first that connects, as s
    // then stays valid.
    for (addrinfo* a = found; a && s == INVALID_SOCKET; a = a->ai_next) {
        s = socket(a->ai_family, a->ai_socktype, a->ai_protocol);
        if (s == INVALID_SOCKET) continue;
        // Non-blocking, so that connect returns at once and waitForSocket can bound and cancel the
        // wait. The result of connect is ignored: "in progress" is normal, and a refusal shows up
        // in the wait.
        u_long nonBlocking = 1;
        ioctlsocket(s, FIONBIO, &nonBlocking);
        connect(s, a->ai_addr, static_cast<int>(a->ai_addrlen));
        if (!waitForSocket(s, true, 1000ULL * limits.waitSeconds, limits.cancel, &answer.waitRanOut)) {
            closesocket(s);
            s = INVALID_SOCKET;
            continue;
        }
        // Back to blocking for send and recv, which are bounded by the socket timeouts set below.
        nonBlocking = 0;
        ioctlsocket(s, FIONBIO, &nonBlocking);
    }
    freeaddrinfo(found);
    if (s == INVALID_SOCKET) return answer;
    answer.waitRanOut = false; // another address did answer
    // Winsock takes these timeouts as a DWORD of milliseconds.
    DWORD timeout = 1000UL * static_cast<DWORD>(limits.waitSeconds);
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
    setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
    std::string request = "GET " + path + " HTTP/1.0\r\nHost: " + hostPort + "\r\n";
    for (std::string_view header : kRequestHeaders)
        request += std::string(header) + "\r\n";
    request += "\r\n";
    // Anything less than the whole request counts as not sent; the reading loop is then skipped
    // and the answer stays empty.
    bool sent =
        send(s, request.data(), static_cast<int>(request.size()), 0) == static_cast<int>(request.size());
    std::string response;
    bool clean = false;
    char buf[8192];
    size_t bodyStart = std::string::npos;
    while (sent) {
        // each wait ends at the deadline of the whole exchange at the latest
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline) break;
        bool ranOut = false;
        // If 10 s remain of the exchange and a single wait may take 30, this one gets 10. Running
        // out then is the deadline's doing, and waitRanOut stays false.
        if (!waitForSocket(s, false, std::min<ULONGLONG>(timeout, deadline - now), limits.cancel, &ranOut)) {
            // a single wait ran out, not the whole exchange's bound
            answer.waitRanOut = ranOut && deadline - now > timeout;
            break;
        }
        int n = recv(s, buf, sizeof buf, 0);
        // The server ends an HTTP/1.0 body by closing, so a recv of 0 is the one clean end.
        // Errors, timeouts and limits leave clean false.
        if (n == 0) clean = true;
        if (n <= 0) break;
        response.append(buf, static_cast<size_t>(n));
        // The whole response is searched, since the blank line may be split between two reads;
        // once it is found the search stops.
        if (bodyStart == std::string::npos)
            if (size_t end = response.find("\r\n\r\n"); end != std::string::npos) bodyStart = end + 4;
        const size_t headerRoom = 64 * 1024;
        // Until the blank line arrives everything counts as headers, up to 64 KiB; from then on
        // only the body counts, against its own limit.
        if (bodyStart == std::string::npos ? response.size() > headerRoom
                                           : response.size() - bodyStart > limits.maxBodyBytes)
            break; // not clean: the answer is incomplete
    }
    closesocket(s);
    size_t headerEnd = response.find("\r\n\r\n");
    if (!startsWith(response, "HTTP/") || response.find(' ') == std::string::npos) return answer;
    answer.answered = true;
    // The status follows the first space: "HTTP/1.1 200 OK" gives 200.
    answer.status = std::atoi(response.c_str() + response.find(' ') + 1);
    // The headers were cut off: the status is known, but there is no body to hand over.
    if (headerEnd == std::string::npos) return answer;
    answer.body = response.substr(headerEnd + 4);
    answer.complete = clean;
    // with a Content-Length the body must be whole
    std::string headers = foldCase(response.substr(0, headerEnd));
    // The headers are folded, so the name is sought in lower case, and the line break in front
    // keeps it from matching inside a longer name. 17 is the length of the text sought, so the
    // number is read from just behind the colon.
    if (size_t at = headers.find("\r\ncontent-length:"); at != std::string::npos)
        answer.complete =
            clean && std::strtoull(headers.c_str() + at + 17, nullptr, 10) == answer.body.size();
    return answer;
}

// Counts the processors this process may use, which can be fewer than the machine has.
int Win32Host::processors() {
    DWORD_PTR mine = 0, system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &mine, &system) && mine != 0) {
        int count = 0;
        // Each round clears the lowest set bit, so the binary mask 1011 takes three rounds and
        // gives 3.
        for (; mine; mine &= mine - 1)
            ++count;
        return count;
    }
    // Reached when the call fails or the mask is 0; the system's count is then used, and never
    // less than 1.
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwNumberOfProcessors > 1 ? static_cast<int>(info.dwNumberOfProcessors) : 1;
}

DateTime Win32Host::now() {
    // A clock given in the options takes the place of the system's local time.
    if (m_options.clock) return m_options.clock();
    SYSTEMTIME t;
    GetLocalTime(&t);
    return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
}

RegionalSettings Win32Host::regional() {
    RegionalSettings s;
    // An empty or failed answer leaves the field as RegionalSettings set it up.
    auto take = [](LCTYPE type, std::string& field) {
        std::string v = localeInfo(type);
        if (!v.empty()) field = v;
    };
    take(LOCALE_SSHORTDATE, s.shortDate);
    take(LOCALE_STIMEFORMAT, s.longTime);
    take(LOCALE_SDATE, s.dateSeparator);
    take(LOCALE_SDECIMAL, s.decimalSeparator);
    take(LOCALE_S1159, s.amSymbol);
    take(LOCALE_S2359, s.pmSymbol);
    return s;
}

} // namespace voltisk
