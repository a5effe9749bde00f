#include "registry/RegistryExport.h"

namespace voltisk {

namespace {
struct Branch {
    RegRoot root;
    const char* testedKey;
    const char* exportedKey;
    const char* fileName;
    const char* successFr;
    const char* successEn;
    const char* failureFr;
    const char* failureEn;
    const char* notFoundFr;
    const char* notFoundEn;
};

constexpr Branch kBranches[] = {
    {RegRoot::ClassesRoot, "\\cndr2", "HKEY_CLASSES_ROOT\\cndr2", "\\cndr2R.reg",
     "Clé HKEY_CLASSES_ROOT\\Cndr2 sauvegardée dans ", "Key  HKEY_CLASSES_ROOT\\Cndr2 saved in ",
     "Problèmes rencontrés pour sauvegarder la clé HKEY_CLASSES_ROOT\\Cndr2  dans ",
     "Problem found when saving key  HKEY_CLASSES_ROOT\\Cndr2  in ",
     "Clé HKEY_CLASSES_ROOT\\Cndr2 non trouvée", "Key HKEY_CLASSES_ROOT\\Cndr2 not found"},
    {RegRoot::CurrentUser, "\\Software\\Condor2", "HKEY_CURRENT_USER\\Software\\Condor2", "\\Condor2.reg",
     "Clé HKEY_CURRENT_USER\\Software\\Condor2 sauvegardée dans ",
     "Key HKEY_CURRENT_USER\\Software\\Condor2 saved in  ",
     "Problèmes rencontrés pour sauvegarder la clé HKEY_CURRENT_USER\\Software\\Condor2  dans ",
     "Problem found when saving key   HKEY_CURRENT_USER\\Software\\Condor2  in ",
     "Clé HKEY_CURRENT_USER\\Software\\Condor2  non trouvée",
     "Key HKEY_CURRENT_USER\\Software\\Condor2  not found"},
    {RegRoot::LocalMachine, "\\SOFTWARE\\Classes\\cndr2", "HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\cndr2",
     "\\Cndr2.reg", "Clé HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\cndr2 sauvegardée dans ",
     "Key HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\cndr2 saved in ",
     "Problèmes rencontrés pour sauvegarder la clé HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\cndr2  dans ",
     "Problem found when saving key  HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\cndr2  in ",
     "Clé HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\cndr2  non trouvée",
     "Key HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\cndr2  not found"},
};
} // namespace

void ExportRegistryKey(Host& host, std::string_view file, std::string_view key) {
    host.startHidden("regedit.exe", "/e \"" + std::string(file) + "\" \"" + std::string(key) + "\"");
}

void exportRegistry(Host& host, const Session& session, Report& report, Interaction& ui,
                    const RegistryExportRequest& request) {
    const std::string suffix = request.suffix == CheckState::Checked ? ".txt" : "";
    const bool selected[] = {request.classesRoot, request.currentUser, request.localMachine};
    if (!selected[0] && !selected[1] && !selected[2]) {
        ui.messageBox(session.pick("Aucune entrée Registry sélectionnée", "No registry selected"));
        return;
    }
    const std::string& dir = request.directory;
    if (!host.directoryExists(dir)) {
        ui.messageBox(session.french() ? "Répertoire " + dir + " inexistant"
                                       : "Directory " + dir + " does not exist");
        return;
    }
    for (int i = 0; i < 3; ++i) {
        if (!selected[i]) continue;
        const Branch& branch = kBranches[i];
        if (!host.keyExists(branch.root, branch.testedKey)) {
            report.appendLine(session.pick(branch.notFoundFr, branch.notFoundEn));
            continue;
        }
        const std::string file = dir + branch.fileName + suffix;
        ExportRegistryKey(host, file, branch.exportedKey);
        host.pause(1500);
        ui.showReportPage();
        report.appendLine(host.formatDateTime(host.now()));
        if (host.fileExists(file))
            report.appendLine(session.pick(branch.successFr, branch.successEn) + file);
        else
            report.appendLine(session.pick(branch.failureFr, branch.failureEn) + dir);
    }
}

} // namespace voltisk
