#pragma once

#include "app/model/Interaction.h"
#include "app/model/Report.h"
#include "host/wine/WinePrefixHost.h"
#include "tools/demo/PrefixBuilder.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace voltisk::testing {

// A temporary folder, removed with the object.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return m_path; }

  private:
    std::filesystem::path m_path;
};

// Records what the logic asks of the interface instead of showing it.
class RecordingInteraction : public Interaction {
  public:
    void messageBox(std::string_view text) override { messages.emplace_back(text); }
    void showReportPage() override { ++reportPageShown; }
    void setProgressMaximum(int maximum) override { progressMaximum = maximum; }
    void setProgressPosition(int position) override { progressPosition = position; }

    std::vector<std::string> messages;
    int reportPageShown = 0;
    int progressMaximum = -1;
    int progressPosition = -1;
};

// A prefix in a temporary folder with a host on it whose pauses are recorded (never slept),
// whose clock is fixed and whose desktop launches are recorded.
class TestPrefix {
  public:
    explicit TestPrefix(std::string user = "pilot");

    PrefixBuilder& build() { return m_builder; }
    // The host, made on first use after the registry files are written.
    WinePrefixHost& host();
    WinePrefixHost::Options& options() { return m_options; }

    std::vector<int> pauses;
    std::vector<std::vector<std::string>> launches;
    DateTime clock{2026, 12, 15, 13, 45, 10};

  private:
    TempDir m_dir;
    PrefixBuilder m_builder;
    WinePrefixHost::Options m_options;
    std::unique_ptr<WinePrefixHost> m_host;
};

std::string readNative(const std::filesystem::path& path);
std::string joinLines(const std::vector<std::string>& lines);

} // namespace voltisk::testing
