/*
 * Checks the process-level services. In headless mode, message boxes, event-log entries and beeps
 * are recorded for inspection instead of being shown or played. Outside headless mode, beeps and
 * logging must still return quickly. The file also covers the application's title, version, folder
 * and environment lookups; appending to the error log, including permissions, concurrent threads
 * and the umask; where the error log path comes from; and run_process's output, status, input and
 * timeout. Headless mode and the recorded lists are state shared across the whole process, so each
 * test sets the mode and clears the records itself.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/application.h"
#include "platform/services/beep.h"
#include "platform/services/event_log.h"
#include "platform/services/headless.h"
#include "platform/services/message_box.h"
#include "platform/services/process.h"
#include "tests/platform/services/temp_folder.h"

namespace kes::services {
namespace {

namespace fs = std::filesystem;

class HeadlessTest : public ::testing::Test {
protected:
    // Each test starts headless with nothing recorded, and leaves nothing recorded behind.
    void SetUp() override {
        set_headless(true);
        clear_recorded();
    }
    void TearDown() override { clear_recorded(); }
};

TEST_F(HeadlessTest, MessageBoxesEventsAndBeepsAreRecordedInOrder) {
    // The arguments are icon, title and text; the text is kept byte for byte, including a trailing
    // \r\n.
    show_message_box(MessageIcon::Warning, "Error in kzForms.sc_Subclass", "窗口挂钩失败.");
    show_message_box(MessageIcon::Error, "Kestrane - ERROR", "Error occured: 5\r\n");
    show_message_box(MessageIcon::Information, "About", "");
    log_event(EventType::Error, "kzForms.sc_Subclass: failed");
    // A log call with empty text is still recorded as an event.
    log_event(EventType::Information, "");
    beep();
    beep();

    const auto boxes = recorded_message_boxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].icon, MessageIcon::Warning);
    EXPECT_EQ(boxes[0].title, "Error in kzForms.sc_Subclass");
    EXPECT_EQ(boxes[0].text, "窗口挂钩失败.");
    EXPECT_EQ(boxes[1].icon, MessageIcon::Error);
    EXPECT_EQ(boxes[1].text, "Error occured: 5\r\n");
    EXPECT_EQ(boxes[2].icon, MessageIcon::Information);
    const auto events = recorded_events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, EventType::Error);
    EXPECT_EQ(events[0].text, "kzForms.sc_Subclass: failed");
    EXPECT_EQ(recorded_beep_count(), 2);

    // clear_recorded empties all three records at once.
    clear_recorded();
    EXPECT_TRUE(recorded_message_boxes().empty());
    EXPECT_TRUE(recorded_events().empty());
    EXPECT_EQ(recorded_beep_count(), 0);
}

// Outside headless mode nothing here may fail where there is no sound card and no display.
// A key filter beeps on every refused key, so a beep must return at once whether or not a device opens.
TEST(DesktopServices, BeepAndEventLogReturnAtOnceWithoutAudio) {
    // Recording is off for this test; headless mode is switched back on before the expectations
    // are checked.
    set_headless(false);
    clear_recorded();
    beep();  // the first call opens the device, or finds there is none
    const auto start = std::chrono::steady_clock::now();
    // Twenty beeps after the first must take under 200 ms in total.
    for (int i = 0; i < 20; ++i) beep();
    const auto took = std::chrono::steady_clock::now() - start;
    log_event(EventType::Warning, "kestrane services test");
    set_headless(true);
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(took).count(), 200);
    EXPECT_EQ(recorded_beep_count(), 0) << "outside headless mode nothing is recorded";
}

TEST(Application, TitleVersionAndEnvironment) {
    EXPECT_EQ(app_title(), "Kestrane");
    const AppVersion v = app_version();
    // The three version fields are compared as one list, so a failure shows all of them.
    EXPECT_EQ((std::vector<int>{v.major, v.minor, v.revision}), (std::vector<int>{5, 0, 914}));
    set_app_title("");
    EXPECT_EQ(app_title(), "");
    set_app_title("Kestrane");

    EXPECT_TRUE(fs::is_directory(app_folder()));
    // The test binary, named by KES_TEST_BINARY, lies in app_folder.
    EXPECT_TRUE(fs::exists(app_folder() + "/" + fs::path(KES_TEST_BINARY).filename().string()));

    // Both names reach the system, not the environment, whatever their case.
    const std::string user = environment_value("username");
    EXPECT_FALSE(user.empty());
    EXPECT_EQ(environment_value("USERNAME"), user);
    EXPECT_FALSE(environment_value("computername").empty());
    EXPECT_EQ(environment_value("ComputerName"), environment_value("computername"));
    // A variable that is not set gives the empty string.
    EXPECT_EQ(environment_value("KESTRANE_SURELY_UNSET_VARIABLE"), "");
}

TEST(Application, UserNameIsTheLoginName) {
    // id -un prints the login name followed by a newline, so environment_value("username") plus
    // "\n" must match its output.
    const ProcessOutput own = run_process({"id", "-un"});
    ASSERT_TRUE(own.started);
    EXPECT_EQ(environment_value("username") + "\n", own.out);
}

TEST(Application, AppendLineAddsWholeRecords) {
    testing::TempFolder temp;
    const std::string path = temp / "state/Kestrane/ErrorLog.txt";
    // append_line creates the missing folders and ends each record with \r\n, unless a third
    // argument gives another ending.
    ASSERT_TRUE(append_line(path, "\"one\",\"中文\""));
    ASSERT_TRUE(append_line(path, "two", "\n"));
    EXPECT_EQ(testing::read_file(path), "\"one\",\"中文\"\r\ntwo\n");
    // Folders it creates are for the owner only (0700).
    EXPECT_EQ(fs::status(temp / "state").permissions() & fs::perms::all, fs::perms::owner_all);

    // Records appended from several threads at once are never interleaved.
    std::vector<std::thread> threads;
    // 4 threads x 50 records = 200 records, and each 2000-byte record followed by \r\n must appear
    // whole.
    const std::string record(2000, 'r');
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i) append_line(path, record);
        });
    }
    for (std::thread& t : threads) t.join();
    const std::string all = testing::read_file(path);
    const std::string expected_tail = record + "\r\n";
    size_t records = 0;
    // Starting each search at at + 1 finds every occurrence, including records written back to
    // back.
    for (size_t at = all.find(expected_tail); at != std::string::npos; at = all.find(expected_tail, at + 1)) {
        ++records;
    }
    EXPECT_EQ(records, 200u);

    testing::write_file(temp / "blocker", "x");
    // A plain file standing where a folder is needed makes the append fail, with a false Status
    // that carries a message.
    const Status failed = append_line(temp / "blocker/ErrorLog.txt", "x");
    EXPECT_FALSE(failed);
    EXPECT_FALSE(failed.message().empty());
}

// A umask that takes the owner's own bits away must not stop the log after its first record.
TEST(Application, AppendLineUnderAnOddUmaskKeepsTheLogWritable) {
    testing::TempFolder temp;
    const std::string path = temp / "state/Kestrane/ErrorLog.txt";
    for (const char* line : {"one", "two"}) {
        const ProcessOutput end =
            run_process({"/bin/sh", "-c", "umask 0277 && exec \"$0\" \"$@\"", KES_APPEND_PROBE, path, line});
        ASSERT_EQ(end.exit_status, 0) << end.err;
    }
    EXPECT_EQ(testing::read_file(path), "one\r\ntwo\r\n");
    // The folder stays 0700 and the file 0600 despite the umask, which is why the second run can
    // still append.
    EXPECT_EQ(fs::status(temp / "state/Kestrane").permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

// The test program's folder is writable, as an installed program's is to root: the log still
// goes to the state folder, unless the variable names another place.
TEST(Application, ErrorLogGoesToTheStateFolderNeverBesideTheProgram) {
    struct Case {
        const char* error_log;
        const char* state_home;
        std::string expected;
    };
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    // A non-empty KESTRANE_ERROR_LOG wins. Otherwise an absolute XDG_STATE_HOME is used, or else
    // HOME/.local/state, and Kestrane/ErrorLog.txt is appended. An empty override and a relative
    // state home are both ignored.
    const Case cases[] = {
        {nullptr, "/tmp/kes-state", "/tmp/kes-state/Kestrane/ErrorLog.txt"},
        {nullptr, nullptr, std::string(home) + "/.local/state/Kestrane/ErrorLog.txt"},
        {nullptr, "relative/state", std::string(home) + "/.local/state/Kestrane/ErrorLog.txt"},
        {"", "/tmp/kes-state", "/tmp/kes-state/Kestrane/ErrorLog.txt"},
        {"/tmp/kes-build/ErrorLog.txt", "/tmp/kes-state", "/tmp/kes-build/ErrorLog.txt"},
    };
    for (const Case& c : cases) {
        c.error_log ? setenv("KESTRANE_ERROR_LOG", c.error_log, 1) : unsetenv("KESTRANE_ERROR_LOG");
        c.state_home ? setenv("XDG_STATE_HOME", c.state_home, 1) : unsetenv("XDG_STATE_HOME");
        EXPECT_EQ(error_log_path(), c.expected)
            << (c.error_log ? c.error_log : "unset") << ", " << (c.state_home ? c.state_home : "unset");
    }
    unsetenv("KESTRANE_ERROR_LOG");
    // rfind with position 0 is a prefix test: the path must not start with the program's folder.
    EXPECT_NE(error_log_path().rfind(app_folder() + "/", 0), 0u);
}

TEST(Process, RunProcessCollectsOutputStatusAndInput) {
    // The third argument is written to the child's standard input.
    const ProcessOutput cat = run_process({"cat"}, {}, "中文\n");
    EXPECT_EQ(cat.out, "中文\n");
    EXPECT_EQ(cat.exit_status, 0);
    const ProcessOutput env =
        run_process({"sh", "-c", "printf %s \"$KES_A\"; printf err >&2; exit 3"}, {{"KES_A", "set"}});
    EXPECT_EQ(env.out, "set");
    EXPECT_EQ(env.err, "err");
    EXPECT_EQ(env.exit_status, 3);
    // A child that never reads its input neither hangs nor kills us with SIGPIPE.
    const ProcessOutput deaf = run_process({"true"}, {}, std::string(1 << 20, 'x'));
    EXPECT_EQ(deaf.exit_status, 0);
    // The fourth argument is a timeout in milliseconds: 100 ms against a 5-second sleep.
    const ProcessOutput slow = run_process({"sleep", "5"}, {}, {}, 100);
    EXPECT_TRUE(slow.timed_out);
    // A program that cannot be started gives a non-zero exit_status.
    EXPECT_FALSE(run_process({"/nonexistent/program"}).exit_status == 0);
}

}  // namespace
}  // namespace kes::services
