#pragma once

#include "app/model/Interaction.h"
#include "app/model/Session.h"
#include "host/HostTypes.h"

#include <string>
#include <string_view>
#include <vector>

namespace voltisk {

class Host; // host/Host.h

// The entries of the community's landscape list page, in page order.
std::vector<SceneRef> parseSceneryPage(std::string_view text);

// Parses Dir + "\\scenery.html" into AllScenesRef ("fill scenes"), emptying it first. An
// unreadable file leaves the table empty; `problem`, when given, then gets why, in the session's
// language (a file larger than a download may bring says that bound).
void fillscenes(Host& host, Session& session, std::string_view dir, std::string* problem = nullptr);

// "Aerhub landscapes repository loaded: " (or the French prefix) and the file's date and time.
std::string referenceStatusLine(Host& host, const Session& session);
// The reference page to read: the newer of the one beside the program and the one in the
// user's data folder (where a download goes when the program's folder cannot be written);
// empty when there is none.
std::string referenceFile(Host& host, const Session& session);
// Parses the page referenceFile names into AllScenesRef; false when there is none. `problem`
// as fillscenes'.
bool loadReference(Host& host, Session& session, std::string* problem = nullptr);

// Whether the program in `programDir` is the copy the Windows installer put there (it notes its
// folder under HKCU\Software\Voltisk\Installer). Such a copy keeps its data in the user's data
// folder, never beside itself: removing the package then leaves the pilot's data alone.
bool installedByPackage(Host& host, std::string_view programDir);

// The bounds of a download: each network wait (the host's), and the whole download, its
// attempts and pauses included.
struct DownloadBounds {
    int waitSeconds = HttpLimits{}.waitSeconds;
    int wholeSeconds = 120;
};

// Downloads the reference list ("Mise à jour"): download, write the page (beside the program
// unless the installer put it there, else in the user's data folder; a page in which no
// landscape row can be read is not written, and `statusLine` says so), then show the status
// line and parse. A failed transfer shows the message box "transfer scenery.html failed", with
// which bound ran out when one did (": no answer for 90 s", ": not complete within 2 minutes");
// a failed write says where it could not be written. The pilot's stop ends it at once. Returns
// whether the page was downloaded and written.
bool downloadReference(Host& host, Session& session, Interaction& ui, std::string_view url,
                       std::string* statusLine = nullptr, const DownloadBounds& bounds = {});

} // namespace voltisk
