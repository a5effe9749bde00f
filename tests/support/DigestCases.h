#pragma once

#include "host/Host.h"

#include <gtest/gtest.h>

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

// What the host's three digests and its SHA-256 helper give for `paths`: for each path the next of
// `cases`, or nothing where `absent` says so.
inline void expectDigests(Host& host, const std::vector<std::string>& paths,
                          const std::vector<DigestCase>& cases, const std::vector<bool>& absent) {
    const auto sha = host.digestFiles(paths, Host::Digest::Sha256);
    const auto md5 = host.digestFiles(paths, Host::Digest::Md5);
    const auto sum = host.digestFiles(paths, Host::Digest::ByteSum);
    ASSERT_EQ(sha.size(), paths.size());
    ASSERT_EQ(md5.size(), paths.size());
    ASSERT_EQ(sum.size(), paths.size());
    std::vector<std::string> hashes;
    size_t next = 0;
    for (size_t k = 0; k < paths.size(); ++k) {
        SCOPED_TRACE(paths[k]);
        const DigestCase* c = absent[k] ? nullptr : &cases.at(next++);
        for (const auto* digests : {&sha, &md5, &sum}) {
            EXPECT_EQ((*digests)[k].read, c != nullptr);
            EXPECT_EQ((*digests)[k].length, c ? c->content.size() : 0);
        }
        EXPECT_EQ(sha[k].hex, c ? c->sha256 : "");
        EXPECT_EQ(md5[k].hex, c ? c->md5 : "");
        EXPECT_EQ(sum[k].byteSum, c ? c->byteSum : 0);
        EXPECT_EQ(sum[k].hex, "");
        hashes.push_back(sha[k].hex);
    }
    EXPECT_EQ(host.sha256Files(paths), hashes);
}

} // namespace voltisk::testing
