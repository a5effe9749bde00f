// Registry text escaping: what is written reads back as the same text, alone and in a hive.
#include "host/text/RegText.h"
#include "host/text/Text.h"
#include "host/wine/WineRegistry.h"
#include "tests/fuzz/FuzzCheck.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace voltisk;
    const std::string_view text = fuzzBytes(data, size);
    // what UTF-16 can say of these bytes (bytes that are not UTF-8 become Latin-1)
    const std::string expected = utf16ToUtf8(utf8ToUtf16(text));
    const std::string escaped = escapeWineRegText(text);
    for (char c : escaped)
        FUZZ_CHECK(c >= 32 && c < 127); // one printable line
    std::string quoted = "\"" + escaped + "\"";
    size_t pos = 0;
    std::string read;
    FUZZ_CHECK(parseWineQuoted(quoted, pos, read));
    FUZZ_CHECK(pos == quoted.size());
    FUZZ_CHECK(read == expected);
    WineRegistryHive hive;
    hive.loadText("WINE REGISTRY Version 2\n[Software\\\\Fuzz] 1\n\"Value\"=" + quoted + "\n");
    const auto* key = hive.find("Software\\Fuzz");
    FUZZ_CHECK(key && key->value("value") && key->value("value")->text == expected);
    return 0;
}
