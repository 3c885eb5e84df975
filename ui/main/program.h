// The program's start-up and end: the one-copy check, the ledger-file refusal, the engine
// loaded and registered, the splash, the aquarium named on the command line or the welcome
// window, and every way out ending the engine the same way (signals included).
#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "ui/main/qt_dialogs.h"

namespace ui {

class EngineSession;
class EngineWindowHost;
class SingleInstance;
class frmAbout;
class frmMain;

// Why the program ended before its main window was up.
// Stopped: a termination signal came before the engine was loaded.
enum class StartRefusal {
    SecondCopy,
    LedgerFile,
    MissingEngine,
    RegisterRefused,
    LockFailed,
    Stopped
};

// The message the user sees for a refusal (empty: the engine has shown its own).
QString RefusalMessage(StartRefusal refusal);
// The language value the engine is registered with: 1 (English) when the user's "Edition"
// setting is "en", else 0 (Japanese).
int32_t EditionLanguage();
// A command line naming a ledger file (its last three characters, in any case, are "ljn").
bool IsLedgerFile(const QString& command_line);

class Program : public QObject {
    Q_OBJECT
  public:
    Program();
    ~Program() override;

    // Messages to the user go here (a message box unless replaced).
    std::function<void(const QString&)> tell_user;
    // Told to the user once the splash shows (empty: nothing), as the first start's set-up note.
    QString first_start_notice;

    // Starts the program for `command_line` (the text after the program's name, one file name).
    // A refusal has been told to the user; the caller ends the program.
    std::optional<StartRefusal> Start(const QString& command_line);

    // Ends the program: the aquarium closed, the engine unregistered, the event loop left.
    void Quit();
    // A termination signal: Quit once the program runs; during the start, every message or
    // dialog shown before the main loop is closed (none waits for an answer) and the program
    // ends where the start stands.
    void Stop();

    frmMain* main_form() const { return main_.get(); }
    EngineSession* session() const { return session_.get(); }

  signals:
    void finished();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void SplashClosed();
    // Tells the user `text` unless a signal is ending the program.
    void Tell(const QString& text);

    QtDialogs dialogs_;
    plat::DialogHook* previous_dialogs_ = nullptr;
    std::unique_ptr<SingleInstance> instance_;
    std::unique_ptr<EngineWindowHost> host_;
    std::unique_ptr<frmMain> main_;
    std::unique_ptr<EngineSession> session_;
    QPointer<frmAbout> splash_;
    // Start has finished: the program's loop runs (or is about to).
    bool started_ = false;
    bool stop_requested_ = false;
};

// Ends the program cleanly on SIGTERM, SIGINT or SIGHUP (Program::Stop), at every signal.
void QuitOnTerminationSignals(Program& program);

}  // namespace ui
