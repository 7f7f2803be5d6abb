// Where the library's lines go when the game has no usable standard output:
// "d3d8water.log" in the folder of the game's executable, else in the working
// directory, else nowhere; started afresh each run after keeping the last
// run's; every line on disk as soon as it ends; at most 4 MiB a run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "diagnostics/diagnostic_log.h"
#include "platform/os_native.h"

namespace d3d8water::testing {
namespace {

namespace fs = std::filesystem;

// Each test gets its own temporary root, named from the run's random seed and the test's name,
// containing a game folder and a working folder.
class LogFileTest : public ::testing::Test {
protected:
    LogFileTest() {
        // The OS doubles are reset both before and after each test, so no setting carries over
        // into the next test.
        os::native::reset();
        root = fs::temp_directory_path() / ("d3d8water-log-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "game");
        fs::create_directories(root / "work");
        // The program folder and the working folder are given to the doubles with a trailing
        // slash, pointing into the test's root.
        os::native::doubles().programFolder = (root / "game").string() + "/";
        os::native::doubles().workingFolder = (root / "work").string() + "/";
        // With standard output unusable by default, the log goes to a file unless a test says
        // otherwise.
        os::native::doubles().standardOutputUsable = false;
    }
    ~LogFileTest() override {
        fs::remove_all(root);
        os::native::reset();
    }

    // Reads the file in binary mode, so a "\r\n" written to disk comes back exactly as written.
    static std::string contents(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // What a set-up and a pass write, as the library writes it.
    static void someLines(DiagnosticLog& log) {
        // Null pointers are written through the library's own pointer formatting; the expected
        // text is built from the same calls, so that formatting is never hardcoded.
        log << static_cast<const void*>(nullptr) << " " << static_cast<const void*>(nullptr) << endLine;
        log << 640 << " " << 480 << endLine;
        log << "1\n" << "attempting to load " << "testPS.pso" << endLine;
        log << "x8\n" << "waterColor: " << 0.125f << ", " << 0.118f << ", " << 0.098f << endLine;
        // The last line ends with a literal "\n" rather than endLine; the tests treat both as
        // ending a line.
        log << "testc " << "OK\n";
    }

    fs::path root;
};

// The reference text comes from a log redirected to a string stream, and every case is compared
// against it.
TEST_F(LogFileTest, TheLinesGoWhereTheProcessCanHaveThem) {
    std::ostringstream expected;
    {
        DiagnosticLog onStream;
        onStream.redirect(&expected);
        someLines(onStream);
    }
    struct Case {
        const char* name;
        bool standardOutput;
        bool gameFolder;
        bool workingFolder;
        const char* where;  // "standard output", "game", "work" or "nowhere"
    };
    const Case cases[] = {
        {"a console or a pipe", true, true, true, "standard output"},
        {"none: beside the game", false, true, true, "game"},
        {"none, the game's folder takes no file: the working directory", false, false, true, "work"},
        {"none, and no folder takes it: nowhere", false, false, false, "nowhere"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the folders a case allows are recreated, so a missing folder leaves the library
        // nowhere to put the file.
        fs::remove_all(root);
        if (c.gameFolder) fs::create_directories(root / "game");
        if (c.workingFolder) fs::create_directories(root / "work");
        os::native::doubles().standardOutputUsable = c.standardOutput;
        std::ostringstream captured;
        // Standard output is swapped for a string buffer and restored only after the log's scope
        // has ended, so anything the log writes on destruction is captured too.
        std::streambuf* standardOutput = std::cout.rdbuf(captured.rdbuf());
        {
            DiagnosticLog log;
            someLines(log);
        }
        std::cout.rdbuf(standardOutput);
        const std::string where = c.where;
        // Only the first case, where standard output is usable, sends the lines there.
        EXPECT_EQ(captured.str(), where == "standard output" ? expected.str() : "");
        // At most one of the two folders may hold a log file, and the other must have none.
        for (const char* folder : {"game", "work"}) {
            const fs::path file = root / folder / "d3d8water.log";
            if (where == folder) EXPECT_EQ(contents(file), expected.str());
            else EXPECT_FALSE(fs::exists(file)) << file;
        }
    }
}

TEST_F(LogFileTest, EveryLineIsOnDiskAsSoonAsItEnds) {
    DiagnosticLog log;
    const fs::path file = root / "game" / "d3d8water.log";
    // An unfinished line is not written yet.
    log << "testc ";
    EXPECT_EQ(contents(file), "");
    // The "\n" completes the line, and it is on disk at once, while the log is still open.
    log << "lost\n";
    EXPECT_EQ(contents(file), "testc lost\n");
    // Two lines in one chain are each written as they end.
    log << "4\n" << "5\n";
    EXPECT_EQ(contents(file), "testc lost\n4\n5\n");
    log << "attempting to load " << "testPS_x2.pso" << endLine;
    EXPECT_EQ(contents(file), "testc lost\n4\n5\nattempting to load testPS_x2.pso\n");
}

// Each run is a new log, which moves the previous file to ".1" and starts afresh; only one old
// file is kept, so the first run's text is gone.
TEST_F(LogFileTest, EachRunStartsAfreshAndKeepsTheLastRunsFile) {
    const fs::path file = root / "game" / "d3d8water.log";
    for (const char* run : {"first\n", "second\n", "third\n"}) {
        DiagnosticLog log;
        log << run;
    }
    EXPECT_EQ(contents(file), "third\n");
    EXPECT_EQ(contents(root / "game" / "d3d8water.log.1"), "second\n");
    EXPECT_FALSE(fs::exists(root / "game" / "d3d8water.log.2"));
}

// On Windows the file's lines end in "\r\n", as a text file's do there and as
// the same lines written to a redirected standard output would.
TEST_F(LogFileTest, LinesEndAsTheTextFilesOfThePlatform) {
    std::ostringstream expected;
    {
        DiagnosticLog onStream;
        onStream.redirect(&expected);
        someLines(onStream);
    }
    // Only the file's line endings change; expected still holds "\n" endings from the redirected
    // stream.
    os::native::doubles().textLineEnd = "\r\n";
    {
        DiagnosticLog log;
        log << "testc ";
        // "lost\n" ends the line, which is written with "\r\n", while the "4" waits for its own
        // end.
        log << "lost\n4";
        EXPECT_EQ(contents(root / "game" / "d3d8water.log"), "testc lost\r\n");
        log << "\n";
        someLines(log);
    }
    std::string crlf;
    // The expected file is the combined text with every '\n' turned into "\r\n".
    for (char c : "testc lost\n4\n" + expected.str()) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(contents(root / "game" / "d3d8water.log"), crlf);
}

TEST_F(LogFileTest, ARunWritesAtMostTheLimitAndSaysSoOnce) {
    for (const char* lineEnd : {"\n", "\r\n"}) {
        SCOPED_TRACE(lineEnd[0] == '\r' ? "CR LF" : "LF");
        // Runs under both endings, so the limit is checked against bytes as written on disk.
        os::native::doubles().textLineEnd = lineEnd;
        // "waterColor: 0.125, 0.118, 0.098" is 31 characters, so a line is 32 bytes with LF and 33
        // with CR LF.
        const std::string line = std::string("waterColor: 0.125, 0.118, 0.098") + lineEnd;
        {
            DiagnosticLog log;
            const std::size_t lines = DiagnosticLog::logFileLimit / line.size() + 100;
            for (std::size_t i = 0; i < lines; ++i)
                log << "waterColor: " << 0.125f << ", " << 0.118f << ", " << 0.098f << endLine;
        }
        const std::string text = contents(root / "game" / "d3d8water.log");
        EXPECT_LE(text.size(), DiagnosticLog::logFileLimit);
        // Writing must stop no earlier than two lines and 100 bytes below the limit.
        EXPECT_GT(text.size(), DiagnosticLog::logFileLimit - 2 * line.size() - 100);
        std::string closing = DiagnosticLog::logFileFullLine;
        // The closing line's last character is replaced by the platform's line end, so the check
        // matches what is on disk.
        closing.replace(closing.size() - 1, 1, lineEnd);
        ASSERT_GE(text.size(), closing.size());
        EXPECT_EQ(text.substr(text.size() - closing.size()), closing);
        // The first occurrence is at the end of the file, so the closing line appears exactly
        // once.
        EXPECT_EQ(text.find(closing), text.size() - closing.size()) << "said once";
        // Whole lines up to the closing one.
        EXPECT_EQ((text.size() - closing.size()) % line.size(), 0u);
    }
}

}  // namespace
}  // namespace d3d8water::testing
