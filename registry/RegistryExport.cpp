#include "registry/RegistryExport.h"

#include "host/Host.h"
#include "host/text/Text.h"
#include "registry/RegistryTexts.h"

namespace voltisk {

namespace {
using T = RegistryText;

struct Branch {
    RegRoot root;
    const char* testedKey;
    const char* exportedKey;
    const char* fileName;
    T saved, failed, notFound;
};

constexpr Branch kBranches[] = {
    {RegRoot::ClassesRoot, "\\cndr2", "HKEY_CLASSES_ROOT\\cndr2", "\\cndr2R.reg", T::ClassesSaved,
     T::ClassesFailed, T::ClassesNotFound},
    {RegRoot::CurrentUser, "\\Software\\Condor2", "HKEY_CURRENT_USER\\Software\\Condor2", "\\Condor2.reg",
     T::UserSaved, T::UserFailed, T::UserNotFound},
    {RegRoot::LocalMachine, "\\SOFTWARE\\Classes\\cndr2", "HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\cndr2",
     "\\Cndr2.reg", T::MachineSaved, T::MachineFailed, T::MachineNotFound},
};
// A branch's key, file name or line as it reads for the session's generation: the table is
// written for Condor 2, whose key names the other generations' follow ("Condor3", "cndr3").
std::string forGeneration(std::string_view text, const SimulatorProfile& profile) {
    // The capital is made by ASCII arithmetic, so classKey must be non-empty and begin with a
    // lower-case ASCII letter: "cndr3" gives "Cndr3".
    std::string classKey(profile.classKey), capitalised = classKey;
    capitalised[0] = static_cast<char>(capitalised[0] - 'a' + 'A');
    // The three spellings are replaced one after the other because each has its own replacement.
    // With "cndr3" as class key, "\cndr2R.reg" becomes "\cndr3R.reg" and "\Cndr2.reg" becomes
    // "\Cndr3.reg".
    std::string out = replaceAll(std::string(text), "Condor2", std::string(profile.compactName));
    out = replaceAll(out, "cndr2", classKey);
    return replaceAll(out, "Cndr2", capitalised);
}
} // namespace

ExportedKey ExportRegistryKey(Host& host, const Session& session, std::string_view file,
                              std::string_view key) {
    const bool fr = session.french();
    if (host.directoryExists(file)) return {false, say(T::FolderHasTheFilesName, fr)};
    // regedit writes beside the file; the file is replaced only by a complete new export, so
    // that a failed one neither passes an earlier file off as new nor destroys it
    const std::string fresh = std::string(file) + ".new";
    (void)host.deleteFile(fresh); // what an interrupted run left, mostly nothing
    const ProgramRun run = host.runHidden("regedit.exe", "/e \"" + fresh + "\" \"" + std::string(key) + "\"");
    auto failed = [&](std::string why) {
        (void)host.deleteFile(fresh); // a scrap left would be written over by the next export
        return ExportedKey{false, std::move(why)};
    };
    if (run.end == ProgramRun::End::NotStarted) return failed(say(T::NotStarted, fr));
    if (run.end == ProgramRun::End::StillRunning)
        return failed(say(T::NotFinished, fr, Host::kProgramWaitSeconds));
    if (run.exitCode != 0) return failed(say(T::Failed, fr, run.exitCode));
    const Expected<std::string> bytes = host.readFile(fresh);
    if (!bytes) return failed(say(T::WroteNoFile, fr));
    const std::string text = textFileToUtf8(*bytes);
    if (!startsWith(text, "Windows Registry Editor Version 5.00") && !startsWith(text, "REGEDIT4"))
        return failed(say(T::WroteNoExport, fr));
    if (!host.replaceFile(file, *bytes)) return failed(say(T::CannotBeWritten, fr));
    (void)host.deleteFile(fresh); // the export is in place: the scrap is only untidy
    return {true, {}};
}

RegistryExportResult exportRegistry(Host& host, const Session& session, Report& report, Interaction& ui,
                                    const RegistryExportRequest& request) {
    const std::string suffix = request.suffix == CheckState::Checked ? ".txt" : "";
    const bool selected[] = {request.classesRoot, request.currentUser, request.localMachine};
    if (!selected[0] && !selected[1] && !selected[2]) {
        ui.messageBox(say(T::NothingSelected, session.french()));
        return {};
    }
    const std::string& dir = request.directory;
    if (!host.directoryExists(dir)) {
        ui.messageBox(say(T::NoSuchDirectory, session.french(), dir));
        return {};
    }
    RegistryExportResult result;
    result.started = true;
    for (int i = 0; i < 3; ++i) {
        if (!selected[i]) continue;
        const Branch& branch = kBranches[i];
        const SimulatorProfile& profile = session.profile();
        // the line written for Condor 2 read for the generation, then filled (a folder's name
        // that says "Condor2" stays as it is)
        auto said = [&](T key, std::initializer_list<std::string_view> args) {
            return fill(forGeneration(words(key).in(session.french()), profile), args);
        };
        const auto tested = host.openKey(branch.root, forGeneration(branch.testedKey, profile));
        if (tested.absent()) {
            report.appendLine(said(branch.notFound, {}));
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
            report.appendLine(said(branch.saved, {file}));
        } else {
            report.appendLine(said(branch.failed, {dir, exported.why}));
            result.failures.push_back(key + ": " + exported.why);
        }
    }
    return result;
}

} // namespace voltisk
