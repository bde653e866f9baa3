// The end of the program by SIGTERM, SIGINT and SIGHUP: the signal is only noted where it lands,
// and the loop, at its next pass, ends every loop (modal ones included) as Desktop::Quit does, so
// no handler, and no settings write, is cut off halfway.
#pragma once

namespace kes::ui {

class Desktop;

class EndSignals {
public:
    // From now on those signals end `desktop`'s loops with Quit(128 + signal). A signal the
    // program was started with ignored (nohup, a shell's background job) stays ignored.
    explicit EndSignals(Desktop& desktop);
    // Gives the signals their default action back.
    ~EndSignals();
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

    // The signal that ended the loops; 0 when none came.
    int Caught() const { return caught_; }
    // A signal came that the loop has not taken yet (a blocking read it cut short may look
    // for it, and go back to the loop instead of ending).
    static bool Pending();
    // The signal that came, taken by the loop or not; 0 when none did.
    static int Received();
    // Ends the process by `signal` as its default action would, so a parent sees why it ended.
    [[noreturn]] static void EndBy(int signal);

private:
    void Take();

    Desktop& desktop_;
    int caught_ = 0;
};

}  // namespace kes::ui
