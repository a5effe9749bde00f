#pragma once

#include "app/Interaction.h"
#include "app/Session.h"
#include "host/Host.h"

#include <string>
#include <string_view>
#include <vector>

namespace voltisk {

// The entries of the community's landscape list page, in page order.
std::vector<SceneRef> parseSceneryPage(std::string_view text);

// Parses Dir + "\\scenery.html" into AllScenesRef, emptying it first. An unreadable file leaves
// the table empty.
void fillscenes(Host& host, Session& session, std::string_view dir);

// GET of `url` into `fileName`: up to three attempts while no answer comes (pauses of 500 and
// 1000 ms), true only for a final status 100 to 299 with a complete body, which then replaces
// the file as a whole. The file is untouched otherwise.
bool DownloadHTTP(Host& host, std::string_view url, std::string_view fileName);

// "Aerhub landscapes repository loaded: " (or the French prefix) and the file's date and time.
std::string referenceStatusLine(Host& host, const Session& session);
// The reference page to read: the newer of the one beside the program and the one in the
// user's data folder (where a download goes when the program's folder cannot be written);
// empty when there is none.
std::string referenceFile(Host& host, const Session& session);
// Parses the page referenceFile names into AllScenesRef; false when there is none.
bool loadReference(Host& host, Session& session);

// The Update button: download, write the page (beside the program, else in the user's data
// folder), then show the status line and parse. A failed transfer shows the message box
// "transfer scenery.html failed", a failed write says where it could not be written. Returns
// whether the page was downloaded and written.
bool SpeedButton2Click(Host& host, Session& session, Interaction& ui, std::string_view url,
                       std::string* statusLine = nullptr);

} // namespace voltisk
