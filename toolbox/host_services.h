// The transport between the engine and the program: what the toolbox, the data model and the
// simulation need of the engine host to reach the user interface (events, change notices, alerts,
// set-up progress), said by meaning. The host implements it and alone turns it into the program's
// messages; a library without a host leaves the quiet default in place. The aquarium's events go
// through toolbox/aquarium_events.h.
#pragma once

#include <cstdint>
#include <string_view>

#include "toolbox/types.h"

namespace toolbox {

// Alert kinds of Show_Alert.
constexpr i16 kAlertKindStop = 128;
constexpr i16 kAlertKindNote = 130;
constexpr i16 kAlertKindFatal = 131;

// The boxes an alert text is shown in.
enum class AlertBox : u8 {
    Stop,
    Note,
    Question,      // asked with the flag 0: go on or stop
    QuestionGoOn,  // asked with the flag 1
};

// Every method has a quiet default (nothing is shown, sends answer 0), which is what a library
// without a user interface gets.
class HostServices {
  public:
    virtual ~HostServices() = default;

    // Sends a care notice or simulation event (its code and text) to the program and waits until
    // it has been handled. The host lets the interface thread's read-locked calls run meanwhile.
    virtual void send_event(i32 /*code*/, const char* /*text*/) {}
    // Shows the text in an alert box and waits for the user: true when the user chose to go on.
    virtual bool ask_user(AlertBox /*box*/, const char* /*text*/) { return false; }
    // Posts a change notice without waiting: the program refreshes what the change code names,
    // from the text ("ID|codes", or empty) that travels with it. True when queued.
    virtual bool post_change_notice(u16 /*change_code*/, std::string_view /*text*/) {
        return false;
    }
    // Posts a bare refresh of what the change code names (no text). True when queued.
    virtual bool post_refresh(u16 /*change_code*/) { return false; }

    // Composes text1 + text2 + "\n" + text3 + text4 into the alert text.
    virtual void set_alert_texts(std::string_view text1, std::string_view text2,
                                 std::string_view text3, std::string_view text4);
    // The composed alert text (zero-terminated, code page 932).
    virtual const char* alert_text() const;
    // Sends the alert text with the box code of the kind; 0.
    virtual i16 show_alert(i16 kind);

    virtual void begin_load_progress() {}
    // 0 go on, -1 the user cancelled.
    virtual i16 report_progress(i16 /*stage*/) { return 0; }
    virtual void end_load_progress() {}
    // The previous forced stage.
    virtual i16 set_progress_stage(i16 /*stage*/) { return 0; }
    virtual i16 get_progress_stage() const { return 0; }

    // True when a program receives the messages: only then are change notices composed.
    virtual bool connected() const { return false; }

    // Saves and closes what is open before a fatal end.
    virtual void close_aquarium_files() {}
    // Marks the open tank as failed (its picture cannot be rebuilt): the engine closes the
    // aquarium after the current turn.
    virtual void mark_tank_failed() {}
    // Register's language choice: 1 English, anything else Japanese.
    virtual i32 get_language() const { return 0; }

    // Plays one sound of the sound file: 0 when it plays or the engine is silent (no sound
    // library, or sound switched off), 69 when the sound library refused it.
    virtual i16 play_sound(u16 /*id*/) { return 0; }
};

// Installs the host (nullptr: the quiet default); the host outlives its installation.
void set_host_services(HostServices* services);
HostServices& host_services();

// The same services by the names the engine's code uses.
inline void Set_Alert_Texts(std::string_view t1, std::string_view t2, std::string_view t3,
                            std::string_view t4) {
    host_services().set_alert_texts(t1, t2, t3, t4);
}
inline i16 Show_Alert(i16 kind, i16 /*unused*/ = 0) {
    return host_services().show_alert(kind);
}
inline void Begin_Load_Progress() {
    host_services().begin_load_progress();
}
inline i16 Report_Progress(i16 stage) {
    return host_services().report_progress(stage);
}
inline void End_Load_Progress() {
    host_services().end_load_progress();
}
inline i16 Set_Progress_Stage(i16 stage) {
    return host_services().set_progress_stage(stage);
}
inline i16 Get_Progress_Stage() {
    return host_services().get_progress_stage();
}
inline void Close_Aquarium_Files() {
    host_services().close_aquarium_files();
}
inline i32 Get_Language() {
    return host_services().get_language();
}
inline i16 Play_Sound(u16 id, i16 /*unused*/ = 0) {
    return host_services().play_sound(id);
}

}  // namespace toolbox
