#include "inventory/measure/Measurement.h"
#include "host/Host.h"

#include "host/text/Text.h"
#include "host/text/Wildcard.h"

#include <cmath>
#include <cstdio>

namespace voltisk {

namespace {
// The directories Find enters: attribute word exactly 16 or 8208.
bool findEnters(const DirEntry& e) {
    return (e.attributes == 16 || e.attributes == 8208) && !e.isDotOrDotDot();
}
// The directories GetDirSize enters (a link leading back excepted): any not named with a dot.
bool dirSizeEnters(const DirEntry& e) {
    return e.isDirectory() && e.name[0] != '.';
}
} // namespace

void Find(Host& host, std::string_view path, int64_t& findTotal) {
    const std::string base(path);
    host.enumerate(
        base + "\\*.*", attr::AllSpecialKinds,
        [&](const DirEntry& e) {
            if (findEnters(e))
                Find(host, base + "\\" + e.name, findTotal);
            else
                findTotal += e.size;
        },
        Host::Detail::SizesOfFiles);
}

bool WalkPath::loopsBack(const std::string& path, uint32_t attributes) {
    if (!(attributes & attr::ReparsePoint)) return false;
    const std::optional<FileIdentity> target = m_host.directoryIdentity(path);
    if (!target) return false;
    for (Inside& dir : m_inside)
        if (leadsTo(dir, *target)) return true;
    for (Inside& dir : m_ancestors)
        if (leadsTo(dir, *target)) return true;
    return false;
}

bool WalkPath::leadsTo(Inside& dir, const FileIdentity& target) {
    if (!dir.known) { // asked only once a link is met
        dir.identity = m_host.directoryIdentity(dir.path);
        dir.known = true;
    }
    return dir.identity == target;
}

void WalkPath::addAncestorsOf(const std::string& directory) {
    std::string path = directory;
    while (!path.empty() && isSeparator(path.back()))
        path.pop_back();
    for (;;) {
        const size_t cut = path.find_last_of("\\/");
        if (cut == std::string::npos) break;
        path.resize(cut);
        // "C:" stands for the drive's root
        m_ancestors.push_back({path.size() == 2 && path[1] == ':' ? path + "\\" : path, {}, false});
        if (path.size() <= 2) break;
    }
}

namespace {
int64_t dirSize(Host& host, const std::string& path, bool recursive, WalkPath& walk,
                const std::map<std::string, int64_t>* known) {
    int64_t total = 0;
    walk.enter(path);
    host.enumerate(
        path + "*.*", attr::AllSpecialKinds,
        [&](const DirEntry& e) {
            total += e.size;
            if (!recursive || !dirSizeEnters(e) || walk.loopsBack(path + e.name, e.attributes)) return;
            const std::string sub = path + e.name + "\\";
            if (known)
                if (auto measured = known->find(sub); measured != known->end()) {
                    total += measured->second;
                    return;
                }
            total += dirSize(host, sub, true, walk, known);
        },
        Host::Detail::SizesOfFiles);
    walk.leave();
    return total;
}

// Find's rule and GetDirSize's in one walk; `find` and `whole` say which of them entered `path`.
void bothWays(Host& host, const std::string& path, bool find, bool whole, WalkPath& walk, TreeSizes& out) {
    walk.enter(path);
    host.enumerate(
        path + "*.*", attr::AllSpecialKinds,
        [&](const DirEntry& e) {
            const bool findGoesIn = find && findEnters(e);
            if (find && !findGoesIn) out.find += e.size;
            if (whole) out.whole += e.size;
            const bool wholeGoesIn =
                whole && dirSizeEnters(e) && !walk.loopsBack(path + e.name, e.attributes);
            if (!findGoesIn && !wholeGoesIn) return;
            TreeSizes sub;
            bothWays(host, path + e.name + "\\", findGoesIn, wholeGoesIn, walk, sub);
            out.find += sub.find;
            out.whole += sub.whole;
        },
        Host::Detail::SizesOfFiles);
    walk.leave();
}

int32_t matchingFiles(Host& host, const std::string& base, std::string_view mask, WalkPath& walk) {
    int32_t count = 0;
    walk.enter(base);
    host.enumerate(
        base + "\\*", attr::AllSpecialKinds,
        [&](const DirEntry& e) {
            if (e.isDotOrDotDot()) return;
            if (!e.isDirectory()) {
                if (matchesWildcard(e.name, mask)) ++count;
            } else if ((e.attributes & (attr::Hidden | attr::System | attr::VolumeLabel)) == 0 &&
                       !walk.loopsBack(base + "\\" + e.name, e.attributes)) {
                count += matchingFiles(host, base + "\\" + e.name, mask, walk);
            }
        },
        Host::Detail::SizesOfFiles);
    walk.leave();
    return count;
}
} // namespace

int64_t GetDirSize(Host& host, std::string path, bool recursive) {
    if (path.empty() || path.back() != '\\') path += '\\';
    WalkPath walk(host);
    return dirSize(host, path, recursive, walk, nullptr);
}

int64_t GetDirSize(Host& host, std::string path, bool recursive,
                   const std::map<std::string, int64_t>& known) {
    if (path.empty() || path.back() != '\\') path += '\\';
    WalkPath walk(host);
    return dirSize(host, path, recursive, walk, &known);
}

TreeSizes measureBothWays(Host& host, std::string_view path) {
    TreeSizes sizes;
    WalkPath walk(host);
    bothWays(host, std::string(path) + "\\", true, true, walk, sizes);
    return sizes;
}

int32_t CountFilesInFolder(Host& host, std::string path) {
    if (path.empty() || !isSeparator(path.back())) path += '\\';
    int32_t count = 0;
    host.enumerate(
        path + "*.*", attr::Hidden | attr::System | attr::VolumeLabel, [&](const DirEntry&) { ++count; },
        Host::Detail::SizesOfFiles);
    return count;
}

int32_t CountMatchingFiles(Host& host, std::string_view path, std::string_view mask) {
    WalkPath walk(host);
    return matchingFiles(host, std::string(path), mask, walk);
}

bool isVisibleSubdirectory(const DirEntry& e) {
    return !e.isDotOrDotDot() && (e.attributes & (attr::VolumeLabel | attr::Hidden)) == 0 && e.isDirectory();
}

int32_t CountSubdirectories(Host& host, std::string_view path) {
    int32_t count = 0;
    host.enumerate(
        std::string(path) + "\\*", attr::AllSpecialKinds,
        [&](const DirEntry& e) {
            if (isVisibleSubdirectory(e)) ++count;
        },
        Host::Detail::SizesOfFiles);
    return count;
}

namespace {

struct Scaled {
    double value;
    const char* unitFr;
    const char* unitEn;
};

Scaled scale(int64_t bytes) {
    if (bytes > (int64_t{1} << 30)) return {static_cast<double>(bytes) / (1 << 30), "Go", "GB"};
    if (bytes > (int64_t{1} << 20)) return {static_cast<double>(bytes) / (1 << 20), "Mo", "MB"};
    if (bytes > 1024) return {static_cast<double>(bytes) / 1024, "Ko", "KB"};
    return {0, nullptr, nullptr};
}

// Both formatters round halfway values away from zero.
int64_t roundHalfAway(double v) {
    return static_cast<int64_t>(std::llround(v));
}

} // namespace

std::string FormatByteSize(int64_t bytes, std::string_view uiLanguage, std::string_view decimalSeparator) {
    Scaled s = scale(bytes);
    if (!s.unitFr) return std::to_string(bytes);
    int64_t hundredths = roundHalfAway(s.value * 100);
    std::string text = std::to_string(hundredths / 100);
    int64_t decimals = hundredths % 100;
    if (decimals != 0) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%02d", static_cast<int>(decimals));
        std::string digits = buf;
        if (digits.back() == '0') digits.pop_back();
        text += std::string(decimalSeparator) + digits;
    }
    return text + " " + (uiLanguage == "FR" ? s.unitFr : s.unitEn);
}

std::string FormatByteSize2(int64_t bytes, std::string_view uiLanguage) {
    Scaled s = scale(bytes);
    if (!s.unitFr) return std::to_string(bytes);
    const bool giga = bytes > (int64_t{1} << 30);
    char buf[32];
    std::snprintf(buf, sizeof buf, giga ? "%02lld" : "%03lld",
                  static_cast<long long>(roundHalfAway(s.value)));
    return std::string(buf) + " " + (uiLanguage == "FR" ? s.unitFr : s.unitEn);
}

} // namespace voltisk
