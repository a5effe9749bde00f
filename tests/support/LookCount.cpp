/*
 * Measures how often verifying a landscape asks the host, and writes small landscapes to measure
 * it on. countVerificationLooks puts a LookCountingHost in front of the given host: the inherited
 * counter numbers its calls, while enumerate tallies listings by folder for listedTwice.
 * writeTileLandscape builds its input from mapImageHeader and dxt1Texture, whose sizes must agree
 * with the bytes that follow their headers.
 */
#include "tests/support/LookCount.h"

#include "app/model/Report.h"
#include "host/text/Text.h"
#include "landscapes/Verification.h"
#include "tools/demo/RealFiles.h"

namespace voltisk::testing {

void LookCountingHost::enumerate(std::string_view pattern, uint32_t wanted, const EntryVisitor& visit,
                                 Detail detail) {
    // The mask is dropped and case folded, so "C:\Condor2\*.ini" and "c:\condor2\*" count for one
    // folder. A pattern without a separator counts under the empty name.
    const size_t cut = pattern.find_last_of("\\/");
    std::string folder = foldCase(pattern.substr(0, cut == std::string_view::npos ? 0 : cut));
    while (!folder.empty() && folder.back() == '\\')
        folder.pop_back();
    // Counted before the call is passed on, so a listing chosen to fail is in the tally too.
    ++listings[folder];
    FailingHost::enumerate(pattern, wanted, visit, detail);
}

// One line for each folder listed more than once, even with different masks; empty when there is
// none.
std::string LookCountingHost::listedTwice() const {
    std::string twice;
    for (const auto& [folder, times] : listings)
        if (times > 1) twice += folder + " (" + std::to_string(times) + ")\n";
    return twice;
}

std::string mapImageHeader(int width, int height) {
    // Bitmap rows are padded to 4 bytes: 64 pixels at one bit take 8 bytes, so 64 x 64 gives 512.
    // The header is 62 bytes (14 + 40 + 8 of palette), and the caller appends the pixel bytes.
    const uint32_t pixels = static_cast<uint32_t>((width + 31) / 32 * 4) * static_cast<uint32_t>(height);
    std::string b = "BM";
    for (uint32_t v :
         {62 + pixels, 0u, 62u, 40u, static_cast<uint32_t>(width), static_cast<uint32_t>(height)})
        put32(b, v);
    put16(b, 1);                                                   // one plane
    put16(b, 1);                                                   // one bit a pixel
    for (uint32_t v : {0u, pixels, 0u, 0u, 2u, 0u, 0u, 0xFFFFFFu}) // then the two palette colours
        put32(b, v);
    return b;
}

namespace {
std::string dxt1Texture() {
    std::string d = "DDS ";
    for (uint32_t v : {124u, 0x1007u, 4u, 4u, 8u, 0u, 0u})
        put32(d, v);
    // Reserved space that brings the pixel format to offset 76; with the fields after it the
    // header ends at byte 128, where the block starts.
    d += std::string(44, '\0');
    put32(d, 32);
    put32(d, 4);
    d += "DXT1";
    for (uint32_t v : {0u, 0u, 0u, 0u, 0u, 0x1000u, 0u, 0u, 0u, 0u})
        put32(d, v);
    return d + std::string(8, '\0'); // the one block of 4 x 4 pixels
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
    write.file(d + "\\" + name + ".apt", airportFile({"North", "South"}));
    for (const char* airport : {"North", "South"})
        for (const char* kind : {"G.c3d", "O.c3d"})
            write.file(d + "\\Airports\\" + airport + kind, "c3d");
    // The map has 64 pixels a tile along each side: 2 tiles give 128 x 128, so 16 bytes a row and
    // 2048 zero bytes after the header.
    const int side = tiles * 64;
    write.file(d + "\\" + name + ".bmp",
               mapImageHeader(side, side) +
                   std::string(static_cast<size_t>((side + 31) / 32 * 4 * side), '\0'));
    const std::string texture = dxt1Texture();
    for (int c = 0; c < tiles; ++c)
        for (int r = 0; r < tiles; ++r) {
            // Both numbers are padded to two digits, so c = 3 and r = 12 give "0312"; the three
            // files of a tile share this code.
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
    // Verification must be given `counting`, not `host`: calls made straight to the inner host
    // would be missing from the result.
    verifyLandscape(counting, session, report, ui, installDir, name);
    return {counting.calls(), counting.listedTwice(), report.lines};
}

} // namespace voltisk::testing
