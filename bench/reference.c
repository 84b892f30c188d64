/* The yardstick for the benchmarks: the least a program can do with the
 * main screen. Raw mode, the whole screen built once in a buffer and written
 * with one write per frame, each typed key echoed with one write of one
 * byte. The line "6" ends it; any other line draws the screen again. It is
 * no part of qvrinfo. */
#include <termios.h>
#include <unistd.h>

#define BAR "***************************"

static const char frame[] =
    "\x1b[H\x1b[2J"
    "               " BAR "\r\n"
    "               *   QVR (ROM) Info Tool   *\r\n"
    "               " BAR "\r\n"
    "\r\n"
    "   BETA VERSION! ONLY GAMES FROM 2000 SUPPORTED!\r\n"
    "\r\n"
    "1.Find ROM Info (Name)\r\n"
    "2.Find ROM Info (Release #)\r\n"
    "3.HELP\r\n"
    "4.About\r\n"
    "5.Credits\r\n"
    "6.Exit\r\n"
    "\r\n"
    "Press the # of your option and [ENTER]\r\n"
    "\r\n"
    "Option: ";

enum { max_line = 126 };

/* One write call, unless the terminal takes less than all of it. */
static void put(const char *bytes, size_t count)
{
    while (count > 0) {
        ssize_t n = write(STDOUT_FILENO, bytes, count);
        if (n <= 0)
            return;
        bytes += n;
        count -= (size_t)n;
    }
}

static int finish(const struct termios *saved, int status)
{
    tcsetattr(STDIN_FILENO, TCSANOW, saved);
    return status;
}

int main(void)
{
    struct termios saved, raw;
    char line[max_line];
    size_t length = 0;

    if (tcgetattr(STDIN_FILENO, &saved) != 0)
        return 2;
    raw = saved;
    cfmakeraw(&raw);
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    put(frame, sizeof frame - 1);

    for (;;) {
        char keys[256];
        ssize_t n = read(STDIN_FILENO, keys, sizeof keys);
        if (n <= 0)
            return finish(&saved, 1);
        for (ssize_t i = 0; i < n; ++i) {
            unsigned char key = (unsigned char)keys[i];
            if (key == '\r' || key == '\n') {
                if (length == 1 && line[0] == '6') {
                    put("\r\n", 2);
                    return finish(&saved, 0);
                }
                put(frame, sizeof frame - 1);
                length = 0;
            } else if (key == 3) {
                return finish(&saved, 255);
            } else if (key >= ' ' && length < max_line) {
                line[length++] = (char)key;
                put(&keys[i], 1);
            }
        }
    }
}
