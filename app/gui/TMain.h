#pragma once

#include "app/Discovery.h"
#include "app/Interaction.h"
#include "app/Report.h"
#include "app/Session.h"
#include "app/Settings.h"
#include "host/Host.h"

#include <QMainWindow>

#include <functional>
#include <map>
#include <memory>

namespace Ui {
class TMain;
}
class QLabel;
class QPlainTextEdit;
class QTreeWidget;

// The main window. It owns the session (all state of the run) and hands the work of every
// control to the Qt-free logic, through the host it was given.
class TMain : public QMainWindow {
    Q_OBJECT
  public:
    // What would block or leave the process: replaced by tests.
    struct Dialogs {
        std::function<void(const QString&)> message;     // modal box, one OK button
        std::function<void(const QString&)> information; // the About box
        std::function<QString(const QString& dir, const QString& filter)> saveFileName; // "" on cancel
    };

    // Empty dialog functions are the platform's dialogs.
    TMain(voltisk::Host& host, voltisk::Settings settings, Dialogs dialogs = {}, QWidget* parent = nullptr);
    ~TMain() override;

    voltisk::Session& session() { return m_session; }
    Dialogs& dialogs() { return m_dialogs; }
    Ui::TMain& form() { return *m_ui; }

    // The start-up sequence, run once before the window is first shown.
    void FormCreate();

    // Page and button handlers, named after their controls.
    void DirectoryLoad();
    void FillPlanes();
    void PageOngletsChange();
    void LoadClick();
    void SpeedButton2Click();
    void VerifClick();
    void LevelDetailClick(int index);
    void BitBtn2Click();
    void RegswChange();
    void EffSpeedClick();
    void SaveSpeedClick();
    void PPSpeedClick();
    void ENbtn1Click();
    void FRbtnClick();
    void EN();
    void FR();
    void MenuItem2Click();
    void MenuItem3Click();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    class WindowInteraction;
    class PaneReport;

    void setUpPictures();
    void setUpConnections();
    void applyTexts(bool french);
    void switchLanguage(bool french);
    void applyFirstPage(const voltisk::FirstPageValues& page);
    void setIndicator(const char* name, bool valid);
    void showReferenceStatus();
    void fitColumns(QTreeWidget* list);

    voltisk::Host& m_host;
    voltisk::Settings m_settings;
    voltisk::Session m_session;
    std::unique_ptr<Ui::TMain> m_ui;
    Dialogs m_dialogs;
    std::unique_ptr<WindowInteraction> m_interaction;
    std::unique_ptr<PaneReport> m_report;
    QLabel* m_statusPanel0 = nullptr;
    QLabel* m_statusPanel1 = nullptr;
    std::map<QTreeWidget*, std::vector<int>> m_layoutWidths; // per list, from column 0
    bool m_paneStartsBlank = true; // the pane's initial empty line, gone after the first Clear
    friend class PaneReport;
};
