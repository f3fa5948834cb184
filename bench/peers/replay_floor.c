/* replay_floor SCRIPT OUTDIR: the least a headless run can cost, timed
 * beside wavesynth-replay as a whole process (bench/latency.py).
 *
 * It knows the sessions of this folder's key scripts and the three files
 * that wavesynth-replay writes for each, made once when it is built; it reads
 * SCRIPT whole, finds the session that it is, and writes that session's three
 * files into OUTDIR as the runner does: the folder made if missing, each file
 * made new beside its final name, written, closed, and all three exchanged
 * into place (renamed where nothing stood there), what they replaced removed.
 * Statically linked, so that nothing but the program itself is loaded.
 * Exit status 0, or 2 for a script it does not know or cannot read, 1 for a
 * file it cannot write. */

#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

/* The bytes of each session, from the files that the build made; FLOOR_DIR
 * is the folder that holds a folder of them for each session. */
#define FLOOR_STRING(x) #x
#define FLOOR_PATH(x) FLOOR_STRING(x)
#define FLOOR_LABEL(symbol, suffix) #symbol suffix ":\n"
#define FLOOR_INCBIN(file) ".incbin \"" FLOOR_PATH(FLOOR_DIR) "/" file "\"\n"
#define FLOOR_FILE(symbol, file)                                                        \
    __asm__(".section .rodata\n.balign 16\n" FLOOR_LABEL(symbol, "") FLOOR_INCBIN(file) \
                FLOOR_LABEL(symbol, "_end") ".previous\n");                             \
    extern const char symbol[], symbol##_end[];

FLOOR_FILE(session_keys, "wave600x10/script.keys")
FLOOR_FILE(session_txt, "wave600x10/screen.txt")
FLOOR_FILE(session_png, "wave600x10/screen.png")
FLOOR_FILE(session_json, "wave600x10/state.json")
FLOOR_FILE(redraws_keys, "wave600x10_redraws/script.keys")
FLOOR_FILE(redraws_txt, "wave600x10_redraws/screen.txt")
FLOOR_FILE(redraws_png, "wave600x10_redraws/screen.png")
FLOOR_FILE(redraws_json, "wave600x10_redraws/state.json")

struct bytes {
    const char *start, *end;
};

struct session {
    struct bytes script, files[3];
};

static const struct session sessions[] = {
    {{session_keys, session_keys_end},
     {{session_txt, session_txt_end},
      {session_png, session_png_end},
      {session_json, session_json_end}}},
    {{redraws_keys, redraws_keys_end},
     {{redraws_txt, redraws_txt_end},
      {redraws_png, redraws_png_end},
      {redraws_json, redraws_json_end}}},
};

static const char* const names[3] = {"screen.txt", "screen.png", "state.json"};

static int fail(int status, const char* what, const char* name) {
    fprintf(stderr, "replay_floor: %s: %s: %s\n", name, what, strerror(errno));
    return status;
}

static int write_all(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return -1;
        data += n;
        size -= (size_t)n;
    }
    return 0;
}

int main(int argc, char** argv) {
    static char script[1 << 16];
    if (argc != 3) {
        fputs("usage: replay_floor SCRIPT OUTDIR\n", stderr);
        return 2;
    }
    const int in = open(argv[1], O_RDONLY | O_CLOEXEC);
    if (in < 0) return fail(2, "cannot read", argv[1]);
    size_t length = 0;
    for (;;) {
        const ssize_t n = read(in, script + length, sizeof script - length);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(2, "cannot read", argv[1]);
        if (n == 0 || (length += (size_t)n) == sizeof script) break;
    }
    close(in);

    const struct session* session = NULL;
    for (size_t i = 0; i < sizeof sessions / sizeof sessions[0]; ++i) {
        const struct bytes* known = &sessions[i].script;
        if ((size_t)(known->end - known->start) == length &&
            memcmp(known->start, script, length) == 0)
            session = &sessions[i];
    }
    if (!session) {
        fprintf(stderr, "replay_floor: %s: not a session it knows\n", argv[1]);
        return 2;
    }

    if (mkdir(argv[2], 0777) != 0 && errno != EEXIST)
        return fail(1, "cannot make the folder", argv[2]);
    char finals[3][PATH_MAX], temps[3][PATH_MAX];
    for (int i = 0; i < 3; ++i) {
        snprintf(finals[i], sizeof finals[i], "%s/%s", argv[2], names[i]);
        snprintf(temps[i], sizeof temps[i], "%s/.%s.%d-0.tmp", argv[2], names[i], (int)getpid());
        const int fd = open(temps[i], O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) return fail(1, "cannot write", finals[i]);
        const struct bytes* file = &session->files[i];
        if (write_all(fd, file->start, (size_t)(file->end - file->start)) != 0 || close(fd) != 0)
            return fail(1, "cannot write", finals[i]);
    }
    for (int i = 0; i < 3; ++i) {
        if (renameat2(AT_FDCWD, temps[i], AT_FDCWD, finals[i], RENAME_EXCHANGE) != 0 &&
            rename(temps[i], finals[i]) != 0)
            return fail(1, "cannot replace", finals[i]);
    }
    for (int i = 0; i < 3; ++i) unlink(temps[i]);
    return 0;
}
