#include "host/wine/ShellLink.h"

#include "host/HostTypes.h"
#include "host/text/Text.h"

#include <cstdint>

namespace voltisk {

namespace {
void putUtf16(std::string& out, std::u16string_view text, bool terminate) {
    voltisk::putUtf16(out, text);
    if (terminate) put16(out, 0);
}
// The ANSI copy keeps ASCII only; readers take the Unicode copy for anything else.
std::string ansi(std::string_view utf8) {
    std::string out;
    for (char c : utf8)
        out += static_cast<unsigned char>(c) < 0x80 ? c : '?';
    return out;
}
std::string linkInfo(std::string_view target);
} // namespace

std::string makeShellLink(std::string_view target, std::string_view workingDirectory,
                          bool targetIsDirectory) {
    constexpr uint32_t HasLinkInfo = 0x2, HasWorkingDir = 0x10, IsUnicode = 0x80;
    std::string link;
    put32(link, 0x4C);
    // CLSID 00021401-0000-0000-C000-000000000046
    const unsigned char clsid[16] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                     0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
    link.append(reinterpret_cast<const char*>(clsid), 16);
    // An empty target or working directory is left out altogether: a LinkInfo with an empty
    // base path, or an empty string field, is a file that readers reject.
    const bool hasTarget = !target.empty();
    const bool hasWorkingDir = !workingDirectory.empty();
    put32(link, (hasTarget ? HasLinkInfo : 0) | (hasWorkingDir ? HasWorkingDir : 0) | IsUnicode);
    put32(link, targetIsDirectory ? attr::Directory : attr::Archive); // the target's attributes
    link.append(24, '\0');                                            // creation, access and write times
    put32(link, 0);                                                   // file size
    put32(link, 0);                                                   // icon index
    put32(link, 1);                                                   // SW_SHOWNORMAL
    put16(link, 0);                                                   // hot key
    link.append(10, '\0');                                            // reserved
    if (hasTarget) link += linkInfo(target);
    if (hasWorkingDir) {
        const std::u16string workW = utf8ToUtf16(workingDirectory);
        put16(link, static_cast<uint32_t>(workW.size()));
        putUtf16(link, workW, false);
    }
    put32(link, 0); // terminal extra-data block
    return link;
}

namespace {
// LinkInfo with VolumeID and LocalBasePath, plus the Unicode offsets (header size 0x24).
std::string linkInfo(std::string_view target) {
    const std::string basePath = ansi(target);
    const std::u16string basePathW = utf8ToUtf16(target);
    std::string volume;
    put32(volume, 0); // size, patched below
    put32(volume, drive::Fixed);
    put32(volume, 0);    // serial number
    put32(volume, 0x10); // the label's offset: right after these four fields
    volume += '\0';      // empty label
    volume[0] = static_cast<char>(volume.size());

    const uint32_t headerSize = 0x24;
    const uint32_t volumeOffset = headerSize;
    const uint32_t baseOffset = volumeOffset + static_cast<uint32_t>(volume.size());
    const uint32_t suffixOffset = baseOffset + static_cast<uint32_t>(basePath.size()) + 1;
    const uint32_t baseOffsetW = suffixOffset + 1;
    const uint32_t suffixOffsetW = baseOffsetW + static_cast<uint32_t>(basePathW.size() + 1) * 2;
    const uint32_t infoSize = suffixOffsetW + 2;
    std::string info;
    put32(info, infoSize);
    put32(info, headerSize);
    put32(info, 1); // VolumeIDAndLocalBasePath
    put32(info, volumeOffset);
    put32(info, baseOffset);
    put32(info, 0); // no network location
    put32(info, suffixOffset);
    put32(info, baseOffsetW);
    put32(info, suffixOffsetW);
    info += volume;
    info += basePath;
    info += '\0';
    info += '\0'; // empty common path suffix
    putUtf16(info, basePathW, true);
    put16(info, 0);
    return info;
}

} // namespace

} // namespace voltisk
