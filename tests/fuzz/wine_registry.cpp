// Registry files: a key found by its path, before the tree of keys exists, is the key the tree
// holds at that path, with the same values.
#include "host/text/Text.h"
#include "host/wine/WineRegistry.h"
#include "tests/fuzz/FuzzCheck.h"

#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {
using voltisk::WineRegistryHive;

bool sameValues(const WineRegistryHive::Key& a, const WineRegistryHive::Key& b) {
    const auto &x = a.values(), &y = b.values();
    if (x.size() != y.size()) return false;
    for (size_t i = 0; i < x.size(); ++i)
        if (x[i].first != y[i].first || x[i].second.type != y[i].second.type ||
            x[i].second.text != y[i].second.text || x[i].second.bytes != y[i].second.bytes)
            return false;
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // the header, so that inputs start as registry files do
    const std::string text = "WINE REGISTRY Version 2\n" + std::string(fuzzBytes(data, size));
    // top-level names as the key lines spell them (escaped names are simply not tried)
    std::vector<std::string> tops;
    for (size_t at = text.find("\n["); at != std::string::npos && tops.size() < 20;
         at = text.find("\n[", at + 1)) {
        const size_t end = text.find_first_of("\\]\n", at + 2);
        if (end != std::string::npos && end > at + 2) tops.push_back(text.substr(at + 2, end - at - 2));
    }
    WineRegistryHive whole;
    whole.loadText(text);
    for (const std::string& top : tops)
        if (const auto* key = whole.find(top)) {
            whole.subkeys(*key); // from now on the whole tree answers
            break;
        }
    // every key under those names with its path, depth first, a bounded number of them
    std::vector<std::pair<std::string, const WineRegistryHive::Key*>> keys, stack;
    for (const std::string& top : tops)
        if (const auto* key = whole.find(top)) stack.emplace_back(top, key);
    while (!stack.empty() && keys.size() < 200) {
        auto [path, key] = stack.back();
        stack.pop_back();
        keys.emplace_back(path, key);
        for (const auto* child : whole.subkeys(*key))
            stack.emplace_back(path + "\\" + child->name(), child);
    }
    WineRegistryHive lazy;
    lazy.loadText(text);
    for (const auto& [path, key] : keys) {
        const WineRegistryHive::Key* found = lazy.find(voltisk::toUpperAscii(path));
        FUZZ_CHECK(found != nullptr);
        FUZZ_CHECK(found->name() == key->name());
        FUZZ_CHECK(sameValues(*found, *key));
        FUZZ_CHECK(whole.find(path) == key);
    }
    // The same bytes searched as a file in Wine's order: whatever their order, nothing is read
    // out of bounds, and once the search has seen them out of order it answers as the whole file.
    const int fd = ::memfd_create("system.reg", MFD_CLOEXEC);
    if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        if (fd >= 0) ::close(fd);
        return 0;
    }
    WineRegistryHive searched;
    searched.loadFile("/proc/self/fd/" + std::to_string(fd), 0);
    ::close(fd);
    std::vector<const WineRegistryHive::Key*> answers;
    for (const auto& [path, key] : keys) {
        answers.push_back(searched.find(path));
        if (answers.back()) {
            searched.subkeys(*answers.back());
            (void)answers.back()->values();
        }
    }
    if (!searched.searched())
        for (size_t i = 0; i < keys.size(); ++i)
            if (!answers[i]) { // missed while searching: found now
                const auto* found = searched.find(keys[i].first);
                FUZZ_CHECK(found != nullptr && sameValues(*found, *keys[i].second));
            }
    return 0;
}
