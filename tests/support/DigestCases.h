#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace voltisk::testing {

// Files and their digests, for the digests of both hosts: empty, short, and longer than the
// pieces files are read in (so that a piece boundary falls inside a file). The byte sum's fits
// in 32 bits only modulo 2^32 for the long one (its bytes add up to 1 179 641 528).
struct DigestCase {
    std::string name;
    std::string content;
    std::string sha256;
    std::string md5;
    uint32_t byteSum;
};

inline std::vector<DigestCase> digestCases() {
    std::string long9MiB;
    for (size_t i = 0; i < 9 * 1024 * 1024 + 7; ++i)
        long9MiB += static_cast<char>(i % 251);
    // bytes 0x80 and above, which a sum of signed chars would subtract, in a length that is no
    // multiple of eight
    std::string high;
    for (size_t i = 0; i < 1001; ++i)
        high += static_cast<char>((i * 37 + 200) % 256);
    return {
        {"empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855",
         "d41d8cd98f00b204e9800998ecf8427e", 0},
        {"abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad",
         "900150983cd24fb0d6963f7d28e17f72", 294},
        {"high", high, "766e91af7e2539da507ceab50ab728c733d4455d08afd1edcbc82c86d2ccd11d",
         "f4427a9eb0291f0007d16fb8e8f7647a", 127724},
        {"long", long9MiB, "8461691889434d8612698ecdc04cfe0ce63ef00d872f239d7e652b027e2bfda9",
         "8b133db995591d89b7e29461f7b41b93", 1179641528},
    };
}

} // namespace voltisk::testing
