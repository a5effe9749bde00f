// The airport file's records: one name per 72 bytes (the last record may be short), each the
// bytes after its length byte, cut at that length; read in the Windows code page, valid UTF-8 a
// character per byte.
#include "host/Host.h"
#include "host/text/Text.h"
#include "landscapes/Verification.h"
#include "tests/fuzz/FuzzCheck.h"

#include <algorithm>

namespace {
class MemoryFile : public voltisk::InputFile {
  public:
    explicit MemoryFile(std::string_view bytes) : m_bytes(bytes) {}
    std::string read(size_t count) override {
        std::string piece(m_bytes.substr(0, count));
        m_bytes.remove_prefix(piece.size());
        return piece;
    }
    bool atEnd() override { return m_bytes.empty(); }

  private:
    std::string_view m_bytes;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes = fuzzBytes(data, size);
    MemoryFile file(bytes);
    size_t number = 0;
    while (auto name = voltisk::nextAirportName(file)) {
        const size_t at = number * 72;
        FUZZ_CHECK(at < size);
        const size_t length = std::min<size_t>(uint8_t(bytes[at]), 71);
        FUZZ_CHECK(*name == bytes.substr(at + 1, length));
        const std::string text = voltisk::windows1252ToUtf8(*name);
        FUZZ_CHECK(voltisk::isValidUtf8(text) && voltisk::terminalColumns(text) == name->size());
        ++number;
    }
    FUZZ_CHECK(number == (size + 71) / 72);
    return 0;
}
