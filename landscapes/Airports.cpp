#include "landscapes/Verification.h"

namespace voltisk {

bool CopyWholeFile(Host& host, std::string_view source, std::string_view destination) {
    return host.copyFile(source, destination);
}

namespace {

// The folder for the working copy: TEMP, else TMP, else a private folder of this user (never
// a fixed name in a folder that others can write).
std::string tempDirectory(Host& host) {
    std::string dir = host.environment("TEMP");
    if (dir.empty()) dir = host.environment("TMP");
    if (dir.empty()) dir = host.privateTempDirectory();
    return dir;
}

// Deletes the working copy however the check ends.
class WorkingCopy {
  public:
    WorkingCopy(Host& host, std::string path) : m_host(host), m_path(std::move(path)) {}
    ~WorkingCopy() { m_host.deleteFile(m_path); }
    const std::string& path() const { return m_path; }

  private:
    Host& m_host;
    std::string m_path;
};

} // namespace

void ChercheAirports(Host& host, Session& session, Report& report, Interaction& ui,
                     const std::string& landscapesDir, const std::string& name) {
    const std::string dir = landscapesDir + name;
    WorkingCopy copy(host, tempDirectory(host) + "\\airportemp.apt");
    CopyWholeFile(host, dir + "\\" + name + ".apt", copy.path());
    report.appendLine(session.pick("Fichier airport de base : ", "Base Airport file : ") + name + ".apt");
    report.appendLine(std::string(27, '-'));
    if (!host.fileExists(copy.path())) {
        ui.messageBox("Fichier " + copy.path() + " Non accessible");
        return;
    }
    auto file = host.openForReading(copy.path());
    const int level = session.DetailLevel;
    int number = 0;
    while (!file->atEnd()) {
        std::string length = file->read(1);
        std::string rest = file->read(71); // a short last record reads its missing bytes as empty
        size_t n = length.empty() ? 0 : static_cast<unsigned char>(length[0]);
        std::string airport = rest.substr(0, std::min<size_t>(n, 71));
        ++number;
        std::string code;
        code += host.fileExists(dir + "\\Airports\\" + airport + "G.c3d") ? 'G' : '-';
        code += host.fileExists(dir + "\\Airports\\" + airport + "O.c3d") ? 'O' : '-';
        const bool complete = code == "GO";
        if (!complete) session.SectionOk = false;
        const char* prefix = nullptr;
        if (level == 2 && !complete) prefix = session.pick("   -  Aéroport  n° ", "   -  Airport   # ");
        if (level == 3)
            prefix = complete ? session.pick("   + Aéroport  n° ", "   + Airport  # ")
                              : session.pick("   -  Aéroport  n° ", "   -  Airport  # ");
        if (prefix) report.appendLine(prefix + std::to_string(number) + "  " + code + ": " + airport);
    }
}

} // namespace voltisk
