/*
 * Builds the whole listing as one string, each line ended by CR LF. The path is first cut out of
 * the command, and an empty one ends the call with no output; otherwise it is turned into a native
 * path and opened as a folder. The volume header comes before the folder is opened, so it also
 * precedes the "not found" answer. The entry lines add to shared counters of files, folders and
 * bytes, which is why the totals can be written only after the last entry.
 */
#include "host/wine/DirListing.h"

#include "host/Regional.h"
#include "host/text/Text.h"
#include "host/wine/WinePrefixHost.h"

#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace voltisk {

namespace {

// Walks the digits from the right and puts the separator in before the 4th, 7th and so on: 1234567
// with "," gives 1,234,567. The value must not be negative, as a minus sign would count as a
// digit.
std::string grouped(int64_t value, const std::string& separator) {
    std::string digits = std::to_string(value);
    std::string out;
    int count = 0;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (count && count % 3 == 0) out.insert(0, separator);
        out.insert(out.begin(), *it);
        ++count;
    }
    return out;
}

// A text already as wide as the column is returned whole, so a huge size shifts its line instead
// of losing digits.
std::string padLeft(const std::string& text, size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// "dir   \"C:\\x\"" -> C:\x ; quotes doubled inside the path stand for one.
std::string pathOfDirCommand(std::string_view command) {
    std::string_view rest = trimControl(command);
    // The character after "dir" must be a space or a quote, so "dirx" is refused. A bare "dir"
    // gets through here but leaves an empty path, with the same result.
    if (!equalsNoCase(rest.substr(0, 3), "dir") || (rest.size() > 3 && rest[3] != ' ' && rest[3] != '"'))
        return {};
    rest = trimControl(rest.substr(3));
    std::string path;
    if (!rest.empty() && rest.front() == '"') {
        for (size_t i = 1; i < rest.size(); ++i) {
            // "a""b" gives a"b: the second quote of a pair is skipped by the extra step. A lone
            // quote ends the path and what follows it is ignored; if none comes, the path runs to
            // the end.
            if (rest[i] == '"') {
                if (i + 1 < rest.size() && rest[i + 1] == '"') {
                    path += '"';
                    ++i;
                    continue;
                }
                break;
            }
            path += rest[i];
        }
    } else {
        path = std::string(rest);
    }
    return path;
}

} // namespace

std::string dirCommandStandIn(WinePrefixHost& host, std::string_view command) {
    std::string windowsDir = pathOfDirCommand(command);
    if (windowsDir.empty()) return {};
    RegionalSettings regional = host.regional();
    // The decimal separator alone decides the language: a comma gives the French texts, anything
    // else the English ones.
    const bool french = regional.decimalSeparator == ",";
    std::string native = host.paths().toNative(windowsDir);
    std::string drive = toUpperAscii(windowsDir.substr(0, 1));

    std::string out;
    auto line = [&](const std::string& text) { out += text + "\r\n"; };
    if (french) {
        line(" Le volume dans le lecteur " + drive + " n’a pas de nom.");
        line(" Le numéro de série du volume est 0000-0000");
    } else {
        line(" Volume in drive " + drive + " has no label.");
        line(" Volume Serial Number is 0000-0000");
    }
    line("");
    // An empty native path is never passed to opendir; it ends up as a null folder, like one that
    // cannot be opened. closedir is not called on null.
    std::unique_ptr<DIR, int (*)(DIR*)> dir(native.empty() ? nullptr : ::opendir(native.c_str()), ::closedir);
    if (!dir) {
        line(french ? "Fichier introuvable" : "File Not Found");
        return out;
    }
    line(std::string(french ? " Répertoire de " : " Directory of ") + windowsDir);
    line("");

    // dir writes two-digit days and months and hours without seconds
    std::string datePicture = replaceAll(replaceAll(regional.shortDate, "dd", "d"), "MM", "M");
    // Shortening before doubling brings d/M/yyyy and dd/MM/yyyy both to dd/MM/yyyy; doubling alone
    // would turn dd into dddd.
    datePicture = replaceAll(replaceAll(datePicture, "d", "dd"), "M", "MM");
    const bool twelveHours = regional.longTime.find('t') != std::string::npos;
    const std::string timePicture = twelveHours ? "hh:mm tt" : "HH:mm";
    const std::string groupSep = french ? " " : ",";

    // The descriptor belongs to `dir` and must not be closed separately.
    const int fd = ::dirfd(dir.get());
    int files = 0, dirs = 0;
    int64_t bytes = 0;
    auto entryLine = [&](const DirEntry& entry, const std::string& name) {
        struct stat st;
        DateTime when;
        // A link shows its own time, not its target's. When the call fails the line is still
        // written, with the default date.
        if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
            tm local{};
            ::localtime_r(&st.st_mtime, &local);
            // tm counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
            when = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, 0};
        }
        std::string head =
            formatPicture(when, datePicture, regional) + "  " + formatPicture(when, timePicture, regional);
        // Tested before the plain folder case, which would also accept a link to a folder.
        if ((entry.attributes & attr::ReparsePoint) && entry.isDirectory()) {
            char target[PATH_MAX];
            // readlinkat writes no terminating zero, so the text is built from the returned
            // length.
            ssize_t n = ::readlinkat(fd, name.c_str(), target, sizeof target - 1);
            std::string nativeTarget = n > 0 ? std::string(target, static_cast<size_t>(n)) : std::string();
            // A relative target starts from the folder holding the link: ../b in /x/a becomes
            // /x/a/../b.
            if (!nativeTarget.empty() && nativeTarget[0] != '/') nativeTarget = native + "/" + nativeTarget;
            std::string windowsTarget = host.paths().fromNative(nativeTarget);
            line(head + "    <SYMLINKD>     " + entry.name + " [" + windowsTarget + "]");
            ++dirs;
        } else if (entry.isDirectory()) {
            line(head + "    " + std::string(french ? "<REP>" : "<DIR>") + "          " + entry.name);
            ++dirs;
        } else {
            line(head + " " + padLeft(grouped(entry.size, groupSep), 17) + " " + entry.name);
            ++files;
            bytes += entry.size;
        }
    };
    const bool driveRoot = splitPath(windowsDir.substr(std::min<size_t>(2, windowsDir.size()))).empty();
    if (!driveRoot)
        for (const char* dot : {".", ".."})
            if (auto entry = host.describe(fd, native, dot)) entryLine(*entry, dot);
    for (const std::string& name : WinePrefixHost::listedNames(dir.get())) {
        auto entry = host.describe(fd, native, name);
        // An entry that cannot be described is skipped. The "." and ".." lines above bypass this
        // filter, so a hidden folder still lists them.
        if (!entry || (entry->attributes & (attr::Hidden | attr::System))) continue; // dir without /a
        entryLine(*entry, name);
    }
    struct statvfs vfs;
    // Blocks open to ordinary users times the fragment size: 1000 blocks of 4096 bytes give
    // 4096000. Both are widened first so the product is computed in 64 bits.
    int64_t freeBytes = ::statvfs(native.c_str(), &vfs) == 0
                            ? static_cast<int64_t>(vfs.f_bavail) * static_cast<int64_t>(vfs.f_frsize)
                            : 0;
    if (french) {
        line(padLeft(std::to_string(files), 16) + " fichier(s)" + padLeft(grouped(bytes, groupSep), 15) +
             " octets");
        line(padLeft(std::to_string(dirs), 16) + " Rép(s)" + padLeft(grouped(freeBytes, groupSep), 16) +
             " octets libres");
    } else {
        line(padLeft(std::to_string(files), 16) + " File(s)" + padLeft(grouped(bytes, groupSep), 15) +
             " bytes");
        // The folder count includes the "." and ".." lines when they were written.
        line(padLeft(std::to_string(dirs), 16) + " Dir(s)" + padLeft(grouped(freeBytes, groupSep), 16) +
             " bytes free");
    }
    return out;
}

} // namespace voltisk
