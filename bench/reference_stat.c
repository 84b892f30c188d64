/* The yardstick for a scan that reads nothing new: walk the folders named
 * and call stat on every entry, descending into each folder. Prints the
 * number of files and their total size. It is no part of qvrinfo.
 *   cc -O2 -o bench-reference-stat bench/reference_stat.c */
#define _POSIX_C_SOURCE 200809L
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

struct totals {
    long files;
    long long bytes;
};

static int walk(int parent, const char *name, struct totals *t)
{
    int fd = openat(parent, name, O_RDONLY | O_DIRECTORY);
    if (fd < 0) return -1;
    DIR *dir = fdopendir(fd);
    if (!dir) return close(fd), -1;
    int status = 0;
    struct dirent *e;
    while ((e = readdir(dir)) != NULL) {
        if (e->d_name[0] == '.' && (e->d_name[1] == 0 || (e->d_name[1] == '.' && e->d_name[2] == 0))) continue;
        struct stat st;
        if (fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            status = -1;
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            if (walk(fd, e->d_name, t) != 0) status = -1;
        } else if (S_ISREG(st.st_mode)) {
            ++t->files;
            t->bytes += st.st_size;
        }
    }
    closedir(dir);
    return status;
}

int main(int argc, char **argv)
{
    struct totals t = {0, 0};
    int status = 0;
    for (int i = 1; i < argc; ++i)
        if (walk(AT_FDCWD, argv[i], &t) != 0) {
            fprintf(stderr, "%s: cannot walk\n", argv[i]);
            status = 1;
        }
    printf("%ld files, %lld bytes\n", t.files, t.bytes);
    return status;
}
