#include "landscapes/Reference.h"
#include "host/Host.h"
#include "landscapes/LandscapeTexts.h"

#include "host/Cancellation.h"

#include "host/text/Text.h"

#include <algorithm>
#include <optional>
#include <tuple>
#include <unordered_set>

namespace voltisk {

namespace {
constexpr std::string_view kNameCell =
    "<td style=\"background: #89CE7E; border: 1px dotted ; font-family: Verdana; "
    "font-size: 10px; color: #000000;\">";
constexpr std::string_view kVersionCell =
    "</td><td style=\"background: #DEE3E7; border: 1px dotted ; font-family: "
    "Verdana; font-size: 10px; color: #006699;\">";
} // namespace

namespace {
constexpr std::string_view kEndMark = "THISISTHEEND";

// Every line break as CR LF, as the page reads once split into lines and joined again.
std::string withCrLf(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            out += "\r\n";
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += c;
        }
    }
    return out;
}

// The page cut into items: the two cell openings and '^' separate items, and "</body>" separates
// too while starting the next item with the end mark. One pass, no copy of the page.
class ItemReader {
  public:
    explicit ItemReader(std::string_view page) : m_rest(page) {}

    // The next item, or nullopt past the last one. `marked` tells whether it starts with kEndMark.
    std::optional<std::string_view> next(bool& marked) {
        if (m_done) return std::nullopt;
        marked = m_nextMarked;
        for (size_t pos = 0; pos < m_rest.size(); ++pos) {
            const char c = m_rest[pos];
            size_t skip = 0;
            bool endsBody = false;
            if (c == '^') {
                skip = 1;
            } else if (c == '<') {
                std::string_view at = m_rest.substr(pos);
                if (startsWith(at, kNameCell))
                    skip = kNameCell.size();
                else if (startsWith(at, kVersionCell))
                    skip = kVersionCell.size();
                else if (startsWith(at, "</body>"))
                    skip = 7, endsBody = true;
            }
            if (skip == 0) continue;
            std::string_view item = m_rest.substr(0, pos);
            m_rest.remove_prefix(pos + skip);
            m_nextMarked = endsBody;
            return item;
        }
        m_done = true;
        return m_rest;
    }

  private:
    std::string_view m_rest;
    bool m_nextMarked = false;
    bool m_done = false;
};

std::string itemText(std::string_view raw, bool marked) {
    std::string text = marked ? std::string(kEndMark) : std::string();
    if (raw.find_first_of("\r\n") == std::string_view::npos)
        text += raw;
    else
        text += withCrLf(raw);
    return text;
}
} // namespace

std::vector<SceneRef> parseSceneryPage(std::string_view page) {
    // Only the first entry of a name can ever be found, and no landscape has an empty name:
    // keeping just those bounds the table by the page's distinct names.
    std::vector<SceneRef> refs;
    std::unordered_set<std::string> names;
    bool keep = false;
    ItemReader reader(page);
    bool marked = false;
    if (!reader.next(marked)) return refs; // the text before the first separator
    for (size_t k = 1;; ++k) {
        std::optional<std::string_view> raw = reader.next(marked);
        if (!raw) break;
        if (k % 2 == 1) {
            std::string name(trimRightControl(itemText(*raw, marked)));
            if (name == kEndMark) break;
            keep = !name.empty() && names.insert(name).second;
            if (keep) refs.push_back({std::move(name), {}});
        } else {
            std::string item = itemText(*raw, marked);
            std::string_view trimmed = trimRightControl(item);
            size_t close = trimmed.find(']');
            std::string_view version;
            if (close != std::string_view::npos && close >= 1) version = trimmed.substr(1, close - 1);
            if (version == kEndMark) break;
            if (keep) refs.back().Version = std::string(version);
        }
    }
    return refs;
}

namespace {
constexpr const char* kPage = "\\scenery.html";

bool newer(const std::optional<DateTime>& a, const std::optional<DateTime>& b) {
    if (!a || !b) return a.has_value();
    auto key = [](const DateTime& t) { return std::tie(t.year, t.month, t.day, t.hour, t.minute, t.second); };
    return key(*a) > key(*b);
}

// The outcome of a download: the body of a successful GET, or why there is none.
struct Fetched {
    std::optional<std::string> body;
    bool waitRanOut = false;  // a single network wait ran out (the server said nothing for so long)
    bool wholeRanOut = false; // the whole download's bound ran out (a server that drips)
};

// A successful GET of `url`: up to three attempts while no answer comes (pauses of 500 and
// 1000 ms); a final status 100 to 299 with a complete body. The attempts and their pauses
// together stop at `wholeSeconds`.
Fetched fetch(Host& host, std::string_view url, int wholeSeconds) {
    static constexpr int kPauses[] = {500, 1000};
    const Cancellation whole({}, std::chrono::seconds(wholeSeconds));
    Fetched fetched;
    HttpAnswer answer;
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (attempt > 0) {
            try {
                host.pause(kPauses[attempt - 1], &whole);
            } catch (const Cancelled&) {
                if (!whole.timedOut()) throw; // the pilot's stop
            }
        }
        if (whole.timedOut()) break;
        answer = host.httpGet(url, &whole);
        if (answer.answered || whole.timedOut()) break;
    }
    fetched.wholeRanOut = whole.timedOut() && !answer.complete;
    fetched.waitRanOut = answer.waitRanOut && !fetched.wholeRanOut;
    if (!answer.answered || !answer.complete || answer.status < 100 || answer.status > 299) return fetched;
    fetched.body = std::move(answer.body);
    return fetched;
}

// A bound in the words a pilot reads: "2 minutes", "90 s".
std::string duration(int seconds) {
    if (seconds >= 60 && seconds % 60 == 0)
        return std::to_string(seconds / 60) + (seconds == 60 ? " minute" : " minutes");
    return std::to_string(seconds) + " s";
}
} // namespace

bool installedByPackage(Host& host, std::string_view programDir) {
    const auto key = host.openKey(RegRoot::CurrentUser, "Software\\Voltisk\\Installer");
    if (!key) return false; // none, or an unreadable note: no installation
    const std::string installed = (*key)->readString("InstallDir").valueOr({});
    return !installed.empty() && equalsNoCase(withoutTrailingSeparators(installed),
                                              withoutTrailingSeparators(std::string(programDir)));
}

std::string referenceFile(Host& host, const Session& session) {
    const std::string beside = session.ProgramDir + kPage;
    const std::string data = host.userDataDirectory(false);
    auto besideTime = host.modificationTime(beside);
    auto dataTime = data.empty() ? std::nullopt : host.modificationTime(data + kPage);
    if (newer(dataTime, besideTime)) return data + kPage;
    return besideTime ? beside : std::string();
}

namespace {
// A path as a pilot writes it: the separator the program's folder ends with and the one before
// the page's name as one (a network path's two leading ones kept).
std::string asWritten(const std::string& path) {
    std::string shown = path.substr(0, 2);
    for (size_t k = 2; k < path.size(); ++k)
        if (!(path[k] == '\\' && shown.back() == '\\')) shown += path[k];
    return shown;
}
} // namespace

bool loadReference(Host& host, Session& session, std::string* problem) {
    const std::string file = referenceFile(host, session);
    if (file.empty()) return false;
    std::string why;
    fillscenes(host, session, file.substr(0, file.size() - std::string_view(kPage).size()), &why);
    if (problem) *problem = why;
    return why.empty();
}

void fillscenes(Host& host, Session& session, std::string_view dir, std::string* problem) {
    session.AllScenesRef.clear();
    const std::string file = std::string(dir) + kPage;
    // no larger than a download may bring
    const Expected<std::string> text = host.readFile(file, HttpLimits{}.maxBodyBytes);
    if (!text && text.failure().kind == HostFailure::Kind::TooLarge) {
        if (problem)
            *problem = say(LandscapeText::ReferencePageTooLarge, session.french(), asWritten(file),
                           text.failure().limit >> 20);
        return;
    }
    if (!text) {
        if (problem)
            *problem = say(LandscapeText::ReferencePageUnreadable, session.french(), asWritten(file));
        return;
    }
    session.AllScenesRef = parseSceneryPage(*text);
}

std::string referenceStatusLine(Host& host, const Session& session) {
    const std::string file = referenceFile(host, session);
    auto when = file.empty() ? std::nullopt : host.modificationTime(file);
    return say(LandscapeText::ReferenceLoaded, session.french(),
               when ? host.formatDateTime(*when) : std::string());
}

bool downloadReference(Host& host, Session& session, Interaction& ui, std::string_view url,
                       std::string* statusLine, const DownloadBounds& bounds) {
    Fetched fetched = fetch(host, url, bounds.wholeSeconds);
    if (!fetched.body) {
        // which bound ran out, when one did
        const bool fr = session.french();
        std::string why;
        if (fetched.wholeRanOut)
            why = say(LandscapeText::NotCompleteWithin, fr, duration(bounds.wholeSeconds));
        else if (fetched.waitRanOut)
            why = say(LandscapeText::NoAnswerFor, fr, duration(bounds.waitSeconds));
        ui.messageBox(say(LandscapeText::TransferFailed, fr, why));
        return false;
    }
    std::optional<std::string>& body = fetched.body;
    // A page without one landscape row that can be read (an error page, a new layout of the
    // site; no row with a version) does not replace the page there is: the status line says so.
    const std::vector<SceneRef> rows = parseSceneryPage(*body);
    if (std::none_of(rows.begin(), rows.end(), [](const SceneRef& r) { return !r.Version.empty(); })) {
        if (statusLine) *statusLine = say(LandscapeText::NoReadableLandscape, session.french());
        return false;
    }
    // beside the program where that folder is writable (the Windows archive unpacked in the
    // pilot's own folder), else in the user's data folder (an installed package)
    if (session.ProgramInstalled || !host.replaceFile(session.ProgramDir + kPage, *body)) {
        const std::string data = host.userDataDirectory(true);
        if (data.empty() || !host.replaceFile(data + kPage, *body)) {
            ui.messageBox(say(LandscapeText::PageNotWritten, session.french(),
                              session.ProgramDir + (data.empty() ? "" : ", " + data)));
            return false;
        }
    }
    if (statusLine) *statusLine = referenceStatusLine(host, session);
    loadReference(host, session);
    return true;
}

} // namespace voltisk
