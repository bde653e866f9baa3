/*
 * Runs the kestrane-settings program, found at the path KESTRANE_SETTINGS_TOOL, as a child
 * process. The tests check its path, get, set and list commands, its --app option, what it prints
 * and its exit status. Each test gives the program a new folder as XDG_CONFIG_HOME, so the default
 * application's store is that folder's Ravelo/settings.ini and no test sees another's values. The
 * statuses checked are 0 for success and 1 for a missing key without a default, a failed write or
 * a refused file. They also include 2 for a usage error and 3 for a file that could be read only
 * in part.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/services/process.h"

namespace kes::services {
namespace {

namespace fs = std::filesystem;

// Runs the tool against a configuration folder of its own.
class KestraneSettingsTool : public ::testing::Test {
protected:
    void SetUp() override {
        // A random number in the name keeps runs side by side from sharing a folder; TearDown
        // removes the folder with all that the tool wrote there.
        config_ = fs::temp_directory_path() / ("kestrane-settings-test-" + std::to_string(std::random_device{}()));
        fs::create_directories(config_);
    }
    void TearDown() override { fs::remove_all(config_); }

    // The arguments are taken by value so that the program path can be put in front.
    // XDG_CONFIG_HOME is pointed at this test's folder.
    ProcessOutput run(std::vector<std::string> args) const {
        args.insert(args.begin(), KESTRANE_SETTINGS_TOOL);
        return run_process(args, {{"XDG_CONFIG_HOME", config_.string()}});
    }

    fs::path config_;
};

TEST_F(KestraneSettingsTool, SetThenGetKeepsTheBlanks) {
    // Blanks around a value survive set and get; get adds one newline after the text.
    ASSERT_EQ(run({"set", "GongZi", "ShouRu", " 12 "}).exit_status, 0);
    const ProcessOutput got = run({"get", "GongZi", "ShouRu"});
    EXPECT_EQ(got.exit_status, 0);
    EXPECT_EQ(got.out, " 12 \n");
}

TEST_F(KestraneSettingsTool, PathAndApplication) {
    // The store's path is the configuration folder, then the application name, then settings.ini.
    // Ravelo is used when --app is absent, and --app takes its name as the next argument or after
    // an equals sign.
    EXPECT_EQ(run({"path"}).out, (config_ / "Ravelo/settings.ini").string() + "\n");
    EXPECT_EQ(run({"--app", "Other", "path"}).out, (config_ / "Other/settings.ini").string() + "\n");
    ASSERT_EQ(run({"--app=Other", "set", "GongZi", "ShouRu", "1"}).exit_status, 0);
    // Status 1 means the key was not found in the store that was read.
    EXPECT_EQ(run({"get", "GongZi", "ShouRu"}).exit_status, 1) << "Ravelo is a different store";
    EXPECT_EQ(run({"--app", "Other", "get", "GongZi", "ShouRu"}).out, "1\n");
}

TEST_F(KestraneSettingsTool, ListShowsEveryValueOneALine) {
    ASSERT_EQ(run({"set", "ZhenCe", "GongZuoTianShu", "21.75"}).exit_status, 0);
    ASSERT_EQ(run({"set", "XiShus", "ComShenyu", "0.9"}).exit_status, 0);
    ASSERT_EQ(run({"set", "GongZi", "Others", "two\nlines\\"}).exit_status, 0);
    ASSERT_EQ(run({"set", "GongZi", "TiAn", "中文 = ;#"}).exit_status, 0);
    const ProcessOutput list = run({"list"});
    EXPECT_EQ(list.exit_status, 0);
    // list prints section/key=value in the order the values were first set. A newline is written
    // as \n and a backslash as \\, so each value stays on one line. Equals signs, semicolons, hash
    // signs and Chinese characters in a value pass unchanged.
    EXPECT_EQ(list.out,
              "ZhenCe/GongZuoTianShu=21.75\n"
              "XiShus/ComShenyu=0.9\n"
              "GongZi/Others=two\\nlines\\\\\n"
              "GongZi/TiAn=中文 = ;#\n");
    EXPECT_EQ(run({"get", "GongZi", "Others"}).out, "two\nlines\\\n") << "get prints the text itself";
}

TEST_F(KestraneSettingsTool, MissingKeyGivesTheDefaultOrStatusOne) {
    const ProcessOutput without_default = run({"get", "GongZi", "ShouRu"});
    EXPECT_EQ(without_default.exit_status, 1);
    EXPECT_EQ(without_default.out, "");
    const ProcessOutput with_default = run({"get", "GongZi", "ShouRu", "5600"});
    EXPECT_EQ(with_default.exit_status, 0);
    EXPECT_EQ(with_default.out, "5600\n");
    ASSERT_EQ(run({"set", "GongZi", "ShouRu", ""}).exit_status, 0);
    EXPECT_EQ(run({"get", "GongZi", "ShouRu", "5600"}).out, "\n") << "a stored empty text wins over the default";
    // A stored empty value does not make list fail.
    EXPECT_EQ(run({"list"}).exit_status, 0);
}

TEST_F(KestraneSettingsTool, BadArgumentsGiveUsageAndStatusTwo) {
    // Every one of these is a usage error: no command, an unknown command, or too few or too many
    // arguments. So are --app without a name or with a slash in it, an unknown option, a ']' in a
    // section and an '=' in a key.
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"frobnicate"},
        {"get", "GongZi"},
        {"set", "GongZi", "ShouRu"},
        {"path", "extra"},
        {"list", "extra"},
        {"--app"},
        {"--app", "a/b", "path"},
        {"--verbose", "list"},
        {"get", "Gong]Zi", "ShouRu"},
        {"set", "GongZi", "Shou=Ru", "1"},
    };
    for (const auto& args : bad) {
        const ProcessOutput result = run(args);
        std::string shown;
        for (const auto& a : args) shown += a + " ";
        EXPECT_EQ(result.exit_status, 2) << shown;
        EXPECT_NE(result.err.find("usage: kestrane-settings"), std::string::npos) << shown;
        EXPECT_EQ(result.out, "") << shown;
    }
    EXPECT_FALSE(fs::exists(config_ / "Ravelo")) << "no bad call may create the store";
}

TEST_F(KestraneSettingsTool, SetNarrowsAnApplicationFolderOthersCouldRead) {
    // The folder is first made readable and searchable by group and others, mode 0755.
    fs::create_directories(config_ / "Ravelo");
    fs::permissions(config_ / "Ravelo", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                            fs::perms::others_read | fs::perms::others_exec);
    ASSERT_EQ(run({"get", "GongZi", "ShouRu", "5600"}).exit_status, 0);
    EXPECT_NE(fs::status(config_ / "Ravelo").permissions() & fs::perms::others_read, fs::perms::none)
        << "reading changes nothing";
    ASSERT_EQ(run({"set", "GongZi", "ShouRu", "6000"}).exit_status, 0);
    // After set the folder carries exactly the owner's permissions, mode 0700.
    EXPECT_EQ(fs::status(config_ / "Ravelo").permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(config_).permissions() & fs::perms::others_read, fs::perms::others_read)
        << "the configuration folder above is the user's to set";
}

TEST_F(KestraneSettingsTool, OutputThatCannotBeWrittenGivesStatusOne) {
    ASSERT_EQ(run({"set", "GongZi", "ShouRu", "5600"}).exit_status, 0);
    for (const char* command : {"path", "list", "get GongZi ShouRu"}) {
        // sh runs the tool as $0 with stdout sent to /dev/full, where every write fails. exec
        // makes the tool's exit status the shell's.
        const std::string script = std::string("exec \"$0\" ") + command + " > /dev/full";
        const ProcessOutput result =
            run_process({"/bin/sh", "-c", script, KESTRANE_SETTINGS_TOOL}, {{"XDG_CONFIG_HOME", config_.string()}});
        EXPECT_EQ(result.exit_status, 1) << command;
        EXPECT_NE(result.err.find("cannot write"), std::string::npos) << command << ": " << result.err;
    }
}

TEST_F(KestraneSettingsTool, FailedWriteGivesTheStoreErrorAndStatusOne) {
    // A file where the application's folder should be.
    std::ofstream(config_ / "Ravelo") << "x";
    const ProcessOutput result = run({"set", "GongZi", "ShouRu", "1"});
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_NE(result.err.find("Ravelo"), std::string::npos) << result.err;
}

// A damaged file reads as the window reads it: what could be read, the same reason on stderr,
// status 3; the file is left for the window to set aside.
TEST_F(KestraneSettingsTool, ADamagedFileReadsAsTheWindowReadsIt) {
    struct Case {
        const char* what;
        std::string contents;
        const char* list;     // what list prints
        const char* shou_ru;  // what get GongZi ShouRu 0 prints
        const char* reason;   // in the notice
    };
    // With a byte-order mark the value is still read. A value that is not UTF-8 is dropped while
    // the line after it is kept, so get falls back to its default 0. A file with nothing readable
    // gives an empty list.
    const std::vector<Case> cases = {
        {"byte-order mark", "\xEF\xBB\xBF[GongZi]\nShouRu=7777\n", "GongZi/ShouRu=7777\n", "7777\n", "byte-order mark"},
        {"value not UTF-8",
         "[GongZi]\nShouRu=\xff\xfe"
         "7777\nNianDu=2\n",
         "GongZi/NianDu=2\n", "0\n", "not UTF-8"},
        {"nothing readable", "not a key file\n", "", "0\n", "not a key file"},
    };
    fs::create_directories(config_ / "Ravelo");
    const fs::path file = config_ / "Ravelo/settings.ini";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Binary and truncating, so the file holds exactly these bytes whatever a previous case
        // left.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.contents;
        const ProcessOutput list = run({"list"});
        EXPECT_EQ(list.exit_status, 3);
        EXPECT_EQ(list.out, c.list);
        EXPECT_NE(list.err.find("did not read whole"), std::string::npos) << list.err;
        const ProcessOutput got = run({"get", "GongZi", "ShouRu", "0"});
        EXPECT_EQ(got.exit_status, 3);
        EXPECT_EQ(got.out, c.shou_ru);
        // get and list must give the same reason for the same file.
        EXPECT_EQ(got.err, list.err);
        std::ifstream in(file, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.contents) << "left where it is";
    }
}

// A link to a file that is none of the program's settings is named, not read.
TEST_F(KestraneSettingsTool, ALinkToAnotherFileIsNotRead) {
    fs::create_directories(config_ / "Ravelo");
    std::ofstream(config_ / "editor.desktop") << "[Desktop Entry]\nName=Editor\n";
    // settings.ini is made a symbolic link to a file outside the store.
    fs::create_symlink(config_ / "editor.desktop", config_ / "Ravelo/settings.ini");
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"list"}, {"get", "GongZi", "ShouRu", "0"}, {"set", "GongZi", "ShouRu", "1"}}) {
        // list, get and set must each refuse the link. Each gives status 1 and prints nothing to
        // stdout.
        const ProcessOutput result = run(command);
        EXPECT_EQ(result.exit_status, 1) << command[0];
        EXPECT_EQ(result.out, "") << command[0];
        EXPECT_NE(result.err.find("not a settings file"), std::string::npos) << result.err;
    }
}

}  // namespace
}  // namespace kes::services
