#include "tests/support/LookCount.h"

#include "app/model/Report.h"
#include "host/text/Text.h"
#include "landscapes/Verification.h"

namespace voltisk::testing {

void LookCountingHost::enumerate(std::string_view pattern, uint32_t wanted, const EntryVisitor& visit,
                                 Detail detail) {
    const size_t cut = pattern.find_last_of("\\/");
    std::string folder = foldCase(pattern.substr(0, cut == std::string_view::npos ? 0 : cut));
    while (!folder.empty() && folder.back() == '\\')
        folder.pop_back();
    ++listings[folder];
    FailingHost::enumerate(pattern, wanted, visit, detail);
}

std::string LookCountingHost::listedTwice() const {
    std::string twice;
    for (const auto& [folder, times] : listings)
        if (times > 1) twice += folder + " (" + std::to_string(times) + ")\n";
    return twice;
}

namespace {
std::string bmp(int width, int height) {
    // a 1-bit image: the header and its rows, each a multiple of four bytes
    const uint32_t stride = static_cast<uint32_t>((width + 31) / 32 * 4);
    const uint32_t pixels = stride * static_cast<uint32_t>(height);
    std::string b = "BM";
    auto put = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            b += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    put(62 + pixels, 4);
    put(0, 4);
    put(62, 4);
    put(40, 4);
    put(static_cast<uint32_t>(width), 4);
    put(static_cast<uint32_t>(height), 4);
    put(1, 2);
    put(1, 2);
    put(0, 4);
    put(pixels, 4);
    put(0, 4);
    put(0, 4);
    put(2, 4);
    put(0, 4);
    b += std::string(8, '\0'); // two palette colours
    return b + std::string(pixels, '\0');
}

std::string dxt1Texture() {
    std::string d = "DDS ";
    auto put = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            d += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    for (uint32_t v : {124u, 0x1007u, 4u, 4u, 8u, 0u, 0u})
        put(v);
    d += std::string(44, '\0');
    put(32);
    put(4);
    d += "DXT1";
    for (int i = 0; i < 5; ++i)
        put(0);
    put(0x1000);
    for (int i = 0; i < 4; ++i)
        put(0);
    return d + std::string(8, '\0'); // the one block of 4 x 4 pixels
}

std::string airportRecord(const std::string& name) {
    std::string r(1, static_cast<char>(name.size()));
    r += name;
    return r + std::string(72 - r.size(), '\0');
}
} // namespace

void writeTileLandscape(const TreeWriter& write, const std::string& installDir, const std::string& name,
                        int tiles, int objects) {
    const std::string d = installDir + "\\Landscapes\\" + name;
    write.dir(installDir);
    write.dir(installDir + "\\Landscapes");
    write.dir(d);
    for (const char* sub : {"Textures", "ForestMaps", "HeightMaps", "Airports", "World", "World\\Objects"})
        write.dir(d + "\\" + sub);
    write.file(d + "\\" + name + ".ini", "[General]\r\nVersion=1.0\r\n");
    for (const char* ext : {".trn", ".tha", ".tdm", ".obj", ".fha", ".cup"})
        write.file(d + "\\" + name + ext, "x");
    write.file(d + "\\" + name + ".apt", airportRecord("North") + airportRecord("South"));
    for (const char* airport : {"North", "South"})
        for (const char* kind : {"G.c3d", "O.c3d"})
            write.file(d + "\\Airports\\" + airport + kind, "c3d");
    write.file(d + "\\" + name + ".bmp", bmp(tiles * 64, tiles * 64));
    const std::string texture = dxt1Texture();
    for (int c = 0; c < tiles; ++c)
        for (int r = 0; r < tiles; ++r) {
            const std::string code =
                (c < 10 ? "0" : "") + std::to_string(c) + (r < 10 ? "0" : "") + std::to_string(r);
            write.file(d + "\\Textures\\t" + code + ".dds", texture);
            write.file(d + "\\ForestMaps\\" + code + ".for", std::string(64, 'f'));
            write.file(d + "\\HeightMaps\\h" + code + ".tr3", std::string(100, 'h'));
        }
    for (int o = 0; o < objects; ++o)
        write.file(d + "\\World\\Objects\\o" + std::to_string(o) + ".c3d", "o");
}

VerificationLooks countVerificationLooks(Host& host, const std::string& installDir, const std::string& name,
                                         int level, bool contents) {
    struct Quiet : Interaction {
        void messageBox(std::string_view) override {}
    } ui;
    Session session;
    session.InstallDir = installDir;
    session.UiLanguage = "EN";
    session.DetailLevel = level;
    session.CheckContents = contents;
    LookCountingHost counting(host);
    LinesReport report;
    verifyLandscape(counting, session, report, ui, installDir, name);
    return {counting.calls(), counting.listedTwice(), report.lines};
}

} // namespace voltisk::testing
