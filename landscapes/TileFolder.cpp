#include "landscapes/TileFolder.h"

#include "host/text/Text.h"

namespace voltisk {

TileFolder::TileFolder(Host& host, std::string folder) : m_host(host), m_folder(std::move(folder)) {
    host.enumerate(
        m_folder + "\\*", attr::AllSpecialKinds,
        [&](const DirEntry& e) {
            if (e.isDotOrDotDot()) return;
            m_exact.emplace(e.name, Entry{e.isDirectory(), e.size});
            m_folded.insert(foldCase(e.name));
        },
        Host::Detail::SizesOfFiles);
}

TileFolder::Answer TileFolder::find(const std::string& name) const {
    if (auto it = m_exact.find(name); it != m_exact.end()) {
        if (it->second.directory) return {};
        return {it->second.size > 0 ? TileState::Found : TileState::Empty, it->second.size};
    }
    if (!m_folded.count(foldCase(name))) return {};
    // another spelling: the host's own answer for the path
    const std::string path = m_folder + "\\" + name;
    if (!m_host.fileExists(path)) return {};
    const int64_t size = m_host.fileSize(path);
    return {size > 0 ? TileState::Found : TileState::Empty, size};
}

} // namespace voltisk
