/*
 * Adds up the sizes of directory trees, counts files and folders, and writes byte counts as text.
 * Find, recursive GetDirSize and measureBothWays all go through measureTrees, which gives each
 * root a task in a pool; measureFolder lists one folder, adds to its tree's shared tally and
 * queues the subfolders. A tree is finished when its count of pending folders reaches zero.
 * WalkStep chains stop walks that follow links from looping. CountMatchingFiles does its own
 * recursion on one thread, with WalkPath for the same purpose.
 */
#include "inventory/measure/Measurement.h"
#include "host/Host.h"

#include "host/text/Text.h"
#include "host/text/Wildcard.h"

#include "inventory/measure/TaskPool.h"

#include <atomic>
#include <cmath>
#include <cstdio>

namespace voltisk {

namespace {
// The directories Find enters: attribute word exactly 16 or 8208.
bool findEnters(const DirEntry& e) {
    // The whole word is compared, so one more bit, such as hidden or read-only, keeps a directory
    // out. Links carry the reparse bit and are kept out too, which is why Find's rule needs no
    // loop check.
    return (e.attributes == 16 || e.attributes == 8208) && !e.isDotOrDotDot();
}
// The directories GetDirSize enters (a link leading back excepted): any not named with a dot.
bool dirSizeEnters(const DirEntry& e) {
    // The dot test also drops "." and "..", which would otherwise send the walk round for ever.
    return e.isDirectory() && e.name[0] != '.';
}
} // namespace

// For "C:\Games\Planes\" the chain from the inside out is that path, "C:\Games", "C:\".
WalkStep::Shared WalkStep::start(std::string directory) {
    // the ancestors first, farthest at the top
    std::vector<std::string> above;
    std::string path = directory;
    // With a trailing separator left on, the first cut would give the directory itself as its own
    // ancestor.
    while (!path.empty() && isSeparator(path.back()))
        path.pop_back();
    for (;;) {
        const size_t cut = path.find_last_of("\\/");
        if (cut == std::string::npos) break;
        path.resize(cut);
        // "C:" stands for the drive's root
        above.push_back(path.size() == 2 && path[1] == ':' ? path + "\\" : path);
        if (path.size() <= 2) break;
    }
    Shared up;
    // A step takes its parent when it is made and is const afterwards, so the chain is built from
    // the top down.
    for (auto it = above.rbegin(); it != above.rend(); ++it)
        up = std::make_shared<const WalkStep>(std::move(*it), std::move(up));
    return std::make_shared<const WalkStep>(std::move(directory), std::move(up));
}

WalkStep::Shared WalkStep::into(Shared up, std::string directory) {
    return std::make_shared<const WalkStep>(std::move(directory), std::move(up));
}

bool WalkStep::loopsBack(Host& host, const std::string& path, uint32_t attributes) const {
    // Only links go further, so ordinary directories cost no question to the host.
    if (!(attributes & attr::ReparsePoint)) return false;
    const std::optional<FileIdentity> target = host.directoryIdentity(path);
    // A target that cannot be identified counts as not looping, and the link is entered.
    if (!target) return false;
    for (const WalkStep* step = this; step; step = step->m_up.get())
        if (step->leadsTo(host, *target)) return true;
    return false;
}

bool WalkStep::leadsTo(Host& host, const FileIdentity& target) const {
    // Several threads may share this step. The lock covers the question to the host as well, so
    // the identity is asked for once, and a failed answer is kept too: it equals no target.
    std::lock_guard lock(m_mutex);
    if (!m_known) {
        m_identity = host.directoryIdentity(m_path);
        m_known = true;
    }
    return m_identity == target;
}

namespace {

// What the folders of one tree added up to so far, and how many of its folders are still to
// be listed (the tree is measured when none is).
struct TreeTally {
    std::atomic<int64_t> find{0};
    std::atomic<int64_t> whole{0};
    // Starts at 1 for the root itself, which is pending before any listing has begun.
    std::atomic<int64_t> pending{1};
    std::atomic<bool> done{false};
};

// One folder of a tree (`dir` with its separator), listed once for both rules: `find` and
// `whole` say which of them entered it. The folders it enters are added to the pool in
// reverse, so that one thread takes them in the listing's order, depth first, as a recursive
// walk does.
void measureFolder(Host& host, TaskPool& pool, const TreeRules& rules, TreeTally& tally,
                   const std::string& dir, bool find, bool whole, const WalkStep::Shared& step) {
    struct Below {
        std::string dir;
        bool find, whole;
    };
    std::vector<Below> below;
    int64_t findSum = 0, wholeSum = 0;
    host.enumerate(
        dir + "*.*", attr::AllSpecialKinds,
        [&](const DirEntry& e) {
            const bool findGoesIn = find && findEnters(e);
            // A directory that Find's rule does not enter still adds the size of its own entry;
            // one it enters adds only its contents. The other rule adds each entry's size, entered
            // or not.
            if (find && !findGoesIn) findSum += e.size;
            if (whole) wholeSum += e.size;
            // The loop check comes last because it may ask the host.
            bool wholeGoesIn =
                whole && dirSizeEnters(e) && !step->loopsBack(host, dir + e.name, e.attributes);
            if (!findGoesIn && !wholeGoesIn) return;
            std::string sub = dir + e.name + "\\";
            // The known size replaces the walk for this rule alone. If Find's rule enters the
            // directory too, it is still queued, with only that flag set.
            if (wholeGoesIn && rules.known)
                if (auto measured = rules.known->find(sub); measured != rules.known->end()) {
                    wholeSum += measured->second;
                    wholeGoesIn = false;
                    if (!findGoesIn) return;
                }
            below.push_back({std::move(sub), findGoesIn, wholeGoesIn});
        },
        Host::Detail::SizesOfFiles);
    if (findSum) tally.find.fetch_add(findSum, std::memory_order_relaxed);
    if (wholeSum) tally.whole.fetch_add(wholeSum, std::memory_order_relaxed);
    // The subfolders must be counted before they are queued and before this folder is taken off,
    // or the count could touch zero with work left. A root with two subfolders goes from 1 to 3,
    // then to 2 when it ends, and reaches 0 with the last of them.
    tally.pending.fetch_add(static_cast<int64_t>(below.size()), std::memory_order_relaxed);
    // The tasks hold references to the tally and rules, which measureTrees keeps alive until the
    // pool's run returns. The step is shared by pointer and lives as long as a task needs it.
    for (auto it = below.rbegin(); it != below.rend(); ++it)
        pool.add([&host, &pool, &rules, &tally, sub = std::move(*it), step] {
            // Only the rule that follows links needs the longer chain.
            measureFolder(host, pool, rules, tally, sub.dir, sub.find, sub.whole,
                          sub.whole ? WalkStep::into(step, sub.dir) : step);
        });
    // Whoever brings the count to zero sees the sums added by the other threads, and the release
    // on `done` passes them on to the thread that reads it.
    if (tally.pending.fetch_sub(1, std::memory_order_acq_rel) == 1)
        tally.done.store(true, std::memory_order_release);
}

} // namespace

std::vector<TreeSizes> measureTrees(Host& host, TaskPool& pool, const std::vector<std::string>& roots,
                                    const TreeRules& rules, const std::function<void(size_t)>& reached) {
    // Sized once and never grown: tasks refer to its elements, and atomics cannot be moved.
    std::vector<TreeTally> tallies(roots.size());
    // Added last to first because the pool takes the newest task first, so root 0 is begun first.
    for (size_t k = roots.size(); k-- > 0;)
        pool.add([&, k] {
            std::string dir = roots[k];
            if (dir.empty() || !isSeparator(dir.back())) dir += '\\';
            measureFolder(host, pool, rules, tallies[k], dir, rules.find, rules.whole, WalkStep::start(dir));
        });
    size_t measured = 0;
    if (reached) reached(0);
    // This function runs on the calling thread between tasks, so `measured` needs no lock. It
    // counts finished roots from the front only: with roots 0 and 2 done and 1 still open, it
    // stays at 1.
    pool.run([&] {
        const size_t before = measured;
        while (measured < roots.size() && tallies[measured].done.load(std::memory_order_acquire))
            ++measured;
        if (measured != before && reached) reached(measured);
    });
    std::vector<TreeSizes> sizes(roots.size());
    for (size_t k = 0; k < roots.size(); ++k)
        sizes[k] = {tallies[k].find.load(), tallies[k].whole.load()};
    return sizes;
}

void Find(Host& host, std::string_view path, int64_t& findTotal) {
    // A pool of one starts no helper threads, so the walk runs on the caller's thread.
    TaskPool one(1);
    findTotal += measureTrees(host, one, {std::string(path)}, {.find = true, .whole = false})[0].find;
}

int64_t GetDirSize(Host& host, std::string path, bool recursive) {
    // The empty map lasts until the call has returned, so the pointer taken to it in the rules
    // stays valid for the whole walk.
    return GetDirSize(host, std::move(path), recursive, {});
}

int64_t GetDirSize(Host& host, std::string path, bool recursive,
                   const std::map<std::string, int64_t>& known) {
    if (path.empty() || path.back() != '\\') path += '\\';
    if (!recursive) {
        int64_t total = 0;
        host.enumerate(
            path + "*.*", attr::AllSpecialKinds, [&](const DirEntry& e) { total += e.size; },
            Host::Detail::SizesOfFiles);
        return total;
    }
    TaskPool one(1);
    return measureTrees(host, one, {path}, {.find = false, .whole = true, .known = &known})[0].whole;
}

TreeSizes measureBothWays(Host& host, std::string_view path) {
    TaskPool one(1);
    return measureTrees(host, one, {std::string(path)}, {.find = true, .whole = true})[0];
}

namespace {
int32_t matchingFiles(Host& host, const std::string& base, std::string_view mask, WalkPath& walk) {
    int32_t count = 0;
    // Entered before the listing, so that a link back to this very folder is recognised.
    walk.enter(base);
    host.enumerate(
        base + "\\*", attr::AllSpecialKinds,
        [&](const DirEntry& e) {
            if (e.isDotOrDotDot()) return;
            if (!e.isDirectory()) {
                // Hidden and system files do count; those bits only keep directories from being
                // entered.
                if (matchesWildcard(e.name, mask)) ++count;
            } else if ((e.attributes & (attr::Hidden | attr::System | attr::VolumeLabel)) == 0 &&
                       !walk.loopsBack(base + "\\" + e.name, e.attributes)) {
                count += matchingFiles(host, base + "\\" + e.name, mask, walk);
            }
        },
        Host::Detail::SizesOfFiles);
    // Must match the enter above. If this folder stayed on the path, a later link to it from a
    // sibling would be taken for a loop and skipped.
    walk.leave();
    return count;
}
} // namespace

int32_t CountFilesInFolder(Host& host, std::string path) {
    if (path.empty() || !isSeparator(path.back())) path += '\\';
    int32_t count = 0;
    // The mask leaves out the directory kind, which is why the callback can count without testing
    // the entry.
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

// The limits are strict, so 1024 bytes stay plain and exactly 1048576 give 1024 KB, not 1 MB. Null
// units mean the number is to be written as it is, which covers negative values too.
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
    // Rounding to whole hundredths first lets a carry reach the units. 3000000000 bytes are 2.794
    // GB, so 279 hundredths, split into 2 and 79; 1.999 becomes 200 and prints as "2".
    int64_t hundredths = roundHalfAway(s.value * 100);
    std::string text = std::to_string(hundredths / 100);
    int64_t decimals = hundredths % 100;
    if (decimals != 0) {
        char buf[8];
        // The leading zero matters: 5 hundredths must read "05", or 1.05 would turn into 1.5.
        std::snprintf(buf, sizeof buf, "%02d", static_cast<int>(decimals));
        std::string digits = buf;
        // One removal is enough, since "00" was ruled out above: 50 becomes "5".
        if (digits.back() == '0') digits.pop_back();
        text += std::string(decimalSeparator) + digits;
    }
    return text + " " + (uiLanguage == "FR" ? s.unitFr : s.unitEn);
}

std::string FormatByteSize2(int64_t bytes, std::string_view uiLanguage) {
    Scaled s = scale(bytes);
    if (!s.unitFr) return std::to_string(bytes);
    // Has to use the same limit as scale, or the padding would not fit the unit.
    const bool giga = bytes > (int64_t{1} << 30);
    char buf[32];
    // The width is a minimum: 4 GB gives "04", 115 GB keeps its three digits, and 2048 bytes give
    // "002 KB".
    std::snprintf(buf, sizeof buf, giga ? "%02lld" : "%03lld",
                  static_cast<long long>(roundHalfAway(s.value)));
    return std::string(buf) + " " + (uiLanguage == "FR" ? s.unitFr : s.unitEn);
}

} // namespace voltisk
