/*
 * Builds the text of the error box and a comma-separated log record, and LogError ties them
 * together. It shows the box when asked, fills an ErrorRecord with the local time, application
 * version, user and computer, and appends the formatted record. LogCurrentFailure turns the
 * exception being handled into a number and description for LogError, and Guarded calls it from
 * its catch-all.
 */
#include "widgets/frame/error_log.h"

#include <chrono>
#include <cstdio>
#include <new>

#include "platform/services/application.h"
#include "platform/services/message_box.h"

namespace kes::frame {
namespace {

// A quoted field; a quote or line break inside would split the record, so they are softened.
std::string Quoted(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        // Quotes are doubled and line breaks become spaces, so each record stays on one line: a"b
        // becomes "a""b".
        if (c == '"')
            out += "\"\"";
        else if (c == '\r' || c == '\n')
            out += ' ';
        else
            out += c;
    }
    return out + "\"";
}

}  // namespace

std::string ErrorMessageText(std::string_view number, std::string_view description, std::string_view module,
                             std::string_view procedure) {
    std::string text = "Error occured: ";
    text += number;
    text += "\r\n";
    if (!description.empty()) text += "Description: " + std::string(description) + "\r\n";
    if (!module.empty()) text += "Module: " + std::string(module) + "\r\n";
    // The last part has no line end, so the text ends without a trailing break.
    if (!procedure.empty()) text += "Function: " + std::string(procedure);
    return text;
}

std::string FormatErrorRecord(const ErrorRecord& r) {
    // Room for any int in every part, not only for real dates.
    char date[80];
    // std::tm counts years from 1900 and months from 0, hence the corrections.
    std::snprintf(date, sizeof date, "#%04d-%02d-%02d %02d:%02d:%02d#", r.when.tm_year + 1900, r.when.tm_mon + 1,
                  r.when.tm_mday, r.when.tm_hour, r.when.tm_min, r.when.tm_sec);
    std::string line = date;
    for (const std::string* f :
         {&r.number, &r.description, &r.module, &r.procedure, &r.application, &r.user, &r.computer})
        line += ',' + Quoted(*f);
    return line;
}

void LogError(bool show, std::string_view number, std::string_view description, std::string_view module,
              std::string_view procedure) {
    if (show)
        services::show_message_box(services::MessageIcon::Error, services::app_title() + " - ERROR",
                                   ErrorMessageText(number, description, module, procedure));
    ErrorRecord r;
    const std::time_t now = std::time(nullptr);
    // localtime_r fills the record's own tm rather than a shared static one.
    localtime_r(&now, &r.when);
    r.number = number;
    r.description = description;
    r.module = module;
    r.procedure = procedure;
    const services::AppVersion v = services::app_version();
    r.application = services::app_title() + " v" + std::to_string(v.major) + "." + std::to_string(v.minor) + "." +
                    std::to_string(v.revision);
    r.user = services::environment_value("username");
    r.computer = services::environment_value("computername");
    // A log that cannot be written has nowhere left to be reported; the box above already told the user.
    (void)services::append_line(services::error_log_path(), FormatErrorRecord(r), "\r\n");
}

void LogCurrentFailure(const char* procedure) {
    int number = 5;
    std::string description = "Invalid procedure call or argument";
    try {
        // Rethrows the exception currently being handled, so this must be called only from inside
        // a catch block. FrameFailure is itself a std::exception, so it must be caught first.
        // Other failures keep number 5, and those not derived from std::exception also keep the
        // default description.
        throw;
    } catch (const FrameFailure& f) {
        number = f.number();
        description = f.what();
    } catch (const std::bad_alloc&) {
        number = 7;
        description = "Out of memory";
    } catch (const std::exception& e) {
        description = e.what();
    } catch (...) {}
    LogError(true, std::to_string(number), description, kModule, procedure);
}

}  // namespace kes::frame
