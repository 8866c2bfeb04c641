/*
 * Exercises reading numbers from text, and writing and reading the configuration as vp.cnf in a
 * temporary directory. The file has 27 lines in a fixed order, and the reader stores values line
 * by line, so a failure keeps what came before the bad line and leaves the rest untouched. One
 * sample exists both as a structure and as the exact bytes expected for it; the two must be
 * changed together. Damaged files are built by replacing or cutting single lines, which ties those
 * tests to the line numbers.
 */
#include "config/config_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "platform/failure.h"
#include "platform/files.h"
#include "test_platform.h"

namespace vp {
namespace {

using test::TempDir;

// Leading blanks are skipped but a tab is not, and reading stops at the first character that
// cannot continue the number, so an unfinished exponent as in 1e+ is ignored. The exponent is
// applied before rounding: 25e-1 is 2.5 and gives 2, 35E-1 is 3.5 and gives 4. The text with a NUL
// passes its length, as a plain C string would end there and be empty.
TEST(NumericValue, ReadsTheLeadingDecimalNumberRoundedHalfToEven) {
    struct Case {
        std::string text;
        int value;
    };
    // clang-format off
    const Case cases[] = {
        {"", 0},          {"abc", 0},       {"-", 0},          {".", 0},          {"+", 0},
        {"7", 7},         {"   12", 12},    {"12abc", 12},     {"1 2", 1},        {"+7", 7},
        {"007", 7},       {"\t5", 0},       {std::string("\0" "5", 2), 0},        {"0x10", 0},
        {"0.5", 0},       {"1.5", 2},       {"2.5", 2},        {"3.5", 4},        {"-2.5", -2},
        {"-3.5", -4},     {"2.51", 3},      {"2.4999", 2},     {"2.5000000000001", 3},
        {".5", 0},        {".51", 1},       {"5.", 5},         {"-0.4", 0},       {"-0", 0},
        {"1e3", 1000},    {"1E3", 1000},    {"1e", 1},         {"1e+", 1},        {"1.5e1", 15},
        {"25e-1", 2},     {"35E-1", 4},     {"1e-999999999999999999", 0},         {"0e999999", 0},
        {"32767", 32767}, {"-32768", -32768}, {"32767.4", 32767}, {"-32768.5", -32768},
        {"00000000000000000000000000001", 1}, {"0.00000000000000000000000000007e28", 1},
        {" 1 ", 1},       {" 0 ", 0},       {"-1 ", -1},
    };
    // clang-format on
    for (const Case& c : cases) {
        // The inner check is wrapped so that an exception in one row is reported with its text and
        // the remaining rows still run.
        EXPECT_NO_THROW(EXPECT_EQ(numericValue(c.text), c.value) << '"' << c.text << '"') << '"' << c.text << '"';
    }
}

// The range is judged after rounding. 32767.4 still fits, but 32767.5 becomes 32768 and fails;
// -32768.5 goes to the even -32768 and passes, while -32768.6 becomes -32769 and fails.
TEST(NumericValue, ValuesBeyondSixteenBitsFail) {
    for (const char* text : {"32768", "32767.5", "-32769", "-32768.6", "1e9", "99999999999999999999",
                             "1e999999999999999999", "100000", "-1e5"}) {
        EXPECT_THROW(numericValue(text), Failure) << text;
    }
}

// The values carry commas, quotes, outer blanks and empty macros, so trimming or splitting on the
// way through the file would show. The numeric forms of port and pause are left unset here,
// because the file holds only their texts.
Configuration sampleConfiguration() {
    Configuration c;
    Settings& s = c.settings;
    s.comPort = "2";
    s.baudRate = "9600";
    s.fileViewer = "TYPE";
    s.dialMode = "P";
    s.pauseSeconds = "3";
    s.modemInit = "AT S7=45 M1 X4 V1 Q0 L3";
    s.hangupCommand = "ATH0";
    s.ignoreDigits = "1-";
    const char* macros[] = {"9,", " A, \"B\" ", "", "D", "", "", "", "", "", "J"};
    for (int i = 0; i < 10; ++i) c.macros.text[static_cast<size_t>(i)] = macros[i];
    s.redialPause = "5";
    s.creditCardNumber = "1234 5678";
    s.creditCardPrefix = "0-";
    s.dialPrefix = "9, ";
    c.options.useKeypadTones = 1;
    c.options.useCreditCard = 0;
    c.options.useDialPrefix = 1;
    c.options.useRedial = 0;
    c.options.useNotes = 1;
    return c;
}

const char* const kSampleFile =
    "2\r\n9600\r\nTYPE\r\nP\r\n3\r\nAT S7=45 M1 X4 V1 Q0 L3\r\nATH0\r\n1-\r\n"
    "9,\r\n A, \"B\" \r\n\r\nD\r\n\r\n\r\n\r\n\r\n\r\nJ\r\n"
    "5\r\n1234 5678\r\n0-\r\n9, \r\n"
    " 1 \r\n 0 \r\n 1 \r\n 0 \r\n 1 \r\n";

// Compares field by field, so a field added to the configuration goes unchecked until it is listed
// here too. The index in a failure message is the position in this table, not the line in the
// file.
void expectSame(const Configuration& a, const Configuration& b) {
    const Settings& x = a.settings;
    const Settings& y = b.settings;
    // clang-format off
    const std::vector<std::pair<std::string, std::string>> texts = {
        {x.comPort, y.comPort},         {x.baudRate, y.baudRate},
        {x.fileViewer, y.fileViewer},   {x.dialMode, y.dialMode},
        {x.pauseSeconds, y.pauseSeconds}, {x.modemInit, y.modemInit},
        {x.hangupCommand, y.hangupCommand}, {x.ignoreDigits, y.ignoreDigits},
        {x.redialPause, y.redialPause}, {x.creditCardNumber, y.creditCardNumber},
        {x.creditCardPrefix, y.creditCardPrefix}, {x.dialPrefix, y.dialPrefix},
    };
    // clang-format on
    for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(texts[i].first, texts[i].second) << "setting " << i;
    EXPECT_EQ(a.macros.text, b.macros.text);
    EXPECT_EQ(x.comPortNumber, y.comPortNumber);
    EXPECT_EQ(x.pauseSecondsNumber, y.pauseSecondsNumber);
    const CallOptions& o = a.options;
    const CallOptions& p = b.options;
    // Compared as lists so that a mismatch prints all five switches together.
    EXPECT_EQ(std::vector<int>({o.useKeypadTones, o.useCreditCard, o.useDialPrefix, o.useRedial, o.useNotes}),
              std::vector<int>({p.useKeypadTones, p.useCreditCard, p.useDialPrefix, p.useRedial, p.useNotes}));
}

class ConfigFile : public ::testing::Test {
protected:
    // Must stay declared before files, which is built from its path: members are initialised in
    // order of declaration.
    TempDir dir;
    Files files{dir.path()};

    unsigned mode(const std::string& name) const {
        struct stat st {};
        EXPECT_EQ(::stat((dir.path() + "/" + name).c_str(), &st), 0);
        // The mask removes the file type bits, which would spoil a comparison with a plain value
        // such as 0600.
        return st.st_mode & 07777;
    }
};

TEST_F(ConfigFile, WritesTheTwentySevenLinesExactly) {
    writeConfiguration(files, sampleConfiguration());
    EXPECT_EQ(dir.read("vp.cnf"), kSampleFile);
}

TEST_F(ConfigFile, NegativeSwitchValuesAreWrittenWithTheirSign) {
    Configuration c;
    c.options.useNotes = -1;
    c.options.useRedial = -32768;
    writeConfiguration(files, c);
    std::string bytes = dir.read("vp.cnf");
    // The last two lines take 9 and 5 bytes with their line ends, 14 together. The minus sign
    // takes the place of the leading blank.
    EXPECT_EQ(bytes.substr(bytes.size() - 14), "-32768 \r\n-1 \r\n");
}

TEST_F(ConfigFile, ReadsBackWhatItWrote) {
    Configuration written = sampleConfiguration();
    writeConfiguration(files, written);
    Configuration read;
    readConfiguration(files, read);
    // The reader derives these numbers from the texts 2 and 3, so they have to be set before the
    // comparison.
    written.settings.comPortNumber = 2;
    written.settings.pauseSecondsNumber = 3;
    expectSame(read, written);
}

TEST_F(ConfigFile, IsOwnerOnlyWhateverTheOldFileOrUmask) {
    // With a umask of 0 nothing narrows the mode of a new file, so 0600 has to come from the
    // writer. The umask belongs to the whole process and is put back for the tests that follow.
    mode_t old = ::umask(0);
    writeConfiguration(files, sampleConfiguration());
    EXPECT_EQ(mode("vp.cnf"), 0600u);
    ::chmod((dir.path() + "/vp.cnf").c_str(), 0644);
    writeConfiguration(files, sampleConfiguration());
    ::umask(old);
    EXPECT_EQ(mode("vp.cnf"), 0600u);
}

// The file is rewritten under the name it already has; a second one differing only in case would
// leave two configurations side by side.
TEST_F(ConfigFile, ReplacesTheFileFoundIgnoringCase) {
    dir.write("VP.CNF", "old");
    writeConfiguration(files, sampleConfiguration());
    EXPECT_EQ(dir.read("VP.CNF"), kSampleFile);
    EXPECT_FALSE(dir.exists("vp.cnf"));
}

TEST_F(ConfigFile, AReadOnlyFileIsRefusedAndKept) {
    dir.write("vp.cnf", "old");
    ::chmod((dir.path() + "/vp.cnf").c_str(), 0400);
    // On POSIX, renaming over a file asks for write permission on the directory, not on the file,
    // so a writer that works through a temporary has to refuse mode 0400 by its own check.
    EXPECT_THROW(writeConfiguration(files, sampleConfiguration()), Failure);
    EXPECT_EQ(dir.read("vp.cnf"), "old");
    EXPECT_EQ(files.list().size(), 1u) << "a temporary was left behind";
}

TEST_F(ConfigFile, DialModeAndViewerAreReadInCapitalsOnly) {
    std::string text = kSampleFile;
    text.replace(text.find("TYPE\r\nP"), 7, "type\r\nt");
    text.replace(text.find("AT S7"), 5, "at s7");
    text.replace(text.find("ATH0"), 4, "ath0");
    dir.write("vp.cnf", text);
    Configuration c;
    readConfiguration(files, c);
    EXPECT_EQ(c.settings.fileViewer, "TYPE");
    EXPECT_EQ(c.settings.dialMode, "T");
    EXPECT_EQ(c.settings.modemInit, "at s7=45 M1 X4 V1 Q0 L3");
    EXPECT_EQ(c.settings.hangupCommand, "ath0");
}

TEST_F(ConfigFile, UpperCasingTouchesOnlyTheLettersAtoZ) {
    std::string text = kSampleFile;
    text.replace(text.find("TYPE"), 4, "m\x84re.exe");  // a CP437 a-umlaut stays as it is
    dir.write("vp.cnf", text);
    Configuration c;
    readConfiguration(files, c);
    EXPECT_EQ(c.settings.fileViewer, "M\x84RE.EXE");
}

// The configuration starts with sample values rather than defaults, so a reader that reset it
// before failing to open the file would be noticed.
TEST_F(ConfigFile, MissingFileFailsAndChangesNothing) {
    Configuration c = sampleConfiguration();
    EXPECT_TRUE(readConfiguration(files, c).failed());
    expectSame(c, sampleConfiguration());
}

TEST_F(ConfigFile, TwelveLinesAreTakenAndTheRestKept) {
    dir.write("vp.cnf", "3\r\n1200\r\nlist\r\np\r\n4\r\nATZ\r\nATH\r\n#\r\nmA\r\nmB\r\nmC\r\nmD\r\n");
    Configuration before = sampleConfiguration();
    Configuration c = before;
    EXPECT_TRUE(readConfiguration(files, c).failed());
    Settings& s = before.settings;
    s.comPort = "3", s.comPortNumber = 3, s.baudRate = "1200", s.fileViewer = "LIST", s.dialMode = "P";
    s.pauseSeconds = "4", s.pauseSecondsNumber = 4, s.modemInit = "ATZ", s.hangupCommand = "ATH", s.ignoreDigits = "#";
    // Macros are reached here by letter, the same texts that sampleConfiguration fills by index
    // from 0.
    before.macros['A'] = "mA", before.macros['B'] = "mB", before.macros['C'] = "mC", before.macros['D'] = "mD";
    expectSame(c, before);
}

// Hand-edited and damaged files: none may crash; each either reads or fails as a short file does.
TEST_F(ConfigFile, DamagedFilesReadOrFailWithTheValuesSoFar) {
    auto lines = [](std::vector<std::string> v, const char* end = "\r\n") {
        std::string s;
        for (auto& l : v) s += l + end;
        return s;
    };
    std::vector<std::string> good;
    for (int i = 1; i <= 22; ++i) good.push_back("v" + std::to_string(i));
    for (int i = 0; i < 5; ++i) good.push_back(" 1 ");
    // Returns a copy of the good lines with one replaced. Lines count from 1, as in the file.
    auto with = [&](size_t line, std::string text) {
        auto v = good;
        v[line - 1] = std::move(text);
        return v;
    };
    // Five mebibytes in one line, to show that line length has no small limit.
    const std::string huge(5 << 20, 'x');
    struct Case {
        const char* what;
        std::string bytes;
        bool fails;
        std::string line22;  // dialPrefix afterwards
        int keypad;          // useKeypadTones afterwards
        int notes;           // useNotes afterwards
    };
    // clang-format off
    const Case cases[] = {
        {"empty", "", true, "old", 7, 7},
        {"LF endings", lines(good, "\n"), false, "v22", 1, 1},
        {"no final line end", lines(good).substr(0, lines(good).size() - 2), false, "v22", 1, 1},
        {"26 lines", lines(std::vector<std::string>(good.begin(), good.end() - 1)), true, "v22", 1, 7},
        {"extra lines ignored", lines(good) + "more\r\n", false, "v22", 1, 1},
        {"switch 40000", lines(with(23, "40000")), true, "v22", 7, 7},
        {"switch 1e9", lines(with(27, "1e9")), true, "v22", 1, 7},
        {"switch not a number", lines(with(23, "on")), false, "v22", 0, 1},
        {"switch 1.5", lines(with(23, " 1.5 ")), false, "v22", 2, 1},
        {"switch -40000", lines(with(27, "-40000")), true, "v22", 1, 7},
        {"port 99999", lines(with(1, "99999")), true, "old", 7, 7},
        {"pause 1e9", lines(with(5, "1e9")), true, "old", 7, 7},
        {"NUL and high bytes", lines(with(22, std::string("\0\xFF\xB3 ", 4))), false, std::string("\0\xFF\xB3 ", 4), 1, 1},
        {"a line of megabytes", lines(with(22, huge)), false, huge, 1, 1},
        {"binary", std::string("\x7F" "ELF\x02\x01\x01\0\0\0\r\0\n\n\xFF\xFE", 16), true, "old", 7, 7},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("vp.cnf", c.bytes);
        Configuration config;
        config.settings.dialPrefix = "old";
        config.options.useKeypadTones = config.options.useNotes = 7;
        bool failed = readConfiguration(files, config).failed();
        EXPECT_EQ(failed, c.fails);
        // Compared inside EXPECT_TRUE so that a failure prints the size and not megabytes of text.
        EXPECT_TRUE(config.settings.dialPrefix == c.line22) << config.settings.dialPrefix.size() << " bytes";
        EXPECT_EQ(config.options.useKeypadTones, c.keypad);
        EXPECT_EQ(config.options.useNotes, c.notes);
    }
}

// The reader tells the line that failed and how; the caller chooses what follows.
TEST_F(ConfigFile, AFailedReadTellsTheLineAndTheKind) {
    auto file = [](size_t count, size_t badLine = 0, const char* bad = "") {
        std::string s;
        for (size_t i = 1; i <= count; ++i) s += (i == badLine ? std::string(bad) : i > 22 ? " 1 " : "7") + "\r\n";
        return s;
    };
    struct Case {
        const char* what;
        std::string bytes;
        ConfigFault fault;
        // The line that could not be taken, counted from 1: an empty file fails at 1, one of 26
        // lines at 27. It is 0 when the whole file was read.
        int line;
    };
    const Case cases[] = {
        {"whole", file(27), ConfigFault::none, 0},
        {"empty", "", ConfigFault::endsEarly, 1},
        {"26 lines", file(26), ConfigFault::endsEarly, 27},
        {"port 99999", file(27, 1, "99999"), ConfigFault::badValue, 1},
        {"pause 1e9", file(27, 5, "1e9"), ConfigFault::badValue, 5},
        {"switch 40000", file(27, 23, "40000"), ConfigFault::badValue, 23},
        {"last switch -40000", file(27, 27, "-40000"), ConfigFault::badValue, 27},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("vp.cnf", c.bytes);
        Configuration config;
        ConfigRead read = readConfiguration(files, config);
        EXPECT_EQ(read.fault, c.fault);
        EXPECT_EQ(read.failed(), c.fault != ConfigFault::none);
        EXPECT_EQ(read.line, c.line);
        // The system's error number is kept for files that cannot be opened; a short file or a bad
        // value leaves it 0.
        EXPECT_EQ(read.error, 0);
    }
}

TEST_F(ConfigFile, AFileThatCannotBeOpenedTellsWhy) {
    Configuration c;
    ConfigRead missing = readConfiguration(files, c);
    EXPECT_EQ(missing.fault, ConfigFault::cannotOpen);
    EXPECT_EQ(missing.error, ENOENT);
    EXPECT_EQ(missing.line, 0);
    // A directory in the file's place must be told apart from an empty file. Linux lets a
    // directory be opened for reading and gives EISDIR only on the read itself, yet the result has
    // to be cannotOpen.
    ASSERT_EQ(::mkdir((dir.path() + "/vp.cnf").c_str(), 0700), 0);
    ConfigRead directory = readConfiguration(files, c);
    EXPECT_EQ(directory.fault, ConfigFault::cannotOpen);
    EXPECT_EQ(directory.error, EISDIR);
}

// A file that breaks off is not completed or replaced by the reader: its bytes stay the same and
// no second file appears.
TEST_F(ConfigFile, ReadingNeverWrites) {
    dir.write("vp.cnf", "1\r\n");
    Configuration c;
    EXPECT_TRUE(readConfiguration(files, c).failed());
    EXPECT_EQ(dir.read("vp.cnf"), "1\r\n");
    EXPECT_EQ(files.list().size(), 1u);
}

}  // namespace
}  // namespace vp
