#pragma once
// The frame's error-log routine: every internal failure of the frame is shown in the stop
// message box and appended as one record to "ErrorLog.txt".

#include <ctime>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kes::frame {

inline constexpr const char* kModule = "kzForms";

// A failure the frame raises itself, with the number the log shows.
class FrameFailure : public std::runtime_error {
public:
    FrameFailure(int number, const std::string& description) : std::runtime_error(description), number_(number) {}
    int number() const { return number_; }

private:
    int number_;
};

// "Error occured: 5\r\nDescription: ...\r\nModule: ...\r\nFunction: ..." (empty parts left out).
std::string ErrorMessageText(std::string_view number, std::string_view description, std::string_view module,
                             std::string_view procedure);

// One comma-separated record without its line end: the date as #yyyy-mm-dd hh:mm:ss#, then seven
// quoted texts (number, description, module, procedure, title and version, user, computer).
struct ErrorRecord {
    std::tm when{};
    std::string number, description, module, procedure, application, user, computer;
};
std::string FormatErrorRecord(const ErrorRecord& r);

// The routine itself: the message box when `show`, and always the record in the log.
void LogError(bool show, std::string_view number, std::string_view description, std::string_view module,
              std::string_view procedure);

// Runs `body`; a failure inside it is logged under `procedure` and goes no further.
template <class F>
bool Guarded(const char* procedure, F&& body);

// The number and description a caught failure is logged with.
void LogCurrentFailure(const char* procedure);

template <class F>
bool Guarded(const char* procedure, F&& body) {
    try {
        body();
        return true;
    } catch (...) {
        LogCurrentFailure(procedure);
        return false;
    }
}

}  // namespace kes::frame
