// The .oha's lines and the MD5 they hold: apart from the other real files, for OpenSSL is linked
// by the demo's library alone (the Windows tests build RealFiles.cpp without it).
#include "tools/demo/RealFiles.h"

#include <openssl/evp.h>

namespace voltisk {

std::string condor3AutogenLine(int column, int row, std::string_view autogen) {
    return condor3HashLine(column, row, 0).substr(0, 6) +
           (autogen.empty() ? std::string() : " " + md5Hex(autogen)) + "\r\n";
}

std::string md5Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_md5(), nullptr);
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int k = 0; k < size; ++k) {
        hex += digits[digest[k] >> 4];
        hex += digits[digest[k] & 15];
    }
    return hex;
}

} // namespace voltisk
