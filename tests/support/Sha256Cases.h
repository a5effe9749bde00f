#pragma once

#include <string>
#include <vector>

namespace voltisk::testing {

// Files and their SHA-256, for the hashing of both hosts: empty, short, and longer than the
// pieces files are read in (so that a piece boundary falls inside a file).
struct Sha256Case {
    std::string name;
    std::string content;
    std::string sha256;
};

inline std::vector<Sha256Case> sha256Cases() {
    std::string long9MiB;
    for (size_t i = 0; i < 9 * 1024 * 1024 + 7; ++i)
        long9MiB += static_cast<char>(i % 251);
    return {
        {"empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"long", long9MiB, "8461691889434d8612698ecdc04cfe0ce63ef00d872f239d7e652b027e2bfda9"},
    };
}

} // namespace voltisk::testing
