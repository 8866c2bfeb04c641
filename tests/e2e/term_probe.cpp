// A small full-screen program with a known screen, for testing the e2e harness itself.
// It draws fixed cells in the alternate screen, then shows every read from the keyboard as
// hex on row 20 ("#<reads> <bytes>"). Single-byte commands: k keypad (application cursor
// keys), m mouse tracking, c hide the cursor, b bell, n report the bytes written so far on
// row 21, q leave the alternate screen and exit with status 3.
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::size_t written = 0;

void out(const std::string& s) {
    std::size_t done = 0;
    while (done < s.size()) {
        ssize_t n = write(STDOUT_FILENO, s.data() + done, s.size() - done);
        if (n <= 0) std::exit(1);
        done += static_cast<std::size_t>(n);
    }
    written += s.size();
}

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "-";
}

void drawScreen() {
    char cwd[512];
    if (!getcwd(cwd, sizeof cwd)) cwd[0] = 0;
    out("\x1b[?1049h\x1b[H\x1b[2J");
    out("\x1b[1;1H\x1b[97;47m░░░");              // DOS 0x7F
    out("\x1b[2;1H\x1b[0;93;44mHello");          // DOS 0x1E
    out("\x1b[3;5H\x1b[0;38;5;12;48;5;4m═╡x╞");  // DOS 0x19, 256-colour form
    out("\x1b[4;1H\x1b[0;5;97;41m!");            // DOS 0xCF, blinking
    out("\x1b[5;1H\x1b[0m" + std::string(cwd) + " " + env("TERM") + " " + env("LANG") + " " + env("LC_ALL") + " " +
        env("ESCDELAY"));
    out("\x1b[6;1H☺⌂");  // CP437 1 and 127
    out("\x1b[10;20H");
}

void showRead(int reads, const char* bytes, ssize_t n) {
    std::string line = "\x1b[s\x1b[20;1H\x1b[2K#" + std::to_string(reads);
    char hex[4];
    for (ssize_t i = 0; i < n; ++i) {
        std::snprintf(hex, sizeof hex, " %02x", static_cast<unsigned char>(bytes[i]));
        line += hex;
    }
    out(line + "\x1b[u");
}

void command(char c) {
    switch (c) {
        case 'k': out("\x1b[?1h\x1b="); break;
        case 'm': out("\x1b[?1002h\x1b[?1006h"); break;
        case 'c': out("\x1b[?25l"); break;
        case 'b': out("\a"); break;
        case 'n': {
            std::string head = "\x1b[21;1H\x1b[2Kout=";
            out(head + std::to_string(written + head.size()));
            break;
        }
        case 'q': out("\x1b[?1049l"); std::exit(3);
    }
}

}  // namespace

int main() {
    termios saved;
    if (tcgetattr(STDIN_FILENO, &saved) == 0) {
        termios raw = saved;
        cfmakeraw(&raw);
        tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    }
    drawScreen();
    char bytes[256];
    for (int reads = 1;; ++reads) {
        ssize_t n = read(STDIN_FILENO, bytes, sizeof bytes);
        if (n <= 0) return 1;
        showRead(reads, bytes, n);
        if (n == 1) command(bytes[0]);
    }
}
