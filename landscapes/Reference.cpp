#include "landscapes/Reference.h"

#include "host/common/Text.h"

namespace voltisk {

namespace {
constexpr std::string_view kNameCell =
    "<td style=\"background: #89CE7E; border: 1px dotted ; font-family: Verdana; "
    "font-size: 10px; color: #000000;\">";
constexpr std::string_view kVersionCell =
    "</td><td style=\"background: #DEE3E7; border: 1px dotted ; font-family: "
    "Verdana; font-size: 10px; color: #006699;\">";
} // namespace

std::vector<SceneRef> parseSceneryPage(std::string_view page) {
    std::string text = replaceAll(std::string(page), kNameCell, "^");
    text = replaceAll(std::move(text), kVersionCell, "^");
    text = replaceAll(std::move(text), "</body>", "^THISISTHEEND");

    std::vector<std::string_view> items;
    std::string_view rest = text;
    while (true) {
        size_t cut = rest.find('^');
        items.push_back(rest.substr(0, cut));
        if (cut == std::string_view::npos) break;
        rest.remove_prefix(cut + 1);
    }
    std::vector<SceneRef> refs;
    for (size_t k = 1; k < items.size(); ++k) {
        std::string_view item = trimRightControl(items[k]);
        std::string value;
        if (k % 2 == 0) {
            size_t close = item.find(']');
            if (close != std::string_view::npos && close >= 1) value = std::string(item.substr(1, close - 1));
        } else {
            value = std::string(item);
        }
        if (value == "THISISTHEEND") break;
        if (k % 2 == 1)
            refs.push_back({std::move(value), {}});
        else
            refs.back().Version = std::move(value);
    }
    return refs;
}

std::string referenceFile(const Session& session) {
    return session.ProgramDir + "\\scenery.html";
}

void fillscenes(Host& host, Session& session, std::string_view dir) {
    session.AllScenesRef.clear();
    std::string text;
    try {
        for (const std::string& line : host.readLines(std::string(dir) + "\\scenery.html"))
            text += line + "\r\n";
    } catch (const FileError&) {
        return;
    }
    session.AllScenesRef = parseSceneryPage(text);
}

bool DownloadHTTP(Host& host, std::string_view url, std::string_view fileName) {
    static constexpr int kPauses[] = {500, 1000};
    HttpAnswer answer;
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (attempt > 0) host.pause(kPauses[attempt - 1]);
        answer = host.httpGet(url);
        if (answer.answered) break;
    }
    if (!answer.answered || !answer.complete || answer.status < 100 || answer.status > 299) return false;
    return host.replaceFile(fileName, answer.body);
}

std::string referenceStatusLine(Host& host, const Session& session) {
    std::string prefix =
        session.pick("Référentiel scènes Aerhub chargé: ", "Aerhub landscapes repository loaded: ");
    auto when = host.modificationTime(referenceFile(session));
    return prefix + (when ? host.formatDateTime(*when) : std::string());
}

bool SpeedButton2Click(Host& host, Session& session, Interaction& ui, std::string_view url,
                       std::string* statusLine) {
    if (!DownloadHTTP(host, url, referenceFile(session))) {
        ui.messageBox("transfer scenery.html failed");
        return false;
    }
    if (statusLine) *statusLine = referenceStatusLine(host, session);
    fillscenes(host, session, session.ProgramDir);
    return true;
}

} // namespace voltisk
