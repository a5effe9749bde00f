#include "registry/RegistryExport.h"
#include "host/Host.h"

#include "host/text/Text.h"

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
// A branch's key, file name or line as it reads for the session's generation: the table is
// written for Condor 2, whose key names the other generations' follow ("Condor3", "cndr3").
std::string forGeneration(std::string_view text, const SimulatorProfile& profile) {
    std::string classKey(profile.classKey), capitalised = classKey;
    capitalised[0] = static_cast<char>(capitalised[0] - 'a' + 'A');
    std::string out = replaceAll(std::string(text), "Condor2", std::string(profile.compactName));
    out = replaceAll(out, "cndr2", classKey);
    return replaceAll(out, "Cndr2", capitalised);
}
} // namespace

ExportedKey ExportRegistryKey(Host& host, const Session& session, std::string_view file,
                              std::string_view key) {
    auto pick = [&session](const char* fr, const char* en) { return std::string(session.pick(fr, en)); };
    if (host.directoryExists(file))
        return {false, pick("un dossier porte le nom du fichier", "a folder has the file's name")};
    // regedit writes beside the file; the file is replaced only by a complete new export, so
    // that a failed one neither passes an earlier file off as new nor destroys it
    const std::string fresh = std::string(file) + ".new";
    (void)host.deleteFile(fresh); // what an interrupted run left, mostly nothing
    const ProgramRun run = host.runHidden("regedit.exe", "/e \"" + fresh + "\" \"" + std::string(key) + "\"");
    auto failed = [&](std::string why) {
        (void)host.deleteFile(fresh); // a scrap left would be written over by the next export
        return ExportedKey{false, std::move(why)};
    };
    if (run.end == ProgramRun::End::NotStarted)
        return failed(pick("regedit n'a pas pu être lancé", "regedit could not be started"));
    if (run.end == ProgramRun::End::StillRunning)
        return failed(session.french()
                          ? "regedit n'a pas fini en " + std::to_string(Host::kProgramWaitSeconds) + " s"
                          : "regedit did not finish within " + std::to_string(Host::kProgramWaitSeconds) +
                                " s");
    if (run.exitCode != 0)
        return failed(pick("regedit a échoué (code ", "regedit failed (code ") +
                      std::to_string(run.exitCode) + ")");
    const Expected<std::string> bytes = host.readFile(fresh);
    if (!bytes) return failed(pick("regedit n'a écrit aucun fichier", "regedit wrote no file"));
    const std::string text = textFileToUtf8(*bytes);
    if (!startsWith(text, "Windows Registry Editor Version 5.00") && !startsWith(text, "REGEDIT4"))
        return failed(pick("regedit n'a pas écrit d'export", "regedit wrote no export"));
    if (!host.replaceFile(file, *bytes))
        return failed(pick("le fichier ne peut pas être écrit (disque plein ?)",
                           "the file cannot be written (is the disk full?)"));
    (void)host.deleteFile(fresh); // the export is in place: the scrap is only untidy
    return {true, {}};
}

RegistryExportResult exportRegistry(Host& host, const Session& session, Report& report, Interaction& ui,
                                    const RegistryExportRequest& request) {
    const std::string suffix = request.suffix == CheckState::Checked ? ".txt" : "";
    const bool selected[] = {request.classesRoot, request.currentUser, request.localMachine};
    if (!selected[0] && !selected[1] && !selected[2]) {
        ui.messageBox(session.pick("Aucune entrée Registry sélectionnée", "No registry selected"));
        return {};
    }
    const std::string& dir = request.directory;
    if (!host.directoryExists(dir)) {
        ui.messageBox(session.french() ? "Répertoire " + dir + " inexistant"
                                       : "Directory " + dir + " does not exist");
        return {};
    }
    RegistryExportResult result;
    result.started = true;
    for (int i = 0; i < 3; ++i) {
        if (!selected[i]) continue;
        const Branch& branch = kBranches[i];
        const SimulatorProfile& profile = session.profile();
        auto said = [&](const char* fr, const char* en) {
            return forGeneration(session.pick(fr, en), profile);
        };
        const auto tested = host.openKey(branch.root, forGeneration(branch.testedKey, profile));
        if (tested.absent()) {
            report.appendLine(said(branch.notFoundFr, branch.notFoundEn));
            continue;
        }
        // a registry that cannot be read ends the export, said where the action ends
        if (!tested) raise(tested.failure());
        // a stop asked for from here on comes after this branch: its export is finished and said
        HeldStops held(host);
        const std::string file = dir + forGeneration(branch.fileName, profile) + suffix;
        const std::string key = forGeneration(branch.exportedKey, profile);
        const ExportedKey exported = ExportRegistryKey(host, session, file, key);
        ui.showReportPage();
        report.appendLine(host.formatDateTime(host.now()));
        if (exported.saved) {
            report.appendLine(said(branch.successFr, branch.successEn) + file);
        } else {
            report.appendLine(said(branch.failureFr, branch.failureEn) + dir + ": " + exported.why);
            result.failures.push_back(key + ": " + exported.why);
        }
    }
    return result;
}

} // namespace voltisk
