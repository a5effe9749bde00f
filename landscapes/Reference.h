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
std::string referenceFile(const Session& session);

// The Update button: download, then show the status line and parse; on failure the message box
// "transfer scenery.html failed". Returns whether the download succeeded.
bool SpeedButton2Click(Host& host, Session& session, Interaction& ui, std::string_view url,
                       std::string* statusLine = nullptr);

} // namespace voltisk
